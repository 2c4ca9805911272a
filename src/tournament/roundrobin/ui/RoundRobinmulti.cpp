/*
 * Turns the round-robin rules into two table widgets: standings that take dropped players, and an
 * order of play whose matches can be dragged, started and given results. Each descendant is both
 * the view and its own rules object, so model and delegate reach texts, sizes and painting through
 * the virtual Data() and PaintCell(). Input handlers translate positions into rows and columns and
 * call the rules, whose change hooks repaint, reset the model or set the title. SetUpGrid has to
 * run in a descendant's constructor and DetachModel in its destructor, while the rules part
 * exists.
 */
#include "tournament/roundrobin/ui/RoundRobinmulti.h"

#include "platform/KsmDragPayload.h"
#include "tournament/roundrobin/ui/RRResultDialog.h"
#include "tournament/roundrobin/ui/RoundRobinPaint.h"
#include "platform/KsmPrompter.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

constexpr int kSearchWidth = 34;  // the header's search button area, at the right end

// Serials start at 1, so the 0 that toInt() gives for unreadable drag text matches no grid.
int NextGridSerial() {
    static int serial = 0;
    return ++serial;
}

QFont SmallBold(const QFont& base) {
    QFont f = base;
    f.setPointSize(7);
    f.setBold(true);
    return f;
}

}  // namespace

QString OrderOfPlayRowMimeType() { return QStringLiteral("application/x-kestrum-order-of-play-row"); }

// ---- the cells as a model and their painting --------------------------------

class TCustomRoundRobin::Model : public TRRCellsModel {
public:
    // The lambda asks the grid for Data() at each call rather than keeping a reference, because
    // Data() is pure virtual in the base and can be called only while the descendant exists.
    explicit Model(TCustomRoundRobin* g) : TRRCellsModel(g, [g]() -> const TRRGridCells& { return g->Data(); }) {}
};

class TCustomRoundRobin::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TCustomRoundRobin* g) : QStyledItemDelegate(g), m_grid(g) {}
    // The save and restore keep the pen, brush and font that PaintCell sets from leaking into the
    // next cell.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        p->save();
        m_grid->PaintCell(*p, opt.rect, idx.column(), idx.row());
        p->restore();
    }

private:
    TCustomRoundRobin* m_grid;
};

// ---- TCustomRoundRobin ------------------------------------------------------

TCustomRoundRobin::TCustomRoundRobin(QWidget* AParent) : QTableView(AParent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Without a minimum of 1 the header's own minimum could override narrow sizes that the rules
    // ask for. The header row of the grid is row 0 of the model, which is why both Qt headers are
    // hidden.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    setFont(QFont(QStringLiteral("Tahoma")));
    // The label is a child of the grid's parent, not of the grid, since it lies outside the grid's
    // rectangle. It therefore has to be moved, shown, reparented and deleted by hand.
    m_title = new QLabel(QStringLiteral("Title"), AParent);
    QFont tf(QStringLiteral("Tahoma"), 10);
    tf.setBold(true);
    m_title->setFont(tf);
    m_title->setAttribute(Qt::WA_TranslucentBackground);
    m_title->setAutoFillBackground(false);
    m_title->setTextFormat(Qt::PlainText);
    if (!AParent) m_title->hide();
    resize(382, 160);
}

// If the parent has already deleted the label, the QPointer is null and the delete does nothing.
TCustomRoundRobin::~TCustomRoundRobin() { delete m_title.data(); }

void TCustomRoundRobin::SetUpGrid() {
    m_model = new Model(this);
    setModel(m_model);
    setItemDelegate(new Delegate(this));
    ApplySizes();
}

