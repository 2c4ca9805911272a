/*
 * Runs the page that keeps World and Europe Cup points tables, and fills and searches the combo of
 * tables. Picking a table loads its lines into Grid, sums each line and ranks the totals; a cell
 * edit repeats the sum and the ranking and then stores that one value. Countries come from a
 * floating panel by double click or drag and are written to the database before the grid shows
 * them. Totals and positions are derived on screen, so a load has to be followed by a ranking.
 * Page methods count rows from 1 while Grid counts from 0, and the country's id travels as the
 * integer attached to column 0.
 */
#include "tournament/wdf/ui/drtDraw_WdfTables.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/drtUtilsUi.h"
#include "platform/KsmDragPayload.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmPrompter.h"
#include "records/ui/drtTeamName.h"
#include "settings/keys/TournamentSettings.h"
#include "tournament/wdf/WdfTables_Rules.h"
#include "tournament/wdf/store/WdfTables_DbStore.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "data/ui/KsmCommandGuard.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDragEnterEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("WDF Table");
const QString kTitleLabel = QStringLiteral("Enter title:");

QToolButton* MenuButton(QToolBar* bar, const char* name, const QString& text, const QString& hint, QMenu* menu,
                        bool enabled) {
    QToolButton* b = AddToolButton(bar, name, text, hint, enabled);
    b->setMenu(menu);
    // InstantPopup makes a press open the menu, so the button itself needs no clicked handler; the
    // menu's actions do the work.
    b->setPopupMode(QToolButton::InstantPopup);
    return b;
}

// Whether a cell editor of the grid is open: editors live on its viewport.
bool CellEditorOpen(const QAbstractItemView* view) {
    // An editor that Qt has closed can linger as a hidden child until its deferred deletion, so
    // only a child that is not hidden counts as open.
    for (const QWidget* w : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden()) return true;
    return false;
}

}  // namespace

// ---- the combo of tables -----------------------------------------------------------------

void FillWdfTableCombo(QComboBox* box) {
    ClearComboBox(box);
    // The placeholder occupies index 0 with id 0, which is why the other methods treat an index or
    // id above 0 as a real table. The combo is usable only when at least one table follows it.
    box->addItem(QStringLiteral("<select WDF table from list>"), 0);
    GuardCommand([&] {
        for (const TWdfTableRow& t : TWdfTablesDbStore(SharedDb()).LoadTables()) box->addItem(t.Title, t.Id);
    });
    box->setEnabled(box->count() > 1);
    box->setCurrentIndex(0);
}

// The search starts at 1 to pass over the placeholder, and gives -1 when the id is not in the
// list, which a caller has to handle before using it as an index.
int FindWdfComboItem(const QComboBox* box, int wdfId) {
    for (int i = 1; i < box->count(); ++i)
        if (box->itemData(i).toInt() == wdfId) return i;
    return -1;
}

// ---- the country list ---------------------------------------------------------------------

QStringList TWdfCountryList::mimeTypes() const { return {ksm::DragMimeType(ksm::DragKind::WdfCountry)}; }

QMimeData* TWdfCountryList::mimeData(const QList<QListWidgetItem*>& items) const {
    // Without data Qt starts no drag. Otherwise the payload takes the first item's team id and
    // name, which the drop branch of eventFilter reads back as Id and Text.
    if (items.isEmpty()) return nullptr;
    const QListWidgetItem* it = items.first();
    return ksm::MakeDragMimeData({ksm::DragKind::WdfCountry, it->data(Qt::UserRole).toInt(), 0, it->text()});
}

// ---- creation -------------------------------------------------------------------------------

TWdfTablesPage::TWdfTablesPage(QWidget* parent) : QWidget(parent) {
    // The controls must come first: SetupWdfGrid measures captions with the font of strWDFt and
    // sets that view's column editors.
    CreateControls();
    SetupWdfGrid(wkMen);
}

TWdfTablesPage::~TWdfTablesPage() { timWdf->stop(); }

