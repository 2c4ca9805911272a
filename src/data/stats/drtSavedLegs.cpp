/*
 * Holds the access to the SavedLegs table, where a leg has one row per side. Whole rows pass
 * through kColumns, a single list of columns and record members that drives both InsertSavedLeg
 * and the readers built on readRows. Other functions ask for figures directly in SQL: outcomes,
 * sums, legs won against the throw and last-leg totals. Visit classes are derived from the grid
 * texts, by the recount for a side's running totals and by CountyFigures for county-type rows. The
 * last group changes or deletes rows by match, leg, row ID or team name.
 */
#include "data/stats/drtSavedLegs.h"

#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/db/drtCountyLegRows.h"
#include "match/ScGridText.h"
#include "match/drtRules.h"

#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <optional>
#include <variant>

namespace {

// Visits of 100 to 139, 140 to 179 and 180.
struct VisitClassCounts {
    // The same struct serves for one leg and for a running total, since nothing resets it between
    // uses.
    int Tons = 0, TonPlus = 0, Maxs = 0;
};

// Adds the classes of the visits of a grid text to Counts.
void addVisitClasses(const QString& GridText, VisitClassCounts& Counts) {
    // Adds to what Counts already holds, which lets callers run it over several legs. A visit
    // falls into one class at most: 60, 100, 140 and 180 give one ton, one ton-plus and one
    // maximum, and the 140 is not a ton as well.
    for (int score : GridTextScoreValues(GridText)) {
        switch (VisitClassOf(score)) {
        case vcTon: ++Counts.Tons; break;
        case vcTonPlus: ++Counts.TonPlus; break;
        case vcMaximum: ++Counts.Maxs; break;
        case vcNone: break;
        }
    }
}

// A member of TBackupRec that has a column.
using Member = std::variant<qint32 TBackupRec::*, bool TBackupRec::*, QString TBackupRec::*,
                            TGameType TBackupRec::*, TMatchType TBackupRec::*, TScoreside TBackupRec::*>;

// One column of SavedLegs and the member it stores. StoredAs is the value
// every new row gets whatever the record holds.
struct Column {
    const char* Name;
    Member Field;
    // Concerns writing alone; readValue ignores it and takes what the row holds.
    std::optional<int> StoredAs = std::nullopt;
};

// The column <-> member list, in the table's order. Booleans are stored as
// 0 and 1, enumerations as their ordinal values.
const Column kColumns[] = {
    {"FRowCount", &TBackupRec::FRowCount},
    {"FTonColor", &TBackupRec::FTonColor},
    {"FShowTonColor", &TBackupRec::FShowTonColor},
    // The class limits of a stored leg are always the standard ones.
    {"FTonValue", &TBackupRec::FTonValue, 100},
    {"FTonPlusValue", &TBackupRec::FTonPlusValue, 140},
    {"FMaxValue", &TBackupRec::FMaxValue, 180},
    {"FAllowEdit", &TBackupRec::FAllowEdit},
    {"FPlayerName", &TBackupRec::FPlayerName},
    {"FPlayerNameLen", &TBackupRec::FPlayerNameLen},
    {"FCountry", &TBackupRec::FCountry},
    {"FCountryLen", &TBackupRec::FCountryLen},
    {"GridText", &TBackupRec::GridText},
    {"GridTextLen", &TBackupRec::GridTextLen},
    {"FPlayerId", &TBackupRec::FPlayerId},
    {"FIsSetActive", &TBackupRec::FIsSetActive},
    {"FBestOfLegs", &TBackupRec::FBestOfLegs},
    {"FTieBreak", &TBackupRec::FTieBreak},
    {"FBestOfSets", &TBackupRec::FBestOfSets},
    {"FTotalPoints", &TBackupRec::FTotalPoints},
    {"FTotalDarts", &TBackupRec::FTotalDarts},
    {"FLegsWon", &TBackupRec::FLegsWon},
    {"FSetsWon", &TBackupRec::FSetsWon},
    {"FDartsUsed", &TBackupRec::FDartsUsed},
    {"FTotalInLeg", &TBackupRec::FTotalInLeg},
    {"FGameFormat", &TBackupRec::FGameFormat},
    {"FGameType", &TBackupRec::FGameType},
    {"FMatchType", &TBackupRec::FMatchType},
    {"FLegStartPoints", &TBackupRec::FLegStartPoints},
    {"FCurrentPos", &TBackupRec::FCurrentPos},
    {"FPointsLeft", &TBackupRec::FPointsLeft},
    {"FHighestOutshot", &TBackupRec::FHighestOutshot},
    {"FBestLeg", &TBackupRec::FBestLeg},
    {"FTonPlus", &TBackupRec::FTonPlus},
    {"FMaximums", &TBackupRec::FMaximums},
    {"FTons", &TBackupRec::FTons},
    {"FGameShot", &TBackupRec::FGameShot},
    {"FSaveStats", &TBackupRec::FSaveStats},
    {"FSide", &TBackupRec::FSide},
    {"FScoreside", &TBackupRec::FScoreside},
    {"FMatchId", &TBackupRec::FMatchId},
    {"FLegNum", &TBackupRec::FLegNum},
    {"FStartedMatch", &TBackupRec::FStartedMatch},
    {"FTeamId", &TBackupRec::FTeamId},
    // Who of a pair threw the leg's visits (the first, third, ... and the
    // second, fourth, ...), so that every later reading of the leg credits
    // each player with his own visits whatever order the pair is stored in.
    {"FPairPlayer1", &TBackupRec::FPairPlayer1},
    {"FPairPlayer2", &TBackupRec::FPairPlayer2},
};

// The value a column stores for a record.
QVariant storedValue(const Column& c, const TBackupRec& r) {
    // A fixed value wins over the record, so a leg played with other class limits is still stored
    // with 100, 140 and 180.
    if (c.StoredAs) return *c.StoredAs;
    // The visitor is compiled once per member type in Member. A new member type there falls into
    // the last branch unless it gets one of its own, both here and in readValue.
    return std::visit(
        [&r](auto member) -> QVariant {
            const auto& v = r.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                return v ? 1 : 0;
            else if constexpr (std::is_enum_v<T>)
                return static_cast<int>(v);
            else
                return v;
        },
        c.Field);
}

// A column of the current row into its member (an empty column reads as 0,
// false or an empty text; a column the table lacks leaves the member alone).
void readValue(const Column& c, const KsmQuery& q, TBackupRec& r) {
    const QString name = QLatin1String(c.Name);
    // Without the column the member keeps the default of the fresh record that rowRecord passes
    // in.
    if (!q.hasColumn(name)) return;
    std::visit(
        [&](auto member) {
            // Enumerations are cast without a range test, so a stored number comes through as it
            // is; ReadMatchLegs relies on this to recognise match type 3.
            auto& v = r.*member;
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                v = q.asBool(name);
            else if constexpr (std::is_enum_v<T>)
                v = static_cast<T>(q.asInt(name));
            else if constexpr (std::is_same_v<T, QString>)
                v = q.asString(name);
            else
                v = q.asInt(name);
        },
        c.Field);
}

// Made once: a leg end stores its rows with it, and the text is the key of
// the connection's prepared statement.
const QString& columnList() {
    // Built on the first call and kept for the life of the program. The order is that of kColumns,
    // which the binds in InsertSavedLeg follow too.
    static const QString list = [] {
        QStringList names;
        for (const Column& c : kColumns) names << QLatin1String(c.Name);
        return names.join(QLatin1Char(','));
    }();
    return list;
}

TBackupRec rowRecord(const KsmQuery& q) {
    TBackupRec r;
    for (const Column& c : kColumns)
        readValue(c, q, r);
    return r;
}

// The rows of a match that `tail` (what follows "WHERE FMatchId=?") picks.
// Every column the table has is read: a reader that needs a few figures
// still works on a table that has lost another column.
QList<TBackupRec> readRows(const QSqlDatabase& db, const QString& tail, const QVariantList& values) {
    // The match id has to be the first of the values, followed by those for the placeholders in
    // tail. The tail becomes part of the SQL text, so figures belong in values and not in it.
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT * FROM SavedLegs WHERE FMatchId=? %1").arg(tail), values);
    QList<TBackupRec> rows;
    while (q.next())
        rows << rowRecord(q);
    return rows;
}

// A null in the column becomes 0 and is kept, so the list has one entry per row.
QList<int> firstColumnInts(KsmQuery& q) {
    QList<int> values;
    while (q.next())
        values << q.value(0).toInt();
    return values;
}

// The count "Lwat" of a query on SavedLegs AS S whose %1 stands before a
// condition: legs up to lastLeg when that is above 0, else every leg.
int countLegsUpTo(const QSqlDatabase& db, const QString& sql, QVariantList values, int lastLeg) {
    // The leg limit is bound last, so %1 must come after every other placeholder of the query.
    // With lastLeg 5 the text gains "S.FLegNum <= ? AND " and the values gain 5; with 0 both stay
    // as they are.
    const bool limited = lastLeg > 0;
    if (limited) values << lastLeg;
    KsmQuery q(db);
    q.run(sql.arg(limited ? QStringLiteral("S.FLegNum <= ? AND ") : QString()), values);
    return q.next() ? q.asInt(QStringLiteral("Lwat")) : 0;
}

} // namespace

