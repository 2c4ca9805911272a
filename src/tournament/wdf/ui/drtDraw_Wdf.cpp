/*
 * Runs the page that draws a cup for countries: the user sets groups, teams and players per team,
 * names the countries, starts the draw and saves or reloads the result. A changed setting goes
 * through UpdateWdfPlayerCount and txtPlayersChange, which recompute the sizes and rebuild the
 * setup grid with placeholder names. The draw itself runs in TWdfDrawJob: cmdDrawClick locks the
 * inputs and starts it, and DrawDone fills the grids and unlocks them. The grids D, Draw, Byes and
 * T hold the data the handlers read, with row r of T naming team r + 1.
 */
#include "tournament/wdf/ui/drtDraw_Wdf.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"
#include "data/base/randomgen.h"
#include "data/db/KsmSql.h"
#include "data/files/KsmGrid_Files.h"
#include "data/objects/drtLists.h"
#include "data/ui/drtListsUi.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmDragPayload.h"
#include "platform/KsmPrompter.h"
#include "settings/keys/TournamentSettings.h"
#include "tournament/wdf/WdfDrawJob.h"
#include "tournament/lists/ui/DrawPrintPlan.h"

#include <QHeaderView>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Marks a row of T that still waits for a country; lstTeamsDblClick looks for this text, so a real
// name must not equal it.
const QString kTeamPlaceholder = QStringLiteral("TEAM");
const QString kExcelFilter = QStringLiteral("Excel file [*.xlsx] (*.xlsx)");
const QString kCsvFilter = QStringLiteral("CSV file [*.csv] (*.csv)");

// Follows the order of the addTab calls and of the grids in cmdOpenExClick; a page moved in one
// place must move in all three.
enum { pgSetup, pgTheDraw, pgByes, pgTeams };
// Grid columns.
enum { wdfColNo, wdfColPlayer, wdfColTeam, wdfColSeed, wdfColGroup };

QFont BoldFont() {
    QFont f;
    f.setBold(true);
    return f;
}

// A spin edit whose value is changed by its arrows only.
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int step, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(low, high);
    s->setSingleStep(step);
    s->setValue(value);
    // Typing is blocked so that values change by whole steps, which keeps spGroups at 2 or 4 and
    // lets txtPpteam pass over 3.
    if (auto* edit = s->findChild<QLineEdit*>()) edit->setReadOnly(true);
    return s;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

TKsmGridView* GridView(QWidget* parent, const char* name, TKsmGridModel& model) {
    auto* v = new TKsmGridView(parent);
    v->setObjectName(QString::fromLatin1(name));
    v->setModel(&model);
    v->verticalHeader()->hide();  // each grid numbers its lines in column "No"
    v->SetSortOnHeaderClick(true);
    return v;
}

// Zero becomes a blank cell, and toInt reads a blank cell as 0, so lines without a team do not
// match a team number from 1 up.
QString TextOrEmpty(int value) { return value > 0 ? QString::number(value) : QString(); }

} // namespace

// ---- the team list ------------------------------------------------------------------------------

QStringList TWdfTeamList::mimeTypes() const { return {ksm::DragMimeType(ksm::DragKind::TeamName)}; }

QMimeData* TWdfTeamList::mimeData(const QList<QListWidgetItem*>& items) const {
    // Only the first item travels, and returning no data keeps an empty selection from starting a
    // drag.
    if (items.isEmpty()) return nullptr;
    return ksm::MakeDragMimeData(
        {ksm::DragKind::TeamName, ItemObjectId(items.first()->data(Qt::UserRole)), 0, items.first()->text()});
}

// ---- creation -----------------------------------------------------------------------------------

TWdfDrawPage::TWdfDrawPage(QWidget* parent) : QWidget(parent) {
    m_job = new TWdfDrawJob(this);
    connect(m_job, &TWdfDrawJob::Finished, this, &TWdfDrawPage::DrawDone);
    CreateControls();
}

