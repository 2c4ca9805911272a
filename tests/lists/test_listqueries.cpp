/*
 * Runs the routines that fill pick lists with players, teams, leagues and saved entries, and
 * compares the resulting texts, and often the row ids, in exact order. Two fixtures add rows on
 * top of the six teams of ListTest: one puts players of four types on those teams, the other
 * builds entries from twelve register players. TKsmList is built on a connection, while the free
 * fill functions take none. The expected lines rest on the seeded rows, so a player, team or entry
 * added to a SetUp can change several tests at once.
 */
#include "ListFixture.h"

#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_List.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtRegisterReads.h"

namespace {

// Players of every type, on teams of every class, one without a Teams row.
struct PlayerListTest : ListTest {
    void SetUp() override {
        ListTest::SetUp();
        // This last name and the next start with the LIKE wildcards, so a filter that passes them
        // on as patterns gives a different result from one that matches them literally.
        cent = addPlayer(QStringLiteral("Per"), QStringLiteral("%Cent"), 1, rovers);
        under = addPlayer(QStringLiteral("Ursula"), QStringLiteral("_Under"), 0, kent);
        adams = addPlayer(QStringLiteral("Rob"), QStringLiteral("Adams"), 0, rovers);
        brown = addPlayer(QStringLiteral("Tom"), QStringLiteral("Brown"), 0, noTeam, QStringLiteral("Jr"));
        hara = addPlayer(QStringLiteral("Sean"), QStringLiteral("O'Hara"), 2, aberdeen);
        // Team 9999 has no Teams row. FillPlayersByTeam still lists this player, but the fills
        // that need a team row do not, which is why the name is missing from the other expected
        // lists.
        orphan = addPlayer(QStringLiteral("Olly"), QStringLiteral("Orphan"), 0, 9999);
        osmond = addPlayer(QStringLiteral("Olive"), QStringLiteral("Osmond"), 1, kent);
        smithA = addPlayer(QStringLiteral("Ann"), QStringLiteral("Smith"), 1, england);
        // The lower-case last name has to land between Smith and Smythe. Sorting by plain
        // character code would put it after Zola, since 's' is 115 and 'Z' is 90.
        smithJ = addPlayer(QStringLiteral("John"), QStringLiteral("smith"), 0, kent);
        smythe = addPlayer(QStringLiteral("Sam"), QStringLiteral("Smythe"), 0, england);
        zola = addPlayer(QStringLiteral("Mia"), QStringLiteral("Zola"), 3, ayrshire);
    }
    int cent = 0, under = 0, adams = 0, brown = 0, hara = 0, orphan = 0, osmond = 0, smithA = 0, smithJ = 0,
        smythe = 0, zola = 0;
};

QStringList lines(std::initializer_list<const char*> l) {
    QStringList r;
    // Decoding as UTF-8 matters for the expected lines with letters outside ASCII, such as the
    // ones with Weiß and Müller.
    for (const char* s : l)
        r << QString::fromUtf8(s);
    return r;
}

}  // namespace

TEST_F(PlayerListTest, PlayersByTeamListOrphansAndNoTeamWithoutTeamPart) {
    KsmItems items;
    FillPlayersByTeam(items, 0);
    // Brown is on the No Team row and Orphan on no row at all, and both lines end without a team.
    // The underscore (95) lies between 'Z' (90) and 'a' (97), so in plain code order _Under comes
    // before Adams only when letters are compared in lower case.
    EXPECT_EQ(texts(items), lines({"%Cent, Per - O'Rourke Rovers", "_Under, Ursula - Kent",
                                   "Adams, Rob - O'Rourke Rovers", "Brown, Tom Jr", "O'Hara, Sean - Aberdeen",
                                   "Orphan, Olly", "Osmond, Olive - Kent", "Smith, Ann - England",
                                   "smith, John - Kent", "Smythe, Sam - England", "Zola, Mia - Ayrshire"}));
    // The line without a team still carries the player's id, so it can be picked like the others.
    EXPECT_EQ(objects(items)[5], orphan);

    // A team id narrows the list to that team, where 0 above meant no restriction. The items
    // object is reused, so the eleven earlier lines must be gone.
    FillPlayersByTeam(items, kent);
    EXPECT_EQ(texts(items), lines({"_Under, Ursula - Kent", "Osmond, Olive - Kent", "smith, John - Kent"}));
    EXPECT_EQ(objects(items), (QList<int>{under, osmond, smithJ}));
}

