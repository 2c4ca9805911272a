// The full statistics rebuild (menu Rebuild) on a copy of the club's
// database against the sqlite3 program doing the same job on another copy:
// the statistics rows with negative darts or points dropped, the running
// visit classes of every stored leg recounted from its grid text and
// written where they change, the checkouts of matches the log no longer
// holds dropped, then the statistics and checkout rows of every singles,
// pairs and team-of-four match made again from its legs, each written where
// it changes: a pair's players credited with the visits they threw in turn;
// a team's players found by the play order in their side's stored team
// entry (the deciding leg's in the match's tie-break record), each credited
// the checkouts of the legs he won and, beside his best checkout, the
// figures of his own statistics row of the match, as the rebuild takes
// them. The generated database holds no match of another kind (county,
// super league, celtic cup, six nations, cricket), whose rows the script
// does not make: the check below would find them apart.
//
// Paired run by run: each iteration times the program on a fresh copy, then
// the script on another, so both meet the same moments of a busy machine.
// FullRebuild/Sqlite3, beside, is the script alone and checks once that
// both leave the same rows. The rebuild runs as the menu runs it, on the
// bar of a shown window; its wait is shown beside its ratio: the bar's
// first paint, the longest time between two, and the longest time the
// event loop did not turn (inside a statement, or while the run's commit
// is on a thread of its own, the bar alone is repainted: every other
// window stands still). The generated file holds its derived rows as the
// rebuild makes them: its rebuild writes nothing. FullRebuild/Damaged
// rebuilds a copy whose every derived row is off, so that every one is
// written and the run outgrows the connection's cache; its longest wait
// without a paint and without a turn of the loop are the targets. The
// script's work grows with the legs: it reads each leg's grid text once,
// and a table of every visit looked up by leg grew 14.7 times for ten
// times the matches.

