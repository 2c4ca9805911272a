// 1,000 matches of the generated database imported into an empty database
// on disk, paired run by run with the sqlite3 program doing the same import
// of the same matches into another empty database (MatchImport/Sqlite3, a
// script: the teams, players and pairs the matches name found by name or
// added with their entry numbers, the match-log rows appended, and the
// legs, statistics, checkouts and doubles rows copied with the new ids and
// names). MatchImport/Sqlite3 checks once that both leave the same rows.
// Shown beside: a raw copy of the same rows through QtSql into another
// empty database (MatchImport/RawCopy): the players and teams the matches
// name, and the matches' Matchlog, SavedLegs, SingleStats, DartsOut and
// Hits rows, each read from the source and inserted by one prepared
// statement per table, in one transaction.
//
// The same matches into registers of two sizes (MatchImport/LargerRegister)
// show that the import's name lookups do not grow with the register; into a
// register of a national federation's 100,000 players
// (MatchImport/NationalRegister), paired with the sqlite3 script making the
// same import into the same register.

#include "BenchEnv.h"
#include "BenchMatchData.h"
#include "BenchTargets.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/stats/MatchImport_Store.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

int matchesToImport() { return g_smoke ? 20 : 1000; }

QList<int> importIds() {
    QList<int> ids;
    for (int id = 1; id <= matchesToImport(); ++id) ids << id;
    return ids;
}

// Writes out what the set-up copied (the source and its upgraded copy, 640
// MB at a national size) before the clock runs: a sync of the import's
// file otherwise waits for the file system to write those copies first.
void settleCopies() { ::sync(); }

