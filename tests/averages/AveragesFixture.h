/*
 * Gives the averages and checkout tests a base class that writes rows straight into the
 * competition tables, so a test states just the columns its figure depends on. A LegRow is one
 * side of one leg, so a played leg normally takes two addLeg calls with the same match and leg.
 * The add helpers return an id that later calls pass on as match, team or player. Store the legs
 * of a side in ascending order, because addLeg builds its running visit counts on the rows already
 * there.
 */
#pragma once
// A fresh competition database with helpers that store matches, legs,
// checkouts and register rows straight into it.

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/db/drtUtils.h"
#include "match/ScGridText.h"
#include "match/drtRules.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include <QLocale>
#include <QVariantList>

// One side of one stored leg.
struct LegRow {
    int match = 1;
    int leg = 1;
    int side = 0;  // 0 left, 1 right
    int player = 0;
    int darts = 0;       // FDartsUsed
    int points = 0;      // FTotalInLeg
    // The default of 1 makes a row the side that did not finish the leg; a winner's row has to set
    // 0.
    int pointsLeft = 1;  // 0 on the winner's row
    int setsWon = 0;
    int totalPoints = 0;
    int totalDarts = 0;
    int team = 0;  // FTeamId
    QString grid = {};  // GridText
};

class AveragesTest : public KsmCompetitionDbTest {
protected:
    // The default locale belongs to the whole process, so a test that switched to German would
    // otherwise change the decimal sign for the tests after it.
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        KsmCompetitionDbTest::TearDown();
    }

    // The row with its visit classes as a leg end stores them: the side's
    // running counts over the match, its earlier legs stored first.
    void addLeg(const LegRow& r) {
        int classes[3] = {0, 0, 0};  // tons, ton-plus, maximums
        {
            KsmQuery q(db);
            // The newest earlier row of the same side already holds the sums up to that leg, so
            // one row is enough: leg 3 starts from the counts of leg 2. Without an earlier row the
            // counts start at 0.
            q.run(QStringLiteral("SELECT FTons, FTonPlus, FMaximums FROM SavedLegs WHERE FMatchId = ? AND "
                                 "FScoreside = ? AND FLegNum < ? ORDER BY FLegNum DESC LIMIT 1"),
                  {r.match, r.side, r.leg});
            if (q.next())
                for (int i = 0; i < 3; ++i) classes[i] = q.value(i).toInt();
        }
        for (int score : GridTextScoreValues(r.grid)) {
            switch (VisitClassOf(score)) {
            case vcTon: ++classes[0]; break;
            case vcTonPlus: ++classes[1]; break;
            case vcMaximum: ++classes[2]; break;
            case vcNone: break;
            }
        }
        insert(QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FDartsUsed, "
                              "FTotalInLeg, FPointsLeft, FSetsWon, FTotalPoints, FTotalDarts, FTeamId, GridText, "
                              "FTons, FTonPlus, FMaximums) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {r.match, r.leg, r.side, r.player, r.darts, r.points, r.pointsLeft, r.setsWon, r.totalPoints,
                r.totalDarts, r.team, r.grid, classes[0], classes[1], classes[2]});
    }
    int addMatch(const QString& title, const QString& date, int matchType = 0, int gameType = 0,
                 int playerType = 0, int legsLeft = 0, int legsRight = 0, int legFormat = 501) {
        return insert(QStringLiteral("INSERT INTO Matchlog (Title, TheDate, Matchtype, LegFormat, PlayerType, "
                                     "GameType, LegSetL, LegsetR) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {title, date, matchType, legFormat, playerType, gameType, legsLeft, legsRight});
    }
    int addTeam(const QString& name, const QString& shortName = {}, int div = 0) {
        return SeedTeam(db, {.Name = name, .Shortname = shortName, .County = 1, .iDiv = div});
    }
    int addPlayer(const QString& first, const QString& last, int team = 0, const QString& federationId = {}) {
        return SeedPlayer(db, first, last, {.Team = team, .PlayerType = 0, .Entry = 0, .Player = federationId});
    }
    void setThreeDartAverage(bool on) { WriteRegBool(QStringLiteral("Average"), QStringLiteral("Average3"), on); }
};
