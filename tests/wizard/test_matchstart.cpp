// Match start: the summary line, the confirmation, the format of a fixture,
// and X01 windows opened from a set-up and from a fixture.

#include "WizardFixture.h"

#include "controls/KsmClickLabel.h"
#include "controls/TBgPanel.h"
#include "controls/THLabel.h"
#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Settings.h"
#include "data/objects/drtObjects_Setup.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "match/drtMatchStart.h"
#include "match/ui/drtMatchStart.h"
#include "support/KsmTextFits.h"

#include <QImage>
#include <QPushButton>

namespace {

// Two kinds of tests meet here. The plain tests call the rule functions with values and compare
// texts, sides and formats exactly. The window tests register players, pairs or teams, fill a
// set-up or a fixture, queue the answers in prompts(), and then start the match. The queue has to
// be filled first, because the question of who starts is asked inside the start call. Afterwards
// they read the result back from three places that must agree: the returned window, its Match()
// data and the row in Matchlog. Format builds the set-up values for both kinds.
TSetupValues Format(int gameType, int matchType, int legs, int sets, int playerType = 0, int start = 501) {
    TSetupValues s;
    s.FGameType = gameType;
    s.FMatchType = matchType;
    s.FBestOfLegs = legs;
    s.FBestOfSets = sets;
    s.FPlayerType = playerType;
    s.FStartScore = start;
    return s;
}

// Adds nothing to WizardTest; it gives the window tests a suite name of their own while they use
// its helpers, such as area, prompts(), addPlayer and scalar.
class MatchStartTest : public WizardTest {};

} // namespace

