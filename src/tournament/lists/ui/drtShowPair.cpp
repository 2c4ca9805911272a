/*
 * The pair version of the draw list window. OpenList fills the grid with all pairs of a draw,
 * OpenMatchCard with the single match of one bracket box; both hold a TBusy while they work and
 * end by reading the stored toss into the Start column. The base class owns the grid, tool bars,
 * toss and printing, and finds its cells through the column map given to its constructor. It calls
 * back into the overrides here for what differs with pairs: rows, paid flags, team keys and card
 * data.
 */
#include "tournament/lists/ui/drtShowPair.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Services.h"
#include "settings/keys/PrintSettings.h"
#include "tournament/knockout/DrawSheet_Label.h"
#include "tournament/lists/store/DrawPairList_DbStore.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"
#include "data/ui/KsmCommandGuard.h"

#include <QComboBox>
#include <QFileInfo>

namespace {

// Tells the base class where this list keeps each kind of cell; the base's defaults do not fit, as
// each side takes two name columns here. No is not assigned and stays 0, so colNo has to remain
// the first column. The second names and the entry columns have no role in TColumns, so the base
// cannot reach them through the map.
TDrawListWindow::TColumns PairColumns() {
    TDrawListWindow::TColumns c;
    c.Player = TfrmShowPr::colPlayer1;
    c.Paid = TfrmShowPr::colPaid;
    c.Opponent = TfrmShowPr::colOpponent1;
    c.OpponentPaid = TfrmShowPr::colOpponentPaid;
    c.Board = TfrmShowPr::colBoard;
    c.Time = TfrmShowPr::colTime;
    c.Group = TfrmShowPr::colGroup;
    c.Print = TfrmShowPr::colPrint;
    c.Start = TfrmShowPr::colStart;
    c.PlayerId = TfrmShowPr::colPairId;
    c.Match = TfrmShowPr::colMatch;
    c.Format = TfrmShowPr::colFormat;
    c.OpponentId = TfrmShowPr::colOpponentId;
    c.Count = TfrmShowPr::ColumnCount;
    return c;
}

} // namespace

TfrmShowPr::TfrmShowPr(QMdiArea* area) : TDrawListWindow(area, "frmShowPr", PairColumns()) {
    setWindowTitle(QStringLiteral("List pairs"));
    setMinimumWidth(600);
    m_landscapeList = true;
    // Headers and widths run in column order, 18 of each, and must stay in step with ColumnCount.
    // The last four headers are empty. The two column lists that follow choose the editor: text
    // for names, board and time, positive numbers for the entries and the group.
    CreateControls({QStringLiteral("No"), QStringLiteral("Player 1"), QStringLiteral("Player 2"),
                    QStringLiteral("Paid"), QStringLiteral("Entry"), QStringLiteral("Opponent 1"),
                    QStringLiteral("Opponent 2"), QStringLiteral("Paid"), QStringLiteral("Entry"),
                    QStringLiteral("Board"), QStringLiteral("Time"), QStringLiteral("Group"), QStringLiteral("Print"),
                    QStringLiteral("Start"), QString(), QString(), QString(), QString()},
                   {28, 130, 130, 31, 34, 119, 95, 29, 34, 38, 33, 39, 41, 34, 16, 10, 64, 64},
                   {colPlayer1, colPlayer2, colOpponent1, colOpponent2, colBoard, colTime},
                   {colEntry, colOpponentEntry, colGroup});
    for (int c : {colPaid, colOpponentPaid, colTime}) strD.SetColumnAlignment(c, Qt::AlignCenter);
    // Shades the first, third and further odd rows below the header and sets the row number in
    // bold red.
    strD.OnCellStyle = [](int row, int column) {
        TKsmCellStyle s;
        if (row % 2 == 0) s.Background = QColor(0xFF, 0xE8, 0xA3);
        if (column == colNo) {
            QFont f;
            f.setBold(true);
            s.Font = f;
            s.Foreground = QColor(Qt::red);
        }
        return s;
    };
    // The order matters: the settings need the combo boxes made by CreateControls, and the size
    // fallback tests the selection that ReadCardSettings leaves behind.
    ReadCardSettings();
    ReadSizeFallback();
    LoadFooterFile();
    resize(1000, 500);
}