TEST_F(PlayerListTest, PlayersOfTypeNeedATeamRowAndATypeUpToThree) {
    KsmItems items;
    // Six players have type 0, but Orphan has no team row, so five lines remain.
    FillPlayersOfType(items, 0, QString());
    // Tom Brown's suffix tells him from any other Tom Brown where a side is picked.
    EXPECT_EQ(texts(items), lines({"_Under, Ursula - Kent", "Adams, Rob - O'Rourke Rovers", "Brown, Tom Jr",
                                   "smith, John - Kent", "Smythe, Sam - England"}));
    // The text is compared with the start of the team name, ignoring case: "k" finds Kent, but not
    // O'Rourke Rovers, which has a k further on, so Adams drops out.
    FillPlayersOfType(items, 0, QStringLiteral("k"));
    EXPECT_EQ(objects(items), (QList<int>{under, smithJ}));
    FillPlayersOfType(items, 3, QString());
    EXPECT_EQ(objects(items), QList<int>{zola});
    // Here -1 is no wildcard for every type, unlike in FillPlayerPool below. The list still holds
    // Zola from the call before, so an empty result also shows that it was cleared.
    for (int type : {4, -1}) {
        FillPlayersOfType(items, type, QString());
        EXPECT_TRUE(items.isEmpty()) << type;
    }
}

TEST_F(PlayerListTest, PoolMarksWomenOnlyWhenEveryTypeIsListed) {
    KsmItems items;
    // Type -1 lists the four types together, and types 1 and 3 get the "(W)" mark. The pool writes
    // Brown's line differently from the fills above: "No Team" is shown and the suffix comes after
    // the team.
    FillPlayerPool(items, -1, QString());
    EXPECT_EQ(texts(items),
              lines({"%Cent, Per (W) - O'Rourke Rovers", "_Under, Ursula - Kent",
                     "Adams, Rob - O'Rourke Rovers", "Brown, Tom - No Team Jr", "O'Hara, Sean - Aberdeen",
                     "Osmond, Olive (W) - Kent", "Smith, Ann (W) - England", "smith, John - Kent",
                     "Smythe, Sam - England", "Zola, Mia (W) - Ayrshire"}));

    // A lone "*" filters nothing out: the three type 1 players come back from three different
    // teams. With one type chosen the "(W)" mark is gone.
    FillPlayerPool(items, 1, QStringLiteral("*"));
    EXPECT_EQ(texts(items),
              lines({"%Cent, Per - O'Rourke Rovers", "Osmond, Olive - Kent", "Smith, Ann - England"}));

    KsmSmallPlayerItems small;
    // The overload for small player items gives the same kind of text, but its object holds the id
    // and type instead of a bare id.
    FillPlayerPool(small, 3, QString());
    ASSERT_EQ(small.size(), 1);
    EXPECT_EQ(small[0].text, QStringLiteral("Zola, Mia - Ayrshire"));
    EXPECT_EQ(small[0].object.FId, zola);
    EXPECT_EQ(small[0].object.FPlayerType, 3);
}

