/*
 * Fills a temporary database with saved legs from three matches, then reads them back by file
 * path. SetUp writes the rows over a shared connection and closes it, so the tests meet the file
 * as a stored competition. One test checks which legs a query picks and how grid text turns into
 * visit scores; the other checks what a load does to the legs a replayer already holds.
 */
#include "ReplayFixture.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/stats/drtRecordedLegs.h"

#include <QFile>

class RecordedLegsTest : public KsmTestBase {
protected:
    QString path;
    void SetUp() override {
        KsmTestBase::SetUp();
        {
        // The inner block ends this handle's life before the connection is closed, as Qt wants no
        // QSqlDatabase copy alive when a connection is removed.
        const QSqlDatabase db = openSharedDatabase(QStringLiteral("other.ksm"));
        CreateAllCompetitionTables(db);
        // match, leg, player, name, format, start, total, left, grid text
        leg(db, 1, 1, 7, "Ann", 501, 501, 501, 0, "180;321;180;141;141;0;");
        leg(db, 1, 1, 8, "Bob", 501, 501, 300, 201, "100;401;100;301;;;");
        leg(db, 1, 2, 8, "Bob", 501, 501, 501, 0, "x;401;100;301;;;301;0;");
        leg(db, 2, 1, 70000, "Cy", 501, 501, 501, 0, "140;361;;;");
        leg(db, 2, 1, 9, "Di", 301, 301, 301, 0, "301;0;");
        // Points taken off by a correction: not won from the full start.
        leg(db, 3, 1, 7, "Ann", 501, 501, 401, 0, "401;100;100;0;");
        }
        closeSharedDatabase();
        path = tempPath("other.ksm");
    }
    // The grid text holds pairs of cells, the visit's score and the points then left: "180;321;"
    // is 180 scored from 501.
    void leg(const QSqlDatabase& db, int match, int legNum, int player, const char* name, int format, int start,
             int total, int left, const char* grid) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FPlayerId, FPlayerName, FGameFormat, "
                               "FLegStartPoints, FTotalInLeg, FPointsLeft, GridText) VALUES (?,?,?,?,?,?,?,?,?)"),
                {match, legNum, player, QString::fromUtf8(name), format, start, total, left, QString::fromUtf8(grid)});
    }
    QStringList names(const TRecordedLegsQuery& q) {
        TArrLegs legs;
        EXPECT_TRUE(ReadRecordedLegs(path, q, legs));
        QStringList out;
        for (const TThelegs& l : legs) out << l.PlayerName;
        return out;
    }
};

TEST_F(RecordedLegsTest, SelectsTheWonLegsAsAsked) {
    TRecordedLegsQuery all;
    all.allPlayers = true;
    all.startScore = 501;
    // Left out are Bob's first leg (201 left), Di's leg from 301 and Ann's leg in match 3, whose
    // total is 401.
    EXPECT_EQ(names(all), QStringList({"Ann", "Cy", "Bob"})) << "every won 501 leg, in leg order";

    TRecordedLegsQuery one;
    one.matchId = 1;
    one.playerId = 8;
    TArrLegs legs;
    ASSERT_TRUE(ReadRecordedLegs(path, one, legs));
    ASSERT_EQ(legs.size(), 1);
    // The "x" keeps its place as a visit of 0, while the blank pair before 301 adds no visit.
    EXPECT_EQ(legs[0].Visits, QVector<int>({0, 100, 301})) << "a cell that is no number counts 0";

    TRecordedLegsQuery pair;
    pair.matchId = 2;
    pair.pair = true;
    pair.playerId = 0;
    pair.secondPlayerId = 70000;  // ids above 65535 are carried whole
    // Cut to 16 bits, 70000 would become 4464 and match nobody.
    EXPECT_EQ(names(pair), QStringList({"Cy"}));

    TRecordedLegsQuery both;
    both.matchId = 1;
    both.allPlayers = true;
    EXPECT_EQ(names(both), QStringList({"Ann", "Bob"}));
}

TEST_F(RecordedLegsTest, LoadingReplacesAndShufflesOnlyWhenFound) {
    auto ap = MakeReplayer();
    ap->Legs = {MakeLeg("old", {1})};
    TRecordedLegsQuery none;
    none.matchId = 99;
    none.allPlayers = true;
    EXPECT_FALSE(LoadRecordedLegs(*ap, path, none));
    EXPECT_EQ(ap->Legs.size(), 1);
    EXPECT_FALSE(LoadRecordedLegs(*ap, tempPath("missing.ksm"), none));
    // Some database drivers, SQLite's among them, create a missing file on opening it; a failed
    // load must leave none behind.
    EXPECT_FALSE(QFile::exists(tempPath("missing.ksm")));
    TRecordedLegsQuery all;
    all.allPlayers = true;
    ASSERT_TRUE(LoadRecordedLegs(*ap, path, all));
    // A load that added to the list would give four.
    EXPECT_EQ(ap->Legs.size(), 3);
}
