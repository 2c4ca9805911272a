// County-type play in the test scorer: the players of each set, the LWAT
// labels per set, the county board after each set, the match's end, and the
// result header of the end-of-match board.

#include "ScorerFixture.h"

#include "controls/THLabel.h"
#include "controls/cmpScrolltext.h"
#include "data/base/drtUtils_Settings.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtCheckouts.h"
#include "match/KsmCountyBoard.h"
#include "match/ui/drtViewCountyStats.h"

class ScorerCountyTest : public ScorerTest {
protected:
    void TearDown() override {
        SetMatchEndBoardShow({});
        ScorerTest::TearDown();
    }
    // A county entry of three players base * 10 + 1 .. 3 ("First <name>n"),
    // each also in the register.
    std::shared_ptr<TKsmTeamData> countyTeam(int base, const QString& name) {
        auto team = std::make_shared<TKsmTeamData>();
        team->FCount = 3;
        for (int i = 0; i < 3; ++i) {
            TKsmPlayer* p = team->GetPlayer(i);
            p->FId = base * 10 + i + 1;
            p->FLastName = name + QString::number(i + 1);
            p->FName = QStringLiteral("First ") + p->FLastName;
            addPlayer(p->FId, QStringLiteral("First"), p->FLastName);
        }
        return team;
    }
    // A match of `type` over three sets of one leg from 101; Kent's first
    // player on the left, Essex's on the right, the statistics per set.
    TfrmScore* openCounty(TGameType type) {
        TfrmScore* w = openMatch(101, 1, 3);
        if (type == gtCounty) {
            w->SetTeamEntry(countyTeam(3, QStringLiteral("Kent")), 2);
            w->SetTeamEntry(countyTeam(4, QStringLiteral("Essex")), 3);
        }
        for (TScoreGrid* g : {w->sc1, w->sc2}) {
            const bool left = g == w->sc1;
            g->GameType = type;
            g->PlayerCountry = left ? QStringLiteral("Kent") : QStringLiteral("Essex");
            g->PlayerId = left ? 31 : 41;
            g->PerSetStats = true;
        }
        w->Match().RememberSetStart();
        return w;
    }
    static void leftWinsSet(TfrmScore* w) {
        if (w->Match().ThrowingSide != msLeft) visit(w, QStringLiteral("0"));
        visit(w, QStringLiteral("101"));
    }
};

TEST_F(ScorerCountyTest, EachSetBringsInTheNextPlayersAndShowsTheSetsBoard) {
    TfrmScore* w = openCounty(gtCounty);
    w->txtLwat1->SetCaption(QStringLiteral("x"));
    leftWinsSet(w);
    EXPECT_EQ(stat(31, "LegsWon"), 1);
    EXPECT_EQ(w->sc1->PlayerId, 32);
    EXPECT_EQ(w->sc2->PlayerId, 42);
    EXPECT_EQ(w->txtPlayer1->Caption(), QStringLiteral("First Kent2"));
    EXPECT_EQ(w->sc2->PlayerName(), QStringLiteral("First Essex2"));
    EXPECT_EQ(w->txtLwat1->Caption(), QStringLiteral("0"));
    EXPECT_EQ(w->txtLwat2->Caption(), QStringLiteral("0"));
    TfrmCstats* board = w->CountyBoard();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->txtPlayer1->Caption(), QStringLiteral("FIRST KENT1")) << "the players the set started with";
    EXPECT_EQ(board->txtPlayer2->Caption(), QStringLiteral("FIRST ESSEX1"));
    EXPECT_EQ(board->txtPlayer1->Header(), QStringLiteral("Kent"));
    EXPECT_EQ(board->txtLeg1->Caption(), QStringLiteral("1"));
    EXPECT_EQ(board->vrScroll->Caption(),
              CountyBoardScrollText(QStringLiteral("First Kent2 v First Essex2")));
    board->close();

    // With Settings\Name the last names are shown.
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("Name"), true);
    leftWinsSet(w);
    EXPECT_EQ(stat(32, "LegsWon"), 1);
    EXPECT_EQ(w->txtPlayer1->Caption(), QStringLiteral("Kent3"));
    EXPECT_EQ(w->sc1->PlayerId, 33);
    w->CountyBoard()->close();
    QApplication::processEvents();

    // The last set changes no player, still clears the LWAT labels and shows
    // the board without a next pairing; the match ends with the message
    // whatever Settings\ShowStats says.
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("ShowStats"), true);
    QList<TMatchEndBoard> boards;
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { boards << b; });
    w->txtLwat2->SetCaption(QStringLiteral("x"));
    leftWinsSet(w);
    ASSERT_TRUE(w->sc1->MatchOver);
    EXPECT_EQ(w->sc1->PlayerId, 33);
    EXPECT_EQ(w->txtLwat2->Caption(), QStringLiteral("0"));
    ASSERT_TRUE(w->CountyBoard());
    EXPECT_EQ(w->CountyBoard()->vrScroll->Caption(), QString());
    EXPECT_EQ(w->CountyBoard()->txtPlayer1->Caption(), QStringLiteral("FIRST KENT3"));
    EXPECT_TRUE(boards.isEmpty());
    EXPECT_TRUE(prompts().texts().contains(QStringLiteral("GAME SHOT AND THE MATCH...")));
    w->CountyBoard()->close();
}

TEST_F(ScorerCountyTest, SuperLeagueSetsLeaveEmptyPlayersAndTheBoardHeadsTheResult) {
    TfrmScore* w = openCounty(gtSuperLeague);
    leftWinsSet(w);
    EXPECT_EQ(w->sc1->PlayerId, 0) << "the entries hold no players";
    EXPECT_EQ(w->sc2->PlayerId, 0);
    EXPECT_EQ(w->txtPlayer1->Caption(), QString());
    EXPECT_EQ(w->sc2->PlayerName(), QString());
    ASSERT_TRUE(w->CountyBoard());
    w->CountyBoard()->close();
    QApplication::processEvents();

    // The sets of a county-type match are its result on the end-of-match board.
    WriteRegBool(QStringLiteral("Settings"), QStringLiteral("ShowStats"), true);
    QList<TMatchEndBoard> boards;
    SetMatchEndBoardShow([&](const TMatchEndBoard& b) { boards << b; });
    for (TScoreGrid* g : {w->sc1, w->sc2}) g->PerSetStats = false;
    for (int set = 1; set < 3 && !w->sc1->MatchOver; ++set) {
        leftWinsSet(w);
        if (w->CountyBoard()) w->CountyBoard()->close();
        QApplication::processEvents();
    }
    ASSERT_TRUE(w->sc1->MatchOver);
    ASSERT_EQ(boards.size(), 1);
    EXPECT_EQ(boards[0].labLegsHeader, QStringLiteral("RESULT"));
    EXPECT_EQ(boards[0].labLegs, QString::number(w->sc1->SetsWon) + QStringLiteral("-0"));
    EXPECT_EQ(w->MatchEndSource().VsetsHeader, QStringLiteral("RESULT"));
    // Nothing is stored for the empty players.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM SingleStats WHERE PlayerId=0")).toInt(), 0);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE PlayerId=0")).toInt(), 0);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE MatchId=7")).toInt(), 1)
        << "only the first set had a player";

    TfrmScore* sets = openMatch(101, 1, 3);
    EXPECT_EQ(sets->MatchEndSource().VsetsHeader, QStringLiteral("SETS"));
}
