/*
 * Shows the rules' cross table in a Qt table view and passes the user's clicks and Delete key back
 * to the rules. The model reads the cells straight from the grid object and the delegate paints
 * them, so no second copy has to be kept in step. When the rules report changed cells or a changed
 * layout, CellsChanged and LayoutChanged repaint or rebuild the view. Both lead to ApplySizes when
 * sizes may differ, and that is where columns, rows and, with Autosize on, the widget itself get
 * their size.
 */
#include "tournament/roundrobin/ui/RoundRobin.h"

#include "tournament/roundrobin/ui/RoundRobinPaint.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

// ---- the cells as a model ---------------------------------------------------

class TRoundRobin::Model : public TRRCellsModel {
public:
    // The function hands the base model the grid itself as its cells, so the model must not
    // outlive the rules part of the grid.
    explicit Model(TRoundRobin* g) : TRRCellsModel(g, [g]() -> const TRRGridCells& { return *g; }) {}
};

// ---- painting a cell --------------------------------------------------------

class TRoundRobin::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TRoundRobin* g) : QStyledItemDelegate(g), m_grid(g) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        TRoundRobin& g = *m_grid;
        const int col = idx.column(), row = idx.row(), n = g.Players();
        const bool slotRow = row >= 1 && row <= n;
        // A slot counts as filled only with a player id above 0; the colours and the hidden text
        // below depend on it.
        const bool filled = slotRow && g.GetPlayerId(row) > 0;
        TRRCellStyle st;
        st.Fixed = g.IsFixedCell(col, row);
        st.Selected = !st.Fixed && (opt.state & QStyle::State_Selected);
        st.Focused = !st.Fixed && g.currentIndex() == idx;
        st.Font = g.font();
        st.Brush = g.palette().color(QPalette::Base);
        st.HAlign = col == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
        st.VAlign = vtaCenter;
        // The handler sees the defaults set above and may change them, but only part of its answer
        // is used: the alignments hold, Brush gives way to the stripe and the tinted columns, and
        // Font is not read.
        g.DoGetCellColor(col, row, st);

        // The font is the grid's again; selection is not highlighted.
        QFont font = g.font();
        QColor back = st.Brush;
        if (filled && (col == g.ColLD() || col == g.ColPos()))
            back = g.palette().color(QPalette::ToolTipBase);
        else if (row % 2 == 1)
            back = rrpaint::StripeColor();
        p->save();
        const QRect r = opt.rect;
        if (st.Fixed)
            rrpaint::DrawCellGradient(*p, r.adjusted(-1, -1, 1, 1));
        else
            p->fillRect(r, back);
        // Where column and row are the same slot an entrant would meet himself, so the cell is
        // covered with the gradient after its background is filled.
        if (slotRow && col == row) rrpaint::DrawCellGradient(*p, r);

        const QString text = g.Cells(col, row);
        if (!st.Fixed && col >= g.ColAg() && col <= g.ColPos()) font.setBold(true);
        // Bold marks the legs that win a best-of match: with BestOf 5 that is 5 / 2 + 1 = 3.
        if (!st.Fixed && col >= 1 && col <= n && g.GetCellInt(col, row) > 0 &&
            g.GetCellInt(col, row) == g.BestOf / 2 + 1)
            font.setBold(true);
        QColor pen = Qt::black;
        if (!st.Fixed) {
            if (col == g.ColFor()) pen = Qt::blue;
            if (col == g.ColAg()) pen = Qt::red;
            if (col == g.ColLD()) pen = g.GetCellInt(col, row) >= 0 ? Qt::blue : Qt::red;
            if (col == g.ColPos()) pen = rrpaint::Navy();
            // An empty slot shows nothing, though its cells hold "0".
            if (slotRow && !filled) pen = back;
        }
        p->setFont(font);
        const int v = st.VAlign == vtaTop ? Qt::AlignTop : st.VAlign == vtaBottom ? Qt::AlignBottom : Qt::AlignVCenter;
        const int flags = Qt::TextSingleLine | Qt::TextDontClip | v;
        // The slot number is right-aligned in the first 15 pixels and the name starts at 19.
        // ShownNameWidth counts on that same 19, so the two must change together.
        if (col == 0 && slotRow && !text.isEmpty()) {
            p->setPen(rrpaint::SlotNumberColor());
            p->drawText(QRect(r.left(), r.top(), 15, r.height()), flags | Qt::AlignRight, QString::number(row));
            p->setPen(pen);
            p->drawText(r.adjusted(19, 0, 0, 0), flags | Qt::AlignLeft, text);
        } else {
            p->setPen(pen);
            p->drawText(r.adjusted(2, 0, -2, 0), flags | static_cast<int>(st.HAlign), text);
        }
        p->restore();
    }

private:
    TRoundRobin* m_grid;
};

// ---- the grid ---------------------------------------------------------------

TRoundRobin::TRoundRobin(QWidget* AParent) : QTableView(AParent) {
    m_model = new Model(this);
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Without this the style's own minimum could make sections wider or higher than the rules ask
    // for.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    resize(655, 190);
    // Autosize is still off here, so this sets columns and rows but leaves the widget at the size
    // just given.
    ApplySizes();
}