// ---- whole rows ---------------------------------------------------------------

void InsertSavedLeg(const QSqlDatabase& db, const TBackupRec& Rec) {
    // Names and question marks both come from kColumns, so their numbers agree when a column is
    // added. The text is made once and is the same for each insert.
    static const QString insert = QStringLiteral("INSERT INTO SavedLegs (%1) VALUES (%2)")
                                      .arg(columnList(), QStringList(std::size(kColumns), QStringLiteral("?"))
                                                             .join(QLatin1Char(',')));
    QVariantList binds;
    binds.reserve(qsizetype(std::size(kColumns)));
    // Walks kColumns in the order columnList used, which is what ties each bind to its column.
    for (const Column& c : kColumns) binds << storedValue(c, Rec);
    ExecSql(db, insert, binds);
}

bool ReadSavedLeg(const QSqlDatabase& db, int MatchId, int LegNum, TScoreside Side, TBackupRec& Rec) {
    // If the side has more than one row for the leg, the one with the lowest ID is taken.
    const QList<TBackupRec> rows =
        readRows(db, QStringLiteral("AND FLegNum=? AND FScoreside=? ORDER BY ID LIMIT 1"),
                 {MatchId, LegNum, static_cast<int>(Side)});
    // A missing leg resets Rec to an empty record, so the caller's earlier contents are lost even
    // when the result is false.
    Rec = rows.isEmpty() ? TBackupRec() : rows.first();
    return !rows.isEmpty();
}