// The script: %1 the source file, %2 the source ids as a list of VALUES
// rows in the order imported. A player is found by his name, a team by its
// name (both but for case), a pair by its two players in either order; one
// not found is added, in the order the matches first name them, a player or
// pair with the next entry number of its type. Rows found are left as they
// are (the generated matches' names are all new to the empty database). A
// team or player added gets the key of its name beside it, as the program
// writes it: the generated names are plain ASCII, whose key is lower(Name).
const char* const kImportScript =
    "ATTACH DATABASE '%1' AS s;\n"
    "BEGIN IMMEDIATE;\n"
    "CREATE TEMP TABLE Wanted (Pos INTEGER PRIMARY KEY, Src INTEGER);\n"
    "INSERT INTO Wanted (Src) VALUES %2;\n"
    "CREATE TEMP TABLE M AS SELECT W.Pos, L.ID AS Src, L.Matchtype AS Kind, L.GameType,\n"
    " (SELECT FPlayerId FROM s.SavedLegs WHERE FMatchId = L.ID ORDER BY FLegNum DESC, FScoreSide LIMIT 1) AS C1,\n"
    " (SELECT FPlayerId FROM s.SavedLegs WHERE FMatchId = L.ID ORDER BY FLegNum DESC, FScoreSide LIMIT 1 OFFSET 1) AS C2\n"
    " FROM Wanted AS W JOIN s.Matchlog AS L ON L.ID = W.Src;\n"
    "UPDATE M SET C2 = 0 WHERE C2 IS NULL AND C1 IS NOT NULL;\n"
    "CREATE TEMP TABLE Pairs AS SELECT M.Pos, Side, P.ID AS Src, P.Player1, P.Player2, P.PlayerType, P.TeamID, P.TeamName,\n"
    " P.DisplayName, P.Paid FROM M JOIN (SELECT 1 AS Side UNION ALL SELECT 2) AS S\n"
    " JOIN s.Pairs AS P ON P.ID = CASE Side WHEN 1 THEN M.C1 ELSE M.C2 END WHERE M.Kind = 1;\n"
    "CREATE TEMP TABLE Named AS\n"
    " SELECT M.Pos * 16 + (CASE WHEN C.Side = 1 THEN 1 ELSE 3 END) AS At, P.ID AS Src FROM M\n"
    " JOIN (SELECT 1 AS Side UNION ALL SELECT 2) AS C JOIN s.Players AS P ON P.ID = CASE C.Side WHEN 1 THEN M.C1 ELSE M.C2 END\n"
    " WHERE M.Kind = 0 AND M.GameType NOT IN (3, 5, 6) AND M.C1 IS NOT NULL\n"
    " UNION ALL SELECT Pos * 16 + (Side - 1) * 6 + 2 + (N - 1) * 2, P.ID FROM Pairs\n"
    " JOIN (SELECT 1 AS N UNION ALL SELECT 2) JOIN s.Players AS P ON P.ID = CASE N WHEN 1 THEN Player1 ELSE Player2 END;\n"
    "CREATE TEMP TABLE TeamsNamed AS\n"
    " SELECT N.At - 1 AS At, T.Name, T.Shortname, T.County, T.iDiv FROM Named AS N JOIN s.Players AS P ON P.ID = N.Src\n"
    " JOIN s.Teams AS T ON T.ID = P.Team WHERE trim(T.Name) <> ''\n"
    " UNION ALL SELECT Pos * 16 + (Side - 1) * 6 + 1, T.Name, T.Shortname, T.County, T.iDiv FROM Pairs\n"
    " JOIN s.Teams AS T ON T.ID = Pairs.TeamID WHERE trim(T.Name) <> '';\n"
    // Teams: found by name, else added in the order they are first named.
    "INSERT INTO main.Teams (Name, Shortname, County, iDiv, NameKey)\n"
    " SELECT Name, Shortname, County, iDiv, lower(Name) FROM (SELECT MIN(At) AS At, Name, Shortname, County, iDiv FROM TeamsNamed\n"
    " GROUP BY Name COLLATE NOCASE) AS T WHERE lower(T.Name) NOT IN (SELECT lower(Name) FROM main.Teams)\n"
    " ORDER BY At;\n"
    "CREATE TEMP TABLE TeamIds AS SELECT lower(Name) AS Folded, MIN(ID) AS ID FROM main.Teams GROUP BY lower(Name);\n"
    "CREATE UNIQUE INDEX temp.TeamIdsFolded ON TeamIds (Folded);\n"
    // Players: found by name, else added in the order they are first named,
    // each with the next entry number of his type.
    "CREATE TEMP TABLE PlayersNamed AS SELECT MIN(N.At) AS At, P.FirstName || ' ' || P.LastName AS Name, P.FirstName,\n"
    " P.LastName, COALESCE((SELECT ID FROM TeamIds WHERE Folded = lower(T.Name) AND trim(T.Name) <> ''), 0) AS Team,\n"
    " P.PlayerType, P.Player, P.Soundfile, P.Suf, P.Paid, P.Name AS Known\n"
    " FROM Named AS N JOIN s.Players AS P ON P.ID = N.Src LEFT JOIN s.Teams AS T ON T.ID = P.Team\n"
    " GROUP BY P.Name COLLATE NOCASE;\n"
    "INSERT INTO main.Players (Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, Suf, Paid, Entry, NameKey)\n"
    " SELECT N.Name, N.FirstName, N.LastName, N.Team, N.PlayerType, N.Player, N.Soundfile, N.Suf, N.Paid,\n"
    " COALESCE(E.Top, 0) + row_number() OVER (PARTITION BY N.PlayerType ORDER BY At), lower(N.Name)\n"
    " FROM PlayersNamed AS N LEFT JOIN (SELECT PlayerType, MAX(Entry) AS Top FROM main.Players GROUP BY PlayerType) AS E\n"
    " ON E.PlayerType = N.PlayerType WHERE lower(N.Known) NOT IN (SELECT lower(Name) FROM main.Players) ORDER BY At;\n"
    "CREATE TEMP TABLE PlayerIds AS SELECT lower(Name) AS Folded, MIN(ID) AS ID FROM main.Players GROUP BY lower(Name);\n"
    "CREATE UNIQUE INDEX temp.PlayerIdsFolded ON PlayerIds (Folded);\n"
    "CREATE TEMP TABLE PlayerMap AS SELECT P.ID AS Src, T.ID AS New, T.Name, T.Team, Tm.Name AS TeamName\n"
    " FROM (SELECT DISTINCT Src FROM Named) AS N JOIN s.Players AS P ON P.ID = N.Src\n"
    " JOIN PlayerIds AS K ON K.Folded = lower(P.Name) JOIN main.Players AS T ON T.ID = K.ID\n"
    " LEFT JOIN main.Teams AS Tm ON Tm.ID = T.Team;\n"
    "CREATE UNIQUE INDEX temp.PlayerMapSrc ON PlayerMap (Src);\n"
    // Pairs: found by their two players in either order, else added.
    "CREATE TEMP TABLE PairsNamed AS SELECT MIN(Pos * 16 + (Side - 1) * 6 + 6) AS At, A.New AS Player1, B.New AS Player2,\n"
    " Pairs.PlayerType, (SELECT ID FROM TeamIds WHERE Folded = lower(T.Name)) AS TeamID,\n"
    " Pairs.DisplayName, Pairs.Paid, T.Name AS TeamName\n"
    " FROM Pairs JOIN PlayerMap AS A ON A.Src = Pairs.Player1 JOIN PlayerMap AS B ON B.Src = Pairs.Player2\n"
    " LEFT JOIN s.Teams AS T ON T.ID = Pairs.TeamID GROUP BY A.New, B.New;\n"
    "INSERT INTO main.Pairs (Player1, Player2, PlayerType, TeamID, DisplayName, Paid, Entry, TeamName)\n"
    " SELECT Player1, Player2, PlayerType, TeamID, DisplayName, Paid,\n"
    " COALESCE((SELECT MAX(Entry) FROM main.Pairs WHERE PlayerType = N.PlayerType), 0)\n"
    " + row_number() OVER (PARTITION BY PlayerType ORDER BY At), TeamName\n"
    " FROM PairsNamed AS N WHERE NOT EXISTS (SELECT 1 FROM main.Pairs WHERE (Player1 = N.Player1 AND Player2 = N.Player2)\n"
    " OR (Player1 = N.Player2 AND Player2 = N.Player1)) ORDER BY At;\n"
    "CREATE TEMP TABLE PairMap AS SELECT Pairs.Pos, Pairs.Side, Pairs.Src, T.ID AS New, Pairs.DisplayName, Tm.Name AS TeamName,\n"
    " Pairs.Player1 AS Src1, Pairs.Player2 AS Src2, A.New AS New1, B.New AS New2\n"
    " FROM Pairs JOIN PlayerMap AS A ON A.Src = Pairs.Player1 JOIN PlayerMap AS B ON B.Src = Pairs.Player2\n"
    " JOIN main.Pairs AS T ON T.ID = (SELECT MIN(ID) FROM main.Pairs WHERE (Player1 = A.New AND Player2 = B.New)\n"
    " OR (Player1 = B.New AND Player2 = A.New)) LEFT JOIN s.Teams AS Tm ON Tm.ID = Pairs.TeamID;\n"
    // The matches, with their new ids.
    "CREATE TEMP TABLE MatchMap (Pos INTEGER PRIMARY KEY, Src INTEGER, New INTEGER);\n"
    "INSERT INTO MatchMap SELECT Pos, Src, NULL FROM M ORDER BY Pos;\n"
    "INSERT INTO main.Matchlog (Title, TheDate, Matchtype, LegFormat, PlayerType, GameType, LegSetL, LegsetR, Comments)\n"
    " SELECT L.Title, L.TheDate, L.Matchtype, L.LegFormat, L.PlayerType, L.GameType, L.LegSetL, L.LegsetR, NULL\n"
    " FROM M JOIN s.Matchlog AS L ON L.ID = M.Src ORDER BY M.Pos;\n"
    "UPDATE MatchMap SET New = (SELECT MAX(ID) FROM main.Matchlog) - (SELECT MAX(Pos) FROM MatchMap) + Pos;\n"
    // The competitor of each leg row.
    "CREATE TEMP TABLE Comp AS\n"
    " SELECT M.Pos, M.C1 AS Src, P.New, P.Name, P.TeamName AS Country, P.Team AS TeamId, 0 AS IsPair FROM M\n"
    " JOIN PlayerMap AS P ON P.Src = M.C1 WHERE M.Kind = 0 AND M.GameType NOT IN (3, 5, 6)\n"
    " UNION ALL SELECT M.Pos, M.C2, P.New, P.Name, P.TeamName, P.Team, 0 FROM M JOIN PlayerMap AS P ON P.Src = M.C2\n"
    " WHERE M.Kind = 0 AND M.GameType NOT IN (3, 5, 6) AND M.C2 <> M.C1\n"
    " UNION ALL SELECT Pos, Src, New, DisplayName, TeamName, New, 1 FROM PairMap;\n"
    // A pairs leg's throwers: those its row names (either pair's players),
    // by their new ids; a row naming none, its pair's two in their order.
    "CREATE TEMP TABLE PairPlayerMap AS SELECT DISTINCT Pos, Src1 AS Src, New1 AS New FROM PairMap\n"
    " UNION SELECT Pos, Src2, New2 FROM PairMap;\n"
    "CREATE INDEX temp.PairPlayerMapPos ON PairPlayerMap (Pos, Src);\n"
    "CREATE INDEX temp.CompPos ON Comp (Pos, Src);\n"
    "INSERT INTO main.SavedLegs (FRowCount, FTonColor, FShowTonColor, FAllowEdit, GridText, GridTextLen, FIsSetActive,\n"
    " FBestOfLegs, FTieBreak, FBestOfSets, FTotalPoints, FTotalDarts, FLegsWon, FSetsWon, FDartsUsed, FTotalInLeg,\n"
    " FGameFormat, FGameType, FMatchType, FLegStartPoints, FCurrentPos, FPointsLeft, FHighestOutshot, FBestLeg, FTonPlus,\n"
    " FMaximums, FTons, FGameShot, FSaveStats, FSide, FScoreside, FLegNum, FStartedMatch, FMatchId, FPlayerId,\n"
    " FPlayerName, FPlayerNameLen, FCountry, FCountryLen, FTeamId, FPairPlayer1, FPairPlayer2)\n"
    " SELECT L.FRowCount, L.FTonColor, L.FShowTonColor, L.FAllowEdit, L.GridText, L.GridTextLen, L.FIsSetActive,\n"
    " L.FBestOfLegs, L.FTieBreak, L.FBestOfSets, L.FTotalPoints, L.FTotalDarts, L.FLegsWon, L.FSetsWon, L.FDartsUsed,\n"
    " L.FTotalInLeg, L.FGameFormat, L.FGameType, L.FMatchType, L.FLegStartPoints, L.FCurrentPos, L.FPointsLeft,\n"
    " L.FHighestOutshot, L.FBestLeg, L.FTonPlus, L.FMaximums, L.FTons, L.FGameShot, L.FSaveStats, L.FSide, L.FScoreside,\n"
    " L.FLegNum, L.FStartedMatch, MM.New,\n"
    " CASE WHEN L.FMatchType = 2 THEN 0 ELSE COALESCE(C.New, 0) END,\n"
    " CASE WHEN L.FMatchType = 2 THEN L.FPlayerName ELSE COALESCE(C.Name, '') END,\n"
    " length(COALESCE(CASE WHEN L.FMatchType = 2 THEN L.FPlayerName ELSE C.Name END, '')),\n"
    " CASE WHEN L.FMatchType = 2 THEN L.FCountry ELSE COALESCE(C.Country, '') END,\n"
    " length(COALESCE(CASE WHEN L.FMatchType = 2 THEN L.FCountry ELSE C.Country END, '')),\n"
    " CASE WHEN L.FMatchType = 2 THEN 0 ELSE COALESCE(C.TeamId, 0) END,\n"
    " CASE WHEN L.FMatchType <> 1 OR C.IsPair IS NOT 1 THEN 0\n"
    " WHEN L.FPairPlayer1 > 0 AND L.FPairPlayer2 > 0 THEN COALESCE((SELECT New FROM PairPlayerMap AS T\n"
    " WHERE T.Pos = MM.Pos AND T.Src = L.FPairPlayer1), 0)\n"
    " ELSE (SELECT New1 FROM PairMap AS T WHERE T.Pos = MM.Pos AND T.Src = C.Src) END,\n"
    " CASE WHEN L.FMatchType <> 1 OR C.IsPair IS NOT 1 THEN 0\n"
    " WHEN L.FPairPlayer1 > 0 AND L.FPairPlayer2 > 0 THEN COALESCE((SELECT New FROM PairPlayerMap AS T\n"
    " WHERE T.Pos = MM.Pos AND T.Src = L.FPairPlayer2), 0)\n"
    " ELSE (SELECT New2 FROM PairMap AS T WHERE T.Pos = MM.Pos AND T.Src = C.Src) END\n"
    " FROM MatchMap AS MM JOIN s.SavedLegs AS L ON L.FMatchId = MM.Src\n"
    " LEFT JOIN Comp AS C ON C.Pos = MM.Pos AND C.Src = L.FPlayerId AND L.FMatchType IN (0, 1)\n"
    " ORDER BY MM.Pos, L.FLegNum DESC, L.FScoreside;\n"
    // The statistics, checkouts and doubles rows of the competitors.
    "CREATE TEMP TABLE StatPlayers AS\n"
    " SELECT M.Pos, P.Src, P.New FROM M JOIN PlayerMap AS P ON P.Src IN (M.C1, M.C2)\n"
    " WHERE M.Kind = 0 AND M.GameType NOT IN (3, 5, 6)\n"
    " UNION SELECT Pos, Src1, New1 FROM PairMap UNION SELECT Pos, Src2, New2 FROM PairMap;\n"
    "INSERT INTO main.SingleStats (PlayerType, Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot, MatchType,\n"
    " MatchId, PlayerId)\n"
    " SELECT S.PlayerType, S.Points, S.Deror, S.LegsPlayed, S.LegsWon, S.Tons, S.TonPlus, S.Maxs, S.BestShot, S.MatchType,\n"
    " MM.New, SP.New FROM MatchMap AS MM JOIN StatPlayers AS SP ON SP.Pos = MM.Pos\n"
    " JOIN s.SingleStats AS S ON S.MatchId = MM.Src AND S.PlayerId = SP.Src ORDER BY MM.Pos, S.ID;\n"
    "INSERT INTO main.DartsOut (Outshot, Deror, TheDate, LegFormat, PlayerType, MatchType, LegNum, MatchId, PlayerId)\n"
    " SELECT D.Outshot, D.Deror, D.TheDate, D.LegFormat, D.PlayerType, D.MatchType, D.LegNum, MM.New, C.New\n"
    " FROM MatchMap AS MM JOIN Comp AS C ON C.Pos = MM.Pos\n"
    " JOIN s.DartsOut AS D ON D.MatchId = MM.Src AND D.PlayerId = C.Src ORDER BY MM.Pos, D.ID;\n"
    "INSERT INTO main.Hits (ThrowsOnDouble, Hits, Legnum, MatchId, PlayerId)\n"
    " SELECT H.ThrowsOnDouble, H.Hits, H.Legnum, MM.New, SP.New FROM MatchMap AS MM JOIN M ON M.Pos = MM.Pos AND M.Kind = 0\n"
    " JOIN StatPlayers AS SP ON SP.Pos = MM.Pos JOIN s.Hits AS H ON H.MatchId = MM.Src AND H.PlayerId = SP.Src\n"
    " ORDER BY MM.Pos, H.ID;\n"
    "COMMIT;\n";

