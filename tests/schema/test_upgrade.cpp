#include "SchemaTestUtil.h"

#include "data/db/drtDb.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/drtDbTables.h"
#include "data/db/drtUpgrade.h"
#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_PlayerImport.h"
#include "data/objects/drtObjects_Players.h"
#include "data/stats/MatchImport_Store.h"
#include "support/FullDisk.h"
#include "support/TestEnv.h"
#include "support/KsmMachineSteps.h"
#include "support/KsmSeeds.h"
#include "settings/keys/ProgramSettings.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"

#include <QSqlQuery>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

class UpgradeTest : public KsmTestBase {
protected:
    // A database of this program with every table, closed (so disguised).
    static void makeKestrumDatabase(const QString& path) {
        ASSERT_TRUE(CreateEmptyDatabaseFile(path));
        KsmConnection c(QStringLiteral("make"));
        ASSERT_TRUE(c.open(path));
        CreateAllCompetitionTables(c.database());
    }
    // A file as an older version of the program left it: tables without the
    // columns added since, with rows in them.
    QSqlDatabase openOldFile(const QString& name = QStringLiteral("old.ksm")) {
        QSqlDatabase db = openSharedDatabase(name);
        const char* statements[] = {
            "CREATE TABLE Teams (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Shortname TEXT)",
            "INSERT INTO Teams (Name, Shortname) VALUES ('No Team', ''), ('Darts Club', 'DC')",
            "CREATE TABLE Draw (ID INTEGER PRIMARY KEY AUTOINCREMENT, TournamentId INTEGER, MatchId INTEGER DEFAULT 0, "
            "MatchNum INTEGER, Playerpos INTEGER NOT NULL DEFAULT 0, PlayerId INTEGER, LegsWon INTEGER DEFAULT 0, "
            "TheDate TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')))",
            "INSERT INTO Draw (TournamentId, MatchNum, PlayerId) VALUES (1, 1, 10), (1, 1, 999999)",
            "CREATE TABLE RoundRobin (ID INTEGER PRIMARY KEY AUTOINCREMENT, Title TEXT, Playertype INTEGER, "
            "Groups INTEGER, Players INTEGER, DrawType INTEGER, "
            "TheDate TEXT DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime')))",
            "INSERT INTO RoundRobin (Title, Groups) VALUES ('Open', 2)",
            "CREATE TABLE CountyTeam (ID INTEGER PRIMARY KEY AUTOINCREMENT, Player1 INTEGER, Player2 INTEGER, "
            "Player3 INTEGER, Player4 INTEGER, Player5 INTEGER, Player6 INTEGER, Player7 INTEGER DEFAULT 0, "
            "Player8 INTEGER DEFAULT 0, Player9 INTEGER DEFAULT 0, Player10 INTEGER DEFAULT 0, "
            "Player11 INTEGER DEFAULT 0, Player12 INTEGER DEFAULT 0, PlayerType INTEGER, "
            "TeamName TEXT, Comments TEXT, TeamID INTEGER)",
            "INSERT INTO CountyTeam (TeamName, Player1, Player2, Player3, Player4, Player5, Player6, Player7, Player8, "
            "Player9, Player10, Player11, Player12) VALUES "
            "('Eight', 1,2,3,4,5,6,7,8,0,0,0,0), ('Ten', 1,2,3,4,5,6,7,8,9,10,0,0), "
            "('Eleven', 1,2,3,4,5,6,7,8,9,10,11,0), ('Twelve', 1,2,3,4,5,6,7,8,9,10,11,12), "
            "('Three', 1,2,3,0,0,0,0,0,0,0,0,0), ('Gap', 1,0,3,0,0,0,0,0,0,0,0,0), ('None', 0,0,0,0,0,0,0,0,0,0,0,0)",
            "CREATE TABLE FourPersTeam (ID INTEGER PRIMARY KEY AUTOINCREMENT, Player1 INTEGER, Player2 INTEGER, "
            "Player3 INTEGER, Player4 INTEGER, PlayerType INTEGER, TeamName TEXT, Comments TEXT, TeamID INTEGER)",
            "INSERT INTO FourPersTeam (TeamName) VALUES ('Four')",
            "CREATE TABLE NationPlayorder (ID INTEGER PRIMARY KEY AUTOINCREMENT, MatchNo INTEGER, Player1 INTEGER, "
            "Player2 INTEGER)",
            "CREATE TABLE Players (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, FirstName TEXT, LastName TEXT, "
            "Team INTEGER, BirthDate TEXT, PlayerType INTEGER, Comments TEXT)",
            "INSERT INTO Players (FirstName, PlayerType) VALUES ('A', 1), ('B', 1), ('C', 2)",
        };
        for (const char* s : statements) ExecSql(db, QLatin1String(s));
        for (int i = 1; i <= 25; ++i)
            ExecSql(db, QStringLiteral("INSERT INTO NationPlayorder (MatchNo, Player1, Player2) VALUES (?, 1, 1)"), {i});
        return db;
    }
};

} // namespace

