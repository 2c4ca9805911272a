#include "data/stats/MatchLog_Store.h"

#include "data/base/drtUtils_Constants.h"
#include "data/db/KsmKindSql.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtHits.h"
#include "data/stats/drtLegEnd.h"
#include "data/stats/drtRestore.h"
#include "data/stats/drtSavedLegs.h"
#include "data/stats/drtSingleStats.h"
#include "match/ScGridTypes.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"

#include <QHash>

namespace {

// The Matchlog rows of the statistics lists by list position.
const KsmKindFilter kStatisticsFilters[StatisticsFilterCount]{{},
                                                             {{ptMen}, {mtSingles}},
                                                             {{ptWomen}, {mtSingles}},
                                                             {{ptBoys}, {mtSingles}},
                                                             {{ptGirls}, {mtSingles}},
                                                             {{ptMixedYouth}, {mtDoubles}},
                                                             {{ptMen}, {mtDoubles}},
                                                             {{ptWomen}, {mtDoubles}},
                                                             {{}, {mtTeam}},
                                                             {{ptMen, ptWomen, ptBoys, ptGirls}, {}}};

// The log's ninth category is its own; the shared list's ninth is the import's.
const KsmKindFilter kMixedPairsFilter{{ptMixedPairs}, {mtDoubles}};

// The log window's order: newest first, then the later logged first.
const QString kLogOrder = QStringLiteral("ORDER BY TheDate DESC, ID DESC");

QList<TMatchLogRow> ReadRows(const QSqlDatabase& db, const KsmKindFilter& kinds, const TKsmProgress& progress) {
    QVariantList values;
    const QString filter = kinds.where(values);
    // Two reads: the legs' sums by match id, then the log's rows by date.
    TKsmStagedProgress steps(progress, 2);
    // The sums of the listed matches in one pass (one query per match would
    // read the whole leg table each time); a match counts only with exactly
    // two sides.
    const std::vector<TMatchSideSums> sums = SavedLegSideSumsOfMatches(
        db, filter.isEmpty() ? QString() : QStringLiteral("SELECT ID FROM Matchlog %1").arg(filter), values,
        progress ? TKsmProgress([&steps](int id, int last) { steps.Report(0, id, last); }) : TKsmProgress());
    int count = 0;
    if (progress) {
        KsmQuery n(db);
        n.run(QStringLiteral("SELECT COUNT(*) FROM Matchlog %1").arg(filter), values);
        if (n.next()) count = n.asInt(0);
    }
    QList<TMatchLogRow> rows;
    if (progress) rows.reserve(count);
    // Stepped on the engine's own statement: at a national federation's
    // size the query class's cache of variants for each row took longer
    // than the engine's read.
    KsmNativeStatement q(db, QStringLiteral("SELECT ID,Title,LegSetL,LegSetR,TheDate,MatchType,GameType,LegFormat,"
                                            "PlayerType FROM Matchlog %1 %2")
                                 .arg(filter, kLogOrder));
    q.query(values);
    while (q.next()) {
        TMatchLogRow& r = rows.emplace_back();
        r.Id = q.asInt(0);
        r.Title = q.asString(1);
        r.LegSetL = q.asInt(2);
        r.LegSetR = q.asInt(3);
        r.TheDate = q.asString(4);
        r.MatchType = q.asInt(5, -1);
        r.GameType = q.asInt(6, -1);
        r.LegFormat = q.asInt(7);
        r.PlayerType = q.asInt(8, -1);
        if (const TMatchSideSums* s = FindMatchSideSums(sums, r.Id)) {
            r.Sums.PointsLeft = static_cast<int>(s->Left.Points);
            r.Sums.DartsLeft = static_cast<int>(s->Left.Darts);
            r.Sums.PointsRight = static_cast<int>(s->Right.Points);
            r.Sums.DartsRight = static_cast<int>(s->Right.Darts);
        }
        steps.Report(1, rows.size(), count);
    }
    steps.Done();
    return rows;
}

} // namespace

QList<TMatchLogRow> MatchLogRowsOfCategory(const QSqlDatabase& db, int category, const TKsmProgress& progress) {
    if (category < 0 || category >= MatchLogFilterCount) return {};
    return ReadRows(db, category == 9 ? kMixedPairsFilter : kStatisticsFilters[category], progress);
}

QList<TMatchLogRow> MatchLogRowsOfStatisticsFilter(const QSqlDatabase& db, int category) {
    if (category < 0 || category >= StatisticsFilterCount) return {};
    return ReadRows(db, kStatisticsFilters[category], {});
}

QHash<int, TMatchLogName> MatchLogNames(const QSqlDatabase& db) {
    QHash<int, TMatchLogName> names;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, Title FROM Matchlog %1").arg(kLogOrder));
    int no = 0;
    while (q.next())
        names.insert(q.asInt(0), {++no, q.asString(1)});
    return names;
}

TMatchLogDelete DeleteLoggedMatch(const QSqlDatabase& db, int matchId) {
    KsmTransaction t(db);
    ExecSql(db, QStringLiteral("DELETE FROM Matchlog WHERE ID=?"), {matchId});
    // Everything stored for the match, each through its own writer.
    DeleteSavedLegsOfMatch(db, matchId);
    DeleteMatchStats(db, matchId);
    DeleteHitsOfMatch(db, matchId);
    DeleteRestorePoint(db, matchId);
    DeleteDartsOutOfMatch(db, matchId);
    // The draws that played it keep their boxes, without the match's
    // result: what its winner reached further on is cleared.
    UnlinkMatchFromDraws(db, matchId);
    t.commit();
    return TMatchLogDelete::Deleted;
}

bool SetLoggedMatchDate(const QSqlDatabase& db, int matchId, const QDateTime& when) {
    KsmQuery q(db);
    q.run(QStringLiteral("UPDATE Matchlog SET TheDate=? WHERE ID=?"), {DbDateTimeText(when), matchId});
    return q.rowsAffected() > 0;
}

int AddLoggedMatch(const QSqlDatabase& db, const TNewLoggedMatch& m) {
    KsmQuery q(db);
    q.run(QStringLiteral("INSERT INTO Matchlog (Title, TheDate, Matchtype, LegFormat, PlayerType, GameType, LegSetL, "
                         "LegsetR, Comments) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {m.Title, m.TheDate, m.MatchType, m.LegFormat, m.PlayerType, m.GameType, m.LegSetL, m.LegSetR,
           m.Comments});
    return static_cast<int>(q.lastInsertId());
}

void SetLoggedMatchTitle(const QSqlDatabase& db, int matchId, const QString& title) {
    ExecSql(db, QStringLiteral("UPDATE Matchlog SET Title=? WHERE ID=?"), {title, matchId});
}

void SetLoggedMatchScore(const QSqlDatabase& db, int matchId, int left, int right) {
    ExecSql(db, QStringLiteral("UPDATE Matchlog SET LegSetL=?, LegSetR=? WHERE ID=?"), {left, right, matchId});
}

void SetLoggedMatchFormat(const QSqlDatabase& db, int matchId, int gameType, int left, int right) {
    ExecSql(db, QStringLiteral("UPDATE Matchlog SET GameType=?, LegSetL=?, LegSetR=? WHERE ID=?"),
            {gameType, left, right, matchId});
}