QByteArray importScript(const QString& source, const QList<int>& ids) {
    QStringList rows;
    for (int id : ids) rows << QStringLiteral("(%1)").arg(id);
    return QString::fromLatin1(kImportScript).arg(source, rows.join(QLatin1Char(','))).toUtf8();
}

// An empty database with the program's tables, as the import finds it,
// closed again (its header as sqlite3 reads it).
void emptyTarget(BenchEnv& env, const QString& name) {
    env.openShared(name);
    env.closeShared();
    MaskDatabaseHeader(env.path(name), true);
}

// The program's import into an empty database paired, iteration by
// iteration, with the sqlite3 script's into another.
void MatchImportKestrum(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("source.ksm")));
    TMatchImportSource source;
    QString error;
    if (!source.Open(env.path(QStringLiteral("source.ksm")), &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const QList<int> ids = importIds();
    const QByteArray sql = importScript(env.path(QStringLiteral("source.ksm")), ids);
    settleCopies();
    TMatchImportRun run;
    double own = 0, reference = 0;
    for (auto _ : state) {
        state.PauseTiming();
        env.openShared(QStringLiteral("target.ksm"));
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        run = ImportMatches(source.Database(), SharedDb(), ids);
        state.PauseTiming();
        own += SecondsSince(start);
        env.closeShared();
        if (run.Imported != ids.size()) {
            state.SkipWithError("not every match imported");
            break;
        }
        emptyTarget(env, QStringLiteral("sqlite3.ksm"));
        const auto referenceStart = std::chrono::steady_clock::now();
        if (!RunSqlite3(env.path(QStringLiteral("sqlite3.ksm")), sql)) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
        reference += SecondsSince(referenceStart);
        state.ResumeTiming();
    }
    state.counters["matches"] = run.Imported;
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    DeclareTargets(state, {CounterLimit("paired_ratio", 1.5), RatioShown("MatchImport/Sqlite3"),
                           RatioShown("MatchImport/RawCopy")});
}

// Rows of the import's tables the two files do not share.
int rowsApart(BenchEnv& env, const QString& a, const QString& b) {
    int differ = 0;
    {
        QSqlDatabase check = env.openRaw(QStringLiteral("check.ksm"));
        RawExec(check, QStringLiteral("ATTACH DATABASE '%1' AS a").arg(a));
        RawExec(check, QStringLiteral("ATTACH DATABASE '%1' AS b").arg(b));
        for (const char* table : {"Teams", "Players", "Pairs", "Matchlog", "SavedLegs", "SingleStats", "DartsOut",
                                  "Hits"}) {
            for (const auto& [x, y] : {std::pair{"a", "b"}, std::pair{"b", "a"}}) {
                QSqlQuery q(check);
                q.exec(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM %1.%3 EXCEPT SELECT * FROM %2.%3)")
                           .arg(QLatin1String(x), QLatin1String(y), QLatin1String(table)));
                const int n = q.next() ? q.value(0).toInt() : 1;
                if (n > 0) std::fprintf(stderr, "%d rows of %s only in %s\n", n, table, x);
                differ += n;
            }
        }
    }
    env.closeRaw();
    return differ;
}

