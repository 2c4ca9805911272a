/*
 * Shows a table model whose roles tell which cells are buttons, check boxes, headings or parts of
 * a merged range, and turns clicks, keys and edits into signals. The delegate measures, paints and
 * edits single cells and hands presses back to the view, which changes the model and emits.
 * Signals of the model lead to SyncRows or SyncRowRange, which copy row heights and spans into the
 * view. Column sizing is bracketed by SetMeasuring(true) and SetMeasuring(false); in between, the
 * delegate's sizeHint answers from kept measures where it can. The widths found are written back
 * to the model's header.
 */
#include "controls/KsmGridView.h"

#include "controls/KsmBandedScrollBar.h"
#include "controls/KsmFigureWidths.h"
#include "controls/KsmTextWidths.h"
#include "platform/KsmGridRoles.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QHash>
#include <QScopeGuard>
#include <QStyledItemDelegate>

#include <algorithm>
#include <optional>

namespace {

// The width a cell's button needs to show its caption whole in the cell's
// font: the caption inside the button's frame.
int ButtonNeed(const QStyleOptionViewItem& option, const QString& caption) {
    // An option without a widget falls back to the application's style.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, option.widget);
    // The frame counts on both sides, with two pixels to spare: a caption 40 wide in a frame of 2
    // needs 46.
    return option.fontMetrics.horizontalAdvance(caption) + 2 * frame + 2;
}

QRect ButtonRect(const QStyleOptionViewItem& option, const QModelIndex& index) {
    QSize size = index.data(ksm::GridButtonSizeRole).toSize();
    // A cell that gives no size yields an invalid QSize, which counts as empty: its button fills
    // the cell but for one pixel on each side.
    if (size.isEmpty()) return option.rect.adjusted(1, 1, -1, -1);
    // A button of a given size is never narrower than its caption.
    size.setWidth(std::max(size.width(), ButtonNeed(option, index.data(ksm::GridButtonRole).toString())));
    // The cell is the upper limit, even for the caption. In a cell of 100 x 18, a given size of 60
    // x 24 whose caption needs 70 becomes 70 x 18, centred.
    QRect r(QPoint(0, 0), size.boundedTo(option.rect.size()));
    r.moveCenter(option.rect.center());
    return r;
}

} // namespace

// ---- delegate -----------------------------------------------------------------------

class TKsmGridDelegate : public QStyledItemDelegate {
public:
    explicit TKsmGridDelegate(TKsmGridView* view) : QStyledItemDelegate(view), m_view(view) {}