TEST_F(UpgradeTest, OlderFileGetsEveryColumnWithItsFill) {
    QSqlDatabase db = openOldFile();
    ASSERT_TRUE(UpgradeDatabase(db)) << prompts().lastText().toStdString();

    // Every table now has the columns of a new file, with the same types and
    // defaults (the order may differ).
    const QString freshPath = tempPath(QStringLiteral("fresh.ksm"));
    ASSERT_TRUE(CreateEmptyDatabaseFile(freshPath));
    KsmConnection fresh(QStringLiteral("fresh"));
    ASSERT_TRUE(fresh.open(freshPath));
    CreateAllCompetitionTables(fresh.database());
    const QString columnsSql = QStringLiteral(
        "SELECT group_concat(d, ' | ') FROM (SELECT name||' '||type||' '||\"notnull\"||' '||ifnull(dflt_value,'') AS d "
        "FROM pragma_table_info(?) ORDER BY name)");
    for (const QString& table : CompetitionTableNames())
        EXPECT_EQ(ScalarSql(db, columnsSql, {table}).toString().toStdString(),
                  ScalarSql(fresh.database(), columnsSql, {table}).toString().toStdString())
            << table.toStdString();
    struct Case {
        const char* sql;
        QString expected;
    } cases[] = {
        // Teams without County: old rows County 0, the 71 counties appended.
        {"SELECT count(*) FROM Teams", QStringLiteral("73")},
        {"SELECT group_concat(County) FROM (SELECT County FROM Teams WHERE ID<=2)", QStringLiteral("0,0")},
        {"SELECT count(*) FROM Teams WHERE County=1", QStringLiteral("71")},
        {"SELECT min(ID) FROM Teams WHERE County=1", QStringLiteral("3")},
        {"SELECT iDiv FROM Teams WHERE Shortname='AYR'", QStringLiteral("7")},
        {"SELECT iDiv FROM Teams WHERE Name='Darts Club'", QStringLiteral("0")},
        // Draw rows get the start values.
        {"SELECT group_concat(BTime||'/'||Board||'/'||Paid||'/'||Start, ' ') FROM Draw",
         QStringLiteral("00:00/0/0/0 00:00/0/0/0")},
        // Round robin: its scoring defaults, no header yet.
        {"SELECT BestOf||'/'||PtsWin||'/'||PtsDraw||'/'||Pointsprleg||'/'||StartFrom||'/'||Rounds||'/'||Bolegs "
         "FROM RoundRobin",
         QStringLiteral("5/1/0/0/501/1/1")},
        {"SELECT Header IS NULL FROM RoundRobin", QStringLiteral("1")},
        // County teams: display name, division 1, type 0 and the squad size
        // (the number of the highest filled place).
        {"SELECT group_concat(TeamName||'='||Players, ' ') FROM (SELECT * FROM CountyTeam ORDER BY ID)",
         QStringLiteral("Eight=8 Ten=10 Eleven=11 Twelve=12 Three=3 Gap=3 None=0")},
        {"SELECT count(*) FROM CountyTeam WHERE DisplayName=TeamName AND iDiv=1 AND Teamtype=0 AND Player13=0 "
         "AND iMatch=0",
         QStringLiteral("7")},
        {"SELECT Display||'/'||Player5 FROM FourPersTeam", QStringLiteral("Four/0")},
        // Nations play order: old rows five a side, the three-a-side rows added.
        {"SELECT count(*) FROM NationPlayorder WHERE Playertype=0", QStringLiteral("25")},
        {"SELECT count(*) FROM NationPlayorder WHERE Playertype=1", QStringLiteral("9")},
        // Players: paid by default and numbered per type.
        {"SELECT group_concat(FirstName||Paid||'#'||Entry, ' ') FROM (SELECT * FROM Players ORDER BY ID)",
         QStringLiteral("A1#1 B1#2 C1#1")},
        {"PRAGMA user_version", QString::number(kSchemaVersion)},
    };
    for (const Case& c : cases) EXPECT_EQ(ScalarSql(db, QLatin1String(c.sql)).toString(), c.expected) << c.sql;
    // Tables the file lacked were made with their rows.
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Fkeys")), 24);
    EXPECT_TRUE(TableExists(db, QStringLiteral("Leagues")));
    // The read indexes are there.
    for (const char* index : {"IdxSavedLegsMatchLeg", "IdxSavedLegsMatchSide", "IdxSavedLegsPlayerGame",
                              "IdxDartsOutMatch", "IdxDartsOutPlayerOutshot", "IdxSingleStatsMatchPlayer",
                              "IdxDrawTournament", "IdxDrawMatch", "IdxMatchlogKind", "IdxPlayersWithTeam"})
        EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' AND name=?"),
                            {QLatin1String(index)}),
                  1)
            << index;
    // A read index lost since (dropped by hand) comes back at the next open;
    // the others are left as they are.
    const auto indexSql = [&] {
        return ColumnTexts(db, QStringLiteral("SELECT name||':'||sql FROM sqlite_master WHERE type='index' "
                                              "AND sql IS NOT NULL ORDER BY name"));
    };
    const QStringList whole = indexSql();
    ExecSql(db, QStringLiteral("DROP INDEX IdxDrawMatch"));
    ASSERT_TRUE(UpgradeDatabase(db));
    EXPECT_EQ(indexSql(), whole);
}

