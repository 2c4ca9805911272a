/*
 * Runs the window that shuffles a draw and puts the new order into the tournament. LoadDraw fills
 * the Draw grid from the sheet, or AddDrawRow adds single rows; RandomOrder shuffles them into
 * Done with ticked rows kept in place; FillTheNewDraw then hands Done's ids to the owner as
 * first-round pairs. The hidden id column carries the entries along this path, while the text is
 * for display. Round-robin mode shares the grids and the shuffle, but its insert button only emits
 * a signal. SetOwner has to come before LoadDraw.
 */
#include "tournament/entries/ui/drtAutodraw.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/randomgen.h"
#include "data/db/KsmSql.h"
#include "reports/ui/KsmGridPrintUi.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/DrawPlay_Rules.h"
#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "data/ui/KsmCommandGuard.h"
#include "platform/KsmPrompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QColor kMatchShade(0xA8, 0xE1, 0xED);  // light blue of every other match
// The text put in for %1 has to end in a space, because "will" follows directly; an empty one also
// leaves a whole sentence.
const QString kSeededText = QStringLiteral("Seeded players %1will not be affected by the random draw");
} // namespace

TfrmAutoDraw::TfrmAutoDraw(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Draw tournament"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMaximumWidth(690);
    resize(690, 600);

    auto* top = new QVBoxLayout(this);
    labDesc = new QLabel(this);
    labDesc->setAlignment(Qt::AlignCenter);
    top->addWidget(labDesc);
    pgBar = new QProgressBar(this);
    pgBar->setTextVisible(false);
    top->addWidget(pgBar);

    auto* fields = new QHBoxLayout;
    labTour = new QLabel(QStringLiteral("Tournament"), this);
    txtTournament = new QLineEdit(this);
    txtTournament->setStyleSheet(QStringLiteral("background: white"));
    labDesct = new QLabel(QStringLiteral("Description"), this);
    txtDesc = new QLineEdit(this);
    fields->addWidget(labTour);
    fields->addWidget(txtTournament, 1);
    fields->addWidget(labDesct);
    fields->addWidget(txtDesc, 1);
    top->addLayout(fields);

    auto* grids = new QGridLayout;
    cmdPrintO = new QPushButton(QStringLiteral("Print"), this);
    cmdPrintO->setToolTip(QStringLiteral("Print original draw"));
    Label4 = new QLabel(QStringLiteral("Current draw"), this);
    cmdDraw = new QPushButton(QStringLiteral("Do random draw"), this);
    cmdDraw->setToolTip(QStringLiteral("Draw !"));
    SpeedButton1 = new QPushButton(QStringLiteral("Print"), this);
    SpeedButton1->setToolTip(QStringLiteral("Print new draw"));
    Label5 = new QLabel(QStringLiteral("New draw"), this);
    cmdInsert = new QPushButton(QStringLiteral("Insert new draw"), this);
    // Stays off until a draw has filled the right-hand grid, so an empty order cannot be inserted.
    cmdInsert->setEnabled(false);
    auto* left = new QHBoxLayout;
    left->addWidget(cmdPrintO);
    left->addWidget(Label4, 1);
    left->addWidget(cmdDraw);
    auto* right = new QHBoxLayout;
    right->addWidget(SpeedButton1);
    right->addWidget(Label5, 1);
    right->addWidget(cmdInsert);
    grids->addLayout(left, 0, 0);
    grids->addLayout(right, 0, 1);
    strDraw = new TKsmGridView(this);
    strDone = new TKsmGridView(this);
    strDraw->setToolTip(QStringLiteral("Click checkbox to seed player.\nSeeded players will stay in same\n"
                                       "position after random draw"));
    grids->addWidget(strDraw, 1, 0);
    grids->addWidget(strDone, 1, 1);
    top->addLayout(grids, 1);
    stBar = new QStatusBar(this);
    stBar->setSizeGripEnabled(false);
    top->addWidget(stBar);

    labDesc->setObjectName(QStringLiteral("labDesc"));
    txtTournament->setObjectName(QStringLiteral("txtTournament"));
    txtDesc->setObjectName(QStringLiteral("txtDesc"));
    cmdDraw->setObjectName(QStringLiteral("cmdDraw"));
    cmdInsert->setObjectName(QStringLiteral("cmdInsert"));
    strDraw->setObjectName(QStringLiteral("strDraw"));
    strDone->setObjectName(QStringLiteral("strDone"));

    PrepareGrid(Draw, *strDraw);
    PrepareGrid(Done, *strDone);
    // The mode is looked up at each click, not when connecting, so SetRoundRobinMode may be called
    // after the window is built.
    connect(cmdDraw, &QPushButton::clicked, this, [this] {
        if (m_roundRobin) cmdDrawRRClick();
        else cmdDrawClick();
    });
    connect(cmdInsert, &QPushButton::clicked, this, [this] {
        // Here the dialog neither stores anything nor closes itself; both are left to whoever
        // receives the signal.
        if (m_roundRobin) emit InsertRequested();
        else cmdInsertClick();
    });
    connect(cmdPrintO, &QPushButton::clicked, this, &TfrmAutoDraw::cmdPrintOClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmAutoDraw::SpeedButton1Click);
    connect(strDraw, &TKsmGridView::CheckBoxClick, this, &TfrmAutoDraw::strDrawCheckBoxClick);
    connect(strDraw, &TKsmGridView::CheckBoxMouseUp, this, &TfrmAutoDraw::strDrawCheckBoxMouseUp);
    FormCreate();
}