QVector<TStreamRec> ReadMatchLegs(const QSqlDatabase& db, int MatchId) {
    const QList<TBackupRec> rows =
        readRows(db, QStringLiteral("ORDER BY FLegNum, FScoreside, ID"), {MatchId});
    QVector<TStreamRec> legs;
    if (rows.isEmpty()) return legs;
    // The first row decides the game type and match type for the whole match; differing values in
    // later rows have no effect on the returned records.
    const TGameType gameType = rows.first().FGameType;
    // Match type 3 (doubles of another kind) prints as doubles.
    const int storedType = static_cast<int>(rows.first().FMatchType);
    const TMatchType matchType = storedType == 3 ? mtDoubles : static_cast<TMatchType>(storedType);
    legs.reserve(rows.size());
    for (const TBackupRec& r : rows)
        legs << StreamRecordOf(r, gameType, matchType);
    return legs;
}

TStreamRec StreamRecordOf(const TBackupRec& r, TGameType matchGameType, TMatchType matchType) {
    TStreamRec s;
    s.LegNum = r.FLegNum;
    s.LegsWon = r.FLegsWon;
    // Outside set play the sets are given as 0 whatever the row holds, so a leftover count does
    // not show.
    s.SetsWon = IsSetPlayType(matchGameType) ? r.FSetsWon : 0;
    s.DartsUsed = r.FDartsUsed;
    s.GridText = r.GridText;
    s.PlayerName = r.FPlayerName;
    s.PlayerId = r.FPlayerId;
    s.BestOfLegs = r.FBestOfLegs;
    s.GameType = matchGameType;
    s.MatchType = matchType;
    // FCountry supplies the team name here, which is why RenameTeamInSavedLegs has to change that
    // column.
    s.TeamName = r.FCountry;
    s.TeamId = r.FTeamId;
    return s;
}

QList<TBackupRec> SavedLegsOfMatch(const QSqlDatabase& db, int MatchId, int LastLeg) {
    // A LastLeg of 0 or below means no limit. Both branches sort alike, so the sides of a leg
    // stand next to each other.
    if (LastLeg > 0)
        return readRows(db, QStringLiteral("AND FLegNum<=? ORDER BY FLegNum, FScoreside, ID"), {MatchId, LastLeg});
    return readRows(db, QStringLiteral("ORDER BY FLegNum, FScoreside, ID"), {MatchId});
}

QList<TBackupRec> FirstLegSides(const QSqlDatabase& db, int MatchId) {
    // Sorting by leg and side puts the two sides of the first leg in front when both are stored. A
    // match with fewer rows gives a shorter list, so callers must check its size.
    return readRows(db, QStringLiteral("ORDER BY FLegNum, FScoreside, ID LIMIT 2"), {MatchId});
}

QList<TBackupRec> LatestSavedLegRows(const QSqlDatabase& db, int MatchId) {
    // The leg number sorts downwards but the side upwards, so of a last leg stored for both sides
    // the left row still comes first.
    return readRows(db, QStringLiteral("ORDER BY FLegNum DESC, FScoreside, ID LIMIT 2"), {MatchId});
}

QString StoredPlayerNameOfMatch(const QSqlDatabase& db, int MatchId, int PlayerId) {
    KsmQuery q(db);
    // The name can differ between legs of a match; the one of the latest leg counts, and within a
    // leg the row with the highest ID. An empty result means no row or a blank name.
    q.run(QStringLiteral("SELECT FPlayerName FROM SavedLegs WHERE FMatchId=? AND FPlayerId=? "
                         "ORDER BY FLegNum DESC, ID DESC LIMIT 1"),
          {MatchId, PlayerId});
    return q.next() ? q.asString(QStringLiteral("FPlayerName")).trimmed() : QString();
}

// ---- figures of the stored legs ------------------------------------------------

QList<TSavedLegOutcome> SavedLegOutcomes(const QSqlDatabase& db, int MatchId) {
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, FLegNum, FScoreside, FPointsLeft, FSetsWon, FIsSetActive FROM SavedLegs "
                         "WHERE FMatchId=? "
                         "ORDER BY FLegNum, FScoreside, ID"),
          {MatchId});
    QList<TSavedLegOutcome> rows;
    while (q.next()) {
        TSavedLegOutcome r;
        r.Id = q.asInt64(QStringLiteral("ID"));
        r.LegNum = q.asInt(QStringLiteral("FLegNum"));
        r.Side = q.asInt(QStringLiteral("FScoreside"));
        // The null test is needed because an empty column reads as 0, which would make a leg
        // without that figure look won.
        r.Won = !q.isNull(QStringLiteral("FPointsLeft")) && q.asInt(QStringLiteral("FPointsLeft")) == 0;
        r.SetsWon = q.asInt(QStringLiteral("FSetsWon"));
        r.SetActive = q.asBool(QStringLiteral("FIsSetActive"));
        rows.append(r);
    }
    return rows;
}

