#include "RegisterFixture.h"

#include "data/objects/drtObjects_Players.h"

#include <QFileInfo>
#include <random>
#include <utility>
#include <vector>

namespace {
struct PlayerCsvTest : RegisterTest {
    TKsmPlayer player() {
        TKsmPlayer p;
        p.SetConnection(db);
        return p;
    }
    // Imports the bytes; the import's question is answered with `keep` and
    // its summary kept in `asked`.
    int import(const QByteArray& bytes, const TKsmProgress& progress = {}, bool keep = true) {
        const QString path = tempPath(QStringLiteral("in.csv"));
        WriteFileBytes(path, bytes);
        asked.clear();
        return player().ImportPlayersCsv(path, 0, progress, [this, keep](const TKsmImportSummary& s) {
            asked << s.Text();
            return keep;
        });
    }
    // The summary the last import asked about.
    QString summary() const { return asked.size() == 1 ? asked.first() : QStringLiteral("asked %1 times").arg(asked.size()); }
    // Every row of a table, columns joined, NULL shown as such.
    QStringList tableRows(const QString& table) {
        QStringList rows;
        KsmQuery q(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.raw().record().count(); ++c)
                cells << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // What a player import may write: players, teams and their id counters.
    QStringList registerState() {
        return tableRows(QStringLiteral("Players")) + tableRows(QStringLiteral("Teams")) +
               tableRows(QStringLiteral("sqlite_sequence"));
    }
    QStringList asked;
    // What an import told its bar: (position, count) in order.
    struct Progress {
        std::vector<std::pair<int, int>> calls;
        TKsmProgress callback() {
            return [this](int position, int count) { calls.emplace_back(position, count); };
        }
        // The bar is told from 0, forward only, and ends full (told again
        // full between the steps that store the import).
        bool runsFromEmptyToFull() const {
            constexpr int n = TKsmImportProgress::kSteps;
            if (calls.size() < 2 || calls.front() != std::make_pair(0, n) || calls.back() != std::make_pair(n, n))
                return false;
            for (size_t i = 1; i < calls.size(); ++i)
                if (calls[i].second != n || (calls[i].first <= calls[i - 1].first && calls[i].first != n)) return false;
            return true;
        }
    };
    // "First Last|Team|Short|Suffix|Type" of every player, by name.
    QStringList registerRows() {
        QStringList rows;
        KsmQuery q(db,
                   QStringLiteral("SELECT P.Name, T.Name AS TeamName, T.ShortName, P.Suf, P.PlayerType "
                                  "FROM Players AS P LEFT JOIN Teams AS T ON P.Team = T.ID ORDER BY P.Name"));
        while (q.next())
            rows << QStringList{q.asString(QStringLiteral("Name")), q.asString(QStringLiteral("TeamName")),
                                q.asString(QStringLiteral("ShortName")), q.asString(QStringLiteral("Suf")),
                                q.asString(QStringLiteral("PlayerType"))}
                        .join(QLatin1Char('|'));
        return rows;
    }
};
} // namespace

TEST_F(PlayerCsvTest, ExportWritesOneLinePerPlayerSortedByName) {
    const int ne = addTeam(QStringLiteral("North End"), QStringLiteral("NOR"));
    addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), 0, 0, ne);
    addPlayer(QStringLiteral("ann"), QStringLiteral("smith"), 0, 0, 2);
    addPlayer(QStringLiteral("Éva"), QStringLiteral("Ábel"), 0, 0, 2);
    addPlayer(QStringLiteral("Zoe"), QStringLiteral("Adams"), 0, 0, ne);
    addPlayer(QStringLiteral("Lost"), QStringLiteral("Team"), 0, 0, 999); // no such team: not exported
    addPlayer(QStringLiteral("Girl"), QStringLiteral("Player"), 3, 0, ne);
    ExecSql(db, QStringLiteral("UPDATE Players SET Suf = 'Jr' WHERE FirstName = 'Zoe'"));

    const QString path = tempPath(QStringLiteral("out.csv"));
    EXPECT_EQ(player().ExportPlayersCsv(path, 0), 4);
    EXPECT_EQ(ReadFileBytes(path), QStringLiteral("0;Zoe;Adams;North End;NOR;Jr\r\n"
                                                  "0;ann;smith;England;ENG;\r\n"
                                                  "0;John;Smith;North End;NOR;\r\n"
                                                  "0;Éva;Ábel;England;ENG;\r\n")
                                       .toUtf8());
    EXPECT_EQ(player().ExportPlayersCsv(path, -1), 5);

    const QString none = tempPath(QStringLiteral("none.csv"));
    EXPECT_EQ(player().ExportPlayersCsv(none, 4), 0);
    EXPECT_FALSE(QFileInfo::exists(none));
}

