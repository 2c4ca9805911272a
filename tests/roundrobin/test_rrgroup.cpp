// The cross table of a single-round group: layout, totals, adding and
// deleting players, clicks and the size it gives itself.
#include "RRFixture.h"

namespace {

QStringList row0(const TRoundRobinRules& rr) {
    QStringList h;
    for (int c = 0; c < rr.ColCount(); ++c)
        h << rr.Cells(c, 0);
    return h;
}

}  // namespace

TEST_F(RRGroupTest, LayoutOfAGroupOfFour) {
    rr.SetPlayers(4);
    EXPECT_EQ(rr.ColCount(), 13);
    EXPECT_EQ(rr.RowCount(), 5);
    EXPECT_EQ(row0(rr), QStringList({"Player", "1", "2", "3", "4", "FOR", "AG", "LD", "WON", "DRW", "LOST", "PTS",
                                     "POS"}));
    EXPECT_EQ(rr.ColWidth(0), 200);
    EXPECT_EQ(rr.ColWidth(4), 18);
    EXPECT_EQ(rr.ColWidth(rr.ColWon()), 33);
    EXPECT_EQ(rr.ColWidth(rr.ColPos()), 31);
    // Off the diagonal every cell reads "0", the diagonal is empty, and an
    // empty slot has no name though its totals hold "0".
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(rr.Cells(0, r), QString());
        for (int c = 1; c < rr.ColCount(); ++c)
            EXPECT_EQ(rr.Cells(c, r), c == r ? QString() : QStringLiteral("0")) << c << "," << r;
    }
}

TEST_F(RRGroupTest, PlayersIsClampedToThreeAndThirtyTwo) {
    const struct {
        int asked, count;
    } cases[] = {{2, 3}, {-5, 3}, {3, 3}, {17, 17}, {32, 32}, {40, 32}};
    for (const auto& c : cases) {
        rr.SetPlayers(c.asked);
        EXPECT_EQ(rr.Players(), c.count) << c.asked;
        EXPECT_EQ(rr.RowCount(), c.count + 1);
        EXPECT_EQ(rr.ColCount(), c.count + 9);
    }
}

TEST_F(RRGroupTest, LegDifferenceIsSignedAndTotalsFollowTheResults) {
    fill(4, 4, 5);
    result(1, 2, 3, 0);  // A +3
    result(3, 4, 1, 3);  // C -2, D +2
    rr.Recalculate();
    EXPECT_EQ(rr.Cells(rr.ColLD(), 1), "+3");
    EXPECT_EQ(rr.Cells(rr.ColLD(), 2), "-3");
    EXPECT_EQ(rr.Cells(rr.ColLD(), 3), "-2");
    result(1, 2, 3, 3);
    rr.Recalculate();
    EXPECT_EQ(rr.Cells(rr.ColLD(), 1), "0");
    EXPECT_EQ(rr.GetCellInt(rr.ColLD(), 4), 2);
    EXPECT_EQ(rr.Cells(2, 1), "3");  // A's legs against B in column 2, row 1
    EXPECT_EQ(rr.GetCellInt(rr.ColFor(), 3), 1);
    EXPECT_EQ(rr.GetCellInt(rr.ColAg(), 3), 3);
    EXPECT_EQ(rr.GetCellInt(rr.ColWon(), 4), 1);
    EXPECT_EQ(rr.GetCellInt(rr.ColLost(), 3), 1);
    EXPECT_EQ(rr.Data().LegDiff[4], 2);  // the totals are stored for the clicks and the ranking
}

TEST_F(RRGroupTest, CellIntegersReadLeniently) {
    rr.SetPlayers(3);
    const struct {
        const char* text;
        int value;
    } cases[] = {{"", 0}, {"-", 0}, {"abc", 0}, {"12a", 0}, {"+3", 3}, {"-2", -2}, {" 7 ", 7}};
    for (const auto& c : cases) {
        rr.SetCells(1, 2, QString::fromLatin1(c.text));
        EXPECT_EQ(rr.GetCellInt(1, 2), c.value) << c.text;
    }
}