TEST_F(PlayerListTest, PlayerFillerFiltersByTypeTeamGroupAndSearch) {
    const struct {
        // Player filters 0 to 3 pick that one type, 4 joins types 0 and 1, 5 joins types 2 and 3,
        // and 6 takes all four. Team filters 1 to 3 pick Kent, Ayrshire and Aberdeen by their
        // county class, 4 all three, 0 the remaining teams, 6 just the Rovers and 5 every team.
        // Search field 0 looks at the team name and 1 at the last name. Numbers outside these
        // groups, such as 8, -1 or team filter 7, give an empty list.
        int playerFilter, teamFilter, searchField;
        const char* search;
        QStringList expected;
    } cases[] = {
        {4, 5, 0, "",
         lines({"%Cent, Per - O'Rourke Rovers", "_Under, Ursula - Kent", "Adams, Rob - O'Rourke Rovers",
                "Brown, Tom Jr", "Osmond, Olive - Kent", "Smith, Ann - England", "smith, John - Kent",
                "Smythe, Sam - England"})},
        {5, 5, 0, "", lines({"O'Hara, Sean - Aberdeen", "Zola, Mia - Ayrshire"})},
        {0, 0, 0, "", lines({"Adams, Rob - O'Rourke Rovers", "Brown, Tom Jr", "Smythe, Sam - England"})},
        {6, 1, 0, "", lines({"_Under, Ursula - Kent", "Osmond, Olive - Kent", "smith, John - Kent"})},
        {6, 2, 0, "", lines({"Zola, Mia - Ayrshire"})},
        {6, 3, 0, "", lines({"O'Hara, Sean - Aberdeen"})},
        {1, 4, 0, "", lines({"Osmond, Olive - Kent"})},
        {6, 6, 0, "", lines({"%Cent, Per - O'Rourke Rovers", "Adams, Rob - O'Rourke Rovers"})},
        {6, 5, 1, "Sm", lines({"Smith, Ann - England", "smith, John - Kent", "Smythe, Sam - England"})},
        {0, 5, 1, "sM", lines({"smith, John - Kent", "Smythe, Sam - England"})},
        {6, 5, 0, "En", lines({"Smith, Ann - England", "Smythe, Sam - England"})},
        {2, 5, 0, "", lines({"O'Hara, Sean - Aberdeen"})},
        {3, 5, 0, "", lines({"Zola, Mia - Ayrshire"})},
        {8, 5, 0, "", {}},
        {-1, 5, 0, "", {}},
        {6, 7, 0, "", {}},
    };
    TKsmList list(db);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerFilter << "/" << c.teamFilter << "/" << c.search);
        // The stale line makes the cases with no expected lines meaningful: a fill that returned
        // early on an unknown filter without clearing would leave it behind.
        KsmItems items{{QStringLiteral("old line"), 1}};
        // The argument order differs from the case table: the search field and text come before
        // the team filter, and as the numbers are plain ints a swap would still compile.
        list.FillPlayers(items, c.playerFilter, c.searchField, QString::fromUtf8(c.search), c.teamFilter);
        EXPECT_EQ(texts(items), c.expected);
        KsmSmallPlayerItems small;
        // Both overloads must select the same players, so the small list is checked for its length
        // against the same expected lines.
        list.FillPlayers(small, c.playerFilter, c.searchField, QString::fromUtf8(c.search), c.teamFilter);
        EXPECT_EQ(small.size(), c.expected.size());
    }
}

TEST_F(PlayerListTest, PlayerObjectsOfTheFillerCarryTypeTeamAndNames) {
    TKsmList list(db);
    KsmSmallPlayerItems small;
    list.FillPlayers(small, 0, 1, QStringLiteral("Brown"), 5);
    ASSERT_EQ(small.size(), 1);
    // The braces hold player type, id and team id, in that order.
    EXPECT_EQ(small[0].object, (TKsmPlayerSmall{0, brown, noTeam}));

    KsmPlayerItems players;
    list.FillPlayers(players, 7, 1, QStringLiteral("Smith"), 5);
    ASSERT_EQ(players.size(), 2);
    // In the list of full player objects the text is the player's id as a string, not a name to
    // show. Ann Smith comes first, so index 1 is John.
    EXPECT_EQ(players[1].text, QString::number(smithJ));
    const TKsmPlayer& p = *players[1].object;
    EXPECT_EQ(p.FId, smithJ);
    EXPECT_EQ(p.FFirstName, QStringLiteral("John"));
    EXPECT_EQ(p.FLastName, QStringLiteral("smith"));
    EXPECT_EQ(p.FName, QStringLiteral("John smith"));
    EXPECT_EQ(p.FEntry, 1);
    // The team comes loaded inside the player, with its names and not just its id.
    EXPECT_EQ(p.FTeam.FName, QStringLiteral("Kent"));
    EXPECT_EQ(p.FTeam.FShortName, QStringLiteral("KEN"));

    // The list position picks the player filter: position 4 is boys and girls.
    KsmItems items;
    // List positions are not the filter numbers of FillPlayers: position 4 gives the players that
    // filter 5 gives there.
    FillPlayersFiltered(items, 0, 4, QString(), 5);
    EXPECT_EQ(objects(items), (QList<int>{hara, zola}));
    FillPlayersFiltered(small, 0, 5, QString(), 5);
    // Eight is the number of players of types 0 and 1 with a team row, the same as FillPlayers
    // gives for filter 4, so 4 and 5 trade places between the two routines. Position 6 is past the
    // end and lists nobody.
    EXPECT_EQ(small.size(), 8);
    FillPlayersFiltered(items, 0, 6, QString(), 5);
    EXPECT_TRUE(items.isEmpty());
}

