#pragma once
// Two competition databases with a register and knock-out draws to carry
// between them in draw exchange files.
#include "support/KsmPrintTo.h"
#include "support/TestEnv.h"
#include "support/KsmSeeds.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/knockout/TournamentRecords_Rules.h"
#include "tournament/knockout/store/Tournament_DbStore.h"

#include <QSqlRecord>

#include <memory>
#include <ostream>

class ExchangeFixture : public KsmTestBase {
protected:
    QSqlDatabase db;  // the shared connection: the exporting database
    std::unique_ptr<KsmConnection> otherConn;
    QSqlDatabase other;  // another competition database

    void SetUp() override {
        KsmTestBase::SetUp();
        db = openSharedDatabase(QStringLiteral("club.ksm"));
        CreateAllCompetitionTables(db);
        CreateEmptySqliteFile(tempPath(QStringLiteral("county.ksm")));
        otherConn = std::make_unique<KsmConnection>(QStringLiteral("ksm_test_other"));
        ASSERT_TRUE(otherConn->open(tempPath(QStringLiteral("county.ksm"))));
        other = otherConn->database();
        CreateAllCompetitionTables(other);
    }
    void TearDown() override {
        other = QSqlDatabase();
        otherConn.reset();
        db = QSqlDatabase();
        KsmTestBase::TearDown();
    }

    static int teamId(const QSqlDatabase& d, const QString& name) {
        return ScalarSql(d, QStringLiteral("SELECT ID FROM Teams WHERE Name = ?"), {name}, 0).toInt();
    }
    // A player with an explicit id (0: the next one).
    static int addPlayer(const QSqlDatabase& d, const QString& first, const QString& last, int team, int id = 0,
                         int entry = 1) {
        SeedPlayerRow row{.Team = team, .PlayerType = 0, .Entry = entry, .Player = "BDO7", .Paid = 1};
        if (id > 0) row.Id = id;
        return SeedPlayer(d, first, last, row);
    }
    static int addPair(const QSqlDatabase& d, int p1, int p2, int team, int id = 0) {
        KsmQuery q(d);
        q.run(QStringLiteral("INSERT INTO Pairs (ID, Player1, Player2, PlayerType, TeamName, DisplayName, TeamID, "
                             "Paid, Entry) VALUES (?, ?, ?, 1, 'x', 'Duo', ?, 1, 1)"),
              {id > 0 ? QVariant(id) : QVariant(), p1, p2, team});
        return static_cast<int>(q.lastInsertId());
    }
    // A draw of 8 with its formats; `entries` fill the first-round sides in
    // order (match 0 upper, match 0 lower, match 1 upper, ...).
    int addDraw(const QSqlDatabase& d, int matchType, const std::vector<int>& entries,
                const QString& name = QStringLiteral("Club Open")) {
        TKsmTournaments t(d);
        t.FName = name;
        t.FDescription = QStringLiteral("Spring");
        t.FPlayerType = 0;
        t.FMatchType = matchType;
        t.FDrawType = dr8;
        t.FGroups = 1;
        t.FSessions = 2;
        TRoundBestOf bestOf;
        for (int r = 0; r < MaxDrawRounds; ++r) bestOf.Legs[r] = 3 + 2 * r;
        std::vector<TDrawPlacement> placements;
        for (size_t i = 0; i < entries.size(); ++i)
            placements.push_back({static_cast<int>(i / 2), i % 2 == 0, entries[i]});
        TTournamentDbStore store(d);
        const int id = store.CreateTournament(t, BuildRoundFormats(0, dr8, 501, bestOf), TRankingPoints{}, placements);
        // A played first match with its board, time, legs and paid flags.
        ExecSql(d,
                QStringLiteral("UPDATE Draw SET MatchId = 77, Start = 1, Board = '5', BTime = '19:30', Paid = 1, "
                               "LegsWon = CASE WHEN Playerpos <> 0 THEN 2 ELSE 1 END "
                               "WHERE TournamentId = ? AND MatchNum = 0"),
                {id});
        return id;
    }

    static QStringList rows(const QSqlDatabase& d, const QString& sql, const QVariantList& values = {}) {
        QStringList out;
        KsmQuery q(d);
        q.run(sql, values);
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.raw().record().count(); ++i) cols << q.value(i).toString();
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    static int count(const QSqlDatabase& d, const char* table) {
        return ScalarSql(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    // Every row of the tables an import may touch, for "nothing changed".
    static QStringList snapshot(const QSqlDatabase& d) {
        QStringList all;
        for (const char* t : {"Tournament", "Tourformat", "Draw", "Players", "Pairs", "Teams", "WDFPoints"})
            all << rows(d, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(QLatin1String(t)));
        return all;
    }
};

// Opens a file on a connection of the test's own to change it (files made
// bad on purpose).
void ChangeFile(const QString& path, const QStringList& statements);