// An older file's names get their keys at its upgrade. A name another
// program stores later (no key) or renames (its old key left behind) is
// found as it reads all the same, and has its key at the next open; a
// name stored as bytes keeps none and is compared as it reads.
TEST_F(UpgradeTest, NamesGetTheirKeysAndThoseStoredWithoutOneAreStillFound) {
    QSqlDatabase db = openOldFile();
    ExecSql(db, QStringLiteral("UPDATE Players SET Name = FirstName || ' Ärger'"));
    ExecSql(db, QStringLiteral("INSERT INTO Players (Name, PlayerType) VALUES (CAST('Bytes' AS BLOB), 0)"));
    ASSERT_TRUE(UpgradeDatabase(db)) << prompts().lastText().toStdString();
    const auto keys = [&] {
        return ColumnTexts(db, QStringLiteral("SELECT ID || ':' || ifnull(NameKey, '-') FROM Players ORDER BY ID"));
    };
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("1:a ärger"), QStringLiteral("2:b ärger"), QStringLiteral("3:c ärger"),
                                   QStringLiteral("4:-")}));
    EXPECT_EQ(CountRows(db, QStringLiteral("SELECT count(*) FROM Teams WHERE NameKey IS NOT lower(Name)")), 0);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT NameKey FROM Teams WHERE Name = 'Darts Club'")).toString(),
              QStringLiteral("darts club"));

    // Another program's rows: a new one, a rename, a change of case alone.
    ExecSql(db, QStringLiteral("INSERT INTO Players (Name, PlayerType) VALUES ('ZOË ÄRGER', 0)"));
    ExecSql(db, QStringLiteral("UPDATE Players SET Name = 'Zoë Ärger' WHERE ID = 1"));
    ExecSql(db, QStringLiteral("UPDATE Players SET Name = 'c Ärger' WHERE ID = 3"));
    ExecSql(db, QStringLiteral("UPDATE Teams SET Name = 'Dart Club' WHERE Name = 'Darts Club'"));
    const auto find = [&](const char* table, const QString& name) {
        return FindIdByNameNoCase(db, QLatin1String(table), QStringLiteral("Name"), name);
    };
    EXPECT_EQ(find("Players", QStringLiteral("zoë ärger")), 1);
    EXPECT_EQ(find("Players", QStringLiteral("A ÄRGER")), 0);
    EXPECT_EQ(find("Players", QStringLiteral("b ÄRGER")), 2);
    EXPECT_EQ(find("Players", QStringLiteral("C ärger")), 3);
    EXPECT_EQ(find("Players", QStringLiteral("bytes")), 4);
    EXPECT_EQ(find("Teams", QStringLiteral("DART CLUB")), 2);
    EXPECT_EQ(find("Teams", QStringLiteral("darts club")), 0);
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("1:-"), QStringLiteral("2:b ärger"), QStringLiteral("3:c ärger"),
                                   QStringLiteral("4:-"), QStringLiteral("5:-")}));

    // The program's own change of a name writes its key.
    StorePlayerNames(db, 2, QStringLiteral("Bo"), QStringLiteral("Ärger"), QStringLiteral("Bo Ärger"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT NameKey FROM Players WHERE ID = 2")).toString(),
              QStringLiteral("bo ärger"));

    closeSharedDatabase();
    db = openSharedDatabase(QStringLiteral("old.ksm"));
    ASSERT_TRUE(UpgradeDatabase(db));
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("1:zoë ärger"), QStringLiteral("2:bo ärger"),
                                   QStringLiteral("3:c ärger"), QStringLiteral("4:-"), QStringLiteral("5:zoë ärger")}));
    EXPECT_EQ(find("Players", QStringLiteral("ZOË ärger")), 1);
    EXPECT_EQ(find("Players", QStringLiteral("bytes")), 4);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT NameKey FROM Teams WHERE ID = 2")).toString(),
              QStringLiteral("dart club"));
}

// The board and time columns come with their defaults: rows older than the
// columns are never rewritten, and every reader sees the values a new row has.
TEST_F(UpgradeTest, OldDrawRowsReadTheDefaultBoardAndTime) {
    QSqlDatabase db = openOldFile();
    ASSERT_TRUE(UpgradeDatabase(db)) << prompts().lastText().toStdString();
    ExecSql(db, QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, PlayerId) VALUES (1, 2, 11)"));
    const QString stored = QStringLiteral(
        "SELECT group_concat(quote(BTime)||'/'||quote(Board)||'/'||typeof(BTime)||'/'||typeof(Board), ' ') "
        "FROM (SELECT * FROM Draw ORDER BY ID)");
    EXPECT_EQ(ScalarSql(db, stored).toString(),
              QStringLiteral("'00:00'/'0'/text/text '00:00'/'0'/text/text '00:00'/'0'/text/text"));
    const std::vector<TDrawRow> rows = TDrawSheetDbStore(db).LoadDrawRows(1, false);
    ASSERT_EQ(rows.size(), 3u);
    for (const TDrawRow& r : rows) {
        EXPECT_EQ(r.Board, QStringLiteral("0")) << r.PlayerId;
        EXPECT_EQ(r.BTime, QStringLiteral("00:00")) << r.PlayerId;
    }
    for (int player : {10, 11}) {
        const TPdat own = ReadMatchOfPlayer(db, player, player == 10 ? 1 : 2, 1);
        EXPECT_EQ(own.Board, QStringLiteral("0")) << player;
        EXPECT_EQ(own.Btime, QStringLiteral("00:00")) << player;
        EXPECT_FALSE(own.Paid) << player;
    }
    EXPECT_EQ(ReadToss(db, 1, 1), QStringLiteral("N"));
}