// The job is a child object, deleted later by the QObject base, so it is stopped here while the
// page's members still exist.
TWdfDrawPage::~TWdfDrawPage() { StopDraw(); }

// Builds the controls and grids first and connects the signals last, so start values do not
// trigger a rebuild before the grids exist. The rows come later, when UpdateWdfPlayerCount runs.
void TWdfDrawPage::CreateControls() {
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("WDF World and Europe cup draw"), this));

    auto* settings = new QGridLayout;
    spGroups = Spin(this, "spGroups", 2, 4, 2, 4);
    spTeams = Spin(this, "spTeams", 8, 64, 1, 25);
    txtPpteam = Spin(this, "txtPpteam", 1, 4, 1, 4);
    txtPlayers = new QLabel(this);
    txtPlayers->setObjectName(QStringLiteral("txtPlayers"));
    txtDraw = new QLabel(this);
    txtDraw->setObjectName(QStringLiteral("txtDraw"));
    txtByes = new QLabel(this);
    txtByes->setObjectName(QStringLiteral("txtByes"));
    const std::pair<const char*, QWidget*> rows[] = {{"Groups", spGroups},          {"Teams", spTeams},
                                                     {"Players pr team", txtPpteam}, {"Players in draw", txtPlayers},
                                                     {"Draw", txtDraw},              {"Bye matches", txtByes}};
    int r = 0;
    for (const auto& [caption, control] : rows) {
        settings->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        settings->addWidget(control, r++, 1);
    }
    cmdDraw = Button(this, "cmdDraw", QStringLiteral("Draw"));
    cmdExcel = Button(this, "cmdExcel", QStringLiteral("Save"));
    cmdOpenDraw = Button(this, "cmdOpenDraw", QStringLiteral("Open"));
    cmdOpenEx = Button(this, "cmdOpenEx", QStringLiteral("Open"));
    cmdOpenEx->setToolTip(QStringLiteral("Open current grid in Excel"));
    for (QPushButton* b : {cmdDraw, cmdExcel, cmdOpenDraw, cmdOpenEx}) settings->addWidget(b, r++, 0, 1, 2);
    lstTeams = new TWdfTeamList(this);
    lstTeams->setObjectName(QStringLiteral("lstTeams"));
    lstTeams->setDragEnabled(true);
    lstTeams->setDragDropMode(QAbstractItemView::DragOnly);
    settings->addWidget(lstTeams, r++, 0, 1, 2);

    pgWdf = new QTabWidget(this);
    pgWdf->setObjectName(QStringLiteral("pgWdf"));
    strD = GridView(this, "strD", D);
    strDraw = GridView(this, "strDraw", Draw);
    auto* byesPage = new QWidget(this);
    auto* byesLay = new QVBoxLayout(byesPage);
    strByes = GridView(byesPage, "strByes", Byes);
    lstLog = new QListWidget(byesPage);
    lstLog->setObjectName(QStringLiteral("lstLog"));
    byesLay->addWidget(strByes, 2);
    byesLay->addWidget(lstLog, 1);
    auto* teamsPage = new QWidget(this);
    auto* teamsLay = new QVBoxLayout(teamsPage);
    strT = GridView(teamsPage, "strT", T);
    cmdRandTeams = Button(teamsPage, "cmdRandTeams", QStringLiteral("Randomize teams"));
    teamsLay->addWidget(strT, 1);
    teamsLay->addWidget(cmdRandTeams, 0, Qt::AlignLeft);
    pgWdf->addTab(strD, QStringLiteral("Setup"));
    pgWdf->addTab(strDraw, QStringLiteral("The Draw"));
    pgWdf->addTab(byesPage, QStringLiteral("Byes"));
    pgWdf->addTab(teamsPage, QStringLiteral("Teams"));

    auto* body = new QHBoxLayout;
    body->addLayout(settings);
    body->addWidget(pgWdf, 1);
    root->addLayout(body, 1);

    // The fifth column has no heading and gets no value from BuildWdfSetup; it keeps the column
    // count the same as in Draw.
    D.Reset(5);
    D.SetHeaders({QStringLiteral("No"), QStringLiteral("Player"), QStringLiteral("Team"), QStringLiteral("Seed"), {}});
    Draw.Reset(5);
    Draw.SetHeaders({QStringLiteral("No"), QStringLiteral("Player"), QStringLiteral("Team"), QStringLiteral("Seed"),
                     QStringLiteral("Group")});
    Byes.Reset(3);
    Byes.SetHeaders({QStringLiteral("No"), QStringLiteral("Team"), QStringLiteral("Byes")});
    T.Reset(3);
    T.SetHeaders({QStringLiteral("No"), QStringLiteral("Team name"), QStringLiteral("Team")});
    const std::pair<TKsmGridModel*, TKsmGridView*> grids[] = {{&D, strD}, {&Draw, strDraw}, {&Byes, strByes}, {&T, strT}};
    for (const auto& [model, view] : grids) {
        for (int c = 0; c < model->ColumnCount(); ++c) model->SetColumnWidth(c, c == 1 ? 200 : 50);
        view->SyncColumns();
    }
    strT->SetEditor(1, TKsmGridView::ekText);
    strT->CanEdit = [this](int row, int column) { return column == 1 && row < spTeams->value(); };
    // An item view receives its drag and drop events on the viewport, so eventFilter watches that
    // widget and not strT itself.
    strT->viewport()->setAcceptDrops(true);
    strT->viewport()->installEventFilter(this);

    // strDGetCellColor
    D.OnCellStyle = [this](int row, int column) {
        TKsmCellStyle s;
        if (column == wdfColPlayer && D.Text(row, column) == QLatin1String(kWdfBye)) s.Font = BoldFont();
        if (column == wdfColTeam) {
            s.Font = BoldFont();
            // Even team numbers are red and odd ones black: team 4 is red, team 7 black. A blank
            // cell counts as 0, which shows nothing.
            s.Foreground = D.Text(row, column).toInt() % 2 == 0 ? QColor(Qt::red) : QColor(Qt::black);
        }
        if (column == wdfColSeed) {
            s.Font = BoldFont();
            s.Foreground = QColor(Qt::white);
            s.Background = QColor(Qt::black);
        }
        return s;
    };
    // strDrawGetCellColor: every other match shaded.
    Draw.OnCellStyle = [this](int row, int column) {
        TKsmCellStyle s;
        if (column == wdfColPlayer && Draw.Text(row, column) == QLatin1String(kWdfBye)) s.Font = BoldFont();
        // Two rows form a match, so row / 2 is the match index: rows 0 and 1 are shaded, 2 and 3
        // are not, 4 and 5 are again. Empty cells stay plain, which leaves a cleared draw without
        // stripes.
        if (column >= 2 && (row / 2) % 2 == 0 && !Draw.Text(row, column).isEmpty())
            s.Background = ColorFromTColor(0xEDE1A8);
        return s;
    };

    connect(spGroups, &QSpinBox::valueChanged, this, [this] { UpdateWdfPlayerCount(); });
    connect(spTeams, &QSpinBox::valueChanged, this, [this] { UpdateWdfPlayerCount(); });
    connect(txtPpteam, &QSpinBox::valueChanged, this, [this](int value) {
        // 3 is never a choice: the arrows pass from 2 to 4 and back.
        if (value == 3) {
            // m_perTeam still holds the last accepted value and so tells the direction: 2 means
            // up, 4 means down. setValue fires this handler again with the corrected value, and
            // that inner call does the update.
            txtPpteam->setValue(WdfStepPlayersPerTeam(m_perTeam, m_perTeam < 3));
            return;
        }
        m_perTeam = value;
        UpdateWdfPlayerCount();
    });
    connect(lstTeams, &QListWidget::itemDoubleClicked, this, [this] { lstTeamsDblClick(); });
    connect(cmdRandTeams, &QPushButton::clicked, this, [this] { cmdRandTeamsClick(); });
    connect(cmdDraw, &QPushButton::clicked, this, [this] { cmdDrawClick(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcelClick(); });
    connect(cmdOpenDraw, &QPushButton::clicked, this, [this] { cmdOpenDrawClick(); });
    connect(cmdOpenEx, &QPushButton::clicked, this, [this] { cmdOpenExClick(); });
    connect(pgWdf, &QTabWidget::currentChanged, this, [this] { pgWdfChange(); });
    // An edited name goes on into the setup lines at once; a row without a team number is left
    // alone.
    connect(strT, &TKsmGridView::EditCellDone, this, [this](int row, int) {
        const int team = T.Text(row, 2).toInt();
        if (team > 0) RenameWdfTeamLines(row + 1);
    });
}