TEST_F(PlayerCsvTest, ExportQuotesOnlyFieldsThatNeedIt) {
    const int t = addTeam(QStringLiteral("Bar \"The Oche\""), QStringLiteral("BAR"));
    addPlayer(QStringLiteral("Mary;Ann"), QStringLiteral("O'Neil, Jr"), 1, 0, t);
    const QString path = tempPath(QStringLiteral("q.csv"));
    ASSERT_EQ(player().ExportPlayersCsv(path, 1), 1);
    EXPECT_EQ(ReadFileBytes(path),
              QByteArray("1;\"Mary;Ann\";\"O'Neil, Jr\";\"Bar \"\"The Oche\"\"\";BAR;\r\n"));

    // And back: the same player and team, apostrophe and all.
    ExecSql(db, QStringLiteral("DELETE FROM Players"));
    ExecSql(db, QStringLiteral("DELETE FROM Teams WHERE ID = ?"), {t});
    EXPECT_EQ(player().ImportPlayersCsv(path), 1);
    EXPECT_EQ(registerRows(), QStringList{QStringLiteral("Mary;Ann O'Neil, Jr|Bar \"The Oche\"|BAR||1")});
}

TEST_F(PlayerCsvTest, ImportReadsThePlainCommaLine) {
    Progress progress;
    EXPECT_EQ(import("0,John,Smith,North End\r\n"
                     "1;Mary;O'Neil;Wales;WLS;Snr\n"
                     "2;\"Ann;Marie\";Lee;England",
                     progress.callback()),
              3);
    EXPECT_EQ(registerRows(), (QStringList{QStringLiteral("Ann;Marie Lee|England|ENG||2"),
                                           QStringLiteral("John Smith|North End|NOR||0"),
                                           QStringLiteral("Mary O'Neil|Wales|WLS|Snr|1")}));
    EXPECT_TRUE(progress.runsFromEmptyToFull());
    EXPECT_EQ(summary(), QStringLiteral("3 players imported (3 added, 0 updated), 0 skipped as already there, 0 failed"));
    EXPECT_TRUE(prompts().records().isEmpty());  // the caller tells the user
    // The new team got division and class 0; the short name made from "North End".
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT COUNT(*) FROM Teams WHERE Name = 'North End' AND County = 0 AND iDiv = 0")),
              1);
}

TEST_F(PlayerCsvTest, ImportReadsWindows1252AndUtf8) {
    // "Jos\xe9" and "M\xfcller" in Windows-1252, "\x8a" is S with caron there.
    EXPECT_EQ(import("0;Jos\xe9;M\xfcller;\x8akoda Club;SKO;\r\n"), 1);
    EXPECT_EQ(import("0;Zoë;Ünal;Köln;KOE;\r\n"), 1);
    EXPECT_EQ(registerRows(), (QStringList{QStringLiteral("José Müller|Škoda Club|SKO||0"),
                                           QStringLiteral("Zoë Ünal|Köln|KOE||0")}));
}

TEST_F(PlayerCsvTest, ImportRefusesAFileThatIsNoPlayerFile) {
    for (const QByteArray& bytes :
         {QByteArray("10;John;Smith;North End\r\n"), QByteArray("Name;First;Last;Team\r\n")}) {
        prompts().clear();
        EXPECT_EQ(import(bytes), 0);
        EXPECT_EQ(prompts().texts(),
                  QStringList{QStringLiteral("The file is not a legal Ksm import file. Import aborted.")});
    }
    EXPECT_EQ(import(""), 0);
    EXPECT_EQ(player().ImportPlayersCsv(tempPath(QStringLiteral("missing.csv"))), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), 0);
}

TEST_F(PlayerCsvTest, BadLinesCountAsFailed) {
    EXPECT_EQ(import("0;John;Smith;North End\r\n"
                     "0;Three;Fields\r\n"
                     "0;Seven;Fields;Team;TEA;Jr;extra\r\n"
                     "\r\n"
                     "0;No;Team;\r\n"
                     "0;Ann;Lee;Wales;WAL;Jr\r\n"),
              2);
    EXPECT_EQ(summary(), QStringLiteral("2 players imported (2 added, 0 updated), 0 skipped as already there, 3 failed\r\n"
                                                   "Line 2: 3 fields, a player has 4 to 6.\r\n"
                                                   "Line 3: 7 fields, a player has 4 to 6.\r\n"
                                                   "Line 5: no team."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), 2);
}