// A combo box with nothing selected has index -1. The count test keeps index 3 in range: with six
// sizes the fourth is chosen, with three nothing is, and CardFontSize then answers "26".
void TfrmShowPr::ReadSizeFallback() {
    // A stored size the list lacks: its fourth size.
    if (advFsize->currentIndex() < 0 && advFsize->count() > 3) advFsize->setCurrentIndex(3);
}

// Brings back the footer picture stored by cmdPicClick. A path whose file is gone is wiped from
// the settings, so later windows do not look for it again. A file that exists but is no readable
// picture leaves imgPrint null and the path stored.
void TfrmShowPr::LoadFooterFile() {
    const QString name = ksm::setting::FooterPicture.read();
    if (name.isEmpty()) return;
    if (!QFileInfo::exists(name)) {
        ksm::setting::FooterPicture.write(QString());
        return;
    }
    imgPrint.load(name);
}

// ---- opening and loading ------------------------------------------------------------------

void TfrmShowPr::OpenList(int tournamentId, TDrawType drawType) {
    // Held to the end of the function, so the window cannot be closed during the load; its
    // destructor lifts the block even when the load fails.
    TBusy busy(*this);
    m_drawType = drawType;
    // Type and id are set before the load because LoadRows reads both from the members.
    m_tournamentId = tournamentId;
    GuardCommand([&] {
        LoadCardTexts(QString());
        LoadPairs();
        // Has to follow the rows: LoadRows writes "N" into every Start cell and would wipe a toss
        // read earlier.
        SyncToss(true);
    });
}

void TfrmShowPr::LoadRows() {
    // Draws below dr64 pass 0 matches per group, whatever the opener set; from dr64 up the set
    // number goes to the loader.
    const int perGroup = m_drawType >= dr64 ? m_matchesPerGroup : 0;
    const auto rows = LoadDrawPairList(SharedDb(), m_tournamentId, DrawSize(m_drawType), perGroup);
    PrepareGrid(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const TPairListRow& r = rows[static_cast<size_t>(i)];
        strD.SetCell(i, colPlayer1, r.Player1);
        // The draw match travels with the name cell, raised by one: match 4 is stored as 5.
        strD.SetInts(i, colPlayer1, r.DrawMatch + 1);
        strD.SetCell(i, colPlayer2, r.Player2);
        strD.AddCheckBox(i, colPaid, r.Paid);
        strD.SetCell(i, colPairId, r.PairId);
        strD.SetCell(i, colEntry, r.Entry);
        // Without an opponent the names, paid box and entry on that side stay blank. The id is
        // still written below, so the row itself shows that there is none.
        if (r.OpponentId > 0) {
            strD.SetCell(i, colOpponent1, r.Opponent1);
            strD.SetCell(i, colOpponent2, r.Opponent2);
            strD.AddCheckBox(i, colOpponentPaid, r.OpponentPaid);
            strD.SetCell(i, colOpponentEntry, r.OpponentEntry);
        }
        strD.SetCell(i, colOpponentId, r.OpponentId);
        strD.SetCell(i, colBoard, r.Board);
        strD.SetCell(i, colTime, r.BTime);
        strD.SetCell(i, colMatch, r.ShownMatch);
        strD.SetCell(i, colFormat, r.Format);
        if (r.Group > 0) strD.SetCell(i, colGroup, r.Group);
        AddCardButton(i);
        strD.SetCell(i, colStart, QStringLiteral("N"));
    }
}