// The comparison is exact, so the blank that ends most long forms counts, as does its absence
// after an unlimited leg match and in the Premier League. There the winning number is half the
// legs, rounded down, plus one: 14 gives 14 / 2 + 1 = 8, and 13 gives 6 + 1 = 7. Six Nations with
// 0 legs plays all of them, the square of the team's size: 3 players give 9 legs, 5 give 25.
TEST(MatchStartRules, SummaryLinesOfEveryFormat) {
    struct Case {
        TSetupValues setup;
        const char* longForm;
        // The long form without the player type, the game and the start score, and with neither
        // full stop nor blank at its end.
        const char* shortForm;
    } cases[] = {
        {Format(0, 0, 0, 0), "Mens: Singles 501. Best of unlimited legs.", "Best of unlimited legs"},
        {Format(0, 0, 5, 0), "Mens: Singles 501. Best of 5 legs. ", "Best of 5 legs"},
        {Format(1, 1, 5, 3, 1, 701), "Women: Pairs 701. Best of 3 sets, 5 legs. ", "Best of 3 sets, 5 legs"},
        {Format(1, 0, 3, 0), "Mens: Singles 501. Best of unlimited sets, 3 legs. ", "Best of unlimited sets, 3 legs"},
        {Format(2, 2, 17, 0), "Mens: Team of 4 501. Best of 17 legs. ", "Best of 17 legs"},
        {Format(3, 0, 5, 12), "Mens: County singles 501. 12 sets, 5 legs. ", "12 sets, 5 legs"},
        {Format(4, 2, 0, 0, 1), "Women: 3 players team Six Nations 501. Playing all 9 legs. ", "Playing all 9 legs"},
        {Format(4, 2, 0, 0, 0), "Mens: 5 players team Six Nations 501. Playing all 25 legs. ", "Playing all 25 legs"},
        {Format(4, 2, 25, 0, 2), "Boys: 5 players team Six Nations 501. Best of 25 legs. ", "Best of 25 legs"},
        {Format(5, 0, 5, 7), "Mens: Super League 501. 7 players, best of 5 legs. ", "7 players, best of 5 legs"},
        {Format(6, 0, 5, 13), "Mens: Celtic Cup 501. 13 sets, 5 legs. ", "13 sets, 5 legs"},
        {Format(7, 0, 14, 0), "Mens: Premier League 501. 14 legs, or first to 8 legs.", "14 legs, or first to 8 legs"},
        {Format(7, 0, 13, 0), "Mens: Premier League 501. 13 legs, or first to 7 legs.", "13 legs, or first to 7 legs"},
        {Format(8, 0, 3, 0, 3), "Girls: Cricket. Best of 3 legs. ", "Best of 3 legs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DescribeSetup(c.setup, false), QString::fromUtf8(c.longForm));
        EXPECT_EQ(DescribeSetup(c.setup, true), QString::fromUtf8(c.shortForm));
    }
}

TEST(MatchStartRules, ConfirmationAndStarterAndFixtureFormats) {
    TSetupValues s = Format(0, 0, 5, 0);
    // Mode 1 without a template is a match between people, so the text has no line about the
    // computer.
    s.FStartMode = 1;
    EXPECT_EQ(ConfirmationText(s), QStringLiteral("Mens: Singles 501. Best of 5 legs. Is this correct ?"));
    // A template id other than 0 is enough for the computer line, even though the mode is still 1.
    s.FAutoplayTemplateId = 3;
    EXPECT_EQ(ConfirmationText(s),
              QStringLiteral("PLAYING AGINST THE COMPUTER\r\nMens: Singles 501. Best of 5 legs. Is this correct ?"));
    // Cleared again so that the computer line expected next can come from mode 5 alone.
    s.FAutoplayTemplateId = 0;
    s.FStartMode = 5;
    EXPECT_TRUE(ConfirmationText(s).startsWith(QStringLiteral("PLAYING AGINST THE COMPUTER\r\n")));
    // Every summary, also one ending at its full stop, is a sentence of its
    // own before the question.
    const struct {
        TSetupValues setup;
        const char* text;
    } asked[] = {
        {Format(0, 0, 0, 0), "Mens: Singles 501. Best of unlimited legs. Is this correct ?"},
        {Format(7, 0, 14, 0), "Mens: Premier League 501. 14 legs, or first to 8 legs. Is this correct ?"},
        {Format(8, 0, 0, 0), "Mens: Cricket. Best of unlimited legs. Is this correct ?"},
        {Format(1, 0, 3, 5), "Mens: Singles 501. Best of 5 sets, 3 legs. Is this correct ?"},
    };
    // Some summaries end in a blank and some at the full stop. Exact comparison shows that one
    // blank, neither none nor two, stands before the question in both cases.
    for (const auto& c : asked) EXPECT_EQ(ConfirmationText(c.setup), QString::fromUtf8(c.text));
    EXPECT_TRUE(StartModeAsks(1));
    EXPECT_TRUE(StartModeAsks(5));
    EXPECT_FALSE(StartModeAsks(6));
    EXPECT_FALSE(StartModeAsks(0));

    // Yes stands for the left button of the starter question and No for the right one.
    EXPECT_EQ(StartingSideOf(mrYes), ssLeft);
    EXPECT_EQ(StartingSideOf(mrNo), ssRight);
    // County matches preselect the right side, which the county window test sees as defaultButton
    // 1; the Super League does not, although it is also played between teams.
    EXPECT_TRUE(RightSideIsDefault(gtCounty));
    EXPECT_FALSE(RightSideIsDefault(gtSuperLeague));
    // The base case: a leg match with a limited number of legs and the setting on. The next two
    // lines each change one condition, first to unlimited legs and then to the setting off, and
    // each alone withdraws the offer. The Premier League gets none even with 14 legs and the
    // setting on.
    EXPECT_TRUE(OffersTieBreak(gtLegMatch, 5, true));
    EXPECT_FALSE(OffersTieBreak(gtLegMatch, 0, true));
    EXPECT_FALSE(OffersTieBreak(gtLegMatch, 5, false));
    EXPECT_FALSE(OffersTieBreak(gtPremier, 14, true));

    // The first three members are the input, the last two the expected result. The match type
    // follows from kind: 0 is singles, 1 and 3 are doubles, 4 is a team.
    struct Fixture {
        int kind, legs, sets;
        TMatchType type;
        TGameType game;
    } fixtures[] = {
        {0, 12, 0, mtSingles, gtPremier}, {1, 12, 0, mtDoubles, gtLegMatch}, {0, 11, 0, mtSingles, gtLegMatch},
        {0, 12, 3, mtSingles, gtSetMatch}, {3, 5, 0, mtDoubles, gtLegMatch}, {4, 17, 0, mtTeam, gtLegMatch},
        {0, 0, 0, mtSingles, gtLegMatch},
    };
    for (const Fixture& f : fixtures) {
        // Sets decide first: 12 legs with 3 sets are a set match. Without sets, 12 legs make a
        // Premier League match in singles, while the same 12 in doubles, or 11 in singles, stay a
        // leg match. 0 legs are a leg match too.
        const TFixtureFormat r = FixtureFormat(f.kind, f.legs, f.sets);
        EXPECT_EQ(r.matchType, f.type) << f.kind << " " << f.legs;
        EXPECT_EQ(r.gameType, f.game) << f.kind << " " << f.legs;
    }
    // 0 leaves the choice to the user, while 1 and 2 settle it beforehand; the fixture test below
    // runs through 0 and 1 with a window.
    EXPECT_EQ(FixtureStarter(0), fsAsk);
    EXPECT_EQ(FixtureStarter(1), fsLeft);
    EXPECT_EQ(FixtureStarter(2), fsRight);
}

TEST_F(MatchStartTest, ASinglesLegMatchOpensWithSidesTitleLogAndFormat) {
    // Switched on before the start, since the tie-break button expected below needs this setting
    // as well as the limited 5 legs.
    RegBool(false, QStringLiteral("Settings"), QStringLiteral("Tiebreaklegs"), true);
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), 0, kent, QStringLiteral("john.wav"));
    const int alan = addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"), 0, essex);
    TKsmSetupGame setup;
    // The assignment replaces the whole TSetupValues part of the set-up, so the setters come after
    // it; a value set earlier in that part would be lost.
    static_cast<TSetupValues&>(setup) = Format(gtLegMatch, mtSingles, 5, 0, 0, 701);
    setup.SetSide1Id(john);
    setup.SetSide2Id(alan);
    // Buttons count from 0. The default here is button 0, so answering 1 proves that the answer,
    // not the default, picks the starter.
    prompts().answerButton(1);  // "Right side"
    TfrmMain* w = StartX01Match(area.get(), setup);
    ASSERT_TRUE(w);
    const ksm::PromptRecord& ask = prompts().records().last();
    EXPECT_EQ(ask.text, QStringLiteral("Who starts the match ?"));
    EXPECT_EQ(ask.buttons, (QStringList{"Left side", "Right side"}));
    EXPECT_EQ(ask.defaultButton, 0);

    EXPECT_EQ(w->strScore1->GameFormat(), 701);
    EXPECT_EQ(w->strScore1->PointsLeft, 701);
    EXPECT_EQ(w->strScore2->BestOfLegs, 5);
    EXPECT_EQ(w->strScore1->PlayerName(), QStringLiteral("John Smith"));
    EXPECT_EQ(w->strScore1->PlayerCountry, QStringLiteral("Kent"));
    // In singles TeamId holds the id of the player's county, whose name is also the header above
    // the player.
    EXPECT_EQ(w->strScore1->TeamId, kent);
    EXPECT_EQ(w->strScore2->PlayerId, alan);
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("Kent"));
    EXPECT_EQ(w->labPlayerR->property("Tag").toInt(), alan);
    EXPECT_EQ(w->Match().LeftSoundName, QStringLiteral("john.wav"));
    // Alan was registered without a sound file, so his sound name stays empty.
    EXPECT_EQ(w->Match().RightSoundName, QString());
    // Despite its name this holds the last name alone in singles.
    EXPECT_EQ(w->Match().LeftFullName, QStringLiteral("Smith"));
    EXPECT_EQ(w->Match().MatchTitle, QStringLiteral("John Smith v Alan Brown"));
    EXPECT_EQ(w->windowTitle(), w->Match().MatchTitle);
    // The right side starts.
    EXPECT_FALSE(w->strScore1->StartedMatch);
    EXPECT_TRUE(w->strScore2->StartedMatch);
    EXPECT_EQ(w->Match().ThrowingSide, msRight);
    EXPECT_TRUE(w->labPlayerR->Marker());
    // The match log row and the format line.
    const int id = w->strScore1->MatchId;
    EXPECT_GT(id, 0);
    // Both sides point to the same Matchlog row.
    EXPECT_EQ(w->strScore2->MatchId, id);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Title FROM Matchlog WHERE ID=?"), {id}).toString(),
              QStringLiteral("John Smith v Alan Brown"));
    // LegFormat stores the start score, not the number of legs.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegFormat FROM Matchlog WHERE ID=?"), {id}).toInt(), 701);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Comments FROM Matchlog WHERE ID=?"), {id}).toString(), QStringLiteral("0-0"));
    EXPECT_EQ(w->labBestOf->text(), MatchFormatText(*w->strScore1));
    EXPECT_EQ(w->stPanels[2]->text(), w->labBestOf->text());
    EXPECT_TRUE(w->cmdSwitch->isVisibleTo(w));
    EXPECT_TRUE(w->cmdTieOn->isVisibleTo(w));
    // The button is offered, but the tie-break itself begins switched off.
    EXPECT_EQ(w->cmdTieOn->text(), QStringLiteral("Tie-break: Off"));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MatchStartTest, ClosingTheStarterQuestionLetsTheRightSideStartAndCountyDefaultsToIt) {
    const int a = addPlayer(QStringLiteral("A"), QStringLiteral("One"));
    const int b = addPlayer(QStringLiteral("B"), QStringLiteral("Two"));
    TKsmSetupGame setup;
    static_cast<TSetupValues&>(setup) = Format(gtLegMatch, mtSingles, 0, 0);
    setup.SetSide1Id(a);
    setup.SetSide2Id(b);
    // A title given in the set-up takes the place of the one built from the two names.
    setup.SetTitle(QStringLiteral("Club night"));
    // Closing the question is not the same as taking its default: a leg match preselects the left
    // side, yet the right side starts here.
    prompts().answerClosed();
    TfrmMain* w = StartX01Match(area.get(), setup);
    EXPECT_TRUE(w->strScore2->StartedMatch);
    EXPECT_EQ(w->Match().MatchTitle, QStringLiteral("Club night"));
    EXPECT_FALSE(w->cmdTieOn->isVisibleTo(w));  // best of 0 legs: no tie-break
    EXPECT_EQ(w->labBestOf->text(), MatchFormatText(*w->strScore1));

    // Both settings are stored before the county window is opened, so that it starts with them in
    // force.
    RegBool(false, QStringLiteral("Showlegs"), QStringLiteral("ShowTL"), true);
    RegBool(false, QStringLiteral("Settings"), QStringLiteral("Indstats"), true);
    const int kentA = addCounty(QStringLiteral("Kent MA"), 0, 12);
    const int essexA = addCounty(QStringLiteral("Essex MA"), 0, 12);
    static_cast<TSetupValues&>(setup) = Format(gtCounty, mtSingles, 5, 12);
    setup.SetSide1Id(kentA);
    setup.SetSide2Id(essexA);
    // Forgets the question of the first match. No answer is queued for the county match, so its
    // default button decides.
    prompts().clear();
    TfrmMain* c = StartX01Match(area.get(), setup);
    const ksm::PromptRecord& ask = prompts().records().last();
    EXPECT_EQ(ask.defaultButton, 1);  // "Right side"
    EXPECT_TRUE(c->strScore2->StartedMatch);  // the default answer
    // The header shows the playing number and the team, while the name below it is that of the
    // team's first player.
    EXPECT_EQ(c->labPlayerL->Header(), QStringLiteral("(1) Kent MA"));
    EXPECT_EQ(c->strScore1->PlayerName(), QStringLiteral("Kent MA C1"));
    // In a county match TeamId is the id of the team, not of a county as in singles.
    EXPECT_EQ(c->strScore1->TeamId, kentA);
    // The title drops the "MA" at the end of the team names; the Super League titles in the next
    // test keep their "SL".
    EXPECT_EQ(c->Match().MatchTitle, QStringLiteral("Kent v Essex"));
    ASSERT_TRUE(c->Match().LeftCountyTeam);
    EXPECT_EQ(c->Match().RightCountyTeam->FId, essexA);
    EXPECT_TRUE(c->strScore1->SetActive);
    EXPECT_EQ(c->strScore1->BestOfSets, 12);
    EXPECT_TRUE(c->strScore1->PerSetStats);
    EXPECT_TRUE(c->txtScoreL->isVisibleTo(c));
    EXPECT_TRUE(c->txtScoreR->isVisibleTo(c));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Gametype FROM Matchlog WHERE ID=?"), {c->strScore1->MatchId}).toInt(),
              gtCounty);
}

