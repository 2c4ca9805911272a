#include "match/ui/ScGrid.h"
#include "platform/KsmFontFamilies.h"

#include "controls/KsmBandedScrollBar.h"
#include "controls/THLabel.h"
#include "platform/KsmPrompter.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// A picture of 1, 2 or 3 darts on a transparent 32 by 32 square.
// True for a background on which dark ink would not show.
bool IsDark(const QColor& background) { return background.lightness() < 128; }

// The darts drawn in ink that stands out from `background`: dark metal on
// a light background, light metal on a dark one.
QPixmap DartPicture(int darts, const QColor& background) {
    const bool dark = IsDark(background);
    const QColor point = dark ? QColor(200, 200, 200) : QColor(90, 90, 90);
    const QColor metal = dark ? QColor(235, 235, 235) : QColor(40, 40, 40);
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < darts; ++i) {
        const double dx = (i - (darts - 1) / 2.0) * 8.0;
        const QPointF tip(10 + dx, 29), tail(22 + dx, 5);
        p.setPen(QPen(point, 1.2));
        p.drawLine(tip, QPointF(12 + dx, 24));                    // point
        p.setPen(QPen(metal, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12 + dx, 24), QPointF(17 + dx, 14));   // barrel
        p.setPen(QPen(metal, 1.0));
        p.drawLine(QPointF(17 + dx, 14), tail);                   // shaft
        QPainterPath flight;
        flight.moveTo(tail);
        flight.lineTo(QPointF(17 + dx, 7));
        flight.lineTo(QPointF(20 + dx, 11));
        flight.lineTo(QPointF(25 + dx, 9));
        flight.closeSubpath();
        p.fillPath(flight, QColor(200, 30, 30));
    }
    return pm;
}

int DigitOf(int key) {
    switch (key) {
    case Qt::Key_1: return 1;
    case Qt::Key_2: return 2;
    case Qt::Key_3: return 3;
    default: return 0;
    }
}

} // namespace

// ---- the darts dialog ---------------------------------------------------------

TfrmNumDarts::TfrmNumDarts(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(107, 92);
    setAutoFillBackground(true);
    m_panel = new QFrame(this);
    m_panel->setGeometry(0, 0, 107, 92);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(1);
    m_panel->setAutoFillBackground(true);

    m_title = new QLabel(QStringLiteral("Number of darts"), m_panel);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setGeometry(0, 2, 107, 18);
    QPalette tp = m_title->palette();
    tp.setColor(QPalette::WindowText, IsDark(palette().color(QPalette::Window)) ? Qt::white : Qt::black);
    m_title->setPalette(tp);

    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(m_panel);
        b->setIcon(QIcon(DartPicture(i + 1, palette().color(QPalette::Window))));
        b->setIconSize(QSize(32, 32));
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(i == 0 ? QStringLiteral("1 dart") : QStringLiteral("%1 darts").arg(i + 1));
        b->setFixedSize(32, 32);
        connect(b, &QToolButton::clicked, this, [this, i] { Choose(i + 1); });
        m_pics[static_cast<size_t>(i)] = b;
    }

    m_cancel = new QPushButton(QStringLiteral("Cancel"), m_panel);
    m_cancel->setGeometry(4, 61, 99, 23);
    m_cancel->setDefault(true);
    m_cancel->setAutoDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_cancel->installEventFilter(this);  // the dialog sees the digit keys first
    m_cancel->setFocus();
    SetMinimum(1);
}

void TfrmNumDarts::SetMinimum(int minDarts) {
    m_min = qBound(1, minDarts, 4);
    for (auto* b : m_pics) b->hide();
    auto place = [this](int darts, int left) {
        QToolButton* b = m_pics[static_cast<size_t>(darts - 1)];
        b->move(left, m_picturesTop);
        b->show();
    };
    switch (m_min) {
    case 1:
        place(1, 3);
        place(2, 37);
        place(3, 71);
        break;
    case 2:
        place(2, 21);
        place(3, 54);
        break;
    case 3: place(3, 37); break;
    default: break;
    }
}