void TWdfTablesPage::CreateControls() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addWidget(new QLabel(QStringLiteral("WDF World and Europe Cup tables"), this));
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbWdfTables"));
    cmbTables = new QComboBox(bar);
    cmbTables->setObjectName(QStringLiteral("cmbTables"));
    cmbTables->setMinimumWidth(260);
    cmbTables->setItemDelegate(new TKsmListItemDelegate(0, {}, cmbTables));
    bar->addWidget(cmbTables);
    // The activated signal comes only from a choice by the user. Refilling the combo or setting
    // its index in code therefore loads nothing, and such code has to set the buttons and the
    // timer itself.
    connect(cmbTables, &QComboBox::activated, this, [this] { cmbTablesChange(); });

    mnuNewT = new QMenu(this);
    mnuNewM = mnuNewT->addAction(QStringLiteral("New WDF Men's table"));
    mnuNewW = mnuNewT->addAction(QStringLiteral("New WDF Womens table"));
    mnuNewY = mnuNewT->addAction(QStringLiteral("New WDF Youth table"));
    const QAction* kinds[] = {mnuNewM, mnuNewW, mnuNewY};
    // The place in the array becomes the kind number: men 0, women 1, youth 2. That number goes on
    // to the default title, the stored table and the grid layout, so reordering the array would
    // create tables of the wrong kind.
    for (int k = 0; k < 3; ++k) connect(kinds[k], &QAction::triggered, this, [this, k] { mnuNewMClick(k); });
    cmdNewT = MenuButton(bar, "cmdNewT", QStringLiteral("New"), QStringLiteral("New"), mnuNewT, true);

    mnuEditWdf = new QMenu(this);
    mnuEdWdf = mnuEditWdf->addAction(QStringLiteral("Edit WDF table settings"));
    mnuDelWdf = mnuEditWdf->addAction(QStringLiteral("Delete current WDF table"));
    connect(mnuEdWdf, &QAction::triggered, this, [this] { mnuEdWdfClick(); });
    connect(mnuDelWdf, &QAction::triggered, this, [this] { mnuDelWdfClick(); });
    cmdEdWdf = MenuButton(bar, "cmdEdWdf", QStringLiteral("Edit"), QStringLiteral("Edit WDF table settings"),
                          mnuEditWdf, false);
    cmdAddTeams = AddToolButton(bar, "cmdAddTeams", QStringLiteral("Add players"), QStringLiteral("Add teams to table"),
                                false);
    connect(cmdAddTeams, &QToolButton::clicked, this, [this] { cmdAddTeamsClick(); });
    cmdPrintWdf = AddToolButton(bar, "cmdPrintWdf", QStringLiteral("Print"), QStringLiteral("Print"), false);
    connect(cmdPrintWdf, &QToolButton::clicked, this, [this] { cmdPrintWdfClick(); });
    cmdWdfExcel = AddToolButton(bar, "cmdWdfExcel", QStringLiteral("Excel"), QStringLiteral("Excel"), false);
    connect(cmdWdfExcel, &QToolButton::clicked, this, [this] { cmdWdfExcelClick(); });
    cmdRefresWdf = AddToolButton(bar, "cmdRefresWdf", QStringLiteral("Refresh"), QStringLiteral("Refresh"), false);
    connect(cmdRefresWdf, &QToolButton::clicked, this, [this] { RefreshWdfTable(); });
    chkAuto = new QCheckBox(QStringLiteral("Autorefresh"), bar);
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    chkAuto->setEnabled(false);
    bar->addWidget(chkAuto);
    // Connected to clicked and not to toggled, so that restoring the stored setting with
    // setChecked in LoadWdfTables does not run the handler and write the setting back.
    connect(chkAuto, &QCheckBox::clicked, this, [this] { chkAutoClick(); });
    lay->addWidget(bar);

    timWdf = new QTimer(this);
    timWdf->setObjectName(QStringLiteral("timWdf"));
    timWdf->setInterval(RefreshInterval);
    connect(timWdf, &QTimer::timeout, this, [this] { timWdfTimer(); });

    strWDFt = new TKsmGridView(this);
    strWDFt->setObjectName(QStringLiteral("strWDFt"));
    strWDFt->setModel(&Grid);
    strWDFt->verticalHeader()->hide();  // the country in column 0 heads its line
    // Only the points columns can be edited. With 10 columns these are 1 to 7: column 0 is the
    // country, 8 the total and 9 the position. The same bound, cols - 3, returns in the styling,
    // the totals and the editor setup, so a change to the column order must reach all of them.
    strWDFt->CanEdit = [this](int, int col) {
        return SelectedTable() > 0 && col >= 1 && col <= Grid.ColumnCount() - 3;
    };
    // The view reports rows from 0 and the page's methods expect them from 1, hence the + 1.
    connect(strWDFt, &TKsmGridView::EditCellDone, this, [this](int r, int c) { strWDFtEditCellDone(r + 1, c); });
    strWDFt->setContextMenuPolicy(Qt::CustomContextMenu);
    mnuAddWdfR = new QMenu(this);
    mnuAddR = mnuAddWdfR->addAction(QStringLiteral("Add row"));
    mnuAddRs = mnuAddWdfR->addAction(QStringLiteral("Add rows"));
    connect(mnuAddR, &QAction::triggered, this, [this] { mnuAddRClick(); });
    connect(mnuAddRs, &QAction::triggered, this, [this] { mnuAddRsClick(); });
    connect(strWDFt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuAddWdfR->popup(strWDFt->viewport()->mapToGlobal(p)); });
    // The page filters two objects because Qt delivers key presses to the view itself but drag and
    // drop events to its viewport.
    strWDFt->installEventFilter(this);
    strWDFt->viewport()->setAcceptDrops(true);
    strWDFt->viewport()->installEventFilter(this);
    lay->addWidget(strWDFt, 1);

    Grid.OnCellStyle = [this](int row, int col) {
        TKsmCellStyle s;
        if (row % 2 == 0) s.Background = ColorFromTColor(0xE9E9E9);  // odd rows as counted from 1
        s.Alignment = (col == 0 ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignTop;
        const int cols = Grid.ColumnCount();
        QFont bold;
        bold.setBold(true);
        if (col >= 1 && col <= cols - 3) {
            const QString t = Grid.Text(row, col);
            // A scored zero is bold red and a higher score bold navy on yellow. The test compares
            // text: "12" sorts after "0" and is highlighted, while an empty cell sorts before it
            // and stays plain.
            if (t == QLatin1String("0")) {
                s.Font = bold;
                s.Foreground = QColor(Qt::red);
            } else if (t > QLatin1String("0")) {
                s.Font = bold;
                s.Foreground = QColor(0, 0, 128);
                s.Background = QColor(Qt::yellow);
            }
        } else if (col >= cols - 2) {
            s.Font = bold;
        }
        return s;
    };
    // The panel comes after the grid view because its heading also installs this page as event
    // filter, and eventFilter dereferences strWDFt whatever object it is watching. Being the later
    // sibling, the panel also lies above the grid.
    panTeams = static_cast<QFrame*>(CreateTeamsPanel());
}