TEST_F(RRGroupTest, AddPlayerRefusesADuplicateAndAFullGroup) {
    int full = 0, exist = 0, inserted = 0, insertedRow = 0, insertedCount = 0;
    rr.OnGroupFull = [&](TRoundRobinRules&) { ++full; };
    rr.OnPlayerExist = [&](TRoundRobinRules&) { ++exist; };
    rr.OnPlayerInserted = [&](TRoundRobinRules&, int row, int n) {
        ++inserted;
        insertedRow = row;
        insertedCount = n;
    };
    rr.SetPlayers(3);
    EXPECT_EQ(rr.AddPlayer("Ann", 7, 2), 2);  // an explicit row is taken as it is
    EXPECT_EQ(insertedRow, 2);
    EXPECT_EQ(rr.AddPlayer("Bob", 8, 0), 1);  // the first free slot
    EXPECT_EQ(insertedCount, 2);
    EXPECT_EQ(rr.AddPlayer("Ann again", 7, 0), 0);
    EXPECT_EQ(prompts().lastText(), "Insert aborted. Player exist in group !");
    EXPECT_EQ(exist, 1);
    // A stored line beyond the group's size goes into the first free slot.
    EXPECT_EQ(rr.AddPlayer("Cid", 9, 12), 3);
    EXPECT_TRUE(rr.IsGroupFull());
    EXPECT_EQ(rr.AddPlayer("Dan", 10, 0), 0);
    EXPECT_EQ(prompts().lastText(), "ERROR: Group is full !");
    EXPECT_EQ(full, 1);
    EXPECT_EQ(inserted, 3);
    EXPECT_EQ(rr.GetPlayerName(2), "Ann");
    EXPECT_EQ(rr.Cells(0, 3), "Cid");
    EXPECT_EQ(rr.RowOfPlayer(10), -1);

    // Without ShowMessages the events still fire but nothing is shown.
    prompts().clear();
    rr.ShowMessages = false;
    EXPECT_EQ(rr.AddPlayer("Ann", 7, 0), 0);
    EXPECT_EQ(rr.AddPlayer("Dan", 10, 0), 0);
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(exist, 2);
    EXPECT_EQ(full, 2);
}

TEST_F(RRGroupTest, ReadersOfTheGroup) {
    fill(5, 3, 3);
    EXPECT_EQ(rr.PlayerCount(), 3);
    EXPECT_FALSE(rr.IsGroupFull());
    EXPECT_TRUE(rr.NoResults());
    EXPECT_EQ(rr.GetPlayerName(6), QString());  // beyond Players
    EXPECT_EQ(rr.GetPlayerId(2), 102);
    EXPECT_TRUE(rr.HasPlayer(103));
    EXPECT_FALSE(rr.HasPlayer(104));
    result(1, 2, 2, 1);
    result(1, 3, 0, 1);  // in progress
    rr.Recalculate();
    EXPECT_FALSE(rr.NoResults());
    EXPECT_EQ(rr.MatchesPlayed(1), 2);
    EXPECT_EQ(rr.MatchesPlayed(2), 1);
    EXPECT_EQ(rr.MatchesPlayed(4), 0);
    rr.ClearResults();
    EXPECT_EQ(rr.PlayerCount(), 0);
    EXPECT_EQ(rr.Cells(0, 1), "A");  // the cells stay
}

TEST_F(RRGroupTest, DeleteKeyEmptiesTheSlotAndAllOfHisResults) {
    fill(4, 4, 3);
    result(1, 2, 2, 0);
    result(2, 3, 2, 1);
    result(4, 2, 0, 2);
    rank();
    std::vector<int> events;
    rr.Group = 3;
    rr.OnDeletePlayer = [&](TRoundRobinRules& s, int row, int group, int id) {
        EXPECT_EQ(s.GetPlayerName(row), "B");  // fired before the slot is emptied
        events = {row, group, id};
    };
    rr.DeleteKey(0, 2);
    EXPECT_EQ(events, std::vector<int>({2, 3, 102}));
    EXPECT_EQ(rr.GetPlayerId(2), 0);
    EXPECT_EQ(rr.Cells(0, 2), QString());
    // His results are gone both ways, so the others stop counting them.
    for (int s : {1, 3, 4}) {
        EXPECT_EQ(rr.Cells(2, s), "0") << s;
        EXPECT_EQ(rr.Cells(s, 2), "0") << s;
    }
    EXPECT_EQ(rr.GetCellInt(rr.ColFor(), 1), 0);
    EXPECT_EQ(rr.GetCellInt(rr.ColAg(), 3), 0);
    EXPECT_EQ(rr.GetCellInt(rr.ColFor(), 4), 0);
    EXPECT_EQ(rr.Cells(rr.ColPos(), 2), "0");
    EXPECT_EQ(rr.MatchesPlayed(3), 0);

    // On the emptied name, on another column or without a handler: nothing.
    events.clear();
    rr.DeleteKey(0, 2);
    rr.DeleteKey(1, 3);
    EXPECT_TRUE(events.empty());
    rr.OnDeletePlayer = nullptr;
    rr.DeleteKey(0, 3);
    EXPECT_EQ(rr.GetPlayerId(3), 103);
}