TEST_F(MatchStartTest, PairsTeamsAndTheOtherCountyTypesLoadTheirSides) {
    const int a = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    const int b = addPlayer(QStringLiteral("Ann"), QStringLiteral("Smith"));
    const int c = addPlayer(QStringLiteral("Bob"), QStringLiteral("Jones"));
    const int d = addPlayer(QStringLiteral("Carl"), QStringLiteral("Lee"));
    const int p1 = addPair(QStringLiteral("Smiths"), a, b);
    const int p2 = addPair(QStringLiteral("Jones-Lee"), c, d);
    TKsmSetupGame setup;
    static_cast<TSetupValues&>(setup) = Format(gtSetMatch, mtDoubles, 3, 3);
    setup.SetSide1Id(p1);
    setup.SetSide2Id(p2);
    prompts().answerButton(0);
    TfrmMain* w = StartX01Match(area.get(), setup);
    EXPECT_EQ(w->strScore1->PairPlayer1, a);
    EXPECT_EQ(w->strScore1->PairPlayer2, b);
    // PlayerId holds the id of the pair here; the two partners have fields of their own.
    EXPECT_EQ(w->strScore1->PlayerId, p1);
    // A pair's header shortens the first names to initials, whereas the full name below joins the
    // last names alone.
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("J.Smith/A.Smith"));
    EXPECT_EQ(w->labPlayerL->LabelPosition(), lpBelow);
    EXPECT_EQ(w->Match().LeftFullName, QStringLiteral("Smith/Smith"));
    EXPECT_EQ(w->Match().MatchTitle, QStringLiteral("Smiths v Jones-Lee"));
    EXPECT_EQ(w->Match().LeftSoundName, QStringLiteral("Player1"));  // only singles name the sound
    EXPECT_EQ(w->strScore1->MatchType, mtDoubles);
    EXPECT_TRUE(w->strScore1->StartedMatch);

    const int t1 = addFour(QStringLiteral("Kent A"));
    const int t2 = addFour(QStringLiteral("Essex A"));
    static_cast<TSetupValues&>(setup) = Format(gtTeam, mtTeam, 17, 0);
    setup.SetSide1Id(t1);
    setup.SetSide2Id(t2);
    TfrmMain* t = StartX01Match(area.get(), setup);
    ASSERT_TRUE(t->Match().PlayOrder);
    // The numbers are read from the match instead of being fixed here, because the play order
    // decides who throws first on each side.
    const int n1 = t->Match().PlayOrder->FPlayer1No;
    const int n2 = t->Match().PlayOrder->FPlayer2No;
    ASSERT_GT(n1, 0);
    // arg() fills both places of %1 with the same number, so 3 gives "(3) Kent A P3".
    EXPECT_EQ(t->labPlayerL->Header(), QStringLiteral("(%1) Kent A P%1").arg(n1));
    EXPECT_EQ(t->labPlayerR->Header(), QStringLiteral("(%1) Essex A P%1").arg(n2));
    EXPECT_EQ(t->strScore1->PlayerId, t1);
    // GetPlayer counts from 0 and the TeamPlayer fields from 1, hence GetPlayer(3) for
    // TeamPlayer4.
    EXPECT_EQ(t->strScore1->TeamPlayer1, t->Match().LeftTeam->GetPlayer(0)->FId);
    EXPECT_EQ(t->strScore2->TeamPlayer4, t->Match().RightTeam->GetPlayer(3)->FId);
    EXPECT_EQ(t->Match().LeftFullName, QStringLiteral("P%1").arg(n1));
    EXPECT_EQ(t->Match().MatchTitle, QStringLiteral("Kent A v Essex A"));

    const int s1 = addCounty(QStringLiteral("Kent SL"), 1, 5, 0, 5);
    const int s2 = addCounty(QStringLiteral("Essex SL"), 1, 5, 0, 5);
    static_cast<TSetupValues&>(setup) = Format(gtSuperLeague, mtSingles, 5, 5, 1);
    setup.SetSide1Id(s1);
    setup.SetSide2Id(s2);
    TfrmMain* s = StartX01Match(area.get(), setup);
    EXPECT_EQ(s->Match().MatchTitle, QStringLiteral("Kent SL v Essex SL"));
    EXPECT_FALSE(s->txtScoreL->isVisibleTo(s));  // no counters outside county matches
    EXPECT_EQ(s->strScore1->BestOfSets, 5);
}