QWidget* TWdfTablesPage::CreateTeamsPanel() {
    auto* p = new QFrame(this);
    p->setObjectName(QStringLiteral("panTeams"));
    p->setFrameShape(QFrame::Panel);
    p->setAutoFillBackground(true);
    // The panel is not added to the page's layout, so it keeps this place and size and floats over
    // the grid until the user drags it by its heading.
    p->setGeometry(420, 60, 240, 320);
    auto* lay = new QVBoxLayout(p);
    lay->setContentsMargins(2, 2, 2, 2);
    auto* head = new QHBoxLayout;
    grTopWdf = new QLabel(QStringLiteral("Teams"), p);
    grTopWdf->setObjectName(QStringLiteral("grTopWdf"));
    grTopWdf->setCursor(Qt::SizeAllCursor);
    grTopWdf->installEventFilter(this);
    head->addWidget(grTopWdf, 1);
    grClose = new QToolButton(p);
    grClose->setObjectName(QStringLiteral("grClose"));
    grClose->setText(QStringLiteral("Close"));
    // Closing only hides the panel; cmdAddTeamsClick reads the list again before it is shown the
    // next time.
    connect(grClose, &QToolButton::clicked, p, &QWidget::hide);
    head->addWidget(grClose);
    lay->addLayout(head);
    auto* hint = new QLabel(QStringLiteral("Double-click or drag and drop to insert team into the table"), p);
    hint->setObjectName(QStringLiteral("Label33"));
    hint->setWordWrap(true);
    lay->addWidget(hint);
    lstWdfTeams = new TWdfCountryList(p);
    lstWdfTeams->setObjectName(QStringLiteral("lstWdfTeams"));
    lstWdfTeams->setDragEnabled(true);
    lstWdfTeams->setDragDropMode(QAbstractItemView::DragOnly);
    lstWdfTeams->setItemDelegate(new TKsmListItemDelegate(-1, {}, lstWdfTeams));
    connect(lstWdfTeams, &QListWidget::itemDoubleClicked, this, [this] { lstWdfTeamsDblClick(); });
    lay->addWidget(lstWdfTeams, 1);
    cmdAddTwdf = new QToolButton(p);
    cmdAddTwdf->setObjectName(QStringLiteral("cmdAddTwdf"));
    cmdAddTwdf->setText(QStringLiteral("New"));
    cmdAddTwdf->setToolTip(QStringLiteral("Add new team"));
    connect(cmdAddTwdf, &QToolButton::clicked, this, [this] { cmdAddTwdfClick(); });
    lay->addWidget(cmdAddTwdf);
    p->hide();
    return p;
}

