/*
 * Checks text, ratio, session and county-list helpers against tables of expected results, and the
 * routines that rename, delete and list players, create tables and store pictures against a real
 * database. The plain tests need no database; the fixture tests open one and build what they need.
 * Most of those start from an upgraded schema, while the table and picture tests start from the
 * bare database, because they check what happens before the Gfx table exists. Where a call must
 * change nothing, a dump of the database taken before it is compared with one taken after.
 */
#include "SchemaTestUtil.h"

#include "data/db/drtDbTables.h"
#include "data/objects/drtObjects_Util.h"
#include "data/db/drtUpgrade.h"
#include "support/TestEnv.h"
#include "data/stats/drtPlayerDelete.h"
#include "support/KsmSeeds.h"

#include <QFile>

using namespace TKsmUtil;

namespace {

class UtilTest : public KsmTestBase {
protected:
    // A failed upgrade is recorded but the database is still returned: an ASSERT macro cannot be
    // used in a function that returns a value.
    QSqlDatabase newDatabase() {
        QSqlDatabase db = openSharedDatabase();
        EXPECT_TRUE(UpgradeDatabase(db));
        return db;
    }
    // A null variant reaches SeedPlayer as a null string and QString("") as an empty one, since
    // toString() keeps the difference.
    qint64 addPlayer(const QSqlDatabase& db, const QVariant& first, const QVariant& last, int type = 0, int team = 1) {
        return SeedPlayer(db, first.toString(), last.toString(), {.Team = team, .PlayerType = type});
    }
};

// Drops the value of each item, so a comparison through this checks wording and order but not the
// numbers behind the entries.
QStringList texts(const KsmItems& items) {
    QStringList r;
    for (const KsmItem& i : items) r << i.text;
    return r;
}

} // namespace

TEST(UtilText, CapitaliseName) {
    const std::pair<const char*, const char*> cases[] = {
        {"mcDONALD-smith o'neil jr.", "Mcdonald-Smith O'Neil Jr."},
        {"ANNE-MARIE o'BRIEN", "Anne-Marie O'Brien"},
        {"a  b", "A  b"},  // the second blank takes the capital, not the b
        {"--x", "--X"},
        {"", ""},
        {"éLODIE ÅSTRÖM", "Élodie Åström"},
        // After an apostrophe: a name part takes a capital, the end of a word does not.
        {"the king's arms & co", "The King's Arms & Co"},
        {"THE KING'S ARMS & CO", "The King's Arms & Co"},
        {"d'arcy o'brien", "D'Arcy O'Brien"},
        {"dog's bollocks", "Dog's Bollocks"},
        {"don't stop we'll go they're here", "Don't Stop We'll Go They're Here"},
        {"o'shea's bar", "O'Shea's Bar"},
        {"o's", "O's"},
        {"king'", "King'"},
    };
    // The text after an apostrophe decides: "s", "t", "ll" and "re" at the end of a word stay
    // small, "arcy" and "brien" take a capital, and "o'shea's" needs both in one word. The input
    // is streamed on failure to tell which pair broke.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CapitaliseName(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(UtilText, TextAndNumberRoutines) {
    // The second argument is a list separated by commas: here blank, hyphen and dot are each
    // removed wherever they occur.
    EXPECT_EQ(RemoveSubstrings(QStringLiteral("St. John-Smith"), QStringLiteral(" ,-,.")), QStringLiteral("StJohnSmith"));
    EXPECT_EQ(RemoveSubstrings(QStringLiteral("O'Hara & Co"), QStringLiteral(" ,',&")), QStringLiteral("OHaraCo"));
    // A list of nothing but empty entries must leave the text as it is.
    EXPECT_EQ(RemoveSubstrings(QStringLiteral("abc"), QStringLiteral(",,")), QStringLiteral("abc"));
    EXPECT_FLOAT_EQ(SafeRatio(3, 2), 1.5f);
    EXPECT_EQ(SafeRatio(0, 2), 0.0f);
    EXPECT_EQ(SafeRatio(3, 0), 0.0f);
    // Plain division would give 1.5; a ratio of two negative numbers is expected to be 0, just as
    // with a zero divisor.
    EXPECT_EQ(SafeRatio(-3, -2), 0.0f);
}