QList<TSavedLegSets> SavedLegSetsOfMatch(const QSqlDatabase& db, int MatchId) {
    // One entry per stored row of either side, both rows of a leg carrying the same Sets sum.
    // After sets of 1 and 0 the sum is 1; once it reads 2, another set has ended. PointsLeft is
    // not filled in here.
    KsmQuery q(db);
    // SetWon: both sides' sets after the leg; it changes at the leg that ends a set.
    q.run(QStringLiteral("SELECT S.FPlayerId, S.FDartsUsed, S.FTotalInLeg, "
                         "(SELECT SUM(O.FSetsWon) FROM SavedLegs AS O WHERE O.FMatchId = S.FMatchId "
                         "AND O.FLegNum = S.FLegNum) AS SetWon "
                         "FROM SavedLegs AS S WHERE S.FMatchId = ? ORDER BY S.FLegNum, S.FScoreside, S.ID"),
          {MatchId});
    QList<TSavedLegSets> rows;
    while (q.next()) {
        TSavedLegSets r;
        r.PlayerId = q.asInt(QStringLiteral("FPlayerId"));
        r.DartsUsed = q.asInt(QStringLiteral("FDartsUsed"));
        r.TotalInLeg = q.asInt(QStringLiteral("FTotalInLeg"));
        r.Sets = q.asInt(QStringLiteral("SetWon"));
        rows.append(r);
    }
    return rows;
}

QList<TSavedLegSets> SavedLegSetsOfPlayer(const QSqlDatabase& db, int MatchId, int PlayerId) {
    // The other side is found by its differing player id, not by side. With 2 sets for the player
    // and 1 for the opponent, Sets is 3; without an opposing row COALESCE adds 0, since adding a
    // null would make the whole sum null.
    KsmQuery q(db);
    // Sets: the player's sets plus the other side's after the leg (a leg
    // stored for one side only counts the player's).
    q.run(
        QStringLiteral("SELECT S.FTotalInLeg, S.FDartsUsed, S.FPointsLeft, S.FSetsWon + COALESCE("
                       "(SELECT O.FSetsWon FROM SavedLegs AS O WHERE O.FMatchId = S.FMatchId "
                       "AND O.FLegNum = S.FLegNum AND O.FPlayerId <> S.FPlayerId ORDER BY O.ID LIMIT 1), 0) "
                       "AS Sets FROM SavedLegs AS S WHERE S.FMatchId = ? AND S.FPlayerId = ? "
                       "ORDER BY S.FLegNum, S.ID"),
        {MatchId, PlayerId});
    QList<TSavedLegSets> rows;
    while (q.next()) {
        TSavedLegSets r;
        r.PlayerId = PlayerId;
        r.TotalInLeg = q.asInt(QStringLiteral("FTotalInLeg"));
        r.DartsUsed = q.asInt(QStringLiteral("FDartsUsed"));
        // The fallback of 1 keeps a leg without this figure from passing as won, which is what 0
        // means.
        r.PointsLeft = q.asInt(QStringLiteral("FPointsLeft"), 1);
        r.Sets = q.asInt(QStringLiteral("Sets"));
        rows.append(r);
    }
    return rows;
}

QStringList SavedLegGridTexts(const QSqlDatabase& db, int MatchId, int PlayerId) {
    KsmQuery q(db);
    // Rows with an empty text still give an entry, so the list is as long as the number of stored
    // rows.
    q.run(QStringLiteral(
              "SELECT GridText FROM SavedLegs WHERE FMatchId = ? AND FPlayerId = ? ORDER BY FLegNum"),
          {MatchId, PlayerId});
    QStringList texts;
    while (q.next())
        texts << q.asString(QStringLiteral("GridText"));
    return texts;
}

QList<int> SavedLegPlayersOfTeam(const QSqlDatabase& db, int MatchId, int TeamId) {
    KsmQuery q(db);
    // One id per stored row and not per player: someone who threw three legs for the team appears
    // three times, in leg order.
    q.run(QStringLiteral(
              "SELECT FPlayerId FROM SavedLegs WHERE FMatchId = ? AND FTeamId = ? ORDER BY FLegNum, ID"),
          {MatchId, TeamId});
    return firstColumnInts(q);
}

QList<TSavedLegSums> SavedLegSumsBySide(const QSqlDatabase& db, int MatchId) {
    KsmQuery q(db);
    // The groups are the sides that have rows. A match stored for one side gives a single entry,
    // so the position tells left from right only when there are two.
    q.run(QStringLiteral("SELECT SUM(FTotalInLeg) AS iPoints, SUM(FDartsUsed) AS iDarts FROM SavedLegs "
                         "WHERE FMatchId = ? GROUP BY FScoreside ORDER BY FScoreside"),
          {MatchId});
    QList<TSavedLegSums> sides;
    while (q.next())
        sides.append({q.asInt64(QStringLiteral("iPoints")), q.asInt64(QStringLiteral("iDarts"))});
    return sides;
}

