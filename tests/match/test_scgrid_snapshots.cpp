/*
 * Checks that a grid's state survives being saved and brought back, both through the backup
 * record, which a restored grid must reproduce exactly, and through the undo record taken before a
 * visit. Damaged backup records are fed in as well and must be clamped to values with which play
 * can go on. When a leg has ended, undo needs a record from both sides, saved at different
 * moments. The remaining tests cover what the grid hands to a display: captions in the user's
 * locale, cell colours and layout sizes.
 */
#include "GridFixture.h"
#include "match/ScGridText.h"

#include <QLocale>
#include <limits>

namespace {

// The cast relies on the label values running from 0 up to glCount without gaps.
QStringList Captions(const TScoreGridRules& g) {
    QStringList out;
    for (int l = 0; l < glCount; ++l) out << g.LabelCaption(static_cast<TGridLabel>(l));
    return out;
}

// Sets a locale for one test and puts the old one back.
struct LocaleGuard {
    explicit LocaleGuard(const QLocale& l) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(old); }
    // Members are set before the constructor body runs, and a default-constructed QLocale copies
    // the current default, so this holds the locale from before the switch.
    QLocale old;
};

} // namespace

using SnapshotTest = GridPairTest;

TEST_F(SnapshotTest, BackupRestoresIntoAFreshGrid) {
    L.SetPlayerName(QStringLiteral("Ann Ørsted"));
    L.PlayerCountry = QStringLiteral("Norway");
    L.PlayerId = 12;
    L.TeamId = 3;
    L.MatchId = 44;
    L.PairPlayer2 = 8;
    L.TeamPlayer5 = 9;
    L.PlayerType = ptGirls;
    L.GameType = gtSetMatch;
    L.MatchType = mtDoubles;
    L.BestOfLegs = 5;
    L.BestOfSets = 3;
    L.SidePos = ssRight;
    L.StartedMatch = true;
    L.TonColor = QColor(10, 200, 30);
    L.AutoplayOn = true;
    // 100 + 140 + 180 + 81 = 501 closes a leg, so the record carries the statistics of a won leg
    // as well as the open leg below.
    for (int s : {100, 140, 180, 81}) ASSERT_TRUE(L.EnterScore(s, 3, false, -1));  // a 12-dart leg
    for (int s : {60, 60, 60, 60, 60, 60, 26}) ASSERT_TRUE(L.EnterScore(s, 3, false, -1));  // seven rows
    ASSERT_EQ(L.RowCount(), 7);
    const TBackupRec rec = Snapshot(L);
    // Six visits of 60 take 501 to 141 and the 26 leaves 115. Seven visits also go past the five
    // rows a new grid has, so the row count is tested too.
    EXPECT_EQ(rec.GridText, QStringLiteral("60;441;60;381;60;321;60;261;60;201;60;141;26;115;"));
    EXPECT_EQ(rec.GridTextLen, rec.GridText.size());
    // Lengths count characters, not UTF-8 bytes, in which the Ø would take two.
    EXPECT_EQ(rec.FPlayerNameLen, 10);
    EXPECT_EQ(rec.FCountryLen, 6);
    // The colour is stored as 0xBBGGRR: blue 30 is 1E, green 200 is C8, red 10 is 0A.
    EXPECT_EQ(rec.FTonColor, 0x1EC80A);

    TScoreGridRules fresh;
    fresh.RestoreFromBackup(rec);
    EXPECT_TRUE(Snapshot(fresh) == rec);
    EXPECT_EQ(Captions(fresh), Captions(L));
    for (int r = 0; r < L.RowCount(); ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(fresh.Cells(c, r), L.Cells(c, r));
    EXPECT_EQ(fresh.LastScore(), 26);
}

TEST_F(SnapshotTest, GridTextEdgeCases) {
    TScoreGridRules g;
    EXPECT_EQ(Snapshot(g).GridText, QString(10, QLatin1Char(';')));
    EXPECT_EQ(g.LastScore(), -1);
    ASSERT_TRUE(g.EnterScore(100, 3, false, -1));
    ASSERT_TRUE(g.EnterScore(60, 3, false, -1));
    EXPECT_EQ(Snapshot(g).GridText, QStringLiteral("100;401;60;341;;;;;;;"));
    EXPECT_EQ(g.LastScore(), 60);

    // Fewer rows than shown: the grid keeps its visible rows.
    TBackupRec small = Snapshot(g);
    small.FRowCount = 2;
    small.GridText = QStringLiteral("100;401;60;341;");
    small.GridTextLen = static_cast<qint32>(small.GridText.size());
    small.FTonPlusValue = 0;  // read as 140
    TScoreGridRules h;
    // Starting from 150 shows that the restore writes 140 itself and doesn't just leave the old
    // value.
    h.TonPlusValue = 150;
    h.RestoreFromBackup(small);
    EXPECT_EQ(h.RowCount(), 5);
    EXPECT_EQ(h.Cells(1, 1), QStringLiteral("341"));
    EXPECT_EQ(h.TonPlusValue, 140);

    // A ton-plus bound of 0 is stored as 140.
    g.TonPlusValue = 0;
    EXPECT_EQ(Snapshot(g).FTonPlusValue, 140);

    // A damaged row count does not allocate without bound.
    small.FRowCount = 2000000000;
    h.RestoreFromBackup(small);
    EXPECT_LE(h.RowCount(), 10000);

    const TFakeGrid fake = MakeFakeGrid(QStringLiteral("100;401;60;341;;;;;;;"));
    // The empty rows at the end are left out, so two of the five remain.
    EXPECT_EQ(fake.ColCount, 2);
    EXPECT_EQ(fake.RowCount, 2);
    EXPECT_EQ(fake.Scores, (QStringList{"100", "60"}));
    EXPECT_EQ(fake.Lefts, (QStringList{"401", "341"}));
}

TEST_F(SnapshotTest, ADamagedSnapshotIsClampedAndPlaysOn) {
    TScoreGridRules g;
    g.AutoplayOn = true;
    ASSERT_TRUE(g.EnterScore(100, 3, false, -1));
    ASSERT_TRUE(g.EnterScore(60, 3, false, -1));
    const TBackupRec good = Snapshot(g);
    for (const qint32 bad : {std::numeric_limits<qint32>::max(), std::numeric_limits<qint32>::min()}) {
        TBackupRec rec = good;
        // Totals, positions and counts all take the extreme value together; used unchecked, they
        // could overflow or point outside the grid.
        for (qint32* f : {&rec.FRowCount, &rec.FCurrentPos, &rec.FTotalPoints, &rec.FTotalDarts, &rec.FLegsWon,
                          &rec.FSetsWon, &rec.FDartsUsed, &rec.FTotalInLeg, &rec.FLegNum, &rec.FTons, &rec.FTonPlus,
                          &rec.FMaximums, &rec.FHighestOutshot, &rec.FBestLeg, &rec.FBestOfLegs, &rec.FBestOfSets,
                          &rec.FPointsLeft, &rec.FLegStartPoints, &rec.FGameFormat})
            *f = bad;
        // A score cell out of any range as well.
        rec.GridText = QStringLiteral("100;401;%1;341;").arg(bad);
        rec.GridTextLen = static_cast<qint32>(rec.GridText.size());
        TScoreGridRules h;
        h.AutoplayOn = true;
        h.RestoreFromBackup(rec);
        // The position stays within the rows the text holds; a correction
        // (which walks the rows up to it) and play go on without overflow.
        EXPECT_EQ(h.CurrentPos, bad > 0 ? 2 : 0) << bad;
        EXPECT_LE(h.RowCount(), 10000);
        for (const int v : {h.TotalPoints, h.TotalDarts, h.LegsWon, h.SetsWon, h.DartsUsed, h.TotalInLeg, h.LegNum,
                            h.Tons, h.TonPlus, h.Maximums, h.HighestOutshot, h.BestLeg, h.BestOfLegs, h.BestOfSets,
                            h.PointsLeft, h.StartPoints, h.GameFormat()}) {
            EXPECT_GE(v, 0) << bad;
            // The bound lies well below the 32-bit limit of 2147483647, which leaves room for the
            // visits that follow to add to the totals.
            EXPECT_LE(v, 1000000000) << bad;
        }
        EXPECT_LE(h.PointsLeft, h.StartPoints);
        // Row 1 is the one with the out-of-range score, so this correction has to replace it.
        h.EnterScore(60, 3, true, 1);
        h.EnterScore(60, 3, true, 0);
        h.EnterScore(20, 3, false, -1);
        // Up to 170, the highest checkout with three darts, this tries to finish the leg; above
        // that it throws the largest score.
        h.EnterScore(h.PointsLeft <= 170 ? h.PointsLeft : 180, 3, false, -1);
        TBackupRec again;
        TScoreGridRules::SaveToBackup(h, again);
        EXPECT_LE(again.FCurrentPos, 4);
        h.UpdateLabels();
    }
    // Half of 2147483647 rounded up is 1073741824; adding 1 before halving would overflow the int.
    EXPECT_EQ(TScoreGridRules::LegsToWinOf(std::numeric_limits<int>::max()), 1073741824);
    EXPECT_EQ(TScoreGridRules::LegsToWinOf(5), 3);
    EXPECT_EQ(TScoreGridRules::LegsToWinOf(4), 2);
}

TEST_F(SnapshotTest, UndoAfterAVisitAndAfterARefusedVisit) {
    ASSERT_TRUE(L.EnterScore(140, 3, false, -1));
    TUndo beforeVisit;
    L.SaveUndo(beforeVisit);
    EXPECT_EQ(beforeVisit.Cells.Count, 1);
    TUndo seenBefore, seenAfter;
    // Both records are copied for the checks after the call: the first is the state with the visit
    // still in it, 261 left and two rows, the second the state put back.
    L.OnAfterUndo = [&](TScoreGridRules&, const TUndo& b, const TUndo& a) {
        seenBefore = b;
        seenAfter = a;
    };

    ASSERT_TRUE(L.EnterScore(100, 3, false, -1));
    log.clear();
    L.Undo(beforeVisit, true);
    EXPECT_EQ(log, QStringList{"L:Undo"});
    EXPECT_EQ(L.PointsLeft, 361);
    EXPECT_EQ(L.Cells(0, 1), QString());
    // The 100 was the one ton and is taken back, while the 140 counts as ton-plus and stays.
    EXPECT_EQ(L.Tons, 0);
    EXPECT_EQ(L.TonPlus, 1);
    EXPECT_EQ(L.ScoresEntered, 1);
    EXPECT_EQ(seenBefore.Cells.Count, 2);
    EXPECT_EQ(seenBefore.PointsLeft, 261);
    EXPECT_TRUE(seenAfter == beforeVisit);

    // A refused visit never counted: undoing it keeps the count true.
    TUndo beforeRefused;
    L.SaveUndo(beforeRefused);
    // Three darts can't score 169, so the visit is refused although 361 are left.
    EXPECT_FALSE(L.EnterScore(169, 3, false, -1));
    L.Undo(beforeRefused, true);
    EXPECT_EQ(L.ScoresEntered, 1);
    EXPECT_EQ(L.PointsLeft, 361);
}

TEST_F(SnapshotTest, UndoOfAMatchWinningCheckoutInSetPlay) {
    QuickLegs(gtSetMatch, 3, 3);
    prompts().answerButton(1);  // no tie-break at 1-1 in sets
    Play("LLRRL");              // sets 1-1, legs 1-0 in the last set
    // Without this, uL would carry the SetOver of an earlier set, and the undo would bring it back
    // as true.
    L.SetOver = R.SetOver = L.GameShot = false;  // as the window does at each leg end
    // The window's stacks: the thrower before the visit, the other side at the leg end.
    TUndo uL, uR;
    L.SaveUndo(uL);
    // R is saved after its 20 so that the undo puts that visit back; a record from the start of
    // the leg would lose it.
    L.OnBeforeLegEnd = [&](TScoreGridRules&) { R.SaveUndo(uR); };
    ASSERT_TRUE(R.EnterScore(20, 3, false, -1));
    ASSERT_TRUE(L.EnterScore(101, 3, false, -1));
    ASSERT_TRUE(L.MatchOver);
    ASSERT_TRUE(L.SetOver);
    EXPECT_EQ(Events(QStringLiteral("MatchEnd")).size(), 1);

    L.Undo(uL, true);
    R.Undo(uR, false);
    EXPECT_FALSE(L.MatchOver);
    EXPECT_FALSE(L.SetOver);
    EXPECT_EQ(L.SetsWon, 1);
    EXPECT_EQ(L.LegsWon, 1);
    EXPECT_EQ(R.Cells(0, 0), QStringLiteral("20"));
    // L made one visit in each of the five earlier legs; the sixth, which won the match, is taken
    // back.
    EXPECT_EQ(L.ScoresEntered, 5);

    // The next leg goes to the other side and does not end the match.
    WinLeg('R');
    EXPECT_FALSE(L.MatchOver || R.MatchOver);
    EXPECT_EQ(Events(QStringLiteral("MatchEnd")).size(), 1);
}

TEST_F(SnapshotTest, UndoTakesBackAnAcceptedTieBreak) {
    QuickLegs(gtSetMatch, 3, 3);
    Play("LLR");
    TUndo uR;
    // Saved with L a set up and R one leg up, so the next leg levels the sets and turns the
    // tie-break on.
    R.SaveUndo(uR);
    prompts().answerButton(0);
    Play("R");  // 1-1 in sets of best of 3: tie-break accepted
    ASSERT_TRUE(R.TieBreak);
    R.Undo(uR, true);
    EXPECT_FALSE(R.TieBreak);
}

// The average label shows the user's decimal mark, as every list and print.
TEST_F(SnapshotTest, LabelCaptionsUseTheUsersDecimalMark) {
    LocaleGuard guard(QLocale(QLocale::German, QLocale::Germany));
    TScoreGridRules g;
    EXPECT_EQ(g.LabelCaption(glAverage), QStringLiteral("0,00"));
    g.TotalPoints = 501;
    g.TotalDarts = 15;
    // 501 / 15 = 33.4 for one dart; the three-dart average below is three times that, 100.2.
    EXPECT_EQ(g.LabelCaption(glAverage), QStringLiteral("33,40"));
    g.SetShow3dartAverage(true);
    EXPECT_EQ(g.LabelCaption(glAverage), QStringLiteral("100,20"));
    g.TotalDarts = 0;
    EXPECT_EQ(g.LabelCaption(glAverage), QStringLiteral("0,00"));

    int calls = 0;
    g.SetLabelsCallback([&](TScoreGridRules&) { ++calls; });
    g.UpdateLabels();
    EXPECT_EQ(calls, 1);
}

TEST_F(SnapshotTest, CellColoursAndLayout) {
    TScoreGridRules g;
    // 171 becomes the lowest score painted in the maximum colour, so the last visit below gets it
    // without being a 180.
    g.SetMaxValueFrom(171);
    g.TonColor = QColor(0, 128, 0);
    g.SetMaxColor(QColor(255, 0, 255));
    for (int s : {60, 100, 171}) ASSERT_TRUE(g.EnterScore(s, 3, false, -1));
    g.SetScoreColor(QColor(255, 255, 255));
    EXPECT_EQ(g.ScoreColor(), QColor(255, 0, 0));  // white is painted red
    EXPECT_EQ(g.CellFontColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(g.CellFontColor(0, 1), QColor(0, 128, 0));
    EXPECT_EQ(g.CellFontColor(0, 2), QColor(255, 0, 255));
    EXPECT_EQ(g.CellFontColor(1, 0), g.LeftColor());
    g.ShowToncolor = false;
    // Switching off the ton colour takes the maximum colour with it.
    EXPECT_EQ(g.CellFontColor(0, 2), QColor(255, 0, 0));

    struct Case {
        int height, rows, rowHeight, fontSize;
    };
    const Case cases[] = {{306, 5, 60, 49}, {306, 4, 75, 50}, {381, 5, 75, 62}, {6, 5, 0, 0}};
    for (const Case& c : cases) {
        // Width is (284 - 16 - 1) / 2 = 133, less 2. Row height fits height / rows rounded down,
        // less 1: 306 / 5 gives 60, and 6 / 5 gives 0. The font doesn't follow from the row height
        // alone: 75 gives 50 with four rows and 62 with five.
        const TGridLayout l = TScoreGridRules::ComputeLayout(284, c.height, c.rows, 16, 1);
        EXPECT_EQ(l.ColWidth, 131);
        EXPECT_EQ(l.RowHeight, c.rowHeight) << c.height << "/" << c.rows;
        EXPECT_EQ(l.FontSize, c.fontSize) << c.height << "/" << c.rows;
    }
}
