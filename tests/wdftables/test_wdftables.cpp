// WDF tables: titles, layouts, totals and positions, and the table and line
// records (renumbering, inserting, removing, deleting, linking).
#include "WdfFixture.h"

#include "tournament/wdf/WdfTables_Rules.h"

namespace {

// Each case ties a kind of table to its column count, its last points column and the caption of
// its second column. The spaces in the titles and the line breaks in the captions are part of the
// expected text.
TEST(WdfTablesRules, DefaultTitleAndLayouts) {
    EXPECT_EQ(WdfDefaultTitle(wkMen, 2026), QStringLiteral("World Cup  2026 - Mens"));
    EXPECT_EQ(WdfDefaultTitle(wkYouth, 2027), QStringLiteral("World Cup  2027 - Youth"));
    const struct {
        int kind, cols;
        TWdfColumn lastPoints;
        const char* second;
    } cases[] = {{wkMen, 12, wcTKo, "Singles \r\nA"}, {wkWomen, 8, wcTKo, "Singles \r\nA"}, {wkYouth, 12, wcTKo, "Boy\r\nRR"}};
    for (const auto& c : cases) {
        const TWdfGridLayout g = WdfGridLayout(c.kind);
        EXPECT_EQ(g.ColCount(), c.cols);
        // Three columns hold no points: the country, the total and the position. So 12 columns
        // leave 9 points columns and 8 leave 5.
        EXPECT_EQ(static_cast<int>(g.Columns.size()), c.cols - 3);
        EXPECT_EQ(g.Columns.back(), c.lastPoints);
        EXPECT_EQ(g.Captions[1], QString::fromLatin1(c.second));
        EXPECT_EQ(g.Captions[g.TotalColumn()], QStringLiteral("Total\r\npoints"));
        EXPECT_EQ(g.Captions[g.PosColumn()], QStringLiteral("Pos"));
    }
    EXPECT_EQ(WdfGridLayout(wkWomen).Columns[2], wcRR);
}

TEST(WdfTablesRules, TotalsAndSharedPositions) {
    // An empty value adds nothing to the total: 5 + 7 + 0 = 12.
    EXPECT_EQ(WdfRowTotal({5, std::nullopt, 7, 0}), 12);
    // Equal totals share a position and the next one is skipped: 30 is first, both 20s are second,
    // and 10 is fourth.
    EXPECT_EQ(WdfPositions({20, 30, 10, 20}), (std::vector<int>{2, 1, 4, 2}));
    // A row with no total still gets a position here, behind the row with 5.
    EXPECT_EQ(WdfPositions({std::nullopt, 5}), (std::vector<int>{2, 1}));
    EXPECT_EQ(WdfPositions({}), std::vector<int>{});
}

TEST(WdfTablesRules, EventsNeedTheirTableKind) {
    EXPECT_FALSE(WdfStandingsTarget(wtGirlsSingles, wkWomen));
    ASSERT_TRUE(WdfStandingsTarget(wtGirlsSingles, wkYouth));
    EXPECT_EQ(WdfStandingsTarget(wtGirlsSingles, wkYouth)->Points, wcS4);
    EXPECT_EQ(WdfStandingsTarget(wtGirlsSingles, wkYouth)->Bonus, wcP1);
    EXPECT_EQ(WdfStandingsTarget(wtMensTeam, wkMen)->Entry, weFourTeam);
    EXPECT_FALSE(WdfStandingsTarget(wtNone, wkMen));
    // Bonuses follow the order of the list. A 0 earns none and does not use up the 3, so in {0, 1,
    // 1} the second entry gets it.
    EXPECT_EQ(WdfStandingsBonus({2, 1, 1}), (std::vector<int>{3, 2, 0}));
    EXPECT_EQ(WdfStandingsBonus({0, 1, 1}), (std::vector<int>{0, 3, 0}));
    EXPECT_EQ(WdfStandingsBonus({1}), (std::vector<int>{3}));
}

class WdfTablesStoreTest : public WdfDbTest {};

TEST_F(WdfTablesStoreTest, LoadingRenumbersLinesInTheirOldOrder) {
    const int w = wdfTable(wkMen);
    const int a = team(QStringLiteral("A")), b = team(QStringLiteral("B")), c = team(QStringLiteral("C"));
    // The lines go in out of order and with gaps, so the expected 1, 2, 3 can come neither from
    // the order of insertion nor from the old numbers.
    line(w, b, 7);
    line(w, a, 3);
    line(w, c, 12);
    setValue(w, c, wcRR, 9);
    const auto lines = TWdfTablesDbStore(db).LoadLines(w);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Team, a);
    EXPECT_EQ(lines[1].Team, b);
    EXPECT_EQ(lines[2].Team, c);
    EXPECT_EQ(lines[2].Value(wcRR), 9);
    EXPECT_EQ(lines[2].Line, 3);
    // A fresh store reads the line again, which shows that the new number was stored and not just
    // returned.
    EXPECT_EQ(TWdfTablesDbStore(db).LoadLine(w, c)->Line, 3);
}

