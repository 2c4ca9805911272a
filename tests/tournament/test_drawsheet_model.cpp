// The draw sheet without its window: boxes, layout, captions, property
// writers, accessors and the geometry queries the painting relies on.
#include "support/TestEnv.h"

#include "tournament/knockout/DrawSheet_Layout.h"
#include "tournament/knockout/DrawSheet_Model.h"

#include <random>

namespace {

// A sheet that records the repaint requests it asks for.
class RecordingSheet : public TDrawSheetModel {
public:
    // Areas in the order the sheet asks for them. The list grows until a test clears it, so a test
    // clears it just before the step whose requests it checks.
    std::vector<QRect> repaints;

protected:
    // Notes the area instead of painting it, so a test without a window can still tell whether a
    // change asked for a repaint and for which box.
    void SheetRepaint(const QRect& area) override { repaints.push_back(area); }
};

// Each test gets its own fixture object and so a new sheet, which starts as a draw of 32 in one
// group. Nothing a test changes reaches the next one.
class DrawSheetModelTest : public KsmTestBase {
protected:
    RecordingSheet sheet;

    // Writes straight into the box, past the bracket and any database. The id depends on the
    // index, so box 3 holds 103. A name set here also works as a marker: it is gone once the boxes
    // are re-created and stays if they are only moved or resized.
    void Fill(int index, const QString& name) {
        TDrawLabel& box = sheet.GetMatchLabel(index);
        box.SetPlayer1(name);
        box.PlayerId1 = 100 + index;
    }
};

// A draw of 32 needs 16 + 8 + 4 + 2 + 1 = 31 boxes, numbered round by round from the first, so the
// final has the last index, 30.
TEST_F(DrawSheetModelTest, NewSheetHas31BoxesInFiveCaptionedColumns) {
    EXPECT_EQ(sheet.DrawType(), dr32);
    EXPECT_EQ(sheet.Groups(), 1);
    EXPECT_EQ(sheet.BoxCount(), 31);
    EXPECT_EQ(sheet.GetHighMatch(), 30);
    // Captions are counted from the final outwards, boxes from the first round inwards. Caption 0
    // therefore belongs to box 30 and caption 4 to boxes 0 to 15.
    const QStringList captions = {"Final", "Semi-finals", "Quarter-finals", "Last 16", "Last 32"};
    ASSERT_EQ(sheet.RoundCount(), 5);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(sheet.GetRoundLabel(k).Text, captions[k]);
    EXPECT_EQ(sheet.GroupCaptionCount(), 0);
    // Boxes of one round share their left edge, so the number of different values is the number of
    // columns.
    QSet<int> columns;
    for (int i = 0; i <= 30; ++i) columns.insert(sheet.GetMatchLabel(i).Left);
    EXPECT_EQ(columns.size(), 5);
    EXPECT_EQ(sheet.GetMatchLabel(0).Left, 5);
    // Box 16 opens the second round. Its column starts one box width and one column gap further
    // right: 5 + 190 + 20 = 215.
    EXPECT_EQ(sheet.GetMatchLabel(16).Left, 5 + 190 + 20);
    EXPECT_EQ(sheet.GetMatchLabel(0).Top, 70);
    EXPECT_EQ(sheet.GetTitle(), "Tournament title");
    EXPECT_EQ(sheet.GetDescription(), "Tournament description");
    EXPECT_EQ(sheet.TopFont().family(), "Arial");
    EXPECT_TRUE(sheet.TopFont().bold());
    EXPECT_EQ(sheet.TopFont().pointSize(), 10);
    EXPECT_EQ(sheet.Sessions(), 1);
    EXPECT_TRUE(sheet.Bracket().AcceptDrops);
    EXPECT_FALSE(sheet.Bracket().Loading);
    EXPECT_EQ(sheet.Bracket().Startfrom, 501);
    EXPECT_EQ(sheet.Bracket().RoundFormats.TournamentId, 0);
    EXPECT_EQ(sheet.Backcolor(), QColor(Qt::yellow));
    EXPECT_EQ(sheet.GetMatchLabel(7).Name, "drLab7");
    // The extent: right of the final plus 5, below the lowest box plus 2.
    const TDrawLabel& final = sheet.GetMatchLabel(30);
    EXPECT_EQ(sheet.Width(), final.Left + 190 + 5);
    // Box 15 is the lowest of the first round. It starts at 70 + 15 * 50 = 820, which makes the
    // sheet 820 + 30 + 2 = 852 high.
    EXPECT_EQ(sheet.Height(), sheet.GetMatchLabel(15).Top + 30 + 2);
}

TEST_F(DrawSheetModelTest, BoxesAreSpacedByRound) {
    // Space 20 and LabelHeight 30: the first round 50 apart, the second 100
    // apart starting 25 lower, each round centred between its feeders.
    for (int i = 1; i < 16; ++i) EXPECT_EQ(sheet.GetMatchLabel(i).Top - sheet.GetMatchLabel(i - 1).Top, 50);
    EXPECT_EQ(sheet.GetMatchLabel(16).Top, sheet.GetMatchLabel(0).Top + 25);
    for (int i = 17; i < 24; ++i) EXPECT_EQ(sheet.GetMatchLabel(i).Top - sheet.GetMatchLabel(i - 1).Top, 100);
    // The loop ends at the semi-finals (28 and 29), because the final has no next match and the
    // result of NextMatch is dereferenced below.
    for (int i = 0; i < 29; ++i) {
        const auto next = NextMatch(32, i);
        // An even box and the odd one after it feed the same match, so the pair is checked once,
        // from its even box.
        if (i % 2 == 1) continue;
        const int a = sheet.GetMatchLabel(i).Top, b = sheet.GetMatchLabel(i + 1).Top;
        // Boxes 0 and 1 at 70 and 120 put box 16 at 95, the same 25 pixels lower that the second
        // round starts.
        EXPECT_EQ(sheet.GetMatchLabel(next->Index).Top, (a + b) / 2) << i;
    }
}

// Two groups of 32 places have 16 first-round boxes each, so the second group starts at box 16.
// The second round starts at index 32 with 8 boxes a group, which puts its second group at box 40.
TEST_F(DrawSheetModelTest, Dr64HasTwoGroupsWithCaptionsAndGaps) {
    sheet.Bracket().SetDrawType(dr64);
    EXPECT_EQ(sheet.Groups(), 2);
    EXPECT_EQ(sheet.BoxCount(), 63);
    ASSERT_EQ(sheet.GroupCaptionCount(), 2);
    const TDrawCaption& g1 = sheet.GetGroupLabel(0);
    const TDrawCaption& g2 = sheet.GetGroupLabel(1);
    EXPECT_EQ(g1.Text, "GROUP 1");
    EXPECT_EQ(g2.Text, "GROUP 2");
    EXPECT_EQ(g2.Name, "drGr1");
    EXPECT_TRUE(g2.Font.bold());
    EXPECT_EQ(g1.Left, sheet.GetMatchLabel(0).Left + 2);
    EXPECT_EQ(g2.Top, sheet.GetMatchLabel(16).Top - g2.Height - 1);
    // 20 pixels more before box 16 and before box 40.
    EXPECT_EQ(sheet.GetMatchLabel(16).Top - sheet.GetMatchLabel(15).Top, 50 + 20);
    EXPECT_EQ(sheet.GetMatchLabel(15).Top - sheet.GetMatchLabel(14).Top, 50);
    EXPECT_EQ(sheet.GetMatchLabel(40).Top - sheet.GetMatchLabel(39).Top, 100 + 20);
    EXPECT_EQ(sheet.GetMatchLabel(39).Top - sheet.GetMatchLabel(38).Top, 100);
    // Six rounds now, so the first round's caption has moved to index 5.
    EXPECT_EQ(sheet.GetRoundLabel(5).Text, "Last 64");
    // A new box width moves the boxes up below the description; the group
    // captions stay over their boxes.
    sheet.SetLabelWidth(150);
    // The caption is fetched again after the change rather than read through the earlier
    // reference, which would be invalid if the captions had been made anew.
    const TDrawCaption& moved = sheet.GetGroupLabel(1);
    EXPECT_EQ(moved.Top, sheet.GetMatchLabel(16).Top - moved.Height - 1);
    EXPECT_EQ(moved.Width, 150);
    // A size change always sets the size's groups again.
    sheet.Bracket().SetGroups(4);
    // The draw already has this size, yet the four groups go back to two. SetDrawType does not
    // skip an unchanged value as SetGroups does.
    sheet.Bracket().SetDrawType(dr64);
    EXPECT_EQ(sheet.Groups(), 2);
    sheet.Bracket().SetDrawType(dr16);
    EXPECT_EQ(sheet.Groups(), 1);
    EXPECT_EQ(sheet.GroupCaptionCount(), 0);
}

TEST_F(DrawSheetModelTest, GroupGapTable) {
    // The gap is what a box's top gets on top of the regular spacing of its round, in pixels.
    struct Case { int places, groups, index, gap; };
    // In a draw of 32 with two groups, box 8 is the first of the second group and drops 20, as
    // does the second semi-final, box 29; the final drops 0. Where a box spans several groups the
    // gap does not simply grow with the round: with 128 places and 4 groups the second semi-final
    // drops 60 and the final 20.
    const Case cases[] = {
        {16, 2, 4, 0},          // no gaps below 32 places
        {32, 1, 15, 0},         // one group of 32: no gap
        {32, 2, 8, 20},         {32, 2, 29, 20}, {32, 2, 30, 0},
        {64, 2, 16, 20},        {64, 2, 40, 20}, {64, 2, 62, 0},
        {64, 4, 60, 20},        {64, 4, 61, 40}, {64, 4, 62, 40},   // P 16: round 5, final
        {128, 4, 124, 20},      {128, 4, 125, 60}, {128, 4, 126, 20},
        {256, 16, 248, 40},     {256, 16, 249, 80}, {256, 16, 250, 160}, {256, 16, 251, 280},
        {1024, 32, 1022, 300},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GroupGap(c.places, c.groups, c.index), c.gap) << c.places << "/" << c.groups << " box " << c.index;
    // dr2048 with blocks of 32 places: every box of rounds 8 to 11 drops 1180.
    for (int r = 8; r <= 11; ++r)
        for (int j = 0; j < RoundMatchCount(2048, r); ++j)
            EXPECT_EQ(GroupGap(2048, 64, RoundFirstIndex(2048, r) + j), 1180) << r << "/" << j;
    // and with blocks of 16 places round 8 starts at -180 and steps 320.
    EXPECT_EQ(GroupGap(2048, 128, RoundFirstIndex(2048, 8)), -180);
    // Two boxes further on at 320 each: -180 + 2 * 320 = 460.
    EXPECT_EQ(GroupGap(2048, 128, RoundFirstIndex(2048, 8) + 2), -180 + 640);
    EXPECT_EQ(GroupGap(2048, 128, 2046), 1260);
}

// The gap table is checked on its own above; here the tops of the finished layout must agree with
// it, on the largest draw.
TEST_F(DrawSheetModelTest, LayoutAppliesTheGapToEveryBox) {
    sheet.Bracket().SetDrawType(dr2048);
    EXPECT_EQ(sheet.Groups(), 64);
    EXPECT_EQ(sheet.BoxCount(), 2047);
    // Within a round the tops rise by the pitch plus the difference of the gaps.
    for (int r = 1; r <= 11; ++r) {
        const int first = RoundFirstIndex(2048, r);
        // Box height plus space is 30 + 20 = 50, and it doubles with each round: 50, 100, 200 and
        // so on, up to 51200 for round 11.
        const int pitch = 50 << (r - 1);
        for (int j = 1; j < RoundMatchCount(2048, r); ++j) {
            const int i = first + j;
            // Only differences between neighbours are compared, so the test does not depend on
            // where a round starts. Where two neighbours have the same gap, the step is the bare
            // pitch.
            EXPECT_EQ(sheet.GetMatchLabel(i).Top - sheet.GetMatchLabel(i - 1).Top,
                      pitch + GroupGap(2048, 64, i) - GroupGap(2048, 64, i - 1)) << i;
        }
    }
    EXPECT_EQ(sheet.RoundCount(), 11);
    EXPECT_EQ(sheet.GetRoundLabel(10).Text, "Last 2048");
    EXPECT_EQ(sheet.GroupCaptionCount(), 64);
}

// Odd sizes are rounded up to the next even number: 191 becomes 192, 33 becomes 34 and 21 becomes
// 22. The name in box 3 shows which writers change the boxes in place and which re-create them,
// losing the entries.
TEST_F(DrawSheetModelTest, EvenValuesAndWhichWritersKeepTheEntries) {
    Fill(3, QStringLiteral("Ann"));
    const int top3 = sheet.GetMatchLabel(3).Top;
    sheet.SetLabelWidth(191);
    EXPECT_EQ(sheet.LabelWidth(), 192);
    EXPECT_EQ(sheet.GetMatchLabel(3).Player1(), "Ann");
    EXPECT_EQ(sheet.GetMatchLabel(3).Width, 192);
    EXPECT_EQ(sheet.GetMatchLabel(16).Left, 5 + 192 + 20);
    // LabelWidth moves the tops below the description.
    const TDrawCaption& d = sheet.DescriptionLabel();
    // The expected top is worked out from the description's own height rather than written as a
    // number, because it need not be the 70 of a new sheet.
    EXPECT_EQ(sheet.GetMatchLabel(0).Top, d.Top + d.Height + 27);
    EXPECT_NE(sheet.GetMatchLabel(3).Top, top3);

    // Taken again because the width change has just moved the tops; the height change below must
    // leave this value alone.
    const int topNow = sheet.GetMatchLabel(3).Top;
    sheet.SetLabelHeight(33);
    EXPECT_EQ(sheet.LabelHeight(), 34);
    EXPECT_EQ(sheet.GetMatchLabel(3).Height, 34);
    EXPECT_EQ(sheet.GetMatchLabel(3).Top, topNow);  // tops stay
    EXPECT_EQ(sheet.GetMatchLabel(3).Player1(), "Ann");

    sheet.SetSpace(21);
    EXPECT_EQ(sheet.Space(), 22);
    EXPECT_EQ(sheet.GetMatchLabel(3).Player1(), "");  // boxes re-created
    // The height set earlier takes effect on the spacing only now that the boxes are laid out
    // again: 22 + 34 = 56.
    EXPECT_EQ(sheet.GetMatchLabel(1).Top - sheet.GetMatchLabel(0).Top, 22 + 34);

    Fill(3, QStringLiteral("Bob"));
    sheet.Bracket().SetGroups(2);
    EXPECT_EQ(sheet.GetMatchLabel(3).Player1(), "");
    EXPECT_EQ(sheet.GroupCaptionCount(), 2);

    Fill(3, QStringLiteral("Cid"));
    sheet.Bracket().SetGroups(2);  // unchanged: nothing happens
    EXPECT_EQ(sheet.GetMatchLabel(3).Player1(), "Cid");
    sheet.SetWidthSpace(30);
    EXPECT_EQ(sheet.GetMatchLabel(3).Player1(), "");
    EXPECT_EQ(sheet.GetMatchLabel(16).Left, 5 + 192 + 30);
    sheet.SetTopstart(100);
    EXPECT_EQ(sheet.GetMatchLabel(0).Top, 100);
    // Two groups: the first round's caption one line above the group captions.
    EXPECT_EQ(sheet.GetRoundLabel(4).Top, 100 - 2 * (sheet.GetRoundLabel(4).Height + 1));
    sheet.Bracket().SetGroups(1);
    // With one group there is no group caption line to clear, and the caption sits 3 pixels lower
    // than with two. For a caption 16 high that is 100 - 32 + 1 = 69 against 100 - 34 = 66.
    EXPECT_EQ(sheet.GetRoundLabel(4).Top, 100 - 2 * sheet.GetRoundLabel(4).Height + 1);
}

// A tournament opened again sets its draw, groups and sessions, then the
// round captions with the stored formats: the first round's caption and the
// group captions stand on lines of their own, as when the boxes are resized.
TEST_F(DrawSheetModelTest, RoundAndGroupCaptionsKeepApartWhenADrawIsOpenedAgain) {
    // Compares each round caption with each group caption and returns the colliding pairs as text,
    // so a failure names them; an empty string means no overlap. It reads the captions at the time
    // of the call, so it serves both before and after a resize.
    const auto overlaps = [this] {
        QStringList out;
        for (int k = 0; k < sheet.RoundCount(); ++k)
            for (int g = 0; g < sheet.GroupCaptionCount(); ++g) {
                const TDrawCaption& r = sheet.GetRoundLabel(k);
                const TDrawCaption& c = sheet.GetGroupLabel(g);
                if (QRect(r.Left, r.Top, r.Width, r.Height).intersects(QRect(c.Left, c.Top, c.Width, c.Height)))
                    out << r.Text + QStringLiteral(" over ") + c.Text;
            }
        return out.join(QStringLiteral(", ")).toStdString();
    };
    const struct {
        TDrawType type;
        int groups;
    } draws[] = {{dr64, 2}, {dr128, 4}, {dr32, 2}, {dr256, 8}};
    for (const auto& d : draws) {
        // The size has to come before the groups, because setting the size also sets that size's
        // own number of groups. A draw of 32 would otherwise end with one group instead of the two
        // wanted here.
        sheet.Bracket().SetDrawType(d.type);
        sheet.Bracket().SetGroups(d.groups);
        sheet.SetSessions(2);
        sheet.Bracket().ClearMatches();
        sheet.UpdateRoundCaptions();
        ASSERT_EQ(sheet.GroupCaptionCount(), d.groups);
        EXPECT_EQ(overlaps(), "") << "opened: draw " << int(d.type) << ", " << d.groups << " groups";
        // Resizing places the captions along another path than opening does, so the same check is
        // run after it.
        sheet.SetLabelWidth(sheet.LabelWidth() + 20);
        EXPECT_EQ(overlaps(), "") << "boxes widened: draw " << int(d.type);
        sheet.SetLabelWidth(sheet.LabelWidth() - 20);
        // Width and sessions go back to where they were, so that setting two sessions is a real
        // change for the next draw as well.
        sheet.SetSessions(1);
    }
}

TEST_F(DrawSheetModelTest, GroupsOutsideTheDrawAreKeptInside) {
    // Every group holds at least one first-round match; no count divides by 0.
    sheet.Bracket().SetGroups(0);
    EXPECT_EQ(sheet.Groups(), 1);
    sheet.Bracket().SetGroups(-4);
    EXPECT_EQ(sheet.Groups(), 1);
    sheet.Bracket().SetGroups(1000);
    // A draw of 32 has 16 first-round matches, so 16 is the upper limit and each group then holds
    // a single match. Group 15 starts at box 15, which is where its caption is looked for below.
    EXPECT_EQ(sheet.Groups(), 16);
    EXPECT_EQ(sheet.GroupCaptionCount(), 16);
    EXPECT_EQ(sheet.GetGroupLabel(15).Left, sheet.GetMatchLabel(15).Left + 2);
}

TEST_F(DrawSheetModelTest, SessionsRecreateOnlyTheGroupCaptions) {
    sheet.Bracket().SetDrawType(dr64);
    Fill(0, QStringLiteral("Ann"));
    sheet.SetSessions(2);
    EXPECT_EQ(sheet.Sessions(), 2);
    // The name would be gone if the boxes had been made anew.
    EXPECT_EQ(sheet.GetMatchLabel(0).Player1(), "Ann");
    EXPECT_EQ(sheet.GroupCaptionCount(), 2);
}

TEST_F(DrawSheetModelTest, OutsideIndicesAreRefusedAndChangeNothing) {
    Fill(30, QStringLiteral("Ann"));
    const int boxes = sheet.BoxCount();
    // The valid indices are 0 to 30; -1 and 31 are the nearest ones outside on either side.
    EXPECT_THROW(sheet.GetMatchLabel(-1), TDrawSheetIndexError);
    EXPECT_THROW(sheet.GetMatchLabel(31), TDrawSheetIndexError);
    EXPECT_THROW(sheet.Bracket().SetMatchId(31, 5), TDrawSheetIndexError);
    EXPECT_THROW(sheet.GetRoundLabel(-1), TDrawSheetIndexError);
    EXPECT_THROW(sheet.GetRoundLabel(5), TDrawSheetIndexError);
    // A sheet with one group has no group captions, so even index 0 is refused.
    EXPECT_THROW(sheet.GetGroupLabel(0), TDrawSheetIndexError);
    // The const reference selects the const accessor, which must refuse an outside index too, with
    // an exception that can be caught as std::out_of_range.
    const TDrawSheetModel& readOnly = sheet;
    EXPECT_THROW(readOnly.GetMatchLabel(2047), std::out_of_range);
    try {
        sheet.GetMatchLabel(31);
    } catch (const std::exception& e) {
        // The message has to name the refused index.
        EXPECT_NE(std::string(e.what()).find("31"), std::string::npos);
    }
    EXPECT_EQ(sheet.BoxCount(), boxes);
    EXPECT_EQ(sheet.GetMatchLabel(30).Player1(), "Ann");
    EXPECT_NO_THROW(sheet.GetRoundLabel(4));
}

TEST_F(DrawSheetModelTest, SetMatchIdChangesOnlyTheId) {
    Fill(5, QStringLiteral("Ann"));
    // Filling the box may itself have asked for a repaint, so the list is emptied and only
    // requests made by SetMatchId count.
    sheet.repaints.clear();
    sheet.Bracket().SetMatchId(5, 77);
    EXPECT_EQ(sheet.GetMatchLabel(5).MatchId, 77);
    EXPECT_EQ(sheet.GetMatchLabel(5).Player1(), "Ann");
    EXPECT_TRUE(sheet.repaints.empty());
}

TEST_F(DrawSheetModelTest, RoundCaptionsFollowTheFormats) {
    sheet.Bracket().RoundFormats.TournamentId = 3;
    sheet.Bracket().RoundFormats.RowCount = 5;
    // Rows are numbered by round from the first, so row 5 is the final, whose caption has index 0.
    // The third value is the number of legs and the fourth the sets; with 0 sets the caption
    // leaves the sets out.
    for (int r = 1; r <= 4; ++r) sheet.Bracket().RoundFormats.SetRow(r, {0, 0, 5, 0});
    sheet.Bracket().RoundFormats.SetRow(5, {31, 31, 5, 3});
    // Writing the formats does not touch the captions; whoever changes them has to call
    // UpdateRoundCaptions afterwards.
    EXPECT_EQ(sheet.GetRoundLabel(0).Text, "Final");  // not yet updated
    sheet.UpdateRoundCaptions();
    EXPECT_EQ(sheet.GetRoundLabel(0).Text, "Final - Best of 3 sets,5 legs");
    EXPECT_EQ(sheet.GetRoundLabel(4).Text, "Last 32 - Best of 5 legs");
    // Placed over the first box of the round; the first round's higher up.
    const TDrawCaption& semis = sheet.GetRoundLabel(1);
    EXPECT_EQ(semis.Left, sheet.GetMatchLabel(28).Left + 2);
    EXPECT_EQ(semis.Top, sheet.GetMatchLabel(28).Top - semis.Height - 1);
    EXPECT_EQ(semis.Width, 190);
}

TEST_F(DrawSheetModelTest, ResetSheetAndClearMatches) {
    // Each value is first moved off its default, so that finding the default afterwards proves the
    // reset.
    sheet.Bracket().SetDrawType(dr128);
    sheet.SetTitle(QStringLiteral("Open"));
    sheet.SetDescription(QStringLiteral("Saturday"));
    sheet.Bracket().TournamentId = 4;
    sheet.Bracket().Matchtype = 1;
    sheet.Bracket().Playertype = 2;
    sheet.Bracket().Startfrom = 301;
    sheet.SetSessions(2);
    sheet.Bracket().RoundFormats.TournamentId = 4;
    Fill(1, QStringLiteral("Ann"));
    sheet.ResetSheet();
    EXPECT_EQ(sheet.DrawType(), dr32);
    EXPECT_EQ(sheet.BoxCount(), 31);
    EXPECT_EQ(sheet.Groups(), 1);
    EXPECT_EQ(sheet.Sessions(), 1);
    EXPECT_EQ(sheet.GetTitle(), "Tournament title");
    EXPECT_EQ(sheet.GetDescription(), "Tournament description");
    EXPECT_EQ(sheet.Bracket().TournamentId + sheet.Bracket().Matchtype + sheet.Bracket().Playertype + sheet.Bracket().RoundFormats.TournamentId, 0);
    EXPECT_EQ(sheet.Bracket().Startfrom, 501);
    EXPECT_EQ(sheet.GetMatchLabel(1).Player1(), "");

    Fill(2, QStringLiteral("Bob"));
    // The reference is held across ClearMatches, which empties the boxes in place. It must not be
    // held across a writer that re-creates them, such as SetSpace.
    TDrawLabel& box = sheet.GetMatchLabel(2);
    box.SetLegs1(2);
    sheet.repaints.clear();
    sheet.Bracket().ClearMatches();
    EXPECT_EQ(box.Player1(), "");
    EXPECT_EQ(box.Legs1(), 0);
    EXPECT_EQ(&box, &sheet.GetMatchLabel(2));  // not re-created
    // The bracket told the sheet, which paints the emptied box again.
    EXPECT_NE(std::find(sheet.repaints.begin(), sheet.repaints.end(), box.Rect()), sheet.repaints.end());
}

// Where a box 190 wide is pressed decides the event: x 50 gives the player, x 189, its last pixel,
// the result, and x 3 the board. The height of 3 lies on the upper entry, so its id 5 and its 2
// legs are reported.
TEST_F(DrawSheetModelTest, BoxEventsReachTheSheet) {
    QStringList seen;
    sheet.OnClickedPlayer = [&](TDrawLabel& b, int id) { seen << QStringLiteral("player %1 %2").arg(b.Index).arg(id); };
    sheet.OnClickedResult = [&](TDrawLabel& b, int legs, int id) {
        seen << QStringLiteral("result %1 %2 %3").arg(b.Index).arg(legs).arg(id);
    };
    sheet.OnClickBoard = [&](TDrawLabel& b) { seen << QStringLiteral("board %1").arg(b.Index); };
    sheet.OnClick = [&](TDrawLabel&, int index) { seen << QStringLiteral("click %1").arg(index); };
    TDrawLabel& box = sheet.GetMatchLabel(9);
    box.PlayerId1 = 5;
    box.SetLegs1(2);
    box.LeftPress(50, 3);
    box.LeftPress(189, 3);
    box.LeftPress(3, 3);
    box.Click();  // the box model's own click, not a widget's: the sheet has no window here
    // One entry per press, in the order of the presses, also shows that no press raises a second
    // event.
    EXPECT_EQ(seen, (QStringList{"player 9 5", "result 9 2 5", "board 9", "click 9"}));
    EXPECT_EQ(sheet.LastClicked, 9);
}

// A draw of 8 has boxes 0 to 3, then 4 and 5, then the final 6. Boxes 0 and 1 feed box 4.
TEST_F(DrawSheetModelTest, LinesJoinSiblingsToTheirNextMatch) {
    sheet.Bracket().SetDrawType(dr8);
    TDrawLine line;
    ASSERT_TRUE(sheet.LineOf(1, line));
    const TDrawLabel& b = sheet.GetMatchLabel(1);
    const TDrawLabel& n = sheet.GetMatchLabel(4);
    // The line starts one pixel right of the box at half its height, runs level to the left edge
    // of the next box and then turns up or down to that box's middle. Box 1 lies 25 pixels below
    // box 4, so here it turns up.
    EXPECT_EQ(line.From, QPoint(b.Left + b.Width + 1, b.Top + 15));
    EXPECT_EQ(line.Corner, QPoint(n.Left, b.Top + 15));
    EXPECT_EQ(line.To, QPoint(n.Left, n.Top + 15));
    EXPECT_TRUE(sheet.LineOf(5, line));
    EXPECT_FALSE(sheet.LineOf(6, line));  // the final
    // An index outside the draw gives false here, where GetMatchLabel throws.
    EXPECT_FALSE(sheet.LineOf(-1, line));
}

TEST_F(DrawSheetModelTest, RowQueriesMatchAScanOfEveryBox) {
    // The painter finds boxes and lines by binary search; it must find
    // exactly what a walk over every box finds, gaps and all.
    std::mt19937 rng(31);
    std::vector<std::pair<TDrawType, int>> sheets;
    // Every size with its own groups, with blocks of 16 places, and one
    // with groups of 64 places.
    for (int t = dr8; t <= dr2048; ++t) {
        // The cast relies on the draw types having consecutive values from dr8 to dr2048.
        const auto type = static_cast<TDrawType>(t);
        // Half of a single group is 0, which SetGroups would raise to 1 and so test the same sheet
        // twice; the check below leaves it out.
        for (int groups : {DrawDefaultGroups(type), 2 * DrawDefaultGroups(type), DrawDefaultGroups(type) / 2})
            if (groups >= 1) sheets.emplace_back(type, groups);
    }
    for (const auto& [type, groups] : sheets) {
        sheet.Bracket().SetDrawType(type);
        sheet.Bracket().SetGroups(groups);
        // Stops the test if the sheet adjusted the number of groups, since the case would then not
        // be the one intended.
        ASSERT_EQ(sheet.Groups(), groups);
        const int places = DrawPlaces(type);
        // Reaches 200 pixels above and below the sheet, so that rows with nothing in them are
        // asked for as well.
        std::uniform_int_distribution<int> y(-200, sheet.Height() + 200);
        for (int n = 0; n < 12; ++n) {
            const int top = y(rng);
            // Every third query covers a single pixel row, where an error of one at an edge shows;
            // the others span the height of a large window.
            const int bottom = top + (n % 3 == 0 ? 0 : 1080);
            for (int r = 1; r <= sheet.RoundCount(); ++r) {
                // Starting with first above last stands for an empty range. Only the outermost
                // hits are kept, in the inclusive form the queries return.
                int first = -1, last = -2, lfirst = -1, llast = -2;
                // For the last round this needs RoundFirstIndex to accept one round more and give
                // the index after the final, 31 in a draw of 32.
                for (int i = RoundFirstIndex(places, r); i < RoundFirstIndex(places, r + 1); ++i) {
                    const TDrawLabel& b = sheet.GetMatchLabel(i);
                    // Both ends are inclusive: a box 30 high at 70 covers rows 70 to 99, hence the
                    // - 1.
                    if (b.Top <= bottom && b.Top + b.Height - 1 >= top) {
                        if (first < 0) first = i;
                        last = i;
                    }
                    TDrawLine l;
                    // A line may run up or down to the next box, so its two ends are put in order
                    // before they are compared with the rows.
                    if (sheet.LineOf(i, l) && std::min(l.From.y(), l.To.y()) <= bottom
                        && std::max(l.From.y(), l.To.y()) >= top) {
                        if (lfirst < 0) lfirst = i;
                        llast = i;
                    }
                }
                const auto [bf, bl] = sheet.BoxesInRows(r, top, bottom);
                // For no hits only the order of the pair is fixed, first above last; callers must
                // not expect particular numbers.
                if (first < 0) EXPECT_GT(bf, bl);
                else EXPECT_EQ(std::pair(bf, bl), std::pair(first, last)) << places << " r" << r << " " << top;
                // The final has no line, so for the last round the answer must be empty whatever
                // rows are asked for.
                const auto [lf, ll] = sheet.LinesInRows(r, top, bottom);
                if (lfirst < 0) EXPECT_GT(lf, ll);
                else EXPECT_EQ(std::pair(lf, ll), std::pair(lfirst, llast)) << places << " r" << r << " " << top;
            }
        }
    }
}

TEST_F(DrawSheetModelTest, BoxAtFindsTheBoxUnderAPoint) {
    const TDrawLabel& b = sheet.GetMatchLabel(20);
    // The address is compared, so BoxAt must return the sheet's own box and not a copy.
    EXPECT_EQ(sheet.BoxAt(QPoint(b.Left + 5, b.Top + 5)), &b);
    EXPECT_EQ(sheet.BoxAt(QPoint(b.Left + b.Width - 1, b.Top + b.Height - 1)), &b);
    // The right edge is exclusive: a box 190 wide ends at Left + 189, and the next pixel belongs
    // to the gap between the columns.
    EXPECT_EQ(sheet.BoxAt(QPoint(b.Left + b.Width, b.Top + 5)), nullptr);
    EXPECT_EQ(sheet.BoxAt(QPoint(1, 1)), nullptr);
}

} // namespace