// Cross rows an older release wrote hold the entrant's running count of
// draws; opened again, each says whether its own match was drawn. Fixture
// rows, which always said so, and rows already right are left as they are.
TEST_F(UpgradeTest, CrossRowsStoredWithARunningDrawCountSayTheirOwnMatch) {
    QSqlDatabase db = openSharedDatabase(QStringLiteral("rr.ksm"));
    ASSERT_TRUE(UpgradeDatabase(db));
    struct Row {
        int matchnum, legFor, legAg, stored, expected;
    };
    const Row rows[] = {
        {2, 2, 2, 1, 1},  // drawn, the first draw: right already
        {3, 1, 3, 1, 0},  // lost 1-3 after that draw: stored "drawn"
        {4, 2, 2, 2, 1},  // the second draw: stored 2
        {2, 0, 0, 3, 0},  // not played
        {0, 1, 3, 0, 0},  // a fixture row, lost
        {0, 2, 2, 1, 1},  // a fixture row, drawn
    };
    for (const Row& r : rows)
        ExecSql(db,
                QStringLiteral("INSERT INTO RoundRobinPoints (RRid, Groupnum, Player, Line, Matchnum, LegFor, LegAg, "
                               "Draws) VALUES (1, 1, 7, 1, ?, ?, ?, ?)"),
                {r.matchnum, r.legFor, r.legAg, r.stored});
    const auto draws = [&] { return ColumnTexts(db, QStringLiteral("SELECT Draws FROM RoundRobinPoints ORDER BY ID")); };
    QStringList expected;
    for (const Row& r : rows) expected << QString::number(r.expected);
    closeSharedDatabase();
    db = openSharedDatabase(QStringLiteral("rr.ksm"));
    ASSERT_TRUE(UpgradeDatabase(db)) << prompts().lastText().toStdString();
    EXPECT_EQ(draws(), expected);
    const QString once = DumpDatabase(db);
    ASSERT_TRUE(UpgradeDatabase(db));
    EXPECT_EQ(DumpDatabase(db), once);
}

TEST_F(UpgradeTest, SecondUpgradeChangesNothing) {
    for (bool old : {true, false}) {
        SCOPED_TRACE(old ? "older file" : "new file");
        {
            QSqlDatabase db = old ? openOldFile() : openSharedDatabase(QStringLiteral("new.ksm"));
            ASSERT_TRUE(UpgradeDatabase(db));
            SeedPlayer(db, {.FirstName = "X", .PlayerType = 5, .Entry = 0});
            const QString once = DumpDatabase(db);
            ASSERT_TRUE(UpgradeDatabase(db));
            EXPECT_EQ(DumpDatabase(db), once);
        }
        closeSharedDatabase();
    }
}

TEST_F(UpgradeTest, DivisionTheUserSetSurvivesAReopen) {
    {
        QSqlDatabase db = openSharedDatabase();
        ASSERT_TRUE(UpgradeDatabase(db));
        ExecSql(db, QStringLiteral("UPDATE Teams SET iDiv=3 WHERE Shortname IN ('AYR','LAN')"));
    }
    closeSharedDatabase();
    QSqlDatabase db = openSharedDatabase();
    ASSERT_TRUE(UpgradeDatabase(db));
    EXPECT_EQ(ColumnTexts(db, QStringLiteral("SELECT iDiv FROM Teams WHERE Shortname IN ('AYR','LAN') ORDER BY ID")),
              (QStringList{QStringLiteral("3"), QStringLiteral("3")}));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT iDiv FROM Teams WHERE Shortname='ANG'")).toInt(), 6);
}