// Takes the model off the view before deleting it, so the view can't ask for cells once the rules
// part is gone. The null m_model then turns later calls of ResetModel, UpdateCells and CellRect
// into no-ops.
void TCustomRoundRobin::DetachModel() {
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

// A table section includes its grid line, so one pixel is added to each size from the rules: a
// column of 40 becomes a section of 41.
void TCustomRoundRobin::ApplySizes() {
    for (int c = 0; c < Data().ColCount(); ++c)
        setColumnWidth(c, Data().ColWidth(c) + GridLineWidth());
    verticalHeader()->setDefaultSectionSize(Data().DefaultRowHeight() + GridLineWidth());
}

// The sizes are applied after the reset because the number of columns and rows may have changed
// with it. Before SetUpGrid and after DetachModel there is no model and nothing happens.
void TCustomRoundRobin::ResetModel() {
    if (!m_model) return;
    m_model->Reset();
    ApplySizes();
}

// Repaints without a model reset, so the current cell, the selection and the scroll position stay
// as they are.
void TCustomRoundRobin::UpdateCells() {
    if (m_model) viewport()->update();
}

void TCustomRoundRobin::ShowTitle(const QString& t) {
    if (m_title) m_title->setText(t);
    PlaceTitle();
}

void TCustomRoundRobin::SetPadding(int p) {
    m_padding = p;
    viewport()->update();
}

void TCustomRoundRobin::SetHideFocusRect(bool on) {
    m_hideFocus = on;
    viewport()->update();
}

// The result is in viewport coordinates and moves with scrolling; it is empty when there is no
// model or no such cell.
QRect TCustomRoundRobin::CellRect(int ACol, int ARow) const {
    return m_model ? visualRect(m_model->index(ARow, ACol)) : QRect();
}

// The label sits on the grid's parent: left edges aligned, its bottom one
// pixel above the grid, as wide as the grid.
void TCustomRoundRobin::PlaceTitle() {
    if (!m_title) return;
    const int h = m_title->sizeHint().height();
    m_title->setGeometry(x(), y() - 1 - h, width(), h);
}

// The label is a sibling of the grid and does not follow it, so each move and each resize has to
// place it again.
void TCustomRoundRobin::moveEvent(QMoveEvent* e) {
    QTableView::moveEvent(e);
    PlaceTitle();
}

void TCustomRoundRobin::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    PlaceTitle();
}

void TCustomRoundRobin::setVisible(bool visible) {
    QTableView::setVisible(visible);
    // A label without a parent would open as a window of its own, so it is left hidden.
    if (m_title && m_title->parentWidget()) m_title->setVisible(visible);
}

void TCustomRoundRobin::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::ParentChange && m_title) {
        // setParent() hides the label, hence the show() below once there is a parent to hold it.
        m_title->setParent(parentWidget());
        PlaceTitle();
        if (parentWidget()) m_title->show();
    }
}

// For a header cell the caption is drawn here too, so the descendants' PaintCell can stop after
// this call. The gradient runs one pixel past the cell on every side to cover the grid lines
// around it.
void TCustomRoundRobin::PaintBackground(QPainter& p, const QRect& rect, int ACol, int ARow, const QColor& normal) {
    if (IsFixedCell(ACol, ARow)) {
        rrpaint::DrawCellGradient(p, rect.adjusted(-1, -1, 1, 1));
        p.setPen(Qt::black);
        const QRect text = ACol == 0 ? rect.adjusted(2, 0, 0, 0) : rect;
        const QString caption = Data().Cells(ACol, ARow);
        // A caption wider than its narrow column ("Round") is set smaller
        // rather than cut.
        QFont f = font();
        // Half-point steps end at 5 points, so a font of 8 points is reduced six times at most. A
        // font sized in pixels reports -1 here and keeps its size.
        while (f.pointSizeF() > 5 && QFontMetrics(f).horizontalAdvance(caption) > text.width() - 2)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        p.setFont(f);
        p.drawText(text, Qt::TextSingleLine | Qt::AlignVCenter | (ACol == 0 ? Qt::AlignLeft : Qt::AlignHCenter),
                   caption);
    } else {
        p.fillRect(rect, normal);
    }
}

