/*
 * Fills a grid with the played matches of one stored knock-out tournament, one row for each side
 * of a match. A click on the button empties the page, reads the rows from the shared database and
 * appends them one at a time; each row then fetches its own legs or sets, and the grid gains
 * result columns as they are needed. The match id and counter kept between rows turn database ids
 * into running match numbers. Colours are not stored: a callback works them out from the cell
 * values, so the cell contents also steer the display.
 */
#include "tournament/knockout/ui/drtDraw_Stats.h"

#include "controls/KsmGridView.h"
#include "data/base/drtUtils_Text.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtAverages.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/knockout/store/TournamentStats_DbStore.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Result k of a row goes to column colAve + k, so the fixed columns must end at colAve and
// colFirstResult must equal the number of entries in kHeaders.
enum StatsColumn { colNo = 0, colRound = 1, colPlayer = 2, colRes = 3, colAve = 4, colFirstResult = 5 };

const QStringList kHeaders{QStringLiteral("No"), QStringLiteral("M"), QStringLiteral("Player"),
                           QStringLiteral("Res."), QStringLiteral("Ave")};
// One width for each entry of kHeaders; ClearTournamentStats indexes this array by the header
// count, so both must grow together.
constexpr int kWidths[] = {28, 21, 132, 30, 33};
constexpr int kResultWidth = 44;

// These values are in TColor order, blue-green-red, so 0x0000FF is red; they have to pass through
// ColorFromTColor before Qt uses them.
constexpr quint32 kOddMatchRow = 0x66FFFF;
constexpr quint32 kLoser = 0x0000FF;
constexpr quint32 kOddWinner = 0x33CC33;
constexpr quint32 kEvenWinner = 0x008000;

// Disables the window's input while rows are added: nothing can be
// clicked, and no pending messages are processed.
class TInputBlock {
public:
    // Takes the top-level window, not just the page, so the controls around the page are disabled
    // too.
    explicit TInputBlock(QWidget* w) : m_w(w ? w->window() : nullptr) {
        if (m_w) m_w->setEnabled(false);
    }
    // Runs on every way out of the scope, an exception included, so the window can't stay
    // disabled.
    ~TInputBlock() {
        if (m_w) m_w->setEnabled(true);
    }
    TInputBlock(const TInputBlock&) = delete;
    TInputBlock& operator=(const TInputBlock&) = delete;

private:
    QWidget* m_w;
};

} // namespace

TTournamentStatsPage::TTournamentStatsPage(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cmdTour = new QComboBox(this);
    cmdTour->setObjectName(QStringLiteral("cmdTour"));
    cmdTour->setMinimumWidth(320);
    cmdShowStats = new QToolButton(this);
    cmdShowStats->setObjectName(QStringLiteral("cmdShowStats"));
    cmdShowStats->setText(QStringLiteral("Show"));
    cmdShowStats->setToolTip(QStringLiteral("Click to run filter...."));
    labTour = new QLabel(QStringLiteral("Tournament not loaded"), this);
    labTour->setObjectName(QStringLiteral("labTour"));
    labTour->setTextFormat(Qt::PlainText);
    pgBar = new QProgressBar(this);
    pgBar->setObjectName(QStringLiteral("pgBar"));
    pgBar->setTextVisible(false);
    pgBar->setMaximumWidth(160);
    top->addWidget(cmdTour);
    top->addWidget(cmdShowStats);
    top->addWidget(labTour, 1);
    top->addWidget(pgBar);
    lay->addLayout(top);

    // Grid is a member and also gets a parent; it is destroyed before the QWidget base deletes its
    // children and leaves the child list then, so it isn't deleted twice.
    Grid.setParent(this);
    Grid.OnCellStyle = [this](int row, int column) { return strGridGetCellColor(row, column); };
    strGrid = new TKsmGridView(this);
    strGrid->setObjectName(QStringLiteral("strGrid"));
    strGrid->setModel(&Grid);
    strGrid->setSelectionMode(QAbstractItemView::NoSelection);
    strGrid->verticalHeader()->hide();
    strGrid->verticalHeader()->setDefaultSectionSize(18);
    lay->addWidget(strGrid, 1);
    // Has to come after labTour, Grid and strGrid are set up, as it uses all three.
    ClearTournamentStats();

    connect(cmdShowStats, &QToolButton::clicked, this, [this] { cmdShowStatsClick(); });
}