TMatchSideSumsList SavedLegSideSumsOfMatches(const QSqlDatabase& db, const QString& matchIds,
                                             const QVariantList& values, const TKsmProgress& progress) {
    // Only the legs of the matches asked for are read (through the match
    // index): a category of few matches does not sum the whole table.
    const QString where = matchIds.isEmpty() ? QString() : QStringLiteral("WHERE FMatchId IN (%1) ").arg(matchIds);
    // The rows come a match at a time (from the match's index), so the
    // caller may repaint as they come; the match's sides are kept until its
    // last row tells whether it has two.
    const int last = progress ? ScalarSql(db, QStringLiteral("SELECT MAX(FMatchId) FROM SavedLegs")).toInt() : 0;
    // matchIds is SQL text placed inside IN (...), a list or a subquery, and values fill its
    // placeholders. The sort by match and side is what the loop below depends on, and it also
    // gives the ascending order FindMatchSideSums searches by.
    KsmNativeStatement q(db, QStringLiteral("SELECT FMatchId, SUM(FTotalInLeg), SUM(FDartsUsed) FROM SavedLegs "
                                            "%1GROUP BY FMatchId, FScoreside ORDER BY FMatchId, FScoreside")
                                 .arg(where));
    q.query(values);
    TMatchSideSumsList sums;
    TMatchSideSums match;
    int sides = 0;
    const auto keep = [&] {
        // Matches with rows for one side alone are left out, as there is nothing to compare. Rows
        // for match 7 on both sides, 8 on one and 9 on both give entries for 7 and 9.
        if (sides == 2) sums.push_back(match);
    };
    while (q.next()) {
        const int id = q.asInt(0);
        const TSavedLegSums side{q.asInt64(1), q.asInt64(2)};
        // A new id closes the previous match and opens the next. The test for sides == 0 covers
        // the first row, whose id has no earlier match to be compared with.
        if (sides == 0 || id != match.MatchId) {
            keep();
            match = {id, side, {}};
            sides = 1;
            // Reports the match id against the highest id in the table, so the steps are uneven
            // where ids are missing.
            if (progress) progress(id, last);
            continue;
        }
        // A third group would raise the count to 3, and keep() would then drop the match.
        if (++sides == 2) match.Right = side;
    }
    // No further row follows the last match to close it, so that is done here.
    if (sides > 0) keep();
    return sums;
}

const TMatchSideSums* FindMatchSideSums(const TMatchSideSumsList& sums, int matchId) {
    // Binary search, valid only while the list is sorted by MatchId. The pointer leads into the
    // list and goes stale when the list changes; nullptr also stands for a match that was left out
    // for having one side.
    const auto it = std::lower_bound(sums.begin(), sums.end(), matchId,
                                     [](const TMatchSideSums& s, int id) { return s.MatchId < id; });
    return it != sums.end() && it->MatchId == matchId ? &*it : nullptr;
}

// Returns SQL text; matchIds must be a SELECT that yields a column named ID. Points, darts and
// visit classes come from the last leg's rows, which carry running totals, while legs won are
// counted over all legs. Legs played is the number of the last leg. Matches without rows drop out
// through the join, and Pos keeps at most two rows per match. Placeholders inside matchIds are for
// the caller to bind.
QString LastLegFiguresSql(const QString& matchIds) {
    // The matches and the counts are materialised so that each reads the
    // legs of a match through the (FMatchId, FLegNum) index once; the last
    // leg's rows are numbered by a window over the match.
    return QStringLiteral(
               "WITH Todo AS MATERIALIZED (SELECT T.ID, (SELECT max(FLegNum) FROM SavedLegs WHERE FMatchId=T.ID) "
               "  AS LastNum FROM (%1) AS T), "
               "LastLegs AS (SELECT L.FMatchId, L.FLegNum, COALESCE(L.FPlayerId,0) AS PlayerKey, L.FTotalPoints, "
               "  L.FTotalDarts, L.FTons, L.FTonPlus, L.FMaximums, L.FHighestOutshot, "
               "  row_number() OVER (PARTITION BY L.FMatchId ORDER BY L.FScoreside, L.ID) AS Pos "
               "  FROM Todo JOIN SavedLegs AS L ON L.FMatchId=Todo.ID AND L.FLegNum=Todo.LastNum), "
               "Won AS MATERIALIZED (SELECT S.FMatchId, S.FPlayerId, COUNT(*) AS N FROM Todo "
               "  JOIN SavedLegs AS S ON S.FMatchId=Todo.ID WHERE S.FPointsLeft=0 "
               "  GROUP BY S.FMatchId, S.FPlayerId) "
               "SELECT T.FMatchId AS MatchId, T.PlayerKey AS PlayerId, COALESCE(T.FTotalPoints,0) AS Points, "
               "  COALESCE(T.FTotalDarts,0) AS Darts, COALESCE(T.FLegNum,0) AS LegsPlayed, "
               "  COALESCE(W.N,0) AS LegsWon, COALESCE(T.FTons,0) AS Tons, COALESCE(T.FTonPlus,0) AS TonPlus, "
               "  COALESCE(T.FMaximums,0) AS Maxs, COALESCE(T.FHighestOutshot,0) AS BestShot "
               "FROM LastLegs AS T LEFT JOIN Won AS W ON W.FMatchId=T.FMatchId AND W.FPlayerId=T.PlayerKey "
               "WHERE T.Pos <= 2 ORDER BY T.FMatchId, T.Pos")
        .arg(matchIds);
}