#include "BenchBarPaints.h"
#include "BenchEnv.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "data/db/KsmSql.h"
#include "data/stats/drtRebuildStats.h"
#include "data/ui/KsmRebuildBar.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>
#include <QSqlQuery>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The script: the rebuild's job in the order the rebuild does it, each
// step over all matches at once.
const char* const kScript =
    // The cache the program's connection has (KsmConnection).
    "PRAGMA cache_size = -32768;\n"
    "BEGIN;\n"
    // Rows an undo drove below zero go first: a team player's figures are
    // read from his row.
    "DELETE FROM SingleStats WHERE Deror < 0 OR Points < 0;\n"
    // The figures of each leg from its grid text, in one pass over the legs
    // (the scores: the pieces between ';' before an '@', split as a JSON
    // array, the first of each two a score, an empty piece none): its
    // visits of each class, and its last visit (its place, counted from 0,
    // and its score). A table of every visit, looked up by leg, grew far
    // faster than the legs.
    "CREATE TEMP TABLE LegFigures (Id INTEGER PRIMARY KEY, T, P, M, LastKey, LastScore);\n"
    "INSERT INTO LegFigures SELECT L.ID, COALESCE(SUM(CAST(J.value AS INTEGER) BETWEEN 100 AND 139), 0),"
    " COALESCE(SUM(CAST(J.value AS INTEGER) BETWEEN 140 AND 179), 0), COALESCE(SUM(CAST(J.value AS INTEGER) = 180), 0),"
    // The only max() of the statement: the score is the one of its row.
    " max(J.key), CAST(J.value AS INTEGER) FROM SavedLegs AS L LEFT JOIN json_each('[\"' || replace(replace(replace(substr(L.GridText, 1,"
    " instr(L.GridText || '@', '@') - 1), '\\', '\\\\'), '\"', '\\\"'), ';', '\",\"') || '\"]') AS J"
    " ON J.key % 2 = 0 AND J.value <> '' GROUP BY L.ID ORDER BY L.ID;\n"
    // The running classes of each side of each match.
    "CREATE TEMP TABLE Classes AS SELECT ID,"
    " SUM(T) OVER W AS Tons, SUM(P) OVER W AS TonPlus, SUM(M) OVER W AS Maxs FROM ("
    "  SELECT L.ID, L.FMatchId, L.FLegNum, L.FScoreside, F.T, F.P, F.M FROM SavedLegs AS L JOIN LegFigures AS F"
    "  ON F.Id = L.ID)"
    " WINDOW W AS (PARTITION BY FMatchId, FScoreside = 1 ORDER BY FLegNum, FScoreside, ID);\n"
    "UPDATE SavedLegs SET FTons = C.Tons, FTonPlus = C.TonPlus, FMaximums = C.Maxs FROM Classes AS C"
    " WHERE SavedLegs.ID = C.ID AND (FTons IS NOT C.Tons OR FTonPlus IS NOT C.TonPlus OR FMaximums IS NOT C.Maxs);\n"
    // The singles matches (not cricket, not county, super league or celtic cup).
    "CREATE TEMP TABLE Singles AS SELECT ID, TheDate FROM Matchlog WHERE Matchtype = 0 AND GameType NOT IN (3, 5, 6, 8);\n"
    // The pairs matches (not cricket): the left pair of the first leg row,
    // the right pair of the last, their players in slots 1, 2 (left) and 3,
    // 4 (right), and the legs played (the last row's leg).
    "CREATE TEMP TABLE PairsMatches AS SELECT ID, TheDate FROM Matchlog WHERE Matchtype = 1 AND GameType <> 8;\n"
    "CREATE TEMP TABLE PairSides AS SELECT M.ID AS MatchId,"
    " (SELECT FPlayerId FROM SavedLegs WHERE FMatchId = M.ID ORDER BY FLegNum, FScoreside, ID LIMIT 1) AS LeftPair,"
    " (SELECT FPlayerId FROM SavedLegs WHERE FMatchId = M.ID ORDER BY FLegNum DESC, FScoreside DESC, ID DESC LIMIT 1)"
    "  AS RightPair,"
    " (SELECT FLegNum FROM SavedLegs WHERE FMatchId = M.ID ORDER BY FLegNum DESC, FScoreside DESC, ID DESC LIMIT 1)"
    "  AS LegsPlayed FROM PairsMatches AS M WHERE EXISTS (SELECT 1 FROM SavedLegs WHERE FMatchId = M.ID);\n"
    "CREATE TEMP TABLE PairSlots AS"
    " SELECT MatchId, 1 AS Slot, P.Player1 AS PlayerId, LegsPlayed FROM PairSides JOIN Pairs AS P ON P.ID = LeftPair"
    " UNION ALL SELECT MatchId, 2, P.Player2, LegsPlayed FROM PairSides JOIN Pairs AS P ON P.ID = LeftPair"
    " UNION ALL SELECT MatchId, 3, P.Player1, LegsPlayed FROM PairSides JOIN Pairs AS P ON P.ID = RightPair"
    " UNION ALL SELECT MatchId, 4, P.Player2, LegsPlayed FROM PairSides JOIN Pairs AS P ON P.ID = RightPair;\n"
    // Each pairs checkout looks its slot up.
    "CREATE INDEX temp.PairSlotsSlot ON PairSlots (MatchId, Slot);\n"
    // Each visit of a pairs leg to its thrower's slot: the pair's first and
    // second player in turn; a checkout visit counts only the darts used.
    "CREATE TEMP TABLE PairVisits AS SELECT MatchId,"
    " CASE WHEN FScoreside = 1 THEN 3 ELSE 1 END + (row_number() OVER (PARTITION BY Leg ORDER BY I) - 1) % 2 AS Slot,"
    " Score, FLegNum, FScoreside, Leg, FLegsWon, Out, FDartsUsed FROM (SELECT L.FMatchId AS MatchId, J.key AS I,"
    " CAST(J.value AS INTEGER) AS Score, L.FLegNum, L.FScoreside, L.ID AS Leg, L.FLegsWon, L.FDartsUsed,"
    " L.FPointsLeft = 0 AND J.key = F.LastKey AS Out"
    " FROM PairsMatches AS M CROSS JOIN SavedLegs AS L ON L.FMatchId = M.ID JOIN LegFigures AS F ON F.Id = L.ID,"
    " json_each('[\"' || replace(replace(replace(substr(L.GridText, 1,"
    " instr(L.GridText || '@', '@') - 1), '\\', '\\\\'), '\"', '\\\"'), ';', '\",\"') || '\"]') AS J"
    " WHERE J.key % 2 = 0 AND J.value <> '');\n"
    "CREATE INDEX temp.PairVisitsSlot ON PairVisits (MatchId, Slot, FLegNum, FScoreside, Leg);\n"
    "CREATE TEMP TABLE PairFigures AS SELECT MatchId, Slot, SUM(Score) AS Points,"
    " SUM(CASE WHEN Out AND FDartsUsed % 3 <> 0 THEN FDartsUsed % 3 ELSE 3 END) AS Deror,"
    " SUM(Score >= 100 AND Score < 140) AS Tons, SUM(Score >= 140 AND Score < 180) AS TonPlus,"
    " SUM(Score = 180) AS Maxs, max(0, MAX(CASE WHEN Out THEN Score ELSE 0 END)) AS BestShot,"
    " (SELECT P.FLegsWon FROM PairVisits AS P WHERE P.MatchId = V.MatchId AND P.Slot = V.Slot"
    "  ORDER BY P.FLegNum DESC, P.FScoreside DESC, P.Leg DESC LIMIT 1) AS LegsWon"
    " FROM PairVisits AS V GROUP BY MatchId, Slot;\n"
    // The team-of-four matches (not cricket).
    "CREATE TEMP TABLE TeamMatches AS SELECT ID, TheDate FROM Matchlog WHERE Matchtype = 2 AND GameType = 2;\n"
    // Each team entry's players by number, as the rebuild loads them: four,
    // five with a reserve; one no longer registered as none (0).
    "CREATE TEMP TABLE EntryPlayers AS SELECT E.ID AS Entry, N.N, COALESCE(P.ID, 0) AS PlayerId"
    " FROM FourPersTeam AS E JOIN (SELECT 1 AS N UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4"
    "  UNION ALL SELECT 5) AS N LEFT JOIN Players AS P ON P.ID = CASE N.N WHEN 1 THEN E.Player1"
    "  WHEN 2 THEN E.Player2 WHEN 3 THEN E.Player3 WHEN 4 THEN E.Player4 ELSE E.Player5 END"
    " WHERE N.N <= CASE WHEN COALESCE(E.Player5, 0) = 0 THEN 4 ELSE 5 END;\n"
    "CREATE INDEX temp.EntryPlayersNo ON EntryPlayers (Entry, N);\n"
    // The numbers of the players of each of the 16 games, and each match's
    // deciding-leg players.
    "CREATE TEMP TABLE TeamGames AS SELECT MatchNo, COALESCE(Player1, 0) AS Player1, COALESCE(Player2, 0) AS Player2"
    " FROM TeamPlayorder AS T WHERE ID = (SELECT MIN(ID) FROM TeamPlayorder WHERE MatchNo = T.MatchNo);\n"
    "CREATE TEMP TABLE Deciding AS SELECT MatchId, COALESCE(Player1, 0) AS Player1, COALESCE(Player2, 0) AS Player2"
    " FROM TeamMatchLog AS T WHERE ID = (SELECT MIN(ID) FROM TeamMatchLog WHERE MatchId = T.MatchId);\n"
    "CREATE INDEX temp.DecidingMatch ON Deciding (MatchId);\n"
    // Each leg row of a team match: its side (1 the right), the number the
    // play order gives its side in the leg's game, its player (that number
    // of the row's entry; in a leg above 16 the side's deciding-leg player)
    // and the checkout of a won leg (its last visit).
    "CREATE TEMP TABLE TeamRows AS SELECT Leg, MatchId, FLegNum, FScoreside, Side, Won, FDartsUsed, FGameFormat,"
    " Checkout, N, CASE WHEN FLegNum <= 16"
    "  THEN COALESCE((SELECT PlayerId FROM EntryPlayers AS E WHERE E.Entry = R.Entry AND E.N = R.N), 0)"
    "  ELSE COALESCE((SELECT CASE WHEN R.Side = 1 THEN Player2 ELSE Player1 END FROM Deciding AS D"
    "   WHERE D.MatchId = R.MatchId), 0) END AS PlayerId"
    " FROM (SELECT L.ID AS Leg, L.FMatchId AS MatchId, L.FLegNum, L.FScoreside,"
    "  CASE WHEN L.FScoreside = 1 THEN 1 ELSE 0 END AS Side, L.FPlayerId AS Entry, L.FPointsLeft = 0 AS Won,"
    "  L.FDartsUsed, L.FGameFormat, CASE WHEN L.FPointsLeft = 0"
    "   THEN COALESCE((SELECT LastScore FROM LegFigures WHERE Id = L.ID), 0) ELSE 0 END AS Checkout,"
    "  COALESCE((SELECT CASE WHEN L.FScoreside = 1 THEN Player2 ELSE Player1 END FROM TeamGames"
    "   WHERE MatchNo = CASE WHEN L.FLegNum % 16 = 0 THEN 16 ELSE L.FLegNum % 16 END), 0) AS N"
    "  FROM TeamMatches AS M JOIN SavedLegs AS L ON L.FMatchId = M.ID) AS R;\n"
    // The eight places of a match, 1 to 4 the left side's numbers, 5 to 8
    // the right's: each the player of the last game (up to 16) its number
    // played.
    "CREATE TEMP TABLE TeamSlots AS SELECT MatchId, Slot, PlayerId FROM (SELECT MatchId, Side * 4 + N AS Slot, PlayerId,"
    " row_number() OVER (PARTITION BY MatchId, Side * 4 + N ORDER BY FLegNum DESC, FScoreside DESC, Leg DESC) AS Last"
    " FROM TeamRows WHERE FLegNum <= 16 AND N BETWEEN 1 AND 4) WHERE Last = 1;\n"
    "CREATE INDEX temp.TeamSlotsPlayer ON TeamSlots (MatchId, PlayerId, Slot);\n"
    // Each place's best checkout: of the won legs of its games and, for the
    // deciding leg, of the place of its side that holds the leg's player.
    "CREATE TEMP TABLE TeamBest AS SELECT MatchId, Slot, max(0, MAX(Checkout)) AS Best FROM (SELECT R.MatchId,"
    " R.Checkout, CASE WHEN R.FLegNum <= 16 THEN CASE WHEN R.N BETWEEN 1 AND 4 THEN R.Side * 4 + R.N ELSE 0 END"
    "  WHEN R.PlayerId > 0 THEN COALESCE((SELECT MAX(S.Slot) FROM TeamSlots AS S WHERE S.MatchId = R.MatchId"
    "   AND S.PlayerId = R.PlayerId AND S.Slot BETWEEN R.Side * 4 + 1 AND R.Side * 4 + 4), 0) ELSE 0 END AS Slot"
    " FROM TeamRows AS R WHERE R.Won) WHERE Slot > 0 GROUP BY MatchId, Slot;\n"
    // Each place's figures: those of the first statistics row of the match
    // of the player of that number of the side's entry (the left's named
    // by the first leg row, the right's by the last).
    "CREATE TEMP TABLE TeamSides AS SELECT M.ID AS MatchId,"
    " (SELECT FPlayerId FROM SavedLegs WHERE FMatchId = M.ID ORDER BY FLegNum, FScoreside, ID LIMIT 1) AS LeftEntry,"
    " (SELECT FPlayerId FROM SavedLegs WHERE FMatchId = M.ID ORDER BY FLegNum DESC, FScoreside DESC, ID DESC LIMIT 1)"
    "  AS RightEntry FROM TeamMatches AS M WHERE EXISTS (SELECT 1 FROM SavedLegs WHERE FMatchId = M.ID);\n"
    "CREATE TEMP TABLE TeamFigures AS SELECT S.MatchId, Sd.Side * 4 + E.N AS Slot,"
    " (SELECT ID FROM SingleStats WHERE PlayerId = E.PlayerId AND MatchId = S.MatchId ORDER BY ID LIMIT 1) AS StatsRow"
    " FROM TeamSides AS S JOIN (SELECT 0 AS Side UNION ALL SELECT 1) AS Sd"
    " JOIN EntryPlayers AS E ON E.Entry = CASE Sd.Side WHEN 0 THEN S.LeftEntry ELSE S.RightEntry END AND E.N <= 4;\n"
    // Each side's row: its first leg's player, if still registered.
    "CREATE TEMP TABLE WantedStats AS SELECT * FROM (SELECT S.FMatchId AS MatchId,"
    " (SELECT FPlayerId FROM SavedLegs WHERE FMatchId = S.FMatchId AND FScoreside = S.FScoreside"
    "  ORDER BY FLegNum, ID LIMIT 1) AS PlayerId,"
    " SUM(S.FTotalInLeg) AS Points, SUM(S.FDartsUsed) AS Deror, COUNT(*) AS LegsPlayed,"
    " SUM(S.FPointsLeft = 0) AS LegsWon, max(0, COALESCE(MAX(S.FHighestOutshot), 0)) AS BestShot,"
    " (SELECT FTons FROM SavedLegs WHERE FMatchId = S.FMatchId AND FScoreside = S.FScoreside"
    "  ORDER BY FLegNum DESC, ID DESC LIMIT 1) AS Tons,"
    " (SELECT FTonPlus FROM SavedLegs WHERE FMatchId = S.FMatchId AND FScoreside = S.FScoreside"
    "  ORDER BY FLegNum DESC, ID DESC LIMIT 1) AS TonPlus,"
    " (SELECT FMaximums FROM SavedLegs WHERE FMatchId = S.FMatchId AND FScoreside = S.FScoreside"
    "  ORDER BY FLegNum DESC, ID DESC LIMIT 1) AS Maxs, NULL AS PlayerType, NULL AS MatchType"
    " FROM SavedLegs AS S JOIN Singles ON Singles.ID = S.FMatchId WHERE S.FScoreside IN (0, 1)"
    " GROUP BY S.FMatchId, S.FScoreside) WHERE PlayerId IN (SELECT ID FROM Players)"
    // Each pair player's row, if still registered.
    " UNION ALL SELECT S.MatchId, S.PlayerId, COALESCE(F.Points, 0), COALESCE(F.Deror, 0), S.LegsPlayed,"
    " COALESCE(F.LegsWon, 0), COALESCE(F.BestShot, 0), COALESCE(F.Tons, 0), COALESCE(F.TonPlus, 0),"
    " COALESCE(F.Maxs, 0), NULL, NULL FROM PairSlots AS S LEFT JOIN PairFigures AS F"
    " ON F.MatchId = S.MatchId AND F.Slot = S.Slot WHERE S.PlayerId IN (SELECT ID FROM Players)"
    // Each team place's row, if its player is still registered; a player
    // in two places keeps the later.
    " UNION ALL SELECT T.MatchId, T.PlayerId, COALESCE(St.Points, 0), COALESCE(St.Deror, 0),"
    " COALESCE(St.LegsPlayed, 0), COALESCE(St.LegsWon, 0), COALESCE(B.Best, 0), COALESCE(St.Tons, 0),"
    " COALESCE(St.TonPlus, 0), COALESCE(St.Maxs, 0), NULL, NULL FROM TeamSlots AS T"
    " LEFT JOIN TeamFigures AS F ON F.MatchId = T.MatchId AND F.Slot = T.Slot"
    " LEFT JOIN SingleStats AS St ON St.ID = F.StatsRow"
    " LEFT JOIN TeamBest AS B ON B.MatchId = T.MatchId AND B.Slot = T.Slot"
    " WHERE T.PlayerId > 0 AND T.PlayerId IN (SELECT ID FROM Players)"
    " AND T.Slot = (SELECT MAX(Slot) FROM TeamSlots WHERE MatchId = T.MatchId AND PlayerId = T.PlayerId);\n"
    // A row that already is as wanted stays; the others are written again.
    "CREATE TEMP TABLE StatsToWrite AS SELECT * FROM WantedStats AS W WHERE NOT EXISTS (SELECT 1 FROM SingleStats AS T"
    " WHERE T.MatchId = W.MatchId AND T.PlayerId = W.PlayerId AND T.Points IS W.Points AND T.Deror IS W.Deror"
    " AND T.LegsPlayed IS W.LegsPlayed AND T.LegsWon IS W.LegsWon AND T.Tons IS W.Tons AND T.TonPlus IS W.TonPlus"
    " AND T.Maxs IS W.Maxs AND T.BestShot IS W.BestShot AND T.PlayerType IS W.PlayerType"
    " AND T.MatchType IS W.MatchType)"
    " OR (SELECT COUNT(*) FROM SingleStats AS T WHERE T.MatchId = W.MatchId AND T.PlayerId = W.PlayerId) <> 1;\n"
    "DELETE FROM SingleStats WHERE (MatchId, PlayerId) IN (SELECT MatchId, PlayerId FROM StatsToWrite);\n"
    "INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot,"
    " PlayerType, MatchType) SELECT MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs,"
    " BestShot, PlayerType, MatchType FROM StatsToWrite ORDER BY MatchId, PlayerId;\n"
    // The checkouts of matches the log no longer holds go.
    "DELETE FROM DartsOut WHERE MatchType IN (0, 1, 2) AND MatchId NOT IN (SELECT ID FROM Matchlog)"
    " AND EXISTS (SELECT 1 FROM Matchlog);\n"
    // The checkouts: one a won leg of a registered player, with the time its
    // leg's checkout was stored with (else the match's date).
    "CREATE TEMP TABLE Times AS SELECT MatchId, LegNum, TheDate FROM DartsOut AS D WHERE MatchType IN (0, 1, 2)"
    " AND ID = (SELECT MIN(ID) FROM DartsOut WHERE MatchId = D.MatchId AND LegNum = D.LegNum AND MatchType IN (0, 1, 2)"
    " AND TheDate IS NOT NULL AND TheDate <> '');\n"
    "CREATE INDEX temp.TimesLeg ON Times (MatchId, LegNum);\n"
    "CREATE TEMP TABLE WantedOut AS SELECT L.FPlayerId AS PlayerId, L.FDartsUsed AS Deror,"
    " (SELECT LastScore FROM LegFigures WHERE Id = L.ID) AS Outshot, L.FGameFormat AS LegFormat,"
    " 0 AS MatchType, P.PlayerType AS PlayerType, L.FLegNum AS LegNum,"
    " COALESCE((SELECT TheDate FROM Times WHERE MatchId = L.FMatchId AND LegNum = L.FLegNum), Singles.TheDate) AS TheDate,"
    " L.FMatchId AS MatchId, L.ID AS Leg FROM SavedLegs AS L JOIN Singles ON Singles.ID = L.FMatchId"
    " JOIN Players AS P ON P.ID = L.FPlayerId WHERE L.FPointsLeft = 0"
    // A pair's won leg: the pair's row, of the player type of the left
    // pair's second player or the right pair's first.
    " UNION ALL SELECT L.FPlayerId, L.FDartsUsed, (SELECT LastScore FROM LegFigures WHERE Id = L.ID),"
    " L.FGameFormat, 1, COALESCE((SELECT P.PlayerType FROM PairSlots AS S JOIN Players AS P ON P.ID = S.PlayerId"
    "  WHERE S.MatchId = L.FMatchId AND S.Slot = CASE WHEN L.FScoreside = 1 THEN 3 ELSE 2 END), 0), L.FLegNum,"
    " COALESCE((SELECT TheDate FROM Times WHERE MatchId = L.FMatchId AND LegNum = L.FLegNum), M.TheDate),"
    " L.FMatchId, L.ID FROM SavedLegs AS L JOIN PairsMatches AS M ON M.ID = L.FMatchId WHERE L.FPointsLeft = 0"
    // A team's won leg: the row of the leg's player, if still registered.
    " UNION ALL SELECT R.PlayerId, R.FDartsUsed, R.Checkout, R.FGameFormat, 2, P.PlayerType, R.FLegNum,"
    " COALESCE((SELECT TheDate FROM Times WHERE MatchId = R.MatchId AND LegNum = R.FLegNum), M.TheDate),"
    " R.MatchId, R.Leg FROM TeamRows AS R JOIN TeamMatches AS M ON M.ID = R.MatchId"
    " JOIN Players AS P ON P.ID = R.PlayerId WHERE R.Won;\n"
    // A match whose checkouts already are these stays; a match that should
    // have none loses those it has.
    "CREATE INDEX temp.WantedOutMatch ON WantedOut (MatchId);\n"
    "CREATE TEMP TABLE OutToWrite AS SELECT ID AS MatchId FROM Matchlog AS M"
    " WHERE (SELECT group_concat(Row, '|') FROM (SELECT quote(LegNum) || quote(PlayerId) || quote(Deror)"
    "  || quote(Outshot) || quote(LegFormat) || quote(MatchType) || quote(PlayerType) || quote(TheDate) AS Row"
    "  FROM WantedOut WHERE MatchId = M.ID ORDER BY Row))"
    " IS NOT (SELECT group_concat(Row, '|') FROM (SELECT quote(LegNum) || quote(PlayerId) || quote(Deror)"
    "  || quote(Outshot) || quote(LegFormat) || quote(MatchType) || quote(PlayerType) || quote(TheDate)"
    "  || CASE WHEN Comments IS NULL THEN '' ELSE '!' END AS Row FROM DartsOut"
    "  WHERE MatchId = M.ID AND MatchType IN (0, 1, 2) ORDER BY Row));\n"
    "DELETE FROM DartsOut WHERE MatchType IN (0, 1, 2) AND MatchId IN (SELECT MatchId FROM OutToWrite);\n"
    "INSERT INTO DartsOut (Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, MatchId, MatchType, LegNum)"
    " SELECT Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, MatchId, MatchType, LegNum FROM WantedOut"
    " WHERE MatchId IN (SELECT MatchId FROM OutToWrite) ORDER BY MatchId, Leg;\n"
    "COMMIT;\n";