TfrmAutoDraw::~TfrmAutoDraw() = default;

void TfrmAutoDraw::FormCreate() {
    // The ids are hidden from view but stay in the model, where the bye test and the insert read
    // them.
    Draw.SetColumnHidden(colId, true);
    Done.SetColumnHidden(colId, true);
    strDraw->SyncColumns();
    strDone->SyncColumns();
}

void TfrmAutoDraw::PrepareGrid(TKsmGridModel& grid, TKsmGridView& view) {
    grid.Reset(colCount);
    grid.SetHeaders({QStringLiteral("No"), QStringLiteral("Seeded"), QStringLiteral("Player"), QString()});
    grid.SetCheckColumn(colSeeded);
    const int widths[colCount] = {28, 43, 202, 17};
    for (int c = 0; c < colCount; ++c) grid.SetColumnWidth(c, widths[c]);
    // The callback keeps a reference to the grid and to this dialog, so both must stay where they
    // are for as long as the views paint.
    grid.OnCellStyle = [this, &grid](int row, int column) { return CellStyle(grid, row, column); };
    view.setModel(&grid);
    view.verticalHeader()->hide();
    view.verticalHeader()->setDefaultSectionSize(18);
    view.setSelectionMode(QAbstractItemView::NoSelection);
    view.SyncColumns();
    // The headers whole in the grid's font.
    view.WidenColumnsToContents();
}

bool TfrmAutoDraw::IsByeRow(const TKsmGridModel& grid, int row) const {
    // An id cell without a number converts to 0, which is not the bye's id, so a blank row counts
    // as an ordinary one.
    return IsBye(grid.Cell(row, colId).toInt());
}

TKsmCellStyle TfrmAutoDraw::CellStyle(const TKsmGridModel& grid, int row, int column) const {
    TKsmCellStyle s;
    if (column == colSeeded) s.Alignment = Qt::AlignCenter;
    // Integer division pairs the rows by match: rows 0 and 1 are shaded, 2 and 3 are not, 4 and 5
    // are again. The number and seed columns stay plain.
    if (column > colSeeded && (row / 2) % 2 == 0) s.Background = kMatchShade;
    if (grid.IsChecked(row)) {
        QFont bold = font();
        bold.setBold(true);
        s.Font = bold;
        // Among the ticked rows blue marks a bye and red a seeded player.
        s.Foreground = IsByeRow(grid, row) ? QColor(Qt::blue) : QColor(Qt::red);
    } else {
        s.Foreground = QColor(Qt::black);
    }
    return s;
}

// ---- loading ------------------------------------------------------------------------

void TfrmAutoDraw::LoadDraw() {
    Draw.ClearRows();
    labDesc->setText(kSeededText.arg(QStringLiteral("and \"bye\" players ")));
    if (!Sheet) return;
    // The captions of the sheet the window shows (none given: left blank).
    txtDesc->setText(SheetDescription);
    txtTournament->setText(SheetTitle);
    const int places = Sheet->Places();
    Draw.SetRowCount(places);
    Draw.NumberColumn(colNo);
    for (int m = 0; m < places / 2; ++m) {
        const TDrawLabel& box = Sheet->GetMatchLabel(m);
        const int ids[2] = {box.PlayerId1, box.PlayerId2};
        const QString texts[2] = {box.Player1(), box.Player2()};
        for (int side = 0; side < 2; ++side) {
            // Match m takes rows 2m and 2m + 1, so match 3 fills rows 6 and 7. FillTheNewDraw
            // relies on the same order when it turns rows back into pairs.
            const int row = 2 * m + side;
            Draw.SetCell(row, colPlayer, texts[side]);
            Draw.SetCell(row, colId, ids[side]);
            // Byes start out ticked, which makes RandomOrder leave them where they are; all other
            // rows start free to move.
            Draw.SetChecked(row, IsBye(ids[side]));
        }
    }
    CountSeeds();
    strDraw->WidenColumnsToContents();
}