TEST_F(MatchStartTest, APairStandsAboveItsPartnersNamesInsideTheStrip) {
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Archer"));
    const int c = addPlayer(QStringLiteral("Cyril"), QStringLiteral("Cole"));
    const int b = addPlayer(QStringLiteral("Bob"), QStringLiteral("Baker"));
    const int d = addPlayer(QStringLiteral("Dan"), QStringLiteral("Dunn"));
    TKsmSetupGame setup;
    static_cast<TSetupValues&>(setup) = Format(gtLegMatch, mtDoubles, 5, 0);
    setup.SetSide1Id(addPair(QStringLiteral("Archer-Cole"), a, c));
    setup.SetSide2Id(addPair(QStringLiteral("Baker-Dunn"), b, d));
    prompts().answerButton(0);
    TfrmMain* w = StartX01Match(area.get(), setup);
    ASSERT_TRUE(w);
    // Written as the register holds them, not upper-cased.
    EXPECT_EQ(w->labPlayerL->Caption(), QStringLiteral("Archer-Cole"));
    EXPECT_EQ(w->labPlayerR->Caption(), QStringLiteral("Baker-Dunn"));
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("A.Archer/C.Cole"));
    const QColor headerColour = w->labPlayerL->HeaderColor();
    for (const QSize client : {QSize(784, 522), QSize(1150, 820), QSize(700, 420)}) {
        // What the window needs around its client area. Adding it makes the client area, not the
        // whole window, take the size under test.
        const QSize frame = w->size() - w->ClientSize();
        w->resize(client + frame);
        // The new size has to reach the layout and the labels before the panel is drawn and
        // measured.
        QApplication::processEvents();
        const QImage strip = w->panTop->grab().toImage();
        for (THLabel* l : {w->labPlayerL, w->labPlayerR}) {
            const QRect whole = l->geometry();
            EXPECT_TRUE(w->panTop->rect().contains(whole)) << whole.y() << "+" << whole.height() << " in "
                                                            << w->panTop->height() << " at " << client.width();
            // The partners' strip below the name is painted in sight.
            const QRect body = l->BodyGeometry();
            EXPECT_EQ(body.top(), whole.top()) << "the name above its strip";
            // A point in the middle of the header strip, 2 pixels from the left edge to stay clear
            // of the text. bottom() is the last row inside the body, so + 1 steps just below it.
            // With a bottom of 29, a spacing of 2 and a strip 16 high, y is 29 + 1 + 2 + 8 = 40.
            const QPoint inStrip(whole.left() + 2, body.bottom() + 1 + l->LabelSpacing() + l->HeaderHeight() / 2);
            // Reading the drawn pixel also catches a strip that has the right geometry but is
            // clipped or covered.
            EXPECT_EQ(strip.pixelColor(inStrip), headerColour) << client.width();
        }
    }
}

