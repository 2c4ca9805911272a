// The two sides of a recorded county match and its match sheet.
#include "AveragesFixture.h"

#include "data/files/KsmTextFile.h"
#include "data/objects/drtObjects_Counties.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Builds county matches as rows in the test database, has TKsmCounties load them or write their
// match sheet, and checks the result down to the bytes of the file. A test first stores teams,
// players, entries, legs and statistics through the fixture's helpers, then hands the database to
// TKsmCounties with SetConnection, and only then loads or exports. Entries must exist before the
// legs, because a leg row refers to its entry by id. Two tests need no database and check the
// season year and the cleaning of file name parts, which the sheet tests then meet again inside
// whole sheets.
class CountiesTest : public AveragesTest {
protected:
    // A county entry of team `team` with its players in order.
    int addEntry(int team, const QString& teamName, int playerType, int div, int matchNo, const QList<int>& players,
                 int squad = -1) {
        // Columns and values grow side by side, so both lists must keep the same order and length.
        // Two players add Player1 and Player2 and give ten columns with ten question marks.
        QStringList columns{QStringLiteral("TeamID"), QStringLiteral("TeamName"), QStringLiteral("DisplayName"),
                            QStringLiteral("PlayerType"), QStringLiteral("iDiv"), QStringLiteral("iMatch"),
                            QStringLiteral("Players"), QStringLiteral("Teamtype")};
        // The squad size defaults to the number of listed players. A test can state a larger one,
        // such as 13 with only two players named, to give a side more slots than stored names.
        QVariantList values{team, teamName, teamName, playerType, div, matchNo,
                            squad < 0 ? players.size() : squad, 3};
        for (int i = 0; i < players.size(); ++i) {
            columns << QStringLiteral("Player%1").arg(i + 1);
            values << players[i];
        }
        const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
        // Both texts go into one arg call, which fills the two places in a single pass. The values
        // themselves are bound, so a team name with quotes or separators reaches the table
        // unchanged.
        return insert(QStringLiteral("INSERT INTO CountyTeam (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), marks),
                      values);
    }
    // The darts go into the column named Deror. The sheet's average is points divided by this
    // figure: 380 points in 15 darts read as 25.33.
    void addStats(int match, int player, int points, int darts, int legsPlayed, int legsWon) {
        insert(QStringLiteral("INSERT INTO SingleStats (MatchId, PlayerId, Points, Deror, LegsPlayed, LegsWon, "
                              "Tons, TonPlus, Maxs) VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)"),
               {match, player, points, darts, legsPlayed, legsWon});
    }
    // Legs of one side, one per player in `players` order, numbered from 1.
    void addSideLegs(int match, int entry, int side, const QList<int>& players) {
        // The leg number is the list position plus one, so calling this for both sides with lists
        // of equal length pairs them leg by leg. The same player may stand in the list several
        // times.
        for (int i = 0; i < players.size(); ++i)
            addLeg({.match = match, .leg = i + 1, .side = side, .player = players[i], .team = entry});
    }

    // Kent (division 2, match 5) against Essex (division 4, match 3), both
    // women's entries: Ann Able v Cat Cole, then Bea Bell v Dot Dale.
    void addKentEssex() {
        // The two sides differ in division and match number, so a sheet row that took these from
        // the wrong side would show it.
        kent = addTeam(QStringLiteral("Kent"), QStringLiteral("KEN"), 2);
        essex = addTeam(QStringLiteral("Essex"), QStringLiteral("ESS"), 4);
        ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Able"), kent, QStringLiteral("F100"));
        bea = addPlayer(QStringLiteral("Bea"), QStringLiteral("Bell"), kent, QStringLiteral("F101"));
        cat = addPlayer(QStringLiteral("Cat"), QStringLiteral("Cole"), essex, QStringLiteral("F200"));
        // Dot gets no code, which gives the sheet an empty last field to write.
        dot = addPlayer(QStringLiteral("Dot"), QStringLiteral("Dale"), essex);
        kentEntry = addEntry(kent, QStringLiteral("Kent"), 1, 2, 5, {ann, bea});
        essexEntry = addEntry(essex, QStringLiteral("Essex"), 1, 4, 3, {cat, dot});
        // Stored right side first: the sides follow the score side, not the row order.
        addLeg({.match = 1, .leg = 1, .side = 1, .player = cat, .darts = 8, .points = 60, .team = essexEntry});
        // The grid holds score and remainder in turn: 100 leaves 401 and 140 leaves 261. The two
        // scores add up to 240, which the tests expect as ton points of 2.40. No points left makes
        // Ann the winner of this leg.
        addLeg({.match = 1, .leg = 1, .side = 0, .player = ann, .darts = 9, .points = 240, .pointsLeft = 0,
                .team = kentEntry, .grid = QStringLiteral("100;401;140;261;")});
        addLeg({.match = 1, .leg = 2, .side = 0, .player = bea, .team = kentEntry});
        // Dot wins the second leg by having no points left, although her statistics row holds no
        // points and no darts. Her sheet row therefore shows a win next to an average of 0.00.
        addLeg({.match = 1, .leg = 2, .side = 1, .player = dot, .pointsLeft = 0, .team = essexEntry});
        addStats(1, ann, 380, 15, 2, 2);
        // Two legs played and none won: the 2 in Cat's sheet row can only come from the legs
        // played.
        addStats(1, cat, 60, 8, 2, 0);
        addStats(1, bea, 100, 10, 1, 0);
        addStats(1, dot, 0, 0, 1, 1);
    }

    // Ids filled in by addKentEssex; they stay 0 in a test that does not call it.
    int kent = 0, essex = 0, ann = 0, bea = 0, cat = 0, dot = 0, kentEntry = 0, essexEntry = 0;
};

TEST(CountySeason, StartsOnTheFirstOfJuly) {
    // The cases stand on both sides of the change and at both ends of a calendar year. 30 June
    // 2013 still belongs to season 2012, while 1 July 2013 opens season 2013.
    const struct {
        QDate date;
        int season;
    } cases[] = {{QDate(2013, 6, 30), 2012}, {QDate(2013, 7, 1), 2013}, {QDate(2013, 1, 1), 2012},
                 {QDate(2013, 12, 31), 2013}};
    for (const auto& c : cases)
        EXPECT_EQ(CountySeasonYear(c.date), c.season) << c.date.toString(Qt::ISODate).toStdString();
}

TEST(SafeFileName, DropsSeparatorsAndControlCharacters) {
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("Kent")), QStringLiteral("Kent"));
    // Dots are kept and only the separators go, so a path upwards turns into a harmless run of
    // four dots within one name.
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("../..\\x:y")), QStringLiteral("....xy"));
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("a\r\nb\tc\x01")), QStringLiteral("abc"));
    // Letters outside ASCII survive, and so does the space before the dropped characters; the
    // result is not trimmed.
    EXPECT_EQ(SafeFileNamePart(QStringLiteral("Köln *?\"<>|")), QStringLiteral("Köln "));
}