TEST_F(WdfTablesStoreTest, RemovingAndInsertingKeepsEachCountryOnItsLine) {
    TWdfTablesDbStore s(db);
    const int w = wdfTable(wkMen);
    const int a = team(QStringLiteral("A")), b = team(QStringLiteral("B")), c = team(QStringLiteral("C"));
    line(w, a, 1);
    line(w, b, 2);
    line(w, c, 3);
    setValue(w, c, wcS1, 50);
    s.RemoveLine(w, a);  // grid rows move up: B row 1, C row 2
    const int d = team(QStringLiteral("D"));
    ASSERT_TRUE(s.InsertLine(w, d, 3));  // the appended row 3
    EXPECT_EQ(s.LoadLine(w, c)->Value(wcS1), 50);
    EXPECT_EQ(s.LoadLine(w, c)->Line, 2);
    EXPECT_EQ(s.LoadLine(w, d)->Line, 3);
    EXPECT_EQ(s.LoadLine(w, b)->Line, 1);
    EXPECT_FALSE(s.LoadLine(w, a));
    // Dropping a country onto a held line replaces it with zeros.
    ASSERT_TRUE(s.InsertLine(w, a, 2));
    EXPECT_FALSE(s.LoadLine(w, c));
    EXPECT_EQ(s.LoadLine(w, a)->Value(wcS1), 0);
    // Team 0 stands for no country, so nothing is inserted.
    EXPECT_FALSE(s.InsertLine(w, 0, 1));
}

TEST_F(WdfTablesStoreTest, CandidatesAreCountriesNotInTheTable) {
    TWdfTablesDbStore s(db);
    const int w = wdfTable(wkMen);
    const int a = team(QStringLiteral("Wales")), b = team(QStringLiteral("England"));
    const int kent = team(QStringLiteral("Kent"), 1);
    line(w, a, 1);
    QList<int> ids;
    QStringList names;
    for (const auto& [id, name] : s.CandidateTeams(w)) {
        ids << id;
        names << name;
    }
    EXPECT_TRUE(ids.contains(b));
    EXPECT_FALSE(ids.contains(a));
    EXPECT_FALSE(ids.contains(kent));
    QStringList sorted = names;
    // The default sort of QStringList is case sensitive, so the store has to order the names in
    // the same way.
    sorted.sort();
    EXPECT_EQ(names, sorted);
}

TEST_F(WdfTablesStoreTest, DeletingATableLeavesItsLinesUnseenByLaterTables) {
    TWdfTablesDbStore s(db);
    const int w = wdfTable(wkMen, QStringLiteral("Old"));
    line(w, team(QStringLiteral("A")), 1);
    s.DeleteTable(w);
    EXPECT_FALSE(s.LoadTable(w));
    // Deleting the table leaves its line behind in WdfLines.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM WdfLines WHERE Wdfid = ?"), {w}).toInt(), 1);
    const int w2 = wdfTable(wkMen, QStringLiteral("New"));
    // The id must not be used again, or the line left behind would turn up in the new table.
    EXPECT_NE(w2, w);
    EXPECT_TRUE(s.LoadLines(w2).empty());
    s.RenameTable(w2, QStringLiteral("Renamed"));
    ASSERT_EQ(s.LoadTables().size(), 1u);
    EXPECT_EQ(s.LoadTables()[0].Title, QStringLiteral("Renamed"));
}

TEST_F(WdfTablesStoreTest, LinksOfTournamentsAndRoundRobins) {
    TWdfTablesDbStore s(db);
    const int w = wdfTable(wkYouth);
    const int t = insert(QStringLiteral("INSERT INTO Tournament (Name) VALUES ('T')"), {});
    EXPECT_EQ(s.TournamentTable(t), 0);
    EXPECT_TRUE(s.SetTournamentTable(t, w));
    EXPECT_EQ(s.TournamentTable(t), w);
    // No tournament has this id, so no link can be stored and the call reports false.
    EXPECT_FALSE(s.SetTournamentTable(t + 100, w));
    const int rr = insert(QStringLiteral("INSERT INTO RoundRobin (Title) VALUES ('RR')"), {});
    s.AssignRoundRobin(w, rr, wtGirlsSingles);
    // Assigning the same pair twice must leave the same table and type to be read back.
    s.AssignRoundRobin(w, rr, wtGirlsSingles);
    EXPECT_EQ(s.FindTableOfRoundRobin(rr), w);
    EXPECT_EQ(s.RoundRobinWdfType(rr), 4);
    EXPECT_EQ(s.FindTableOfRoundRobin(rr + 1), 0);
}

}  // namespace
