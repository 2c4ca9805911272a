/*
 * Runs the pentathlon page: choosing an event, filling its sheet, typing scores and dropping
 * players from the pool. Choosing an event empties the sheet, reads lines and points from the
 * store and adds them up; a typed score is stored first, and then the sums, bests and grand total
 * follow. m_pentId ties it together: 0 means no event, and editing, saving and the key rules all
 * test it. Sorting moves rows, so whatever is stored uses the line number held in the row, not its
 * position.
 */
#include "tournament/pentathlon/ui/drtDraw_Pentathlon.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtLists.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/drtUtilsUi.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmDragPayload.h"
#include "platform/KsmPrompter.h"
#include "tournament/pentathlon/store/Pentathlon_DbStore.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "tournament/entries/ui/drtTourplayer.h"

#include <QComboBox>
#include <QDateTime>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The pool's list in pentathlon mode carries this tag.
constexpr int kPentathlonPool = 5;

// The sheet's view: Enter, typed into a cell or on a cell, and Delete go
// to the page's key rules.
class TPentSheetView : public TKsmGridView {
public:
    using TKsmGridView::TKsmGridView;
    // Returns true when the page has dealt with the key; false hands it on to the grid's normal
    // handling.
    std::function<bool(int key)> OnKey;

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // The base call comes first, so the editor is closed before the page moves the current
        // cell.
        TKsmGridView::closeEditor(editor, hint);
        // Enter in an editor submits it: the move follows the stored cell.
        if (hint == QAbstractItemDelegate::SubmitModelCache && OnKey) OnKey(Qt::Key_Return);
    }
    // Tab and Shift+Tab go from game to game, also out of an editor: the
    // sums, the name and the line number are never typed into, so a row
    // typed blind puts each score into its own game.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const QModelIndex from = currentIndex();
        if ((action != MoveNext && action != MovePrevious) || !from.isValid() || !model())
            return TKsmGridView::moveCursor(action, modifiers);
        // The sheet is treated as one long row of cells, 34 to a line, and walked one step at a
        // time until a visible game is found. From row 0, column 30 the walk passes 31 to 33 and
        // the first two columns of row 1 and stops at row 1, column 2.
        const int rows = model()->rowCount(), step = action == MoveNext ? 1 : -1;
        const int cells = rows * pent::kColumns;
        int at = from.row() * pent::kColumns + from.column();
        for (int i = 0; i < cells; ++i) {
            // Adding the cell count keeps the value from going negative: with 20 rows, stepping
            // back from cell 0 gives 679, so the walk wraps at both ends.
            at = (at + step + cells) % cells;
            const int column = at % pent::kColumns;
            if (pent::IsScoreColumn(column) && !isColumnHidden(column)) return model()->index(at / pent::kColumns, column);
        }
        return from;
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int key = e->key();
        // While an editor is open the keys belong to it, and Enter then arrives through
        // closeEditor.
        if (state() != EditingState && OnKey &&
            (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Delete) && OnKey(key)) {
            e->accept();
            return;
        }
        TKsmGridView::keyPressEvent(e);
    }
};

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TPentathlonPage::TPentathlonPage(QWidget* parent) : QWidget(parent) {
    // The store is made before the controls, so it is there for whatever they trigger.
    m_store = std::make_unique<TPentathlonDbStore>(SharedDb());
    CreateControls();
}

// Defined in this file, where the store's type is complete, as its unique_ptr needs in order to
// delete it.
TPentathlonPage::~TPentathlonPage() = default;