TEST_F(PlayerListTest, TypedFiltersAreTakenLiterally) {
    // Each routine with a typed filter: an apostrophe is an ordinary
    // letter, "%", "_" and "\" match only themselves.
    struct Case {
        const char* what;
        // A std::function lets the lambdas below share one column of the table, although each has
        // a type of its own and two of them capture the list.
        std::function<KsmItems(const QString&)> fill;
        const char* filter;
        QStringList expected;
    };
    TKsmList list(db);
    // Player filter 6 and team filter 5 let every player with a team row through, so the typed
    // text alone decides what is listed.
    auto lastName = [&](const QString& f) {
        KsmItems i;
        list.FillPlayers(i, 6, 1, f, 5);
        return i;
    };
    auto teamName = [&](const QString& f) {
        KsmItems i;
        list.FillPlayers(i, 6, 0, f, 5);
        return i;
    };
    auto ofType = [&](const QString& f) {
        KsmItems i;
        FillPlayersOfType(i, 0, f);
        return i;
    };
    auto pool = [&](const QString& f) {
        KsmItems i;
        FillPlayerPool(i, -1, f);
        return i;
    };
    // Taken as a LIKE pattern, "%" would bring back everybody, and "_ent" or "K_nt" would match
    // Kent. Taken literally, "%" finds just the last name %Cent, and the other two find nothing.
    // The pool's "O'" matches team names, so O'Hara of Aberdeen is not in that result.
    const Case cases[] = {
        {"last name", lastName, "O'", lines({"O'Hara, Sean - Aberdeen"})},
        {"last name", lastName, "%", lines({"%Cent, Per - O'Rourke Rovers"})},
        {"last name", lastName, "_", lines({"_Under, Ursula - Kent"})},
        {"last name", lastName, "\\", {}},
        {"last name", lastName, "%'", {}},
        {"team name", teamName, "O'",
         lines({"%Cent, Per - O'Rourke Rovers", "Adams, Rob - O'Rourke Rovers"})},
        {"team name", teamName, "%", {}},
        {"team name", teamName, "_ent", {}},
        {"of type", ofType, "O'", lines({"Adams, Rob - O'Rourke Rovers"})},
        {"of type", ofType, "%", {}},
        {"of type", ofType, "K_nt", {}},
        {"pool", pool, "O'", lines({"%Cent, Per (W) - O'Rourke Rovers", "Adams, Rob - O'Rourke Rovers"})},
        {"pool", pool, "%", {}},
        {"pool", pool, "_", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.filter);
        EXPECT_EQ(texts(c.fill(QString::fromUtf8(c.filter))), c.expected);
    }
}

