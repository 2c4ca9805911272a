// The singles list of "Averages by match" read straight from the tables,
// without its window: every figure of every player on a small database
// whose edge cases each change one figure (legs and set wins, a half of the
// legs, county games, a deleted match, a pairs match, a player without
// statistics, one without legs, another player type).

#include "AveragesFixture.h"

#include "data/stats/drtAverages.h"
#include "records/Averages_DbStore.h"

namespace {

class SinglesByMatchStore : public AveragesFixture {};

TEST_F(SinglesByMatchStore, EveryFigureOfEveryPlayerOnEdgeCases) {
    const int hawks = team(QStringLiteral("Hawks"), QStringLiteral("HA"));
    const int al = player(QStringLiteral("Al"), hawks), bo = player(QStringLiteral("Bo"), hawks);
    const int cy = player(QStringLiteral("Cy"), hawks), di = player(QStringLiteral("Di"), hawks, 1);
    const int ed = player(QStringLiteral("Ed"), hawks), fy = player(QStringLiteral("Fy"), hawks);

    // Legs matches: Al wins 3 of 5; 2 of 4 is no win for Al nor Cy; Ed has
    // statistics but no stored legs.
    const int m1 = match(QStringLiteral("m1"));
    stats(m1, al, 501, 45, 5, 3, 2, 1, 0);
    stats(m1, bo, 450, 48, 5, 2);
    leg(m1, al, 0);
    leg(m1, bo, 1);
    out(m1, al, 120, 9);
    out(m1, al, 99, 9);
    out(m1, al, 120, 12);  // the same checkout twice is listed twice
    const int m2 = match(QStringLiteral("m2"));
    stats(m2, al, 400, 40, 4, 2);
    stats(m2, cy, 420, 42, 4, 2);
    stats(m2, ed, 300, 30, 4, 2);
    leg(m2, al, 0);
    leg(m2, cy, 1);
    // Premier league: a legs game; Bo threw nothing counted.
    const int m3 = match(QStringLiteral("m3"), 0, 7);
    stats(m3, al, 300, 25, 3, 2, 0, 0, 1);
    stats(m3, bo, 0, 0, 3, 1);
    leg(m3, al, 0, 1, 0, 7);
    leg(m3, bo, 1, 1, 0, 7);
    // Set matches, best of 3 sets: Al takes the first, Bo the second.
    const int m4 = match(QStringLiteral("m4"), 0, 1);
    stats(m4, al, 600, 48, 6, 4);
    stats(m4, bo, 580, 61, 6, 2);
    leg(m4, al, 0, 1, 0, 1, 1, 3);
    leg(m4, al, 0, 2, 0, 1, 2, 3);
    leg(m4, bo, 1, 2, 0, 1, 1, 3);
    out(m4, al, 101, 12);
    const int m5 = match(QStringLiteral("m5"), 0, 1);
    stats(m5, al, 520, 50, 6, 2);
    stats(m5, bo, 510, 50, 6, 4);
    leg(m5, al, 0, 1, 0, 1, 1, 3);
    leg(m5, bo, 1, 1, 0, 1, 2, 3);
    out(m5, bo, 140, 6);
    // A county game: no match in P nor W, but its average has a match column.
    const int m6 = match(QStringLiteral("m6"), 0, 3);
    stats(m6, al, 200, 25, 3, 1);
    leg(m6, al, 0, 1, 0, 3);
    // A deleted match leaves its legs (counted in P) and statistics (counted nowhere).
    const int m7 = match(QStringLiteral("m7"));
    stats(m7, al, 999, 9, 3, 3, 5, 5, 5);
    leg(m7, al, 0);
    ExecSql(db, QStringLiteral("DELETE FROM Matchlog WHERE ID=?"), {m7});
    // A pairs match counts nowhere in the singles list.
    const int m8 = match(QStringLiteral("m8"), 1);
    stats(m8, al, 333, 33, 3, 3);
    leg(m8, al, 0, 1, 1);
    // Another player type and a player with legs but no statistics.
    const int m9 = match(QStringLiteral("m9"), 0, 0, 1);
    stats(m9, di, 300, 30, 3, 3);
    leg(m9, di, 0);
    out(m9, di, 160, 3);
    const int m10 = match(QStringLiteral("m10"));
    leg(m10, fy, 0);
    // Legs stored without a match count as one match in P.
    for (int legNum : {1, 2})
        ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId,FPlayerId,FScoreside,FLegNum,FMatchType,FGameType,"
                                   "GridText) VALUES (NULL,?,0,?,0,0,'')"),
                {fy, legNum});

    TKsmGridModel grid;
    const TSinglesByMatchResult r = FillSinglesByMatch(db, 0, grid);
    EXPECT_FALSE(r.OldDatabase);
    EXPECT_EQ(r.Players, 4);
    EXPECT_EQ(r.MatchColumns, 6);
    ASSERT_EQ(grid.ColumnCount(), sbmFixedCount + 6 + 1);
    const auto ave = [](qint64 points, qint64 darts) { return AverageText(AverageOf(points, darts, 1)); };
    const auto ave3 = [](qint64 points, qint64 darts) { return AverageText(AverageOf(points, darts, 3)); };
    struct Row {
        int id;
        QString name;
        int p, w, tons, tonPlus, maxs;
        QString sda, da3;
        qint64 points, darts;
        QStringList matches;
        QString checkouts;
    };
    // W, then P, descending; equal ones keep the higher id first.
    const Row expected[] = {
        {al, QStringLiteral("Al"), 6, 3, 2, 1, 1, ave(2521, 233), ave3(2521, 233), 2521, 233,
         {ave(501, 45), ave(400, 40), ave(300, 25), ave(600, 48), ave(520, 50), ave(200, 25)},
         QStringLiteral("120,120,101")},
        {bo, QStringLiteral("Bo"), 4, 1, 0, 0, 0, ave(1540, 159), ave3(1540, 159), 1540, 159,
         {ave(450, 48), QString(), ave(580, 61), ave(510, 50), QString(), QString()}, QStringLiteral("140")},
        {fy, QStringLiteral("Fy"), 2, 0, 0, 0, 0, QString(), QString(), 0, 0,
         {QString(), QString(), QString(), QString(), QString(), QString()}, QString()},
        {cy, QStringLiteral("Cy"), 1, 0, 0, 0, 0, ave(420, 42), ave3(420, 42), 420, 42,
         {ave(420, 42), QString(), QString(), QString(), QString(), QString()}, QString()},
    };
    ASSERT_EQ(grid.RowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const Row& e = expected[i];
        SCOPED_TRACE(e.name.toStdString());
        EXPECT_EQ(grid.Cell(i, sbmId).toInt(), e.id);
        EXPECT_EQ(grid.Text(i, sbmNo), QString::number(i + 1));
        EXPECT_EQ(grid.Text(i, sbmName), e.name);
        EXPECT_EQ(grid.Text(i, sbmTeam), QStringLiteral("Hawks"));
        EXPECT_EQ(grid.Text(i, sbmP), QString::number(e.p));
        EXPECT_EQ(grid.Text(i, sbmW), QString::number(e.w));
        EXPECT_EQ(grid.Text(i, sbmL), QString::number(e.p - e.w));
        EXPECT_EQ(grid.Text(i, sbmTons), QString::number(e.tons));
        EXPECT_EQ(grid.Text(i, sbmTonPlus), QString::number(e.tonPlus));
        EXPECT_EQ(grid.Text(i, sbmMax), QString::number(e.maxs));
        EXPECT_EQ(grid.Text(i, sbmSda), e.sda);
        EXPECT_EQ(grid.Text(i, sbm3da), e.da3);
        EXPECT_EQ(grid.Text(i, sbmPoints), QString::number(e.points));
        EXPECT_EQ(grid.Text(i, sbmDeror), QString::number(e.darts));
        for (int k = 0; k < 6; ++k) EXPECT_EQ(grid.Text(i, sbmFixedCount + k), e.matches[k]) << "match " << k + 1;
        EXPECT_EQ(grid.Text(i, sbmFixedCount + 6), e.checkouts);
    }
    EXPECT_EQ(r.Totals.Points, 2521 + 1540 + 420);
    EXPECT_EQ(r.Totals.Darts, 233 + 159 + 42);
    EXPECT_EQ(r.Totals.Tons, 2);
    EXPECT_EQ(r.Totals.TonPlus, 1);
    EXPECT_EQ(r.Totals.Maxs, 1);
    EXPECT_EQ(r.Totals.HiOut, 140);
    Q_UNUSED(ed);
}