// ---- settings and sizing ------------------------------------------------------------------------

void TWdfDrawPage::LoadWdfDrawSettings() {
    // With signals blocked the three values cause one rebuild at the end instead of up to three,
    // and m_perTeam must be set by hand because its handler does not run.
    const QSignalBlocker b1(spGroups), b2(spTeams), b3(txtPpteam);
    spGroups->setValue(ksm::setting::WdfGroups.read() == 2 ? 2 : 4);
    spTeams->setValue(ksm::setting::WdfTeams.read());
    const int perTeam = ksm::setting::WdfPlayersPerTeam.read();
    // A stored 3 or any other value outside the choices becomes 4.
    txtPpteam->setValue(perTeam == 1 || perTeam == 2 ? perTeam : 4);
    m_perTeam = txtPpteam->value();
    // Must come before the update: txtPlayersChange keeps this DrawTag when WdfDrawSize gives no
    // size.
    DrawTag = ksm::setting::WdfDraw.read();
    UpdateWdfPlayerCount();
}

void TWdfDrawPage::SaveWdfDrawSettings() {
    ksm::setting::WdfGroups.write(spGroups->value());
    ksm::setting::WdfTeams.write(spTeams->value());
    ksm::setting::WdfPlayersPerTeam.write(txtPpteam->value());
    ksm::setting::WdfDraw.write(DrawTag);
}