TEST_F(UpgradeTest, EntriesWithoutNumberFollowTheHighestOfTheirType) {
    QSqlDatabase db = openSharedDatabase();
    ASSERT_TRUE(UpgradeDatabase(db));
    // (player type, entry) in id order; NULL means no entry was ever written.
    const QVariant none;
    const std::vector<std::pair<int, QVariant>> rows = {{2, 1}, {2, 2}, {2, 0}, {2, 0}, {5, 0},
                                                         {0, none}, {0, 7}, {1, 0}, {2, 0}};
    for (const char* table : {"Players", "Pairs"})
        for (const auto& [type, entry] : rows)
            ExecSql(db, QStringLiteral("INSERT INTO %1 (PlayerType, Entry) VALUES (?, ?)").arg(QLatin1String(table)),
                    {type, entry});
    ASSERT_TRUE(UpgradeDatabase(db));
    for (const char* table : {"Players", "Pairs"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(ColumnTexts(db, QStringLiteral("SELECT Entry FROM %1 ORDER BY ID").arg(QLatin1String(table)))
                      .join(QLatin1Char(' ')),
                  QStringLiteral("1 2 3 4 0 8 7 1 5"));
    }
}

using MachineSteps = KsmMachineSteps;

// Every open checks the entry numbers. A file the upgrade has seen is
// opened on a register of thousands as on one of ten: the check does not
// read the players or pairs. Rows an outside program left without a number
// are still numbered at the next open.
TEST_F(UpgradeTest, ReopenedRegisterIsNotReadForItsEntryNumbers) {
    std::map<int, long> steps;
    for (int size : {10, 3000}) {
        SCOPED_TRACE(size);
        const QString name = QStringLiteral("register%1.ksm").arg(size);
        {
            QSqlDatabase db = openSharedDatabase(name);
            ASSERT_TRUE(UpgradeDatabase(db));
            InTransaction(db, [&] {
                for (int i = 1; i <= size; ++i)
                    for (const char* table : {"Players", "Pairs"})
                        ExecSql(db,
                                QStringLiteral("INSERT INTO %1 (PlayerType, Entry) VALUES (?, ?)").arg(QLatin1String(table)),
                                {i % 5, i});
            });
        }
        closeSharedDatabase();
        QSqlDatabase db = openSharedDatabase(name);
        {
            MachineSteps count(db);
            ASSERT_TRUE(UpgradeDatabase(db));
            steps[size] = count.steps;
        }
        // An outside program's rows of type 2 without a number (entries 2
        // and 7): they follow the highest number of their type, by id.
        for (const char* table : {"Players", "Pairs"}) {
            SCOPED_TRACE(table);
            const QString t = QLatin1String(table);
            const QStringList ids =
                ColumnTexts(db, QStringLiteral("SELECT ID FROM %1 WHERE PlayerType=2 AND Entry IN (2, 7) ORDER BY ID").arg(t));
            ASSERT_EQ(ids.size(), 2);
            ExecSql(db, QStringLiteral("UPDATE %1 SET Entry=0 WHERE ID=?").arg(t), {ids[0]});
            ExecSql(db, QStringLiteral("UPDATE %1 SET Entry=NULL WHERE ID=?").arg(t), {ids[1]});
            const int top = ScalarSql(db, QStringLiteral("SELECT IFNULL(MAX(Entry), 0) FROM %1 WHERE PlayerType=2").arg(t)).toInt();
            closeSharedDatabase();
            db = openSharedDatabase(name);
            ASSERT_TRUE(UpgradeDatabase(db));
            EXPECT_EQ(ColumnTexts(db, QStringLiteral("SELECT Entry FROM %1 WHERE ID IN (?, ?) ORDER BY ID").arg(t),
                                  {ids[0], ids[1]}),
                      (QStringList{QString::number(top + 1), QString::number(top + 2)}));
        }
        closeSharedDatabase();
    }
    EXPECT_LT(steps[3000] - steps[10], 500) << "10 players: " << steps[10] << ", 3000: " << steps[3000];
}

// A file whose tables and indexes the upgrade found complete is not asked
// about them again at its next open: that takes a small part of the
// machine's steps of a check, and leaves the file as the check did.
TEST_F(UpgradeTest, ACheckedFileIsNotAskedAboutItsTablesAgain) {
    {
        QSqlDatabase db = openSharedDatabase(QStringLiteral("checked.ksm"));
        ASSERT_TRUE(UpgradeDatabase(db));
    }
    closeSharedDatabase();
    const auto reopenSteps = [&](QString* dump) {
        QSqlDatabase db = openSharedDatabase(QStringLiteral("checked.ksm"));
        long steps = 0;
        {
            MachineSteps count(db);
            EXPECT_TRUE(UpgradeDatabase(db));
            steps = count.steps;
        }
        *dump = DumpDatabase(db);
        closeSharedDatabase();
        return steps;
    };
    QString checkedDump, againDump, forgottenDump;
    const long again = reopenSteps(&againDump);
    ksm::setting::CheckedSchemas.write(QString());  // forgotten: checked in full
    const long check = reopenSteps(&checkedDump);
    EXPECT_LT(again * 3, check) << "reopened: " << again << ", checked: " << check;
    EXPECT_EQ(againDump, checkedDump);
    // The check remembered it again.
    EXPECT_LT(reopenSteps(&forgottenDump) * 3, check);
}

// Whatever changes a checked file's tables, columns or indexes (here an
// outside program) makes the next open check it in full.
TEST_F(UpgradeTest, AFileChangedOutsideIsCheckedAgain) {
    struct Case {
        const char* what;
        const char* change;
        const char* back;  // counts 1 once the upgrade has mended it
    } cases[] = {
        {"column dropped", "ALTER TABLE Players DROP COLUMN Suf",
         "SELECT COUNT(*) FROM pragma_table_info('Players') WHERE name='Suf'"},
        {"index dropped", "DROP INDEX IdxPlayersUnnumbered",
         "SELECT COUNT(*) FROM sqlite_master WHERE name='IdxPlayersUnnumbered'"},
        {"table dropped", "DROP TABLE Pics", "SELECT COUNT(*) FROM sqlite_master WHERE name='Pics'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("outside-%1.ksm").arg(QLatin1String(c.what).left(5));
        {
            QSqlDatabase db = openSharedDatabase(name);
            ASSERT_TRUE(UpgradeDatabase(db));
            ExecSql(db, QLatin1String(c.change));
            ASSERT_EQ(ScalarSql(db, QLatin1String(c.back)).toInt(), 0);
        }
        closeSharedDatabase();
        QSqlDatabase db = openSharedDatabase(name);
        ASSERT_TRUE(UpgradeDatabase(db));
        EXPECT_EQ(ScalarSql(db, QLatin1String(c.back)).toInt(), 1);
        closeSharedDatabase();
    }
}

// A file of a checked schema that an older program left below this
// program's version still gets its one-time fix-ups.
TEST_F(UpgradeTest, ACheckedSchemaBelowTheVersionRunsItsOneTimeFixups) {
    {
        QSqlDatabase db = openSharedDatabase();
        ASSERT_TRUE(UpgradeDatabase(db));
        ExecSql(db, QStringLiteral("UPDATE Teams SET iDiv=3 WHERE Shortname='ANG'"));
        ExecSql(db, QStringLiteral("PRAGMA user_version = 0"));
    }
    closeSharedDatabase();
    QSqlDatabase db = openSharedDatabase();
    ASSERT_TRUE(UpgradeDatabase(db));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT iDiv FROM Teams WHERE Shortname='ANG'")).toInt(), 6);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA user_version")).toInt(), kSchemaVersion);
}

