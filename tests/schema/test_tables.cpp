/*
 * Checks that creating and upgrading a database yields the tables, columns, defaults and starting
 * rows listed here. The expected schema is held as compact text: expectSchema splits an entry,
 * reads the real columns through tableInfo and has mismatch compare them one by one. The tests
 * open a shared database, run UpgradeDatabase or single creators on it and query the result. A
 * change to a table's columns therefore needs the same change in these lists, at the same
 * position.
 */
#include "SchemaTestUtil.h"

#include "data/db/drtDb.h"
#include "data/db/drtDbTables.h"
#include "data/db/drtUpgrade.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Every table of the competition database with its columns after ID, in
// order. Kinds: I integer, I=n integer with default n, T text, T='x' text
// with a default, D date, N date defaulting to the moment of insertion,
// B0/B1 yes/no defaulting to no/yes, X bytes.
struct ExpectedTable {
    const char* name;
    // Name:Kind pairs parted by blanks. A default may hold a colon but no blank, since
    // expectSchema splits there.
    const char* columns;
};

// The order of the entries is free, because each table is looked up by name. Their number is not:
// the first test compares it with the tables in the file and with the size of
// CompetitionTableNames(), so a new table has to appear in both.
const ExpectedTable kCompetitionSchema[] = {
    {"Teams", "Name:T Shortname:T County:I iDiv:I=0 NameKey:T"},
    {"Players", "Name:T FirstName:T LastName:T Team:I BirthDate:D PlayerType:I Comments:T Player:T "
                "Soundfile:T Suf:T Paid:B1 Entry:I=0 NameKey:T"},
    {"Pairs", "Player1:I Player2:I Player3:I PlayerType:I TeamName:T DisplayName:T Comments:T TeamID:I "
              "Paid:B1 Entry:I=0"},
    {"Triples", "Player1:I Player2:I Player3:I PlayerType:I TeamName:T DisplayName:T TeamID:I Paid:B1 Entry:I=0"},
    {"FourPersTeam", "Player1:I Player2:I Player3:I Player4:I Player5:I=0 PlayerType:I TeamName:T Display:T "
                     "Comments:T TeamID:I"},
    {"CountyTeam", "Player1:I Player2:I Player3:I Player4:I Player5:I Player6:I Player7:I=0 Player8:I=0 "
                   "Player9:I=0 Player10:I=0 Player11:I=0 Player12:I=0 Player13:I=0 PlayerType:I TeamName:T "
                   "DisplayName:T Comments:T TeamID:I Teamtype:I=3 iDiv:I Players:I iMatch:I"},
    {"Matchlog", "Title:T TheDate:D Matchtype:I LegFormat:I PlayerType:I Comments:T GameType:I LegsetR:I LegSetL:I"},
    {"SavedLegs", "FRowCount:I FTonColor:I FShowTonColor:B0 FTonValue:I=100 FTonPlusValue:I=140 FMaxValue:I=180 "
                  "FAllowEdit:B0 FPlayerName:T FPlayerNameLen:I FCountry:T FCountryLen:I GridText:T GridTextLen:I "
                  "FPlayerId:I FIsSetActive:B0 FBestOfLegs:I FTieBreak:B0 FBestOfSets:I FTotalPoints:I "
                  "FTotalDarts:I FLegsWon:I FSetsWon:I FDartsUsed:I FTotalInLeg:I FGameFormat:I FGameType:I "
                  "FMatchType:I FLegStartPoints:I FCurrentPos:I FPointsLeft:I FHighestOutshot:I FBestLeg:I "
                  "FTonPlus:I FMaximums:I FTons:I FGameShot:B0 FSaveStats:B0 FSide:B0 FScoreside:I FMatchId:I "
                  "FLegNum:I FStartedMatch:B0 FTeamId:I FPairPlayer1:I FPairPlayer2:I"},
    {"SingleStats", "MatchId:I PlayerId:I PlayerType:I Points:I Deror:I LegsPlayed:I LegsWon:I Tons:I TonPlus:I "
                    "Maxs:I BestShot:I MatchType:I"},
    {"DartsOut", "Outshot:I Deror:I TheDate:D PlayerId:I LegFormat:I PlayerType:I Comments:T MatchId:I "
                 "MatchType:I LegNum:I"},
    {"Hits", "MatchId:I PlayerId:I ThrowsOnDouble:I Hits:I Legnum:I"},
    {"TeamMatchLog", "MatchId:I MatchNo:I Player1:I Player2:I Leg1:I Leg2:I Darts1:I Darts2:I TeamId1:I TeamId2:I"},
    {"TeamPlayorder", "MatchNo:I Player1:I Player2:I"},
    {"NationPlayorder", "MatchNo:I Player1:I Player2:I Playertype:I=0"},
    {"Restore", "Playertype:I Title:T MatchDate:D ScoreL:T ScoreR:T Side:B0 PointsL:I PointsR:I PlayerId:I "
                "Deror:I LegShot:I RowCountPos:I SetActive:B0 SetLegsWon:I MatchId:I ScoresEntered:I LegNum:I "
                "MaxL:I MaxR:I TonTonpMaxL:I TonTonpMaxR:I TonTonpMaxVal:I TotalInLeg:I PairPlayerL:I "
                "PairPlayerR:I TeamPlayer12L:I TeamPlayer34L:I TeamPlayer12R:I TeamPlayer34R:I TeamPlayer5:I "
                "StartPoints:I PointsLeft:I BestOfLegSets:I DartsUsed:I GameMatchFormat:I MyTurnStartTie:I "
                "LegsWon:I TeamId:I"
                " PlayerIdL:I PlayerIdR:I TotalDartsL:I TotalDartsR:I BestLegL:I BestLegR:I"
                " HighestOutshotL:I HighestOutshotR:I RowCountL:I RowCountR:I CurrentPosL:I CurrentPosR:I"
                " SetsWonL:I SetsWonR:I LegsWonL:I LegsWonR:I LegNumL:I LegNumR:I TonsL:I TonsR:I"
                " TonPlusL:I TonPlusR:I TotalInLegL:I TotalInLegR:I PairPlayer1L:I PairPlayer1R:I"
                " PairPlayer2L:I PairPlayer2R:I TeamPlayer1L:I TeamPlayer1R:I TeamPlayer2L:I TeamPlayer2R:I"
                " TeamPlayer3L:I TeamPlayer3R:I TeamPlayer4L:I TeamPlayer4R:I TeamPlayer5L:I TeamPlayer5R:I"
                " StartPointsL:I StartPointsR:I PointsLeftL:I PointsLeftR:I DartsUsedL:I DartsUsedR:I"
                " TeamIdL:I TeamIdR:I BestOfLegs:I BestOfSets:I AutoplayTemplate:I"},
    {"Fkeys", "FKey:I Keyvalue:I Shift:B0"},
    {"Templates", "Title:T Playertype:I PlFormat:I GameType:I GameTEnabled:B0 MatchType:I MatchTEnabled:B0 "
                  "Legs:I UnlimLegs:B0 Sets:I Unlimsets:B0 Matches:I UnlimMatch:B0"},
    {"Pics", "Pict:X Pictype:T"},
    {"Tournament", "Name:T Description:T Playertype:I MatchType:I DrawType:I TheDate:N Groups:I=1 Sessions:I=1 "
                   "Header:T Footer:T WDFTable:I=0"},
    {"Tourformat", "TournamentId:I FormatFrom:I FormatTo:I Startfrom:I BestOfLegs:I BestOfSets:I TheDate:N"},
    {"Draw", "TournamentId:I MatchId:I=0 MatchNum:I Playerpos:B0 PlayerId:I LegsWon:I=0 BTime:T='00:00' "
             "Board:T='0' TheDate:N Paid:B0 Start:I=0"},
    {"RoundRobin", "Title:T Playertype:I Groups:I Players:I DrawType:I BestOf:I=5 PtsWin:I=1 PtsDraw:I=0 "
                   "Pointsprleg:B0 WDFtype:I StartFrom:I=501 Rounds:I=1 Bolegs:B1 TheDate:N Header:T Footer:T"},
    {"RoundRobinLines", "RRid:I Groupnum:I Player:I Line:I"},
    {"RoundRobinPoints", "RRid:I Groupnum:I Player:I Line:I Matchnum:I LegFor:I LegAg:I Posit:I Won:I Draws:I "
                         "Lost:I Points:I Round:I Opponent:I MatchId:I"},
    {"RRpos", "RRId:I RRGroup:I Player:I Opponent:I Line:I"},
    {"Toss", "RRId:I iGroup:I Tossval:I Player:I Opponent:I Board:T sTime:T"},
    {"Pent", "Title:T TheDate:N"},
    {"Pentlines", "PentId:I PlayerId:I Points:I Line:I Pos:I"},
    {"Pentpoints", "PentId:I PlayerId:I Points:I Line:I Col:I"},
    {"Wdf", "Title:T Playertype:I RRId:I TheDate:N"},
    {"WdfLines", "Wdfid:I Team:I Line:I S1:I S2:I S3:I S4:I P1:I P2:I RR:I RRBonus:I TKo:I Bonus:I"},
    {"WDFPoints", "TournamentId:I WDFTable:I Matchnum:I PosPoints:I RoundNum:I Win:B0"},
    {"Attendance", "Day1:I Day2:I Venue:T"},
    {"Leagues", "Name:T Divisions:I County:I dDate:N Extra:T"},
};