TEST_F(PlayerCsvTest, AnUnclosedQuoteFailsItsLineAloneAndTheLinesAfterItAreRead) {
    const struct {
        const char* name;
        QByteArray file;
        const char* named;
    } cases[] = {
        {"never closed", "0;Ann;Lee;Wales\r\n0;\"Bob;Tab;Wales\r\n0;Cy;Day;Wales\r\n0;Di;Eve;Wales\r\n", "Line 2"},
        // Closed on a later line, by the opening quote of a field there.
        {"closed later", "0;Ann;Lee;Wales\n0;Bob;\"Tab;Wales\n0;Cy;Day;Wales\n0;Di;\"Eve\";Wales\n", "Line 2"},
        {"text after the closing quote", "0;Ann;Lee;Wales\n0;Bob;\"Ta\"b;Wales\n0;Cy;Day;Wales\n0;Di;Eve;Wales\n",
         "Line 2"},
        // A quoted field over two lines is one record: the numbers still
        // name the file's own lines.
        {"after a field over two lines", "0;Ann;\"Lee\r\nJr\";Wales\r\n0;\"Bob;Tab;Wales\r\n0;Cy;Day;Wales\r\n"
                                         "0;Di;Eve;Wales\r\n",
         "Line 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExecSql(db, QStringLiteral("DELETE FROM Players"));
        prompts().clear();
        Progress progress;
        EXPECT_EQ(import(c.file, progress.callback()), 3);
        EXPECT_TRUE(progress.runsFromEmptyToFull());
        EXPECT_EQ(summary(), QStringLiteral("3 players imported (3 added, 0 updated), 0 skipped as already there, 1 failed\r\n%1: a quote is not closed.")
                                            .arg(QLatin1String(c.named)));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE FirstName IN ('Cy', 'Di')")), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE FirstName LIKE '%Bob%'")), 0);
    }
}