void TfrmAutoDraw::AddDrawRow(const QString& text, int id, bool checked) {
    // The count is taken before the row is added, so the first row gets number 1.
    Draw.AppendRow({Draw.RowCount() + 1, QVariant(), text, id});
    Draw.SetChecked(Draw.RowCount() - 1, checked);
}

QList<int> TfrmAutoDraw::NewOrderIds() const {
    // The position in the list is the row in the new draw, so the order must be kept.
    QList<int> ids;
    for (int r = 0; r < Done.RowCount(); ++r) ids << Done.Cell(r, colId).toInt();
    return ids;
}

// ---- drawing ------------------------------------------------------------------------

void TfrmAutoDraw::RandomOrder(int count) {
    // strDone starts with one empty row.
    Done.ClearRows();
    // The first shuffled entry goes into this row; only later ones add a row of their own.
    Done.SetRowCount(1);
    // Collected from the top down, an order the insertion at the end depends on.
    QList<int> checked;
    for (int r = 0; r < count && r < Draw.RowCount(); ++r)
        if (Draw.IsChecked(r)) checked << r;

    // Each unchecked row goes into a row of its own: a row is counted as
    // filled even when its entry shows an empty text.
    TRandomEngine engine;
    // The loop below makes exactly count draws and needs each number from 1 to count once; a
    // repeat would enter one player twice and lose another.
    engine.NoRepeat = true;
    engine.SetMin(1);
    engine.SetMax(count);
    int filled = 0;
    for (int i = 0; i < count; ++i) {
        const int row = engine.Next() - 1;
        // The engine counts from 1 and the grid from 0. Ticked rows use up their number without
        // being placed, as they are put in afterwards.
        if (row < 0 || row >= Draw.RowCount() || Draw.IsChecked(row)) continue;
        if (filled > 0) Done.SetRowCount(Done.RowCount() + 1);
        Done.CopyRow(Draw, row, Done.RowCount() - 1);
        ++filled;
    }
    // The checked places keep their own rows.
    for (int row : checked) {
        // Going upwards, each insertion leaves the places already set above it alone. With A, B,
        // C, D where B and D are ticked and the shuffle gave C, A: inserting at row 1 makes C, B,
        // A, and at row 3 C, B, A, D.
        Done.InsertRow(row);
        Done.CopyRow(Draw, row, std::min(row, Done.RowCount() - 1));
    }
    strDone->WidenColumnsToContents();
}

void TfrmAutoDraw::cmdDrawClick() {
    RandomOrder(Sheet ? Sheet->Places() : Draw.RowCount());
    // Numbers the rows by their new place, a step the round-robin draw leaves out.
    Done.NumberColumn(colNo);
    cmdInsert->setEnabled(true);
}

void TfrmAutoDraw::cmdDrawRRClick() {
    RandomOrder(Draw.RowCount());
    cmdInsert->setEnabled(true);
}

void TfrmAutoDraw::cmdInsertClick() {
    // Any answer but Yes closes the window as rejected, with the stored draw untouched. The
    // caller's own question is used when there is one.
    if (AskYesNo(QStringLiteral("Insert"), QStringLiteral("Cancel"),
                 InsertQuestion ? InsertQuestion() : RandomDrawQuestion()) != mrYes) {
        reject();
        return;
    }
    // Keeps a second click from storing the draw again; the window closes after this whether or
    // not the storing works.
    cmdInsert->setEnabled(false);
    if (FillTheNewDraw()) accept();
    else reject();
}

void TfrmAutoDraw::SetOwner(TDrawPlayOwner* owner) {
    Owner = owner;
    // Sheet points into the owner, so the two are always set together and the owner has to outlive
    // this dialog.
    Sheet = owner ? &owner->Sheet() : nullptr;
}

bool TfrmAutoDraw::FillTheNewDraw() {
    if (!Sheet || !Owner) return false;
    const int matches = Sheet->Places() / 2;
    std::vector<int> entries;
    // Two neighbouring ids make one match: entries 0 and 1 go to box 0, entries 2 and 3 to box 1.
    // Rows past the last full pair are not read.
    for (int r = 0; r < 2 * matches; ++r) entries.push_back(Done.Cell(r, colId).toInt());
    pgBar->setRange(0, matches);
    pgBar->setValue(0);
    const bool stored = GuardCommand(
        // The delete and every placement are one change of the owner.
        [&] { Owner->ReplaceFirstRound(entries, [&](int box) { pgBar->setValue(box + 1); }); },
        [&] {
            // Brings the bar and the sheet in memory back in line with what is stored, through the
            // caller's reload if it gave one.
            pgBar->setValue(0);
            if (ReloadSheet) ReloadSheet();
            else ReloadFromStore();
        });
    // False makes cmdInsertClick reject, so the caller does not take the draw for a new one.
    if (!stored) return false;
    pgBar->setValue(0);
    return true;
}