    // While the view sizes its columns: cells that show the same text in the
    // same font with the same check box measure the same, so each such cell
    // is laid out once (a long list repeats most of its texts). The measures
    // are kept for the next sizing of the same view (a list loaded again
    // shows mostly the texts it showed: its numbers, dates and names) until
    // what a text's size depends on changes: the view's font, style, text
    // wrapping, direction or resolution.
    void SetMeasuring(bool on) {
        // Switching off just stops the use of the measures; the context is compared once at
        // switching on, not for each cell.
        m_measuring = on;
        if (!on) return;
        const QString context = MeasureContext();
        // The limit is looked at here alone, so one sizing may go past it; the next one then
        // starts afresh.
        if (context == m_context && m_sizes.size() + m_plainSizes.size() + m_numberSizes.size() < kMaxKeptMeasures)
            return;
        // All stores are emptied together, since their keys do not hold the context they were
        // measured under.
        m_context = context;
        m_sizes.clear();
        m_plainSizes.clear();
        m_numberSizes.clear();
        m_blankSize.reset();
        m_figures.Reset();
        m_texts.Reset();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Outside a sizing nobody has compared the context, so the kept measures must not be used.
        if (!m_measuring) {
            const QVariant caption = index.data(ksm::GridButtonRole);
            return caption.isValid() ? ButtonCellSize(option, index, caption.toString())
                                     : QStyledItemDelegate::sizeHint(option, index);
        }
        // One multiData call fetches the six roles. The numbers 0 to 5 used below follow this
        // order, so a role added in the middle shifts them.
        QModelRoleData roles[] = {QModelRoleData(Qt::DecorationRole), QModelRoleData(Qt::SizeHintRole),
                                  QModelRoleData(Qt::DisplayRole),    QModelRoleData(Qt::FontRole),
                                  QModelRoleData(Qt::CheckStateRole), QModelRoleData(ksm::GridButtonRole)};
        index.multiData(roles);
        if (roles[5].data().isValid()) {
            // An icon or a size hint of the cell's own changes its size but is not part of the
            // key, so such a cell is measured directly.
            if (roles[0].data().isValid() || roles[1].data().isValid())
                return ButtonCellSize(option, index, roles[5].data().toString());
            // A list of rows with a button each repeats the same button.
            const QVariant& font = roles[3].data();
            // The key holds what the width and the height of a button cell come from: caption,
            // given size, font, check state and shown text. Its "button|" start keeps it apart
            // from the other keys in m_sizes, which start with a number.
            const QString key = QStringLiteral("button|") + roles[5].data().toString() + QLatin1Char('|') +
                                SizeKey(index.data(ksm::GridButtonSizeRole).toSize()) + QLatin1Char('|') +
                                (font.isValid() ? font.value<QFont>().key() : QString()) + QLatin1Char('|') +
                                QString::number(roles[4].data().isValid() ? roles[4].data().toInt() : -1) +
                                QLatin1Char('|') + displayText(roles[2].data(), option.locale);
            const auto it = m_sizes.constFind(key);
            if (it != m_sizes.constEnd()) return *it;
            const QSize size = ButtonCellSize(option, index, roles[5].data().toString());
            m_sizes.insert(key, size);
            return size;
        }
        // As with buttons, an icon or a size hint is in none of the keys below, so these cells
        // skip the stores.
        if (roles[0].data().isValid() || roles[1].data().isValid()) return QStyledItemDelegate::sizeHint(option, index);
        const QVariant& value = roles[2].data();
        const QVariant& font = roles[3].data();
        const QVariant& check = roles[4].data();
        if (!font.isValid() && !check.isValid()) {
            // Most cells: the view's font, no check box; the text alone tells the size.
            if (!value.isValid() || value.isNull()) {
                // Cells without a value share one size, measured on the first of them.
                if (!m_blankSize) m_blankSize = QStyledItemDelegate::sizeHint(option, index);
                return *m_blankSize;
            }
            // A whole number shows as the view's locale writes it: its
            // measure is found without writing it again.
            const int type = value.typeId();
            // Other types, doubles for example, are looked up by their shown text instead.
            const bool whole = type == QMetaType::Int || type == QMetaType::LongLong;
            const qlonglong number = whole ? value.toLongLong() : 0;
            if (whole) {
                const auto it = m_numberSizes.constFind(number);
                if (it != m_numberSizes.constEnd()) return *it;
            }
            // From here the ways get dearer step by step: the text's kept size, the known figure
            // advances, the known text widths, and at last a full layout by the base class.
            const QString text = displayText(value, option.locale);
            const auto it = m_plainSizes.constFind(text);
            if (it != m_plainSizes.constEnd()) {
                // The text was met before, but not as this number: noting it spares the formatting
                // the next time the number comes.
                if (whole) m_numberSizes.insert(number, *it);
                return *it;
            }
            std::optional<QSize> figures;
            if (ksm::IsFigureText(text)) {
                // Without a font or an icon of its own the cell's option is
                // the view's: once the advances are known it need not be set up.
                figures = m_figures.KnownSize(option, text);
                // The advances are not known yet: Size gets an option filled in for this cell.
                if (!figures) {
                    QStyleOptionViewItem opt(option);
                    initStyleOption(&opt, index);
                    figures = m_figures.Size(opt);
                }
            }
            // If the figures gave no size, the text is tried like any other one-line text.
            std::optional<QSize> known = figures ? figures : m_texts.KnownSize(option, text);
            if (!known) {
                known = QStyledItemDelegate::sizeHint(option, index);
                // The laid-out size is handed on so that later texts can be answered by KnownSize.
                m_texts.Measured(option, text, *known);
            }
            const QSize size = *known;
            m_plainSizes.insert(text, size);
            if (whole) m_numberSizes.insert(number, size);
            return size;
        }
        // Check state (-1 for none), font and text make the key: a checked cell in the view's font
        // showing "Yes" gives "2||+Yes". The plus sign tells a value with an empty text from a
        // cell without a value.
        const QString key = QString::number(check.isValid() ? check.toInt() : -1) + QLatin1Char('|') +
                            (font.isValid() ? font.value<QFont>().key() : QString()) + QLatin1Char('|') +
                            (value.isValid() ? QLatin1Char('+') + displayText(value, option.locale) : QString());
        const auto it = m_sizes.constFind(key);
        if (it != m_sizes.constEnd()) return *it;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        m_sizes.insert(key, size);
        return size;
    }

