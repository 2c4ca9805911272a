#pragma once
// A competition database with a small register of its own: six teams (each
// county class, an English county and both Scottish divisions) and helpers that put entries, pairs and other
// rows straight into it.

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/objects/drtObjects_Util.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include <QStringList>

class ListTest : public KsmCompetitionDbTest {
protected:
    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        ExecSql(db, QStringLiteral("DELETE FROM Teams"));
        noTeam = addTeam(QStringLiteral("No Team"), QString(), 0, 0);
        england = addTeam(QStringLiteral("England"), QStringLiteral("ENG"), 0, 0);
        kent = addTeam(QStringLiteral("Kent"), QStringLiteral("KEN"), 1, 2);
        aberdeen = addTeam(QStringLiteral("Aberdeen"), QStringLiteral("ABE"), 1, 6);
        ayrshire = addTeam(QStringLiteral("Ayrshire"), QStringLiteral("AYR"), 1, 7);
        rovers = addTeam(QStringLiteral("O'Rourke Rovers"), QStringLiteral("ROV"), 2, 0);
        prompts().clear();
    }

    int addTeam(const QString& name, const QString& shortName = {}, int county = 0, int div = 0) {
        return SeedTeam(db, {.Name = name, .Shortname = shortName, .County = county, .iDiv = div});
    }

    int addPlayer(const QString& first, const QString& last, int type, int team, const QString& suffix = {}) {
        return SeedPlayer(db, first, last, {.Team = team, .PlayerType = type, .Entry = 1, .Suf = suffix});
    }

    // A row of a team table with the players given (the other player columns
    // stay empty, as an older file has them).
    int addEntry(const QString& table, const QString& nameColumn, const QString& name, int playerType,
                 const QList<int>& players, const QString& extraColumns = {},
                 const QVariantList& extra = {}) {
        QStringList cols{nameColumn, QStringLiteral("TeamName"), QStringLiteral("PlayerType")};
        QVariantList values{name, name, playerType};
        for (int i = 0; i < players.size(); ++i) {
            cols << QStringLiteral("Player%1").arg(i + 1);
            values << players[i];
        }
        if (!extraColumns.isEmpty()) {
            cols << extraColumns.split(QLatin1Char(','));
            values << extra;
        }
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, cols.join(QLatin1Char(',')),
                       QStringList(cols.size(), QStringLiteral("?")).join(',')),
              values);
        return static_cast<int>(q.lastInsertId());
    }

    static QStringList texts(const KsmItems& items) {
        QStringList r;
        for (const KsmItem& i : items)
            r << i.text;
        return r;
    }
    static QList<int> objects(const KsmItems& items) {
        QList<int> r;
        for (const KsmItem& i : items)
            r << i.object;
        return r;
    }

    int noTeam = 0, england = 0, kent = 0, aberdeen = 0, ayrshire = 0, rovers = 0;
};