// Fills row 0 straight from the bracket box and the database instead of going through LoadRows, so
// a column added there has to be filled here too.
void TfrmShowPr::OpenMatchCard(const TDrawLabel& box, int tournamentId, TDrawType drawType) {
    TBusy busy(*this);
    m_tournamentId = tournamentId;
    m_drawType = drawType;
    BeginMatchCard();
    GuardCommand([&] {
        LoadCardTexts(QString());
        const QSqlDatabase db = SharedDb();
        const TPairSide pair = LoadPairSide(db, box.PlayerId1);
        const TPairSide other = LoadPairSide(db, box.PlayerId2);
        // Looks up the match record of the box's first pair, which supplies the paid flag, board,
        // time and match number.
        const TPdat own = ReadMatchOfPlayer(db, box.PlayerId1, box.Index, tournamentId);
        PrepareGrid(1);
        // Names in this view are the register's (first name, a blank, last name).
        strD.SetCell(0, colPlayer1, pair.Name1);
        strD.SetInts(0, colPlayer1, box.Index + 1);
        strD.SetCell(0, colPlayer2, pair.Name2);
        strD.SetCell(0, colPairId, box.PlayerId1);
        strD.SetCell(0, colEntry, pair.Entry);
        strD.AddCheckBox(0, colPaid, own.Paid);
        strD.SetCell(0, colBoard, own.Board);
        strD.SetCell(0, colTime, own.Btime);
        strD.SetCell(0, colMatch, own.Matchnum);
        strD.SetCell(0, colOpponent1, other.Name1);
        strD.SetCell(0, colOpponent2, other.Name2);
        strD.SetCell(0, colOpponentId, other.Id);
        strD.SetCell(0, colOpponentEntry, other.Entry);
        // The paid flag belongs to a side, not to the match, so the opponent's is read from the
        // opponent's own record of the same match.
        strD.AddCheckBox(0, colOpponentPaid, ReadMatchOfPlayer(db, box.PlayerId2, box.Index, tournamentId).Paid);
        strD.SetCell(0, colFormat, BestOfText(box.BestOfLegs, box.BestOfSets));
        AddCardButton(0);
        // Same threshold as in LoadRows: the group shows only from dr64 up, and a group of 0
        // leaves the cell blank.
        if (drawType >= dr64 && box.Group > 0) strD.SetCell(0, colGroup, box.Group);
        strD.SetCell(0, colStart, QStringLiteral("N"));
        strDView->AutoSizeColumns(1);
        strD.NumberColumn(colNo);
        SyncToss(true);
    });
}

// ---- paid and toss keys ---------------------------------------------------------------------

void TfrmShowPr::CopyPaid() { CopyPaidFromPairs(SharedDb(), m_loadedTournamentId); }

QString TfrmShowPr::PaidQuestion() const { return QStringLiteral("Set \"Paid\" setting  from \"Pairs\" setting ?"); }

// Pairs of the same team return the same TeamId and so share a key in a toss by team. Each call
// reads the pair from the database.
int TfrmShowPr::TeamKey(int id) { return LoadPairSide(SharedDb(), id).TeamId; }

// ---- cards ----------------------------------------------------------------------------------

TCardJob TfrmShowPr::NewJob() const {
    // Starts from the base class's job so that the shared card settings stay in it, and changes
    // only the kind.
    TCardJob job = TDrawListWindow::NewJob();
    job.Kind = TCardKind::Pairs;
    return job;
}

void TfrmShowPr::AppendCard(TCardJob& job, int row) {
    // RowInput takes the row's part from the grid as it stands now; LoadPairsCardData completes it
    // from the database.
    AppendPairsCard(job.Cards, LoadPairsCardData(SharedDb(), RowInput(row)));
}

// ---- footer picture --------------------------------------------------------------------------

void TfrmShowPr::cmdPicClick() {
    TKsmDialog dlg(TKsmDialog::ftPicture);
    if (!dlg.Execute()) return;
    // Loaded into a local image first, so a file that fails to load leaves the present footer
    // picture and its stored path as they were.
    QImage picture;
    if (!picture.load(dlg.FileName())) {
        ShowError(QStringLiteral("\"%1\" could not be loaded as a picture.").arg(dlg.FileName()));
        return;
    }
    imgPrint = picture;
    // Stored only after a successful load; LoadFooterFile picks the path up when the next pair
    // list opens.
    ksm::setting::FooterPicture.write(dlg.FileName());
}

// Clears the stored path as well as the image; with the image alone gone, the picture would return
// with the next window.
void TfrmShowPr::cmdClearClick() {
    ksm::setting::FooterPicture.write(QString());
    imgPrint = QImage();
}