TEST_F(CountiesTest, LoadMatchGivesBothSidesInPlayingOrderWithFigures) {
    addKentEssex();
    TKsmCounties c;
    c.SetConnection(db);
    QList<QPair<int, int>> progress;
    // Collects every progress report, so that the order and the number of calls can be compared as
    // well as the last one.
    c.LoadMatch(1, [&](int done, int total) { progress.append({done, total}); });

    // The Kent leg was stored second but has score side 0, and so has to come out as the first
    // side.
    EXPECT_EQ(c.FSide1->FId, kentEntry);
    EXPECT_EQ(c.FSide1->FTeam.FName, QStringLiteral("Kent"));
    EXPECT_EQ(c.FSide1->FTeam.FCounty, 1);
    EXPECT_EQ(c.FSide2->FId, essexEntry);
    EXPECT_EQ(c.FSide1->FCount, 2);
    EXPECT_EQ(c.FSide1->GetPlayer(0)->FName, QStringLiteral("Ann Able"));
    EXPECT_EQ(c.FSide1->GetPlayer(1)->FName, QStringLiteral("Bea Bell"));
    EXPECT_EQ(c.FSide2->GetPlayer(0)->FId, cat);
    EXPECT_EQ(c.FSide2->GetPlayer(1)->FId, dot);
    const TKsmPlayerStats& a = c.FSide1->GetPlayer(0)->FStats;
    EXPECT_EQ(a.FPoints, 380);
    EXPECT_TRUE(a.FWon);
    EXPECT_FLOAT_EQ(a.FTonPoints, 2.4f);
    // Each side counts its own two players from 1, the first side before the second.
    const QList<QPair<int, int>> expected{{1, 2}, {2, 2}, {1, 2}, {2, 2}};
    EXPECT_EQ(progress, expected);
    EXPECT_TRUE(prompts().records().isEmpty());
}