// The script alone, for the table; checks once that it leaves the rows
// the program's import leaves.
void MatchImportSqlite3(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("source.ksm")));
    const QList<int> ids = importIds();
    const QByteArray sql = importScript(env.path(QStringLiteral("source.ksm")), ids);
    {
        TMatchImportSource source;
        if (!source.Open(env.path(QStringLiteral("source.ksm")))) {
            state.SkipWithError("source not opened");
            return;
        }
        env.openShared(QStringLiteral("target.ksm"));
        if (ImportMatches(source.Database(), SharedDb(), ids).Imported != ids.size())
            state.SkipWithError("not every match imported");
        env.closeShared();
        MaskDatabaseHeader(env.path(QStringLiteral("target.ksm")), true);
    }
    emptyTarget(env, QStringLiteral("sqlite3.ksm"));
    if (!RunSqlite3(env.path(QStringLiteral("sqlite3.ksm")), sql)) {
        state.SkipWithError("sqlite3 failed");
        return;
    }
    if (const int differ = rowsApart(env, env.path(QStringLiteral("target.ksm")), env.path(QStringLiteral("sqlite3.ksm")));
        differ > 0) {
        std::fprintf(stderr, "the two imports left %d rows apart\n", differ);
        state.SkipWithError("sqlite3 and the program left other rows");
    }
    settleCopies();
    for (auto _ : state) {
        state.PauseTiming();
        emptyTarget(env, QStringLiteral("sqlite3.ksm"));
        state.ResumeTiming();
        if (!RunSqlite3(env.path(QStringLiteral("sqlite3.ksm")), sql)) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
    }
}