const ExpectedTable kTemplateSchema[] = {
    {"Autoplay", "Title:T TheDate:D RecNums:I HighestOut:I"},
    {"AutoplaySc", "Score:I AutoplayId:I"},
};

struct ColumnInfo {
    // dflt holds the default as SQLite reports it, which is the SQL text of the expression. A text
    // default keeps its quotes, and a column without a default gives an empty string.
    QString name, type, dflt;
    bool notNull = false;
    bool pk = false;
};

QList<ColumnInfo> tableInfo(const QSqlDatabase& db, const QString& table) {
    QList<ColumnInfo> r;
    KsmQuery q(db, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?) ORDER BY cid"),
               {table});
    // Values 3 and 2 are read crosswise because ColumnInfo has dflt before notNull; reordering its
    // members needs the same change here.
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toString(), q.value(3).toString(), q.value(2).toInt() != 0,
                  q.value(4).toInt() != 0});
    return r;
}

// Checks one column against its kind; empty when it fits.
QString mismatch(const ColumnInfo& c, const QString& kind) {
    const QString type = c.type.toUpper();
    // Type, NOT NULL and default must all agree. The result is empty on success and otherwise
    // tells what was found. An empty dflt means no default; it matches because a null QString
    // equals an empty one.
    auto want = [&](const char* t, bool notNull, const QString& dflt) -> QString {
        if (type != QLatin1String(t) || c.notNull != notNull || c.dflt != dflt)
            return QStringLiteral("%1 is %2%3 default [%4], wanted %5")
                .arg(c.name, type, c.notNull ? QStringLiteral(" NOT NULL") : QString(), c.dflt, kind);
        return {};
    };
    // The plain kinds must be nullable and have no default. Dates are stored as TEXT, so D is
    // checked just like T.
    if (kind == QLatin1String("I") || kind == QLatin1String("D") || kind == QLatin1String("T") ||
        kind == QLatin1String("X"))
        return want(kind == QLatin1String("I") ? "INTEGER" : kind == QLatin1String("X") ? "BLOB" : "TEXT", false, {});
    // mid(2) drops the letter and the equals sign: I=501 wants 501, and on the next line T='0'
    // wants '0' with its quotes.
    if (kind.startsWith(QLatin1String("I="))) return want("INTEGER", false, kind.mid(2));
    if (kind.startsWith(QLatin1String("T="))) return want("TEXT", false, kind.mid(2));
    if (kind == QLatin1String("B0") || kind == QLatin1String("B1")) return want("INTEGER", true, kind.mid(1));
    // The default is an expression here, so only its use of localtime is checked, not its exact
    // wording.
    if (kind == QLatin1String("N")) {
        if (type != QLatin1String("TEXT") || !c.dflt.contains(QLatin1String("localtime")))
            return c.name + QStringLiteral(" lacks the local-time default");
        return {};
    }
    // A mistyped kind in the lists has to fail the test instead of passing as a fit.
    return QStringLiteral("unknown kind ") + kind;
}