// Groups are shared out by whole-number division: 12 groups in 3 sessions are 4 each, so group 7
// falls in session 2 and group 9 in session 3. For 10 groups in 3 sessions the share is 3, which
// would put group 10 in a fourth session, so the result is capped at 3. With one session or none
// the answer is 0, and with fewer groups than sessions it is the last session.
TEST(UtilText, SessionOfGroup) {
    // (groups, group, sessions) -> session
    const std::tuple<int, int, int, int> cases[] = {
        {8, 5, 2, 2},  {8, 4, 2, 1},   {12, 7, 3, 2},  {12, 9, 3, 3}, {12, 4, 3, 1},
        {8, 3, 1, 0},  {8, 3, 0, 0},   {16, 16, 4, 4}, {16, 9, 4, 3}, {16, 5, 4, 2},
        {10, 10, 3, 3},  // the rule alone would give 4: no such session
        {2, 1, 3, 3},    // fewer groups than sessions
        {1, 1, 2, 2},
    };
    for (const auto& [groups, group, sessions, expected] : cases)
        EXPECT_EQ(SessionOfGroup(groups, group, sessions), expected) << groups << "," << group << "," << sessions;
}

TEST(UtilLists, CountyFormatsAndNames) {
    // Rows are the county type and columns the option, in both tables; a new type or option needs
    // the loop bounds below changed as well.
    const int games[4][3] = {{12, 6, 13}, {6, 4, 7}, {9, 7, 5}, {3, 5, 7}};
    const int legs[4][3] = {{5, 5, 5}, {5, 3, 5}, {3, 3, 5}, {3, 3, 3}};
    for (int type = 0; type < 4; ++type)
        for (int option = 0; option < 3; ++option) {
            EXPECT_EQ(CountyGames(type, option), games[type][option]) << type << "," << option;
            EXPECT_EQ(CountyLegs(type, option), legs[type][option]) << type << "," << option;
        }
    // Types and options just outside the tables, on either side, must give 0.
    EXPECT_EQ(CountyGames(4, 0), 0);
    EXPECT_EQ(CountyLegs(0, 3), 0);
    EXPECT_EQ(CountyGames(-1, 0), 0);

    // The leftover entry proves that the fill routine empties the list first; without a county
    // name not even the "<select team>" entry is added.
    KsmItems items{{QStringLiteral("old"), 9}};
    FillCountyTeamNames(0, QString(), items);
    EXPECT_TRUE(items.isEmpty());
    FillCountyTeamNames(0, QStringLiteral("Kent"), items);
    EXPECT_EQ(texts(items), (QStringList{QStringLiteral("<select team>"), QStringLiteral("Kent MA"),
                                         QStringLiteral("Kent MB")}));
    // Index 0 holds "<select team>", so index 2 is the second team, hence the B in "GB".
    FillCountyTeamNames(3, QStringLiteral("Fife"), items);
    EXPECT_EQ(items[2].text, QStringLiteral("Fife GB"));
    // Type 4 has no games or legs in the checks above, yet it still gets team names, with the bare
    // letter and no prefix.
    FillCountyTeamNames(4, QStringLiteral("Fife"), items);
    EXPECT_EQ(items[1].text, QStringLiteral("Fife A"));

    // Both bounds are included, and each item carries its type number, not its place in the list:
    // "Women" comes first but has value 1.
    FillPlayerTypeNames(1, 3, items);
    EXPECT_EQ(items, (KsmItems{{QStringLiteral("Women"), 1}, {QStringLiteral("Boys"), 2}, {QStringLiteral("Girls"), 3}}));
    // The upper bound 9 lies past the last name; the list simply ends after three.
    FillTriplesNames(0, 9, items);
    EXPECT_EQ(texts(items).join(','), QStringLiteral("Men's triples,Womens triples,Mixed triples"));
    FillDivisionNames(items);
    ASSERT_EQ(items.size(), 8);
    // The two blanks in the name belong to the expected text.
    EXPECT_EQ(items[6], (KsmItem{QStringLiteral("Scotland  North"), 6}));
}