void TWdfTablesPage::LoadWdfTables() {
    SetupWdfGrid(wkMen);
    FillWdfTableCombo(cmbTables);
    // Only the check mark is restored here. No table is selected yet, so the timer waits for
    // cmbTablesChange, which looks at this box.
    chkAuto->setChecked(ksm::setting::WdfAutoRefresh.read());
}

int TWdfTablesPage::SelectedTable() const {
    // Gives 0 both for the placeholder and for an empty combo, whose index is -1, so callers need
    // only test for an id above 0.
    return cmbTables->currentIndex() > 0 ? cmbTables->currentData().toInt() : 0;
}

// Print and Refresh are left out because cmbTablesChange enables them separately, once the table
// has been loaded and ranked.
void TWdfTablesPage::EnableTableCommands(bool on) {
    cmdEdWdf->setEnabled(on);
    cmdAddTeams->setEnabled(on);
    chkAuto->setEnabled(on);
    cmdWdfExcel->setEnabled(on);
}

void TWdfTablesPage::cmdPrintWdfClick() {
    if (SelectedTable() <= 0) return;
    ksm::PrintRequest request;
    // Cancelling the printer choice ends the command before a plan is built, as does having no
    // printer installed.
    if (!ksm::printServices().choosePrinter(request) || !ksm::printServices().printerInstalled()) return;
    TDrawPrintPlan plan;
    plan.Entry = TDrawReportEntry::WdfTableGrid;
    plan.Title = cmbTables->currentText();
    plan.Footer = ProductLine();
    // The plan points at the live grid, so the printout shows what is on screen, including the
    // derived totals and positions.
    plan.Grid = &Grid;
    RunDrawPrintPlan(plan);
}

void TWdfTablesPage::cmdWdfExcelClick() {
    if (SelectedTable() <= 0) return;
    TDrawPrintPlan plan;
    plan.Entry = TDrawReportEntry::WdfTableExcel;
    plan.Title = cmbTables->currentText();
    plan.Grid = &Grid;
    plan.TextColumns = {0};  // the country
    RunDrawPrintPlan(plan);
}

// ---- tables ---------------------------------------------------------------------------------

int TWdfTablesPage::NewWdfTable(int kind) {
    QString title = WdfDefaultTitle(kind, QDate::currentDate().year());
    // The prompt edits the suggested title in place. Cancelling it or leaving only blanks gives 0,
    // which mnuNewMClick takes as "nothing created".
    if (!ksm::prompter().inputText(kCaption, kTitleLabel, title, 60, false) || title.trimmed().isEmpty()) return 0;
    int id = 0;
    GuardCommand([&] {
        const int made = TWdfTablesDbStore(SharedDb()).InsertTable(title, kind);
        SetupWdfGrid(kind);
        // The id is handed over last, so the function returns 0 unless both the insert and the
        // grid setup went through.
        id = made;
    });
    return id;
}

void TWdfTablesPage::mnuNewMClick(int kind) {
    panTeams->hide();
    const int id = NewWdfTable(kind);
    if (id <= 0) return;
    FillWdfTableCombo(cmbTables);
    // If the new id is not in the refilled list, the -1 from the search is raised to 0 and the
    // placeholder is selected; the buttons below then go off.
    cmbTables->setCurrentIndex(std::max(0, FindWdfComboItem(cmbTables, id)));
    const bool on = cmbTables->currentIndex() > 0;
    cmdEdWdf->setEnabled(on);
    cmdAddTeams->setEnabled(on);
}

void TWdfTablesPage::cmbTablesChange() {
    panTeams->hide();
    // Both stay off while the new table is being read, and come back on only after loading and
    // ranking.
    cmdPrintWdf->setEnabled(false);
    cmdRefresWdf->setEnabled(false);
    const int id = SelectedTable();
    EnableTableCommands(id > 0);
    // Starting a QTimer that already runs restarts its interval, so a newly chosen table gets a
    // full interval before its first automatic reload.
    if (id > 0 && chkAuto->isChecked()) timWdf->start();
    else timWdf->stop();
    if (id <= 0) return;
    LoadWdfTable(id);
    // Loading fills in the totals but not the positions, so the ranking has to come after it.
    RankWdfTable();
    cmdRefresWdf->setEnabled(true);
    cmdPrintWdf->setEnabled(true);
}