TEST_F(PlayerCsvTest, LinesWithoutATeamOrWithAnUnknownTypeFail) {
    // A team of blanks is no team, as an empty one; player types are 0 to 5.
    EXPECT_EQ(import("0;Ann;New;   \r\n"
                     "0;Bob;Tab;\t\r\n"
                     "12;Cy;Twelve;North End\r\n"
                     "-1;Di;Minus;North End\r\n"
                     "6;Ed;Six;North End\r\n"
                     "5;Flo;Five;North End\r\n"),
              1);
    EXPECT_EQ(summary(), QStringLiteral("1 player imported (1 added, 0 updated), 0 skipped as already there, 5 failed\r\n"
                                                   "Line 1: no team.\r\nLine 2: no team.\r\n"
                                                   "Line 3: \"12\" is no player type.\r\n"
                                                   "Line 4: \"-1\" is no player type.\r\n"
                                                   "Line 5: \"6\" is no player type."));
    EXPECT_EQ(registerRows(), QStringList{QStringLiteral("Flo Five|North End|NOR||5")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE trim(Name) = ''")), 0);
}

TEST_F(PlayerCsvTest, AnUnfinishedUtf8TailIsReadAsWindows1252) {
    // The only byte above 127 is the last one.
    EXPECT_EQ(import("0;Bo;Ek;Caf\xE9"), 1);
    EXPECT_EQ(registerRows(), QStringList{QStringLiteral("Bo Ek|Café|CAF||0")});
}

TEST_F(PlayerCsvTest, AMadeShortNameIsCutByCharacters) {
    // Letters outside the basic plane take two UTF-16 units each.
    EXPECT_EQ(import("0;Ann;Lee;\xF0\x9D\x90\x80\xF0\x9D\x90\x81\xF0\x9D\x90\x82\xF0\x9D\x90\x83\r\n"
                     "0;Bob;Ray;A\xF0\x9F\x8E\xAF\xF0\x9F\x8E\xAF\xF0\x9F\x8E\xAF\r\n"),
              2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShortName FROM Teams WHERE Name = ?"),
                     {QStringLiteral("\U0001D400\U0001D401\U0001D402\U0001D403")})
                  .toString(),
              QStringLiteral("\U0001D400\U0001D401\U0001D402"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShortName FROM Teams WHERE Name = ?"),
                     {QStringLiteral("A\U0001F3AF\U0001F3AF\U0001F3AF")})
                  .toString(),
              QStringLiteral("A\U0001F3AF\U0001F3AF"));
}

TEST_F(PlayerCsvTest, ImportMergesIntoTheSameNamedPlayerAndTeam) {
    const int team = addTeam(QStringLiteral("North End"), QStringLiteral("NE"), 2, 5);
    const int id = addPlayer(QStringLiteral("JOHN"), QStringLiteral("SMITH"), 0, 9, team);
    ExecSql(db, QStringLiteral(
                    "UPDATE Players SET Player = 'B-1', Soundfile = 'john.wav', Paid = 1, Suf = 'Sr'"));

    EXPECT_EQ(import("0,John,Smith,north end\r\n"), 1);
    KsmQuery q(db, QStringLiteral("SELECT * FROM Players"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(QStringLiteral("ID")), id);
    EXPECT_EQ(q.asString(QStringLiteral("Name")), QStringLiteral("John Smith"));
    EXPECT_EQ(q.asString(QStringLiteral("Player")), QStringLiteral("B-1"));
    EXPECT_EQ(q.asString(QStringLiteral("Soundfile")), QStringLiteral("john.wav"));
    EXPECT_TRUE(q.asBool(QStringLiteral("Paid")));
    EXPECT_EQ(q.asString(QStringLiteral("Suf")), QStringLiteral("Sr"));
    EXPECT_EQ(q.asInt(QStringLiteral("Entry")), 9);
    EXPECT_EQ(q.asInt(QStringLiteral("Team")), team);
    EXPECT_FALSE(q.next());

    KsmQuery t(db, QStringLiteral("SELECT * FROM Teams WHERE ID = ?"), {team});
    ASSERT_TRUE(t.next());
    EXPECT_EQ(t.asString(QStringLiteral("Name")), QStringLiteral("north end"));
    EXPECT_EQ(t.asString(QStringLiteral("ShortName")), QStringLiteral("NE")); // the line carries none
    EXPECT_EQ(t.asInt(QStringLiteral("County")), 2);
    EXPECT_EQ(t.asInt(QStringLiteral("iDiv")), 5);

    EXPECT_EQ(import("0;John;Smith;North End;NEW;\r\n"), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShortName FROM Teams WHERE ID = ?"), {team}).toString(),
              QStringLiteral("NEW"));
    // Six fields carry a suffix, here none: that is another man than the
    // register's John Smith Sr, who keeps his suffix.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(quote(Suf), '|') FROM (SELECT Suf FROM Players ORDER BY ID)"))
                  .toString(),
              QStringLiteral("'Sr'|NULL"));
}

// A team named on many lines takes the last spelling of its name and the
// last short name given, which can come from different lines; records that
// run over several lines (a quoted line break) come before and between them.
TEST_F(PlayerCsvTest, ATeamTakesItsLastSpellingAndItsLastShortNameFromAnyLines) {
    const int river = addTeam(QStringLiteral("Riverside"), QStringLiteral("RIV"));
    EXPECT_EQ(import("0;\"Ann\r\nMarie\";Lee;New Town\r\n"
                     "0;Bob;Ray;RIVERSIDE;RS1\r\n"
                     "0;\"Cy\r\nJo\";Dee;riverside;\"R;S\"\r\n"
                     "0;Di;Eve;\"River\r\nside\"\r\n"
                     "0;Ed;Fry;RiverSide\r\n"
                     "0;Flo;Gee;NEW TOWN;NT\r\n"),
              6);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name || '/' || ShortName FROM Teams WHERE ID = ?"), {river}).toString(),
              QStringLiteral("RiverSide/R;S"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ShortName FROM Teams WHERE Name = 'NEW TOWN'")).toString(),
              QStringLiteral("NT"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE Name = 'River\r\nside'")), 1);
}

// The same for a team whose id lies far beyond the register's others (a
// register that lost many teams), named among teams of ordinary ids.
TEST_F(PlayerCsvTest, ATeamOfAFarIdTakesItsLastSpellingAndShortNameToo) {
    const int river = addTeam(QStringLiteral("Riverside"), QStringLiteral("RIV"));
    const int hill = addTeam(QStringLiteral("Hilltop"), QStringLiteral("HIL"));
    constexpr int far = 2000000000;
    ExecSql(db, QStringLiteral("UPDATE Teams SET ID = ? WHERE ID = ?"), {far, hill});
    EXPECT_EQ(import("0;Bob;Ray;HILLTOP;HT1\r\n"
                     "0;Cy;Dee;riverside;RS\r\n"
                     "0;Di;Eve;HillTop\r\n"
                     "0;Ed;Fry;RIVERSIDE\r\n"),
              4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name || '/' || ShortName FROM Teams WHERE ID = ?"), {far}).toString(),
              QStringLiteral("HillTop/HT1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name || '/' || ShortName FROM Teams WHERE ID = ?"), {river}).toString(),
              QStringLiteral("RIVERSIDE/RS"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE Team = ?"), {far}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE NameKey = 'hilltop'")), 1);
}

TEST_F(PlayerCsvTest, ImportIsStoredWholeOrNotAtAll) {
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Players WHEN NEW.LastName = 'Bad' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const int teams = count(QStringLiteral("SELECT COUNT(*) FROM Teams"));
    EXPECT_THROW(import("0;Ann;Lee;New Team\r\n0;Bob;Bad;Other Team\r\n"), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams")), teams);
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_FALSE(KsmTransaction::inTransaction(db));
}

// A re-import refused at a later line (an update of a player of the
// register) takes back the rows of the earlier lines too: a changed player,
// a new one and the lookups' counters.
TEST_F(PlayerCsvTest, AReimportRefusedAtAnUpdateLeavesTheRegisterAsItWas) {
    const int club = addTeam(QStringLiteral("Nordlys"), QStringLiteral("NOR"));
    addPlayer(QStringLiteral("Ann"), QStringLiteral("Berg"), 1, 1, club);
    addPlayer(QStringLiteral("Bo"), QStringLiteral("Dahl"), 1, 2, club);
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Players WHEN NEW.LastName = 'DAHL' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = registerState();
    EXPECT_THROW(import("2;Ann;Berg;Nordlys\r\n0;Cy;New;Nordlys\r\n1;Bo;DAHL;Nordlys\r\n"), DbError);
    EXPECT_EQ(registerState(), before);
    EXPECT_FALSE(KsmTransaction::inTransaction(db));
}

// The import answers its lookups from memory: players and teams added by
// earlier lines, names in any case (also beyond ASCII) and entry numbers
// must come out as if every line asked the database.
TEST_F(PlayerCsvTest, LaterLinesSeeWhatEarlierLinesStored) {
    const int north = addTeam(QStringLiteral("Nord Süd"));
    const int anna = addPlayer(QStringLiteral("Anna"), QStringLiteral("Berg"), 1, 5, north);  // highest of type 1
    addPlayer(QStringLiteral("Carl"), QStringLiteral("Dahl"), 1, 3, north);
    addPlayer(QStringLiteral("Dora"), QStringLiteral("Eck"), 2, 0, north);  // no entry yet
    const int teams = count(QStringLiteral("SELECT COUNT(*) FROM Teams"));

    EXPECT_EQ(import("2;Anna;Berg;NORD SÜD\r\n"         // moves to type 2, first number there: type 1 is back at 3
                     "1;Eva;Fox;Team A\r\n"             // new team, entry 4
                     "1;Hans;Müller;team a\r\n"         // the same team, entry 5
                     "1;HANS;MÜLLER;TEAM A\r\n"         // the same player and team
                     "2;Dora;Eck;Nord Süd\r\n"          // had no entry: next of type 2 is 2
                     "2;Gus;Holt;nord süd\r\n"),        // entry 3
              6);

    KsmQuery q(db, QStringLiteral("SELECT P.Name, P.PlayerType, P.Entry, T.Name AS TeamName FROM Players AS P "
                                  "LEFT JOIN Teams AS T ON P.Team = T.ID ORDER BY P.ID"));
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(q.asString(QStringLiteral("Name")), q.asString(QStringLiteral("PlayerType")),
                         q.asString(QStringLiteral("Entry")), q.asString(QStringLiteral("TeamName")));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Anna Berg|2|1|nord süd"), QStringLiteral("Carl Dahl|1|3|nord süd"),
                                 QStringLiteral("Dora Eck|2|2|nord süd"), QStringLiteral("Eva Fox|1|4|TEAM A"),
                                 QStringLiteral("HANS MÜLLER|1|5|TEAM A"), QStringLiteral("Gus Holt|2|3|nord süd")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams")), teams + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID FROM Players WHERE Name = 'Anna Berg'")).toInt(), anna);
    // Outside an import the lookups go to the database again.
    EXPECT_EQ(NextEntryNumber(1, 0, QStringLiteral("Players"), db), 6);
}