void TPentathlonPage::CreateControls() {
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    cmdNewP = Button(this, "cmdNewP", QStringLiteral("New"));
    cmbPent = new QComboBox(this);
    cmbPent->setObjectName(QStringLiteral("cmbPent"));
    cmbPent->setMinimumWidth(220);
    cmbPent->setItemDelegate(new TKsmListItemDelegate(0, {}, cmbPent));
    cmbPent->setContextMenuPolicy(Qt::CustomContextMenu);
    mnuPent = new QMenu(cmbPent);
    mnuPent->setObjectName(QStringLiteral("mnuPent"));
    mnuEditPent = mnuPent->addAction(QStringLiteral("Edit tournament name"));
    mnuPent->addSeparator();
    mnuDelPent = mnuPent->addAction(QStringLiteral("Delete selected pentathlon"));
    cmdInsPl = Button(this, "cmdInsPl", QStringLiteral("Players"));
    cmdInsPl->setEnabled(false);
    cmdPoints = Button(this, "cmdPoints", QStringLiteral("Points"));
    cmdPexcel = Button(this, "cmdPexcel", QStringLiteral("Excel"));
    cmdPexcel->setEnabled(false);
    connect(cmdPexcel, &QPushButton::clicked, this, [this] { cmdPexcelClick(); });
    txtPSum = new QLabel(QStringLiteral("0"), this);
    txtPSum->setObjectName(QStringLiteral("txtPSum"));
    txtPSum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtPSum->setMinimumWidth(50);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdNewP, cmbPent, cmdInsPl, cmdPoints, cmdPexcel})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("Sum points"), this));
    bar->addWidget(txtPSum);
    root->addLayout(bar);

    auto* games = new QHBoxLayout;
    for (const char* name : {"* 1001", "* Shanghai", "* 2001", "* Halve-it", "* RBD"})
        games->addWidget(new QLabel(QString::fromLatin1(name), this));
    games->addStretch(1);
    root->addLayout(games);

    auto* view = new TPentSheetView(this);
    view->OnKey = [this](int key) { return strPentKeyDown(key); };
    // Assigned before the event filter is installed below, because eventFilter uses strPent
    // without a test.
    strPent = view;
    strPent->setObjectName(QStringLiteral("strPent"));
    // The sheet has its columns before it is given to the view, and the sizing comes after that
    // because it reads the view's own widths and hidden columns.
    pent::InitGrid(Sheet);
    strPent->setModel(&Sheet);
    SizeSheetColumns();
    strPent->verticalHeader()->hide();  // column 0 numbers the lines
    strPent->SetSortOnHeaderClick(true);
    for (int c = 0; c < pent::kColumns; ++c)
        if (pent::IsScoreColumn(c)) strPent->SetEditor(c, TKsmGridView::ekPositiveNumber);
    // Asked with the current m_pentId, so editing opens and closes with the chosen event without
    // setting anything on the view.
    strPent->CanEdit = [this](int, int column) { return pent::IsScoreColumn(column) && m_pentId >= 1; };
    // Drag and drop events of a scroll area arrive at its viewport, so both the drop setting and
    // the filter go there and not on the view.
    strPent->viewport()->setAcceptDrops(true);
    strPent->viewport()->installEventFilter(this);
    // Reads m_bests at the time of drawing; a change to it shows only after a repaint.
    Sheet.OnCellStyle = [this](int row, int column) { return pent::CellStyle(Sheet, m_bests, row, column); };
    root->addWidget(strPent, 1);

    connect(cmdNewP, &QPushButton::clicked, this, [this] { cmdNewPClick(); });
    // The activated signal comes from the user's choice, not from setCurrentIndex. Code that
    // selects an event itself therefore has to load it and set the buttons too.
    connect(cmbPent, &QComboBox::activated, this, [this] { cmbPentChange(); });
    connect(cmbPent, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { mnuPent->popup(cmbPent->mapToGlobal(at)); });
    connect(mnuEditPent, &QAction::triggered, this, [this] { mnuEditPentClick(); });
    connect(mnuDelPent, &QAction::triggered, this, [this] { mnuDelPentClick(); });
    connect(cmdInsPl, &QPushButton::clicked, this, [this] { cmdInsPlClick(); });
    connect(cmdPoints, &QPushButton::clicked, this, [this] { cmdPointsClick(); });
    connect(strPent, &TKsmGridView::EditCellDone, this, [this](int row, int column) { strPentEditCellDone(row, column); });
}

// ---- events -------------------------------------------------------------------------------------

void TPentathlonPage::FillPentathlons() {
    // After a failed read the list is emptied first, so a partly filled one does not remain.
    if (!ReadQuietly([&] { FillPentathlonList(cmbPent, true); })) {
        cmbPent->clear();  // a database without the tables lists none
        cmbPent->addItem(QStringLiteral("<select from list>"), 0);
    }
    // Position 0 is the prompt and no event, which is why the other methods test for an index
    // above 0.
    cmbPent->setCurrentIndex(0);
    ClearPentathlon();
}