void TfrmAutoDraw::CountSeeds() {
    int seeded = 0;
    // Byes are ticked as well and so are counted: 3 seeded players and 2 byes show as 5.
    for (int r = 0; r < Draw.RowCount(); ++r)
        if (Draw.IsChecked(r)) ++seeded;
    stBar->showMessage(QStringLiteral("%1 seeded or non moveable players in this draw").arg(seeded));
}

void TfrmAutoDraw::strDrawCheckBoxClick(int row, int column, bool checked) {
    // A bye's tick is put straight back, since an unticked bye would be shuffled like a player.
    // Other rows may be changed freely.
    if (column == colSeeded && !checked && IsByeRow(Draw, row)) Draw.SetChecked(row, true);
}

void TfrmAutoDraw::strDrawCheckBoxMouseUp(int row, int column) {
    // Checks the bye's tick once more on release, before the repaint and the recount, so that the
    // status bar shows the final state.
    if (column == colSeeded && IsByeRow(Draw, row) && !Draw.IsChecked(row)) Draw.SetChecked(row, true);
    strDraw->viewport()->update();
    CountSeeds();
}

// ---- printing -----------------------------------------------------------------------

void TfrmAutoDraw::PrintOne(TKsmGridModel& grid, const QString& what) {
    TKsmGridPrintSettings s;
    // Gives a heading of three lines; the description keeps its line even when it is empty or its
    // field is hidden.
    s.Title = QStringList{txtTournament->text(), txtDesc->text(), what}.join(QLatin1Char('\n'));
    PrintGridWithDialog(grid, s, PrintDevice);
}

void TfrmAutoDraw::cmdPrintOClick() {
    PrintOne(Draw, QStringLiteral("Original draw"));
}

void TfrmAutoDraw::SpeedButton1Click() {
    PrintOne(Done, QStringLiteral("New random draw"));
}

// ---- round-robin mode ------------------------------------------------------------------

void TfrmAutoDraw::SetRoundRobinMode(const QString& title) {
    // Changes the captions and what the buttons do, but loads no rows.
    m_roundRobin = true;
    labTour->setText(QStringLiteral("Title"));
    txtTournament->setText(title);
    labDesc->setText(kSeededText.arg(QString()));
    labDesct->hide();
    txtDesc->hide();
    txtTournament->setMinimumWidth(width() - txtTournament->x() - 3);
    setWindowTitle(QStringLiteral("Randomize Round Robin"));
}

void TfrmAutoDraw::ReloadFromStore() {
    // The same flag goes to the loading and to the placing, so that the rows are read and placed
    // as the same kind. Sheet must be set, which FillTheNewDraw checks before it can get here.
    const bool singles = Sheet->Matchtype == 0;
    const std::vector<TDrawRow> rows = TDrawSheetDbStore(SharedDb()).LoadDrawRows(Sheet->TournamentId, singles);
    // The sheet is cleared only after the rows have been read, so a read that throws leaves it as
    // it was.
    Sheet->ClearMatches();
    PlaceStoredRows(*Sheet, rows, singles);
}

int RandomDrawCommand(TDrawPlayOwner& owner, QWidget* parent, const std::function<void()>& reload,
                      const std::function<QString()>& question, const QString& title, const QString& description) {
    TDrawBracket& sheet = owner.Sheet();
    // A shuffle needs every place filled, by a player or a bye, so a draw with a gap is turned
    // away before the window is built.
    if (sheet.HasEmptySlot().first) {
        ShowInfo(QStringLiteral("Sorry, all players must be filled inn to do a random draw !"));
        return QDialog::Rejected;
    }
    TfrmAutoDraw dialog(parent);
    dialog.SetOwner(&owner);
    dialog.ReloadSheet = reload;
    dialog.InsertQuestion = question;
    dialog.SheetTitle = title;
    dialog.SheetDescription = description;
    // Comes last because it reads the sheet and both captions set above.
    dialog.LoadDraw();
    const int result = ksm::prompter().runDialog(dialog);
    if (result == QDialog::Accepted) {
        dialog.hide();
        // Only a sheet that belongs to a tournament, with an id above 0, is read again after a
        // successful insert.
        if (sheet.TournamentId > 0 && reload) reload();
    }
    return result;
}