TEST_F(SinglesByMatchStore, ATypeWithoutLegsListsNobody) {
    const int al = player(QStringLiteral("Al"));
    const int m = match(QStringLiteral("m"));
    stats(m, al, 501, 45, 5, 3);
    leg(m, al, 0);
    TKsmGridModel grid;
    const TSinglesByMatchResult r = FillSinglesByMatch(db, 2, grid);
    EXPECT_EQ(r.Players, 0);
    EXPECT_EQ(r.MatchColumns, 0);
    EXPECT_EQ(grid.RowCount(), 0);
    EXPECT_EQ(grid.ColumnCount(), sbmFixedCount + 1);
    EXPECT_EQ(r.Totals.Points, 0);
}

// P counts the singles matches of every game type but the county games (3,
// 5 and 6), whatever a leg's stored game type holds: a fraction between
// them counts, a missing one does not, a text counts.
TEST_F(SinglesByMatchStore, MatchesOfEveryGameTypeButTheCountyGamesCountInP) {
    const struct {
        QVariant gameType;
        bool counts;
    } cases[] = {{0, true},    {1, true},   {2, true},   {3, false},  {4, true},
                 {5, false},   {6, false},  {7, true},   {8, true},   {2.5, true},
                 {3.5, true},  {5.5, true}, {QVariant(), false}, {QStringLiteral("x"), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType.toString().toStdString());
        ExecSql(db, QStringLiteral("DELETE FROM SavedLegs"));
        const int al = player(QStringLiteral("Al"));
        const int m = match(QStringLiteral("m"));
        ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId,FPlayerId,FScoreside,FLegNum,FMatchType,FGameType,"
                                   "GridText) VALUES (?,?,0,1,0,?,'')"),
                {m, al, c.gameType});
        leg(m + 1000, al, 0);  // one legs match besides, so that he is listed
        TKsmGridModel grid;
        FillSinglesByMatch(db, 0, grid);
        int row = -1;
        for (int r = 0; r < grid.RowCount(); ++r)
            if (grid.Cell(r, sbmId).toInt() == al) row = r;
        ASSERT_GE(row, 0);
        EXPECT_EQ(grid.Text(row, sbmP), QString::number(c.counts ? 2 : 1));
    }
}

} // namespace
