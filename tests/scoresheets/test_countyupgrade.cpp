// County-type leg rows of a file the previous release wrote: with
// "Individual stats in SL and County" on, a row kept the figures of its game
// (set) only. The upgrade brings them once to what this release stores, the
// side's running match figures; every reader then reads them as it reads a
// match played now, and a statistics rebuild changes nothing.

#include "ScoreSheetsFixture.h"

#include "data/db/KsmSql.h"
#include "data/db/drtUpgrade.h"
#include "data/stats/drtRebuildStats.h"

#include <QRegularExpression>

namespace {

class CountyUpgradeTest : public ScoreSheetsTest {
protected:
    // The seven figure columns of every row of a match, "leg side: ...".
    QStringList figures(int matchId) {
        QStringList out;
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT FLegNum, FScoreside, FTotalPoints, FTotalDarts, FTons, FTonPlus, FMaximums, "
                             "FHighestOutshot, FBestLeg FROM SavedLegs WHERE FMatchId=? ORDER BY FLegNum, "
                             "FScoreside"),
              {matchId});
        while (q.next()) {
            QStringList r;
            for (int i = 2; i < 9; ++i) r << q.value(i).toString();
            out << QStringLiteral("%1 %2: %3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(r.join(' '));
        }
        return out;
    }
    // Writes rows of figures() form ("leg side: seven figures") into the match.
    void writeFigures(int matchId, const QStringList& rows) {
        for (const QString& row : rows) {
            const QStringList f = row.split(QRegularExpression(QStringLiteral("[ :]+")));
            ExecSql(db,
                    QStringLiteral("UPDATE SavedLegs SET FTotalPoints=?, FTotalDarts=?, FTons=?, FTonPlus=?, "
                                   "FMaximums=?, FHighestOutshot=?, FBestLeg=? WHERE FMatchId=? AND FLegNum=? AND "
                                   "FScoreside=?"),
                    {f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt(), f[7].toInt(),
                     f[8].toInt(), matchId, f[0].toInt(), f[1].toInt()});
        }
    }
    // The rows of PlayCountyMatch's legs up to `lastLeg` as the previous
    // release stored them with "Individual stats in SL and County" on: each
    // game's own figures.
    static QStringList previousRelease(int lastLeg) {
        static const QStringList rows = {
            "1 0: 501 15 4 0 0 41 15",  "1 1: 104 12 0 0 0 0 0",    // game 1
            "2 0: 1002 30 8 0 0 41 15", "2 1: 234 27 0 0 0 0 0",    //
            "3 0: 104 12 0 0 0 0 0",    "3 1: 501 15 4 0 0 41 15",  // game 2
            "4 0: 605 27 4 0 0 41 15",  "4 1: 605 27 4 0 0 41 15",  //
            "5 0: 709 39 4 0 0 41 15",  "5 1: 1106 42 8 0 0 41 15", //
            "6 0: 501 15 4 0 0 41 15",  "6 1: 104 12 0 0 0 0 0",    // game 3
            "7 0: 605 27 4 0 0 41 15",  "7 1: 605 27 4 0 0 41 15",  //
            "8 0: 1106 42 8 0 0 41 15", "8 1: 709 39 4 0 0 41 15",
        };
        return rows.mid(0, 2 * lastLeg);
    }
    QStringList statsRows() {
        QStringList out;
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT MatchId, PlayerId, Points, Deror, Tons, BestShot FROM SingleStats "
                             "ORDER BY MatchId, PlayerId"));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < 6; ++i) r << q.value(i).toString();
            out << r.join(' ');
        }
        return out;
    }
};

}  // namespace

