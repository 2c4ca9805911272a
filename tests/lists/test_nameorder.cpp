// People's names in the order of the user's language: a German reader finds
// Çelik under C and Öztürk under O, before Weiß, in every list of people.

#include "ListFixture.h"

#include "data/base/KsmGrid.h"
#include "data/base/KsmNameOrder.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_List.h"
#include "data/objects/drtObjects_PlayerImport.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtRegisterReads.h"
#include "match/ScGridTypes.h"
#include "support/KsmLocaleScope.h"
#include "tournament/entries/store/drtTourplayer_Lists.h"

#include <algorithm>
#include <functional>

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(NameOrder, SortsAsTheUsersLanguageDoes) {
    struct Case {
        QLocale locale;
        QStringList names, sorted;
    };
    const Case cases[] = {
        {kGerman,
         {"Weiß", "Zander", "Öztürk", "celik", "Çelik", "Adams", "Oberg", "Becker", "Weiss"},
         {"Adams", "Becker", "celik", "Çelik", "Oberg", "Öztürk", "Weiss", "Weiß", "Zander"}},
        // Swedish files Ö and Å as letters of their own after Z.
        {QLocale(QLocale::Swedish, QLocale::Sweden),
         {"Öberg", "Zetterlund", "Åkesson", "Olsson", "Andersson"},
         {"Andersson", "Olsson", "Zetterlund", "Åkesson", "Öberg"}},
    };
    for (const Case& c : cases) {
        const KsmLocaleScope scope(c.locale);
        QStringList names = c.names;
        std::stable_sort(names.begin(), names.end(),
                         [](const QString& a, const QString& b) { return ComparePersonNames(a, b) < 0; });
        EXPECT_EQ(names, c.sorted) << c.locale.name().toStdString();
    }
    const KsmLocaleScope scope(kGerman);
    EXPECT_EQ(ComparePersonNames(u"smith", u"SMITH"), 0);  // case is no order
}

TEST(NameOrder, LetterGroupsFollowTheOrder) {
    struct Case {
        QLocale locale;
        QString name, group;
    };
    const Case cases[] = {
        {kGerman, "Çelik", "C"},   {kGerman, "Öztürk", "O"},  {kGerman, "émile", "E"},
        {kGerman, "adams", "A"},   {kGerman, " Brown", "B"},  {kGerman, "", ""},
        // German files Ł with L; Polish as a letter of its own after L.
        {kGerman, "Łukasz", "L"},  {QLocale(QLocale::Polish, QLocale::Poland), "Łukasz", "Ł"},
        // No mark can be taken off Ø, Æ or Œ; German and English file them under O, A and O.
        {kGerman, "Ødegaard", "O"}, {kGerman, "ødegaard", "O"}, {QLocale(QLocale::English, QLocale::UnitedKingdom), "Ødegaard", "O"},
        {kGerman, "Æbeltoft", "A"}, {kGerman, "1860 München", "1"},
        // Danish files Ø as a letter of its own after Z.
        {QLocale(QLocale::Danish, QLocale::Denmark), "Ødegaard", "Ø"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "Öberg", "Ö"},
        {QLocale(QLocale::Swedish, QLocale::Sweden), "Olsson", "O"},
        // Where names sort by character code, a Ç follows Z and heads its own group.
        {QLocale::c(), "Çelik", "Ç"},
    };
    for (const Case& c : cases) {
        const KsmLocaleScope scope(c.locale);
        EXPECT_EQ(NameLetterGroup(c.name), c.group) << c.locale.name().toStdString() << " " << c.name.toStdString();
    }
}

// A grid sorted by a click on its name column (the averages, the register's
// exports) puts the names in the same order, in both directions.
TEST(NameOrder, AGridSortsItsNamesAsTheUsersLanguageDoes) {
    const KsmLocaleScope scope(kGerman);
    TKsmGridModel grid;
    grid.Reset(1);
    for (const char* name : {"Weiß", "Öztürk", "Çelik", "Adams"}) grid.AppendRow({QString::fromUtf8(name)});
    const auto column = [&] {
        QStringList r;
        for (int row = 0; row < grid.RowCount(); ++row) r << grid.Text(row, 0);
        return r;
    };
    for (const TKsmSortStyle style : {ssAutomatic, ssAlphabetic}) {
        grid.SetSortStyle(0, style);
        grid.Sort(0, true);
        EXPECT_EQ(column(), (QStringList{"Adams", "Çelik", "Öztürk", "Weiß"})) << style;
        grid.Sort(0, false);
        EXPECT_EQ(column(), (QStringList{"Weiß", "Öztürk", "Çelik", "Adams"})) << style;
    }
}

class NameOrderLists : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        for (const char* last : {"Weiß", "Öztürk", "Çelik", "Adams", "Zander"})
            ids << addPlayer(QStringLiteral("Ann"), QString::fromUtf8(last), 0, england);
    }
    // The names of `lines` in their order, each named by the first of the
    // five last names it holds.
    static QStringList order(const QStringList& lines) {
        QStringList r;
        for (const QString& l : lines)
            for (const char* last : {"Weiß", "Öztürk", "Çelik", "Adams", "Zander"})
                if (l.contains(QString::fromUtf8(last))) {
                    r << QString::fromUtf8(last);
                    break;
                }
        return r;
    }
    QList<int> ids;
};

