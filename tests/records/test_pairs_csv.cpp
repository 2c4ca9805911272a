/*
 * Checks the CSV export and import of pairs, with files written to and read from a temporary
 * folder. A pair is three lines: a team line starting with 0, then player lines starting with 1
 * and 2. An import reads the lines, stores complete pairs with their players and teams, and hands
 * a summary to a callback whose answer keeps or takes back the whole import. The fixture records
 * that summary in `asked`, and the tests compare it with the rows, joined to text, that the
 * database holds afterwards. Damaged input must cost no more than the pair it belongs to.
 */
#include "RecordsFixture.h"

#include "data/objects/drtObjects_Pairs.h"
#include "support/KsmIdentityCases.h"
#include "support/KsmSeeds.h"

#include <QFileInfo>
#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {
struct PairsCsvTest : RecordsTest {
    TKsmPairs pair() {
        TKsmPairs p;
        p.SetConnection(db);
        return p;
    }
    // Imports the bytes; the import's question is answered with `keep` and
    // its summary kept in `asked`.
    int import(const QByteArray& bytes, const TKsmProgress& progress = {}, bool keep = true) {
        // The same file is overwritten by each call and the recorded summaries are cleared, so
        // what a test reads afterwards speaks of its latest import alone.
        const QString path = tempPath(QStringLiteral("pairs.csv"));
        WriteFileBytes(path, bytes);
        asked.clear();
        return pair().ImportPairsCsv(path, progress, [this, keep](const TKsmImportSummary& s) {
            asked << s.Text();
            return keep;
        });
    }
    // The text is given only if the import asked exactly once. Otherwise the result reads "asked 0
    // times" or the like, which fails the comparison and says why.
    QString summary() const { return asked.size() == 1 ? asked.first() : QStringLiteral("asked %1 times").arg(asked.size()); }
    // Every row of the tables a pairs import writes (and their id counters),
    // columns joined, NULL shown as such.
    QStringList registerState() {
        QStringList rows;
        // The sqlite_sequence table holds the last id given out per table. With it in the
        // snapshot, rows inserted and then deleted again would still show, while a true rollback
        // restores the counters too.
        for (const char* table : {"Pairs", "Players", "Teams", "sqlite_sequence"}) {
            // A fixed order makes two snapshots comparable as plain lists.
            KsmQuery q(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            while (q.next()) {
                QStringList cells{QLatin1String(table)};
                for (int c = 0; c < q.raw().record().count(); ++c)
                    cells << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
                rows << cells.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
    QStringList asked;
    // "first|second|type|team name|display name|team short name" of every pair, in order.
    QStringList pairRows() {
        QStringList rows;
        // The left joins keep a pair whose team or player has no row; its columns just come out
        // empty, as in "A B|C D|0|||". An inner join would drop such a pair from the result and
        // hide it.
        KsmQuery q(db, QStringLiteral("SELECT A.Name AS N1, B.Name AS N2, P.PlayerType, P.TeamName, P.DisplayName, "
                                      "T.ShortName FROM Pairs AS P LEFT JOIN Players AS A ON A.ID = P.Player1 "
                                      "LEFT JOIN Players AS B ON B.ID = P.Player2 LEFT JOIN Teams AS T "
                                      "ON T.ID = P.TeamID ORDER BY P.ID"));
        while (q.next())
            rows << QStringList{q.asString(QStringLiteral("N1")),         q.asString(QStringLiteral("N2")),
                                q.asString(QStringLiteral("PlayerType")), q.asString(QStringLiteral("TeamName")),
                                q.asString(QStringLiteral("DisplayName")), q.asString(QStringLiteral("ShortName"))}
                        .join(QLatin1Char('|'));
        return rows;
    }
    int rowCount(const char* table) {
        // A table name cannot be bound as a parameter, so it is put into the SQL text.
        return count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
};

// After the line kind and the type, a team line has name, display name and short name, and a
// player line has first name, last name, team and team short name. Other tests cut this text at
// "0;0;Riverside" or replace the line starts, so a change here reaches them as well.
const QByteArray kTwoPairs = "0;0;North End;;NEN;\r\n"
                             "1;0;John;Smith;England;ENG;\r\n"
                             "2;0;Alan;Brown;England;ENG;\r\n"
                             "0;0;Riverside;River A;RIV;\r\n"
                             "1;0;Mary;Lee;Wales;WAL;\r\n"
                             "2;0;Ann;Ray;Wales;WAL;\r\n";
} // namespace

// ---- export -----------------------------------------------------------------------

TEST_F(PairsCsvTest, ExportWritesThreeLinesPerPairAndReadsBackTheSame) {
    const int north = addTeam(QStringLiteral("North End"), QStringLiteral("NEN"));
    // Quotes and a semicolon in a name force the export to quote the field, and the import to undo
    // it.
    const int bar = addTeam(QStringLiteral("Bar \"Oche\"; Two"), QStringLiteral("BAR"));
    // Team 2 is England, which is there without being added; the export below writes it by name.
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), 0, 0, 2);
    const int alan = addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"), 1, 0, north);
    const int mary = addPlayer(QStringLiteral("Mary;Ann"), QStringLiteral("O'Neil, Jr"), 1, 0, bar);
    const int p1 = addPair(john, alan, 0, north, QStringLiteral("North End"));  // no display name
    const int p2 = addPair(mary, john, 1, bar, QStringLiteral("Bar \"Oche\"; Two"), QStringLiteral("The Bar"));

    const QString path = tempPath(QStringLiteral("out.csv"));
    std::vector<std::pair<int, int>> progress;
    // The 1 is the type written on the team lines. The first pair is stored with type 0 and still
    // leaves as "0;1;", so it reads back as type 1. The result counts pairs, not lines.
    EXPECT_EQ(pair().ExportPairsCsvToFile(path, {p1, p2}, 1, [&](int i, int n) { progress.emplace_back(i, n); }), 2);
    const QByteArray exported = ReadFileBytes(path);
    // A pair without a display name gets its team's name in that field. Fields holding a quote or
    // a semicolon are quoted and their inner quotes doubled; the comma in "O'Neil, Jr" needs no
    // quoting. Each player line carries the player's own type and team, not the pair's.
    EXPECT_EQ(exported, QByteArray("0;1;North End;North End;NEN;\r\n"
                                   "1;0;John;Smith;England;ENG;\r\n"
                                   "2;1;Alan;Brown;North End;NEN;\r\n"
                                   "0;1;\"Bar \"\"Oche\"\"; Two\";The Bar;BAR;\r\n"
                                   "1;1;\"Mary;Ann\";O'Neil, Jr;\"Bar \"\"Oche\"\"; Two\";BAR;\r\n"
                                   "2;0;John;Smith;England;ENG;\r\n"));
    // Each pair is told before it is written, and the last call sets the bar back to 0.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {0, 2}}));

    // Into an empty register, from exactly that text.
    db = QSqlDatabase();
    db = openSharedDatabase(QStringLiteral("other.ksm"));
    CreateAllCompetitionTables(db);
    // The import counts the lines it read, so two pairs give 6.
    EXPECT_EQ(import(exported), 6);
    // The first pair comes back with "North End" as its display name, although none was stored
    // before the export: the file cannot tell the two cases apart.
    EXPECT_EQ(pairRows(), (QStringList{QStringLiteral("John Smith|Alan Brown|1|North End|North End|NEN"),
                                       QStringLiteral("Mary;Ann O'Neil, Jr|John Smith|1|Bar \"Oche\"; Two|The Bar|BAR")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PlayerType FROM Players WHERE LastName = 'Brown'")).toInt(), 1);
    // The import puts its question through the callback, so no prompt of its own may appear.
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(PairsCsvTest, ExportAsksForTheFileAndStopsWhenCancelled) {
    const int id = addPair(addPlayer(QStringLiteral("A"), QStringLiteral("B")),
                           addPlayer(QStringLiteral("C"), QStringLiteral("D")), 0, 2, QStringLiteral("England"));
    const QString folder = tempPath();

    // No answer has been queued, so the file dialog counts as cancelled and nothing is exported.
    EXPECT_EQ(pair().ExportPairsCsv(QStringLiteral("ExpPairsMen.csv"), folder, {id}, 0), 0);  // cancelled
    ASSERT_EQ(prompts().records().size(), 1);
    const ksm::FileDialogRequest& r = prompts().records().first().file;
    EXPECT_EQ(r.kind, ksm::FileDialogKind::Save);
    EXPECT_EQ(r.caption, QStringLiteral("Export pairs to CSV file"));
    EXPECT_EQ(r.directory, folder);
    EXPECT_EQ(r.fileName, QStringLiteral("ExpPairsMen.csv"));
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("csv"));
    EXPECT_TRUE(r.filter.contains(QStringLiteral("*.csv")) && r.filter.contains(QStringLiteral("*.txt")));

    const QString path = tempPath(QStringLiteral("chosen.csv"));
    // The queued path answers the next file dialog.
    prompts().answerFile(path);
    EXPECT_EQ(pair().ExportPairsCsv(QStringLiteral("ExpPairsMen.csv"), folder, {id}, 0), 1);
    // Players without a team are written as "No Team" with an empty short name. The pair has no
    // display name, so England stands twice.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("0;0;England;England;ENG;\r\n1;0;A;B;No Team;;\r\n2;0;C;D;No Team;;\r\n"));
}

TEST_F(PairsCsvTest, ExportFailuresAreReported) {
    const int id = addPair(addPlayer(QStringLiteral("A"), QStringLiteral("B")),
                           addPlayer(QStringLiteral("C"), QStringLiteral("D")), 0, 2, QStringLiteral("England"));
    const QString path = tempPath(QStringLiteral("out.csv"));

    EXPECT_EQ(pair().ExportPairsCsv(QStringLiteral("x.csv"), tempPath(), {}, 0), 0);
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("List empty, nothing to export !")});

    // A pair that is gone is reported and left out; the others are written.
    prompts().clear();
    // The missing pair comes first in the list, hence "pair number 1" in the message. It is not
    // counted in the result and leaves no partial lines: the file has the three lines of the other
    // pair.
    EXPECT_EQ(pair().ExportPairsCsvToFile(path, {id + 7, id}, 0), 1);
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Error exporting pair  (pair number 1)")});
    EXPECT_EQ(ReadFileBytes(path).count('\n'), 3);

    prompts().clear();
    EXPECT_EQ(pair().ExportPairsCsvToFile(tempPath(QStringLiteral("no/such/folder/out.csv")), {id}, 0), 0);
    ASSERT_EQ(prompts().texts().size(), 1);
    // Just the start of the message is compared, which leaves its remaining words free.
    EXPECT_TRUE(prompts().lastText().startsWith(QStringLiteral("Cannot create file")));
}

// ---- import -----------------------------------------------------------------------

TEST_F(PairsCsvTest, ImportStoresPairsWithTheirPlayersAndTeams) {
    std::vector<std::pair<int, int>> progress;
    EXPECT_EQ(import(kTwoPairs, [&](int i, int n) { progress.emplace_back(i, n); }), 6);
    EXPECT_EQ(pairRows(), (QStringList{QStringLiteral("John Smith|Alan Brown|0|North End||NEN"),
                                       QStringLiteral("Mary Lee|Ann Ray|0|Riverside|River A|RIV")}));
    // The bar is told from the start, forward only, and ends full.
    constexpr int steps = TKsmImportProgress::kSteps;
    ASSERT_GE(progress.size(), 2u);
    // The bar counts in fixed steps and not in lines, so its maximum is the same whatever the
    // length of the file.
    EXPECT_EQ(progress.front(), std::make_pair(0, steps));
    EXPECT_EQ(progress.back(), std::make_pair(steps, steps));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(summary(), QStringLiteral("2 pairs imported, 0 skipped as already there, 0 failed"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players P JOIN Teams T ON T.ID = P.Team "
                                   "WHERE T.Name = 'Wales'")),
              2);
    // England is named by two player lines and was there before the import; both must find that
    // row instead of adding another.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name = 'England'")), 1);
    // The table was empty, so the two pairs took the numbers 1 and 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(Entry) FROM Pairs")).toInt(), 2);
}

TEST_F(PairsCsvTest, ImportRefusesFilesThatAreNotPairsFiles) {
    // The first line decides. These begin with a type of 6, a player line, a type of 12, a blank
    // line and plain text. The 12 catches a check that looks at one digit only. Type 5 is still
    // accepted, as a later test shows.
    const char* files[] = {
        "0;6;North End;;NEN;\r\n1;0;John;Smith;England;ENG;\r\n2;0;Alan;Brown;England;ENG;\r\n",
        "1;0;John;Smith;England;ENG;\r\n2;0;Alan;Brown;England;ENG;\r\n",
        "0;12;North End;;NEN;\r\n",
        "\r\n0;0;North End;;NEN;\r\n",
        "North End;John;Smith\r\n",
    };
    for (const char* text : files) {
        prompts().clear();
        EXPECT_EQ(import(QByteArray(text)), 0) << text;
        EXPECT_EQ(prompts().texts(),
                  QStringList{QStringLiteral("The file is not a legal Ksm pairs import file. Import aborted.")})
            << text;
    }
    // A refused file must not leave anything behind, not even the rows of its well-formed lines.
    EXPECT_EQ(rowCount("Pairs") + rowCount("Players"), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name = 'North End'")), 0);

    prompts().clear();
    EXPECT_EQ(import(QByteArray()), 0);
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("File is empty !")});
    prompts().clear();
    EXPECT_EQ(pair().ImportPairsCsv(tempPath(QStringLiteral("missing.csv"))), 0);
    // A file that does not exist gives 0 without a message, unlike an empty one.
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(PairsCsvTest, ImportKeepsWhatTheFileDoesNotCarry) {
    const int north = addTeam(QStringLiteral("North End"), QStringLiteral("NEN"), 2, 3);
    // John starts with type 4 in North End. The file gives him type 0 and England, so the import
    // has to change this row, not merely find it.
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), 4, 0, north);
    ExecSql(db, QStringLiteral("UPDATE Players SET Player = 'BDO-1', Soundfile = 'john.wav', Paid = 0, Suf = 'Jr', "
                               "Entry = 17 WHERE ID = ?"),
            {john});