// Compares one table with its entry; autoKey tells whether ID must be declared AUTOINCREMENT. A
// failed ASSERT leaves only this function, so a caller's loop goes on with the next table.
void expectSchema(const QSqlDatabase& db, const ExpectedTable& t, bool autoKey) {
    SCOPED_TRACE(t.name);
    const QString table = QLatin1String(t.name);
    ASSERT_TRUE(TableExists(db, table));
    const QList<ColumnInfo> cols = tableInfo(db, table);
    // SkipEmptyParts forgives a doubled blank where two string pieces meet. A missing blank there
    // would fuse two columns into one.
    const QStringList expected = QString::fromLatin1(t.columns).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // One more than listed, for ID. This has to be an ASSERT, since cols[0] and cols[i + 1] below
    // rely on the size.
    ASSERT_EQ(cols.size(), expected.size() + 1);
    EXPECT_EQ(cols[0].name, QStringLiteral("ID"));
    EXPECT_TRUE(cols[0].pk);
    const QString sql = ScalarSql(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE name=?"), {table}).toString();
    EXPECT_EQ(sql.contains(QLatin1String("AUTOINCREMENT")), autoKey) << sql.toStdString();
    for (int i = 0; i < expected.size(); ++i) {
        const QString name = expected[i].section(QLatin1Char(':'), 0, 0);
        // Takes everything after the first colon, so BTime:T='00:00' splits into BTime and
        // T='00:00' and the colon in the time survives.
        const QString kind = expected[i].section(QLatin1Char(':'), 1);
        EXPECT_EQ(cols[i + 1].name, name) << "position " << i + 1;
        const QString why = mismatch(cols[i + 1], kind);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    }
}

class TablesTest : public KsmTestBase {};

} // namespace

