// One match box without a window: writers and their events, the areas of a
// press, the hints of a mouse move, its colours and clearing.
#include "support/TestEnv.h"

#include "tournament/knockout/DrawSheet_Label.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <vector>

namespace {

// A box of 190 x 30 whose events are recorded as text.
class DrawLabelTest : public KsmTestBase {
protected:
    // Runs before each test on a new fixture, so both records start empty. The handlers capture
    // this and append to the fixture's own lists, which lets a test compare the exact order and
    // text of what fired.
    void SetUp() override {
        KsmTestBase::SetUp();
        box.Width = 190;
        box.Height = 30;
        box.OnClickPlayer = [this](TDrawLabel&, int id) { events.push_back(QStringLiteral("player %1").arg(id)); };
        box.OnClickResult = [this](TDrawLabel&, int legs, int id) {
            events.push_back(QStringLiteral("result %1 %2").arg(legs).arg(id));
        };
        box.OnClickBoard = [this](TDrawLabel&) { events.push_back(QStringLiteral("board")); };
        box.OnLegsChanged = [this](TDrawLabel&) { events.push_back(QStringLiteral("legs")); };
        // Repaints go to a list of their own, so the exact comparisons on events are not disturbed
        // by the painting that a writer also asks for.
        box.OnRepaint = [this](TDrawLabel&, TDrawLabelPart part) { repaints.push_back(part); };
    }
    TDrawLabel box;
    QStringList events;
    std::vector<TDrawLabelPart> repaints;
};

TEST_F(DrawLabelTest, DefaultsAfterCreate) {
    // A separate box is needed because SetUp has already changed the size of the shared one to 190
    // x 30.
    TDrawLabel fresh;
    EXPECT_EQ(fresh.Width, 160);
    EXPECT_EQ(fresh.Height, 36);
    EXPECT_EQ(fresh.Board(), "0");
    EXPECT_EQ(fresh.Time(), "00:00");
    EXPECT_EQ(fresh.MatchDone(), QColor(255, 240, 189));
    EXPECT_EQ(fresh.SearchColor(), QColor(102, 255, 0));
    EXPECT_EQ(fresh.BoxColor(), QColor(Qt::yellow));
    EXPECT_EQ(fresh.Scorewidth(), 0);
    EXPECT_EQ(fresh.Alignment(), Qt::AlignLeft);
}

TEST_F(DrawLabelTest, LegsWritersFireOnlyOnAChange) {
    // The legs start at 0, so writing 0 is no change and must trigger neither handler.
    box.SetLegs1(0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(repaints.empty());
    box.SetLegs1(2);
    EXPECT_EQ(events, QStringList{"legs"});
    ASSERT_EQ(repaints.size(), 1u);
    EXPECT_EQ(repaints[0], dlScore1);  // that score cell alone
    box.SetLegs2(1);
    EXPECT_EQ(repaints.back(), dlScore2);
    EXPECT_EQ(events.size(), 2);
    box.SetLegs2(1);
    EXPECT_EQ(events.size(), 2);
}

TEST_F(DrawLabelTest, TextWritersRepaintOnlyOnADifference) {
    box.SetPlayer1(QString());
    box.SetBoard(QStringLiteral("0"));
    box.SetTime(QStringLiteral("00:00"));
    box.SetSearchColor(Qt::red);  // not marked: nothing to repaint
    EXPECT_TRUE(repaints.empty());
    box.SetPlayer1(QStringLiteral("Ann"));
    box.SetBoard(QStringLiteral("4"));
    box.SetSearchHit(true);
    box.SetSearchColor(Qt::green);
    // One repaint each for the name, the board, the search mark and the second search colour. The
    // red written earlier was stored silently; green repaints because the box is marked by then.
    EXPECT_EQ(repaints.size(), 4u);
}

TEST_F(DrawLabelTest, PressAreas) {
    box.PlayerId1 = 11;
    box.PlayerId2 = 22;
    box.SetLegs1(3);
    box.SetLegs2(1);
    // Drops the two "legs" entries that the writers above have just recorded.
    events.clear();
    box.SetScorewidthFromPaint(14);  // R = 190 - 14 - 1 = 175
    struct Case { int x, y; const char* event; };
    // The cases sit on the edges: x 0 to 25 is the board column, 26 to 174 the names, 175 to 189
    // the score. Of the height of 30, y 14 still belongs to the upper side and y 16 to the lower.
    // A result event carries the legs and id of the pressed side, so the lower cell gives 1 and
    // 22. A press left of the box gives nothing.
    const Case cases[] = {
        {26, 5, "player 11"},  {174, 14, "player 11"}, {100, 16, "player 22"},
        {0, 5, "board"},       {25, 25, "board"},
        {175, 5, "result 3 11"}, {189, 29, "result 1 22"},
        {-1, 5, nullptr},
    };
    for (const Case& c : cases) {
        events.clear();
        box.LeftPress(c.x, c.y);
        if (c.event) EXPECT_EQ(events, QStringList{QString::fromLatin1(c.event)}) << c.x << "," << c.y;
        else EXPECT_TRUE(events.isEmpty()) << c.x;
    }
}

TEST_F(DrawLabelTest, PressOnAnEmptySideDoesNothing) {
    // Only the upper side is filled, so a press wrongly assigned to it would show up as an event
    // with id 11.
    box.PlayerId1 = 11;
    box.SetScorewidthFromPaint(14);
    events.clear();
    box.LeftPress(180, 25);  // lower score cell, PlayerId2 0
    box.LeftPress(100, 25);  // lower name
    EXPECT_TRUE(events.isEmpty());
    box.LeftPress(10, 25);   // the board column answers whatever the sides
    EXPECT_EQ(events, QStringList{"board"});
}

// With Scorewidth still 0 the edge is 190 - 0 - 1 = 189, so x 188 is a name and only the last
// pixel column is score. The legs in the event are the untouched 0.
TEST_F(DrawLabelTest, BeforeTheFirstPaintTheScoreAreaStartsOnePixelFromTheRight) {
    box.PlayerId1 = 11;
    events.clear();
    box.LeftPress(188, 5);
    EXPECT_EQ(events, QStringList{"player 11"});
    events.clear();
    box.LeftPress(189, 5);
    EXPECT_EQ(events, QStringList{"result 0 11"});
}

TEST_F(DrawLabelTest, HintsOfAMouseMove) {
    struct Case { int x; const char* hint; bool hand; };
    // The hint areas differ from the press areas: x 0 offers the menu here, while a left press
    // there reports the board. The hand cursor goes with the two edit hints only.
    const Case cases[] = {
        {0, "Click for menu...", false},        {1, "Click to edit board or time...", true},
        {25, "Click to edit board or time...", true}, {26, "Click for menu...", false},
        {175, "Click for menu...", false},      {176, "Click to edit result...", true},
    };
    for (const Case& c : cases) {
        const TDrawLabelHint h = box.HintAt(c.x, 10);  // 190 - 10 - 4 = 176
        EXPECT_EQ(h.Hint, QString::fromLatin1(c.hint)) << c.x;
        EXPECT_EQ(h.HandCursor, c.hand) << c.x;
    }
}

TEST_F(DrawLabelTest, BackgroundAndBoardColumnColour) {
    box.SetColor(Qt::white);
    EXPECT_EQ(box.Background(), QColor(Qt::white));
    // A nonzero MatchId replaces the box's own colour, and a search hit in turn overrides both,
    // whether or not the match id is set.
    box.MatchId = 5;
    EXPECT_EQ(box.Background(), box.MatchDone());
    box.SetSearchHit(true);
    EXPECT_EQ(box.Background(), box.SearchColor());
    box.MatchId = 0;
    EXPECT_EQ(box.Background(), box.SearchColor());

    struct Case { const char* board; const char* time; bool dark; };
    // Dashes and empty texts leave the column light, and so does "+" without a time. One real
    // value is enough to darken it, as in "3" with "-", and the defaults "0" and "00:00" count as
    // values too.
    const Case cases[] = {{"-", "-", false}, {"", "", false}, {"3", "-", true}, {"-", "12:00", true},
                          {"0", "00:00", true}, {"", "-", false}, {"+", "", false}};
    for (const Case& c : cases) {
        box.SetBoard(QString::fromLatin1(c.board));
        box.SetTime(QString::fromLatin1(c.time));
        EXPECT_EQ(box.BoardColumnDark(), c.dark) << c.board << " " << c.time;
    }
}

TEST_F(DrawLabelTest, ClearMatchEmptiesEverything) {
    box.SetPlayer1(QStringLiteral("Ann"));
    box.SetPlayer2(QStringLiteral("bye"));
    box.PlayerId1 = 4;
    box.PlayerId2 = kByeId;
    // Both legs must be nonzero before the clearing, since a writer given an unchanged 0 stays
    // silent and the final count of two events would not be reached.
    box.SetLegs1(2);
    box.SetLegs2(3);
    box.MatchId = 9;
    box.BestOfLegs = 5;
    box.BestOfSets = 3;
    box.Group = 2;
    box.SetBoard(QStringLiteral("7"));
    box.SetTime(QStringLiteral("12:30"));
    box.SetSearchHit(true);
    events.clear();
    box.ClearMatch();
    EXPECT_EQ(box.Player1(), "");
    EXPECT_EQ(box.Player2(), "");
    EXPECT_EQ(box.PlayerId1 + box.PlayerId2 + box.Legs1() + box.Legs2(), 0);
    EXPECT_EQ(box.MatchId + box.BestOfLegs + box.BestOfSets + box.Group, 0);
    // Cleared board and time go back to the texts of a new box, not to empty strings.
    EXPECT_EQ(box.Board(), "0");
    EXPECT_EQ(box.Time(), "00:00");
    EXPECT_FALSE(box.SearchHit());
    EXPECT_EQ(events, (QStringList{"legs", "legs"}));  // through the writers
}

} // namespace