TEST_F(RRGroupTest, ClicksReportTheCellAndItsSlot) {
    fill(4, 3, 3);
    result(1, 2, 2, 1);
    rank();
    QStringList fired;
    auto total = [&](const char* name) {
        return [&fired, name](TRoundRobinRules&, int v, int row, int id) {
            fired << QStringLiteral("%1 %2 %3 %4").arg(QLatin1String(name)).arg(v).arg(row).arg(id);
        };
    };
    rr.OnLegsForClicked = total("for");
    rr.OnLegsAgainstClicked = total("ag");
    rr.OnWonClicked = total("won");
    rr.OnLostClicked = total("lost");
    rr.OnPointsClicked = total("pts");
    rr.OnPosClicked = total("pos");
    rr.OnPlayerClicked = [&](TRoundRobinRules&, int row, int id, const QString& name) {
        fired << QStringLiteral("player %1 %2 %3").arg(row).arg(id).arg(name);
    };
    rr.OnLegColumnClicked = [&](TRoundRobinRules&, int c, int r, int v, int ov, int id, int opp, int r1, int r2, int d1,
                                int d2) {
        fired << QStringLiteral("legs %1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                     .arg(c).arg(r).arg(v).arg(ov).arg(id).arg(opp).arg(r1).arg(r2).arg(d1).arg(d2);
    };
    rr.CellClicked(2, 1);             // A against B
    rr.CellClicked(1, 1);             // diagonal: nothing
    rr.CellClicked(4, 1);             // the empty slot 4: nothing
    rr.CellClicked(rr.ColFor(), 1);
    rr.CellClicked(rr.ColAg(), 2);
    rr.CellClicked(rr.ColWon(), 1);
    rr.CellClicked(rr.ColLost(), 2);
    rr.CellClicked(rr.ColPts(), 1);
    rr.CellClicked(rr.ColPos(), 2);   // the position record holds the slot number
    rr.CellClicked(0, 4);             // an empty slot reports id 0 and no name
    rr.CellClicked(rr.ColLD(), 1);    // LD and DRW have no event
    EXPECT_EQ(fired, QStringList({"legs 2 1 2 1 101 102 1 2 0 0", "for 2 1 101", "ag 2 2 102", "won 1 1 101",
                                  "lost 1 2 102", "pts 1 1 101", "pos 2 2 102", "player 4 0 "}));
}

TEST_F(RRGroupTest, ThePosHeaderAsksForSortingAndChangesNothing) {
    fill(3, 3, 3);
    result(1, 2, 0, 2);
    rank();
    QStringList before;
    for (int r = 0; r < rr.RowCount(); ++r)
        for (int c = 0; c < rr.ColCount(); ++c)
            before << rr.Cells(c, r);
    int sorts = 0;
    rr.OnSortPosClick = [&](TRoundRobinRules&) { ++sorts; };
    rr.CellClicked(rr.ColPos(), 0);
    rr.CellClicked(rr.ColPts(), 0);
    EXPECT_EQ(sorts, 1);
    QStringList after;
    for (int r = 0; r < rr.RowCount(); ++r)
        for (int c = 0; c < rr.ColCount(); ++c)
            after << rr.Cells(c, r);
    EXPECT_EQ(after, before);
}

TEST_F(RRGroupTest, AutosizeGivesHeightAndWidthOfTheContent) {
    rr.SetPlayers(4);
    EXPECT_EQ(rr.AutoHeight(1), 89);
    EXPECT_EQ(rr.AutoWidth(1), 539);
    rr.SetPlayers(32);
    EXPECT_EQ(rr.AutoHeight(1), 33 * 17 + 4);
    EXPECT_EQ(rr.AutoWidth(1), 18 * 32 + 200 + 251 + 2 + 38 + 4);
}