// A slot stands for an unbroken run of legs by one player. Legs by p4, p4, p1, p4 fill three slots
// with p4, p1, p4, and the fourth keeps p3 from the entry.
TEST_F(CountiesTest, AReturningPlayerTakesANewSlot) {
    const int team = addTeam(QStringLiteral("Kent"));
    const int other = addTeam(QStringLiteral("Essex"));
    QList<int> p;
    for (int i = 0; i < 5; ++i)
        p << addPlayer(QStringLiteral("P%1").arg(i), QStringLiteral("Kent"), team);
    const int e1 = addEntry(team, QStringLiteral("Kent"), 0, 0, 0, {p[0], p[1], p[2], p[3]});
    const int x = addPlayer(QStringLiteral("X"), QStringLiteral("Essex"), other);
    const int e2 = addEntry(other, QStringLiteral("Essex"), 0, 0, 0, {x});
    // Legs 1 and 2 by p4, then p1, then p4 again.
    addSideLegs(1, e1, 0, {p[4], p[4], p[1], p[4]});
    addSideLegs(1, e2, 1, {x, x, x, x});

    TKsmCounties c;
    c.SetConnection(db);
    c.LoadMatch(1);
    EXPECT_EQ(c.FSide1->GetPlayer(0)->FId, p[4]);
    EXPECT_EQ(c.FSide1->GetPlayer(1)->FId, p[1]);
    EXPECT_EQ(c.FSide1->GetPlayer(2)->FId, p[4]);
    EXPECT_EQ(c.FSide1->GetPlayer(3)->FId, p[3]);  // not reached: the entry's own player stays
    EXPECT_EQ(c.FSide1->FCount, 4);
    EXPECT_EQ(c.FSide2->GetPlayer(0)->FId, x);
    // Four legs in a row by the same player remain one slot.
    EXPECT_EQ(c.FSide2->FCount, 1);
}

TEST_F(CountiesTest, ASideStopsAtItsThirteenthSlot) {
    const int team = addTeam(QStringLiteral("Kent"));
    const int a = addPlayer(QStringLiteral("A"), QStringLiteral("A"), team);
    const int b = addPlayer(QStringLiteral("B"), QStringLiteral("B"), team);
    const int e1 = addEntry(team, QStringLiteral("Kent"), 0, 0, 0, {a, b}, 13);
    const int e2 = addEntry(team, QStringLiteral("Kent B"), 0, 0, 0, {b});
    QList<int> order;
    // The players change with every leg, so each leg asks for a new slot: 15 legs for 13 slots.
    // Even positions belong to a, which makes the last slot, index 12, hers.
    for (int i = 0; i < 15; ++i)
        order << (i % 2 == 0 ? a : b);
    addSideLegs(1, e1, 0, order);
    addSideLegs(1, e2, 1, QList<int>(15, b));

    TKsmCounties c;
    c.SetConnection(db);
    int lastDone = 0, lastTotal = 0;
    c.LoadMatch(1, [&](int done, int total) {
        // Reports with a count of 1 are passed over, so the second side, where b throws all the
        // legs and stays in the first slot, cannot overwrite the figure of the first.
        if (total == 15 && done > 1) {
            lastDone = done;
            lastTotal = total;
        }
    });
    EXPECT_EQ(lastDone, 13);
    EXPECT_EQ(lastTotal, 15);
    EXPECT_EQ(c.FSide1->GetPlayer(12)->FId, a);  // the 13th change
    EXPECT_EQ(c.FSide1->FCount, 13);
    EXPECT_TRUE(prompts().records().isEmpty());
}