// Every list of people a German reader opens: the register (players and
// pairs), the player pool, the team and type lists of the entry windows.
TEST_F(NameOrderLists, EveryListOfPeopleSortsInTheUsersLanguage) {
    const KsmLocaleScope scope(kGerman);
    // Pairs of each player with himself: the first name of each pair sorts it.
    for (int id : ids)
        ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, Entry, DisplayName) "
                                   "SELECT ID, ID, 0, ?, 1, LastName FROM Players WHERE ID = ?"),
                {england, id});
    const auto itemsOf = [](const std::function<void(KsmItems&)>& fill) {
        KsmItems items;
        fill(items);
        return texts(items);
    };
    const auto linesOf = [](const QList<TRegisterLine>& lines) {
        QStringList r;
        for (const TRegisterLine& l : lines) r << l.Last1;
        return r;
    };
    const auto poolOf = [](const QList<TPoolEntry>& entries) {
        QStringList r;
        for (const TPoolEntry& e : entries) r << e.Text;
        return r;
    };
    const std::pair<const char*, QStringList> lists[] = {
        {"register", linesOf(RegisterPlayerLines(db, 0, false))},
        {"register of pairs", linesOf(RegisterPairLines(db, 0, false))},
        {"pool", poolOf(LoadPoolSingles(db, 0, TPoolTarget::Draw, 0, 0))},
        {"pool of pairs", poolOf(LoadPoolPairs(db, 0, TPoolTarget::Draw, 0, 0))},
        {"players of a team", itemsOf([&](KsmItems& i) { FillPlayersByTeam(i, england); })},
        {"players of a type", itemsOf([](KsmItems& i) { FillPlayersOfType(i, 0, QString()); })},
        {"player pool", itemsOf([](KsmItems& i) { FillPlayerPool(i, 0, QString()); })},
        {"pairs", itemsOf([](KsmItems& i) { FillPairsList(true, i, 0); })},
        {"register list", itemsOf([&](KsmItems& i) { TKsmList(db).FillPlayers(i, 0, -1, QString(), 0); })},
    };
    const QStringList expected{"Adams", "Çelik", "Öztürk", "Weiß", "Zander"};
    for (const auto& [name, lines] : lists) EXPECT_EQ(order(lines), expected) << name;
}

// The entry lists of Setup match and the register (pairs, triples, teams of
// four and five, the county kinds), the team names, the CSV export and the
// import list of another database file, in every order it offers.
TEST_F(NameOrderLists, EntryListsTeamsAndPlayerFilesSortInTheUsersLanguage) {
    const KsmLocaleScope scope(kGerman);
    const QStringList expected{"Adams", "Çelik", "Öztürk", "Weiß", "Zander"};
    struct EntryTable {
        const char* table;
        const char* nameColumn;
        int kind;
        QString extraColumns;
        QVariantList extra;
    };
    const EntryTable tables[] = {
        {"Pairs", "DisplayName", tlPairs, {}, {}},
        {"Triples", "DisplayName", tlTriples, {}, {}},
        {"FourPersTeam", "Display", tlTeamsOfFour, {}, {}},
        {"CountyTeam", "DisplayName", tlCounty, QStringLiteral("Teamtype,Players"), {gtCounty, 5}},
        {"CountyTeam", "DisplayName", tlSuperLeague, QStringLiteral("Teamtype,Players"), {gtSuperLeague, 5}},
    };
    for (const EntryTable& t : tables) {
        // Added in reverse of the expected order: an order by id shows.
        for (qsizetype i = expected.size() - 1; i >= 0; --i)
            addEntry(QString::fromLatin1(t.table), QString::fromLatin1(t.nameColumn), expected[i], 0,
                     {ids[0], ids[1], ids[2]}, t.extraColumns, t.extra);
        KsmItems items;
        TKsmList(db).FillTeamEntries(items, t.kind, 0, 0, false, false);
        QStringList names;
        for (const QString& line : texts(items)) names << line.section(QStringLiteral(" - "), 0, 0);
        EXPECT_EQ(names, expected) << t.table << " " << t.kind;
    }

    addTeam(QStringLiteral("Wales"));
    addTeam(QStringLiteral("Ölper SV"));
    KsmItems teams;
    TKsmList(db).FillTeams(teams, 5, false, false);
    const QStringList teamNames = texts(teams);
    EXPECT_LT(teamNames.indexOf(QStringLiteral("Ölper SV")), teamNames.indexOf(QStringLiteral("Wales")))
        << teamNames.join('|').toStdString();

    TKsmPlayer player;
    player.SetConnection(db);
    const QString csv = tempPath(QStringLiteral("players.csv"));
    ASSERT_EQ(player.ExportPlayersCsv(csv, 0), 5);
    EXPECT_EQ(order(QString::fromUtf8(ReadFileBytes(csv)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)),
              expected);

    // Every player is "Ann" of England: each order of the import list ends
    // with the last name.
    for (int sort = 0; sort < 4; ++sort) {
        QList<TFilePlayer> rows;
        QString error;
        ASSERT_EQ(ReadPlayersOfFile(db.databaseName(), tempPath(QStringLiteral("other.ksm")), sort, rows, &error),
                  TPlayerFileRead::Read)
            << error.toStdString();
        QStringList shown;
        for (const TFilePlayer& r : rows) shown << r.Shown;
        EXPECT_EQ(order(shown), expected) << "order " << sort;
    }
}

} // namespace