    static QString SizeKey(const QSize& s) { return QString::number(s.width()) + QLatin1Char('x') + QString::number(s.height()); }

    // A button cell is as wide as its button (given or needed by its caption).
    QSize ButtonCellSize(const QStyleOptionViewItem& option, const QModelIndex& index, const QString& caption) const {
        // initStyleOption brings in the cell's own font, so that the caption is measured in it.
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Without a given size the width is -1 and the caption's need wins: a need of 46 makes a
        // cell of 48, the two pixels being the margin ButtonRect leaves at the sides.
        const QSize given = index.data(ksm::GridButtonSizeRole).toSize();
        // The row keeps its own height: the button fits itself into it.
        return {std::max(given.width(), ButtonNeed(opt, caption)) + 2,
                QStyledItemDelegate::sizeHint(option, index).height()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (index.data(ksm::GridSectionHeaderRole).toBool()) {
            // The gradient goes on first; the style then draws the heading's text over it.
            QLinearGradient fill(option.rect.topLeft(), option.rect.bottomLeft());
            fill.setColorAt(0, Qt::white);
            fill.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
            painter->fillRect(option.rect, fill);
            QStyleOptionViewItem opt(option);
            initStyleOption(&opt, index);
            // A background brush taken from the model would cover the gradient.
            opt.backgroundBrush = QBrush();
            // A heading is no record: it shows no selection over its gradient.
            opt.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            QStyle* style = option.widget ? option.widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, option.widget);
            return;
        }
        const QVariant caption = index.data(ksm::GridButtonRole);
        if (!caption.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The button is only painted, there is no widget in the cell: its clicks and keys arrive
        // through editorEvent.
        QStyleOptionButton button;
        button.rect = ButtonRect(option, index);
        button.text = caption.toString();
        button.state = option.state | QStyle::State_Raised;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        // A cell that is both a button and a check box acts as a button, here and in the branches
        // below.
        const bool isButton = index.data(ksm::GridButtonRole).isValid();
        const bool isCheck = index.data(ksm::GridHasCheckRole).toBool();
        if (!isButton && !isCheck) return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Taking the left press and the double click keeps them from going on to open an
            // editor; the action itself waits for the release.
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(event);
            // The whole cell counts as the target, not just the drawn button. Letting go outside
            // the cell cancels the click.
            if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint())) return false;
            if (isButton) m_view->PressButton(index);
            else m_view->ToggleCheck(index);
            return true;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Any other key is left to the view, for moving between cells for example.
            if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
            if (isButton) m_view->PressButton(index);
            else m_view->ToggleCheck(index);
            return true;
        }
        default:
            return false;
        }
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int column = index.column();
        // The hook is asked first and can refuse a single cell of a column that has an editor; a
        // null editor leaves the cell closed.
        if (m_view->CanEdit && !m_view->CanEdit(index.row(), column)) return nullptr;
        switch (m_view->Editor(column)) {
        case TKsmGridView::ekNone:
            return nullptr;
        case TKsmGridView::ekText:
            return new QLineEdit(parent);
        case TKsmGridView::ekPositiveNumber: {
            auto* e = new QLineEdit(parent);
            // Up to nine digits and nothing else, an empty field included; the largest, 999999999,
            // still fits a 32-bit int.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), e));
            return e;
        }
        case TKsmGridView::ekComboList: {
            auto* c = new QComboBox(parent);
            c->addItems(m_view->EditorItems(column));
            // The persistent index follows its cell if rows move while the list is open, and turns
            // invalid if the row goes; then no signal is sent.
            const QPersistentModelIndex where(index);
            // activated comes from the user's choice alone, so filling the list in setEditorData
            // does not emit ComboChange.
            QObject::connect(c, &QComboBox::activated, m_view, [this, c, where](int item) {
                if (where.isValid()) emit m_view->ComboChange(where.row(), where.column(), item, c->itemText(item));
            });
            return c;
        }
        }
        return nullptr;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        // A text that is not in the list gives -1, which shows no choice.
        if (auto* c = qobject_cast<QComboBox*>(editor)) c->setCurrentIndex(c->findText(text));
        else if (auto* e = qobject_cast<QLineEdit*>(editor)) e->setText(text);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        // The model gets the chosen text, not its position in the list.
        if (auto* c = qobject_cast<QComboBox*>(editor)) model->setData(index, c->currentText());
        else if (auto* e = qobject_cast<QLineEdit*>(editor)) model->setData(index, e->text());
    }