void TfrmNumDarts::SetCompactLayout() {
    setFixedSize(108, 72);
    m_panel->setGeometry(0, 0, 108, 72);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_title->hide();
    m_picturesTop = 4;
    m_cancel->setGeometry(4, 42, 99, 23);
    SetMinimum(m_min);
}

void TfrmNumDarts::SetBackground(const QColor& c) {
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_panel)}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, c);
        w->setPalette(pal);
    }
    // The title and the pictures take the ink that shows on it.
    QPalette tp = m_title->palette();
    tp.setColor(QPalette::WindowText, IsDark(c) ? Qt::white : Qt::black);
    m_title->setPalette(tp);
    for (size_t i = 0; i < m_pics.size(); ++i) m_pics[i]->setIcon(QIcon(DartPicture(static_cast<int>(i) + 1, c)));
}

QToolButton* TfrmNumDarts::Picture(int darts) const {
    return (darts >= 1 && darts <= 3) ? m_pics[static_cast<size_t>(darts - 1)] : nullptr;
}

void TfrmNumDarts::Choose(int darts) {
    // Three darts can always be chosen; fewer only when they can finish.
    if (darts < 1 || darts > 3 || (darts < 3 && darts < m_min)) return;
    m_answer = darts;
    accept();
}

bool TfrmNumDarts::HandleDigit(int key) {
    const int d = DigitOf(key);
    if (d == 0) return false;
    Choose(d);  // a count below the minimum is ignored
    return true;
}

void TfrmNumDarts::keyPressEvent(QKeyEvent* e) {
    if (HandleDigit(e->key())) return;
    QDialog::keyPressEvent(e);  // Escape, and Return on the default Cancel
}

bool TfrmNumDarts::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && HandleDigit(static_cast<QKeyEvent*>(e)->key())) return true;
    return QDialog::eventFilter(o, e);
}

// ---- the cells as a model ---------------------------------------------------

class TScoreGrid::Model : public QAbstractTableModel {
public:
    explicit Model(TScoreGrid* g) : QAbstractTableModel(g), m_grid(g), m_rows(g->RowCount()) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : m_rows + (m_foot ? 1 : 0); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& idx, int role) const override {
        if (role != Qt::DisplayRole || !idx.isValid() || idx.row() >= m_rows) return {};
        return m_grid->Cells(idx.column(), idx.row());
    }
    // An empty row after the grid's rows (the room under a panel laid over
    // the grid's foot), or none.
    bool HasFoot() const { return m_foot; }
    int FootRow() const { return m_rows; }
    void SetFoot(bool on) {
        if (on == m_foot) return;
        if (on) beginInsertRows(QModelIndex(), m_rows, m_rows);
        else beginRemoveRows(QModelIndex(), m_rows, m_rows);
        m_foot = on;
        if (on) endInsertRows();
        else endRemoveRows();
    }
    // Follows the grid's row count. A grid that grows gets its new rows
    // inserted (the view keeps its sections); a grid that shrinks is reset.
    // The rows it had are repainted only when the rules may have refilled
    // them quietly (cellsKept false): a visit that adds a row repaints
    // nothing but its own cells. Returns true when the model was reset.
    bool Sync(bool cellsKept) {
        const int rows = m_grid->RowCount();
        // The grid's rows go before the foot row.
        if (rows < m_rows) {
            beginResetModel();
            m_rows = rows;
            endResetModel();
            return true;
        }
        const int had = m_rows;
        if (rows > m_rows) {
            beginInsertRows(QModelIndex(), m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        }
        if (!cellsKept && had > 0) emit dataChanged(index(0, 0), index(had - 1, 1));
        return false;
    }
    void Changed(int col, int row) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i);
    }

private:
    TScoreGrid* m_grid;
    int m_rows;
    bool m_foot = false;
};

// ---- painting a cell --------------------------------------------------------

class TScoreGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TScoreGrid* g) : QStyledItemDelegate(g), m_grid(g) {}

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override {
        const int row = idx.row(), col = idx.column();
        const QRect r = opt.rect;
        if (row >= m_grid->RowCount()) {
            p->fillRect(r, Qt::white);  // the foot row: room, no visit
            return;
        }
        const QString text = m_grid->Cells(col, row);
        p->save();
        p->fillRect(r, Qt::white);

        QFont f = m_grid->font();
        if (col == 1 && text.toInt() > 99) {
            const int w = QFontMetrics(f).horizontalAdvance(text);
            if (w > r.width() && !text.isEmpty()) f.setPointSize(qMax(1, w / static_cast<int>(text.size())));
        }
        p->setFont(f);
        p->setPen(m_grid->CellFontColor(col, row));
        Qt::Alignment v = Qt::AlignVCenter;
        if (m_grid->VertAlignment() == vaTop) v = Qt::AlignTop;
        if (m_grid->VertAlignment() == vaBottom) v = Qt::AlignBottom;
        const Qt::Alignment h = m_grid->Alignment() & Qt::AlignHorizontal_Mask;
        p->drawText(r.adjusted(2, 0, -2, 0), static_cast<int>(h | v) | Qt::TextSingleLine, text);

        const bool current = row == m_grid->Row() && col == m_grid->Col();
        if (current) {
            QPen dotted(QColor(0, 0, 0));
            dotted.setStyle(Qt::DotLine);
            p->setPen(dotted);
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        if (col == 0) {
            // The darts thrown after this visit, also on empty rows.
            QFont small = m_grid->font();
            small.setPointSize(8);
            p->setFont(small);
            p->setPen(m_grid->DividerColor());
            p->drawText(r.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        QString::number((row + 1) * 3));
        }
        if (current && !text.isEmpty()) {
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(255, 0, 0));
            p->drawEllipse(QRect(r.left() + 3, r.center().y() - 5, 10, 10));
        }
        p->restore();
    }

private:
    TScoreGrid* m_grid;
};

// ---- the grid ---------------------------------------------------------------

TScoreGrid::TScoreGrid(QWidget* parent) : QTableView(parent) {
    m_model = new Model(this);
    m_delegate = new Delegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The headers' least section size grows with the font; the grid sets its own sizes.
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    // The cells and the scroll bar cover the whole grid: a panel around it
    // that changes colour (the side to throw) leaves it unpainted.
    setAutoFillBackground(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The bar moves at every visit once the grid scrolls.
    ksm::DrawScrollBarsInBands(this);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, QColor(0, 0, 255));
    setPalette(pal);
    QFont f(ArialFamily());
    f.setBold(true);
    setFont(f);
    UseAntialiasedFont();
    m_scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    resize(284, 356);
    UpdateLayout();
}

TScoreGrid::~TScoreGrid() {
    // The model reads the rules part, which is gone before the view's base
    // destructor runs: detach it first.
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
}

QLineEdit* TScoreGrid::InputScore() const { return m_input; }

void TScoreGrid::SetInputScore(QLineEdit* e) { m_input = e; }

THLabel* TScoreGrid::LinkedLabel(TGridLabel which) const {
    return (which >= 0 && which < glCount) ? m_labels[static_cast<size_t>(which)].data() : nullptr;
}

void TScoreGrid::SetLinkedLabel(TGridLabel which, THLabel* l) {
    if (which >= 0 && which < glCount) m_labels[static_cast<size_t>(which)] = l;
}

void TScoreGrid::ApplyLabel(TGridLabel which, const QString& caption) {
    if (THLabel* l = LinkedLabel(which)) l->SetCaption(caption);
}

void TScoreGrid::UpdateLayout() {
    m_layout = ComputeLayout(width(), height(), VisibleRows(), m_scrollBarWidth, 1);
    if (m_layout.FontSize > 0) {
        QFont f = font();
        f.setPointSize(m_layout.FontSize);
        setFont(f);
    }
    ApplySectionSizes();
    SetCurrentCell(Row(), 0);
}

void TScoreGrid::SetCoveredFoot(int pixels) {
    pixels = qMax(0, pixels);
    if (pixels == m_coveredFoot) return;
    m_coveredFoot = pixels;
    m_model->SetFoot(m_coveredFoot > 0);
    ApplySectionSizes();
    // The scroll range takes the foot row in before the grid scrolls to it.
    executeDelayedItemsLayout();
    CurrentCellChanged();
}