void TWdfTablesPage::RefreshWdfTable() {
    const int id = SelectedTable();
    if (id <= 0) return;
    LoadWdfTable(id);
    RankWdfTable();
}

void TWdfTablesPage::timWdfTimer() {
    // A reload would close an open editor and lose what is typed: the next tick reloads.
    if (CellEditorOpen(strWDFt)) return;
    RefreshWdfTable();
}

void TWdfTablesPage::chkAutoClick() {
    // The choice is stored at once, whichever way the box was clicked, and LoadWdfTables restores
    // it; the timer runs only while a table is selected as well.
    ksm::setting::WdfAutoRefresh.write(chkAuto->isChecked());
    if (chkAuto->isChecked() && SelectedTable() > 0) timWdf->start();
    else timWdf->stop();
}

void TWdfTablesPage::mnuEdWdfClick() {
    const int id = SelectedTable();
    if (id <= 0) return;
    QString title = cmbTables->currentText();
    if (!ksm::prompter().inputText(kCaption, kTitleLabel, title, 60, false) || title.trimmed().isEmpty()) return;
    // The combo takes the new title only after the database has accepted it, so a failed rename
    // leaves the old title showing.
    if (!GuardCommand([&] {
        TWdfTablesDbStore(SharedDb()).RenameTable(id, title);
    }))
        return;
    cmbTables->setItemText(cmbTables->currentIndex(), title);
}

void TWdfTablesPage::mnuDelWdfClick() {
    const int id = SelectedTable();
    if (id <= 0) return;
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"),
                 QStringLiteral("Delete \"%1\" ?").arg(cmbTables->currentText())) != mrYes)
        return;
    if (!GuardCommand([&] {
        TWdfTablesDbStore(SharedDb()).DeleteTable(id);
    }))
        return;
    // Refilling selects the placeholder without raising activated, so the commands are switched
    // off and the timer is stopped by hand below.
    FillWdfTableCombo(cmbTables);
    panTeams->hide();
    cmdPrintWdf->setEnabled(false);
    cmdRefresWdf->setEnabled(false);
    EnableTableCommands(false);
    timWdf->stop();
}

// ---- the grid -------------------------------------------------------------------------------

int TWdfTablesPage::GridRows() const { return Grid.RowCount(); }

// A row's country is identified by the integer attached to column 0, not by its text. A value of 0
// marks a row without a country, and `row` counts from 1.
int TWdfTablesPage::RowTeam(int row) const { return Grid.Ints(row - 1, 0); }

void TWdfTablesPage::SetupWdfGrid(int kind) {
    const TWdfGridLayout g = WdfGridLayout(kind);
    Grid.SetColumnCount(g.ColCount());
    Grid.SetHeaders(g.Captions);
    // The kind is remembered because strWDFtEditCellDone rebuilds the layout from it to find which
    // stored column belongs to an edited cell.
    GridTag = kind;
    const QFontMetrics fm(strWDFt->font());
    for (int c = 0; c < g.ColCount(); ++c) {
        int w = 0;
        // A caption may span several lines, and the widest one sets the column's width: lines of
        // 20 and 35 pixels give 35 + 4 = 39. The country column has a fixed width of 150.
        for (const QString& part : g.Captions[c].split(QStringLiteral("\r\n"))) w = std::max(w, fm.horizontalAdvance(part));
        Grid.SetColumnWidth(c, c == 0 ? 150 : w + 4);
        strWDFt->SetEditor(c, c >= 1 && c <= g.ColCount() - 3 ? TKsmGridView::ekPositiveNumber : TKsmGridView::ekNone);
    }
    strWDFt->SyncColumns();
}