TEST_F(ListTest, TeamFillerGroupsSelectLineAndCase) {
    const struct {
        // The groups have the same numbers as the team filter of FillPlayers. O'Rourke Rovers, of
        // class 2, belongs to group 0 as well as to group 6, so the groups overlap.
        int filter;
        QStringList expected;
    } cases[] = {
        {0, lines({"England", "No Team", "O'Rourke Rovers"})},
        {1, lines({"Kent"})},
        {2, lines({"Ayrshire"})},
        {3, lines({"Aberdeen"})},
        {4, lines({"Aberdeen", "Ayrshire", "Kent"})},
        {5, lines({"Aberdeen", "Ayrshire", "England", "Kent", "No Team", "O'Rourke Rovers"})},
        {6, lines({"O'Rourke Rovers"})},
        {7, {}},
        {-1, {}},
    };
    TKsmList list(db);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        KsmItems items{{QStringLiteral("old"), 5}};
        list.FillTeams(items, c.filter, false, false);
        EXPECT_EQ(texts(items), c.expected);
    }
    KsmItems items;
    // With both flags set the team names turn to capitals, but the select line keeps its case and
    // carries 0, which is no team's id.
    list.FillTeams(items, 4, true, true);
    EXPECT_EQ(texts(items), lines({"<select team from list>", "ABERDEEN", "AYRSHIRE", "KENT"}));
    EXPECT_EQ(objects(items), (QList<int>{0, aberdeen, ayrshire, kent}));

    // Team kinds of the team-name lists: 0 teams and countries, 1 counties, else all.
    const struct {
        int kind;
        // The count leaves out the select line, hence the + 1 below. With the six seeded teams,
        // kind 0 gives England, No Team and the Rovers, and kind 9 falls through to all six.
        int lines;
    } kinds[] = {{0, 3}, {1, 3}, {2, 6}, {9, 6}};
    for (const auto& k : kinds) {
        FillTeamNames(items, k.kind, true);
        EXPECT_EQ(items.size(), k.lines + 1) << k.kind;
        EXPECT_EQ(items.first(), (KsmItem{QStringLiteral("<select team from list>"), 0}));
    }
    FillTeamNames(items, 1, false);
    EXPECT_EQ(texts(items), lines({"Aberdeen", "Ayrshire", "Kent"}));

    TKsmList::FillTeamFilterNames(items);
    // Each object equals the line's position, so the picked object can stand for the filter
    // number.
    EXPECT_EQ(texts(items), lines({"Teams-Country", "BICC County", "Super League"}));
    EXPECT_EQ(objects(items), (QList<int>{0, 1, 2}));
}

TEST_F(ListTest, LeaguesNewestFirstAfterTheSelectLine) {
    KsmItems items{{QStringLiteral("old"), 3}};
    TKsmList(db).FillLeagues(items);
    // An empty table still gives the select line, and the old line is gone.
    EXPECT_EQ(texts(items), lines({"<select league from list>"}));

    QList<int> ids;
    // The insert order is neither the date order nor its reverse, so sorting by id in either
    // direction would fail: ids[1] is 2003, ids[2] is 2002 and ids[0] is 2001.
    for (const char* year : {"2001", "2003", "2002"}) {
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO Leagues (Name, dDate) VALUES (?, ?)"),
              {QStringLiteral("League %1").arg(QLatin1String(year)),
               QStringLiteral("%1-06-01 12:00:00").arg(QLatin1String(year))});
        ids << static_cast<int>(q.lastInsertId());
    }
    TKsmList(db).FillLeagues(items);
    EXPECT_EQ(texts(items),
              lines({"<select league from list>", "League 2003", "League 2002", "League 2001"}));
    EXPECT_EQ(objects(items), (QList<int>{0, ids[1], ids[2], ids[0]}));

    // Without an open connection the fills that check it leave the list empty.
    TKsmList closed{QSqlDatabase()};
    // The list still holds four lines from the last fill. On a closed connection not even the
    // select line may be left, in contrast to an open one with no leagues.
    closed.FillLeagues(items);
    EXPECT_TRUE(items.isEmpty());
    items = {{QStringLiteral("old"), 3}};
    closed.FillPlayers(items, 6, 0, QString(), 5);
    EXPECT_TRUE(items.isEmpty());
    items = {{QStringLiteral("old"), 3}};
    closed.FillTeamEntries(items, tlCounty, 0, 0, false, false);
    EXPECT_TRUE(items.isEmpty());
    // The fills have to give up silently: SetUp cleared the prompts, so a message shown by one of
    // the calls above would be recorded here.
    EXPECT_TRUE(prompts().records().isEmpty());
}