    // Names are in capitals and the short names are empty: the search has to ignore case, and an
    // empty field must not wipe a stored value.
    EXPECT_EQ(import("0;0;NORTH END;;;\r\n"
                     "1;0;JOHN;SMITH;England;;\r\n"
                     "2;0;Alan;Brown;North End;;\r\n"),
              3);
    // The team keeps its division, county class and short name.
    KsmQuery t(db, QStringLiteral("SELECT COUNT(*) AS N, MAX(County) AS C, MAX(iDiv) AS D, MAX(ShortName) AS S "
                                  "FROM Teams WHERE Name = 'North End' COLLATE NOCASE"));
    ASSERT_TRUE(t.next());
    // The count ignores case, so a second team "NORTH END" would make it 2.
    EXPECT_EQ(t.asInt(QStringLiteral("N")), 1);
    EXPECT_EQ(t.asInt(QStringLiteral("C")), 2);
    EXPECT_EQ(t.asInt(QStringLiteral("D")), 3);
    EXPECT_EQ(t.asString(QStringLiteral("S")), QStringLiteral("NEN"));
    // The player is the same row and keeps the fields the file has no place for.
    EXPECT_EQ(rowCount("Players"), 2);
    KsmQuery p(db, QStringLiteral("SELECT * FROM Players WHERE ID = ?"), {john});
    ASSERT_TRUE(p.next());
    // The row was found without regard to case, but it takes over the spelling of the file.
    EXPECT_EQ(p.asString(QStringLiteral("Name")), QStringLiteral("JOHN SMITH"));
    EXPECT_EQ(p.asInt(QStringLiteral("PlayerType")), 0);
    EXPECT_EQ(p.asInt(QStringLiteral("Team")), 2);  // England
    EXPECT_EQ(p.asString(QStringLiteral("Player")), QStringLiteral("BDO-1"));
    EXPECT_EQ(p.asString(QStringLiteral("Soundfile")), QStringLiteral("john.wav"));
    EXPECT_FALSE(p.asBool(QStringLiteral("Paid")));
    EXPECT_EQ(p.asString(QStringLiteral("Suf")), QStringLiteral("Jr"));
    // His number 17 was one of type 4: among the men he takes the next.
    EXPECT_EQ(p.asInt(QStringLiteral("Entry")), 1);
    // John's line comes first and takes number 1 of type 0, so Alan gets 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Entry FROM Players WHERE Name = 'Alan Brown'")).toInt(), 2);
    // The pair points to the row that was there before, so other references to John's id stay
    // valid.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Player1 FROM Pairs")).toInt(), john);
    EXPECT_EQ(summary(), QStringLiteral("1 pair imported, 0 skipped as already there, 0 failed\r\n"
                                        "1 player changed type and took the next entry number of the new type."));
}

