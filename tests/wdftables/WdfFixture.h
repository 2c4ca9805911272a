/*
 * Seeds the rows that the tests build on and reads table cells back. The helpers hand out row ids
 * that feed the next call: a country id goes into players, pairs, teams of four and table lines, a
 * table id into lines and tournaments. A cell can be set or read once its country has a line in
 * that table.
 */
#pragma once
// A competition database with countries, players, pairs, WDF tables and
// knock-out tournaments for the WDF tests.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"
#include "tournament/wdf/store/WdfTables_DbStore.h"

class WdfDbTest : public KsmCompetitionDbTest {
protected:
    int team(const QString& name, int county = 0) {
        return SeedTeam(db, {.Name = name, .Shortname = name.left(3), .County = county});
    }
    int player(const QString& name, int teamId, const QString& suffix = {}, int playerType = 0) {
        return SeedPlayer(db, {.Name = name, .FirstName = name, .LastName = name, .Team = teamId, .PlayerType = playerType,
                               .Suf = suffix});
    }
    // The pair has no members; its country comes from TeamID, and the points tests choose the
    // column by the end of the display name, as in "Kent-B".
    int pair(int teamId, const QString& display) {
        return insert(QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, DisplayName) "
                                     "VALUES (0, 0, 0, ?, ?)"),
                      {teamId, display});
    }
    int fourTeam(int teamId) {
        return insert(QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, TeamID) "
                                     "VALUES (0, 0, 0, 0, 0, ?)"),
                      {teamId});
    }
    int wdfTable(int kind, const QString& title = QStringLiteral("Cup")) {
        return TWdfTablesDbStore(db).InsertTable(title, kind);
    }
    void line(int wdfId, int teamId, int lineNo) { ASSERT_TRUE(TWdfTablesDbStore(db).InsertLine(wdfId, teamId, lineNo)); }
    // A missing line gives -1, which keeps it apart from a line whose cell is 0.
    int value(int wdfId, int teamId, TWdfColumn c) {
        const auto l = TWdfTablesDbStore(db).LoadLine(wdfId, teamId);
        return l ? l->Value(c) : -1;
    }
    // A failed assertion leaves only this helper, so the calling test still runs on.
    void setValue(int wdfId, int teamId, TWdfColumn c, int v) {
        ASSERT_TRUE(TWdfTablesDbStore(db).SetLinePoints(wdfId, teamId, c, v));
    }
    // A draw of 8 linked to `wdfId`, with ranking points for its places
    // (winner, runner up, semi finals, quarter finals).
    int tournament(int wdfId, int winner = 100, int runnerUp = 60, int semi = 40, int quarter = 20) {
        const int id = insert(QStringLiteral("INSERT INTO Tournament (Name, DrawType, WDFTable) VALUES ('T', 0, ?)"),
                              {wdfId});
        // One row serves a whole round under its first match number: 1 covers matches 1 to 4, 5
        // covers 5 and 6. The final has two rows, told apart by win.
        const struct {
            int matchnum, points, win;
        } rows[] = {{7, winner, 1}, {7, runnerUp, 0}, {5, semi, 0}, {1, quarter, 0}};
        for (const auto& r : rows)
            insert(QStringLiteral("INSERT INTO WDFPoints (TournamentId, Matchnum, PosPoints, Win) VALUES (?, ?, ?, ?)"),
                   {id, r.matchnum, r.points, r.win});
        return id;
    }
    // The first row of a match is its upper side, the second its lower.
    void drawRow(int tournamentId, int index, int playerId, int legs) {
        // The side follows from the rows already stored, so the order of calls matters. The index
        // counts from 0 here, unlike the match numbers in WDFPoints.
        const bool upper = count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ? AND MatchNum = ?"),
                                 {tournamentId, index}) == 0;
        insert(QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, LegsWon) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {tournamentId, index, upper ? 1 : 0, playerId, legs});
    }
};