TEST_F(UpgradeTest, FailingStepLeavesTheFileAsItWas) {
    struct Case {
        const char* what;
        const char* obstacle;
    } cases[] = {
        // A view where a table is to be made: its creator fails late in the run.
        {"view in the way", "CREATE VIEW Pics AS SELECT 1 AS Pict"},
        // The county rows cannot be written right after County was added.
        {"county rows refused",
         "CREATE TRIGGER NoCounties BEFORE INSERT ON Teams WHEN NEW.County=1 BEGIN SELECT RAISE(ABORT,'no'); END"},
        // The last step (the read indexes) fails after everything else,
        // the schema version included, was written.
        {"index name taken", "CREATE TABLE IdxDrawMatch (x INTEGER)"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = QStringLiteral("fail%1.ksm").arg(++n);
        QString before;
        {
            QSqlDatabase db = openOldFile(file);
            ExecSql(db, QLatin1String(c.obstacle));
            before = DumpDatabase(db);
            prompts().clear();
            EXPECT_FALSE(UpgradeDatabase(db));
            ASSERT_EQ(prompts().records().size(), 1);
            EXPECT_TRUE(prompts().lastText().contains(QLatin1String("left as it was")));
            EXPECT_EQ(DumpDatabase(db), before);
            // A run not stored is not remembered: the next open checks in full.
            EXPECT_TRUE(ksm::setting::CheckedSchemas.read().isEmpty());
        }
        closeSharedDatabase();
        {
            QSqlDatabase db = openSharedDatabase(file);
            EXPECT_EQ(DumpDatabase(db), before);
            EXPECT_FALSE(ColumnExists(db, QStringLiteral("Teams"), QStringLiteral("County")));
        }
        closeSharedDatabase();
    }
}

TEST_F(UpgradeTest, ReadOnlySourcesAreUpgradedAsACopy) {
    { openOldFile(QStringLiteral("source.ksm")); }
    closeSharedDatabase();
    const QString source = tempPath(QStringLiteral("source.ksm"));
    QFile::setPermissions(source, QFileDevice::ReadOwner);
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();

    QString error;
    TDatabaseCopy made = UpgradedCopyOf(source, &error);
    ASSERT_FALSE(made.isEmpty()) << error.toStdString();
    const QString copy = made.path();
    EXPECT_NE(QFileInfo(copy).absoluteFilePath(), QFileInfo(source).absoluteFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    f.close();
    {
        KsmConnection c(QStringLiteral("copy"));
        ASSERT_TRUE(c.open(copy, &error)) << error.toStdString();
        EXPECT_TRUE(ColumnExists(c.database(), QStringLiteral("Teams"), QStringLiteral("County")));
        EXPECT_EQ(CountRows(c.database(), QStringLiteral("SELECT count(*) FROM Teams")), 73);
    }
    made.reset();
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(copy).absolutePath())) << "its working folder goes with it";

    EXPECT_TRUE(UpgradedCopyOf(tempPath(QStringLiteral("nothing.ksm")), &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("does not exist")));
}

TEST_F(UpgradeTest, ColumnStepAloneOnAnImportSource) {
    QSqlDatabase db = openOldFile();
    QString error;
    ASSERT_TRUE(AddMissingColumns(db, &error)) << error.toStdString();
    EXPECT_TRUE(ColumnExists(db, QStringLiteral("Draw"), QStringLiteral("BTime")));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT BTime FROM Draw WHERE ID=1")).toString(), QStringLiteral("00:00"));
    EXPECT_FALSE(TableExists(db, QStringLiteral("Fkeys")));  // tables are the whole upgrade's job
    const QString once = DumpDatabase(db);
    ASSERT_TRUE(AddMissingColumns(db, &error));
    EXPECT_EQ(DumpDatabase(db), once);
}

TEST_F(UpgradeTest, NewSmallFileGrowsIntoOrdinaryPages) {
    ASSERT_TRUE(CreateEmptyDatabaseFile(tempPath(QStringLiteral("small.ksm"))));
    QSqlDatabase db = openSharedDatabase(QStringLiteral("small.ksm"));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA page_size")).toInt(), 512);
    ASSERT_TRUE(UpgradeDatabase(db));
    EXPECT_EQ(ScalarSql(db, QStringLiteral("PRAGMA page_size")).toInt(), 4096);
    EXPECT_TRUE(TableExists(db, QStringLiteral("SavedLegs")));
}