// Copies the rows of `sql` (read from `from`) into `table` of `to`, every
// column by name, with one prepared statement.
int copyRows(const QSqlDatabase& from, const QSqlDatabase& to, const QString& table, const QString& sql) {
    QSqlQuery read(from);
    read.setForwardOnly(true);
    if (!read.exec(sql)) return -1;
    const QSqlRecord rec = read.record();
    QStringList columns, marks;
    for (int c = 0; c < rec.count(); ++c) {
        columns << rec.fieldName(c);
        marks << QStringLiteral("?");
    }
    QSqlQuery insert(to);
    insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    int rows = 0;
    while (read.next()) {
        for (int c = 0; c < rec.count(); ++c) insert.addBindValue(read.value(c));
        if (!insert.exec()) return -1;
        ++rows;
    }
    return rows;
}

void MatchImportRawCopy(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("source.ksm")));
    TMatchImportSource source;
    if (!source.Open(env.path(QStringLiteral("source.ksm")))) {
        state.SkipWithError("source not opened");
        return;
    }
    const QSqlDatabase from = source.Database();
    const QString last = QString::number(matchesToImport());
    const QString players = QStringLiteral(
        "(SELECT PlayerId FROM SingleStats WHERE MatchId<=%1 UNION SELECT FPlayerId FROM SavedLegs "
        "WHERE FMatchId<=%1 AND FMatchType<>1)").arg(last);
    const struct {
        const char* table;
        QString sql;
    } copies[] = {
        {"Teams", QStringLiteral("SELECT Name, Shortname, County, iDiv FROM Teams WHERE ID IN "
                                 "(SELECT Team FROM Players WHERE ID IN %1)").arg(players)},
        {"Players", QStringLiteral("SELECT Name, FirstName, LastName, Team, PlayerType, Player, Soundfile, Suf, Paid, "
                                   "Entry FROM Players WHERE ID IN %1").arg(players)},
        {"Pairs", QStringLiteral("SELECT Player1, Player2, PlayerType, TeamName, DisplayName, TeamID, Paid, Entry "
                                 "FROM Pairs WHERE ID IN (SELECT FPlayerId FROM SavedLegs WHERE FMatchId<=%1 AND "
                                 "FMatchType=1)").arg(last)},
        {"Matchlog", QStringLiteral("SELECT * FROM Matchlog WHERE ID<=%1 ORDER BY ID").arg(last)},
        {"SavedLegs", QStringLiteral("SELECT * FROM SavedLegs WHERE FMatchId<=%1 ORDER BY ID").arg(last)},
        {"SingleStats", QStringLiteral("SELECT * FROM SingleStats WHERE MatchId<=%1 ORDER BY ID").arg(last)},
        {"DartsOut", QStringLiteral("SELECT * FROM DartsOut WHERE MatchId<=%1 ORDER BY ID").arg(last)},
        {"Hits", QStringLiteral("SELECT * FROM Hits WHERE MatchId<=%1 ORDER BY ID").arg(last)},
    };
    int rows = 0;
    settleCopies();
    for (auto _ : state) {
        state.PauseTiming();
        env.openShared(QStringLiteral("target.ksm"));
        state.ResumeTiming();
        {
            const QSqlDatabase to = SharedDb();
            RawExec(to, QStringLiteral("BEGIN IMMEDIATE"));
            rows = 0;
            for (const auto& c : copies) {
                const int n = copyRows(from, to, QLatin1String(c.table), c.sql);
                if (n < 0) state.SkipWithError("raw copy failed");
                rows += n;
            }
            RawExec(to, QStringLiteral("COMMIT"));
        }
        state.PauseTiming();
        env.closeShared();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// A target database with `players` registered players of names the
// imported matches do not use (their lengths spread as a register's are),
// each with the key of its name as the program writes it (lower(Name) for
// these ASCII names), closed again; its file name.
QString registerOf(BenchEnv& env, int players) {
    const QString name = QStringLiteral("register_%1.ksm").arg(players);
    RawExec(env.openShared(name),
            QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                           "INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Paid, Entry, NameKey) "
                           "SELECT 'Reg' || I || ' Member' || (I * 7919 % 100003), 'Reg' || I, "
                           "'Member' || (I * 7919 % 100003), 0, I % 2, 0, I, "
                           "lower('Reg' || I || ' Member' || (I * 7919 % 100003)) FROM N")
                .arg(players));
    env.closeShared();
    return name;
}