TEST_F(CountyUpgradeTest, PerGameRowsOfThePreviousReleaseBecomeRunningMatchFiguresOnce) {
    // Kent 2-0, Essex 2-1, Kent 2-1 in games: legs 1-2, 3-5 and 6-8.
    const KsmPlayedMatch perGame = PlayCountyMatch();
    const KsmPlayedMatch running = PlayCountyMatch();  // as a side of the setting off stored it
    const QStringList now = figures(perGame.MatchId);
    const QStringList runningNow = figures(running.MatchId);
    const QStringList stats = statsRows();
    writeFigures(perGame.MatchId, previousRelease(8));
    ASSERT_EQ(figures(perGame.MatchId), previousRelease(8));
    ExecSql(db, QStringLiteral("PRAGMA user_version = 1"));

    QString error;
    ASSERT_TRUE(UpgradeCompetitionDatabase(db, &error)) << error.toStdString();
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA user_version")).toInt(), kSchemaVersion);
    EXPECT_EQ(figures(perGame.MatchId), now) << "the side's running match figures, as this release stores them";
    EXPECT_EQ(figures(running.MatchId), runningNow) << "rows that ran over the match already are left";

    // Every reader as for a match played now: the statistics the rebuild
    // makes from the rows, a rebuild that changes no row, and the printed
    // leg lines with each player's own figures (Ken Kay 2 in game 2: legs
    // 3 and 4, 605 points in 27 darts, four tons).
    EXPECT_TRUE(RebuildAllStats().isEmpty());
    EXPECT_EQ(statsRows(), stats);
    EXPECT_EQ(figures(perGame.MatchId), now);
    printSheets(perGame.MatchId);
    ASSERT_GE(printer.pages(), 4);
    EXPECT_EQ(textsAt(3, 8).first(), QStringLiteral("Ken Kay 2 * Ave: 33.40 TotAve: 22.41 Tons: 4 Ton+: 0 Max: 0"));

    // Converted once: a later open leaves rows alone, whatever they hold.
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FTotalPoints=104 WHERE FMatchId=? AND FLegNum=3 AND FScoreside=0"),
            {perGame.MatchId});
    ASSERT_TRUE(UpgradeCompetitionDatabase(db, &error)) << error.toStdString();
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT FTotalPoints FROM SavedLegs WHERE FMatchId=? AND FLegNum=3 AND "
                                           "FScoreside=0"),
                        {perGame.MatchId})
                  .toInt(),
              104);
    ExecSql(db, QStringLiteral("UPDATE SavedLegs SET FTotalPoints=1106 WHERE FMatchId=? AND FLegNum=3 AND FScoreside=0"),
            {perGame.MatchId});
}

// A county match begun on the previous release and resumed on this one:
// its rows so far keep each game's figures (the upgrade converts them; here
// they are left so). The legs stored from then on take the side's running
// figures from its stored legs, not from the row before them.
TEST_F(CountyUpgradeTest, LegsStoredAfterRowsOfThePreviousReleaseRunFromTheStoredLegs) {
    const KsmPlayedMatch whole = PlayCountyMatch();
    const QStringList expected = figures(whole.MatchId);
    TSetupValues setup;
    setup.FStartScore = 501;
    setup.FGameType = gtCounty;
    setup.FBestOfLegs = 3;
    setup.FBestOfSets = 3;
    setup.FSide1Id = ScalarSql(db, QStringLiteral("SELECT FTeamId FROM SavedLegs WHERE FMatchId=? AND FScoreside=0"),
                               {whole.MatchId}).toInt();
    setup.FSide2Id = ScalarSql(db, QStringLiteral("SELECT FTeamId FROM SavedLegs WHERE FMatchId=? AND FScoreside=1"),
                               {whole.MatchId}).toInt();
    KsmMatchPlay play(setup);
    // The grids keep each game's figures, as with the setting on.
    play.Left().PerSetStats = play.Right().PerSetStats = true;
    const bool leftWins[] = {true, true, false, true, false, true, false, true};
    for (int leg = 0; leg < 5; ++leg) ASSERT_TRUE(play.PlayWonLeg(leftWins[leg], 5));
    writeFigures(play.MatchId(), previousRelease(5));
    for (int leg = 5; leg < 8; ++leg) ASSERT_TRUE(play.PlayWonLeg(leftWins[leg], 5));
    ASSERT_TRUE(play.MatchOver());
    EXPECT_EQ(figures(play.MatchId()).mid(10), expected.mid(10)) << "legs 6 to 8, both sides";
    // The older rows as the upgrade would have left them: the match stands sound.
    writeFigures(play.MatchId(), expected.mid(0, 10));
}