// A damaged file (a valid first line, then lines of random bytes, control
// characters or bytes that do not decode) must not flood the register: each
// such line fails and is named, and the import is kept only when the
// caller says so; refused, it leaves every row as it was.
TEST_F(PlayerCsvTest, DamagedLinesFailAndARefusedImportLeavesTheRegisterAsItWas) {
    const int river = addTeam(QStringLiteral("Riverside"), QStringLiteral("RIV"), 0, 4);
    const struct {
        const char* name;
        QByteArray line;
        const char* why;
    } cases[] = {
        {"random bytes", "\xd7\x1f\x93;\x04\xbe\xc8\xff;\x88\x15\x0e\xa9;\xf3\x91\x7f\x1c\xb0",
         "text that cannot be read"},
        {"a control character", "0;Ann\x01;Lee;Wales", "a control character"},
        {"a tab in a name", "0;Ann\tMarie;Lee;Wales", "a control character"},
        {"a byte Windows-1252 leaves undefined", "0;Jos\x81;Lee;Wales", "text that cannot be read"},
        // UTF-8 with a sequence cut off; it ends right at the line break,
        // which still ends the line.
        {"text that does not decode", "0;Zo\xc3\xab;\xc3\x9cnal;K\xc3\xb6ln\r\n0;B\xc3\xb6" "b;Ray;Wale\xe2",
         "text that cannot be read"},
        {"a NUL byte", QByteArray("0;Ann;Lee;Wa\0les", 16), "a control character"},
    };
    for (const auto& c : cases) {
        for (const bool keep : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (keep ? ", kept" : ", refused"));
            ExecSql(db, QStringLiteral("DELETE FROM Players"));
            ExecSql(db, QStringLiteral("DELETE FROM Teams WHERE ID > ?"), {river});
            ExecSql(db, QStringLiteral("UPDATE Teams SET Name = 'Riverside', ShortName = 'RIV' WHERE ID = ?"), {river});
            addPlayer(QStringLiteral("MARY"), QStringLiteral("LEE"), 2, 7, river, 40);
            const QStringList before = registerState();
            const bool utf8Line = QByteArray(c.line).contains("\r\n");
            const int damaged = utf8Line ? 3 : 2;  // the file's line of the damaged one
            const QByteArray file = "0;John;Smith;North End\r\n" + c.line + "\r\n1;Mary;Lee;riverside;RS\r\n";

            const int imported = import(file, {}, keep);
            // Mary, of type 2 in the register, is a woman in the file.
            EXPECT_EQ(summary(), QStringLiteral("%1 players imported (%4 added, 1 updated), 0 skipped as already there, 1 failed\r\n"
                                                "1 player changed type and took the next entry number of the new type.\r\n"
                                                "Line %2: %3.")
                                     .arg(utf8Line ? 3 : 2)
                                     .arg(damaged)
                                     .arg(QLatin1String(c.why))
                                     .arg(utf8Line ? 2 : 1));
            EXPECT_FALSE(KsmTransaction::inTransaction(db));
            if (!keep) {
                EXPECT_EQ(imported, 0);
                EXPECT_EQ(registerState(), before);
                continue;
            }
            EXPECT_EQ(imported, utf8Line ? 3 : 2);
            // The good lines around the damaged one are stored, Mary merged
            // into the player of her name.
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), utf8Line ? 3 : 2);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name IN ('John Smith', 'Mary Lee')")), 2);
            EXPECT_EQ(scalar(QStringLiteral("SELECT Name || '/' || ShortName FROM Teams WHERE ID = ?"), {river})
                          .toString(),
                      QStringLiteral("riverside/RS"));
        }
    }
}