// The same matches imported into a register of the club's size and into
// one ten times larger, both in each iteration: the import finds its
// players by name, and the larger register may cost it at most 1.3 times.
void MatchImportGrowth(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("source.ksm")));
    TMatchImportSource source;
    if (!source.Open(env.path(QStringLiteral("source.ksm")))) {
        state.SkipWithError("source not opened");
        return;
    }
    const int small = MatchDataFigures().Players + MatchDataFigures().Ladies;
    const QString registers[2] = {registerOf(env, small), registerOf(env, 10 * small)};
    const QList<int> ids = importIds();
    settleCopies();
    double seconds[2] = {0, 0};
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            state.PauseTiming();
            const QString target = QStringLiteral("target.ksm");
            QFile::remove(env.path(target));
            QFile::copy(env.path(registers[i]), env.path(target));
            env.openSharedFile(target);
            const auto start = std::chrono::steady_clock::now();
            if (i == 1) state.ResumeTiming();
            const TMatchImportRun run = ImportMatches(source.Database(), SharedDb(), ids);
            if (i == 1) state.PauseTiming();
            seconds[i] += SecondsSince(start);
            if (run.Imported != ids.size()) state.SkipWithError("not every match imported");
            env.closeShared();
            state.ResumeTiming();
        }
    }
    state.counters["paired_growth"] = seconds[0] > 0 ? seconds[1] / seconds[0] : 0;
    DeclareTargets(state, {CounterLimit("paired_growth", 1.3), RatioShown("MatchImport/Kestrum")});
}