// A player of the register who keeps his type keeps his number; one who
// changes it takes the next of the new type, so no two players of a type
// share a number.
TEST_F(PairsCsvTest, APlayerWhoChangesTypeTakesTheNextNumberOfTheNewType) {
    const int chloe = addPlayer(QStringLiteral("Chloé"), QStringLiteral("Dubois-Lefèvre"), 0, 6);
    const int mary = addPlayer(QStringLiteral("Mary"), QStringLiteral("Jones"), 1, 6);
    const int yuri = addPlayer(QStringLiteral("Yuri"), QStringLiteral("Vasnetsov"), 0, 3);
    // The type on the team line is the pair's and does not touch the players, who take the one on
    // their own lines. These lines also lack the final semicolon and are still complete.
    EXPECT_EQ(import("0;5;Darts & Dragons;Dubois/Vasnetsov;D&D\r\n"
                     "1;1;Chloé;Dubois-Lefèvre;Darts & Dragons;D&D\r\n"
                     "2;0;Yuri;Vasnetsov;Darts & Dragons;D&D\r\n"),
              3);
    // Gives "type/entry", so one comparison covers both values.
    const auto entryOf = [this](int id) {
        return scalar(QStringLiteral("SELECT PlayerType || '/' || Entry FROM Players WHERE ID = ?"), {id}).toString();
    };
    // Mary holds 6, the highest number of type 1, so Chloé gets 7. Keeping her old 6 would have
    // given the two the same number.
    EXPECT_EQ(entryOf(chloe), QStringLiteral("1/7"));
    EXPECT_EQ(entryOf(mary), QStringLiteral("1/6"));
    // Yuri's type is unchanged, so his number is not touched, even though his team is.
    EXPECT_EQ(entryOf(yuri), QStringLiteral("0/3"));
    EXPECT_EQ(summary(), QStringLiteral("1 pair imported, 0 skipped as already there, 0 failed\r\n"
                                        "1 player changed type and took the next entry number of the new type."));
}