void TWdfTablesPage::LoadWdfTable(int wdfId) {
    // The old rows go before the database is asked, so a missing table or a failed read leaves one
    // blank row and not the lines of the table shown before.
    Grid.ClearRows();
    Grid.SetRowCount(1);
    GuardCommand([&] {
        TWdfTablesDbStore store(SharedDb());
        const auto table = store.LoadTable(wdfId);
        if (!table) return;
        // The layout of the table's own kind has to be in place before the cells are filled, since
        // kinds may differ in their columns.
        SetupWdfGrid(table->Playertype);
        const TWdfGridLayout g = WdfGridLayout(table->Playertype);
        const auto lines = store.LoadLines(wdfId);
        Grid.ClearRows();
        // A table without lines still gets one row, so there is somewhere to drop the first
        // country.
        Grid.SetRowCount(std::max<int>(1, static_cast<int>(lines.size())));
        TTeam team;
        team.SetConnection(SharedDb());
        for (size_t r = 0; r < lines.size(); ++r) {
            const int row = static_cast<int>(r);
            team.FLoadId = lines[r].Team;
            Grid.SetCell(row, 0, team.Load() ? team.FName : QString());
            // The id is kept even when the team could not be loaded and its name stays empty.
            // RowTeam then still finds a country, so the row is totalled and is not taken for a
            // free one.
            Grid.SetInts(row, 0, lines[r].Team);
            // Stored column k sits in grid column k + 1 because column 0 holds the country;
            // strWDFtEditCellDone reverses this with col - 1.
            for (size_t k = 0; k < g.Columns.size(); ++k)
                Grid.SetCell(row, static_cast<int>(k) + 1, lines[r].Value(g.Columns[k]));
        }
        ComputeWdfTotals(0);
        GridTag = table->Playertype;
    });
}

void TWdfTablesPage::ComputeWdfTotals(int row) {
    const int cols = Grid.ColumnCount();
    // Row 0 asks for all rows; a higher number recalculates that row alone, as after an edit.
    const int first = row > 0 ? row : 1, last = row > 0 ? row : GridRows();
    for (int r = first; r <= last; ++r) {
        if (RowTeam(r) <= 0) continue;
        std::vector<std::optional<int>> values;
        for (int c = 1; c <= cols - 3; ++c) {
            const QString t = Grid.Text(r - 1, c);
            // An empty cell is passed as "no value" and not as 0, so that WdfRowTotal can tell the
            // two apart: the cells "", "0" and "5" become none, 0 and 5.
            if (t.isEmpty()) values.push_back(std::nullopt);
            else values.push_back(t.toInt());
        }
        Grid.SetCell(r - 1, cols - 2, WdfRowTotal(values));
    }
}

void TWdfTablesPage::RankWdfTable() {
    const int cols = Grid.ColumnCount();
    std::vector<std::optional<int>> totals;
    for (int r = 1; r <= GridRows(); ++r) {
        const QString t = Grid.Text(r - 1, cols - 2);
        // Rows without a total are still added, as "no value", to keep the list in step with the
        // grid: entry r - 1 belongs to row r, and the positions are read back by the same index.
        totals.push_back(t.isEmpty() ? std::nullopt : std::optional<int>(t.toInt()));
    }
    const std::vector<int> pos = WdfPositions(totals);
    // One changed total can move other countries, so the position is rewritten in each row that
    // has one.
    for (int r = 1; r <= GridRows(); ++r)
        if (RowTeam(r) > 0) Grid.SetCell(r - 1, cols - 1, pos[r - 1]);
}

void TWdfTablesPage::strWDFtEditCellDone(int row, int col) {
    const int cols = Grid.ColumnCount();
    if (col >= cols - 1) return;
    // The screen is brought up to date first, including for a row without a country, whose value
    // is then not stored.
    ComputeWdfTotals(row);
    RankWdfTable();
    const int id = SelectedTable(), team = RowTeam(row);
    const TWdfGridLayout g = WdfGridLayout(GridTag);
    // Storing needs a selected table, a country in the row and a points column. Column 3, for
    // instance, is saved as g.Columns[2]; the upper bound keeps that index inside the list.
    if (id <= 0 || team <= 0 || col < 1 || col > static_cast<int>(g.Columns.size())) return;
    GuardCommand([&] {
        TWdfTablesDbStore(SharedDb()).SetLinePoints(id, team, g.Columns[col - 1], Grid.Text(row - 1, col).toInt());
    });
}

// Added rows exist only in the grid. Nothing is stored until a country is put into one, and a
// reload cuts the grid back to the stored lines.
void TWdfTablesPage::mnuAddRClick() { Grid.SetRowCount(GridRows() + 1); }

void TWdfTablesPage::mnuAddRsClick() {
    QString value = QStringLiteral("1");
    if (InputNumberBox(value, QStringLiteral("Rows:"), kCaption) != mrOk) return;
    bool ok = false;
    const int n = value.toInt(&ok);
    // Text that is not an integer is reported, while zero or a negative number passes this test
    // and then simply adds nothing.
    if (!ok) {
        ShowError(QStringLiteral("'%1' is not a valid integer value").arg(value));
        return;
    }
    if (n > 0) Grid.SetRowCount(GridRows() + n);
}

