#pragma once
// The rows of the statistics lists: career averages per player, every
// per-match statistics row best first, the doubles list of the singles
// matches, and the lists of averages by match (singles pivot, county, pairs
// and team matches) with their totals. Each routine fills a grid of the
// window's columns; the windows only show, sort and export them.
//
// Every average is a real division (points / darts); a zero divisor shows
// nothing or 0.00 as each list says. Database errors (DbError) reach the
// caller unless a routine says otherwise.

#include "data/base/KsmGrid.h"
#include "data/base/KsmProgress.h"

#include <QLocale>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// ---- career averages ("Averages") ---------------------------------------------------

enum TCareerColumn {
    cacNo, cacName, cacTeam, cacAve, cacBleg, cacHiout, cacLegsP, cacLegsW, cacTons, cacTonPlus, cacMax,
    cacHit, cacId, cacColumnCount
};
QStringList CareerHeaders();

// Category line 1..5 of the window's box ("Mens", "Ladies", "Boys", "Girls",
// "All"): players of type line - 1, or all for line 5. The rows sorted by
// average (descending), or by team short name first when `byTeam`, and
// numbered. -1 when SingleStats holds no row at all (nothing else is
// queried), else the number of players listed. `progress` is called along
// the read.
int FillCareerAverages(const QSqlDatabase& db, int categoryLine, bool threeDart, bool byTeam, TKsmGridModel& grid,
                       const TKsmProgress& progress = {});

// ---- single averages ----------------------------------------------------------------

enum TSingleAveColumn { sacNo, sacPlayer, sacTeam, sacAverage, sacDate, sacColumnCount };
QStringList SingleAverageHeaders();

// The Date column's text as the match log shows it: the locale's short date
// and time of a stored date; a text that is no stored date stays as it is.
QString StatsDateText(const QString& stored, const QLocale& locale = QLocale());

// Category line 0 ("<all categories>") .. 4 ("Girls"). Every statistics
// row with points and darts above 0 of a registered player, best per-dart
// average first, numbered; column 0 carries the match id (Ints). The date as
// StatsDateText shows it (empty for a missing match). Answers the rows.
int FillSingleAverages(const QSqlDatabase& db, int categoryLine, int factor, TKsmGridModel& grid);

// ---- doubles percentage list --------------------------------------------------------

enum TDoublesColumn {
    dbcNo, dbcTitle, dbcDate, dbcResult, dbcThrows, dbcHits, dbcPercent, dbcId, dbcPL, dbcPR, dbcColumnCount
};
QStringList DoublesHeaders();

// The percentage of hits on a double: 100 / throws x hits, 0 unless both are above 0.
double DoublesPercent(qint64 throws, qint64 hits);

// Every singles match (MatchType 0), newest first: title, short date, result,
// both players' summed throws, hits and percentages "left-right", the match
// id and both player ids. Answers the rows.
int FillDoublesMatches(const QSqlDatabase& db, TKsmGridModel& grid);

// ---- averages by match --------------------------------------------------------------

// The figures of the totals grid.
struct TByMatchTotals {
    qint64 Tons = 0, TonPlus = 0, Maxs = 0, Darts = 0, Points = 0;
    int HiOut = 0;
};
QStringList TotalsHeaders();
// The totals grid's figures row: 100+, 140+, 180, Ave, 3dAve (empty
// without darts), Deror, Points, HiOut.
QStringList TotalsRow(const TByMatchTotals& totals);
// "Tons: .. Highest outshot: .." of the printed and saved totals row.
QString TotalsLine(const TByMatchTotals& totals);

// The fixed columns of the singles list; the match columns and "100+
// Checkouts" follow column sbmDeror.
enum TSinglesByMatchColumn {
    sbmId, sbmNo, sbmName, sbmTeam, sbmP, sbmW, sbmL, sbmTons, sbmTonPlus, sbmMax, sbmSda, sbm3da, sbmPoints,
    sbmDeror, sbmFixedCount
};
QStringList SinglesByMatchHeaders();

struct TSinglesByMatchResult {
    int Players = 0;
    int MatchColumns = 0;         // N
    bool OldDatabase = false;     // a per-match query failed
    TByMatchTotals Totals;
};
// The singles players of `playerType`: one row each with P, W, L, the
// scoring figures, the per-dart average of each of his matches in match-id
// order (as far as the N match columns reach) and his outshots above 99.
// Sorted by W, then P (both descending) and numbered.
// `progress` is called along the read.
TSinglesByMatchResult FillSinglesByMatch(const QSqlDatabase& db, int playerType, TKsmGridModel& grid,
                                         const TKsmProgress& progress = {});

enum TCountyByMatchColumn {
    cbmNo, cbmName, cbmTeam, cbmTitle, cbmAve, cbmAve3, cbmLP, cbmLW, cbmLL, cbmW, cbmTons, cbmTonPlus, cbmMax,
    cbmBleg, cbmBshot, cbmPoints, cbmDeror, cbmColumnCount
};
QStringList CountyByMatchHeaders();
// One row per player and county-type match (game types 3, 5, 6) of
// `playerType`; `teamId` above 0 keeps the players of that county team in
// each match. Numbered. Answers the rows.
int FillCountyByMatch(const QSqlDatabase& db, int playerType, int teamId, TKsmGridModel& grid,
                      TByMatchTotals& totals);

enum TPairsByMatchColumn {
    pbmNo, pbmName, pbmTeam, pbmTitle, pbmAve, pbmP, pbmW, pbmL, pbmTons, pbmTonPlus, pbmMax, pbmBleg, pbmBshot,
    pbmPoints, pbmDeror, pbmColumnCount
};
// "Team" is the pair's name (pairs) or the team short name (team).
QStringList PairsByMatchHeaders();
// Pairs matches (MatchType 1) of `playerType`: the team column names the
// pair the player played that match in, and the best leg is that pair's.
int FillPairsByMatch(const QSqlDatabase& db, int playerType, TKsmGridModel& grid, TByMatchTotals& totals);
// Team matches (MatchType 2) of `playerType`, rows with points and darts only.
int FillTeamsByMatch(const QSqlDatabase& db, int playerType, TKsmGridModel& grid, TByMatchTotals& totals);

// The county teams (CountyTeam) of `playerType` by display name: (id, name).
QList<QPair<int, QString>> CountyTeamsOfType(const QSqlDatabase& db, int playerType);