// Each line is read on its own: valid UTF-8 is UTF-8 whatever the lines
// around it are, a line of Windows-1252 text is that, and a line that is
// neither fails and is named.
TEST_F(PlayerCsvTest, EachLineIsReadInItsOwnEncoding) {
    EXPECT_EQ(import("0;Jos\xe9;M\xfcller;Caf\xe9\r\n"              // Windows-1252
                     "0;Zo\xc3\xab;\xc3\x9cnal;K\xc3\xb6ln\r\n"   // UTF-8 among Windows-1252 lines
                     "0;Ren\xe9;Roux;Caf\xe9\r\n"
                     "0;D\xdc\xb4s;Lee;Cafe\r\n"                    // valid UTF-8: "D" and a Syriac letter
                     "0;\xc5sa;\xd8st;Caf\xe9\r\n"                   // mostly accented, still Windows-1252
                     "0;\xe6\xa5\xb1\xf1\xb7;\xd3\xe2\xa9;Caf\xe9\r\n"), // more accents than letters: junk
              5);
    EXPECT_EQ(summary(), QStringLiteral("5 players imported (5 added, 0 updated), 0 skipped as already there, 1 failed\r\nLine 6: text that cannot be read."));
    EXPECT_EQ(registerRows(),
              (QStringList{QStringLiteral("D\u0734s Lee|Cafe|CAF||0"), QStringLiteral("José Müller|Café|CAF||0"),
                           QStringLiteral("René Roux|Café|CAF||0"), QStringLiteral("Zoë Ünal|Köln|KÖL||0"),
                           QStringLiteral("Åsa Øst|Café|CAF||0")}));
    // A Windows-1252 line among UTF-8 ones is read as such too.
    EXPECT_EQ(import("0;Zo\xc3\xab;\xc3\x9cnal;K\xc3\xb6ln\r\n0;Bob;Ray;Caf\xe9\r\n"), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name = 'Bob Ray'")), 1);
}

// A file of good UTF-8 lines with a stretch of random bytes between them:
// the good lines are stored as they are spelt, each line of the damage
// fails and is named, and nothing garbled reaches the register.
TEST_F(PlayerCsvTest, RandomBytesAmongUtf8LinesLeaveTheGoodLinesWhole) {
    std::mt19937 random(96);
    QByteArray junk(2000, Qt::Uninitialized);
    for (char& b : junk) b = static_cast<char>(random() & 0xFF);
    const QByteArray file = QByteArrayLiteral("0;Ærling;Sørensen;Nordlys;NOR\r\n"
                                              "1;Åse;Ødegaard;Nordlys;NOR\r\n") +
                            junk + QByteArrayLiteral("\r\n1;Zoë;Brontë;Haworth;HAW\r\n");
    const int teams = count(QStringLiteral("SELECT COUNT(*) FROM Teams"));
    import(file);
    EXPECT_EQ(registerRows(), (QStringList{QStringLiteral("Zoë Brontë|Haworth|HAW||1"),
                                           QStringLiteral("Åse Ødegaard|Nordlys|NOR||1"),
                                           QStringLiteral("Ærling Sørensen|Nordlys|NOR||0")}));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams")), teams + 2);
    EXPECT_TRUE(summary().startsWith(QStringLiteral("3 players imported (3 added, 0 updated), 0 skipped as already there, "))) << summary().toStdString();
    const int lines = static_cast<int>(junk.count('\n') + junk.count('\r'));  // at most so many lines of damage
    const qsizetype failed = summary().count(QStringLiteral("\r\nLine "));
    EXPECT_GE(failed, 1);
    EXPECT_LE(failed, lines + 1);
}

// A player the file gives another type keeps his row but not his number:
// numbers count within a type, so he takes the next of the new one, and
// the summary says how many changed type.
TEST_F(PlayerCsvTest, APlayerWhoChangesTypeTakesTheNextNumberOfTheNewType) {
    const int club = addTeam(QStringLiteral("Darts & Dragons"), QStringLiteral("D&D"));
    const int chloe = addPlayer(QStringLiteral("Chloé"), QStringLiteral("Dubois"), 0, 6, club);
    const int mary = addPlayer(QStringLiteral("Mary"), QStringLiteral("Jones"), 1, 6, club);
    const int yuri = addPlayer(QStringLiteral("Yuri"), QStringLiteral("Vasnetsov"), 0, 2, club);
    const int zoe = addPlayer(QStringLiteral("Zoe"), QStringLiteral("Hart"), 1, 9, club);
    EXPECT_EQ(import("1;Chloé;Dubois;Darts & Dragons;D&D\r\n"     // to the women, after Zoe's 9
                     "0;Yuri;Vasnetsov;Darts & Dragons;D&D\r\n"   // keeps his type and his 2
                     "0;Zoe;Hart;Darts & Dragons;D&D\r\n"         // to the men, after Chloé left
                     "1;Ann;New;Darts & Dragons;D&D\r\n"),        // a new woman
              4);
    const auto entryOf = [this](int id) {
        return scalar(QStringLiteral("SELECT PlayerType || '/' || Entry FROM Players WHERE ID = ?"), {id}).toString();
    };
    EXPECT_EQ(entryOf(chloe), QStringLiteral("1/10"));
    EXPECT_EQ(entryOf(mary), QStringLiteral("1/6"));
    EXPECT_EQ(entryOf(yuri), QStringLiteral("0/2"));
    EXPECT_EQ(entryOf(zoe), QStringLiteral("0/3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Entry FROM Players WHERE Name = 'Ann New'")).toInt(), 11);
    EXPECT_EQ(summary(), QStringLiteral("3 players imported (1 added, 2 updated), 1 skipped as already there, 0 failed\r\n"
                                        "2 players changed type and took the next entry numbers of their new types.\r\n"
                                        "Line 2: Yuri Vasnetsov, already there."));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Players GROUP BY PlayerType, Entry "
                                   "HAVING COUNT(*) > 1)")),
              0);
    // One back: the summary says it in the singular.
    EXPECT_EQ(import("0;Chloé;Dubois;Darts & Dragons;D&D\r\n"), 1);
    EXPECT_EQ(entryOf(chloe), QStringLiteral("0/4"));
    EXPECT_EQ(summary(), QStringLiteral("1 player imported (0 added, 1 updated), 0 skipped as already there, 0 failed\r\n"
                                        "1 player changed type and took the next entry number of the new type."));
}