void TWdfDrawPage::FillTeamList() {
    KsmItems items;
    if (!ReadQuietly([&] { FillTeamNames(items, 0, false); })) items.clear();  // a database without teams lists none
    SetListItems(lstTeams, items);
}

TWdfSettings TWdfDrawPage::Settings() const { return {spGroups->value(), spTeams->value(), txtPpteam->value()}; }

void TWdfDrawPage::UpdateWdfPlayerCount() {
    // The product drives the sizes that follow: 25 teams of 4 players make 100 players.
    PlayersTag = txtPpteam->value() * spTeams->value();
    txtPlayers->setText(QString::number(PlayersTag));
    txtPlayersChange();
}

void TWdfDrawPage::txtPlayersChange() {
    // DrawTag keeps its last value when WdfDrawSize returns nothing above 0. Byes are the places
    // left over: 100 players in a draw of 128 leave 28.
    if (const int size = WdfDrawSize(PlayersTag); size > 0) DrawTag = size;
    ByesTag = DrawTag - PlayersTag;
    txtDraw->setText(QString::number(DrawTag));
    txtByes->setText(QString::number(ByesTag));
    // The setup comes first, because ClearWdfDrawGrid copies its row count from D.
    BuildWdfSetup();
    ClearWdfDrawGrid();
}