// Marks the current cell while the grid has the keyboard focus, and draws nothing when whole rows
// are selected. It is called last in PaintCell so that the dots lie over the background and text.
void TCustomRoundRobin::PaintFocus(QPainter& p, const QRect& rect, int ACol, int ARow) {
    if (m_hideFocus || selectionBehavior() == QAbstractItemView::SelectRows) return;
    const QModelIndex cur = currentIndex();
    if (!cur.isValid() || cur.row() != ARow || cur.column() != ACol || !hasFocus()) return;
    QPen dotted(Qt::black);
    dotted.setStyle(Qt::DotLine);
    p.setPen(dotted);
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect() covers one pixel more than the rect's width and height, so
    // the rect is shrunk to stay inside the cell.
    p.drawRect(rect.adjusted(0, 0, -GridLineWidth(), -GridLineWidth()));
}

// ---- TRoundRobinMulti -------------------------------------------------------

TRoundRobinMulti::TRoundRobinMulti(QWidget* AParent) : TCustomRoundRobin(AParent) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Comes in this constructor because the rules base is built after the grid base; only now can
    // Data() and ApplySizes() read it.
    SetUpGrid();
}

// The rules base is destroyed right after this body, before the view base, so the model has to go
// first.
TRoundRobinMulti::~TRoundRobinMulti() { DetachModel(); }

// Casts across from the linked rules object to the widget that it may be part of; the result is
// null when nothing is linked or the linked rules belong to no such grid.
TRoundRobinOOP* TRoundRobinMulti::OrderOfPlay() const { return dynamic_cast<TRoundRobinOOP*>(OrderOfPlayRules()); }

void TRoundRobinMulti::SetAutoHeight(bool on) {
    m_autoHeight = on;
    // The one row added to Maxplayers is the header. With 4 players and a row height of 20 the
    // grid becomes 5 x 21 + 4 = 109 pixels high. Switching the option off leaves the height alone.
    if (on) resize(width(), (Maxplayers() + 1) * (DefaultRowHeight() + GridLineWidth()) + 4);
}

void TRoundRobinMulti::PaintCell(QPainter& p, const QRect& rect, int ACol, int ARow) {
    QColor back = palette().color(QPalette::Base);
    // Row 1 keeps the base colour and striping starts at row 2; the header row paints its own
    // gradient.
    if (ARow >= 2 && ARow % 2 == 0) back = rrpaint::StripeColor();
    PaintBackground(p, rect, ACol, ARow, back);
    if (IsFixedCell(ACol, ARow)) return;
    const QRect r = rect.adjusted(Padding(), Padding(), -Padding(), -Padding());
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter;
    p.setFont(font());
    if (ACol == colPlayer) {
        // Row 0 is the header, so row n shows entry n - 1 of the player list, and the bound keeps
        // rows past the last player from indexing beyond it. The slot number ends at pixel 15 and
        // the name starts at 18.
        if (ARow <= PlayerCount()) {
            p.setPen(rrpaint::SlotNumberColor());
            p.drawText(QRect(rect.left(), r.top(), 15, r.height()), flags | Qt::AlignRight, QString::number(ARow));
            p.setPen(Qt::black);
            p.drawText(rect.adjusted(18, Padding(), 0, -Padding()), flags | Qt::AlignLeft, PlayersList()[ARow - 1].Name);
        }
    } else {
        QString text = Cells(ACol, ARow);
        QColor pen = Qt::black;
        // A difference of 7 is drawn as "+7" in blue and -3 keeps its text and turns red. Zero
        // stays black, and an empty cell stays empty instead of being read as a number.
        if (ACol == colDiff && !text.isEmpty()) {
            const int d = GetCellInt(ACol, ARow);
            if (d > 0) {
                text = QStringLiteral("+%1").arg(d);
                pen = Qt::blue;
            } else if (d < 0) {
                pen = Qt::red;
            }
        }
        p.setPen(pen);
        p.drawText(r, flags | (ACol == colPts ? Qt::AlignRight : Qt::AlignHCenter), text);
    }
    PaintFocus(p, rect, ACol, ARow);
}

void TRoundRobinMulti::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete && currentIndex().isValid())
        DeleteKey(currentIndex().column(), currentIndex().row());
    TCustomRoundRobin::keyPressEvent(e);
}