TEST_F(UtilTest, NormaliseNameCaseRowByRow) {
    QSqlDatabase db = newDatabase();
    addPlayer(db, QStringLiteral("jean-pierre"), QStringLiteral("DE LA CROIX"));
    addPlayer(db, QString::fromUtf8("éLODIE"), QString::fromUtf8("åström"));
    // An empty first name and, in the next row, missing names are kept apart: the query shows the
    // first as nothing and the second as "<null>".
    addPlayer(db, QString(""), QStringLiteral("smith"));
    SeedPlayer(db, SeedPlayerRow{});  // no names at all
    // Name is read along with its two parts because it must be rebuilt from them. With both parts
    // null it is still expected to be a single blank, not null.
    const QString sql = QStringLiteral("SELECT ifnull(FirstName,'<null>')||'|'||ifnull(LastName,'<null>')||'|'||"
                                       "ifnull(Name,'<null>') FROM Players ORDER BY ID");
    struct Case {
        int mode;
        QStringList expected;
    } cases[] = {
        {0, {QStringLiteral("Jean-Pierre|De La croix|Jean-Pierre De La croix"),
             QString::fromUtf8("Élodie|Åström|Élodie Åström"), QStringLiteral("|Smith| Smith"),
             QStringLiteral("<null>|<null>| ")}},
        {1, {QStringLiteral("JEAN-PIERRE|DE LA CROIX|JEAN-PIERRE DE LA CROIX"),
             QString::fromUtf8("ÉLODIE|ÅSTRÖM|ÉLODIE ÅSTRÖM"), QStringLiteral("|SMITH| SMITH"),
             QStringLiteral("<null>|<null>| ")}},
    };
    // The modes run one after the other on the same rows, so mode 1 starts from what mode 0 wrote.
    // The expected texts depend on that order only through the stored names, never on a fresh
    // seed.
    for (const Case& c : cases) {
        NormaliseNameCase(db, c.mode);
        EXPECT_EQ(ColumnTexts(db, sql), c.expected) << "mode " << c.mode;
    }
    // One name is put back to mixed case so that mode 2 has something to change; the rest is
    // already in capitals from mode 1.
    ExecSql(db, QStringLiteral("UPDATE Players SET FirstName=? WHERE ID=1"), {QStringLiteral("jEAN")});
    NormaliseNameCase(db, 2);
    EXPECT_EQ(ColumnTexts(db, sql).first(), QStringLiteral("JEAN|DE LA CROIX|JEAN DE LA CROIX"));
    const QString before = DumpDatabase(db);
    NormaliseNameCase(db, 7);  // no such mode: nothing happens
    EXPECT_EQ(DumpDatabase(db), before);
}