namespace {
// Entries of every team table; player names give initials J, R, T, S, ...
struct EntryListTest : ListTest {
    void SetUp() override {
        ListTest::SetUp();
        const char* names[][2] = {{"John", "Smith"}, {"Rob", "Adams"}, {"Tom", "Brown"}, {"Sam", "Smythe"},
                                  {"Eve", "Evans"},  {"Ann", "Smith"}, {"Liz", "Lloyd"}, {"Meg", "Moore"},
                                  {"Nia", "Noble"},  {"Ola", "Owen"},  {"Pat", "Price"}, {"Val", "Vine"}};
        // The players come first because the entries below store their ids. All have type 0, even
        // those in type 1 entries, so the lists can only go by the PlayerType of the entry itself.
        for (const auto& n : names)
            p << addPlayer(QString::fromLatin1(n[0]), QString::fromLatin1(n[1]), 0, kent);
        const QString county = QStringLiteral("CountyTeam"), four = QStringLiteral("FourPersTeam");
        // County, Celtic and Super League teams share the CountyTeam table. Players holds the
        // squad size and Teamtype tells them apart: 3 is listed as county, 6 as Celtic Cup and 5
        // as Super League.
        const QString sizeAndType = QStringLiteral("Players,Teamtype");
        kentA = addEntry(county, QStringLiteral("DisplayName"), QStringLiteral("Kent A"), 0,
                         {p[0], p[1], p[2], p[3]}, sizeAndType, {4, 3});
        kentB = addEntry(county, QStringLiteral("DisplayName"), QStringLiteral("Kent B"), 0,
                         {p[0], p[1], p[2], p[3], p[4]}, sizeAndType, {5, 3});
        addEntry(county, QStringLiteral("DisplayName"), QStringLiteral("Essex"), 1, {p[5], p[6], p[7], p[8]},
                 sizeAndType, {4, 3});
        celts = addEntry(county, QStringLiteral("DisplayName"), QStringLiteral("Celts"), 0,
                         {p[0], p[1], p[2], p[3], p[4], p[5]}, sizeAndType, {6, 6});
        league = addEntry(county, QStringLiteral("DisplayName"), QStringLiteral("Leaguers"), 0,
                          {p[0], p[1], p[2], p[3], p[4]}, sizeAndType, {5, 5});
        // Teams of four whose fifth place is empty as NULL and as 0, one of five, one of three.
        ladiesFour = addEntry(four, QStringLiteral("Display"), QStringLiteral("Ladies Four"), 1,
                              {p[5], p[6], p[7], p[8]});
        // Set explicitly so that the NULL case does not depend on the column's default. The next
        // entry stores 0 in the same place, and both must count as an empty fifth place.
        ExecSql(db, QStringLiteral("UPDATE FourPersTeam SET Player5=NULL WHERE ID=?"), {ladiesFour});
        ladiesFourB = addEntry(four, QStringLiteral("Display"), QStringLiteral("Ladies Four B"), 1,
                               {p[5], p[6], p[7], p[8], 0});
        ladiesFive = addEntry(four, QStringLiteral("Display"), QStringLiteral("Ladies Five"), 1,
                              {p[5], p[6], p[7], p[8], p[9]});
        ladiesThree = addEntry(four, QStringLiteral("Display"), QStringLiteral("Ladies Three"), 1,
                               {p[5], p[6], p[7], 0, 0});
        menFive = addEntry(four, QStringLiteral("Display"), QStringLiteral("Men Five"), 0,
                           {p[0], p[1], p[2], p[3], p[4]});
        pairs = addEntry(QStringLiteral("Pairs"), QStringLiteral("DisplayName"), QStringLiteral("Smiths"), 0,
                         {p[0], p[5]});
        triples = addEntry(QStringLiteral("Triples"), QStringLiteral("DisplayName"), QStringLiteral("Trio"),
                           0, {p[9], p[10], p[11]});
    }
    // Ids in the order of the names above, so p[0] is John Smith, p[5] Ann Smith and p[9] Ola
    // Owen.
    QList<int> p;
    int kentA = 0, kentB = 0, celts = 0, league = 0, ladiesFour = 0, ladiesFourB = 0, ladiesFive = 0,
        ladiesThree = 0, menFive = 0, pairs = 0, triples = 0;
};
}  // namespace

