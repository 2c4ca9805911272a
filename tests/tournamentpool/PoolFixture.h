#pragma once
// A fresh competition database with a register (teams, players, pairs) and a
// knock-out sheet whose placements are stored in Draw as the tournament
// window stores them.
#include "support/KsmFollowDraw.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"

#include <QStringList>

class PoolFixture : public KsmCompetitionDbTest {
protected:
    TDrawSheetModel sheet;
    std::shared_ptr<TDrawSheetDbStore> store;
    std::unique_ptr<TDrawPlayOwner> play;
    std::unique_ptr<KsmFollowDraw> follow;
    int tid = 0;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        store = std::make_shared<TDrawSheetDbStore>(db);
        tid = Insert(QStringLiteral("INSERT INTO Tournament (Name, Description, Playertype, MatchType, DrawType) "
                                    "VALUES ('Spring Open', 'Singles', 0, 0, 0)"),
                     {});
        sheet.Bracket().Reader = store;
        sheet.Bracket().TournamentId = tid;
        sheet.Bracket().Singlesname = snFirstLast;
        sheet.SetTitle(QStringLiteral("Spring Open"));
        sheet.SetDescription(QStringLiteral("Singles"));
        // The sheet's owner stores each placement, and the sheet shows what
        // was stored, as in the tournament window.
        play = std::make_unique<TDrawPlayOwner>(sheet.Bracket(), store);
        follow = std::make_unique<KsmFollowDraw>(sheet.Bracket(), store);
    }
    void TearDown() override {
        follow.reset();
        play.reset();
        sheet.Bracket().Reader.reset();
        store.reset();
        KsmCompetitionDbTest::TearDown();
    }
    // The draw's size on the sheet and in the stored tournament, which the
    // sheet's owner plans every placement on.
    void SetDrawType(TDrawType type) {
        sheet.Bracket().SetDrawType(type);
        ExecSql(db, QStringLiteral("UPDATE Tournament SET DrawType = ? WHERE ID = ?"), {int(type), tid});
    }
    int Insert(const QString& sql, const QVariantList& values) {
        KsmQuery q(db);
        q.run(sql, values);
        return int(q.lastInsertId());
    }
    int AddTeam(const QString& name) {
        return SeedTeam(db, name, name.left(3));
    }
    int AddPlayer(const QString& first, const QString& last, int team, int type = 0, const QString& suf = {}) {
        return SeedPlayer(db, first, last, {.Team = team, .PlayerType = type, .Suf = suf});
    }
    int AddPair(int p1, int p2, const QString& display, int team, int type = 0) {
        return Insert(QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, DisplayName) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {p1, p2, type, team, display});
    }
    // The stored rows of the tournament as "match:U|L:id", in match order.
    QStringList DrawRows() {
        QStringList out;
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId FROM Draw WHERE TournamentId = ? "
                             "ORDER BY MatchNum, Playerpos DESC, ID"),
              {tid});
        while (q.next())
            out << QStringLiteral("%1:%2:%3")
                       .arg(q.asInt(QStringLiteral("MatchNum")))
                       .arg(q.asInt(QStringLiteral("Playerpos")) ? QStringLiteral("U") : QStringLiteral("L"))
                       .arg(q.asInt(QStringLiteral("PlayerId")));
        return out;
    }
    // The first-round entry ids of the sheet, upper then lower side per box.
    QList<int> FirstRound() {
        QList<int> ids;
        for (int m = 0; m < sheet.Places() / 2; ++m)
            ids << sheet.GetMatchLabel(m).PlayerId1 << sheet.GetMatchLabel(m).PlayerId2;
        return ids;
    }
};