void TPentathlonPage::cmdNewPClick() {
    QString title = QStringLiteral("Enter title...");
    if (!ksm::prompter().inputText(QStringLiteral("Kestrum"), QStringLiteral("Title"), title, 0, false)) return;
    int id = 0;
    if (!GuardCommand([&] {
        id = AddPentathlon(title, QDateTime::currentDateTime());
    }))
        return;
    // Goes right below the prompt with its id as item data. It must be current before
    // LoadPentathlon, which takes the id from the current item.
    cmbPent->insertItem(1, title, id);
    cmbPent->setCurrentIndex(1);
    LoadPentathlon();
    // Set by hand, since selecting from code does not run cmbPentChange.
    cmdInsPl->setEnabled(true);
    cmdPexcel->setEnabled(true);
}

void TPentathlonPage::cmbPentChange() {
    const bool chosen = cmbPent->currentIndex() > 0;
    if (chosen)
        LoadPentathlon();
    else
        ClearPentathlon();
    cmdInsPl->setEnabled(chosen);
    cmdPexcel->setEnabled(chosen);
}

void TPentathlonPage::cmdPexcelClick() {
    if (cmbPent->currentIndex() <= 0) return;
    TDrawPrintPlan plan;
    plan.Entry = TDrawReportEntry::PentathlonExcel;
    plan.Title = cmbPent->currentText();
    // The plan points at the live sheet, so the rows are in the order a header sort has left them.
    plan.Grid = &Sheet;
    plan.TextColumns = {pent::kNameColumn};
    RunDrawPrintPlan(plan);
}

void TPentathlonPage::OpenPentathlon(int pentId) {
    const int index = cmbPent->findData(pentId);
    // Both -1, for an id not in the list, and 0, the prompt, leave the page as it is.
    if (index <= 0) return;
    cmbPent->setCurrentIndex(index);
    cmbPentChange();
}

void TPentathlonPage::mnuEditPentClick() {
    if (m_pentId == 0 || cmbPent->currentIndex() <= 0) {
        ShowError(QStringLiteral("No pentathlon tournament loaded !"));
        return;
    }
    QString title = cmbPent->currentText();
    if (!ksm::prompter().inputText(QStringLiteral("Kestrum"), QStringLiteral("Title:"), title, 0, false)) return;
    if (title.isEmpty()) {
        ShowError(QStringLiteral("Saving aborted. Title can not be blank !"));
        return;
    }
    if (!GuardCommand([&] {
        m_store->SaveTitle(title, m_pentId);
    }))
        return;
    // The list changes only after the title is stored. setItemText leaves the id in the item's
    // data alone.
    const int index = cmbPent->currentIndex();
    cmbPent->setItemText(index, title);
    cmbPent->setCurrentIndex(index);
}

void TPentathlonPage::mnuDelPentClick() {
    if (m_pentId <= 0) return;
    if (!GuardCommand([&] {
        m_store->DeletePentathlon(m_pentId);
    }))
        return;
    // Refilling also clears the sheet and sets m_pentId to 0, so nothing more can be written for
    // the deleted event.
    FillPentathlons();
    cmdInsPl->setEnabled(false);
    cmdPexcel->setEnabled(false);
}

void TPentathlonPage::cmdPointsClick() { ShowInfo(pent::RulesText()); }

void TPentathlonPage::cmdInsPlClick() {
    // A copy of the handle goes into the callback, which thus holds no pointer to the page.
    const ksm::WindowHandle target = TargetWindow;
    ShowTournamentPool([target](TfrmTourplayers& pool) {
        pool.NotifyWindow = false;
        pool.TargetWindow = target;
        pool.SetListTag(kPentathlonPool);
        // The same number eventFilter expects in a dragged entry; a drag carrying another one is
        // turned away.
        pool.Tag = kPentathlonPool;
        pool.labD->setText(QStringLiteral(
            "Drag and drop the players into the grid or double click to insert at first available line."));
        pool.LoadPool();
    });
}

// ---- the sheet ----------------------------------------------------------------------------------