// ---- countries ------------------------------------------------------------------------------

void TWdfTablesPage::FillWdfTeamList(int wdfId) {
    // Cleared before the query, so a failed read leaves the list empty and does not go on offering
    // another table's candidates.
    lstWdfTeams->clear();
    GuardCommand([&] {
        for (const auto& [id, name] : TWdfTablesDbStore(SharedDb()).CandidateTeams(wdfId)) {
            auto* it = new QListWidgetItem(name, lstWdfTeams);
            // The id travels with the item because the double click, the drag payload and the
            // removal from the list all identify a country by it.
            it->setData(Qt::UserRole, id);
        }
    });
}

void TWdfTablesPage::RefillTeamList() { FillWdfTeamList(SelectedTable()); }

void TWdfTablesPage::cmdAddTeamsClick() {
    if (SelectedTable() <= 0) return;
    RefillTeamList();
    panTeams->show();
    panTeams->raise();
}

int TWdfTablesPage::FindWdfRow(int teamId, int mode) const {
    // Mode 1 looks for the given team; any other mode looks for the first free row, one with
    // neither id nor name. With teams 7, none and 9 in three rows, (9, 1) gives 3, (0, 2) gives 2
    // and (5, 1) gives 0, meaning not found.
    for (int r = 1; r <= GridRows(); ++r) {
        const int t = RowTeam(r);
        if (mode == 1 ? t == teamId : (t == 0 && Grid.Text(r - 1, 0).isEmpty())) return r;
    }
    return 0;
}

bool TWdfTablesPage::InsertWdfLine(int teamId, int row, int wdfId, const QString& name) {
    if (teamId == 0) return false;
    // Row 0 means "the first free row". If there is none the search gives 0 again, and the range
    // check below refuses the insert.
    if (row == 0) row = FindWdfRow(0, 2);
    if (row <= 0 || row > GridRows()) return false;
    bool inserted = false;
    // The database comes first: the grid is touched only once the store reports the line as
    // inserted, so a refused or failed insert changes nothing on screen.
    GuardCommand([&] { inserted = TWdfTablesDbStore(SharedDb()).InsertLine(wdfId, teamId, row); });
    if (!inserted) return false;
    Grid.SetCell(row - 1, 0, name);
    Grid.SetInts(row - 1, 0, teamId);
    // The points and the total start at 0. With 10 columns this covers 1 to 8 and leaves the
    // position in column 9 for the next ranking.
    for (int c = 1; c <= Grid.ColumnCount() - 2; ++c) Grid.SetCell(row - 1, c, 0);
    return true;
}

void TWdfTablesPage::RemoveTeamFromList(int teamId) {
    for (int i = 0; i < lstWdfTeams->count(); ++i)
        if (lstWdfTeams->item(i)->data(Qt::UserRole).toInt() == teamId) {
            // takeItem hands the item's ownership to the caller, so it has to be deleted here.
            // Returning at once also avoids going on with indexes that have just shifted.
            delete lstWdfTeams->takeItem(i);
            return;
        }
}

void TWdfTablesPage::lstWdfTeamsDblClick() {
    const int id = SelectedTable();
    QListWidgetItem* it = lstWdfTeams->currentItem();
    if (id <= 0 || !it) return;
    const int team = it->data(Qt::UserRole).toInt();
    if (FindWdfRow(team, 1) > 0) {
        ShowInfo(QStringLiteral("Team exists in grid !"));
        return;
    }
    // A row is added when no free one is left, because InsertWdfLine, called with row 0, fills
    // rows but does not create them.
    if (FindWdfRow(0, 2) == 0) Grid.SetRowCount(GridRows() + 1);
    if (InsertWdfLine(team, 0, id, it->text())) RemoveTeamFromList(team);
}

// The result tells the drop handler whether to accept the drop. The country leaves the list only
// after its line has been stored.
bool TWdfTablesPage::strWDFtDragDrop(int row, int teamId, const QString& name) {
    const int id = SelectedTable();
    if (id <= 0 || row < 1) return false;
    if (FindWdfRow(teamId, 1) > 0) {
        ShowInfo(QStringLiteral("Team exists in grid !"));
        return false;
    }
    if (!InsertWdfLine(teamId, row, id, name)) return false;
    RemoveTeamFromList(teamId);
    return true;
}

