// Opening the test scorer from a set-up: format, sides, title, the starter
// question and the match log, then the match played to its end.

#include "ScorerFixture.h"

#include "data/base/drtUtils_Settings.h"
#include "data/objects/drtObjects_Setup.h"
#include "match/ui/drtScoreStart.h"

using ScorerStartTest = ScorerTest;

namespace {
// Fixes the two sides as players 1 and 2 but does not store them; the test adds the rows it wants
// to be found. A leg match passes 0 for sets.
TKsmSetupGame SinglesSetup(int gameType, int legs, int sets, int start) {
    TKsmSetupGame s;
    s.SetStartMode(TKsmSetupGame::StartMatch);
    s.SetStartScore(start);
    s.SetGameType(gameType);
    s.SetMatchType(mtSingles);
    s.SetBestOfLegs(legs);
    s.SetBestOfSets(sets);
    s.SetPlayerType(0);
    s.SetSide1Id(1);
    s.SetSide2Id(2);
    return s;
}
} // namespace

TEST_F(ScorerStartTest, ASinglesMatchStartsAndIsPlayedToItsEnd) {
    addPlayer(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    addPlayer(2, QStringLiteral("bob"), QStringLiteral("Ray"));
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("ShowStats"), false);
    // Queued before the start, because StartScoreMatch asks the question before it returns; the
    // answer decides who opens the first leg.
    prompts().answerButton(1);  // "Right side"
    TfrmScore* w = StartScoreMatch(nullptr, SinglesSetup(gtLegMatch, 3, 0, 101));
    ASSERT_TRUE(w);
    windows << w;
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Who starts the match ?"));
    EXPECT_EQ(w->txtPlayer1->Caption(), QStringLiteral("A.LEE"));
    // Stored as bob: the caption is the initial and last name in capitals.
    EXPECT_EQ(w->txtPlayer2->Caption(), QStringLiteral("B.RAY"));
    EXPECT_EQ(w->txtPlayer2->property("Tag").toInt(), 2);
    EXPECT_EQ(w->sc1->PlayerName(), QStringLiteral("A.LEE"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("A.LEE v B.RAY"));
    EXPECT_EQ(w->Match().LeftFullName, QStringLiteral("Lee"));
    EXPECT_EQ(w->txtRest1->Caption(), QStringLiteral("101"));
    EXPECT_EQ(w->labSets->Caption(), QStringLiteral("LEGS"));
    EXPECT_FALSE(w->labFormat->Caption().isEmpty());
    EXPECT_EQ(w->labFormat->Caption(), w->labFormat->Caption().toUpper());
    EXPECT_FALSE(w->sc1->StartedMatch);
    EXPECT_TRUE(w->sc2->StartedMatch);
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_TRUE(w->txtRest2->Arrow());
    const int id = w->sc1->MatchId;
    // The later queries look up the match log and the checkouts by this id, so the test stops here
    // without one.
    ASSERT_GT(id, 0);
    EXPECT_EQ(w->sc2->MatchId, id);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Title FROM Matchlog WHERE ID=?"), {id}, QString()).toString(),
              QStringLiteral("A.LEE v B.RAY"));

    for (int leg = 0; leg < 2; ++leg) {
        // The right side opened the match and takes the first leg at once; the left side opens the
        // second, so its 0 passes the turn. Two legs decide a best of 3.
        if (w->Match().ThrowingSide != msRight) visit(w, QStringLiteral("0"));
        visit(w, QStringLiteral("101"));
    }
    EXPECT_EQ(w->sc2->LegsWon, 2);
    EXPECT_EQ(w->txtSets2->Caption(), QStringLiteral("2"));
    EXPECT_TRUE(prompts().texts().contains(QStringLiteral("GAME SHOT AND THE MATCH...")));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT LegSetR FROM Matchlog WHERE ID=?"), {id}, 0).toInt(), 2);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=? AND PlayerId=2"), {id}, 0)
                  .toInt(),
              2);
}

TEST_F(ScorerStartTest, APlayerThatDoesNotLoadLeavesTheSideEmpty) {
    addPlayer(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
    prompts().answerButton(0);  // "Left side"
    TKsmSetupGame setup = SinglesSetup(gtSetMatch, 3, 3, 501);
    // No player 99 is stored. The window still opens, and the side stays empty with ids of 0 and a
    // dot as its caption.
    setup.SetSide2Id(99);
    TfrmScore* w = StartScoreMatch(nullptr, setup);
    ASSERT_TRUE(w);
    windows << w;
    EXPECT_EQ(w->txtPlayer2->Caption(), QStringLiteral("."));
    EXPECT_EQ(w->sc2->PlayerId, 0);
    EXPECT_EQ(w->sc2->TeamId, 0);
    EXPECT_EQ(w->labSets->Caption(), QStringLiteral("SETS"));
    // In a set match the legs are shown apart, since the main count is captioned SETS; in the leg
    // match above it is captioned LEGS.
    EXPECT_FALSE(w->txtLegs1->isHidden());
    EXPECT_TRUE(w->sc1->SetActive);
    EXPECT_EQ(w->Match().ThrowingSide, msLeft);
}

TEST_F(ScorerStartTest, OnlyAStartedMatchOpensTheScorer) {
    TKsmSetupGame setup = SinglesSetup(gtLegMatch, 3, 0, 501);
    // A start mode that opens no scorer: the result is null, so callers have to check it.
    setup.SetStartMode(6);
    EXPECT_EQ(StartScoreMatch(nullptr, setup), nullptr);
}