TEST_F(MatchStartTest, ATemplateOpponentIsStartedInTheNewWindow) {
    const int a = addPlayer(QStringLiteral("A"), QStringLiteral("One"));
    const int b = addPlayer(QStringLiteral("B"), QStringLiteral("Two"));
    TKsmSetupGame setup;
    static_cast<TSetupValues&>(setup) = Format(gtLegMatch, mtSingles, 3, 0);
    setup.SetSide1Id(a);
    setup.SetSide2Id(b);
    setup.SetAutoplayTemplateId(4);
    setup.SetAutoplayIndex(0);
    prompts().answerButton(0);
    TfrmMain* w = StartX01Match(area.get(), setup);
    // The template took the right side: the window shows the computer playing.
    EXPECT_EQ(w->AutoplayImage(), 1);
}

TEST_F(MatchStartTest, AFixtureOpensWithItsFormatAndReturnsTheMatchId) {
    const int a = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    const int b = addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"));
    // kind and the sets are left at their defaults; with 12 legs the expected result is a Premier
    // League match in singles.
    TFixtureStart f;
    f.side1Id = a;
    f.side2Id = b;
    f.bestOfLegs = 12;
    f.whoStarts = 1;
    TfrmMain* w = nullptr;
    // The window comes back through the pointer, the id of the new Matchlog row as the return
    // value.
    const int id = StartTournamentMatch(area.get(), f, &w);
    ASSERT_TRUE(w);
    EXPECT_GT(id, 0);
    EXPECT_EQ(w->strScore1->MatchId, id);
    EXPECT_EQ(w->strScore1->GameType, gtPremier);
    EXPECT_TRUE(w->strScore1->StartedMatch);
    EXPECT_TRUE(prompts().records().isEmpty());  // no question for a decided start
    EXPECT_EQ(w->Match().MatchTitle, QStringLiteral("John Smith v Alan Brown"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Gametype FROM Matchlog WHERE ID=?"), {id}).toInt(), gtPremier);

    const int c = addPlayer(QStringLiteral("Ann"), QStringLiteral("Smith"));
    const int d = addPlayer(QStringLiteral("Bob"), QStringLiteral("Jones"));
    f.side1Id = addPair(QStringLiteral("P1"), a, c);
    f.side2Id = addPair(QStringLiteral("P2"), b, d);
    // The 12 legs remain from the first fixture; the change to doubles alone turns the game into a
    // leg match.
    f.kind = 1;
    f.whoStarts = 0;
    prompts().answerClosed();
    const int pid = StartTournamentMatch(area.get(), f, &w);
    EXPECT_GT(pid, id);
    EXPECT_EQ(w->strScore1->GameType, gtLegMatch);
    EXPECT_EQ(w->strScore1->MatchType, mtDoubles);
    // A fixture writes the partners' names in full, in the header and in the title, where a set-up
    // uses initials in the header and the pair's own name in the title.
    EXPECT_EQ(w->labPlayerL->Header(), QStringLiteral("John Smith/Ann Smith"));
    EXPECT_EQ(w->Match().MatchTitle, QStringLiteral("John Smith/Ann Smith v Alan Brown/Bob Jones"));
    EXPECT_TRUE(w->strScore2->StartedMatch);  // the closed question
    EXPECT_EQ(scalar(QStringLiteral("SELECT Matchtype FROM Matchlog WHERE ID=?"), {pid}).toInt(), mtDoubles);
}

TEST_F(MatchStartTest, ASideThatNoLongerExistsIsReportedAndTheMatchStillStarts) {
    const int a = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    TKsmSetupGame setup;
    static_cast<TSetupValues&>(setup) = Format(gtLegMatch, mtSingles, 3, 0);
    setup.SetSide1Id(a);
    // An id that no registered player has.
    setup.SetSide2Id(4242);
    prompts().answerButton(0);
    TfrmMain* w = StartX01Match(area.get(), setup);
    // The first message, because the missing side is reported before the question of who starts.
    EXPECT_EQ(prompts().texts().first(), QStringLiteral("Player not found: deleted player !"));
    EXPECT_EQ(w->strScore2->PlayerId, 0);
    EXPECT_TRUE(w->labPlayerR->Caption().isEmpty());
    // The missing name leaves its place empty, so the title ends in the blank after "v".
    EXPECT_EQ(w->Match().MatchTitle, QStringLiteral("John Smith v "));
    EXPECT_GT(w->strScore1->MatchId, 0);
}

// At the opening size the format line comes down onto the names' row (in
// pairs the names stand above their partners' strip): each name, the
// opener's dot and the format line are drawn apart, and the header strips
// show their names whole from top to bottom (descenders, parentheses).
TEST_F(MatchStartTest, AtTheOpeningSizeNamesDotAndFormatLineKeepApart) {
    const QStringList firsts{QStringLiteral("François-Xavier"), QStringLiteral("Maximilian"),
                             QStringLiteral("Jacques"), QStringLiteral("Quentin")};
    const QStringList lasts{QStringLiteral("Lindqvist"), QStringLiteral("Schwarzenegger-Habsburg"),
                            QStringLiteral("Quigley (Jr)"), QStringLiteral("Pyq-Gauçon")};
    QList<int> people;
    // The last names move on by one after the first four people, so nobody shares both names:
    // person 0 takes last name 0, while person 4 has the same first name but last name (4 + 1) % 4
    // = 1.
    for (int i = 0; i < 8; ++i) people << addPlayer(firsts[i % 4], lasts[(i + i / 4) % 4]);
    // Stores a team of four consecutive people and returns its id; from may be 4 at most, as there
    // are eight people.
    const auto four = [&](const QString& name, int from) {
        return insert(QStringLiteral("FourPersTeam"),
                      {"PlayerType", "TeamName", "Display", "TeamID", "Player1", "Player2", "Player3", "Player4"},
                      {0, name, name, kent, people[from], people[from + 1], people[from + 2], people[from + 3]});
    };
    struct Case {
        const char* what;
        TSetupValues format;
        // Ids of players, pairs or teams, depending on the match type in format.
        int left, right;
    } cases[] = {
        {"singles", Format(gtLegMatch, mtSingles, 3, 0), people[1], people[0]},
        {"pairs", Format(gtLegMatch, mtDoubles, 3, 0),
         addPair(QStringLiteral("Brontë-Smythe-Åle & Partners Darts Club"), people[0], people[1]),
         addPair(QStringLiteral("The Old Königsberg Arms & Ye Olde Pewter"), people[2], people[3])},
        {"team of 4", Format(gtTeam, mtTeam, 17, 0), four(QStringLiteral("Brontë-Smythe-Åle & Partners Darts Club"), 0),
         four(QStringLiteral("The Old Königsberg Arms & Ye Olde Pewter"), 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKsmSetupGame setup;
        static_cast<TSetupValues&>(setup) = c.format;
        setup.SetSide1Id(c.left);
        setup.SetSide2Id(c.right);
        prompts().answerButton(0);  // the left side opens: its dot at the middle
        TfrmMain* w = StartX01Match(area.get(), setup);
        ASSERT_TRUE(w);
        w->resize(QSize(784, 522) + w->size() - w->ClientSize());
        QApplication::processEvents();
        // Blanks become hyphens in the picture's name, as in "x01-opening-team-of-4".
        fits::SaveShot(w, QStringLiteral("x01-opening-%1").arg(QString::fromLatin1(c.what).replace(QLatin1Char(' '), QLatin1Char('-'))));
        const QRect format = w->labBestOf->geometry();
        // An empty format line could hide an overlap, so the checks below would prove nothing.
        ASSERT_FALSE(w->labBestOf->text().isEmpty());
        for (THLabel* l : {w->labPlayerL, w->labPlayerR}) {
            SCOPED_TRACE(l->Caption().toStdString());
            // The area the name really covers, measured with the label's own font, rectangle and
            // flags. It is then moved by the label's position, so that it can be compared with the
            // format line's geometry.
            const QRect name = QFontMetrics(l->CaptionPaintFont())
                                   .boundingRect(l->CaptionTextRect(), l->CaptionFlags(), l->Caption())
                                   .translated(l->pos());
            EXPECT_FALSE(name.intersects(format)) << "the format line lies over the name";
            EXPECT_TRUE(l->CaptionTextRect().translated(l->pos()).contains(name)) << "the name is cut";
            if (l->Marker()) {
                const QRect room = l->CaptionRoom();
                // The 9 by 9 square of the dot, centred in height, with 3 columns free at the
                // right end of the room. If the room ends at column 199, the dot covers 188 to
                // 196.
                const QRect dot = QRect(room.right() - 11, room.center().y() - 4, 9, 9).translated(l->pos());
                EXPECT_FALSE(dot.intersects(format)) << "the opener's dot lies on the format line";
                EXPECT_FALSE(dot.intersects(name)) << "the opener's dot lies on the name";
            }
            EXPECT_LE(QFontMetrics(l->HeaderPaintFont()).height(), l->HeaderHeight())
                << l->Header().toStdString() << " is cut at its top or bottom";
        }
        // Makes sure that the checks of the dot above were really run for the left side.
        EXPECT_TRUE(w->labPlayerL->Marker());
        w->close();
        // Lets the closing take effect before the next format opens its window.
        QApplication::processEvents();
    }
}