TRoundRobin::~TRoundRobin() {
    // The model reads the rules part, which is gone before the view's base
    // destructor runs.
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

void TRoundRobin::SetAutosize(bool on) {
    m_autosize = on;
    // Switching it off leaves the grid at the size it has.
    if (on) ApplySizes();
}

void TRoundRobin::SetHideFocusRectangle(bool on) {
    m_hideFocus = on;
    viewport()->update();
}

// The model takes row before column, the reverse of this method's order.
QRect TRoundRobin::CellRect(int ACol, int ARow) const { return visualRect(m_model->index(ARow, ACol)); }

void TRoundRobin::DoGetCellColor(int ACol, int ARow, TRRCellStyle& AStyle) {
    if (OnGetCellColor) OnGetCellColor(*this, ACol, ARow, AStyle);
}

void TRoundRobin::GetDefaultCellColor(int, int, TRRCellStyle& AStyle) const {
    AStyle.Font = font();
    AStyle.Brush = palette().color(QPalette::Base);
    AStyle.HAlign = Qt::AlignLeft;
    AStyle.VAlign = vtaTop;
}

void TRoundRobin::CellsChanged() {
    // The pointer is null once the destructor has let go of the model; there is nothing left to
    // refresh then.
    if (!m_model) return;
    // A longer or shorter name shifts the width needed, and only then is the layout redone.
    // ApplySizes sets exactly the width compared here, so the next change finds them equal.
    if (columnWidth(0) != ShownNameWidth() + GridLineWidth()) ApplySizes();
    viewport()->update();
}

int TRoundRobin::ShownNameWidth() const {
    // Every cell's change asks: the names are measured again only when
    // they, the rules' width or the font changed.
    QStringList names;
    for (int row = 1; row <= Players() && row < RowCount(); ++row) names << Cells(0, row);
    // The stored rules' width starts at -1, so the first call measures even when there are no
    // names yet.
    if (names == m_measuredNames && ColWidth(0) == m_measuredRulesWidth && font() == m_measuredFont)
        return m_shownNameWidth;
    // The delegate draws a name 19 pixels in, behind its slot number.
    constexpr int kNameLeft = 19, kMargin = 3;
    const QFontMetrics metrics(font());
    int need = ColWidth(0);
    // A name 130 pixels wide needs 19 + 130 + 3 = 152; with a rules' width of 120 the column
    // becomes 152, with 200 it stays 200.
    for (const QString& name : names)
        if (!name.isEmpty()) need = std::max(need, kNameLeft + metrics.horizontalAdvance(name) + kMargin);
    m_measuredNames = names;
    m_measuredRulesWidth = ColWidth(0);
    m_measuredFont = font();
    m_shownNameWidth = need;
    return need;
}

void TRoundRobin::LayoutChanged() {
    if (!m_model) return;
    // The reset must come before the sizes: it gives the headers the new number of columns and
    // rows, and a width can only be set on a column the header already has.
    m_model->Reset();
    ApplySizes();
}

// Column widths and row heights hold the cell and its grid line.
void TRoundRobin::ApplySizes() {
    const int names = ShownNameWidth();
    for (int c = 0; c < ColCount(); ++c)
        setColumnWidth(c, (c == 0 ? names : ColWidth(c)) + GridLineWidth());
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight() + GridLineWidth());
    if (!m_autosize) return;
    const QSize before = size();
    // AutoWidth counts the name column at the rules' width, so the extra is added here: 152 shown
    // against 120 makes the widget 32 pixels wider.
    resize(AutoWidth(GridLineWidth()) + names - ColWidth(0), AutoHeight(GridLineWidth()));
    // Told at once: a grid on a page not shown yet gets its resize event
    // only when it is shown.
    if (size() != before && OnResized) OnResized();
}

void TRoundRobin::mousePressEvent(QMouseEvent* e) {
    // The base class goes first, so the clicked cell is already the current one when the rules'
    // click handling runs.
    QTableView::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const QPoint at = e->position().toPoint();
    const int row = RowAt(at), col = ColAt(at);
    // Row 0 passes too, so clicks on the header row reach the rules; only a point outside the
    // cells, which gives -1, is dropped.
    if (row >= 0 && col >= 0) CellClicked(col, row);
}

void TRoundRobin::keyPressEvent(QKeyEvent* e) {
    // With no current cell there is no name to delete; the key still goes on to the base class
    // either way.
    if (e->key() == Qt::Key_Delete && currentIndex().isValid())
        DeleteKey(currentIndex().column(), currentIndex().row());
    QTableView::keyPressEvent(e);
}

void TRoundRobin::keyReleaseEvent(QKeyEvent* e) {
    // The key-up finds the name already emptied and does nothing.
    if (e->key() == Qt::Key_Delete && currentIndex().isValid())
        DeleteKey(currentIndex().column(), currentIndex().row());
    QTableView::keyReleaseEvent(e);
}