TEST_F(UtilTest, DeletePlayerOnlyWhenNoEntryNamesHim) {
    QSqlDatabase db = newDatabase();
    const qint64 alone = addPlayer(db, QStringLiteral("Al"), QStringLiteral("One"));
    const qint64 paired = addPlayer(db, QStringLiteral("Pat"), QStringLiteral("Two"));
    const qint64 county = addPlayer(db, QStringLiteral("Cy"), QStringLiteral("Three"));
    // The player stands in the second place and a stranger's number in the first, so a check of
    // Player1 alone would miss him. The county row does the same with Player13.
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1, Player2, Player3) VALUES (99, ?, 0)"), {paired});
    ExecSql(db, QStringLiteral("INSERT INTO CountyTeam (Player1, Player13) VALUES (98, ?)"), {county});
    // All three players get the same dependent rows, so a refusal has something to lose and the
    // final counts show whose rows went.
    for (qint64 id : {alone, paired, county}) {
        ExecSql(db, QStringLiteral("INSERT INTO DartsOut (PlayerId, MatchId) VALUES (?, 1)"), {id});
        ExecSql(db, QStringLiteral("INSERT INTO SingleStats (PlayerId, MatchId) VALUES (?, 1)"), {id});
        ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FPlayerId, FPlayerName, FMatchId) VALUES (?, 'x', 1)"), {id});
    }
    const QString before = DumpDatabase(db);
    for (qint64 id : {paired, county}) {
        // Cleared for each player, so the check after the call sees only what this call prompted.
        prompts().clear();
        // Refused with the words the user reads; the store shows no box.
        try {
            DeletePlayer(static_cast<int>(id), db);
            // Reached only if DeletePlayer returned normally instead of throwing.
            ADD_FAILURE() << "player " << id << " was not refused";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String("cannot be deleted"))) << e.text().toStdString();
        }
        EXPECT_TRUE(prompts().records().isEmpty());
    }
    // Id 0 names no player: the call reports 0 deleted and does not throw.
    EXPECT_EQ(DeletePlayer(0, db), 0);
    EXPECT_EQ(DumpDatabase(db), before);

    // A delete refused at any of its tables leaves every table as it was.
    for (const char* table : {"DartsOut", "Players", "SingleStats"}) {
        SCOPED_TRACE(table);
        // The trigger makes any DELETE on this one table fail. Taking the tables in turn puts the
        // failure at different points of the delete, so rows already removed from other tables
        // must come back.
        ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                        .arg(QLatin1String(table)));
        EXPECT_THROW(DeletePlayer(static_cast<int>(alone), db), DbError);
        // Dropped before the dump is compared, so that the trigger cannot show up in it, and so
        // that the next table can reuse the name.
        ExecSql(db, QStringLiteral("DROP TRIGGER refuse"));
        EXPECT_EQ(DumpDatabase(db), before);
    }

    EXPECT_EQ(DeletePlayer(static_cast<int>(alone), db), 1);
    for (const char* sql : {"SELECT count(*) FROM Players WHERE ID=?", "SELECT count(*) FROM DartsOut WHERE PlayerId=?",
                            "SELECT count(*) FROM SingleStats WHERE PlayerId=?"})
        EXPECT_EQ(CountRows(db, QLatin1String(sql), {alone}), 0) << sql;
    // The saved leg outlives its player: deleting him does not touch the match record.
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM SavedLegs WHERE FPlayerId=?"), {alone}), 1);
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Players")), 2);
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM DartsOut")), 2);
}

// A pairs checkout carries its pair's id, a number players have too: the
// pair of the deleted player's number keeps its checkouts.
TEST_F(UtilTest, DeletingAPlayerKeepsTheCheckoutsOfThePairOfHisNumber) {
    QSqlDatabase db = newDatabase();
    const qint64 id = addPlayer(db, QStringLiteral("Al"), QStringLiteral("One"));
    // Three checkouts share one PlayerId and differ in MatchType. Types 0 and 2 must go with the
    // player; type 1, told by its outshot of 81, must stay.
    ExecSql(db, QStringLiteral("INSERT INTO DartsOut (PlayerId, MatchId, MatchType, Outshot) VALUES (?, 1, 0, 40)"), {id});
    ExecSql(db, QStringLiteral("INSERT INTO DartsOut (PlayerId, MatchId, MatchType, Outshot) VALUES (?, 2, 1, 81)"), {id});
    ExecSql(db, QStringLiteral("INSERT INTO DartsOut (PlayerId, MatchId, MatchType, Outshot) VALUES (?, 3, 2, 18)"), {id});
    EXPECT_EQ(DeletePlayer(static_cast<int>(id), db), 1);
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM DartsOut WHERE MatchType <> 1")), 0);
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM DartsOut WHERE MatchType = 1 AND Outshot = 81")), 1);
}

