#pragma once
// The register's test database with helpers for pairs and the rows of
// recorded set matches.

#include "players/RegisterFixture.h"

class RecordsTest : public RegisterTest {
protected:
    int addPair(int p1, int p2, int type = 0, int team = 0, const QString& teamName = {},
                const QString& display = {}, int entry = 0) {
        return insert(QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, TeamName, DisplayName, "
                                     "Paid, Entry) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                      {p1, p2, type, team, teamName, display, entry});
    }
    // One side of one leg of a match, with the sets that side has won after it.
    void addSetLeg(int matchId, int legNum, int side, int pointsLeft, int setsWon, bool setMatch) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPointsLeft, FSetsWon, "
                               "FIsSetActive) VALUES (?, ?, ?, ?, ?, ?)"),
                {matchId, legNum, side, pointsLeft, setsWon, setMatch ? 1 : 0});
    }
};