// T is refilled before WdfSetupLines runs, since TeamNames reads it. Names entered so far are
// lost, so a change of groups, teams or players per team starts the naming over.
void TWdfDrawPage::BuildWdfSetup() {
    const TWdfSettings s = Settings();
    T.ClearRows();
    for (int k = 1; k <= s.Teams; ++k) T.AppendRow({k, kTeamPlaceholder, k});
    Byes.ClearRows();
    D.ClearRows();
    for (const TWdfLine& l : WdfSetupLines(s, TeamNames()))
        D.AppendRow({0, l.Player, TextOrEmpty(l.Team), TextOrEmpty(l.Seed)});
    D.NumberColumn(wdfColNo);
}

void TWdfDrawPage::ClearWdfDrawGrid() {
    Draw.ClearRows();
    // Leaves as many blank rows as the setup has lines, so both grids show the same size before a
    // draw.
    Draw.SetRowCount(D.RowCount());
}

// The index is the team number minus 1, and WdfSetupLines and the draw job receive the names in
// this order.
QStringList TWdfDrawPage::TeamNames() const {
    QStringList names;
    for (int r = 0; r < T.RowCount(); ++r) names << T.Text(r, 1);
    return names;
}

// ---- naming the countries -----------------------------------------------------------------------

bool TWdfDrawPage::TeamNameInGrid(const QString& name) const { return TeamNames().contains(name); }

// `team` counts from 1. The team's lines are counted in grid order, so its first line in D is
// passed as player 1, the next as player 2.
void TWdfDrawPage::RenameWdfTeamLines(int team) {
    const QString name = T.Text(team - 1, 1);
    int player = 0;
    for (int r = 0; r < D.RowCount(); ++r)
        if (D.Text(r, wdfColTeam).toInt() == team) D.SetCell(r, wdfColPlayer, WdfSetupText(team, name, ++player));
}

void TWdfDrawPage::InsertWdfTeamName(int row, const QString& name) {
    T.SetCell(row, 1, name);
    // Byes is empty until a draw has filled it, so its row is set only when present.
    if (row < Byes.RowCount()) Byes.SetCell(row, 1, name);
    RenameWdfTeamLines(row + 1);
}

// The duplicate check comes before the search for a free row, so a country already placed gives
// the first message even when the list is full.
void TWdfDrawPage::lstTeamsDblClick() {
    QListWidgetItem* item = lstTeams->currentItem();
    if (!item) return;
    const QString name = item->text();
    if (TeamNameInGrid(name)) {
        ShowError(QStringLiteral("Failed to insert team. Team exists in list !"));
        return;
    }
    for (int r = 0; r < T.RowCount(); ++r)
        if (T.Text(r, 1) == kTeamPlaceholder) {
            InsertWdfTeamName(r, name);
            return;
        }
    ShowError(QStringLiteral("Failed to insert team. List is full !"));
}

// Unlike a double click, a drop replaces the row it lands on, whether or not that row already has
// a country. The result is true only after a write, which is what makes eventFilter accept the
// drop.
bool TWdfDrawPage::strTDragDrop(int row, const QString& name) {
    if (row < 0 || row >= T.RowCount() || T.Text(row, 2).isEmpty()) return false;
    if (TeamNameInGrid(name)) {
        ShowError(QStringLiteral("Team exists in list !"));
        return false;
    }
    InsertWdfTeamName(row, name);
    return true;
}