private:
    // Laying out a text is most of a sizing's time; a long list's texts fit
    // well within this many.
    static constexpr qsizetype kMaxKeptMeasures = 100000;

    QString MeasureContext() const {
        // The style counts by address and name, since a later style may get the address of an
        // earlier one. The locale and its number options matter because m_numberSizes is keyed by
        // the number: 1000 and 1,000 differ in width.
        const QStyle* style = m_view->style();
        return m_view->font().key() + QLatin1Char('|') + QString::number(quintptr(style), 16) + QLatin1Char('|') +
               (style ? style->name() : QString()) + QLatin1Char('|') + QString::number(m_view->wordWrap()) +
               QLatin1Char('|') + QString::number(int(m_view->layoutDirection())) + QLatin1Char('|') +
               QString::number(m_view->logicalDpiX()) + QLatin1Char('|') + QString::number(m_view->logicalDpiY()) +
               QLatin1Char('|') + QString::number(m_view->devicePixelRatio()) + QLatin1Char('|') +
               m_view->locale().name() + QLatin1Char('|') + QString::number(int(m_view->locale().numberOptions()));
    }

    TKsmGridView* m_view;
    // On during a column sizing; sizeHint keeps and reuses measures just then.
    bool m_measuring = false;
    QString m_context;  // what the kept measures were taken under
    // Button cells and cells with a font or check box of their own, by their composed key. The
    // stores are mutable because sizeHint is const.
    mutable QHash<QString, QSize> m_sizes;
    mutable QHash<QString, QSize> m_plainSizes;     // plain cells by their text
    mutable QHash<qlonglong, QSize> m_numberSizes;  // plain cells of a whole number, by the number
    mutable std::optional<QSize> m_blankSize;       // a plain cell without a text
    mutable ksm::TFigureWidths m_figures;           // plain cells of figures
    mutable ksm::TTextWidths m_texts;               // plain cells of other one-line texts
};

// ---- view ---------------------------------------------------------------------------

TKsmGridView::TKsmGridView(QWidget* parent) : QTableView(parent) {
    // The view is the delegate's parent and so deletes it.
    m_delegate = new TKsmGridDelegate(this);
    setItemDelegate(m_delegate);
    setMouseTracking(true);  // hints per cell
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Lets the model give rows as low as 4 pixels; a style's own minimum could be higher and would
    // raise them.
    verticalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setDefaultSectionSize(18);
    setWordWrap(true);
    ksm::DrawScrollBarsInBands(this);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TKsmGridView::HeaderClicked);
    connect(verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int oldVisual, int newVisual) {
        // Moving the section back below sends sectionMoved again; the flag ends that inner call at
        // once.
        if (m_movingRow || !model()) return;
        // The header only shows the order; the rows themselves move in the model.
        m_movingRow = true;
        // The section goes back first, so that the header's order and the model's rows agree again
        // before the row really moves.
        verticalHeader()->moveSection(newVisual, oldVisual);
        // moveRow counts its target before the row is taken out: moving row 2 down to place 5
        // needs target 6, moving row 5 up to place 2 needs target 2.
        model()->moveRow(QModelIndex(), oldVisual, QModelIndex(), newVisual > oldVisual ? newVisual + 1 : newVisual);
        m_movingRow = false;
    });
}