// The players of a national federation's register: the import finds each
// name and next entry number in a register of this size through its
// indexes.
constexpr int kNationalRegister = 100000;

// The same matches imported into a register of a national federation's
// size, paired iteration by iteration with the sqlite3 script making the
// same import into a copy of the same register; checks once that both
// leave the same rows.
void MatchImportNationalRegister(benchmark::State& state) {
    BenchEnv env;
    CopyMatchData(env.path(QStringLiteral("source.ksm")));
    TMatchImportSource source;
    if (!source.Open(env.path(QStringLiteral("source.ksm")))) {
        state.SkipWithError("source not opened");
        return;
    }
    const QString reg = registerOf(env, kNationalRegister);
    const QList<int> ids = importIds();
    const QByteArray sql = importScript(env.path(QStringLiteral("source.ksm")), ids);
    // A fresh copy of the register for each side: the program's opened as
    // the shared connection, the script's as sqlite3 reads it.
    const auto fresh = [&](const QString& name) {
        QFile::remove(env.path(name));
        QFile::copy(env.path(reg), env.path(name));
    };
    const auto forSqlite3 = [&] {
        fresh(QStringLiteral("sqlite3.ksm"));
        MaskDatabaseHeader(env.path(QStringLiteral("sqlite3.ksm")), true);
    };
    {
        fresh(QStringLiteral("target.ksm"));
        env.openSharedFile(QStringLiteral("target.ksm"));
        const int imported = ImportMatches(source.Database(), SharedDb(), ids).Imported;
        env.closeShared();
        MaskDatabaseHeader(env.path(QStringLiteral("target.ksm")), true);
        forSqlite3();
        if (imported != ids.size()) {
            state.SkipWithError("not every match imported");
            return;
        }
        if (!RunSqlite3(env.path(QStringLiteral("sqlite3.ksm")), sql)) {
            state.SkipWithError("sqlite3 failed");
            return;
        }
        if (const int differ =
                rowsApart(env, env.path(QStringLiteral("target.ksm")), env.path(QStringLiteral("sqlite3.ksm")));
            differ > 0) {
            std::fprintf(stderr, "the two imports into the register left %d rows apart\n", differ);
            state.SkipWithError("sqlite3 and the program left other rows");
            return;
        }
    }
    settleCopies();
    double own = 0, reference = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fresh(QStringLiteral("target.ksm"));
        env.openSharedFile(QStringLiteral("target.ksm"));
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        const TMatchImportRun run = ImportMatches(source.Database(), SharedDb(), ids);
        state.PauseTiming();
        own += SecondsSince(start);
        env.closeShared();
        if (run.Imported != ids.size()) {
            state.SkipWithError("not every match imported");
            break;
        }
        forSqlite3();
        const auto referenceStart = std::chrono::steady_clock::now();
        if (!RunSqlite3(env.path(QStringLiteral("sqlite3.ksm")), sql)) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
        reference += SecondsSince(referenceStart);
        state.ResumeTiming();
    }
    state.counters["register"] = kNationalRegister;
    state.counters["paired_ratio"] = reference > 0 ? own / reference : 0;
    DeclareTargets(state, {CounterLimit("paired_ratio", 1.5), RatioShown("MatchImport/Kestrum")});
}

} // namespace

