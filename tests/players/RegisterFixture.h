#pragma once
// A fresh competition database with helpers that put register and match
// rows straight into it.

#include "data/KsmSql.h"
#include "data/drtDbTables.h"
#include "data/drtDb.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QVariantList>

class RegisterTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        db = openSharedDatabase();
        CreateAllCompetitionTables(db);
        if (!TableExists(db, QStringLiteral("Players"))) createStandInSchema();
        prompts().clear();
    }

    // Until the schema creator is in the tree: the tables these classes use,
    // with the columns of the schema.
    void createStandInSchema() {
        const char* ddl[] = {
            "CREATE TABLE Teams (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Shortname TEXT, County INTEGER, "
            "iDiv INTEGER DEFAULT 0)",
            "CREATE TABLE Players (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, FirstName TEXT, LastName TEXT, "
            "Team INTEGER, BirthDate TEXT, PlayerType INTEGER, Comments TEXT, Player TEXT, Soundfile TEXT, Suf TEXT, "
            "Paid INTEGER NOT NULL DEFAULT 1, Entry INTEGER)",
            "CREATE TABLE Pairs (ID INTEGER PRIMARY KEY AUTOINCREMENT, Player1 INTEGER, Player2 INTEGER, "
            "Player3 INTEGER, PlayerType INTEGER, TeamName TEXT, DisplayName TEXT, Comments TEXT, TeamID INTEGER, "
            "Paid INTEGER NOT NULL DEFAULT 1, Entry INTEGER DEFAULT 0)",
            "CREATE TABLE Triples (ID INTEGER PRIMARY KEY AUTOINCREMENT, Player1 INTEGER, Player2 INTEGER, "
            "Player3 INTEGER, PlayerType INTEGER, TeamName TEXT, DisplayName TEXT, TeamID INTEGER, "
            "Paid INTEGER NOT NULL DEFAULT 1, Entry INTEGER DEFAULT 0)",
            "CREATE TABLE FourPersTeam (ID INTEGER PRIMARY KEY AUTOINCREMENT, Player1 INTEGER, Player2 INTEGER, "
            "Player3 INTEGER, Player4 INTEGER, Player5 INTEGER DEFAULT 0, PlayerType INTEGER, TeamName TEXT, "
            "Display TEXT, Comments TEXT, TeamID INTEGER)",
            "CREATE TABLE CountyTeam (ID INTEGER PRIMARY KEY AUTOINCREMENT, Player1 INTEGER, Player2 INTEGER, "
            "Player3 INTEGER, Player4 INTEGER, Player5 INTEGER, Player6 INTEGER, Player7 INTEGER DEFAULT 0, "
            "Player8 INTEGER DEFAULT 0, Player9 INTEGER DEFAULT 0, Player10 INTEGER DEFAULT 0, "
            "Player11 INTEGER DEFAULT 0, Player12 INTEGER DEFAULT 0, Player13 INTEGER DEFAULT 0, "
            "PlayerType INTEGER, TeamName TEXT, DisplayName TEXT, Comments TEXT, TeamID INTEGER, "
            "Teamtype INTEGER DEFAULT 3, iDiv INTEGER, Players INTEGER, iMatch INTEGER)",
            "CREATE TABLE SavedLegs (ID INTEGER PRIMARY KEY AUTOINCREMENT, FPlayerName TEXT, FPlayerNameLen INTEGER, "
            "FCountry TEXT, FCountryLen INTEGER, GridText TEXT, FPlayerId INTEGER, FSetsWon INTEGER, "
            "FDartsUsed INTEGER, FGameType INTEGER, FPointsLeft INTEGER, FScoreside INTEGER, FMatchId INTEGER, "
            "FLegNum INTEGER, FTeamId INTEGER)",
            "CREATE TABLE SingleStats (ID INTEGER PRIMARY KEY AUTOINCREMENT, MatchId INTEGER, PlayerId INTEGER, "
            "PlayerType INTEGER, Points INTEGER, Deror INTEGER, LegsPlayed INTEGER, LegsWon INTEGER, Tons INTEGER, "
            "TonPlus INTEGER, Maxs INTEGER, BestShot INTEGER, MatchType INTEGER)",
            "CREATE TABLE DartsOut (ID INTEGER PRIMARY KEY AUTOINCREMENT, Outshot INTEGER, Deror INTEGER, "
            "TheDate TEXT, PlayerId INTEGER, LegFormat INTEGER, PlayerType INTEGER, Comments TEXT, MatchId INTEGER, "
            "MatchType INTEGER, LegNum INTEGER)",
            "INSERT INTO Teams (Name, ShortName, County, iDiv) VALUES ('No Team', '', 0, 0)",
            "INSERT INTO Teams (Name, ShortName, County, iDiv) VALUES ('England', 'ENG', 0, 0)",
            "INSERT INTO Teams (Name, ShortName, County) VALUES ('Kent', 'KEN', 1)",
        };
        for (const char* s : ddl) ExecSql(db, QString::fromLatin1(s));
    }

    int count(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return ScalarSql(db, sql, values, 0).toInt();
    }
    QVariant scalar(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return ScalarSql(db, sql, values);
    }

    int addTeam(const QString& name, const QString& shortName = {}, int county = 0, int div = 0) {
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO Teams (Name, ShortName, County, iDiv) VALUES (?, ?, ?, ?)"),
              {name, shortName, county, div});
        return static_cast<int>(q.lastInsertId());
    }

    int addPlayer(const QString& first, const QString& last, int type = 0, int entry = 0, int team = 1, int id = 0) {
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO Players (ID, Name, FirstName, LastName, Team, PlayerType, Entry, Paid) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, 1)"),
              {id > 0 ? QVariant(id) : QVariant(), first + QLatin1Char(' ') + last, first, last, team, type, entry});
        return static_cast<int>(q.lastInsertId());
    }

    // One side of one stored leg.
    void addLeg(int matchId, int legNum, int playerId, const QString& gridText, int side = 0, int teamId = 0,
                int pointsLeft = 1, int dartsUsed = 0) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FPlayerId, GridText, FScoreside, FTeamId, "
                               "FPointsLeft, FDartsUsed) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {matchId, legNum, playerId, gridText, side, teamId, pointsLeft, dartsUsed});
    }

    void addDartsOut(int playerId, int matchId, int darts, int outshot) {
        ExecSql(db, QStringLiteral("INSERT INTO DartsOut (PlayerId, MatchId, Deror, Outshot) VALUES (?, ?, ?, ?)"),
                {playerId, matchId, darts, outshot});
    }

    void addSingleStats(int playerId, int matchId, int points, int darts, int played, int won) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SingleStats (PlayerId, MatchId, Points, Deror, LegsPlayed, LegsWon, Tons, "
                               "TonPlus, Maxs) VALUES (?, ?, ?, ?, ?, ?, 3, 2, 1)"),
                {playerId, matchId, points, darts, played, won});
    }

    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QSqlDatabase db;
};