TEST_F(EntryListTest, EachKindListsItsTableTypeAndSquad) {
    const struct {
        // Player type -1 takes entries of every type. A squad size of 0 takes every size and
        // leaves the number out of the text, while 4 keeps Kent A, drops Kent B with its five
        // players, and writes "Kent A(4)".
        int kind, playerType, players;
        bool fullNames;
        QStringList expected;
    } cases[] = {
        {tlCounty, 0, 4, false, lines({"Kent A(4) - J. Smith/R. Adams/T. Brown/S. Smythe"})},
        {tlCounty, 0, 4, true, lines({"Kent A(4) - John Smith/Rob Adams/Tom Brown/Sam Smythe"})},
        {tlCounty, 0, 0, false,
         lines({"Kent A - J. Smith/R. Adams/T. Brown/S. Smythe",
                "Kent B - J. Smith/R. Adams/T. Brown/S. Smythe/E. Evans"})},
        {tlCounty, -1, 4, false,
         lines({"Essex(4) - A. Smith/L. Lloyd/M. Moore/N. Noble",
                "Kent A(4) - J. Smith/R. Adams/T. Brown/S. Smythe"})},
        {tlCelticCup, 0, 0, false, lines({"Celts - J. Smith/R. Adams/T. Brown/S. Smythe/E. Evans/A. Smith"})},
        {tlSuperLeague, 0, 5, false, lines({"Leaguers(5) - J. Smith/R. Adams/T. Brown/S. Smythe/E. Evans"})},
        {tlSuperLeague, 0, 4, false, {}},
        {tlTeamsOfFour, 1, 0, false,
         lines({"Ladies Four - A. Smith/L. Lloyd/M. Moore/N. Noble",
                "Ladies Four B - A. Smith/L. Lloyd/M. Moore/N. Noble",
                "Ladies Three - A. Smith/L. Lloyd/M. Moore"})},
        {tlTeamsOfFive, 1, 0, false, lines({"Ladies Three - A. Smith/L. Lloyd/M. Moore"})},
        {tlTeamsOfFive, 0, 0, false, lines({"Men Five - J. Smith/R. Adams/T. Brown/S. Smythe/E. Evans"})},
        {tlTeamsOfFive, 2, 0, false, {}},
        {tlTeamsOfFive, -1, 0, false, lines({"Ladies Three - A. Smith/L. Lloyd/M. Moore"})},
        // the tables without a squad size ignore it
        {tlPairs, 0, 3, false, lines({"Smiths - J. Smith/A. Smith"})},
        {tlTriples, 0, 0, true, lines({"Trio - Ola Owen/Pat Price/Val Vine"})},
        {7, 0, 0, false, {}},
    };
    TKsmList list(db);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << c.kind << " type " << c.playerType << " players " << c.players);
        KsmItems items{{QStringLiteral("old"), 1}};
        // The last flag is false here, which gives the line with the player names behind the
        // display name.
        list.FillTeamEntries(items, c.kind, c.playerType, c.players, c.fullNames, false);
        EXPECT_EQ(texts(items), c.expected);
    }
    KsmItems items;
    // With the last flag set the line is just the display name in capitals, without players, and
    // the object is the id of the entry.
    list.FillTeamEntries(items, tlCounty, 0, 0, false, true);
    EXPECT_EQ(items, (KsmItems{{QStringLiteral("KENT A"), kentA}, {QStringLiteral("KENT B"), kentB}}));
    // The free function takes the kind after the two numbers, whereas the member of TKsmList takes
    // it directly after the list.
    FillTeamEntries(items, 0, 0, tlTeamsOfFive, false);
    EXPECT_EQ(objects(items), QList<int>{menFive});
}

TEST_F(EntryListTest, PairsWithFullNamesOrInitials) {
    addEntry(QStringLiteral("Pairs"), QStringLiteral("DisplayName"), QStringLiteral("Browns"), 0,
             {p[2], p[7]});
    addEntry(QStringLiteral("Pairs"), QStringLiteral("DisplayName"), QStringLiteral("Ladies"), 1,
             {p[5], p[6]});
    KsmItems items;
    // The first argument chooses full names. Browns was saved after Smiths but is listed before
    // it, so the order goes by display name.
    FillPairsList(true, items, 0);
    EXPECT_EQ(texts(items), lines({"Browns - Tom Brown/Meg Moore", "Smiths - John Smith/Ann Smith"}));
    FillPairsList(false, items, 0);
    // This list writes initials without a space, "T.Brown", where FillTeamEntries writes "T.
    // Brown". The two formats are separate and both are fixed by tests.
    EXPECT_EQ(texts(items), lines({"Browns - T.Brown/M.Moore", "Smiths - J.Smith/A.Smith"}));
    EXPECT_EQ(objects(items)[1], pairs);
    FillPairsList(false, items, 1);
    EXPECT_EQ(texts(items), lines({"Ladies - A.Smith/L.Lloyd"}));
}