void TWdfTablesPage::cmdAddTwdfClick() {
    const std::unique_ptr<TTeam> t = AskNewTeam();
    const QString name = t ? t->FName.trimmed() : QString();
    const QString shortName = t ? t->FShortName.trimmed() : QString();
    // The name "NO TEAM", in any letter case, passes without a short name; any other team needs
    // both. "no team" with a blank short name is saved, while "Spain" with a blank one is refused.
    if (!(name.compare(QLatin1String("NO TEAM"), Qt::CaseInsensitive) == 0 || (!name.isEmpty() && !shortName.isEmpty()))) {
        ShowError(QStringLiteral("ERROR: Save aborted. Blank teamnames not allowed !"));
        return;
    }
    TTeam team;
    team.SetConnection(SharedDb());
    if (!GuardCommand([&] {
        team.Save(0, name, shortName, true);
    }))
        return;
    // The list is read again, not extended by hand, because its items need the stored id and the
    // selected table decides which teams are candidates.
    RefillTeamList();
}

void TWdfTablesPage::strWDFtKeyDown(int row, int col) {
    const int id = SelectedTable();
    // Delete acts only on the country cell of a row that has a country; on a points cell it does
    // nothing.
    if (id <= 0 || col != 0 || row < 1 || row > GridRows()) return;
    const int team = RowTeam(row);
    if (team <= 0) return;
    const QString name = Grid.Text(row - 1, 0);
    if (AskYesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Delete %1 from table ?").arg(name)) != mrYes)
        return;
    if (!GuardCommand([&] {
        TWdfTablesDbStore(SharedDb()).RemoveLine(id, team);
    }))
        return;
    Grid.SetInts(row - 1, 0, 0);
    // The last remaining row is blanked and not removed, so the grid keeps a row to drop on. With
    // its id set to 0 and its name empty, FindWdfRow counts it as free again.
    if (GridRows() < 2) {
        for (int c = 0; c < Grid.ColumnCount(); ++c) Grid.SetCell(row - 1, c, QVariant());
    } else {
        Grid.RemoveRow(row - 1);
    }
    // An open panel is refilled because the removal may have changed which teams the table can
    // still take.
    if (panTeams->isVisible()) RefillTeamList();
}

// ---- events ---------------------------------------------------------------------------------

bool TWdfTablesPage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == strWDFt && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // While an editor is open the key is left alone, so it can delete text there. Otherwise
        // the key is consumed, even when no cell is current.
        if (k->key() == Qt::Key_Delete && !CellEditorOpen(strWDFt)) {
            const QModelIndex i = strWDFt->currentIndex();
            if (i.isValid()) strWDFtKeyDown(i.row() + 1, i.column());
            return true;
        }
    }
    if (watched == strWDFt->viewport()) {
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // Qt's drag enter and drag move events both derive from QDropEvent, so one cast serves
            // the two. Returning true keeps the view's own drag handling from overriding the
            // answer.
            auto* d = static_cast<QDropEvent*>(e);
            if (SelectedTable() > 0 && ksm::ReadDragPayload(d->mimeData(), ksm::DragKind::WdfCountry))
                d->acceptProposedAction();
            else
                d->ignore();
            return true;
        }
        if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            const auto p = ksm::ReadDragPayload(d->mimeData(), ksm::DragKind::WdfCountry);
            // rowAt counts from 0 and gives -1 below the last row, so a drop on the empty area is
            // not accepted; the + 1 turns the result into the page's row number.
            const int row = strWDFt->rowAt(d->position().toPoint().y());
            if (p && row >= 0 && strWDFtDragDrop(row + 1, p->Id, p->Text)) d->acceptProposedAction();
            return true;
        }
    }
    if (watched == grTopWdf) {
        if (e->type() == QEvent::MouseButtonPress) {
            m_dragging = true;
            // Global coordinates are needed because the heading moves along with the panel, which
            // would shift positions measured inside it.
            m_dragFrom = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            return true;
        }
        if (e->type() == QEvent::MouseMove && m_dragging) {
            const QPoint now = static_cast<QMouseEvent*>(e)->globalPosition().toPoint();
            // Each move adds only the step since the last one: from (500, 300) to (510, 295) the
            // panel goes 10 right and 5 up. The new point then becomes the start, or earlier steps
            // would be added again.
            panTeams->move(panTeams->pos() + (now - m_dragFrom));
            m_dragFrom = now;
            return true;
        }
        if (e->type() == QEvent::MouseButtonRelease) {
            m_dragging = false;
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
