// The end of a leg and of a match against a program that dies: whatever
// shows after a checkout (the end-of-match board, the final-leg notice) shows
// a checkout that is stored whole, so a program killed while it is up
// resumes with exactly the rows a program that lived on has stored.

#include "RecoveryFixture.h"

#include "controls/THLabel.h"
#include "data/base/drtUtils_Settings.h"
#include "data/stats/drtCheckouts.h"
#include "match/ui/drtStatistics.h"
#include "support/KsmDialogScript.h"
#include "support/KsmKilledChild.h"
#include "support/KsmPlayedMatches.h"

#include <QDir>
#include <QSqlRecord>

#include <tuple>

namespace {

// Where the child program is to be killed, and what it plays up to there.
struct KillCase {
    const char* name;     // the child's KSM_TEST_KILL_AT
    bool bullNotice;      // the final-leg notice is on
    QList<int> visits;    // from the left side's first visit of a best of 3 of 501
};

const KillCase kKillCases[] = {
    // Ann wins 2-0 with 141: killed while the end-of-match board is up.
    {"board", false, {180, 0, 180, 0, 141, 0, 180, 0, 180, 0, 141}},
    // 1-1 with the throw for the bull on: killed while its notice is up.
    {"notice", true, {180, 0, 180, 0, 141, 180, 0, 180, 0, 141}},
};

const KillCase* killCase(const QString& name) {
    for (const KillCase& c : kKillCases)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

} // namespace

class MatchEndKillTest : public RecoveryTest {
protected:
    void TearDown() override {
        SetMatchEndBoardShow({});
        RecoveryTest::TearDown();
    }
    // The case's visits in a new match 7 between Ann (left, opening) and Bob.
    TfrmMain* play(const KillCase& c) {
        TfrmMain* w = openMatch(3, msLeft);
        w->Match().BullNotice = c.bullNotice;
        for (int score : c.visits) visit(w, score);
        return w;
    }
    std::string storedRows() { return ksmtest::StoredMatchRows(db); }
    // What the window shows of the match.
    static std::string shown(TfrmMain* w) {
        return QStringList{w->txtVlegs->Caption(), w->txtHlegs->Caption(), QString::number(w->strScore1->PointsLeft),
                           QString::number(w->strScore2->PointsLeft), w->VSnitt->Caption(), w->HSnitt->Caption(),
                           w->txtVTonPlus->Caption(), w->txtLwatL->Caption(), w->txtLwatR->Caption(),
                           QString::number(w->Match().MatchOver())}
            .join(QLatin1Char('|'))
            .toStdString();
    }
};

// Not a test of its own: the program MatchEndKillTest starts, plays and kills.
TEST_F(MatchEndKillTest, ChildPlaysUntilItIsKilled) {
    const KillCase* c = killCase(ksmtest::KillPoint());
    if (!c) GTEST_SKIP() << "started and killed by AKillWhileTheCheckoutIsShownResumesWithTheRowsOfNoKill";
    const QString database = tempPath(QStringLiteral("test.ksm"));
    RegisterStatsBoard();
    WhenDialogShows<TfrmStats>([&](TfrmStats&) { ksmtest::WaitToBeKilled(database); });
    prompts().onMessage = [&](const ksm::PromptRecord& r) {
        if (r.text.startsWith(QStringLiteral("This is the final leg."))) ksmtest::WaitToBeKilled(database);
        return ksm::ScriptedPrompter::FallThrough;
    };
    play(*c);
    ADD_FAILURE() << "the match went by without the " << c->name;
}

TEST_F(MatchEndKillTest, AKillWhileTheCheckoutIsShownResumesWithTheRowsOfNoKill) {
    for (const KillCase& c : kKillCases) {
        SCOPED_TRACE(c.name);
        // The rows and the window of the same match that was never killed.
        db = QSqlDatabase();
        closeSharedDatabase();
        db = openSharedDatabase(QStringLiteral("%1-lived.ksm").arg(QLatin1String(c.name)));
        CreateAllCompetitionTables(db);
        addPlayer(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
        addPlayer(2, QStringLiteral("Bob"), QStringLiteral("Ray"));
        ExecSql(db, QStringLiteral("INSERT INTO Matchlog (ID, Title, LegSetL, LegsetR) VALUES (7, 'Stored title', 0, 0)"));
        TfrmMain* lived = play(c);
        const std::string livedShown = shown(lived);
        const std::string livedRows = storedRows();
        ASSERT_FALSE(livedRows.empty());
        delete lived;

        // The same match in a program of its own, killed while it shows the checkout.
        const QString killedFile = ksmtest::RunChildUntilKilled(
            QStringLiteral("MatchEndKillTest.ChildPlaysUntilItIsKilled"), QLatin1String(c.name),
            tempPath(QStringLiteral("child-") + QLatin1String(c.name)));
        ASSERT_TRUE(QFile::exists(killedFile)) << killedFile.toStdString();

        // Restarted on the killed program's database and resumed.
        db = QSqlDatabase();
        closeSharedDatabase();
        db = openSharedDatabase(QDir(tempPath()).relativeFilePath(killedFile));
        prompts().clear();
        TfrmMain* r = resumed();
        EXPECT_EQ(storedRows(), livedRows);
        EXPECT_EQ(shown(r), livedShown);
        if (r->Match().MatchOver()) {
            // It stays over: a checkout entered again stores nothing twice.
            visit(r, 141);
            EXPECT_EQ(storedRows(), livedRows);
        }
    }
}

// "Individual stats in SL and County": the end-of-match board of a super
// league match takes each side's figures from the stored match. They hold
// the final visit when the board opens, and the window keeps the last
// game's legs won against the throw: the end shows what a resume shows.
TEST_F(MatchEndKillTest, ASuperLeagueEndShowsTheFinalVisitAsAResumeShowsIt) {
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("Indstats"), true);
    const int team = ksmtest::AddTeam(QStringLiteral("League"));
    QList<int> kent, essex;
    for (int i = 1; i <= 2; ++i) {
        kent << ksmtest::AddPlayer(QStringLiteral("Kent"), QStringLiteral("K%1").arg(i), team);
        essex << ksmtest::AddPlayer(QStringLiteral("Essex"), QStringLiteral("E%1").arg(i), team);
    }
    TKsmSetupGame setup;
    setup.SetGameType(gtSuperLeague);
    setup.SetMatchType(mtSingles);
    setup.SetStartScore(201);
    setup.SetBestOfLegs(1);
    setup.SetBestOfSets(2);  // two games of one leg
    setup.SetPlayerType(ptMen);
    for (const auto& [side, name, players] : {std::tuple{1, "Kent", kent}, std::tuple{2, "Essex", essex}}) {
        const int entry = ksmtest::AddCountyEntry(QLatin1String(name), players);
        ExecSql(db, QStringLiteral("UPDATE CountyTeam SET TeamID=? WHERE ID=?"), {team, entry});
        if (side == 1) setup.SetSide1Id(entry);
        else setup.SetSide2Id(entry);
    }
    TfrmMain* w = start(setup);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->strScore1->PerSetStats);
    QList<TMatchEndBoard> boards;
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { boards << b; });

    // Game 1: Kent's first player wins on his throw.
    ASSERT_EQ(w->Match().ThrowingSide, msLeft);
    for (int score : {100, 0, 101}) visit(w, score);
    if (w->CountyBoard()) w->CountyBoard()->close();
    ASSERT_EQ(w->strScore1->SetsWon, 1);
    // Game 2, Essex to throw first: Kent's second player wins against the
    // throw with a final visit of 141.
    ASSERT_EQ(w->Match().ThrowingSide, msRight);
    for (int score : {60, 60, 0, 141}) visit(w, score);
    ASSERT_TRUE(w->Match().MatchOver());
    ASSERT_EQ(boards.size(), 1);
    const TMatchEndBoard live = boards.first();
    EXPECT_EQ(live.txtTon1.toStdString(), "2");
    EXPECT_EQ(live.txtTonPl1.toStdString(), "1") << "the final 141";
    EXPECT_EQ(live.labLW1.toStdString(), "1");
    EXPECT_EQ(w->txtLwatL->Caption().toStdString(), "1") << "the last game's player won against the throw";
    const QString lwat = w->txtLwatL->Caption() + QLatin1Char('|') + w->txtLwatR->Caption();

    TfrmMain* r = resumed(w->strScore1->MatchId);
    ASSERT_EQ(boards.size(), 2) << "the resumed window ends the match again";
    const TMatchEndBoard again = boards.last();
    for (const auto& [label, a, b] : {std::tuple{"average", live.blAve1, again.blAve1},
                                      std::tuple{"right average", live.blAve2, again.blAve2},
                                      std::tuple{"tons", live.txtTon1, again.txtTon1},
                                      std::tuple{"ton-plus", live.txtTonPl1, again.txtTonPl1},
                                      std::tuple{"180s", live.txtMax1, again.txtMax1},
                                      std::tuple{"legs won against the throw", live.labLW1, again.labLW1},
                                      std::tuple{"result", live.labLegs, again.labLegs}})
        EXPECT_EQ(a.toStdString(), b.toStdString()) << label;
    EXPECT_EQ((r->txtLwatL->Caption() + QLatin1Char('|') + r->txtLwatR->Caption()).toStdString(), lwat.toStdString());
}