void TKsmGridView::SyncColumns() {
    if (!model()) return;
    for (int c = 0; c < model()->columnCount(); ++c) {
        const QVariant width = model()->headerData(c, Qt::Horizontal, ksm::GridColumnWidthRole);
        // A column without a width in the model keeps the one it has.
        if (width.isValid()) setColumnWidth(c, width.toInt());
        // No answer reads as false, so a column hidden in the view alone is shown again here.
        setColumnHidden(c, model()->headerData(c, Qt::Horizontal, ksm::GridColumnHiddenRole).toBool());
    }
}

void TKsmGridView::SetEditor(int column, TEditorKind kind, const QStringList& items) {
    if (column < 0) return;
    while (m_editors.size() <= column) m_editors << TEditor();
    // The list has been filled up to this column: column 3 on an empty list makes four entries,
    // the first three with ekNone.
    m_editors[column] = {kind, items};
}

TKsmGridView::TEditorKind TKsmGridView::Editor(int column) const {
    // A column past the end of the list was never given an editor.
    return column >= 0 && column < m_editors.size() ? m_editors[column].Kind : ekNone;
}

QStringList TKsmGridView::EditorItems(int column) const {
    return column >= 0 && column < m_editors.size() ? m_editors[column].Items : QStringList();
}

void TKsmGridView::SetAlwaysEdit(bool on) {
    m_alwaysEdit = on;
    // AllEditTriggers opens a cell as soon as it becomes the current one; switching off brings
    // back the triggers set in the constructor.
    setEditTriggers(on ? QAbstractItemView::AllEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

void TKsmGridView::SetSortOnHeaderClick(bool on) {
    // No sort at switching on: the rows keep their order until a click.
    m_sortOnClick = on;
    // The last sort is forgotten, so the next click on any column counts as its first.
    m_sortColumn = -1;
    m_sortAscending = true;
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(on);
    // The headers stay clickable when sorting is off; HeaderClicked then returns without doing
    // anything.
    horizontalHeader()->setSectionsClickable(true);
}

void TKsmGridView::HeaderClicked(int column) {
    if (!m_sortOnClick || !model()) return;
    QHeaderView* header = horizontalHeader();
    if (CanSort && !CanSort(column)) {
        // The header turned its arrow already: put it back.
        header->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
        return;
    }
    // The same column turns round, another one starts in the first direction: clicks on columns 2,
    // 2 and 4 sort ascending, descending and ascending, or the reverse after
    // SetFirstSortDescending(true).
    const bool ascending = column == m_sortColumn ? !m_sortAscending : !m_firstDescending;
    m_sortColumn = column;
    m_sortAscending = ascending;
    const Qt::SortOrder order = ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // Set outright, because the arrow the header turned by itself need not match the direction
    // chosen here.
    header->setSortIndicator(column, order);
    model()->sort(column, order);
    // Comes after the sort, so a slot already finds the rows in their new order.
    emit Sorted(column, ascending);
}

void TKsmGridView::AutoSizeColumns(int extra) {
    if (!model()) return;
    m_delegate->SetMeasuring(true);
    // The guard ends the measuring on every way out of the method.
    const auto done = qScopeGuard([this] { m_delegate->SetMeasuring(false); });
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        resizeColumnToContents(c);
        // `extra` comes on top of the contents' width, which is set anew each time, so repeated
        // calls do not add up.
        setColumnWidth(c, columnWidth(c) + extra);
        // Read back from the view, since the header may have bounded the width asked for.
        model()->setHeaderData(c, Qt::Horizontal, columnWidth(c), ksm::GridColumnWidthRole);
    }
}

int TKsmGridView::WidthForColumns() const {
    // With no columns to add up, the present width is the answer.
    if (!model()) return width();
    int need = 2 * frameWidth();
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c)) need += columnWidth(c);
    if (!verticalHeader()->isHidden()) need += verticalHeader()->width();
    // The rows together with the column header are held against the height inside the frame.
    // Twenty rows of 18 and a header of 22 make 382; a view 380 high with a frame of 1 offers 378,
    // so the scroll bar is added.
    const int rows = verticalHeader()->length() + (horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height());
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
        (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded && rows > height() - 2 * frameWidth()))
        need += verticalScrollBar()->sizeHint().width();
    return need;
}