TEST_F(UtilTest, PlayerListsAndMatchPlayers) {
    QSqlDatabase db = newDatabase();
    addPlayer(db, QStringLiteral("zoe"), QStringLiteral("Adams"), 1, 2);  // England
    addPlayer(db, QStringLiteral("Bob"), QStringLiteral("adams"), 0, 3);  // Netherlands
    addPlayer(db, QStringLiteral("Al"), QStringLiteral("Zed"), 0, 2);
    addPlayer(db, QStringLiteral("Lost"), QStringLiteral("Team"), 0, 9999);  // no such team: left out
    // Joins first name and team short name of each row in query order, so one string checks the
    // filter, the team join and the sorting together.
    auto names = [&](int type, int order) {
        QStringList r;
        auto q = OpenPlayerList(db, type, order);
        while (q->next()) r << q->asString(QStringLiteral("FirstName")) + QLatin1Char('/') + q->asString(QStringLiteral("Shortname"));
        return r.join(' ');
    };
    // Type -1 takes players of every type. Order 0 sorts by last name without regard to case:
    // "adams" and "Adams" tie, and Bob then comes before zoe. A comparison of bytes would put
    // "Adams" first.
    EXPECT_EQ(names(-1, 0), QStringLiteral("Bob/NL zoe/ENG Al/ENG"));
    EXPECT_EQ(names(-1, 1), QStringLiteral("Al/ENG Bob/NL zoe/ENG"));
    // Order 2 groups by team, England before the Netherlands; within England Al comes first
    // although Zed sorts after Adams.
    EXPECT_EQ(names(-1, 2), QStringLiteral("Al/ENG zoe/ENG Bob/NL"));
    EXPECT_EQ(names(0, 3), QStringLiteral("Al/ENG Bob/NL"));
    // An invalid connection yields a null result, not an exception.
    EXPECT_EQ(OpenPlayerList(QSqlDatabase(), 0, 0), nullptr);

    // Starting from -1 shows that the zeros for a match without legs are really written by the
    // call.
    int p1 = -1, p2 = -1;
    GetMatchPlayerIds(db, 5, p1, p2);
    EXPECT_EQ(std::pair(p1, p2), std::pair(0, 0));
    // Leg 2 is inserted first, with another player, so taking the first row found would give 30.
    // The answer must come from leg 1: side 0 fills p1, side 1 fills p2.
    for (auto [leg, side, player] : {std::tuple{2, 0, 30}, {1, 1, 20}, {1, 0, 10}})
        ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId) VALUES (5,?,?,?)"),
                {leg, side, player});
    GetMatchPlayerIds(db, 5, p1, p2);
    EXPECT_EQ(std::pair(p1, p2), std::pair(10, 20));
}