void TPentathlonPage::ClearPentathlon() {
    txtPSum->setText(QStringLiteral("0"));
    // From here on cells cannot be edited and nothing is saved, until LoadPentathlon sets an id.
    m_pentId = 0;
    // Also undoes a sort: row r holds line r + 1 again, which LoadPentathlon builds on.
    pent::InitGrid(Sheet);
    SizeSheetColumns();
    m_bests = {};
}

void TPentathlonPage::LoadPentathlon() {
    const int id = cmbPent->currentData().toInt();
    ClearPentathlon();
    // Set after ClearPentathlon, which would reset it to 0.
    m_pentId = id;
    // The sums are zeroed as well as the games, because RowTotals skips empty cells and would
    // leave an empty sum blank.
    pent::ZeroCells(Sheet, pent::kFirstScoreColumn, pent::kTotalColumn, 0, pent::kLines - 1);
    GuardCommand([&] {
        for (const TPentLine& l : m_store->LoadLines(id)) {
            if (l.Line < 1 || l.Line > pent::kLines) continue;
            Sheet.SetCell(l.Line - 1, pent::kNameColumn, m_store->PlayerName(l.PlayerId));
            Sheet.SetCell(l.Line - 1, pent::kPlayerIdColumn, l.PlayerId);
            Sheet.SetCell(l.Line - 1, pent::kLineColumn, l.Line);
        }
        Sheet.NumberColumn(0);
        for (const TPentPoints& p : m_store->LoadPoints(id)) {
            if (p.Line < 1 || p.Line > pent::kLines || p.Col < 0 || p.Col >= pent::kColumns) continue;
            // A value stored for a sum column does not last, as RowTotals below writes over it.
            Sheet.SetCell(p.Line - 1, p.Col, p.Points);
            Sheet.SetCell(p.Line - 1, pent::kLineColumn, p.Line);
        }
    });
    // Runs even when reading failed, so the sums agree with whatever did reach the sheet. Bests
    // come after it because they cover the sum columns too.
    for (int r = 0; r < pent::kLines; ++r) pent::RowTotals(Sheet, r);
    m_bests = pent::ColumnBests(Sheet);
    strPent->WidenColumnsToContents();
    strPent->viewport()->update();
    ShowSum();
}

void TPentathlonPage::ShowSum() { txtPSum->setText(QString::number(pent::GrandTotal(Sheet))); }

void TPentathlonPage::KMAddToPentathlon(int playerId) {
    const int row = pent::FirstFreeRow(Sheet);
    if (row < 0) {
        ShowError(QStringLiteral("Sheet is full !"));
        return;
    }
    // Tested after the free row, so on a full sheet the message is that it is full, even for a
    // player already in it.
    if (pent::PlayerInSheet(Sheet, playerId)) {
        ShowError(QStringLiteral("Operation aborted. Player exists in sheet !"));
        return;
    }
    // The row's own line, which a sort may have moved away from its position.
    const int line = pent::RowLine(Sheet, row);
    QString name;
    // The sheet shows the player once the line is stored: a refused write leaves the row free.
    if (!GuardCommand([&] {
        // The name is read under the same guard, so a failure there also leaves both the line and
        // the sheet unchanged.
        name = m_store->PlayerName(playerId);
        if (m_pentId > 0) m_store->SetLine(m_pentId, playerId, line);
    }))
        return;
    Sheet.SetCell(row, pent::kNameColumn, name);
    Sheet.SetCell(row, pent::kPlayerIdColumn, playerId);
    // A long name widens its column as loading and typing do.
    strPent->WidenColumnsToContents();
}

void TPentathlonPage::strPentEditCellDone(int row, int column) {
    // Must come before ShowSum, which adds up the totals SavePentCell has just renewed.
    SavePentCell(column, row);
    ShowSum();
    // A score beyond what the columns were sized for widens its column.
    strPent->WidenColumnsToContents();
}