TEST_F(UpgradeTest, ATemplateWithItsTablesIsOnlyRead) {
    const QString path = tempPath(QStringLiteral("autoplay.mdb"));
    ASSERT_TRUE(MakeEmptyTemplateDatabase(path));
    ASSERT_TRUE(UpgradeTemplateDatabase(path));  // adds the tables
    EXPECT_TRUE(TableExistsInFile(QStringLiteral("Data Source=%1;").arg(path), QStringLiteral("AutoplaySc")));
    const QByteArray before = ReadFileBytes(path);
    const QDateTime modified = QFileInfo(path).lastModified();
    ASSERT_TRUE(UpgradeTemplateDatabase(path));
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

// A start looks into its closed (masked) template to see whether it has its
// tables: the look writes nothing anywhere, also not beside the database (it
// made a copy of the template in a working folder there at every start).
TEST_F(UpgradeTest, AStartsLookIntoItsClosedTemplateWritesNoFolder) {
    const QString path = tempPath(QStringLiteral("autoplay.mdb"));
    ASSERT_TRUE(MakeEmptyTemplateDatabase(path));
    ASSERT_TRUE(UpgradeTemplateDatabase(path));  // adds the tables; closed masked
    ASSERT_TRUE(IsMaskedDatabase(path));
    const QString folder = DatabaseFolder();
    const auto entries = [&] { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const QStringList before = entries();
    const QDateTime changed = QFileInfo(folder).lastModified();
    const QByteArray bytes = ReadFileBytes(path);
    ASSERT_TRUE(UpgradeTemplateDatabase(path));
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(QFileInfo(folder).lastModified(), changed);
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_FALSE(QFile::exists(DatabaseLockPath(path)));
}

// A template or a download's chosen file that another program left in
// write-ahead-log mode: the start's look into it (and the download's
// judgement of it) made a write-ahead log and its shared memory beside it
// and left them there, in a folder another user may share. The look now
// leaves the folder as it was. A file whose log still holds changes (the
// other program has it open) is refused by every copy, which took the file
// alone without them.
TEST_F(UpgradeTest, AFileInWriteAheadLogModeIsLookedIntoWithoutAnythingLeftBesideIt) {
    const QString folder = tempPath(QStringLiteral("shared"));
    QDir().mkpath(folder);
    const QString templ = folder + QStringLiteral("/autoplay.mdb");
    const QString club = folder + QStringLiteral("/club.ksm");
    ASSERT_TRUE(MakeEmptyTemplateDatabase(templ));
    ASSERT_TRUE(UpgradeTemplateDatabase(templ));
    makeKestrumDatabase(club);
    const auto inWalMode = [](const QString& path) {
        MaskDatabaseHeader(path, true);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);  // the last connection takes its log and memory away
    };
    inWalMode(templ);
    inWalMode(club);
    const auto entries = [&] { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    ASSERT_EQ(entries(), (QStringList{QStringLiteral("autoplay.mdb"), QStringLiteral("club.ksm")}));
    const std::pair<const char*, std::function<void()>> looks[] = {
        {"the start's look into its template", [&] { EXPECT_TRUE(UpgradeTemplateDatabase(templ)); }},
        {"the download's judgement", [&] { EXPECT_EQ(UnusableDatabaseReason(club), QString()); }},
    };
    for (const auto& [what, look] : looks) {
        SCOPED_TRACE(what);
        look();
        EXPECT_EQ(entries(), (QStringList{QStringLiteral("autoplay.mdb"), QStringLiteral("club.ksm")}));
    }

    // Another program holds the file with a change in its log.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(club).constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_autocheckpoint=0; INSERT INTO Teams (Name) VALUES ('Only in the log')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_GT(QFileInfo(club + QStringLiteral("-wal")).size(), 0);
    const QString copyFolder = ProgramDir() + QStringLiteral("database");
    const auto copies = [&] {
        return QDir(copyFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = copies();
    QString error;
    EXPECT_TRUE(UsableCopyOf(club, &error).isEmpty());
    const QString pending = QStringLiteral("its write-ahead log %1-wal holds changes that are not in the file yet; "
                                           "close the program that has it open, then try again")
                                .arg(club);
    EXPECT_EQ(error, pending);
    EXPECT_EQ(UnusableDatabaseReason(club), pending);
    // The import's source (a copy brought up to date) names the file too.
    EXPECT_TRUE(UpgradedCopyOf(club, &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("Cannot read the database file %1: ").arg(club) + pending);
    EXPECT_EQ(copies(), before);
    sqlite3_close(other);
}

// The index of players with a team serves the pool's team filter, which
// names its condition, and no list that joins players to their teams: read
// through it, such a list fetched every player's row apart.
TEST_F(UpgradeTest, TheIndexOfPlayersWithATeamServesOnlyTheQueriesThatNameIt) {
    QSqlDatabase db = openSharedDatabase(QStringLiteral("plans.ksm"));
    ASSERT_TRUE(UpgradeDatabase(db));
    const auto plan = [&](const char* sql) {
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + QLatin1String(sql))) << sql;
        QStringList steps;
        while (q.next()) steps << q.value(3).toString();  // the step's words
        return steps.join(QLatin1Char('\n'));
    };
    EXPECT_TRUE(plan("SELECT 1 FROM Players AS E WHERE E.Team = 7 AND E.Team > 0 AND E.PlayerType = 0")
                    .contains(QLatin1String("IdxPlayersWithTeam")));
    for (const char* joined :
         {"SELECT P.ID FROM Players AS P INNER JOIN Teams AS T ON P.Team = T.ID WHERE P.PlayerType = 0 "
          "ORDER BY P.LastName COLLATE PERSONNAME, P.FirstName COLLATE PERSONNAME, P.ID",
          "SELECT P.ID FROM Players AS P LEFT JOIN Teams AS T ON T.ID = P.Team ORDER BY P.LastName"}) {
        const QString p = plan(joined);
        EXPECT_FALSE(p.contains(QLatin1String("IdxPlayersWithTeam"))) << joined << "\n" << p.toStdString();
    }
}

// A copy of another database that does not fit where copies are made: every
// road that makes one (an import's source, a file judged before it is played
// against or installed, the players of a file)
// names the working folder as full and blames nothing on the file, and
// leaves nothing there. A database folder that cannot be made is named too.
// (The copies went to the system's temporary folder, and a full one read as
// "not a Kestrum database ... Cannot copy ..." or "it is not a database".)
TEST_F(UpgradeTest, ACopyThatDoesNotFitNamesTheWorkingFolderOnEveryRoad) {
    const QString folder = ProgramDir() + QStringLiteral("database");
    const QString plain = tempPath(QStringLiteral("club.ksm"));
    const QString masked = tempPath(QStringLiteral("closed.ksm"));
    const QString old = tempPath(QStringLiteral("old.ksm"));
    for (const QString& file : {plain, masked}) makeKestrumDatabase(file);
    {
        // A file of an older version: its tables lack what the upgrade adds.
        const QSqlDatabase db = openOldFile(QStringLiteral("old.ksm"));
        ExecSql(db, QStringLiteral("CREATE TABLE Matchlog (ID INTEGER PRIMARY KEY AUTOINCREMENT, PlayerType INTEGER)"));
    }
    closeSharedDatabase();
    MaskDatabaseHeader(plain, true);
    ASSERT_TRUE(IsMaskedDatabase(masked));
    ASSERT_FALSE(IsMaskedDatabase(plain));

    using Road = std::function<QString(const QString&)>;
    const std::pair<const char*, Road> roads[] = {
        {"upgraded copy",
         [](const QString& f) {
             QString e;
             EXPECT_TRUE(UpgradedCopyOf(f, &e).isEmpty());
             return e;
         }},
        {"usable copy (play against)",
         [](const QString& f) {
             QString e;
             EXPECT_TRUE(UsableCopyOf(f, &e).isEmpty());
             return e;
         }},
        {"download's judgement", [](const QString& f) { return UnusableDatabaseReason(f); }},
        {"match import",
         [](const QString& f) {
             QString e;
             TMatchImportSource source;
             EXPECT_FALSE(source.Open(f, &e));
             return e;
         }},
        {"players of a file",
         [](const QString& f) {
             QString e;
             QList<TFilePlayer> rows;
             EXPECT_EQ(ReadPlayersOfFile(f, QString(), 0, rows, &e), TPlayerFileRead::Failed);
             return e;
         }},
    };
    {
        ksmtest::SmallDisk disk(folder, 64);
        if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
        struct Case {
            const char* what;
            QString file;
            qint64 freeBytes;
            QString expected;
        };
        const QString full = QStringLiteral("the working folder %1 is full").arg(folder);
        // Room for the copy of the old file and the locks beside it (a page
        // each), not for what its upgrade adds.
        const qint64 oldRoom = (QFileInfo(old).size() + 4095) / 4096 * 4096 + 3 * 4096;
        const Case cases[] = {
            {"a plain file, the folder full", plain, 0,
             full + QStringLiteral(": a copy of %1 (").arg(plain)},
            {"a disguised file, the folder full", masked, 0,
             full + QStringLiteral(": a copy of %1 (").arg(masked)},
            {"an older file whose upgrade does not fit", old, oldRoom,
             full + QStringLiteral(": the copy of %1 cannot be brought up to date there").arg(old)},
        };
        for (const Case& c : cases) {
            disk.fillLeaving(c.freeBytes);
            for (const auto& [name, road] : roads) {
                SCOPED_TRACE(std::string(c.what) + ", " + name);
                const QString text = road(c.file);
                EXPECT_TRUE(text.contains(c.expected)) << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("not a"))) << text.toStdString();
                EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList{QStringLiteral("filler")});
            }
            QFile::remove(folder + QStringLiteral("/filler"));
        }
    }
    // No database folder can be made: a file stands in its place.
    QDir(folder).removeRecursively();
    WriteFileBytes(folder, "not a folder");
    for (const auto& [name, road] : roads) {
        SCOPED_TRACE(name);
        const QString text = road(plain);
        EXPECT_TRUE(text.contains(QStringLiteral("the working folder for copies of databases is missing and cannot be "
                                                 "made (Cannot create %1")
                                      .arg(folder)))
            << text.toStdString();
    }
}

// Each copy stands in a working folder of its own, private to the user, and
// goes with everything beside it when the copy is let go.
TEST_F(UpgradeTest, ACopyIsPrivateAndGoesWithItsWorkingFolder) {
    const QString source = tempPath(QStringLiteral("club.ksm"));
    makeKestrumDatabase(source);
    QFile::setPermissions(source, QFile::permissions(source) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    QString error;
    TDatabaseCopy copy = UsableCopyOf(source, &error);
    ASSERT_FALSE(copy.isEmpty()) << error.toStdString();
    const QString folder = copy.folder();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), ProgramDir() + QStringLiteral("database"));
    const auto mode = [](const QString& path) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(copy.path()), 0600u);
    EXPECT_EQ(mode(folder), 0700u);
    {
        KsmConnection conn(QStringLiteral("on_copy"));
        ASSERT_TRUE(conn.open(copy.path(), &error)) << error.toStdString();
    }
    TDatabaseCopy moved = std::move(copy);
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(moved.path()));
    moved.reset();
    EXPECT_FALSE(QFileInfo::exists(folder));
}