// The rows the program's rebuild left in the file `path` for the team
// matches: their players' statistics rows and checkouts. The check of the
// same rows covers them only when there are some.
int teamRows(BenchEnv& env, const QString& path) {
    int rows = 0;
    {
        QSqlDatabase db = env.openRaw(QStringLiteral("team.ksm"));
        RawExec(db, QStringLiteral("ATTACH DATABASE '%1' AS r").arg(path));
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM r.SingleStats WHERE MatchId IN %1) + (SELECT COUNT(*) "
                              "FROM r.DartsOut WHERE MatchType = 2 AND MatchId IN %1)")
                   .arg(QStringLiteral("(SELECT ID FROM r.Matchlog WHERE Matchtype = 2 AND GameType = 2)")));
        rows = q.next() ? q.value(0).toInt() : 0;
    }
    env.closeRaw();
    return rows;
}

// The program's rebuild on the file `path` (a copy of the club's database),
// run as the menu runs it, on a bar of a shown window: its seconds, the
// seconds to the bar's first paint, the longest time between two and the
// longest the event loop did not turn (BenchBarPaints.h); -1 seconds when it
// failed or left a match out.
struct TRebuildRun {
    double Seconds = -1, FirstProgress = 0, LongestGap = 0, LongestHold = 0;
};