void TPentathlonPage::SizeSheetColumns() {
    strPent->SyncColumns();
    // The design widths hold two digits in a small font: each column is made
    // wide enough for its header and for three-digit scores and four-digit
    // totals (drawn bold) in the sheet's own font.
    QFont bold = strPent->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int margin = 2 * (strPent->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, strPent) + 1);
    for (int c = 0; c < pent::kColumns; ++c) {
        // Hidden columns need no room, and the number and name columns are left out of this rule.
        if (strPent->isColumnHidden(c) || c == pent::kNameColumn || c == 0) continue;
        const QString widest = pent::IsScoreColumn(c) ? QStringLiteral("888") : QStringLiteral("8888");
        // The largest of three needs wins: the digits, the header text and the size the header
        // itself asks for. If "888" takes 24 pixels and the margin is 6, a column designed 20 wide
        // becomes 30, provided the header needs no more.
        const int need = std::max({fm.horizontalAdvance(widest) + margin,
                                   fm.horizontalAdvance(pent::Headers().value(c)) + margin,
                                   strPent->horizontalHeader()->sectionSizeHint(c)});
        // Widths only grow here. They are set on the sheet and reach the view through the
        // SyncColumns that follows.
        if (strPent->columnWidth(c) < need) Sheet.SetColumnWidth(c, need);
    }
    strPent->SyncColumns();
    strPent->WidenColumnsToContents();
}

void TPentathlonPage::SavePentCell(int column, int row) {
    // Points belong to a player, so a row without one is neither stored nor added up.
    if (m_pentId <= 0 || !pent::IsScoreColumn(column) || Sheet.Text(row, pent::kPlayerIdColumn).isEmpty()) return;
    // The stored line and not the row, or a score typed after a sort would land on another
    // player's line.
    const int line = pent::RowLine(Sheet, row);
    const int points = pent::CellInt(Sheet.Text(row, column));
    if (!GuardCommand([&] {
        m_store->WritePoints(m_pentId, pent::RowPlayerId(Sheet, row), column, line, points);
    }))
        return;
    // Reached only after the write succeeded; a refused one leaves sums and bests as they were.
    pent::RowTotals(Sheet, row);
    m_bests = pent::ColumnBests(Sheet);
    // A new best also changes how the former best is drawn in another row, so the whole view is
    // repainted and not just the typed cell.
    strPent->viewport()->update();
}

bool TPentathlonPage::strPentKeyDown(int key) {
    const QModelIndex at = strPent->currentIndex();
    if (!at.isValid() || m_pentId <= 0) return false;
    const int row = at.row(), column = at.column();
    if (key == Qt::Key_Delete) {
        // Delete empties a line only from its name, number or sum cells; on a game the grid
        // handles the key itself. A row without a player has nothing to remove.
        if (!pent::IsFixedColumn(column) || Sheet.Text(row, pent::kPlayerIdColumn).isEmpty()) return false;
        if (!GuardCommand([&] {
            m_store->ClearLine(m_pentId, pent::RowLine(Sheet, row));
        }))
            return true;
        // The row keeps its line number, so it is free for another player on that same line.
        Sheet.SetCell(row, pent::kPlayerIdColumn, QString());
        Sheet.SetCell(row, pent::kNameColumn, QString());
        pent::ZeroCells(Sheet, pent::kFirstScoreColumn, pent::kTotalColumn, row, row);
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (!pent::IsScoreColumn(column)) return false;
    // Enter runs down a column and then to the top of the next game: from row 19, column 6 it goes
    // to row 0, column 8. On the last game of the last row it stays, but still counts as handled.
    if (row < pent::kLines - 1) {
        strPent->setCurrentIndex(Sheet.index(row + 1, column));
    } else if (const int next = pent::NextEnterColumn(column); next > 0) {
        strPent->setCurrentIndex(Sheet.index(0, next));
    }
    return true;
}

bool TPentathlonPage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == strPent->viewport()) {
        const auto type = e->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
            // Drag enter and drag move events derive from QDropEvent, so one cast serves all three
            // types.
            auto* d = static_cast<QDropEvent*>(e);
            const auto payload = ksm::ReadDragPayload(d->mimeData(), ksm::DragKind::PoolEntry);
            if (!payload || payload->Extra != kPentathlonPool) {
                // Returning true here too keeps the grid from taking a foreign drag by its own
                // rules.
                d->ignore();
                return true;
            }
            // Moves have to be accepted as well as the entry, or Qt does not deliver the drop.
            d->acceptProposedAction();
            // The place of the drop plays no part: the player goes to the first free row.
            if (type == QEvent::Drop) KMAddToPentathlon(payload->Id);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