TEST_F(UtilTest, TablesFromColumnKinds) {
    QSqlDatabase db = openSharedDatabase();
    // Asked in small letters although the table is created as "Gfx": the lookup must ignore case,
    // as SQLite does for table names.
    EXPECT_FALSE(TKsmUtil::TableExists(QStringLiteral("gfx"), db));
    ASSERT_TRUE(CreateGfxTable(db));
    EXPECT_TRUE(TKsmUtil::TableExists(QStringLiteral("gfx"), db));
    // SQLite keeps the text of the CREATE statement, so this comparison is sensitive to column
    // order, spacing and defaults.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name='Gfx'")).toString(),
              QStringLiteral("CREATE TABLE Gfx (ID INTEGER PRIMARY KEY AUTOINCREMENT,Pict BLOB,Picext TEXT,"
                             "Pictype INTEGER DEFAULT 0,Picname TEXT)"));
    const QString before = DumpDatabase(db);
    // Names cannot be bound as SQL parameters, so a table or column name that is not a plain
    // identifier must be refused, and so must an unknown column kind. The dump below shows that
    // nothing was created.
    EXPECT_THROW(CreateTable(db, QStringLiteral("T; DROP TABLE Gfx"), {}), DbError);
    EXPECT_THROW(CreateTable(db, QStringLiteral("T"), {{QStringLiteral("a b"), ckText, 5}}), DbError);
    EXPECT_THROW(CreateTable(db, QStringLiteral("T"), {{QStringLiteral("a"), 42, 0}}), DbError);
    EXPECT_EQ(DumpDatabase(db), before);
    ASSERT_TRUE(CreateTable(db, QStringLiteral("Kinds"),
                            {{QStringLiteral("N"), ckInteger, 7}, {QStringLiteral("Y"), ckYes, 0},
                             {QStringLiteral("F"), ckReal, 0}, {QStringLiteral("W"), ckDateNow, 0}}));
    // Inserting no values makes every column show its declared default: 7 for N, 1 for Y, 0.0 for
    // F, and for W a date and time of 19 characters.
    ExecSql(db, QStringLiteral("INSERT INTO Kinds DEFAULT VALUES"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT N||'/'||Y||'/'||F||'/'||length(W) FROM Kinds")).toString(),
              QStringLiteral("7/1/0.0/19"));
    EXPECT_TRUE(AlterColumn(db, QStringLiteral("Kinds"), QStringLiteral("N"), QStringLiteral("TEXT(32)")));
    EXPECT_THROW(AlterColumn(db, QStringLiteral("Kinds"), QStringLiteral("Nope"), QStringLiteral("TEXT(32)")), DbError);
}

TEST_F(UtilTest, StoredPictures) {
    QSqlDatabase db = openSharedDatabase();
    // A file that cannot be found gives id 0 and must not even create the table; the two readers
    // below must then cope without it.
    EXPECT_EQ(StorePicture(tempPath(QStringLiteral("missing.png")), kBackgroundPicture, db), 0);
    EXPECT_FALSE(TKsmUtil::TableExists(QStringLiteral("Gfx"), db));
    EXPECT_TRUE(GetPictureName(kBackgroundPicture, db).isEmpty());
    EXPECT_TRUE(LoadPictureBitmap(kBackgroundPicture, db).isNull());

    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(tempPath(QStringLiteral("logo.png"))));
    // The two pictures differ in size, so the size alone tells later which one is stored.
    QImage blue(2, 2, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // A picture whose name says something else: loaded by its contents.
    ASSERT_TRUE(blue.save(tempPath(QStringLiteral("other.gif.exe")), "BMP"));

    const qint64 id = StorePicture(tempPath(QStringLiteral("logo.png")), kBackgroundPicture, db);
    ASSERT_GT(id, 0);
    EXPECT_EQ(GetPictureName(kBackgroundPicture, db), QStringLiteral("logo.png"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Picext FROM Gfx WHERE ID=?"), {id}).toString(), QStringLiteral(".png"));
    QImage loaded = LoadPictureBitmap(kBackgroundPicture, db);
    // Asserted, because the next line reads the last pixel of a 4 by 3 image.
    ASSERT_EQ(loaded.size(), QSize(4, 3));
    EXPECT_EQ(loaded.pixelColor(3, 2), QColor(Qt::red));

    EXPECT_EQ(StorePicture(tempPath(QStringLiteral("other.gif.exe")), kBackgroundPicture, db), id);  // one row per type
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Gfx")), 1);
    EXPECT_EQ(LoadPictureBitmap(kBackgroundPicture, db).size(), QSize(2, 2));
    EXPECT_TRUE(LoadPictureBitmap(2, db).isNull());

    // Bytes that are no image must load as a null picture, the same answer as for a type with no
    // row.
    ExecSql(db, QStringLiteral("UPDATE Gfx SET Pict=?"), {QByteArray("not a picture")});
    EXPECT_TRUE(LoadPictureBitmap(kBackgroundPicture, db).isNull());
    DeletePicture(kBackgroundPicture, db);
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Gfx")), 0);
}