TRebuildRun rebuildOnce(BenchEnv& env, const QString& name, benchmark::State* timed = nullptr) {
    TRebuildRun run;
    env.openSharedFile(name);
    QWidget window;
    auto* bar = new QProgressBar(&window);
    window.resize(400, 60);
    window.show();
    QCoreApplication::processEvents();
    const auto start = Clock::now();
    if (timed) timed->ResumeTiming();
    bool ok = false;
    {
        TBenchBarPaints paints;
        try {
            ok = RebuildAllStatsOnBar(bar).isEmpty();
        } catch (const DbError&) {
            ok = false;
        }
        paints.End();
        run.FirstProgress = paints.FirstSeconds();
        run.LongestGap = paints.LongestFreezeSeconds();
        run.LongestHold = paints.LongestHoldSeconds();
    }
    if (timed) timed->PauseTiming();
    run.Seconds = SecondsSince(start);
    env.closeShared();
    MaskDatabaseHeader(env.path(name), true);
    if (!ok) run.Seconds = -1;
    return run;
}

// Rows of SavedLegs, SingleStats and DartsOut the two files do not share
// (ids aside for the two rewritten tables), and the difference of their
// numbers of rows (a row twice in one file and once in the other).
int rowsApart(BenchEnv& env, const QString& a, const QString& b) {
    int differ = 0;
    {
        QSqlDatabase check = env.openRaw(QStringLiteral("check.ksm"));
        RawExec(check, QStringLiteral("ATTACH DATABASE '%1' AS a").arg(a));
        RawExec(check, QStringLiteral("ATTACH DATABASE '%1' AS b").arg(b));
        for (const char* table : {"SavedLegs", "SingleStats", "DartsOut"}) {
            QSqlQuery q(check);
            q.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM a.%1) - (SELECT COUNT(*) FROM b.%1)")
                       .arg(QLatin1String(table)));
            const int n = q.next() ? q.value(0).toInt() : 1;
            if (n != 0) std::fprintf(stderr, "%s: %d rows more in a\n", table, n);
            differ += std::abs(n);
        }
        for (const QString& cols :
             {QStringLiteral("ID, FTons, FTonPlus, FMaximums FROM %1.SavedLegs"),
              QStringLiteral("MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot, "
                             "PlayerType, MatchType FROM %1.SingleStats"),
              QStringLiteral("PlayerId, Deror, Outshot, LegFormat, MatchType, PlayerType, LegNum, TheDate, MatchId, "
                             "Comments FROM %1.DartsOut")}) {
            for (const auto& [x, y] : {std::pair{"a", "b"}, std::pair{"b", "a"}}) {
                QSqlQuery q(check);
                q.exec(QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 EXCEPT SELECT %2)")
                           .arg(cols.arg(QLatin1String(x)), cols.arg(QLatin1String(y))));
                const int n = q.next() ? q.value(0).toInt() : 1;
                if (n > 0) std::fprintf(stderr, "%d rows of %s only in %s\n", n, qPrintable(cols.arg(QLatin1String(x))), x);
                differ += n;
            }
        }
    }
    env.closeRaw();
    return differ;
}