void TKsmGridView::WidenColumnsToContents() {
    if (!model()) return;
    m_delegate->SetMeasuring(true);
    const auto done = qScopeGuard([this] { m_delegate->SetMeasuring(false); });
    QHeaderView* header = horizontalHeader();
    QStyleOptionViewItem option;
    // One option with the view's font serves all cells; what a cell has of its own the delegate
    // reads from the index.
    initViewItemOption(&option);
    // A long list is measured on its first rows: they hold the texts of its
    // kind, and every row would cost a layout of its text.
    const int rows = std::min(model()->rowCount(), 2000);
    for (int c = 0; c < model()->columnCount(); ++c) {
        if (isColumnHidden(c)) continue;
        // The header's own need is the starting value, so a column without rows still shows its
        // title.
        int need = header->isHidden() ? 0 : header->sectionSizeHint(c);
        for (int r = 0; r < rows; ++r) {
            // A text merged over several columns is no measure of one of them.
            if (isRowHidden(r) || columnSpan(r, c) > 1) continue;
            const QModelIndex index = model()->index(r, c);
            // The grid line takes a pixel of the cell's width.
            need = std::max(need, itemDelegateForIndex(index)->sizeHint(option, index).width() + (showGrid() ? 1 : 0));
        }
        // Columns are only widened: one set wider by the user or the model stays as it is.
        if (columnWidth(c) >= need) continue;
        setColumnWidth(c, need);
        model()->setHeaderData(c, Qt::Horizontal, columnWidth(c), ksm::GridColumnWidthRole);
    }
}

void TKsmGridView::setModel(QAbstractItemModel* newModel) {
    // Otherwise a model that was replaced would go on driving this view's rows.
    for (const QMetaObject::Connection& c : m_modelConnections) disconnect(c);
    m_modelConnections.clear();
    // The base class connects itself and its headers first, and slots run in the order of
    // connecting: when rows are inserted, the header already has their sections when SyncRowRange
    // sets the heights.
    QTableView::setModel(newModel);
    if (!newModel) return;
    // Resets, sorts, removals and moves can shift any row or span, so everything is read again;
    // inserted rows and changed row headers need just their own range.
    const auto all = [this] { SyncRows(); };
    m_modelConnections << connect(newModel, &QAbstractItemModel::modelReset, this, all)
                       << connect(newModel, &QAbstractItemModel::layoutChanged, this, all)
                       << connect(newModel, &QAbstractItemModel::rowsRemoved, this, all)
                       << connect(newModel, &QAbstractItemModel::rowsMoved, this, all)
                       << connect(newModel, &QAbstractItemModel::rowsInserted, this,
                                  [this](const QModelIndex&, int first, int last) { SyncRowRange(first, last); })
                       << connect(newModel, &QAbstractItemModel::headerDataChanged, this,
                                  [this](Qt::Orientation o, int first, int last) {
                                      // Changes of column headers are passed over; the sizing
                                      // methods cause them themselves when they write widths back.
                                      if (o == Qt::Vertical) SyncRowRange(first, last);
                                  });
    SyncRows();
}

void TKsmGridView::SyncRows() {
    if (!model()) return;
    // Spans are kept by position, so old ones would lie over the wrong cells after a sort or
    // removal.
    clearSpans();
    // A model without merged cells says so at once: no cell of a long list
    // is asked for its span.
    const QVariant anyMerged = model()->headerData(0, Qt::Horizontal, ksm::GridAnyMergedRole);
    // A model that does not answer the role is asked cell by cell. With no rows the last row is -1
    // and nothing runs.
    SyncRowRange(0, model()->rowCount() - 1, !anyMerged.isValid() || anyMerged.toBool());
}