bool TWdfDrawPage::eventFilter(QObject* watched, QEvent* e) {
    if (watched == strT->viewport()) {
        const auto type = e->type();
        if (type == QEvent::DragEnter || type == QEvent::DragMove) {
            // Enter and move events derive from QDropEvent, so the cast holds and gives position
            // and data for both.
            auto* d = static_cast<QDropEvent*>(e);
            const QModelIndex index = strT->indexAt(d->position().toPoint());
            const bool ok = ksm::ReadDragPayload(d->mimeData(), ksm::DragKind::TeamName) && index.isValid() &&
                            !T.Text(index.row(), 2).isEmpty();
            if (ok) d->acceptProposedAction();
            else d->ignore();
            // Returning true ends the handling here and keeps the grid's own drag code from
            // changing the answer.
            return true;
        }
        if (type == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            const auto payload = ksm::ReadDragPayload(d->mimeData(), ksm::DragKind::TeamName);
            const QModelIndex index = strT->indexAt(d->position().toPoint());
            if (payload && index.isValid() && strTDragDrop(index.row(), payload->Text)) d->acceptProposedAction();
            else d->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TWdfDrawPage::cmdRandTeamsClick() {
    const int teams = T.RowCount();
    TKsmRandomEngine engine;
    // The range is exactly as long as the list, so without repeats each row takes a different
    // number from 1 to the team count. The names stay in their rows.
    engine.NoRepeat = true;
    engine.SetMin(1);
    engine.SetMax(teams);
    engine.Reset();
    for (int r = 0; r < teams; ++r) T.SetCell(r, 2, engine.Next());
}

// ---- the draw -----------------------------------------------------------------------------------

bool TWdfDrawPage::DrawRunning() const { return m_job->Running(); }

void TWdfDrawPage::StopDraw() {
    if (m_job) m_job->Stop();
}

// The settings and names stay locked while the job runs, so DrawDone can read Settings() again and
// get the values the run started with. The tabs and cmdOpenEx stay usable.
void TWdfDrawPage::EnableDuringDraw(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{spGroups, spTeams, txtPpteam, cmdDraw, cmdExcel, cmdOpenDraw,
                                                      cmdRandTeams, lstTeams, strT})
        w->setEnabled(enabled);
}

void TWdfDrawPage::cmdDrawClick() {
    if (DrawRunning()) return;
    // DrawDoneTag is set when a run ends, so from the second draw on the user must confirm.
    if (DrawDoneTag >= 1 &&
        AskYesNo(QStringLiteral("Yes"), QStringLiteral("Cancel"),
                 QStringLiteral("The draw has already been made. Are you sure you want to do a new draw ?")) != mrYes)
        return;
    lstLog->clear();
    pgWdf->setCurrentIndex(pgByes);
    EnableDuringDraw(false);
    // The run has a generator of its own, seeded from the program's one.
    const auto seed = static_cast<std::uint32_t>(ksm::randomGenerator()());
    m_job->Start(Settings(), TeamNames(), seed);
}

void TWdfDrawPage::DrawDone(const TWdfDrawResult& result) {
    const TWdfSettings s = Settings();
    Draw.ClearRows();
    for (const TWdfLine& l : result.Lines)
        Draw.AppendRow({0, l.Player, TextOrEmpty(l.Team), TextOrEmpty(l.Seed), TextOrEmpty(l.Group)});
    Draw.NumberColumn(wdfColNo);
    Byes.ClearRows();
    // Team numbers start at 1 and the vector at 0, so team k reads element k - 1.
    for (int k = 1; k <= static_cast<int>(result.ByesPerTeam.size()); ++k)
        Byes.AppendRow({k, QStringLiteral("Team %1").arg(k), result.ByesPerTeam[static_cast<size_t>(k - 1)]});
    lstLog->clear();
    lstLog->addItems(result.Log);
    EnableDuringDraw(true);
    if (result.Success) {
        pgWdf->setCurrentIndex(pgTheDraw);
        ShowInfo(QStringLiteral("Draw successful after %1 attempt(s) !").arg(result.Attempts));
    }
    // Checked on the drawn lines themselves, independent of Success, so the lines of a failed run
    // are tested as well.
    const QStringList duplicates = CheckDuplicateOpponents(result.Lines, s.Teams);
    if (duplicates.isEmpty())
        ShowInfo(QStringLiteral("Draw 100% correct. No duplicate opponents found."));
    else
        ShowError(duplicates.join(QStringLiteral("\r\n")));
    DrawDoneTag = 1;
    // Sent last, when the grids, the log and DrawDoneTag already show the new state.
    emit DrawFinished();
}

// ---- files --------------------------------------------------------------------------------------

void TWdfDrawPage::cmdExcelClick() {
    // The page is read once before the dialog, so the file name, the filter and the saved grid
    // belong together.
    const int page = pgWdf->currentIndex();
    const bool drawPage = page == pgTheDraw;
    ksm::FileDialogRequest request;
    request.kind = ksm::FileDialogKind::Save;
    request.caption = QStringLiteral("Save to Excel sheet");
    request.filter = drawPage ? kCsvFilter + QStringLiteral(";;") + kExcelFilter : kExcelFilter;
    request.fileName = drawPage ? QStringLiteral("WDFdraw.csv") : QStringLiteral("draw.xlsx");
    request.defaultSuffix = drawPage ? QStringLiteral("csv") : QStringLiteral("xlsx");
    const QString file = ksm::prompter().fileDialog(request);
    if (file.isEmpty()) return;
    QString error;
    bool ok = true;
    // The player or the country; the other columns are figures.
    const QList<int> kNameColumn{1};
    switch (page) {
    case pgSetup: ok = SaveGridXlsx(D, file, QStringLiteral("Kestrum players"), &error, kNameColumn); break;
    case pgTheDraw:
        // The suffix of the chosen file decides, not the filter: draw.CSV is written as CSV, any
        // other ending as a workbook.
        ok = QFileInfo(file).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
                 ? SaveGridCsv(Draw, file, {}, &error)
                 : SaveGridXlsx(Draw, file, QStringLiteral("Kestrum draw"), &error, kNameColumn);
        break;
    case pgByes: ok = SaveGridXlsx(Byes, file, QStringLiteral("Kestrum (byes)"), &error, kNameColumn); break;
    default: ok = SaveGridXlsx(T, file, QStringLiteral("Kestrum (teams)"), &error, kNameColumn); break;
    }
    if (!ok) ShowError(error);
}

void TWdfDrawPage::cmdOpenDrawClick() {
    ksm::FileDialogRequest request;
    request.kind = ksm::FileDialogKind::Open;
    request.caption = QStringLiteral("Open WDF CSV draw file");
    request.filter = kCsvFilter;
    const QString file = ksm::prompter().fileDialog(request);
    if (file.isEmpty()) return;
    // The file is read into a separate grid, so the current draw survives a read error or a wrong
    // layout.
    TKsmGridModel loaded;
    QString error;
    if (!LoadGridCsv(loaded, file, {}, &error)) {
        ShowError(error);
        return;
    }
    // A file of another layout changes nothing.
    if (loaded.ColumnCount() != Draw.ColumnCount() || loaded.Headers() != Draw.Headers()) {
        ShowError(QStringLiteral("%1 is not a WDF draw file !").arg(QFileInfo(file).fileName()));
        return;
    }
    Draw.ClearRows();
    for (int r = 0; r < loaded.RowCount(); ++r) {
        QVariantList cells;
        for (int c = 0; c < loaded.ColumnCount(); ++c) cells << loaded.Cell(r, c);
        Draw.AppendRow(cells);
    }
    pgWdf->setCurrentIndex(pgTheDraw);
}

void TWdfDrawPage::pgWdfChange() {
    // The grid the export opens is read from the page when it is asked for
    // (cmdOpenExClick).
}

void TWdfDrawPage::cmdOpenExClick() {
    const TKsmGridModel* grids[] = {&D, &Draw, &Byes, &T};
    const int page = pgWdf->currentIndex();
    if (page < 0 || page >= 4) return;
    TDrawPrintPlan plan;
    plan.Entry = TDrawReportEntry::WdfDrawExcel;
    // The plan holds a pointer to a grid of this page, so it must not outlive the page.
    plan.Grid = grids[page];
    plan.TextColumns = {1};  // the player or the country; the other columns are figures
    RunDrawPrintPlan(plan);
}