void TTournamentStatsPage::FillTournamentCombo() {
    cmdTour->clear();
    const QList<TStatsTournamentLine> lines = ReadStatsTournaments(SharedDb());
    if (lines.isEmpty()) {
        cmdTour->addItem(QStringLiteral("<No tournament in database>"), 0);
    } else {
        cmdTour->addItem(QStringLiteral("<Select tournament - Click the refresh button to open>"), 0);
        for (const TStatsTournamentLine& line : lines) cmdTour->addItem(line.Text, line.Id);
    }
    cmdTour->setCurrentIndex(0);
}

void TTournamentStatsPage::cmdShowStatsClick() {
    ClearTournamentStats();
    // Index 0 is the placeholder and -1 an empty combo box; in both cases the page stays cleared.
    if (cmdTour->currentIndex() < 1) return;
    const int id = cmdTour->currentData().toInt();
    if (id > 0) ShowTournamentStats(id);
}

void TTournamentStatsPage::ClearTournamentStats() {
    labTour->setText(QStringLiteral("No tournament loaded"));
    Grid.Reset(int(kHeaders.size()));
    Grid.SetHeaders(kHeaders);
    for (int c = 0; c < int(kHeaders.size()); ++c) Grid.SetColumnWidth(c, kWidths[c]);
    // Leaves one blank row, which AddStatsRow fills before it adds any.
    Grid.SetRowCount(1);
    strGrid->SyncColumns();
}

// Rows are appended to what the grid holds, so ClearTournamentStats must run first, as
// cmdShowStatsClick does.
void TTournamentStatsPage::ShowTournamentStats(int tournamentId) {
    const TStatsTournamentKinds kinds = ReadStatsTournamentKinds(SharedDb(), tournamentId);
    const std::vector<TStatsRow> rows = ReadTournamentStats(SharedDb(), tournamentId, kinds);
    if (rows.empty()) return;
    m_drawType = kinds.DrawType;
    TInputBlock block(this);
    pgBar->setRange(0, int(rows.size()));
    pgBar->setValue(0);
    labTour->setText(cmdTour->currentText());
    // Starting from the first row's match keeps AddStatsRow from counting it twice: match ids 40,
    // 40, 43 are numbered 1, 1, 2.
    m_matchId = rows.front().MatchId;
    m_matchCounter = 1;
    int n = 0;
    for (const TStatsRow& row : rows) {
        AddStatsRow(row);
        pgBar->setValue(++n);
    }
    // Comes after the loop because rows may have added result columns.
    strGrid->SyncColumns();
    strGrid->AutoSizeColumns();
    pgBar->setValue(0);
}

// Counts a new match whenever the id changes, so the two rows of a match must arrive next to each
// other.
void TTournamentStatsPage::AddStatsRow(const TStatsRow& row) {
    if (row.MatchId != m_matchId) {
        m_matchId = row.MatchId;
        ++m_matchCounter;
    }
    int r = Grid.RowCount() - 1;
    if (r < 0 || !Grid.Text(r, colPlayer).isEmpty()) {
        Grid.SetRowCount(Grid.RowCount() + 1);
        r = Grid.RowCount() - 1;
    }
    Grid.SetCell(r, colNo, m_matchCounter);
    Grid.SetCell(r, colRound, GetRoundShortName(row.MatchNum + 1, static_cast<TDrawType>(m_drawType)));
    Grid.SetCell(r, colPlayer, row.Player);
    Grid.SetCell(r, colRes, row.Won);
    Grid.SetCell(r, colAve, row.Ave);
    FillResultColumns(row.GameType, row.PlayerId, row.MatchId, r);
}