void TKsmGridView::SyncRowRange(int first, int last, bool spans) {
    QAbstractItemModel* m = model();
    if (!m) return;
    first = std::max(first, 0);
    last = std::min(last, m->rowCount() - 1);
    // Without spans the inner loop has no columns and just the heights are set.
    const int columns = spans ? m->columnCount() : 0;
    for (int r = first; r <= last; ++r) {
        const QVariant height = m->headerData(r, Qt::Vertical, ksm::GridRowHeightRole);
        // A row without a height in the model keeps its present one.
        if (height.isValid()) setRowHeight(r, height.toInt());
        for (int c = 0; c < columns; ++c) {
            const QModelIndex i = m->index(r, c);
            const QVariant span = i.data(ksm::GridSpanRole);
            if (!span.isValid()) {
                // A plain cell: a span the view still has here is gone from
                // the model (its first cell comes first in this walk).
                if (rowSpan(r, c) > 1 || columnSpan(r, c) > 1) setSpan(r, c, 1, 1);
            } else if (!span.toSize().isEmpty()) {
                // The size counts columns as width and rows as height: 3 x 1 joins three cells of
                // one row. A valid but empty size changes nothing, so a cell can answer that
                // without ending the span it lies under.
                setSpan(r, c, span.toSize().height(), span.toSize().width());
            }
        }
    }
}

void TKsmGridView::SetRowMoving(bool on) {
    // A finished drag arrives at the sectionMoved handler in the constructor, which moves the row
    // in the model.
    verticalHeader()->setSectionsMovable(on);
}

void TKsmGridView::ToggleCheck(const QModelIndex& index) {
    if (!model() || !index.data(ksm::GridHasCheckRole).toBool()) return;
    // Any state but Checked, a partial one included, turns to checked.
    const bool checked = index.data(Qt::CheckStateRole).toInt() != Qt::Checked;
    model()->setData(index, checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // Taken before the signals, so both name the same cell even if the first slot changes the
    // rows.
    const int row = index.row(), column = index.column();
    emit CheckBoxClick(row, column, checked);
    emit CheckBoxMouseUp(row, column);
    viewport()->update();
}

void TKsmGridView::PressButton(const QModelIndex& index) {
    // The method is public, so a cell that is no button is ignored here.
    if (index.data(ksm::GridButtonRole).isValid()) emit ButtonClick(index.row(), index.column());
}

void TKsmGridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Noted before the base class runs, since its hint can move the current cell.
    const QModelIndex at = currentIndex();
    // In always-edit mode the hint is dropped: the search below picks the next cell, and both
    // together would move twice.
    QTableView::closeEditor(editor, m_alwaysEdit ? QAbstractItemDelegate::NoHint : hint);
    // A cancelled edit neither reports the cell as done nor moves on.
    if (hint == QAbstractItemDelegate::RevertModelCache || !at.isValid()) return;
    emit EditCellDone(at.row(), at.column());
    if (!m_alwaysEdit || !model()) return;
    // Move on to the next cell that can be edited, row by row.
    const int rows = model()->rowCount(), columns = model()->columnCount();
    // Cells are numbered row by row: with 5 columns, cell (2, 4) is number 14, and 15 is (3, 0).
    // Past the last cell the search ends and no editor opens.
    for (int i = at.row() * columns + at.column() + 1; i < rows * columns; ++i) {
        const QModelIndex next = model()->index(i / columns, i % columns);
        // The same conditions as in createEditor, so the search does not stop at a cell that would
        // refuse its editor.
        if (isColumnHidden(next.column()) || Editor(next.column()) == ekNone) continue;
        if (CanEdit && !CanEdit(next.row(), next.column())) continue;
        setCurrentIndex(next);
        QTableView::edit(next, AllEditTriggers, nullptr);
        return;
    }
}