// Entering needs only the right kind of payload; whether the row under the pointer can take the
// player is decided at each move in dragMoveEvent.
void TRoundRobinMulti::dragEnterEvent(QDragEnterEvent* e) {
    if (ksm::ReadDragPayload(e->mimeData(), ksm::DragKind::PoolEntry))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TRoundRobinMulti::dragMoveEvent(QDragMoveEvent* e) {
    const int row = RowAt(e->position().toPoint());
    if (ksm::ReadDragPayload(e->mimeData(), ksm::DragKind::PoolEntry) && AcceptsDropAt(row))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TRoundRobinMulti::dropEvent(QDropEvent* e) {
    const auto payload = ksm::ReadDragPayload(e->mimeData(), ksm::DragKind::PoolEntry);
    if (!payload) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    PlayerDropped(payload->Id, RowAt(e->position().toPoint()));
}

// ---- TRoundRobinOOP ---------------------------------------------------------

TRoundRobinOOP::TRoundRobinOOP(QWidget* AParent) : TCustomRoundRobin(AParent), m_serial(NextGridSerial()) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // With tracking on, move events arrive without a pressed button too, which the hints and
    // cursors in mouseMoveEvent depend on.
    setMouseTracking(true);
    m_popup = new QMenu(this);
    m_moveUp = m_popup->addAction(QStringLiteral("Move selected match up to first available space"));
    m_moveUp->setData(1);
    m_start = m_popup->addAction(QStringLiteral("Start selected match"));
    m_start->setData(2);
    // The row is read when the item is chosen, so both menu items work on the current row of that
    // moment.
    connect(m_moveUp, &QAction::triggered, this, [this] { MoveSelectedMatchUp(currentIndex().row()); });
    connect(m_start, &QAction::triggered, this, [this] { StartSelectedMatch(currentIndex().row()); });
    // Has to be set before SetUpGrid, which applies the row heights.
    m_defaultRowHeight = 32;
    resize(316, height());
    SetUpGrid();
}

TRoundRobinOOP::~TRoundRobinOOP() { DetachModel(); }

TRoundRobinMulti* TRoundRobinOOP::RoundRobin() const { return dynamic_cast<TRoundRobinMulti*>(StandingsRules()); }

void TRoundRobinOOP::ApplySizes() {
    TCustomRoundRobin::ApplySizes();
    // Follows the base call, which sets one height for the rows in general; the header needs just
    // a single line.
    if (RowCount() > 0) setRowHeight(0, 16 + GridLineWidth());
}

QRect TRoundRobinOOP::SearchButtonRect() const {
    const QRect h = CellRect(colMatches, 0);
    // QRect::right() is the last pixel inside, hence the + 1. A header cell at x = 30 and 200 wide
    // has right() = 229, so the button starts at 196 and ends at 229.
    return QRect(h.right() + 1 - kSearchWidth, h.top(), kSearchWidth, h.height());
}

void TRoundRobinOOP::PaintCell(QPainter& p, const QRect& rect, int ACol, int ARow) {
    QColor back = palette().color(QPalette::Base);
    // The played colour wins over the stripe. Row n holds match n, at index n - 1 of LeftList()
    // and RightList(), so IsMatchRow has to be tested before indexing.
    if (IsMatchRow(ARow) && LeftList()[ARow - 1].Match.FMatchId > 0)
        back = PlayedColor;
    else if (ARow >= 2 && ARow % 2 == 0)
        back = rrpaint::StripeColor();
    PaintBackground(p, rect, ACol, ARow, back);
    if (IsFixedCell(ACol, ARow)) {
        if (ACol == colMatches) {
            // The small framed "Search" button at the right end of the header.
            const QRect b = SearchButtonRect().adjusted(1, 2, -2, -2);
            p.setPen(Qt::gray);
            p.setBrush(palette().color(QPalette::Button));
            p.drawRect(b);
            QFont f = font();
            f.setPointSize(7);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(b, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("Search"));
        }
        return;
    }
    const QRect r = rect.adjusted(Padding(), Padding(), -Padding(), -Padding());
    if (ACol == colMatches) {
        if (IsMatchRow(ARow)) {
            p.setFont(SmallBold(font()));
            p.setPen(Qt::red);
            p.drawText(QRect(rect.left(), r.top(), 22, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(ARow));
            p.setFont(font());
            p.setPen(Qt::black);
            // The two names are stacked in one cell, starting at pixel 24 to clear the match
            // number, which ends at 22.
            p.drawText(rect.adjusted(24, Padding(), -Padding(), -Padding()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                       LeftList()[ARow - 1].Name + QChar('\n') + RightList()[ARow - 1].Name);
        }
    } else if (ACol == colRes) {
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::red);
        // The cell text separates its lines with CR LF, while the painter breaks at LF, so each
        // pair is reduced to the LF.
        p.drawText(r, Qt::AlignCenter, Cells(ACol, ARow).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else {
        p.setFont(font());
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, Cells(ACol, ARow));
    }
    PaintFocus(p, rect, ACol, ARow);
}

// Makes the row current as well as selected, since the popup menu works from the current index. A
// row out of range, or a call without a model, changes nothing.
void TRoundRobinOOP::SelectRow(int ARow) {
    if (!model() || ARow < 0 || ARow >= RowCount()) return;
    const QModelIndex idx = model()->index(ARow, 0);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
}

// Fills the dialog with the stored legs, runs it modally and hands the new legs to EnterResult
// only when it was accepted. The best-of format is passed on only if a standings grid is linked.
void TRoundRobinOOP::EditResult(int ARow) {
    if (!CanEditResult(ARow)) return;
    TfrmRRResult dlg(window());
    const TMatches& l = LeftList()[ARow - 1].Match;
    dlg.SetMatch(LeftList()[ARow - 1].Name, RightList()[ARow - 1].Name, l.FResult.FLegsFor, l.FResult.FLegsAgainst);
    if (const TRoundRobinMultiRules* standings = StandingsRules()) dlg.SetFormat(standings->BestOf, standings->PlayBestOf);
    // m_dialog points to a local object, so it is set just for the run and cleared before the
    // dialog goes out of scope.
    m_dialog = &dlg;
    const bool ok = ksm::prompter().runDialog(dlg) == QDialog::Accepted;
    m_dialog = nullptr;
    if (ok) EnterResult(ARow, dlg.LeftLegs(), dlg.RightLegs());
}

// The base class runs first, so the pressed cell is already current when a dialog or search
// starts. A press in the result column opens the dialog at once; one on the match or round column
// only notes the row, and mouseMoveEvent starts the drag. An m_dragRow of 0 means no drag, as row
// 0 is the header.
void TRoundRobinOOP::mousePressEvent(QMouseEvent* e) {
    TCustomRoundRobin::mousePressEvent(e);
    m_dragRow = 0;
    if (e->button() != Qt::LeftButton) return;
    const QPoint at = e->position().toPoint();
    const int row = RowAt(at), col = ColAt(at);
    if (row == 0 && col == colMatches && MatchCount() > 0 && SearchButtonRect().contains(at)) {
        RunSearch();
        return;
    }
    if (!IsMatchRow(row)) return;
    if (col == colRes) {
        EditResult(row);
    } else if (col == colMatches || col == colRound) {
        m_dragRow = row;
        m_pressAt = at;
    }
}

void TRoundRobinOOP::mouseMoveEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    if ((e->buttons() & Qt::LeftButton) && m_dragRow > 0) {
        // Small movements of a plain click don't start a drag. With a start distance of 10, a move
        // by (6, 3) adds up to 9 and waits, while (6, 4) starts it.
        if ((at - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
        auto* drag = new QDrag(this);
        drag->setMimeData(DragRowMimeData(m_dragRow));
        // Cleared before exec(), which doesn't return until the drag ends, so no later move can
        // start a second drag from the same press.
        m_dragRow = 0;
        drag->exec(Qt::MoveAction);
        return;
    }
    const int row = RowAt(at), col = ColAt(at);
    QString hint;
    Qt::CursorShape cursor = Qt::ArrowCursor;
    if (IsMatchRow(row) && col == colRes) {
        hint = QStringLiteral("Click to set match result");
        cursor = Qt::PointingHandCursor;
    } else if (IsMatchRow(row) && col == colMatches) {
        hint = QStringLiteral("Press mouse to drag match no a new position");
    } else if (row == 0 && SearchButtonRect().contains(at)) {
        cursor = Qt::PointingHandCursor;
    }
    setToolTip(hint);
    viewport()->setCursor(cursor);
    TCustomRoundRobin::mouseMoveEvent(e);
}

void TRoundRobinOOP::mouseReleaseEvent(QMouseEvent* e) {
    m_dragRow = 0;
    TCustomRoundRobin::mouseReleaseEvent(e);
}

void TRoundRobinOOP::mouseDoubleClickEvent(QMouseEvent* e) {
    TCustomRoundRobin::mouseDoubleClickEvent(e);
    const QPoint at = e->position().toPoint();
    const int row = RowAt(at), col = ColAt(at);
    // The result column is left out because its press already opens the dialog. The match id is
    // passed on whether or not the match has been played.
    if (IsMatchRow(row) && (col == colMatches || col == colRound) && OnDblClickMatch)
        OnDblClickMatch(*this, LeftList()[row - 1].Match.FMatchId);
}

void TRoundRobinOOP::contextMenuEvent(QContextMenuEvent* e) {
    const int row = currentIndex().row();
    // The first match has nothing above it to move to, so moving up needs row 2 or later.
    m_moveUp->setEnabled(row > 1 && IsMatchRow(row));
    m_start->setEnabled(IsMatchRow(row));
    // popup() returns at once; the chosen action runs later through the connections made in the
    // constructor.
    m_popup->popup(e->globalPos());
}

QMimeData* TRoundRobinOOP::DragRowMimeData(int ARow) const {
    auto* data = new QMimeData;
    data->setData(OrderOfPlayRowMimeType(), QStringLiteral("%1;%2").arg(m_serial).arg(ARow).toLatin1());
    return data;
}

bool TRoundRobinOOP::AcceptsDrag(const QMimeData* data) const {
    if (!data) return false;
    // When the row format is present it alone decides: "3;5" is taken only by the grid with serial
    // 3, because a row number means nothing in another grid.
    if (data->hasFormat(OrderOfPlayRowMimeType()))
        return QString::fromLatin1(data->data(OrderOfPlayRowMimeType())).section(';', 0, 0).toInt() == m_serial;
    // A played match only from the match log: its drag token lies above 10000.
    const auto match = ksm::ReadDragPayload(data, ksm::DragKind::PlayedMatch);
    return match && match->Extra > 10000;
}

void TRoundRobinOOP::dragEnterEvent(QDragEnterEvent* e) {
    if (AcceptsDrag(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TRoundRobinOOP::dragMoveEvent(QDragMoveEvent* e) {
    if (AcceptsDrag(e->mimeData()) && IsMatchRow(RowAt(e->position().toPoint())))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TRoundRobinOOP::dropEvent(QDropEvent* e) {
    const QMimeData* data = e->mimeData();
    if (!AcceptsDrag(data)) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    const int to = RowAt(e->position().toPoint());
    if (data->hasFormat(OrderOfPlayRowMimeType())) {
        // The second field is the row the drag came from: "3;5" gives 5. AcceptsDrag has already
        // checked the first field.
        const int from = QString::fromLatin1(data->data(OrderOfPlayRowMimeType())).section(';', 1, 1).toInt();
        // The selection follows the match to its new row only if the rules carried out the move.
        if (MoveMatch(from, to)) SelectRow(to);
        return;
    }
    if (const auto match = ksm::ReadDragPayload(data, ksm::DragKind::PlayedMatch))
        DropFromMatchLog(match->Extra - 10000, to);
}