void CountSavedLegsWonBySide(const QSqlDatabase& db, int MatchId, int& LegsLeft, int& LegsRight) {
    // Cleared first, so the caller's old counts do not survive an early return.
    LegsLeft = LegsRight = 0;
    KsmQuery q(db);
    // The subqueries count side 0 as left and side 1 as right. Each of the three placeholders
    // takes the match id.
    q.run(QStringLiteral(
              "SELECT COUNT(*) AS Legs, "
              "(SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FPointsLeft = 0 AND FScoreside = 0) "
              "AS Ll, "
              "(SELECT COUNT(*) FROM SavedLegs WHERE FMatchId = ? AND FPointsLeft = 0 AND FScoreside = 1) "
              "AS Lr FROM SavedLegs WHERE FMatchId = ?"),
          {MatchId, MatchId, MatchId});
    if (!q.next()) return;
    LegsLeft = q.asInt(QStringLiteral("Ll"));
    LegsRight = q.asInt(QStringLiteral("Lr"));
}

// Darts thrown tell who began the leg. A starter who wins in the fifth visit has used 13 to 15
// darts against the loser's 12; a second thrower who does so has used no more than the loser's 15.
// So a won leg with darts at or below the opponent's was won against the throw. Without an
// opposing row the comparison is null and the leg is not counted.
int CountSavedLegsWonAgainstThrow(const QSqlDatabase& db, int MatchId, int PlayerId, int LastLeg) {
    return countLegsUpTo(
        db,
        QStringLiteral("SELECT COUNT(*) AS Lwat FROM SavedLegs AS S WHERE S.FMatchId = ? AND "
                       "S.FPlayerId = ? AND S.FPointsLeft = 0 AND %1"
                       "S.FDartsUsed <= (SELECT O.FDartsUsed FROM SavedLegs AS O WHERE O.FMatchId "
                       "= S.FMatchId AND O.FLegNum = S.FLegNum AND O.FPlayerId <> S.FPlayerId "
                       "ORDER BY O.ID LIMIT 1)"),
        {MatchId, PlayerId}, LastLeg);
}

// The darts comparison of CountSavedLegsWonAgainstThrow, but the opponent is the row of another
// team on the other side. Inside the subquery a bare column name means the inner row, so the S.
// prefixes are needed to reach the outer leg.
int CountTeamLegsWonAgainstThrow(const QSqlDatabase& db, int MatchId, int TeamId, int UpToLeg) {
    return countLegsUpTo(
        db,
        QStringLiteral("SELECT COUNT(*) AS Lwat FROM SavedLegs AS S "
                       "WHERE FMatchId = ? AND FTeamId = ? AND FPointsLeft = 0 AND %1"
                       "FDartsUsed <= (SELECT FDartsUsed FROM SavedLegs WHERE FMatchId = S.FMatchId "
                       "AND FTeamId <> S.FTeamId AND FLegNum = S.FLegNum AND FScoreside <> "
                       "S.FScoreside LIMIT 1)"),
        {MatchId, TeamId}, UpToLeg);
}

int CountSavedLegsOfTeam(const QSqlDatabase& db, int TeamId) {
    // Counts rows across all matches, not legs of one match.
    return ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM SavedLegs WHERE FTeamId = ?"), {TeamId}, 0)
        .toInt();
}

QList<int> SavedLegMatchIds(const QSqlDatabase& db, const std::function<void()>& between) {
    // One prepared statement is run again for each range. BETWEEN includes both ends, so ranges
    // that shared an end would list that match twice.
    KsmNativeStatement q(db, QStringLiteral("SELECT DISTINCT FMatchId FROM SavedLegs WHERE FMatchId BETWEEN ? AND ? "
                                            "ORDER BY FMatchId"));
    QList<int> ids;
    for (const auto& [first, last] : ValueRanges(db, QStringLiteral("SavedLegs"), QStringLiteral("FMatchId"), 5000)) {
        q.query({first, last});
        while (q.next()) ids << int(q.integer(0));
        // Called after each range, when its rows have been read; an empty function is allowed.
        if (between) between();
    }
    return ids;
}

int MaxSavedLegDarts(const QSqlDatabase& db, int MatchId) {
    // MAX over no rows is null, which becomes 0.
    return ScalarSql(db, QStringLiteral("SELECT MAX(FDartsUsed) FROM SavedLegs WHERE FMatchId=?"), {MatchId}, 0)
        .toInt();
}

// The database layer names these kinds through constants of its own; the build stops if they and
// the enumerators drift apart.
static_assert(kCountyRowGameTypes[0] == gtCounty && kCountyRowGameTypes[1] == gtSuperLeague &&
                  kCountyRowGameTypes[2] == gtCelticCup && kCountyRowMatchType == mtSingles,
              "the county-type rows' kinds as the database layer names them");

bool IsCountyRow(const TBackupRec& Rec) { return Rec.FMatchType == mtSingles && IsCountyType(Rec.FGameType); }

namespace {

// The seven figures of a county-type row, summed over legs.
struct CountyFigures {
    // Summed in 64 bits and narrowed to qint32 in storeIn.
    qint64 Points = 0, Darts = 0;
    VisitClassCounts Classes;
    int Best = 0;     // the best checkout
    int BestLeg = 0;  // the fewest darts of a won leg; 0 none