TEST_F(TablesTest, NewEmptyFileGetsEveryTableAndColumn) {
    // Both ways a new file comes about: the creators of a rebuild, and the
    // upgrade of a file without tables.
    for (bool byRebuild : {true, false}) {
        SCOPED_TRACE(byRebuild ? "rebuild" : "upgrade of an empty file");
        {
            QSqlDatabase db =
                openSharedDatabase(byRebuild ? QStringLiteral("rebuilt.ksm") : QStringLiteral("empty.ksm"));
            if (byRebuild) CreateAllCompetitionTables(db);
            // The rebuilt file goes through the upgrade too, which has to accept tables that
            // already exist and leave them matching the same lists.
            ASSERT_TRUE(UpgradeDatabase(db)) << prompts().lastText().toStdString();
            // Templates is the one table here whose ID is a primary key without AUTOINCREMENT.
            for (const ExpectedTable& t : kCompetitionSchema)
                expectSchema(db, t, QLatin1String(t.name) != QLatin1String("Templates"));
            // SQLite adds sqlite_sequence by itself once an AUTOINCREMENT table is made; the name
            // filter keeps it out of the count.
            const int userTables = CountRows(
                db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite%'"));
            EXPECT_EQ(userTables, static_cast<int>(std::size(kCompetitionSchema)));
            EXPECT_EQ(CompetitionTableNames().size(), userTables);
        }
        // db has gone out of scope by now, so the test holds no handle of its own on the
        // connection when it closes and the next pass opens another file.
        closeSharedDatabase();
    }
}

TEST_F(TablesTest, TeamsStartWithCountriesAndCounties) {
    QSqlDatabase db = openSharedDatabase();
    ASSERT_TRUE(UpgradeDatabase(db));
    // The 80 rows are the 9 with County=0 and the 71 with County=1 checked below.
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Teams")), 80);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Name FROM Teams WHERE ID=1")).toString(), QStringLiteral("No Team"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT Shortname FROM Teams WHERE ID=1")).toString(), QString());
    // The leading comma yields an empty first entry, which stands for the row No Team with its
    // blank short name.
    EXPECT_EQ(ColumnTexts(db, QStringLiteral("SELECT Shortname FROM Teams WHERE County=0 ORDER BY ID")),
              QString::fromLatin1(",ENG,NL,SCO,WAL,NOR,CAN,IRE,NIR").split(QLatin1Char(',')));
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Teams WHERE County=1")), 71);
    // Order and exact names of the counties, blanks included.
    const QStringList counties = ColumnTexts(db, QStringLiteral("SELECT Name FROM Teams WHERE County=1 ORDER BY ID"));
    ASSERT_EQ(counties.size(), 71);
    EXPECT_EQ(counties.first(), QStringLiteral("Ayrshire"));
    EXPECT_EQ(counties[19], QStringLiteral("Dumfries & Stewartry "));
    EXPECT_EQ(counties[2], QStringLiteral("Avon (WOE)"));
    EXPECT_EQ(counties[46], QStringLiteral("Montgomery & Radnor"));
    EXPECT_EQ(counties.last(), QStringLiteral("Yorkshire"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT ID FROM Teams WHERE Name='Yorkshire'")).toInt(), 80);
    // Divisions: eight Scottish counties north (6), eight south (7), the rest 0.
    EXPECT_EQ(ColumnTexts(db, QStringLiteral("SELECT Shortname FROM Teams WHERE iDiv=6 ORDER BY Shortname")).join(','),
              QStringLiteral("ANG,CEN,EST,FIF,GRA,HIG,PER,TV"));
    EXPECT_EQ(ColumnTexts(db, QStringLiteral("SELECT Shortname FROM Teams WHERE iDiv=7 ORDER BY Shortname")).join(','),
              QStringLiteral("AYR,BOR,ERN,LNK,LOT,REN,WAY,WL"));
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Teams WHERE iDiv NOT IN (0,6,7)")), 0);
}

// The expected orders hold every pairing once: 4 x 4 = 16 games in TeamPlayorder, 5 x 5 = 25 for
// Playertype 0 and 3 x 3 = 9 for Playertype 1. group_concat reads from a sorted subquery, because
// an ORDER BY on the outer query would sort only its single result row.
TEST_F(TablesTest, PlayOrdersAndHotKeys) {
    QSqlDatabase db = openSharedDatabase();
    ASSERT_TRUE(UpgradeDatabase(db));
    struct Case {
        const char* sql;
        // Results are compared as text, so that counts and joined lists fit into one table of
        // cases.
        QString expected;
    } cases[] = {
        {"SELECT count(*) FROM Fkeys", QStringLiteral("24")},
        {"SELECT Keyvalue FROM Fkeys WHERE FKey=112 AND Shift=0", QStringLiteral("60")},
        {"SELECT Keyvalue FROM Fkeys WHERE FKey=112 AND Shift=1", QStringLiteral("26")},
        {"SELECT Keyvalue FROM Fkeys WHERE FKey=123 AND Shift=0", QStringLiteral("180")},
        {"SELECT Keyvalue FROM Fkeys WHERE FKey=123 AND Shift=1", QStringLiteral("177")},
        {"SELECT group_concat(Player1||'-'||Player2, ' ') FROM (SELECT * FROM TeamPlayorder ORDER BY MatchNo)",
         QStringLiteral("1-2 2-1 3-4 4-3 2-2 1-4 4-1 3-3 4-4 1-1 2-3 3-2 1-3 2-4 3-1 4-2")},
        {"SELECT count(*) FROM NationPlayorder WHERE Playertype=0", QStringLiteral("25")},
        {"SELECT count(*) FROM NationPlayorder WHERE Playertype=1", QStringLiteral("9")},
        {"SELECT group_concat(Player1||'-'||Player2, ' ') FROM "
         "(SELECT * FROM NationPlayorder WHERE Playertype=0 ORDER BY MatchNo)",
         QStringLiteral("1-1 2-2 3-3 4-4 5-5 3-4 4-5 5-1 1-2 2-3 5-2 1-3 2-4 3-5 4-1 2-5 3-1 4-2 1-4 5-3 3-2 1-5 "
                        "5-4 2-1 4-3")},
        {"SELECT group_concat(MatchNo||':'||Player1||'-'||Player2, ' ') FROM "
         "(SELECT * FROM NationPlayorder WHERE Playertype=1 ORDER BY MatchNo)",
         QStringLiteral("1:1-1 2:2-2 3:3-3 4:2-1 5:3-2 6:1-3 7:2-3 8:3-1 9:1-2")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScalarSql(db, QLatin1String(c.sql)).toString(), c.expected) << c.sql;
}

TEST_F(TablesTest, EmptyRowsTakeTheirDefaults) {
    QSqlDatabase db = openSharedDatabase();
    ASSERT_TRUE(UpgradeDatabase(db));
    // The stored time has whole seconds: a row inserted at 12:00:05.9 reads 12:00:05, which is
    // earlier than a start time taken just before it. The two seconds of slack cover that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    // DEFAULT VALUES names no column, so the values read below come from the table definition.
    ExecSql(db, QStringLiteral("INSERT INTO Draw DEFAULT VALUES"));
    ExecSql(db, QStringLiteral("INSERT INTO RoundRobin DEFAULT VALUES"));
    KsmQuery draw(db, QStringLiteral("SELECT * FROM Draw"));
    ASSERT_TRUE(draw.next());
    EXPECT_EQ(draw.asInt(QStringLiteral("MatchId"), -1), 0);
    EXPECT_EQ(draw.asInt(QStringLiteral("LegsWon"), -1), 0);
    EXPECT_EQ(draw.asString(QStringLiteral("BTime")), QStringLiteral("00:00"));
    EXPECT_EQ(draw.asString(QStringLiteral("Board")), QStringLiteral("0"));
    EXPECT_FALSE(draw.asBool(QStringLiteral("Paid")));
    EXPECT_EQ(draw.asInt(QStringLiteral("Start"), -1), 0);
    const QString date = draw.asString(QStringLiteral("TheDate"));
    // The shape is checked before parsing, so that a wrong format is reported with the stored text
    // and not just as a failed comparison.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(date).hasMatch())
        << date.toStdString();
    // The text carries no zone and is read as local time, so a time stored in UTC would miss the
    // window by the zone's offset.
    const QDateTime stored = QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_GE(stored, before);  // local time, not UTC
    EXPECT_LE(stored, QDateTime::currentDateTime().addSecs(2));

    KsmQuery rr(db, QStringLiteral("SELECT * FROM RoundRobin"));
    ASSERT_TRUE(rr.next());
    // The first element spells out std::pair to fix the element type, which could not be deduced
    // from the plain braces after it. The yes/no columns are read as 0 and 1.
    for (auto [column, value] : {std::pair{"BestOf", 5}, {"PtsWin", 1}, {"PtsDraw", 0}, {"Pointsprleg", 0},
                                 {"StartFrom", 501}, {"Rounds", 1}, {"Bolegs", 1}})
        EXPECT_EQ(rr.asInt(QLatin1String(column), -1), value) << column;
}

TEST_F(TablesTest, UnkeyedTablesKeepTheIdsTheyAreGiven) {
    QSqlDatabase db = openSharedDatabase(QStringLiteral("export.ksm"));
    // With false, ID is an ordinary column without uniqueness and Teams gets none of its starting
    // rows.
    ASSERT_TRUE(CreateTeamsTable(db, false));
    ASSERT_TRUE(CreateDrawTable(db, false));
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Teams")), 0);
    ExecSql(db, QStringLiteral("INSERT INTO Teams (ID, Name) VALUES (7, 'A')"));
    // A primary key would refuse this second 7; the count of 2 shows that both rows went in.
    ExecSql(db, QStringLiteral("INSERT INTO Teams (ID, Name) VALUES (7, 'B')"));
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Teams WHERE ID=7")), 2);
    // Leaving out the key must not cost the other columns their defaults: BTime is not given here
    // and still reads 00:00.
    ExecSql(db, QStringLiteral("INSERT INTO Draw (ID) VALUES (42)"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT BTime FROM Draw WHERE ID=42")).toString(), QStringLiteral("00:00"));
}

TEST_F(TablesTest, CreatorsOnAnExistingTable) {
    QSqlDatabase db = openSharedDatabase();
    ASSERT_TRUE(CreatePairsTable(db));
    ASSERT_TRUE(CreatePlayersTable(db));
    // With a row in the table, a creator that dropped and remade it would be noticed, because the
    // dump would lose the row.
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1) VALUES (5)"));
    const QString before = DumpDatabase(db);
    EXPECT_FALSE(CreatePairsTable(db));             // reports
    EXPECT_THROW(CreatePlayersTable(db), DbError);  // lets the error through
    // Neither failed call may leave a trace in the objects, the rows or user_version.
    EXPECT_EQ(DumpDatabase(db), before);
}

TEST_F(TablesTest, NewTemplateDatabaseHasTheDefaultTemplate) {
    const QString path = AutoplayDatabasePath();
    // The file has to exist first: the upgrade passes over a missing template database, as the
    // last test shows.
    ASSERT_TRUE(CreateEmptyDatabaseFile(path));
    QSqlDatabase db = openSharedDatabase();
    // Only the competition database is handed over, yet the upgrade has to fill the template file
    // as well.
    ASSERT_TRUE(UpgradeDatabase(db)) << prompts().lastText().toStdString();
    EXPECT_TRUE(prompts().records().isEmpty()) << prompts().lastText().toStdString();

    KsmConnection templates(QStringLiteral("templates"));
    QString err;
    ASSERT_TRUE(templates.open(path, &err)) << err.toStdString();
    const QSqlDatabase t = templates.database();
    for (const ExpectedTable& e : kTemplateSchema) expectSchema(t, e, true);
    // The expected list has one entry, so a second template would fail too. Its RecNums of 7
    // equals the number of scores checked next.
    EXPECT_EQ(ColumnTexts(t, QStringLiteral("SELECT Title||'/'||RecNums||'/'||HighestOut FROM Autoplay")),
              QStringList{QStringLiteral("Default autoplay/7/60")});
    EXPECT_EQ(ColumnTexts(t, QStringLiteral("SELECT Score FROM AutoplaySc WHERE AutoplayId=1 ORDER BY ID")).join(','),
              QStringLiteral("26,41,45,60,81,95,100"));
    // TheDate is of kind D and has no column default, so the date must have been written along
    // with the row.
    EXPECT_FALSE(ScalarSql(t, QStringLiteral("SELECT TheDate FROM Autoplay")).toString().isEmpty());
}

TEST_F(TablesTest, MissingTemplateFileIsSkippedQuietly) {
    QSqlDatabase db = openSharedDatabase();
    EXPECT_TRUE(UpgradeDatabase(db));
    EXPECT_TRUE(prompts().records().isEmpty());
    // Opening a missing file with SQLite normally creates it, so this check makes sure that the
    // upgrade left no empty template file behind.
    EXPECT_FALSE(QFileInfo::exists(AutoplayDatabasePath()));
}