// Outside an import (a player saved from a ranking page or another
// database) the same rule holds.
TEST_F(PlayerCsvTest, OutsideAnImportARowThatChangesTypeTakesTheNextNumber) {
    const int chloe = addPlayer(QStringLiteral("Chloé"), QStringLiteral("Dubois"), 0, 6);
    addPlayer(QStringLiteral("Mary"), QStringLiteral("Jones"), 1, 6);
    EXPECT_EQ(NextEntryNumber(0, chloe, QStringLiteral("Players"), db), 6);
    EXPECT_EQ(NextEntryNumber(1, chloe, QStringLiteral("Players"), db), 7);
    TImportedPlayer row;
    row.FirstName = QStringLiteral("Chloé");
    row.LastName = QStringLiteral("Dubois");
    row.PlayerType = 1;
    row.TeamName = QStringLiteral("England");
    EXPECT_EQ(SaveImportedPlayer(db, row), chloe);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Entry FROM Players WHERE ID = ?"), {chloe}).toInt(), 7);
}

// A season's re-import names most players as they stand: their rows are
// not written again; a changed line and a changed case of a name are. A cell without a value that the line leaves without one (no
// sound file, an empty field) is the same: its row stays as it is. A row
// written keeps what the file does not carry, a value and an empty text
// alike.
TEST_F(PlayerCsvTest, AReimportWritesOnlyTheRowsItChanges) {
    const int club = addTeam(QStringLiteral("Nordlys"), QStringLiteral("NOR"));
    for (const char* last : {"Berg", "Dahl", "Eck", "Fox", "Gray"}) addPlayer(QStringLiteral("Ann"), QLatin1String(last), 1, 0, club);
    ExecSql(db, QStringLiteral("UPDATE Players SET Player = '', Soundfile = '', Suf = '', Entry = ID"));
    ExecSql(db, QStringLiteral("UPDATE Players SET Player = NULL WHERE LastName IN ('Fox', 'Gray')"));
    ExecSql(db, QStringLiteral("CREATE TABLE Written (Name TEXT)"));
    ExecSql(db, QStringLiteral("CREATE TRIGGER CountWrites AFTER UPDATE ON Players BEGIN "
                               "INSERT INTO Written (Name) VALUES (NEW.Name); END"));
    const QStringList before = tableRows(QStringLiteral("Players"));
    EXPECT_EQ(import("1;Ann;Berg;Nordlys;NOR;\r\n"
                     "1;Ann;DAHL;Nordlys;NOR;\r\n"      // another case
                     "1;Ann;Eck;Nordlys;NOR;Jr\r\n"     // a suffix: another Ann Eck, added
                     "1;Ann;Fox;Nordlys;NOR;\r\n"       // a cell without a value, left so
                     "1;Ann;GRAY;Nordlys;NOR\r\n"),     // another case, no suffix field
              5);
    EXPECT_EQ(tableRows(QStringLiteral("Written")), (QStringList{QStringLiteral("Ann DAHL"), QStringLiteral("Ann GRAY")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(Suf, '|') FROM (SELECT Suf FROM Players WHERE LastName = 'Eck' "
                                    "ORDER BY ID)"))
                  .toString(),
              QStringLiteral("|Jr"));
    const QStringList after = tableRows(QStringLiteral("Players"));
    for (int unchanged : {0, 3}) EXPECT_EQ(after.value(unchanged), before.value(unchanged));
    // What the lines do not carry: the player's number and sound file as
    // they were, NULL and empty text apart.
    const QString kept = QStringLiteral("SELECT quote(Player) || '|' || quote(Soundfile) FROM Players WHERE LastName = ?");
    EXPECT_EQ(scalar(kept, {QStringLiteral("DAHL")}).toString(), QStringLiteral("''|''"));
    EXPECT_EQ(scalar(kept, {QStringLiteral("GRAY")}).toString(), QStringLiteral("NULL|''"));
}

// A player of the register named on two lines: the second line sees the row
// the first wrote (his new type and its number), so he keeps that number
// instead of taking a second one.
TEST_F(PlayerCsvTest, APlayerNamedTwiceSeesWhatHisFirstLineWrote) {
    const int club = addTeam(QStringLiteral("Nordlys"), QStringLiteral("NOR"));
    const int ann = addPlayer(QStringLiteral("Ann"), QStringLiteral("Berg"), 1, 5, club);
    addPlayer(QStringLiteral("Bo"), QStringLiteral("Dahl"), 2, 4, club);
    EXPECT_EQ(import("2;Ann;Berg;Nordlys\r\n"      // type 1 -> 2: the next number of type 2
                     "2;ANN;BERG;Nordlys\r\n"),    // as the first line left him, but for the case
              2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name || '/' || PlayerType || '/' || Entry FROM Players WHERE ID = ?"), {ann})
                  .toString(),
              QStringLiteral("ANN BERG/2/5"));
    EXPECT_EQ(NextEntryNumber(2, 0, QStringLiteral("Players"), db), 6);
}

// A file that names much of a large register has the register read whole
// at its first stored player (names, entry numbers, rows): at a national
// register's size half a second. The bar moves while it is read, from the
// file's tenth onwards, before the first line is stored; it still only
// moves forward and ends full.
TEST_F(PlayerCsvTest, TheBarMovesWhileALargeRegisterIsReadWhole) {
    const int club = addTeam(QStringLiteral("Nordlys"), QStringLiteral("NOR"));
    ExecSql(db, QStringLiteral("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 3000) "
                               "INSERT INTO Players (Name, FirstName, LastName, Team, PlayerType, Paid, Entry, NameKey) "
                               "SELECT 'Reg' || I || ' Member', 'Reg' || I, 'Member', ?, 0, 0, I, "
                               "lower('Reg' || I || ' Member') FROM N"),
            {club});
    QByteArray file = "0;New;Comer;Nordlys;NOR\r\n";
    for (int i = 1; i <= 3000; ++i) file += QStringLiteral("0;Reg%1;Member;Nordlys;NOR\r\n").arg(i).toUtf8();
    Progress progress;
    int movesBeforeAnyLine = 0;
    const TKsmProgress told = [&](int position, int total) {
        progress.callback()(position, total);
        if (position > TKsmImportProgress::kSteps / 10 &&
            count(QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name = 'New Comer'")) == 0)
            ++movesBeforeAnyLine;
    };
    EXPECT_EQ(import(file, told), 3001);
    EXPECT_GE(movesBeforeAnyLine, 3);
    EXPECT_TRUE(progress.runsFromEmptyToFull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), 3001);
}

// An import kept is written into the file and synced before its commit, in
// steps its bar is told between (full each time); one stopped there (a
// kill, a full disk) is still taken back whole through its journal.
TEST_F(PlayerCsvTest, AnImportStoppedAfterItsPagesAreWrittenOutIsTakenBackWhole) {
    const int club = addTeam(QStringLiteral("Nordlys"), QStringLiteral("NOR"));
    addPlayer(QStringLiteral("Ann"), QStringLiteral("Berg"), 1, 1, club);
    const QStringList before = registerState();
    QByteArray file;
    for (int i = 1; i <= 300; ++i) file += QStringLiteral("0;New%1;Comer;Team %2\r\n").arg(i).arg(i % 7).toUtf8();
    int full = 0;
    EXPECT_THROW(import(file,
                        [&](int position, int total) {
                            // Finished, then the pages written out, then synced.
                            if (position == total && ++full == 2) throw DbError(QStringLiteral("stopped by test"));
                        }),
                 DbError);
    EXPECT_EQ(full, 2);
    EXPECT_EQ(registerState(), before);
    EXPECT_FALSE(KsmTransaction::inTransaction(db));
}