    void addLeg(qint64 points, qint64 darts, const QString& gridText) {
        Points += points;
        Darts += darts;
        addVisitClasses(gridText, Classes);
    }
    // Kept apart from addLeg because lost legs add points and darts but must not touch the bests.
    // ApplyCountyPlayerFigures calls it for won legs only.
    void addBests(int best, int bestLeg) {
        Best = std::max(Best, best);
        // As 0 stands for no won leg, it must not win the comparison for the fewest: the inputs 0,
        // 18, 15 and 21 leave 15.
        if (bestLeg > 0 && (BestLeg == 0 || bestLeg < BestLeg)) BestLeg = bestLeg;
    }
    // Overwrites the seven fields and adds to nothing, so whatever the record held in them before
    // is gone.
    void storeIn(TBackupRec& r) const {
        r.FTotalPoints = qint32(Points);
        r.FTotalDarts = qint32(Darts);
        r.FTons = Classes.Tons;
        r.FTonPlus = Classes.TonPlus;
        r.FMaximums = Classes.Maxs;
        r.FHighestOutshot = Best;
        r.FBestLeg = BestLeg;
    }
};

}  // namespace

void MakeRunningMatchFigures(const QSqlDatabase& db, TBackupRec& Rec) {
    // From the side's stored legs, whatever their figure columns hold: a
    // match begun under another meaning goes on from its legs.
    KsmNativeStatement q(db, QStringLiteral("SELECT FTotalInLeg, FDartsUsed, GridText, FHighestOutshot, FBestLeg "
                                            "FROM SavedLegs WHERE FMatchId = ? AND FScoreside = ? AND FLegNum < ?"));
    // Strictly earlier legs are read, so Rec's own leg is not counted twice if it is already
    // stored. The filter is by side and not by player.
    q.query({Rec.FMatchId, static_cast<int>(Rec.FScoreside), Rec.FLegNum});
    CountyFigures side;
    // The current leg comes from Rec itself. With earlier legs of 501 points in 18 darts and 420
    // in 15, a leg of 501 in 21 makes 1422 points and 54 darts.
    side.addLeg(Rec.FTotalInLeg, Rec.FDartsUsed, Rec.GridText);
    // Rec's two bests are input as well as output, so they must be set before the call; a higher
    // checkout or a shorter leg from an earlier row replaces them.
    side.addBests(Rec.FHighestOutshot, Rec.FBestLeg);
    while (q.next()) {
        side.addLeg(q.integer(0), q.integer(1), q.text(2));
        side.addBests(int(q.integer(3)), int(q.integer(4)));
    }
    side.storeIn(Rec);
}

void ApplyCountyPlayerFigures(const QList<TBackupRec>& MatchRows, TBackupRec& Row) {
    // Other rows keep the figures they came with.
    if (!IsCountyRow(Row)) return;
    CountyFigures own;
    for (const TBackupRec& r : MatchRows) {
        // Keeps the player's own legs on this side up to and including the row's leg. The row's
        // leg counts only if MatchRows contains it, since Row itself is not added.
        if (r.FScoreside != Row.FScoreside || r.FPlayerId != Row.FPlayerId || r.FLegNum > Row.FLegNum) continue;
        own.addLeg(r.FTotalInLeg, r.FDartsUsed, r.GridText);
        // Lost legs have already given their points, darts and classes above and stop here, as
        // does a leg without a text, which has no last visit to read.
        if (r.FPointsLeft != 0 || r.GridText.isEmpty()) continue;
        // A won leg: its last visit is the checkout, its darts the leg's.
        const QList<int> visits = GridTextScoreValues(r.GridText);
        // A won leg whose visits end in 40 offers a checkout of 40, and its darts compete for the
        // shortest leg.
        own.addBests(visits.isEmpty() ? 0 : visits.last(), r.FDartsUsed);
    }
    own.storeIn(Row);
}

// ---- changes ----------------------------------------------------------------------

void RecountVisitClasses(const QSqlDatabase& db) {
    // Every match that has rows, logged or not, each on its own.
    TSavedLegsRecount recount(db);
    // The ids are collected in full before the first match is rewritten, and one recount object
    // serves them all, so its two statements are reused.
    for (int m : SavedLegMatchIds(db)) recount.RecountMatch(m);
}

// RecountMatch reads the columns by position, 0 for ID up to 12 for FMaximums, so a change to this
// SELECT must be carried over to those numbers. The sort by leg is what makes the counts run in
// playing order.
TSavedLegsRecount::TSavedLegsRecount(const QSqlDatabase& db)
    : m_read(std::make_unique<KsmNativeStatement>(
          db, QStringLiteral("SELECT ID, FScoreside, FLegNum, FPlayerId, GridText, FPointsLeft, FDartsUsed, "
                             "FTotalInLeg, FHighestOutshot, FGameFormat, FTons, FTonPlus, FMaximums "
                             "FROM SavedLegs WHERE FMatchId = ? ORDER BY FLegNum, FScoreside, ID"))),
      m_write(std::make_unique<KsmNativeStatement>(
          db, QStringLiteral("UPDATE SavedLegs SET FTons=?, FTonPlus=?, FMaximums=? WHERE ID=?"))) {}

// Defined here, where KsmNativeStatement is a complete type, as destroying the unique_ptr members
// requires.
TSavedLegsRecount::~TSavedLegsRecount() = default;