// Paired run by run: each iteration times the program's rebuild of a copy
// `copy` makes, then the script on another copy. The counters: the ratio of
// the sums, the slowest first call of the progress, the longest wait
// without a paint.
void pairedRebuilds(benchmark::State& state, BenchEnv& env, const std::function<void(const QString&)>& copy) {
    const QString mine = QStringLiteral("rebuild.ksm"), theirs = QStringLiteral("sqlite3.ksm");
    const QByteArray sql(kScript);
    double own = 0, reference = 0, firstProgress = 0, longestGap = 0, longestHold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copy(mine);
        const TRebuildRun run = rebuildOnce(env, mine, &state);
        if (run.Seconds < 0) state.SkipWithError("the rebuild failed");
        own += run.Seconds;
        firstProgress = std::max(firstProgress, run.FirstProgress);
        longestGap = std::max(longestGap, run.LongestGap);
        longestHold = std::max(longestHold, run.LongestHold);
        copy(theirs);
        const auto start = Clock::now();
        if (!RunSqlite3(env.path(theirs), sql)) state.SkipWithError("sqlite3 failed");
        reference += SecondsSince(start);
        state.ResumeTiming();
    }
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    state.counters["first_progress_ms"] = firstProgress * 1000;
    state.counters["longest_freeze_ms"] = longestGap * 1000;
    state.counters["longest_hold_ms"] = longestHold * 1000;
}

