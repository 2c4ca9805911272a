// Sorted standings of a round-robin group and "Save points" into the WDF
// table of the round robin.
#include "WdfFixture.h"

#include "tournament/roundrobin/SortRR_Rules.h"
#include "tournament/wdf/WdfTables_Rules.h"
#include "tournament/wdf/store/WdfStandings_DbStore.h"

namespace {

// A group of four: A, B, C, D in slots 1..4, two points a win.
class GroupStandingsTest : public ::testing::Test {
protected:
    TRoundRobinRules g;
    void SetUp() override {
        g.SetPlayers(4);
        g.SetWonPoints(2);
        const char* names[] = {"A", "B", "C", "D"};
        // Slot i + 1 gets id 101 + i, so D in slot 4 is 104.
        for (int i = 0; i < 4; ++i) g.AddPlayer(QString::fromLatin1(names[i]), 101 + i, 0);
    }
    // Slot `r` won `legs` against slot `c`, who won `opp`.
    void result(int r, int c, int legs, int opp) { g.SetResult(c, r, legs, opp); }
    QString order(const TRRStandings& s) {
        QString out;
        for (const auto& row : s.Rows) out += row.Name;
        return out;
    }
};

TEST_F(GroupStandingsTest, LevelRowsGoByTheirMatch) {
    result(1, 3, 3, 2);  // A beats C
    result(2, 1, 3, 2);  // B beats A
    result(4, 2, 3, 2);  // D beats B
    // D has one win and +1 legs, A and B one win and 5-5 each, C no win and -1. Only the 3-2 of B
    // over A can split the middle rows.
    const TRRStandings s = GroupStandings(g);
    // A and B: equal points, leg difference and legs lost; B won their match.
    EXPECT_EQ(order(s), QStringLiteral("DBAC"));
    EXPECT_TRUE(s.Compared);
    EXPECT_EQ(s.Rows[0].Id, 104);
    EXPECT_EQ(s.Rows[1].For, 5);
    EXPECT_EQ(s.Rows[1].Ag, 5);
    EXPECT_EQ(s.Rows[1].Won, 1);
    EXPECT_EQ(s.Headers.size(), 9);
    EXPECT_EQ(s.Headers[0], QStringLiteral("Player"));
    EXPECT_EQ(s.Headers[1], QStringLiteral("FOR"));
    EXPECT_EQ(s.Headers[8], QStringLiteral("POS"));
}

TEST_F(GroupStandingsTest, MoreLegsLostComesFirstAtEqualDifference) {
    result(1, 3, 3, 0);  // A beats C 3-0
    result(4, 1, 3, 0);  // D beats A 3-0
    result(2, 4, 3, 2);  // B beats D
    result(3, 2, 3, 2);  // C beats B
    // All four have one win. D is at 5-3, B at 5-5, A at 3-3 and C at 3-5, so the difference
    // settles D and C. A and B never met, and B goes first with 5 legs lost against 3.
    const TRRStandings s = GroupStandings(g);
    EXPECT_EQ(order(s), QStringLiteral("DBAC"));
}

TEST(GroupStandingsOne, AGroupOfOneHasOneRow) {
    TRoundRobinRules g;
    // The group has three slots but one player; the empty slots must not turn into rows.
    g.SetPlayers(3);
    g.AddPlayer(QStringLiteral("Solo"), 7, 0);
    const TRRStandings s = GroupStandings(g);
    ASSERT_EQ(s.Rows.size(), 1u);
    EXPECT_EQ(s.Rows[0].Id, 7);
    EXPECT_FALSE(s.Compared);
}

class WdfStandingsSaveTest : public WdfDbTest {
protected:
    int w = 0;
    // Both lists run in step, one index per country. make() appends to them, so a test that calls
    // it again must clear them first or save() would pick the old entries.
    std::vector<int> teams, entries;
    // A table of `kind` with three countries on lines 1..3 and one entry
    // of `entry` kind for each.
    void make(int kind, TWdfEntryKind entry) {
        w = wdfTable(kind, QStringLiteral("Cup 26"));
        const char* names[] = {"Eng", "Sco", "Wal"};
        for (int i = 0; i < 3; ++i) {
            const int t = team(QString::fromLatin1(names[i]));
            teams.push_back(t);
            line(w, t, i + 1);
            entries.push_back(entry == wePlayer ? player(QString::fromLatin1(names[i]), t)
                              : entry == wePair ? pair(t, QString::fromLatin1(names[i]))
                                                : fourTeam(t));
        }
    }
    TWdfStandingsSave save(int type, std::vector<int> order, std::vector<int> won) {
        std::vector<TWdfStandingsEntry> rows;
        // order holds indexes into entries from the first row to the last, while won goes by row:
        // {2, 0, 1} with {2, 1, 1} puts Wal first with 2 wins, then Eng and Sco with 1 each.
        for (size_t i = 0; i < order.size(); ++i) rows.push_back({entries[order[i]], won[i]});
        return SaveWdfStandingsPoints(db, w, type, rows);
    }
};

TEST_F(WdfStandingsSaveTest, EachEventWritesItsColumnsAndBonuses) {
    // In youth tables the knock-out points go to other columns, wcS3 for boys and wcP2 for girls,
    // so these round-robin columns do not overwrite them.
    const struct {
        int type, kind;
        TWdfEntryKind entry;
        TWdfColumn points, bonus;
    } cases[] = {{wtMensTeam, wkMen, weFourTeam, wcRR, wcRRBonus},
                 {wtWomensPairs, wkWomen, wePair, wcRR, wcRRBonus},
                 {wtBoysSingles, wkYouth, wePlayer, wcS1, wcS2},
                 {wtGirlsSingles, wkYouth, wePlayer, wcS4, wcP1},
                 {wtYouthPairs, wkYouth, wePair, wcRR, wcRRBonus}};
    for (const auto& c : cases) {
        teams.clear();
        entries.clear();
        make(c.kind, c.entry);
        for (int pass = 0; pass < 2; ++pass) {  // saving twice writes the same values
            const TWdfStandingsSave r = save(c.type, {2, 0, 1}, {2, 1, 1});
            EXPECT_TRUE(r.Saved);
            EXPECT_EQ(r.Title, QStringLiteral("Cup 26"));
            // The points cell takes the wins, the bonus cell 3 for the first row, 2 for the second
            // and 0 for the third. The second pass would show 4 and 6 if saving added to the
            // cells.
            EXPECT_EQ(value(w, teams[2], c.points), 2) << c.type;
            EXPECT_EQ(value(w, teams[2], c.bonus), 3) << c.type;
            EXPECT_EQ(value(w, teams[0], c.bonus), 2) << c.type;
            EXPECT_EQ(value(w, teams[1], c.points), 1) << c.type;
            EXPECT_EQ(value(w, teams[1], c.bonus), 0) << c.type;
        }
    }
}

TEST_F(WdfStandingsSaveTest, SecondRowGetsThreeWhenTheFirstHasNoWin) {
    make(wkYouth, wePlayer);
    // A row without a win earns no bonus, and the 3 passes on to the next row that has one.
    save(wtBoysSingles, {0, 1, 2}, {0, 1, 0});
    EXPECT_EQ(value(w, teams[0], wcS2), 0);
    EXPECT_EQ(value(w, teams[1], wcS2), 3);
}

TEST_F(WdfStandingsSaveTest, MensTeamMarksTheThirdWithAWin) {
    make(wkMen, weFourTeam);
    // An old mark on the country that now comes first; saving has to clear it as well as set the
    // mark on the third row.
    setValue(w, teams[0], wcTKo, 2);
    save(wtMensTeam, {0, 1, 2}, {2, 1, 1});
    EXPECT_EQ(value(w, teams[0], wcTKo), 0);
    EXPECT_EQ(value(w, teams[2], wcTKo), 2);
    EXPECT_EQ(value(w, teams[1], wcTKo), 0);
}

TEST_F(WdfStandingsSaveTest, ACorrectedGroupKeepsBonusesOnTheNewFirstTwo) {
    make(wkWomen, wePair);
    save(wtWomensPairs, {0, 1, 2}, {2, 1, 1});
    // Eng held 3 from the first save and is now third, so its bonus must be written back to 0 and
    // not just left out.
    save(wtWomensPairs, {2, 1, 0}, {2, 1, 1});  // rows 1 and 3 change places
    EXPECT_EQ(value(w, teams[2], wcRRBonus), 3);
    EXPECT_EQ(value(w, teams[1], wcRRBonus), 2);
    EXPECT_EQ(value(w, teams[0], wcRRBonus), 0);
}

TEST_F(WdfStandingsSaveTest, WrongEventOrMissingTableSavesNothing) {
    make(wkWomen, wePlayer);
    // The table exists but is of the women's kind, so a boys' event is refused before any cell
    // changes. The title is still returned.
    const TWdfStandingsSave r = save(wtBoysSingles, {0, 1, 2}, {2, 1, 0});
    EXPECT_TRUE(r.TableFound);
    EXPECT_FALSE(r.Saved);
    EXPECT_EQ(r.Title, QStringLiteral("Cup 26"));
    EXPECT_EQ(value(w, teams[0], wcS1), 0);
    // No table has this id, which is reported apart from a table of the wrong kind.
    EXPECT_FALSE(SaveWdfStandingsPoints(db, w + 50, wtBoysSingles, {}).TableFound);
}

}  // namespace