QList<TBackupRec> TSavedLegsRecount::RecountMatch(int MatchId) {
    struct Change {
        qint64 Id;
        VisitClassCounts Running;
    };
    // One running total per side. They are not reset between legs, so a row gets the counts of the
    // match up to and including its leg.
    VisitClassCounts sides[2];
    QList<TBackupRec> rows;
    // Changes are gathered and written after the loop, so no row is updated while the SELECT is
    // still being stepped through.
    QList<Change> changes;
    KsmNativeStatement& q = m_read->query({MatchId});
    while (q.next()) {
        TBackupRec r;
        r.FMatchId = MatchId;
        r.FScoreside = static_cast<TScoreside>(q.integer(1));
        r.FLegNum = int(q.integer(2));
        r.FPlayerId = int(q.integer(3));
        r.GridText = q.text(4);
        r.FPointsLeft = int(q.integer(5));
        r.FDartsUsed = int(q.integer(6));
        r.FTotalInLeg = int(q.integer(7));
        r.FHighestOutshot = int(q.integer(8));
        r.FGameFormat = int(q.integer(9));
        // Any side other than 1 falls to index 0, which keeps the index inside the array.
        VisitClassCounts& c = sides[q.integer(1) == 1 ? 1 : 0];
        // With a 100 in leg 1 and a 100 and a 180 in leg 2, the first row gets one ton, the second
        // two tons and one maximum.
        addVisitClasses(r.GridText, c);
        // A count stored as anything but that whole number is written again.
        const auto same = [&](int column, int count) {
            return q.value(column) == QVariant(qlonglong(count));
        };
        // The counts are copied into the change, so later legs that raise c do not alter it. Rows
        // already right cost no write.
        if (!same(10, c.Tons) || !same(11, c.TonPlus) || !same(12, c.Maxs)) changes.append({q.integer(0), c});
        // The returned row carries the new counts whether or not it had to be rewritten; fields
        // not selected keep their defaults.
        r.FTons = c.Tons;
        r.FTonPlus = c.TonPlus;
        r.FMaximums = c.Maxs;
        rows.append(std::move(r));
    }
    for (const Change& ch : changes)
        m_write->run({ch.Running.Tons, ch.Running.TonPlus, ch.Running.Maxs, ch.Id});
    return rows;
}

void SetSavedLegCounts(const QSqlDatabase& db, qint64 Id, int LegsWon, int SetsWon) {
    // Id is the row's own key, as SavedLegOutcomes returns it, so one side of one leg changes.
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FLegsWon=?, FSetsWon=? WHERE ID=?"),
            {LegsWon, SetsWon, Id});
}

void MakeSavedLegsLegPlay(const QSqlDatabase& db, int MatchId, int BestOfLegs) {
    // Both won counts go to 0 in every row of the match, so counts per leg have to be written
    // again afterwards, which SetSavedLegCounts does row by row.
    ExecSql(db,
            QStringLiteral(
                "UPDATE SavedLegs SET FIsSetActive=0, FBestOfLegs=?, FBestOfSets=0, FGameType=?, FSetsWon=0, "
                "FLegsWon=0 WHERE FMatchId=?"),
            {BestOfLegs, static_cast<int>(gtLegMatch), MatchId});
}

void MakeSavedLegsSetPlay(const QSqlDatabase& db, int MatchId, int BestOfLegs, int BestOfSets) {
    // Unlike the change to leg play, this leaves FLegsWon and FSetsWon as they stand.
    ExecSql(db,
            QStringLiteral("UPDATE SavedLegs SET FIsSetActive=1, FBestOfLegs=?, FBestOfSets=?, FGameType=? "
                           "WHERE FMatchId=?"),
            {BestOfLegs, BestOfSets, static_cast<int>(gtSetMatch), MatchId});
}

void SetSavedLegsBestOfLegs(const QSqlDatabase& db, int MatchId, int BestOfLegs) {
    // The game type, the set figures and the won counts are not touched.
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FBestOfLegs=? WHERE FMatchId=?"), {BestOfLegs, MatchId});
}

void DeleteSavedLegsFrom(const QSqlDatabase& db, int MatchId, int LegNum) {
    // The given leg goes too: LegNum 4 in a match of six removes legs 4, 5 and 6 for both sides.
    ExecSql(db, QStringLiteral("DELETE FROM SavedLegs WHERE FMatchId=? AND FLegNum>=?"), {MatchId, LegNum});
}

void DeleteSavedLegsOfMatch(const QSqlDatabase& db, int MatchId) {
    ExecSql(db, QStringLiteral("DELETE FROM SavedLegs WHERE FMatchId=?"), {MatchId});
}

void RenameTeamInSavedLegs(const QSqlDatabase& db, const QString& OldName, const QString& NewName) {
    // The length column is stored beside the name and has to change with it; the count is in
    // UTF-16 units, as QString measures.
    const int len = static_cast<int>(NewName.length());
    // COLLATE BINARY makes the match exact, so renaming "Lions" leaves rows with "lions" alone. No
    // match id limits it: the rows of all matches are changed.
    ExecSql(db,
            QStringLiteral(
                "UPDATE SavedLegs SET FCountry = ?, FCountryLen = ? WHERE FCountry = ? COLLATE BINARY"),
            {NewName, len, OldName});
    // A team's name can also stand in the player name column, so the same change is made there,
    // again with its length.
    ExecSql(
        db,
        QStringLiteral(
            "UPDATE SavedLegs SET FPlayerName = ?, FPlayerNameLen = ? WHERE FPlayerName = ? COLLATE BINARY"),
        {NewName, len, OldName});
}