// The file `path` made one whose every derived row must be written again:
// each leg's visit classes, each statistics row and each checkout row off
// by one, as a file an old undo left may be.
void damage(BenchEnv& env, const QString& path) {
    {
        QSqlDatabase db = env.openRaw(QStringLiteral("damage.ksm"));
        RawExec(db, QStringLiteral("ATTACH DATABASE '%1' AS d").arg(path));
        RawExec(db, QStringLiteral("BEGIN"));
        RawExec(db, QStringLiteral("UPDATE d.SavedLegs SET FTons = FTons + 1"));
        RawExec(db, QStringLiteral("UPDATE d.SingleStats SET Points = Points + 1"));
        RawExec(db, QStringLiteral("UPDATE d.DartsOut SET Deror = Deror + 1"));
        RawExec(db, QStringLiteral("COMMIT"));
    }
    env.closeRaw();
}

// The rebuild of a damaged copy (damage, above), paired run by run with the
// script on another: the longest the window goes without a paint, its
// final commit of every page the run changed included, at most half a
// second; the ratio is shown.
void FullRebuildDamaged(benchmark::State& state) {
    BenchEnv env;
    const QString damaged = env.path(QStringLiteral("damaged.ksm"));
    CopyMatchData(damaged);
    damage(env, damaged);
    const QString mine = QStringLiteral("rebuild.ksm"), theirs = QStringLiteral("sqlite3.ksm");
    const QByteArray sql(kScript);
    const auto copyDamaged = [&](const QString& name) {
        QFile::remove(env.path(name));
        if (!QFile::copy(damaged, env.path(name))) std::abort();
    };
    // The same job: the rows both leave, compared once.
    copyDamaged(mine);
    copyDamaged(theirs);
    if (rebuildOnce(env, mine).Seconds < 0 || !RunSqlite3(env.path(theirs), sql)) {
        state.SkipWithError("a rebuild to compare failed");
        return;
    }
    if (const int differ = rowsApart(env, env.path(mine), env.path(theirs)); differ > 0) {
        std::fprintf(stderr, "the two rebuilds of the damaged file left %d rows apart\n", differ);
        state.SkipWithError("sqlite3 and the program left other rows");
        return;
    }
    pairedRebuilds(state, env, [&](const QString& name) {
        copyDamaged(name);
        ::sync();  // the copy written out before the clock runs
    });
    DeclareTargets(state, {CounterShown("paired_ratio"), CounterLimit("first_progress_ms", 500),
                           CounterLimit("longest_freeze_ms", 500), CounterLimit("longest_hold_ms", 500)});
}