// SetHeaders takes the whole list, so the present headers are read back and one is replaced.
// Growing the grid first keeps the index valid: with 5 columns, a call for column 5 makes 6 and
// gives the new one kResultWidth.
void TTournamentStatsPage::SetResultHeader(int column, const QString& header) {
    if (Grid.ColumnCount() <= column) {
        const int from = Grid.ColumnCount();
        Grid.SetColumnCount(column + 1);
        for (int c = from; c <= column; ++c) Grid.SetColumnWidth(c, kResultWidth);
    }
    QStringList headers;
    for (int c = 0; c < Grid.ColumnCount(); ++c) headers << Grid.Header(c);
    headers[column] = header;
    Grid.SetHeaders(headers);
}

// A game type other than 0 means set play. Without stored legs the row gets no result cells in
// either kind of play.
void TTournamentStatsPage::FillResultColumns(int gameType, int playerId, int matchId, int row) {
    const std::vector<TStatsLeg> legs = ReadStatsLegs(SharedDb(), matchId, playerId);
    if (legs.empty()) return;
    if (gameType != 0) {
        TSetAverages sets;
        LoadSetAverages(matchId, playerId, sets, SharedDb());
        for (size_t k = 1; k <= sets.Sets.size(); ++k) {
            const TSetAverage& s = sets.Sets[k - 1];
            const int column = colAve + int(k);
            SetResultHeader(column, QStringLiteral("Set %1").arg(k));
            // Points per dart, divided as double to keep the fraction: 501 points with 18 darts
            // give 27.83. A set without darts shows 0 instead of dividing by zero.
            Grid.SetCell(row, column, s.Darts > 0 ? double(s.Points) / s.Darts : 0.0);
        }
        return;
    }
    for (size_t k = 1; k <= legs.size(); ++k) {
        const TStatsLeg& leg = legs[k - 1];
        // The column follows the leg's position in the list, while the header shows its stored
        // number.
        const int column = colAve + int(k);
        SetResultHeader(column, QStringLiteral("Leg %1").arg(leg.LegNum));
        // Only a leg brought down to 0 was won; a lost leg leaves its cell empty, and
        // strGridGetCellColor then gives it no winner colour.
        if (leg.PointsLeft == 0) Grid.SetCell(row, column, leg.DartsUsed);
    }
}

TKsmCellStyle TTournamentStatsPage::strGridGetCellColor(int row, int column) const {
    TKsmCellStyle style;
    if (row < 0 || row >= Grid.RowCount() || Grid.Text(row, colPlayer).isEmpty()) return style;
    // Parity comes from the match number, not the row, so both rows of a match share a background.
    const bool oddMatch = Grid.Cell(row, colNo).toInt() % 2 == 1;
    if (oddMatch) style.Background = ColorFromTColor(kOddMatchRow);
    QFont bold;
    bold.setBold(true);
    const QColor winner = ColorFromTColor(oddMatch ? kOddWinner : kEvenWinner);
    if (column == colRes) {
        // The first row of a pair is compared with the row below, the second with the row above.
        const int other = row % 2 == 0 ? row + 1 : row - 1;
        // Relies on two rows for each match, starting at row 0. With 3 won in row 0 and 1 in row
        // 1, row 1 is the loser; with equal numbers, or no partner row, the cell keeps the
        // winner's colour.
        const bool lost = other >= 0 && other < Grid.RowCount() &&
                          Grid.Cell(row, colRes).toInt() < Grid.Cell(other, colRes).toInt();
        style.Font = bold;
        style.Background = lost ? ColorFromTColor(kLoser) : winner;
        style.Foreground = QColor(Qt::white);
    } else if (column >= colFirstResult && !Grid.Text(row, column).isEmpty()) {
        style.Font = bold;
        style.Background = winner;
        style.Foreground = QColor(Qt::white);
    }
    return style;
}