// One leg row without an entry is enough to leave both sides empty, even though the other row
// names a valid one. LoadTeams then fills the same object again from match 1.
TEST_F(CountiesTest, SidesNeedTwoLegRowsWithEntries) {
    addKentEssex();
    TKsmCounties c;
    c.SetConnection(db);
    c.LoadMatch(1);
    ASSERT_EQ(c.FSide1->FTeam.FName, QStringLiteral("Kent"));
    // Loading a match without entries leaves nothing of the earlier one.
    addLeg({.match = 2, .leg = 1, .side = 0, .player = ann, .team = kentEntry});
    addLeg({.match = 2, .leg = 1, .side = 1, .player = cat, .team = 0});
    c.LoadMatch(2);
    EXPECT_TRUE(c.FSide1->FTeam.FName.isEmpty());
    EXPECT_EQ(c.FSide1->FCount, 0);
    c.LoadTeams(1);
    EXPECT_EQ(c.FSide2->FTeam.FName, QStringLiteral("Essex"));
    EXPECT_EQ(c.FSide2->GetPlayer(1)->FName, QStringLiteral("Dot Dale"));
}

TEST_F(CountiesTest, SheetIsNamedFromTheTeamsInTheChosenFolder) {
    addKentEssex();
    // The folder has to be there before the export, which does not create it.
    QDir().mkpath(tempPath(QStringLiteral("Sheets")));
    TKsmCounties c;
    c.SetConnection(db);
    // The last day of season 2012. The header therefore says 2012 while the file name carries 13,
    // the calendar year of the same date.
    c.FToday = QDate(2013, 6, 30);
    // With the last argument true, the given path supplies the folder and the ending MA.txt, and
    // the team names and year go in front of it.
    const QString written = c.ExportMatchSheet(1, tempPath(QStringLiteral("Sheets/MA.txt")), true);
    const QString expectedFile = tempPath(QStringLiteral("Sheets/KentEssex13MA.txt"));
    EXPECT_EQ(written, expectedFile);
    EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("Sheets/MA.txt"))));
    // A header line holds season, first team and second team, and is repeated for the second side
    // after the NEW line. Each player row ends in a separator, so Dot's missing code leaves two in
    // a row.
    const QByteArray expected =
        "2012;Kent;Essex;\r\n"
        "2;1;5;Kent;1;Ann Able;W;2;25.33;2.40;15;380;F100;\r\n"
        "2;1;5;Kent;2;Bea Bell;L;1;10.00;0.00;10;100;F101;\r\n"
        "<NEW>\r\n"
        "2012;Kent;Essex;\r\n"
        "4;1;3;Essex;1;Cat Cole;L;2;7.50;0.00;8;60;F200;\r\n"
        "4;1;3;Essex;2;Dot Dale;W;1;0.00;0.00;0;0;;\r\n";
    EXPECT_EQ(ReadFileBytes(expectedFile), expected);
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(CountiesTest, SheetUsesTheLocaleSeparatorAndTheSeasonOfToday) {
    addKentEssex();
    // The default locale has to change before the export formats its numbers; averages and ton
    // points then take a decimal comma.
    QLocale::setDefault(QLocale(QLocale::German));
    TKsmCounties c;
    c.SetConnection(db);
    c.FToday = QDate(2013, 7, 1);
    const QString file = tempPath(QStringLiteral("sheet.txt"));
    ASSERT_EQ(c.ExportMatchSheet(1, file, false), file);
    const QStringList lines = QString::fromUtf8(ReadFileBytes(file)).split(QStringLiteral("\r\n"));
    // Guards the index 5 used below, the first player row of the second side after two player
    // rows, the NEW line and a second header.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("2013;Kent;Essex;"));
    EXPECT_EQ(lines[1], QStringLiteral("2;1;5;Kent;1;Ann Able;W;2;25,33;2,40;15;380;F100;"));
    EXPECT_EQ(lines[5], QStringLiteral("4;1;3;Essex;1;Cat Cole;L;2;7,50;0,00;8;60;F200;"));
}