void FullRebuildKestrum(benchmark::State& state) {
    BenchEnv env;
    pairedRebuilds(state, env, [&](const QString& name) { CopyMatchData(env.path(name)); });
    DeclareTargets(state, {CounterLimit("paired_ratio", 2), CounterLimit("first_progress_ms", 1000),
                           CounterLimit("longest_freeze_ms", 500), CounterLimit("longest_hold_ms", 500),
                           RatioShown("FullRebuild/Sqlite3")});
}

void FullRebuildSqlite3(benchmark::State& state) {
    BenchEnv env;
    const QString mine = QStringLiteral("rebuild.ksm"), theirs = QStringLiteral("sqlite3.ksm");
    CopyMatchData(env.path(mine));
    if (rebuildOnce(env, mine).Seconds < 0) state.SkipWithError("the rebuild failed");
    const QByteArray sql(kScript);
    // The same job: the rows both leave, compared once.
    CopyMatchData(env.path(theirs));
    if (!RunSqlite3(env.path(theirs), sql)) {
        state.SkipWithError("sqlite3 failed");
    } else if (const int differ = rowsApart(env, env.path(mine), env.path(theirs)); differ > 0) {
        std::fprintf(stderr, "the two rebuilds left %d rows apart\n", differ);
        state.SkipWithError("sqlite3 and the program left other rows");
    } else if (teamRows(env, env.path(mine)) == 0) {
        state.SkipWithError("the rebuild left no team rows to compare");
    }
    for (auto _ : state) {
        state.PauseTiming();
        CopyMatchData(env.path(theirs));
        state.ResumeTiming();
        if (!RunSqlite3(env.path(theirs), sql)) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
    }
}

} // namespace

void RegisterFullRebuildBenchmarks() {
    for (auto* b : {benchmark::RegisterBenchmark("FullRebuild/Kestrum", FullRebuildKestrum),
                    benchmark::RegisterBenchmark("FullRebuild/Sqlite3", FullRebuildSqlite3),
                    benchmark::RegisterBenchmark("FullRebuild/Damaged", FullRebuildDamaged)}) {
        b->Unit(benchmark::kMillisecond);
        if (g_smoke) b->Iterations(1);
    }
}
