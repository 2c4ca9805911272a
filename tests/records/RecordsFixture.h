#pragma once
// A fresh competition database with helpers that put register and match
// rows straight into it.

#include "data/KsmSql.h"
#include "data/drtDbTables.h"
#include "support/TestEnv.h"

#include <QVariantList>

class RecordsTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        db = openSharedDatabase();
        CreateAllCompetitionTables(db);
        prompts().clear();
    }
    void TearDown() override {
        db = QSqlDatabase();  // no copy of the connection outlives it
        KsmTestBase::TearDown();
    }

    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return ScalarSql(db, sql, values);
    }
    int count(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return ScalarSql(db, sql, values, 0).toInt();
    }
    int insert(const QString& sql, const QVariantList& values) {
        KsmQuery q(db);
        q.run(sql, values);
        return static_cast<int>(q.lastInsertId());
    }

    int addTeam(const QString& name, const QString& shortName = {}, int county = 0, int div = 0) {
        return insert(QStringLiteral("INSERT INTO Teams (Name, ShortName, County, iDiv) VALUES (?, ?, ?, ?)"),
                      {name, shortName, county, div});
    }
    int addPlayer(const QString& first, const QString& last, int type = 0, int team = 1) {
        return insert(QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Entry) "
                                     "VALUES (?, ?, ?, ?, ?, 0)"),
                      {first + QLatin1Char(' ') + last, first, last, team, type});
    }
    int addPair(int p1, int p2, int type = 0, int team = 0, const QString& teamName = {},
                const QString& display = {}, int entry = 0) {
        return insert(QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, TeamName, DisplayName, "
                                     "Paid, Entry) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                      {p1, p2, type, team, teamName, display, entry});
    }
    // One side of one stored leg.
    void addLeg(int matchId, int legNum, int side, int pointsLeft, int setsWon = 0, bool setMatch = true,
                const QString& gridText = {}) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPointsLeft, FSetsWon, "
                               "FIsSetActive, GridText) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {matchId, legNum, side, pointsLeft, setsWon, setMatch ? 1 : 0, gridText});
    }

    QSqlDatabase db;
};