TEST_F(CountiesTest, SheetNameFromUnsafeTeamNamesStaysInTheFolder) {
    addKentEssex();
    ExecSql(db, QStringLiteral("UPDATE CountyTeam SET TeamName = ? WHERE ID = ?"),
            {QStringLiteral("../../Kent"), kentEntry});
    // The name carries a path separator, the field separator and a line break at once. In the file
    // name only the slash and the line break go; the semicolon stays.
    ExecSql(db, QStringLiteral("UPDATE CountyTeam SET TeamName = ? WHERE ID = ?"),
            {QStringLiteral("Es/sex;\r\nX"), essexEntry});
    const QString folder = tempPath(QStringLiteral("Sheets"));
    QDir().mkpath(folder);
    TKsmCounties c;
    c.SetConnection(db);
    c.FToday = QDate(2013, 7, 1);
    const QString written = c.ExportMatchSheet(1, folder + QStringLiteral("/MB.txt"), true);
    ASSERT_FALSE(written.isEmpty());
    const QFileInfo info(written);
    EXPECT_EQ(info.absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_EQ(info.fileName(), QStringLiteral("....KentEssex;X13MB.txt"));
    EXPECT_TRUE(info.exists());
    // The names do not split fields or lines of the sheet.
    const QList<KsmDelimitedLine> lines =
        KsmSplitDelimited(QString::fromUtf8(ReadFileBytes(written)), QStringLiteral(";"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0].fields, (QStringList{"2013", "../../Kent", "Es/sex;\r\nX", ""}));
    EXPECT_EQ(lines[5].fields.size(), 14);  // 13 fields, each followed by ";"
    EXPECT_EQ(lines[5].fields[3], QStringLiteral("Es/sex;\r\nX"));
    EXPECT_EQ(lines[5].fields[5], QStringLiteral("Cat Cole"));
}

TEST_F(CountiesTest, SheetWithoutSidesHasHeadersOnly) {
    // A single leg without an opposing side is too little to fill the sides, yet the export still
    // succeeds and returns the path.
    addLeg({.match = 4, .leg = 1, .side = 0, .player = 1});
    TKsmCounties c;
    c.SetConnection(db);
    c.FToday = QDate(2014, 3, 1);
    const QString file = tempPath(QStringLiteral("empty.txt"));
    ASSERT_EQ(c.ExportMatchSheet(4, file, false), file);
    EXPECT_EQ(ReadFileBytes(file), QByteArray("2013;;;\r\n<NEW>\r\n2013;;;\r\n"));
}

TEST_F(CountiesTest, SheetFailuresWriteNothing) {
    addKentEssex();
    {
        TKsmCounties c;  // no connection: silently nothing
        EXPECT_TRUE(c.ExportMatchSheet(1, tempPath(QStringLiteral("a.txt")), false).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(tempPath(QStringLiteral("a.txt"))));
        EXPECT_TRUE(prompts().records().isEmpty());
    }
    TKsmCounties c;
    c.SetConnection(db);
    // The folder does not exist, so the file cannot be opened. Unlike the case without a
    // connection, this is reported, with one prompt that names the path.
    const QString file = tempPath(QStringLiteral("missing/folder/b.txt"));
    EXPECT_TRUE(c.ExportMatchSheet(1, file, false).isEmpty());
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(file));
}

} // namespace