void RegisterMatchImportBenchmarks() {
    auto* k = benchmark::RegisterBenchmark("MatchImport/Kestrum", MatchImportKestrum)->Unit(benchmark::kMillisecond);
    // The script runs in the sqlite3 process: its iterations are counted by
    // the wall clock (this process's CPU clock would keep it going until five
    // times its span had passed).
    auto* q = benchmark::RegisterBenchmark("MatchImport/Sqlite3", MatchImportSqlite3)
                  ->UseRealTime()
                  ->Unit(benchmark::kMillisecond);
    auto* r = benchmark::RegisterBenchmark("MatchImport/RawCopy", MatchImportRawCopy)->Unit(benchmark::kMillisecond);
    auto* g = benchmark::RegisterBenchmark("MatchImport/LargerRegister", MatchImportGrowth)->Unit(benchmark::kMillisecond);
    auto* n = benchmark::RegisterBenchmark("MatchImport/NationalRegister", MatchImportNationalRegister)
                  ->Unit(benchmark::kMillisecond);
    if (g_smoke) {
        k->Iterations(1);
        q->Iterations(1);
        r->Iterations(1);
        g->Iterations(1);
        n->Iterations(1);
    } else {
        // Each repetition pairs three imports with three of the script's: a
        // single pair, one sync of either caught behind another program's
        // writes, moved the ratio by half.
        k->Iterations(3);
        n->Iterations(3);
    }
}
