/*
 * Lets tests set up players, teams, legs and statistics without the program's own save code. Teams
 * and players go through the shared seed functions, while legs and statistics are inserted with
 * bound SQL under the player and match ids the caller passes; the helpers don't check that those
 * ids exist.
 */
#pragma once
// A fresh competition database with helpers that put register and match
// rows straight into it.

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include <QVariantList>

class RegisterTest : public KsmCompetitionDbTest {
protected:

    int addTeam(const QString& name, const QString& shortName = {}, int county = 0, int div = 0) {
        return SeedTeam(db, {.Name = name, .Shortname = shortName, .County = county, .iDiv = div});
    }

    int addPlayer(const QString& first, const QString& last, int type = 0, int entry = 0, int team = 1,
                  int id = 0) {
        SeedPlayerRow row{.Team = team, .PlayerType = type, .Entry = entry, .Paid = 1};
        // An id of 0 or less leaves the seed row's own default in place; only a positive one is
        // forced.
        if (id > 0) row.Id = id;
        return SeedPlayer(db, first, last, row);
    }

    // One side of one stored leg.
    void addLeg(int matchId, int legNum, int playerId, const QString& gridText, int side = 0, int teamId = 0,
                int pointsLeft = 1, int dartsUsed = 0) {
        // With the defaults this stores side 0, team 0, 1 point left and 0 darts used.
        ExecSql(db,
                QStringLiteral(
                    "INSERT INTO SavedLegs (FMatchId, FLegNum, FPlayerId, GridText, FScoreside, FTeamId, "
                    "FPointsLeft, FDartsUsed) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {matchId, legNum, playerId, gridText, side, teamId, pointsLeft, dartsUsed});
    }

    void addDartsOut(int playerId, int matchId, int darts, int outshot) {
        ExecSql(
            db,
            QStringLiteral("INSERT INTO DartsOut (PlayerId, MatchId, Deror, Outshot) VALUES (?, ?, ?, ?)"),
            {playerId, matchId, darts, outshot});
    }

    // The last three columns are fixed, so two rows for one player add up to 6 Tons, 4 TonPlus and
    // 2 Maxs.
    void addSingleStats(int playerId, int matchId, int points, int darts, int played, int won) {
        ExecSql(db,
                QStringLiteral(
                    "INSERT INTO SingleStats (PlayerId, MatchId, Points, Deror, LegsPlayed, LegsWon, Tons, "
                    "TonPlus, Maxs) VALUES (?, ?, ?, ?, ?, ?, 3, 2, 1)"),
                {playerId, matchId, points, darts, played, won});
    }
};