TEST_F(PairsCsvTest, ImportSkipsPairsAlreadyStoredInEitherOrder) {
    const int mary = addPlayer(QStringLiteral("Mary"), QStringLiteral("Lee"));
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Ray"));
    // Stored as Ann and Mary, while the file has Mary first.
    addPair(ann, mary);
    // The first pair is in the file twice (once in the other order): it is
    // stored once.
    const QByteArray swapped = "0;0;North End;;NEN;\r\n"
                               "1;0;Alan;Brown;England;ENG;\r\n"
                               "2;0;John;Smith;England;ENG;\r\n";
    // The file is the two pairs, then the first one again, then that one with its players swapped:
    // 6 + 3 + 3 lines. Skipped pairs still count in the 12, because the result is lines read and
    // not pairs stored.
    EXPECT_EQ(import(kTwoPairs + kTwoPairs.left(kTwoPairs.indexOf("0;0;Riverside")) + swapped), 12);
    // The pair that was already there keeps its empty team; the file's Riverside is not written
    // into it.
    EXPECT_EQ(pairRows(), (QStringList{QStringLiteral("Ann Ray|Mary Lee|0|||"),
                                       QStringLiteral("John Smith|Alan Brown|0|North End||NEN")}));
}

TEST_F(PairsCsvTest, APairOfOnePlayerIsNotStored) {
    // The same name in another case is the same player.
    EXPECT_EQ(import("0;0;Solo;;SOL;\r\n"
                     "1;0;Ann;Lee;Wales;WAL;\r\n"
                     "2;0;ann;LEE;Wales;WAL;\r\n"
                     "0;0;Duo;;DUO;\r\n"
                     "1;0;Tom;Hill;Wales;WAL;\r\n"
                     "2;0;Ann;Lee;Wales;WAL;\r\n"),
              6);
    EXPECT_EQ(pairRows(), QStringList{QStringLiteral("Tom Hill|Ann Lee|0|Duo||DUO")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE Player1 = Player2")), 0);
}

TEST_F(PairsCsvTest, ImportOfAWomensListStoresWomensPairs) {
    QByteArray women = kTwoPairs;
    // Just the type after each line kind changes. The replacements do not disturb one another,
    // because none of them produces text that a later one looks for.
    women.replace("0;0;", "0;1;").replace("1;0;", "1;1;").replace("2;0;", "2;1;");
    EXPECT_EQ(import(women), 6);
    // The pairs take their type from the team lines, the four players from their own lines, so
    // both have to be checked.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE PlayerType = 1")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE PlayerType = 1")), 4);
}

// A player line of the wrong shape leaves its pair out: none of the pair's
// lines stores anything, and each is named.
TEST_F(PairsCsvTest, ImportLeavesPairsWithMalformedPlayerLinesOut) {
    EXPECT_EQ(import("0;0;North End;;NEN;\r\n"
                     "1;0;John;Smith;England;\r\n"            // five fields
                     "2;0;Alan;Brown;England;ENG;\r\n"
                     "0;0;Riverside;;RIV;\r\n"
                     "1;0;Mary;Lee;Wales;WAL;extra;\r\n"      // seven fields
                     "2;0;Ann;Ray;Wales;WAL;\r\n"
                     "0;0;Hilltop;;HIL;\n"
                     "1;0;Tom;Hill;Wales;WAL\n"               // no final ";": still six fields
                     "2;0;;;Wales;WAL;\n"                     // no name
                     "2;0;Sam;Hill;Wales;WAL;\n"
                     "0;0;Lowfield;;LOW;\n"
                     "1;0;Eve;Low;Wales;WAL;\n"
                     "2;0;Ned;Low;Wales;WAL;\n"
                     "\n"),
              14);
    EXPECT_EQ(pairRows(), QStringList{QStringLiteral("Eve Low|Ned Low|0|Lowfield||LOW")});
    // Tom Hill's line was in order, yet he is not stored: nothing of a pair may be written before
    // its second player line has been accepted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), 2);
    // The same holds for the teams, although their own lines were good.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name IN ('North End', 'Riverside', 'Hilltop')")), 0);
    // Failures are counted by line: three pairs are left out, but six lines are named. Once a pair
    // has failed, a player line that follows belongs to no pair and is reported separately.
    EXPECT_EQ(summary(), QStringLiteral("1 pair imported, 0 skipped as already there, 6 failed\r\n"
                                        "Line 2: 5 fields, a player line has 6; its pair was left out.\r\n"
                                        "Line 3: a player line outside a pair.\r\n"
                                        "Line 5: 7 fields, a player line has 6; its pair was left out.\r\n"
                                        "Line 6: a player line outside a pair.\r\n"
                                        "Line 9: no name; its pair was left out.\r\n"
                                        "Line 10: a player line outside a pair."));
}

// A player line belongs to the pair being read or fails: after a pair was
// left out, its player lines store nothing, nor does a second player line
// with no first before it, nor a player line before any team line.
TEST_F(PairsCsvTest, APlayerLineOutsideAPairStoresNothing) {
    const QByteArray good = "0;0;North End;;NEN;\r\n1;0;John;Smith;England;ENG;\r\n2;0;Alan;Brown;England;ENG;\r\n";
    // The good pair comes twice: the second time it is already there.
    const struct {
        const char* name;
        QByteArray pair;
        const char* failures;
        int again;  // the line of the second good pair
    } cases[] = {
        {"a broken team line", "0;0;\"Hilltop;;HIL;\r\n1;0;Never;Stored;Wales;WAL;\r\n2;0;Not;Either;Wales;WAL;\r\n",
         "Line 4: a quote is not closed; its pair was left out.\r\nLine 5: a player line outside a pair.\r\n"
         "Line 6: a player line outside a pair.", 7},
        {"a broken first player", "0;0;Hilltop;;HIL;\r\n1;0;\"Tom;Hill;Wales;WAL;\r\n2;0;Never;Stored;Wales;WAL;\r\n",
         "Line 5: a quote is not closed; its pair was left out.\r\nLine 6: a player line outside a pair.", 7},
        {"a second player without a first", "0;0;Hilltop;;HIL;\r\n2;0;Never;Stored;Wales;WAL;\r\n",
         "Line 5: a second player with no first before it; its pair was left out.", 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the good pair would still be stored from the case before, and its first
        // copy would be skipped too.
        ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
        ExecSql(db, QStringLiteral("DELETE FROM Players"));
        import(good + c.pair + good);
        // A skipped pair is named by its team line: 7 after three damaged lines, 6 after two.
        // Skipped pairs are listed before the failures, even with a higher line number. The arg
        // calls fill %1, %2 and %3 by number, not by their place in the text.
        EXPECT_EQ(summary(), QStringLiteral("1 pair imported, 1 skipped as already there, %1 failed\r\n"
                                            "Line %3: John Smith/Alan Brown, already there.\r\n%2")
                                 .arg(QString::fromLatin1(c.failures).count(QStringLiteral("Line ")))
                                 .arg(QLatin1String(c.failures))
                                 .arg(c.again));
        EXPECT_EQ(pairRows(), QStringList{QStringLiteral("John Smith|Alan Brown|0|North End||NEN")});
        // Only John and Alan; a third row would be a player taken from an orphaned line.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), 2);
    }
    // Before any team line: the file is refused as no pairs file, so the
    // case is a player line after the last pair's team line was broken.
    ExecSql(db, QStringLiteral("DELETE FROM Players"));
    import(good + "0;0;\"Late;;LAT;\r\n1;0;Never;Stored;Wales;WAL;\r\n");
    // His team line was broken, so he has no pair to belong to and must not be stored.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE FirstName = 'Never'")), 0);
}

// A pair whose player lines stop short (the next pair's team line or the
// end of the file comes first) is left out, counted as failed and named by
// its last line; the pairs around it are read as usual.
TEST_F(PairsCsvTest, APairCutShortFailsAndIsNamed) {
    const QByteArray first = "0;0;North End;;NEN;\r\n1;0;John;Smith;England;ENG;\r\n2;0;Alan;Brown;England;ENG;\r\n";
    const QByteArray last = "0;0;Riverside;River A;RIV;\r\n1;0;Mary;Lee;Wales;WAL;\r\n2;0;Ann;Ray;Wales;WAL;\r\n";
    const struct {
        const char* name;
        QByteArray file;
        const char* failures;
    } cases[] = {
        {"its second player missing", first + "0;0;Hilltop;;HIL;\r\n1;0;Tom;Hill;Wales;WAL;\r\n" + last,
         "Line 5: no second player line follows; its pair was left out."},
        {"its second player missing at the end", first + last + "0;0;Hilltop;;HIL;\r\n1;0;Tom;Hill;Wales;WAL;\r\n\r\n",
         "Line 8: no second player line follows; its pair was left out."},
        {"no player lines at all", first + "0;0;Hilltop;;HIL;\r\n" + last,
         "Line 4: no player lines follow; its pair was left out."},
        {"no player lines at the end", first + last + "0;0;Hilltop;;HIL;",
         "Line 7: no player lines follow; its pair was left out."},
        {"a first player twice",
         first + "0;0;Hilltop;;HIL;\r\n1;0;Tom;Hill;Wales;WAL;\r\n1;0;Sam;Hill;Wales;WAL;\r\n"
                 "2;0;Ned;Hill;Wales;WAL;\r\n" + last,
         "Line 6: a first player line where the second was due; its pair was left out.\r\n"
         "Line 7: a player line outside a pair."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
        ExecSql(db, QStringLiteral("DELETE FROM Players"));
        import(c.file);
        // The number of failures is taken from the expected text by counting "Line ", so the two
        // cannot drift apart when a case is added.
        EXPECT_EQ(summary(), QStringLiteral("2 pairs imported, 0 skipped as already there, %1 failed\r\n%2")
                                 .arg(QString::fromLatin1(c.failures).count(QStringLiteral("Line ")))
                                 .arg(QLatin1String(c.failures)));
        // The pairs on both sides of the damage are there in full and in order, whichever case
        // ran.
        EXPECT_EQ(pairRows(), (QStringList{QStringLiteral("John Smith|Alan Brown|0|North End||NEN"),
                                           QStringLiteral("Mary Lee|Ann Ray|0|Riverside|River A|RIV")}));
        // Tom, Sam and Ned all share this last name, so one query covers the players of every
        // damaged pair.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE LastName = 'Hill'")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name = 'Hilltop'")), 0);
    }
}

// A damaged pairs file that names a player of the register: the good lines
// are read as UTF-8 whatever the damage, so the player is found by his name
// and no garbled double of him is made.
TEST_F(PairsCsvTest, ADamagedFileMakesNoGarbledDoubleOfARegisterPlayer) {
    const int ase = addPlayer(QStringLiteral("Åse"), QStringLiteral("Ødegaard"), 1, 4);
    // The fixed seed gives the same junk on every run, so a failure can be repeated.
    std::mt19937 random(99);
    QByteArray junk(2000, Qt::Uninitialized);
    // Keeping the low eight bits allows any byte, including line breaks, quotes and semicolons, so
    // the junk may fall into many lines.
    for (char& b : junk) b = static_cast<char>(random() & 0xFF);
    import("0;1;Nordlys;Ødegaard/Sørensen;NOR;\r\n"
           "1;1;Åse;Ødegaard;Nordlys;NOR;\r\n"
           "2;1;Ærling;Sørensen;Nordlys;NOR;\r\n" +
           junk + "\r\n0;1;Haworth;;HAW;\r\n1;1;Zoë;Brontë;Haworth;HAW;\r\n2;1;Åse;Ødegaard;Haworth;HAW;\r\n");
    // Åse stands before and after the junk. If the damage made the reader switch to a Windows code
    // page, her name would decode to other letters and not match the register.
    EXPECT_EQ(pairRows(), (QStringList{QStringLiteral("Åse Ødegaard|Ærling Sørensen|1|Nordlys|Ødegaard/Sørensen|NOR"),
                                       QStringLiteral("Zoë Brontë|Åse Ødegaard|1|Haworth||HAW")}));
    // Åse, Ærling and Zoë; the junk itself must not produce a player.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID FROM Players WHERE Name = ?"), {QStringLiteral("Åse Ødegaard")}).toInt(),
              ase);
}

TEST_F(PairsCsvTest, AnUnclosedQuoteLeavesItsPairOutAndTheNextPairsAreRead) {
    // The quote is left open once in the first line of the pair and once in its last. In the first
    // case two player lines are orphaned by it, in the second none.
    const struct {
        int line;
        QByteArray pair;  // the second pair, one of its lines damaged
    } cases[] = {
        {4, "0;0;\"Hilltop;;HIL;\r\n1;0;Tom;Hill;Wales;WAL;\r\n2;0;Sam;Hill;Wales;WAL;\r\n"},
        {6, "0;0;Hilltop;;HIL;\r\n1;0;Tom;Hill;Wales;WAL;\r\n2;0;\"Sam;Hill;Wales;WAL;\r\n"},
    };
    // The player lines after a broken team line belong to no pair.
    const auto after = [](int line) {
        // Only the broken team line leaves player lines behind it, which makes three failures
        // instead of one.
        return line == 4 ? QStringLiteral("\r\nLine 5: a player line outside a pair.\r\n"
                                          "Line 6: a player line outside a pair.")
                         : QString();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
        // Prompts of an earlier round must not count in the check that this import shows none.
        prompts().clear();
        // The quote would reach into the next pair, up to the quote before "Ann".
        EXPECT_EQ(import("0;0;North End;;NEN;\r\n1;0;John;Smith;England;ENG;\r\n2;0;Alan;Brown;England;ENG;\r\n" +
                         c.pair +
                         "0;0;Riverside;River A;RIV;\r\n1;0;Mary;Lee;Wales;WAL;\r\n2;0;\"Ann\";Ray;Wales;WAL;\r\n"),
                  9);
        // The quote has to end with its line. Carried on to the next quote, it would swallow the
        // team line of Riverside and Mary's line. The properly quoted "Ann" is read without its
        // quotes.
        EXPECT_EQ(pairRows(), (QStringList{QStringLiteral("John Smith|Alan Brown|0|North End||NEN"),
                                           QStringLiteral("Mary Lee|Ann Ray|0|Riverside|River A|RIV")}));
        EXPECT_TRUE(prompts().records().isEmpty());  // the caller asks
        EXPECT_EQ(summary(), QStringLiteral("2 pairs imported, 0 skipped as already there, %1 failed\r\n"
                                            "Line %2: a quote is not closed; its pair was left out.%3")
                                 .arg(c.line == 4 ? 3 : 1)
                                 .arg(c.line)
                                 .arg(after(c.line)));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE LastName = 'Hill'")), 0);
    }
}

TEST_F(PairsCsvTest, ImportReadsOldWindowsFiles) {
    // These bytes are not valid UTF-8, so the file is read as Windows-1252, where 8A is "Š"; in
    // Latin-1 it would be a control character. The literal is split after \x8A because the "a"
    // that follows would otherwise be taken as another hex digit.
    EXPECT_EQ(import("0;0;Caf\xE9 Bar;;CAF;\r\n"
                     "1;0;Jos\xE9;M\xFCller;Caf\xE9 Bar;CAF;\r\n"
                     "2;0;\x8A" "arka;Nov\xE1;Caf\xE9 Bar;CAF;\r\n"),
              3);
    EXPECT_EQ(pairRows(), QStringList{QStringLiteral("José Müller|Šarka Nová|0|Café Bar||CAF")});
}

TEST_F(PairsCsvTest, APairWithoutTeamTravelsWithoutOne) {
    const int id = addPair(addPlayer(QStringLiteral("A"), QStringLiteral("B")),
                           addPlayer(QStringLiteral("C"), QStringLiteral("D")));
    const QString path = tempPath(QStringLiteral("out.csv"));
    ASSERT_EQ(pair().ExportPairsCsvToFile(path, {id}, 0), 1);
    const QByteArray exported = ReadFileBytes(path);
    // Without a team all three name fields are empty, but the separators stay, so the line is
    // still recognised as a team line.
    EXPECT_TRUE(exported.startsWith("0;0;;;;\r\n"));
    // The players stay in the register; only the pair goes, because otherwise the import would
    // skip it as already there.
    ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
    const int teams = rowCount("Teams");
    EXPECT_EQ(import(exported), 3);
    EXPECT_EQ(pairRows(), QStringList{QStringLiteral("A B|C D|0|||")});
    // The player lines say "No Team", and that must not add a team row either.
    EXPECT_EQ(rowCount("Teams"), teams);  // no team without a name
}

TEST_F(PairsCsvTest, AFailedImportStoresNothing) {
    // The second pair cannot be stored: the players and teams of the first
    // are taken back with it.
    ExecSql(db, QStringLiteral("CREATE TRIGGER NoRiverside BEFORE INSERT ON Pairs WHEN NEW.TeamName = 'Riverside' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Riverside is the second pair, so the first one has been written when the trigger strikes. In
    // SQLite, ABORT undoes only the failing statement and leaves the transaction open, so the
    // import has to roll back the rest itself before the error reaches the caller.
    EXPECT_THROW(import(kTwoPairs), DbError);
    EXPECT_EQ(rowCount("Pairs") + rowCount("Players"), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name IN ('North End', 'Riverside')")), 0);
    // A transaction left open would take in whatever is written next on this connection.
    EXPECT_FALSE(KsmTransaction::inTransaction(db));
}

// Lines of random bytes, control characters or bytes that do not decode
// fail like an unclosed quote: named, their pair left out; refused, the
// import leaves every table it writes as it was.
TEST_F(PairsCsvTest, DamagedLinesFailAndARefusedImportLeavesTheRegisterAsItWas) {
    const int north = addTeam(QStringLiteral("North End"), QStringLiteral("NEN"), 2, 3);
    const struct {
        const char* name;
        QByteArray line;  // stands for the second pair's line 5
        const char* why;
    } cases[] = {
        // Among UTF-8 lines the first bytes already do not decode.
        {"random bytes", "\xd7\x1f\x93;\x04\xbe\xc8\xff;\x88\x15\x0e\xa9;\xf3\x91\x7f\x1c\xb0;", "text that cannot be read"},
        {"a control character", "1;0;Tom\x02;Hill;Wales;WAL;", "a control character"},
        {"text that does not decode", "1;0;Tom;H\xc3\xbcll\xff;Wales;WAL;", "text that cannot be read"},
    };
    for (const auto& c : cases) {
        // Each damage is run twice, first with the question refused and then with it kept.
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (keep ? ", kept" : ", refused"));
            ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
            ExecSql(db, QStringLiteral("DELETE FROM Players"));
            // Teams added by a kept run have ids above North End, so this removes them and leaves
            // those that were there before.
            ExecSql(db, QStringLiteral("DELETE FROM Teams WHERE ID > ?"), {north});
            // A kept run renames the team to "north end" and its short name to "NEW", which would
            // spoil the next round.
            ExecSql(db, QStringLiteral("UPDATE Teams SET Name = 'North End', ShortName = 'NEN' WHERE ID = ?"), {north});
            // Taken after the cleaning, so it describes exactly what the import finds.
            const QStringList before = registerState();
            // A UTF-8 line keeps the file UTF-8 for the undecodable case.
            const QByteArray file = "0;0;north end;;NEW;\r\n1;0;J\xc3\xb6rg;Smith;England;ENG;\r\n"
                                    "2;0;Alan;Brown;England;ENG;\r\n0;0;Hilltop;;HIL;\r\n" +
                                    c.line + "\r\n2;0;Sam;Hill;Wales;WAL;\r\n";
            // A refused import reports 0 lines, although all six were read before the question was
            // asked.
            EXPECT_EQ(import(file, {}, keep), keep ? 6 : 0);
            // The text is the same for both answers, since the summary is complete before the
            // caller decides.
            EXPECT_EQ(summary(), QStringLiteral("1 pair imported, 0 skipped as already there, 2 failed\r\nLine 5: %1; its pair was left out.\r\n"
                                                "Line 6: a player line outside a pair.")
                                     .arg(QLatin1String(c.why)));
            EXPECT_FALSE(KsmTransaction::inTransaction(db));
            if (!keep) {
                // This also covers changes to existing rows, such as the new spelling of North
                // End, and the id counters.
                EXPECT_EQ(registerState(), before);
                continue;
            }
            // A short name given in the file replaces the stored one, unlike an empty one. The "ö"
            // shows that the file was still read as UTF-8 despite the damaged line.
            EXPECT_EQ(pairRows(), QStringList{QStringLiteral("Jörg Smith|Alan Brown|0|north end||NEW")});
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE LastName = 'Hill'")), 0);
        }
    }
}

// A pair is its two players in either order: a file of Ash/Birch, Birch/Ash
// and Elm/Fox, where Ash/Birch is stored, adds Elm/Fox alone, and its words
// account for all three, naming the two already there.
TEST_F(PairsCsvTest, APairInEitherOrderIsThePairStoredAndEveryPairIsAccountedFor) {
    const int ash = SeedPlayer(db, QStringLiteral("Ash"), QStringLiteral("Lee"), {.Team = 1, .PlayerType = 0});
    const int birch = SeedPlayer(db, QStringLiteral("Birch"), QStringLiteral("Ray"), {.Team = 1, .PlayerType = 0});
    // The stored pair has another display name and no team, so only its players can identify it as
    // the one in the file.
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamName, DisplayName, Entry) "
                               "VALUES (?, ?, 0, '', 'Trees', 1)"),
            {ash, birch});
    EXPECT_EQ(import("0;0;Oaks;;OAK;\r\n1;0;Ash;Lee;England;ENG;\r\n2;0;Birch;Ray;England;ENG;\r\n"
                     "0;0;Oaks;;OAK;\r\n1;0;Birch;Ray;England;ENG;\r\n2;0;Ash;Lee;England;ENG;\r\n"
                     "0;0;Oaks;;OAK;\r\n1;0;Elm;Fox;England;ENG;\r\n2;0;Fox;Elm;England;ENG;\r\n"),
              9);
    // Each skipped pair is named by its team line and with its players in the order of the file,
    // so the second reads "Birch Ray/Ash Lee", although it is stored the other way round.
    EXPECT_EQ(summary(), QStringLiteral("1 pair imported, 2 skipped as already there, 0 failed\r\n"
                                        "Line 1: Ash Lee/Birch Ray, already there.\r\n"
                                        "Line 4: Birch Ray/Ash Lee, already there."));
    // The seeded pair and Elm/Fox.
    EXPECT_EQ(rowCount("Pairs"), 2);
    // Elm Fox and Fox Elm are two different players: first and last name do not change places as
    // the two halves of a pair do.
    EXPECT_EQ(pairRows().last(), QStringLiteral("Elm Fox|Fox Elm|0|Oaks||OAK"));
}

// A pairs file carries no suffix: each of its players is the first register
// player of his name, whatever suffix that one has, and keeps it.
TEST_F(PairsCsvTest, APairsFilePlayerIsTheFirstOfHisNameAndKeepsHisSuffix) {
    // The cases are shared data: each has a player as the register holds him and a name as a file
    // gives it. The tables are emptied for each, so no player of an earlier case can be found
    // first.
    for (const KsmIdentityCase& c : KsmIdentityCases()) {
        SCOPED_TRACE(c.What);
        ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
        ExecSql(db, QStringLiteral("DELETE FROM Players"));
        const int reg = SeedPlayer(db, {.Name = c.RegName(), .FirstName = QString::fromUtf8(c.RegFirst),
                                        .LastName = QString::fromUtf8(c.RegLast), .Team = 1, .PlayerType = 0,
                                        .Suf = QString::fromUtf8(c.RegSuffix)});
        import(QStringLiteral("0;0;Duo;;DUO;\r\n1;0;%1;%2;England;ENG;\r\n2;0;Zed;Zane;England;ENG;\r\n")
                   .arg(QString::fromUtf8(c.First), QString::fromUtf8(c.Last))
                   .toUtf8());
        EXPECT_EQ(summary(), QStringLiteral("1 pair imported, 0 skipped as already there, 0 failed"));
        // The register player and Zed, who is new each time. A third row would mean that the
        // suffix had kept the first from being recognised.
        EXPECT_EQ(rowCount("Players"), 2);
        EXPECT_EQ(KsmSuffixesOfName(db, c), c.SuffixesAfter(true));
        // The pair has to point to the seeded row itself, not to another player of the same name.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pairs WHERE Player1 = ?"), {reg}), 1);
        // COALESCE turns a missing suffix into an empty text, so NULL and '' compare alike with a
        // case that has none.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(Suf, '') FROM Players WHERE ID = ?"), {reg}).toString(),
                  QString::fromUtf8(c.RegSuffix));
    }
}