// A model reset makes the sections again in their default size: the grid's
// own sizes are put back each time.
void TScoreGrid::ApplySectionSizes() {
    const int colWidth = qMax(1, m_layout.ColWidth);
    setColumnWidth(0, colWidth);
    setColumnWidth(1, colWidth);
    if (m_layout.RowHeight > 0) verticalHeader()->setDefaultSectionSize(m_layout.RowHeight);
    if (m_model->HasFoot()) verticalHeader()->resizeSection(m_model->FootRow(), m_coveredFoot);
}

void TScoreGrid::UseAntialiasedFont() {
    QFont f = font();
    if (f.styleStrategy() & QFont::PreferAntialias) return;
    f.setStyleStrategy(QFont::PreferAntialias);
    setFont(f);
}

void TScoreGrid::changeEvent(QEvent* e) {
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange) UseAntialiasedFont();
}

// The cells look the same with and without the focus (the current cell is
// marked either way): the focus passing through the grid while a visit is
// entered (the entry box is disabled meanwhile) repaints nothing.
void TScoreGrid::focusInEvent(QFocusEvent* e) { e->accept(); }

void TScoreGrid::focusOutEvent(QFocusEvent* e) { e->accept(); }

void TScoreGrid::RowCountChanged(bool cellsKept) {
    if (!m_model) return;
    if (m_model->Sync(cellsKept)) ApplySectionSizes();
    CurrentCellChanged();
}

void TScoreGrid::CellChanged(int ACol, int ARow) {
    if (m_model) m_model->Changed(ACol, ARow);
}

void TScoreGrid::CurrentCellChanged() {
    if (!m_model || RowCount() == 0) return;
    const QModelIndex i = m_model->index(Row(), Col());
    // A new current cell repaints the one it leaves and itself (the dot and
    // the focus frame move); nothing else of the grid changes with it.
    if (currentIndex() != i) selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    // The last row scrolls up above the foot row, clear of what covers the foot.
    scrollTo(m_model->HasFoot() && Row() == RowCount() - 1 ? m_model->index(m_model->FootRow(), Col()) : i);
}

void TScoreGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid() && current.row() < RowCount() && (current.row() != Row() || current.column() != Col()))
        SetCurrentCell(current.row(), current.column());
}

void TScoreGrid::Repaint() { viewport()->update(); }

void TScoreGrid::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    QPainter p(viewport());
    if (ShowDivider()) {
        p.setPen(QPen(DividerColor(), 2));
        const int x = (width() - 25) / 2 + 4;
        p.drawLine(x, 0, x, viewport()->height());
    }
    p.setPen(QPen(QColor(192, 192, 192), 1));
    p.drawLine(width() - 22, 0, width() - 22, viewport()->height());
}

void TScoreGrid::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (!idx.isValid() || idx.row() >= RowCount()) return;
    const int row = idx.row(), col = idx.column();
    if (AllowEdit && col == 0) EditScore(row);
    if (OnClickCell) OnClickCell(*this, row, col);
    if (m_input) m_input->setFocus();
    if (row < RowCount()) SetCurrentCell(row, Col());
}

int TScoreGrid::RunDartsDialog(int minDarts) {
    const QPointer<QWidget> hadFocus = QApplication::focusWidget();
    TfrmNumDarts dlg(window());
    dlg.SetMinimum(minDarts);
    dlg.SetBackground(NumDartsBgColor.isValid() ? NumDartsBgColor : palette().color(QPalette::Button));
    const QRect main = window()->geometry();
    dlg.move(main.center() - QPoint(dlg.width() / 2, dlg.height() / 2));
    m_dartsDialog = &dlg;
    ksm::prompter().runDialog(dlg);
    m_dartsDialog = nullptr;
    if (hadFocus) hadFocus->setFocus();
    return dlg.Answer();
}

void TScoreGrid::CloseDartsDialog() {
    if (m_dartsDialog) QMetaObject::invokeMethod(m_dartsDialog.data(), &QDialog::reject, Qt::QueuedConnection);
}

void TScoreGrid::PostScoreToInput(int score) {
    if (!m_input) return;
    m_input->setText(QString::number(score));
    QCoreApplication::postEvent(m_input.data(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
}
