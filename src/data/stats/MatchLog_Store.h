#pragma once
// The match log's rows as the list windows read them (table Matchlog with
// the points and darts of both sides from SavedLegs), and every write of
// Matchlog: a match added (a new match, an imported one), its title, format
// and score, a logged match deleted with everything stored for it, and its
// date corrected. Database errors throw DbError.

#include "data/base/KsmProgress.h"
#include "data/stats/drtAverages.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class KsmNativeStatement;

// One Matchlog row with the sums of its two sides.
struct TMatchLogRow {
    int Id = 0;
    QString Title;
    int LegSetL = 0;
    int LegSetR = 0;
    QString TheDate;  // as stored
    int MatchType = 0;
    int GameType = 0;
    int LegFormat = 0;
    int PlayerType = 0;
    // Both sides only when the match has stored legs of exactly two sides, else all 0.
    TMatchSidesSums Sums;
};

// The category filters of the match log window's combo (0 all matches to 9
// mixed pairs); the first nine are the statistics filters.
constexpr int MatchLogFilterCount = 10;
// The statistics filters' categories (0 to 9, see StatisticsFilters).
constexpr int StatisticsFilterCount = 10;

// Every row of the log window's category, newest first (date, then id),
// with the side sums of all of them from one grouped query. A category out
// of range gives no rows. `progress` is called along the read.
QList<TMatchLogRow> MatchLogRowsOfCategory(const QSqlDatabase& db, int category, const TKsmProgress& progress = {});
// The same rows handed one at a time to `take` as they are read, each with
// the number of rows the read gives in all, so that a caller that keeps
// them in its own form makes no list of them all first. `take` may throw:
// the read ends there.
using TMatchLogRowTaker = std::function<void(const TMatchLogRow& row, int count)>;
void ReadMatchLogRowsOfCategory(const QSqlDatabase& db, int category, const TMatchLogRowTaker& take,
                                const TKsmProgress& progress = {});
// The same by the statistics filters (the import list's categories).
QList<TMatchLogRow> MatchLogRowsOfStatisticsFilter(const QSqlDatabase& db, int category);

// A match as the log window's list of all categories shows it: its number
// (the list counts from 1, newest first) and its title.
struct TMatchLogName {
    int No = 0;
    QString Title;
    bool operator==(const TMatchLogName&) const = default;
};
// Every logged match's number and title, by match id.
QHash<int, TMatchLogName> MatchLogNames(const QSqlDatabase& db);

// What became of a delete.
enum class TMatchLogDelete {
    Deleted,
};
// Deletes the logged match and everything stored for it in one
// transaction: its statistics, its Matchlog, SavedLegs, SingleStats, Hits,
// Restore and DartsOut rows; a draw box that played it keeps its entries
// without the match and its result, and what its winner reached later in
// the draw is cleared (PlanUnlinkMatch names it beforehand). A failing
// statement throws DbError and leaves every table as it was.
TMatchLogDelete DeleteLoggedMatch(const QSqlDatabase& db, int matchId);

// Stores `when` as the match's date; false when there is no such row.
bool SetLoggedMatchDate(const QSqlDatabase& db, int matchId, const QDateTime& when);

// A Matchlog row to add. A null value stores NULL (a column left empty).
struct TNewLoggedMatch {
    QString Title;
    QVariant TheDate;  // DbDateTimeText, or null
    int MatchType = 0;
    int LegFormat = 0;
    int PlayerType = 0;
    int GameType = 0;
    QVariant LegSetL;
    QVariant LegSetR;
    QVariant Comments;
};
// Adds the row; its id.
int AddLoggedMatch(const QSqlDatabase& db, const TNewLoggedMatch& match);
// The same adding of rows for a run that adds many (an import), on one
// statement prepared at the first and kept while the writer lives.
class TLoggedMatchWriter {
public:
    explicit TLoggedMatchWriter(const QSqlDatabase& db);
    ~TLoggedMatchWriter();
    TLoggedMatchWriter(const TLoggedMatchWriter&) = delete;
    TLoggedMatchWriter& operator=(const TLoggedMatchWriter&) = delete;
    // Adds the row as AddLoggedMatch does; its id.
    int Add(const TNewLoggedMatch& match);

private:
    QSqlDatabase m_db;
    std::unique_ptr<KsmNativeStatement> m_insert;
};
// The match's title.
void SetLoggedMatchTitle(const QSqlDatabase& db, int matchId, const QString& title);
// The legs or sets won by each side.
void SetLoggedMatchScore(const QSqlDatabase& db, int matchId, int left, int right);
// The game type with the legs or sets won by each side (a format change).
void SetLoggedMatchFormat(const QSqlDatabase& db, int matchId, int gameType, int left, int right);
