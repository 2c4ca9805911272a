/*
 * Writes the rows of stored darts matches straight into the tables, so a test can set up states
 * that play would not leave, such as stale figures or half a leg. Players, pairs and team entries
 * come first, because their ids go into the Leg records that addLeg stores, one row a side, under
 * the id addMatch returned. Totals and grid text are worked out from the visits, while the other
 * figures are stored as given. statsRow and dump turn rows back into text, so one comparison
 * covers many columns.
 */
#pragma once
// A fresh competition database with helpers that store small matches:
// register rows, team entries, stored legs with their visits, checkouts
// and statistics rows.

#include "support/KsmPrintTo.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include <QStringList>
#include <QVariantList>
#include <initializer_list>
#include <ostream>

// One side of one stored leg.
struct Leg {
    // May also be an id with no Matchlog row, for legs of an unlogged match. Callers use
    // designated initializers, which must follow the declaration order, so moving a field can stop
    // them compiling.
    int match = 0;
    int leg = 1;
    int side = 0;  // 0 left, 1 right
    int player = 0;  // FPlayerId: a player, a pair or a team entry
    int team = 0;    // FTeamId
    QList<int> visits = {};  // the visit scores; the grid text is made from them
    // Independent of the visits: {100, 20} with won set stores 120 points scored and still 0 left.
    bool won = false;   // no points left
    // Give it when the last visit took fewer than three darts: three visits ending on the second
    // dart are 8, not 9. A 0 is stored as 0.
    int darts = -1;     // FDartsUsed; 3 per visit when -1
    int legsWon = 0;
    int setsWon = 0;
    int matchType = 0;
    int gameType = 0;
    int highestOutshot = 0;
    QString name = {};  // FPlayerName
    // Stored as given; the sum of the visits goes to FTotalInLeg instead.
    int totalPoints = 0;
    int totalDarts = 0;
    bool setActive = false;
};

class MatchStatsTest : public KsmCompetitionDbTest {
protected:

    int addMatch(int matchType = 0, int gameType = 0, int playerType = 0,
                 const QString& date = QStringLiteral("2024-05-06 19:30:00")) {
        // The bound values follow the columns, where PlayerType precedes GameType, not the
        // parameters: addMatch(2, 4, 1) stores game type 4 and player type 1.
        return insert(QStringLiteral("INSERT INTO Matchlog (Title, TheDate, Matchtype, LegFormat, PlayerType, "
                                     "GameType, LegSetL, LegsetR) VALUES ('match', ?, ?, 501, ?, ?, 0, 0)"),
                      {date, matchType, playerType, gameType});
    }
    int addTeam(const QString& name) {
        return SeedTeam(db, {.Name = name, .Shortname = QString(""), .County = 0, .iDiv = 0});
    }
    int addPlayer(const QString& first, const QString& last, int team = 0, int playerType = 0) {
        return SeedPlayer(db, first, last, {.Team = team, .PlayerType = playerType, .Entry = 0});
    }
    int addPair(int p1, int p2, const QString& display, int team = 0) {
        // The team name is the same for every pair, whatever team id is passed.
        return insert(QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamName, DisplayName, "
                                     "TeamID, Entry) VALUES (?, ?, 0, 'Pair team', ?, ?, 1)"),
                      {p1, p2, display, team});
    }
    // A team-of-four (or six-nations) entry; a fifth player is a reserve.
    int addEntry(const QString& display, const QList<int>& players, int playerType = 0) {
        QVariantList v;
        // The five player columns are always bound: four players leave Player5 at 0, and a sixth
        // would be dropped.
        for (int i = 0; i < 5; ++i)
            v << (i < players.size() ? players[i] : 0);
        // The two names differ on purpose, "Lions team" and "Lions", so a test can tell which
        // column was read.
        v << playerType << display + QStringLiteral(" team") << display;
        return insert(QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, Player5, "
                                     "PlayerType, TeamName, Display, TeamID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                      v);
    }
    // Players "<prefix>1".."<prefix>n" of one team.
    QList<int> addPlayers(const QString& prefix, int n, int playerType = 0) {
        QList<int> ids;
        // The number becomes the last name, so prefix L gives "L 2", and the ids come back in
        // number order.
        for (int i = 1; i <= n; ++i)
            ids << addPlayer(prefix, QString::number(i), 0, playerType);
        return ids;
    }

    // Writes each score and what remains after it, from 501: {100, 140, 81} gives
    // "100;401;140;261;81;180;". No visits give an empty text.
    static QString gridOf(const QList<int>& visits) {
        QString text;
        int left = 501;
        for (int v : visits) {
            left -= v;
            text += QStringLiteral("%1;%2;").arg(v).arg(left);
        }
        return text;
    }
    void addLeg(const Leg& l) {
        int points = 0;
        for (int v : l.visits)
            points += v;
        const int darts = l.darts >= 0 ? l.darts : 3 * int(l.visits.size());
        // The three visit classes start at 0 even when the visits hold a ton, so only a recount
        // can fill them.
        insert(QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FTeamId, GridText, "
                              "FPointsLeft, FDartsUsed, FTotalInLeg, FLegsWon, FSetsWon, FMatchType, FGameType, "
                              "FHighestOutshot, FPlayerName, FTotalPoints, FTotalDarts, FIsSetActive, FGameFormat, "
                              "FTons, FTonPlus, FMaximums) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 501, 0, 0, 0)"),
               {l.match, l.leg, l.side, l.player, l.team, gridOf(l.visits), l.won ? 0 : 501 - points, darts,
                points, l.legsWon, l.setsWon, l.matchType, l.gameType, l.highestOutshot, l.name, l.totalPoints,
                l.totalDarts, l.setActive ? 1 : 0});
    }
    void addCheckout(int match, int leg, int player, int outshot, int darts, int matchType = 0) {
        // The fixed date lies before addMatch's default, which shows whether a checkout kept its
        // own time or took that of the match.
        insert(QStringLiteral("INSERT INTO DartsOut (Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, "
                              "MatchId, MatchType, LegNum) VALUES (?, ?, '2024-01-01 10:00:00', ?, 501, 0, ?, ?, ?)"),
               {outshot, darts, player, match, matchType, leg});
    }
    void addStats(int match, int player, int points, int darts, int legsPlayed = 0, int legsWon = 0) {
        // Nothing is checked or replaced, so negative and stale figures can be stored.
        insert(QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, "
                              "Tons, TonPlus, Maxs, BestShot) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0)"),
               {match, player, points, darts, legsPlayed, legsWon});
    }
    void addDecidingPlayers(int match, int left, int right) {
        insert(QStringLiteral("INSERT INTO TeamMatchLog (MatchId, MatchNo, Player1, Player2) VALUES (?, 17, ?, ?)"),
               {match, left, right});
    }

    // A player's SingleStats row of a match ("none" without one).
    QString statsRow(int match, int player) {
        KsmQuery q(db);
        // Only the row with the lowest id is reported, so a duplicate has to be found with a
        // separate count.
        q.run(QStringLiteral("SELECT * FROM SingleStats WHERE MatchId=? AND PlayerId=? ORDER BY ID"),
              {match, player});
        if (!q.next()) return QStringLiteral("none");
        return QStringLiteral("points %1 darts %2 played %3 won %4 tons %5/%6/%7 best %8")
            .arg(q.asInt(QStringLiteral("Points")))
            .arg(q.asInt(QStringLiteral("Deror")))
            .arg(q.asInt(QStringLiteral("LegsPlayed")))
            .arg(q.asInt(QStringLiteral("LegsWon")))
            .arg(q.asInt(QStringLiteral("Tons")))
            .arg(q.asInt(QStringLiteral("TonPlus")))
            .arg(q.asInt(QStringLiteral("Maxs")))
            .arg(q.asInt(QStringLiteral("BestShot")));
    }
    // Every row of a table as text, in id order.
    QStringList dump(const char* table) {
        KsmQuery q(db);
        // A table name cannot be a bound value, so it is put into the SQL text; pass plain
        // literals.
        q.run(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(table)));
        QStringList rows;
        while (q.next()) {
            QStringList cells;
            // The id is among the cells, so a row stored again under a new id shows as a change
            // even with equal figures.
            for (int i = 0; i < q.raw().record().count(); ++i)
                cells << q.value(i).toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
};