// Pairs and team entries of namesakes: a player whose name another register
// player bears shows his suffix in the pair and team pickers, the register's
// lists of saved entries and its printed pairs list; a suffix of a player
// without a namesake is left out as before.
TEST_F(EntryListTest, NamesakesInPairsAndTeamsAreToldApartByTheirSuffix) {
    // One Weiß has no suffix and the other has "II", so a single suffix has to be enough to tell
    // them apart. Both Müllers have one.
    const int weiss = addPlayer(QStringLiteral("Klaus"), QStringLiteral("Weiß"), 0, kent);
    const int weiss2 = addPlayer(QStringLiteral("Klaus"), QStringLiteral("Weiß"), 0, kent, QStringLiteral("II"));
    const int sen = addPlayer(QStringLiteral("Hans-Peter"), QStringLiteral("Müller"), 0, kent, QStringLiteral("sen."));
    const int jun = addPlayer(QStringLiteral("Hans-Peter"), QStringLiteral("Müller"), 0, kent, QStringLiteral("jun."));
    ExecSql(db, QStringLiteral("UPDATE Players SET Suf = 'Sr' WHERE ID = ?"), {p[9]});  // Ola Owen, alone of his name
    // Removes the pair from SetUp, so that just the two pairs of namesakes are listed. The Triples
    // table keeps its Trio, which therefore turns up below.
    ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
    addEntry(QStringLiteral("Pairs"), QStringLiteral("DisplayName"), QStringLiteral("Köln 1"), 0, {weiss, sen});
    addEntry(QStringLiteral("Pairs"), QStringLiteral("DisplayName"), QStringLiteral("Köln 2"), 0, {weiss2, jun});
    addEntry(QStringLiteral("Triples"), QStringLiteral("DisplayName"), QStringLiteral("Köln 3"), 0, {weiss2, jun, p[9]});
    KsmItems items;
    FillPairsList(true, items, 0);
    EXPECT_EQ(texts(items), lines({"Köln 1 - Klaus Weiß/Hans-Peter Müller sen.",
                                   "Köln 2 - Klaus Weiß II/Hans-Peter Müller jun."}));
    FillPairsList(false, items, 0);
    // Hans-Peter shortens to a single "H.", so without the suffixes both pairs would read
    // "K.Weiß/H.Müller".
    EXPECT_EQ(texts(items), lines({"Köln 1 - K.Weiß/H.Müller sen.", "Köln 2 - K.Weiß II/H.Müller jun."}));
    FillTeamEntries(items, 0, 0, tlPairs, true);
    EXPECT_EQ(texts(items), lines({"Köln 1 - Klaus Weiß/Hans-Peter Müller sen.",
                                   "Köln 2 - Klaus Weiß II/Hans-Peter Müller jun."}));
    FillTeamEntries(items, 0, 0, tlTriples, false);
    // Ola Owen now has the suffix "Sr" but no namesake, so it stays hidden in both lines.
    EXPECT_EQ(texts(items), lines({"Köln 3 - K. Weiß II/H. Müller jun./O. Owen", "Trio - O. Owen/P. Price/V. Vine"}));
    QStringList printed;
    for (const TRegisterLine& l : RegisterPairLines(db, 0, false))
        printed << QStringLiteral("%1, %2/%3, %4").arg(l.Last1, l.First1, l.Last2, l.First2);
    // The printed list splits last and first name, and the suffix is part of the first name field:
    // First1 is "Klaus II".
    EXPECT_EQ(printed, lines({"Weiß, Klaus/Müller, Hans-Peter sen.", "Weiß, Klaus II/Müller, Hans-Peter jun."}));
}
