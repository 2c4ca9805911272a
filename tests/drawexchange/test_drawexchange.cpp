// Draw exchange files between two competition databases: what an export
// writes, what an import finds, adds and refuses, and that a refused file
// leaves the database as it was.
#include "ExchangeFixture.h"
#include "support/KsmIdentityCases.h"
#include "support/KsmSeeds.h"

#include "tournament/publish/store/DrawExchange.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

// Statements run in list order and the first one that fails ends the function with its text and
// the SQL error. ASSERT_TRUE needs a void function and returns from this one alone, so a calling
// test has a recorded failure but carries on with its next line.
void ChangeFile(const QString& path, const QStringList& statements) {
    // The name is fixed, which works for repeated calls because the connection is removed again at
    // the end of each completed one. It differs from the names of the other test connections, so
    // neither of the fixture's databases is replaced by it.
    const QString name = QStringLiteral("ksm_test_change");
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(path);
        ASSERT_TRUE(d.open());
        for (const QString& s : statements) {
            // The query is made anew inside the loop, so the last one is gone before the
            // connection is closed.
            QSqlQuery q(d);
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        }
        d.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of a connection alive when it is removed. The inner
    // block above ends their lives first; without it Qt would warn that the connection is still in
    // use.
    QSqlDatabase::removeDatabase(name);
}

namespace {

// Adds a small register to the exporting database and helpers to look into a written file. Tests
// draw some of the five players, export from `db`, then import into `db` again or into `other`,
// which starts without these players.
class DrawExchangeTest : public ExchangeFixture {
protected:
    // Row ids in the exporting database, set anew by SetUp for each test. In `other` the same team
    // or player may have another id, so tests there look ids up by name.
    int kent = 0, essex = 0;
    int ann = 0, bob = 0, cid = 0, dan = 0, eve = 0;

    void SetUp() override {
        ExchangeFixture::SetUp();
        kent = teamId(db, QStringLiteral("Kent"));
        essex = teamId(db, QStringLiteral("Essex"));
        // teamId gives 0 for a name it does not find. The teams must therefore come with the
        // competition tables, since no line here seeds them; with kent 0 the players below would
        // belong to no real team.
        ASSERT_GT(kent, 0);
        // The id is set by hand so that a test can ask the file for exactly 100004. The ü makes
        // every draw with Ann also a test of names beyond ASCII. The players after her take the
        // next ids, and tests comparing lists sorted by ID rely on these rising in the order ann,
        // bob, cid, dan.
        ann = addPlayer(db, QStringLiteral("Ann"), QStringLiteral("Müller"), kent, 100004);
        bob = addPlayer(db, QStringLiteral("Bob"), QStringLiteral("Brown"), essex, 0, 2);
        cid = addPlayer(db, QStringLiteral("Cid"), QStringLiteral("Clark"), kent, 0, 3);
        dan = addPlayer(db, QStringLiteral("Dan"), QStringLiteral("Dunn"), kent, 0, 4);
        eve = addPlayer(db, QStringLiteral("Eve"), QStringLiteral("Evans"), kent, 0, 5);  // not in any draw
    }
    // Without a name every call in a test means the same path, so a second export in that test
    // goes onto the first file.
    QString file(const QString& name = QStringLiteral("draw.dre")) const { return tempPath(name); }
    // The exchange object is made for this one call on `db`. Imports are written out in the tests
    // instead, because there the choice of database matters.
    TExchangeResult exportDraw(int tid, const QString& path) { return TDrawExchange(db).ExportDraw(tid, path); }
    // The file's rows, read on a read-only connection of its own.
    QStringList fileRows(const QString& path, const QString& sql) {
        const QString name = QStringLiteral("ksm_test_read");
        QStringList out;
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            d.setDatabaseName(path);
            // Read-only keeps the check from altering the file. It also keeps SQLite from creating
            // an empty database where the file is missing: opening fails then, and the result is
            // an empty list.
            d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (d.open()) {
                QSqlQuery q(d);
                // A statement that fails adds a row starting with "error: ", so the comparison in
                // the test fails and shows the SQL error. This happens, for example, when a table
                // is not in the file.
                if (q.exec(sql))
                    while (q.next()) {
                        QStringList cols;
                        // Columns are joined with '|', as rows() of the fixture does, so expected
                        // values read alike for files and databases. NULL becomes an empty text
                        // and can not be told from one.
                        for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
                        out << cols.join(QLatin1Char('|'));
                    }
                else
                    out << QStringLiteral("error: ") + q.lastError().text();
            }
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
        return out;
    }
    // Leaves out the row's own ID and the TournamentId, which differ between a draw and its
    // imports, so the lists of two draws can be compared directly. Playerpos is 1 for the upper
    // side and 0 for the lower; sorting it downwards gives the order in which addDraw takes its
    // entries.
    QStringList drawOf(const QSqlDatabase& d, int tid) {
        return rows(d,
                    QStringLiteral("SELECT MatchNum, Playerpos, PlayerId, MatchId, Start, LegsWon, Board, BTime, Paid "
                                   "FROM Draw WHERE TournamentId = ? ORDER BY MatchNum, Playerpos DESC"),
                    {tid});
    }
};

TEST_F(DrawExchangeTest, SinglesExportHoldsTheTournamentEveryTeamAndOnlyTheDrawsPlayers) {
    // Six entries fill matches 0 to 2: Ann v Bob, Cid v a bye, Dan v a bye. Match 3 stays empty
    // and Eve is left out.
    const int tid = addDraw(db, 0, {ann, bob, cid, kByeId, dan, kByeId});
    const TExchangeResult r = exportDraw(tid, file());
    ASSERT_TRUE(r.ok()) << r.Message.toStdString();
    EXPECT_EQ(r.Message, QStringLiteral("Export done !"));

    // The length 16 is given because the header of an SQLite file ends in a zero byte, which a
    // QByteArray made from the plain literal would drop.
    EXPECT_TRUE(ReadFileBytes(file()).startsWith(QByteArray("SQLite format 3\0", 16)));
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT ID, Name, MatchType, DrawType FROM Tournament")),
              QStringList{QStringLiteral("%1|Club Open|0|0").arg(tid)});
    // A draw of 8 is played in three rounds (4, 2 and 1 matches), with one format row for each.
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT COUNT(*) FROM Tourformat WHERE TournamentId = %1").arg(tid)),
              QStringList{QStringLiteral("3")});
    // Rows exist for filled sides only: three matches with two sides give 6. The two byes count as
    // rows here, though they add no player to the file.
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT COUNT(*) FROM Draw")), QStringList{QStringLiteral("6")});
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT COUNT(*) FROM Teams")),
              QStringList{QString::number(count(db, "Teams"))});
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT ID FROM Players ORDER BY ID")),
              (QStringList{QString::number(ann), QString::number(bob), QString::number(cid), QString::number(dan)}));
    // Asks the schema rather than the rows: a singles file has no Pairs table at all, not an empty
    // one.
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'Pairs'")),
              QStringList{QStringLiteral("0")});
    // The ids of the exporting database travel unchanged.
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT Team, Entry FROM Players WHERE ID = 100004")),
              QStringList{QStringLiteral("%1|1").arg(kent)});
    // No file ending in .part may be left beside the finished export. QDir::Hidden is needed
    // because entryList leaves hidden files out by default.
    EXPECT_TRUE(QDir(tempPath()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(DrawExchangeTest, PairExportHoldsEachPairAndEachOfItsPlayersOnce) {
    const int p1 = addPair(db, ann, bob, kent);
    const int p2 = addPair(db, ann, cid, essex);  // Ann stands in two pairs
    addPair(db, dan, eve, kent);                  // not in the draw
    // With match type 1 the entries are ids of Pairs rows, not of players. The export has to go
    // from the draw to the pairs and from there to their players.
    const int tid = addDraw(db, 1, {p1, p2});
    ASSERT_TRUE(exportDraw(tid, file()).ok());
    // The two drawn pairs have four places but three different people, because Ann fills two of
    // them. Dan and Eve must be missing, as their pair is not drawn.
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT ID FROM Players ORDER BY ID")),
              (QStringList{QString::number(ann), QString::number(bob), QString::number(cid)}));
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT ID, Player1, Player2 FROM Pairs ORDER BY ID")),
              (QStringList{QStringLiteral("%1|%2|%3").arg(p1).arg(ann).arg(bob),
                           QStringLiteral("%1|%2|%3").arg(p2).arg(ann).arg(cid)}));
}

TEST_F(DrawExchangeTest, TeamAndTriplesDrawsAreRefusedAndWriteNoFile) {
    const struct {
        int matchType;
        const char* text;
    } cases[] = {{4, "Export of team draws are not supportet at the moment !"},
                 {5, "Export of triples draws is not supported at the moment !"}};
    // The texts are compared in full, so any rewording of a message has to be made here too.
    for (const auto& c : cases) {
        // The draw has no entries, so the refusal has to come from the match type alone.
        const int tid = addDraw(db, c.matchType, {});
        const TExchangeResult r = exportDraw(tid, file());
        EXPECT_EQ(r.Outcome, TExchangeOutcome::Refused);
        EXPECT_EQ(r.Message, QString::fromLatin1(c.text));
        EXPECT_FALSE(QFile::exists(file()));
    }
    // No tournament has the id 9999, since the loop made just two. This case too must end before a
    // file is made.
    EXPECT_EQ(exportDraw(9999, file()).Message, QStringLiteral("Tournament not found !"));
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(DrawExchangeTest, ExportOntoTheOpenDatabaseIsRefusedAndTheDatabaseStaysAsItWas) {
    const int tid = addDraw(db, 0, {ann, bob});
    // The path of the file that `db` itself has open, so a careless export would replace the
    // database it is reading from.
    const QString own = db.databaseName();
    const QStringList before = snapshot(db);
    const TExchangeResult r = exportDraw(tid, own);
    EXPECT_EQ(r.Outcome, TExchangeOutcome::Failed);
    // Checks a part of the message only, leaving the rest of its wording free.
    EXPECT_TRUE(r.Message.contains(QStringLiteral("open database"))) << r.Message.toStdString();
    EXPECT_EQ(snapshot(db), before);
    // Reopened, the file is the same database.
    db = QSqlDatabase();
    // The handle `db` was cleared first, as in TearDown, so that no copy of the connection
    // outlives it. Opening the file again makes the next snapshot show what is on disk, not what
    // the old connection still held.
    closeSharedDatabase();
    db = openSharedDatabase(QStringLiteral("club.ksm"));
    EXPECT_EQ(snapshot(db), before);
    // Another database held by a connection is refused too.
    EXPECT_EQ(exportDraw(tid, other.databaseName()).Outcome, TExchangeOutcome::Failed);
}

TEST_F(DrawExchangeTest, AnExistingFileIsReplacedByTheCompleteExport) {
    // These bytes are no SQLite database, so an export that opened the existing file and added
    // tables to it could not succeed.
    WriteFileBytes(file(), QByteArray("old contents"));
    const int tid = addDraw(db, 0, {ann, bob});
    ASSERT_TRUE(exportDraw(tid, file()).ok());
    EXPECT_EQ(fileRows(file(), QStringLiteral("SELECT COUNT(*) FROM Draw")), QStringList{QStringLiteral("2")});
}

TEST_F(DrawExchangeTest, ImportIntoTheExportingDatabaseFindsEveryEntryAndLeavesThemAsTheyWere) {
    const int tid = addDraw(db, 0, {ann, bob, cid, kByeId});
    ASSERT_TRUE(exportDraw(tid, file()).ok());
    // Kept from before both imports, for the comparison at the end of the test.
    const QByteArray bytes = ReadFileBytes(file());
    const QStringList players = rows(db, QStringLiteral("SELECT * FROM Players ORDER BY ID"));
    const QStringList teams = rows(db, QStringLiteral("SELECT * FROM Teams ORDER BY ID"));

    const TExchangeResult first = TDrawExchange(db).ImportDraw(file());
    ASSERT_TRUE(first.ok()) << first.Message.toStdString();
    // The same file a second time: an import does not look for a tournament it brought earlier but
    // stores a new one. With the original that makes 3.
    const TExchangeResult second = TDrawExchange(db).ImportDraw(file());
    ASSERT_TRUE(second.ok());
    EXPECT_NE(first.TournamentId, second.TournamentId);
    EXPECT_EQ(count(db, "Tournament"), 3);

    EXPECT_EQ(rows(db, QStringLiteral("SELECT * FROM Players ORDER BY ID")), players);
    EXPECT_EQ(rows(db, QStringLiteral("SELECT * FROM Teams ORDER BY ID")), teams);
    // addDraw gave match 0 the MatchId 77 and Start 1, and both come back as 0. Legs, board, time
    // and paid flag are kept: Ann's row ends in 2|5|19:30|1. Match 1 was not played and shows the
    // plain values. The bye is stored as 999999.
    const QStringList expected{QStringLiteral("0|1|%1|0|0|2|5|19:30|1").arg(ann),
                               QStringLiteral("0|0|%1|0|0|1|5|19:30|1").arg(bob),
                               QStringLiteral("1|1|%1|0|0|0|0|00:00|0").arg(cid),
                               QStringLiteral("1|0|999999|0|0|0|0|00:00|0")};
    EXPECT_EQ(drawOf(db, first.TournamentId), expected);
    EXPECT_EQ(drawOf(db, second.TournamentId), expected);
    EXPECT_EQ(rows(db, QStringLiteral("SELECT Name, Description, MatchType, DrawType, Groups, Sessions FROM "
                                      "Tournament WHERE ID = ?"),
                   {first.TournamentId}),
              QStringList{QStringLiteral("Club Open|Spring|0|0|1|2")});
    TTournamentDbStore store(db);
    TRoundFormats imported = store.LoadTourFormat(first.TournamentId);
    TRoundFormats original = store.LoadTourFormat(tid);
    // The two formats belong to different tournaments, so the id is made equal before their rows
    // are compared.
    imported.TournamentId = original.TournamentId;
    EXPECT_EQ(imported.RowCount, 3);
    EXPECT_EQ(imported.Startfrom, 501);
    // Rows count from 1, one for each round of a draw of 8. addDraw hands over a different best-of
    // number for each round (3, 5, 7), so the rounds are not all alike.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(imported.Row(r), original.Row(r)) << r;
    EXPECT_EQ(ReadFileBytes(file()), bytes);  // the file is never written
}

TEST_F(DrawExchangeTest, PairImportIntoTheExportingDatabaseFindsEachPairByItsTwoPlayers) {
    const int p1 = addPair(db, ann, bob, kent);
    const int p2 = addPair(db, cid, dan, essex);
    // Match type 3 holds pairs as well. The entries give p1 v a bye in match 0 and p2 alone on the
    // upper side of match 1.
    const int tid = addDraw(db, 3, {p1, kByeId, p2});
    ASSERT_TRUE(exportDraw(tid, file()).ok());
    const QStringList pairs = rows(db, QStringLiteral("SELECT * FROM Pairs ORDER BY ID"));
    // The pair stored the other way round in this database is still found.
    ExecSql(db, QStringLiteral("UPDATE Pairs SET Player1 = ?, Player2 = ? WHERE ID = ?"), {dan, cid, p2});
    const TExchangeResult r = TDrawExchange(db).ImportDraw(file());
    ASSERT_TRUE(r.ok()) << r.Message.toStdString();
    // The swap was made after the export, so the file still has Cid before Dan while the register
    // has Dan before Cid. An unchanged number of pairs shows that the order of the two did not
    // lead to a second pair.
    EXPECT_EQ(count(db, "Pairs"), pairs.size());
    EXPECT_EQ(rows(db, QStringLiteral("SELECT PlayerId FROM Draw WHERE TournamentId = ? ORDER BY MatchNum, "
                                      "Playerpos DESC"),
                   {r.TournamentId}),
              (QStringList{QString::number(p1), QStringLiteral("999999"), QString::number(p2)}));
}

TEST_F(DrawExchangeTest, ImportIntoAnotherDatabaseAddsWhatIsMissingAndFindsWhatIsThere) {
    const int tid = addDraw(db, 0, {ann, bob, cid, kByeId});
    ASSERT_TRUE(exportDraw(tid, file()).ok());
    // The other database knows Ann under other letter case, and Kent in division 3.
    const int otherKent = teamId(other, QStringLiteral("Kent"));
    ExecSql(other, QStringLiteral("UPDATE Teams SET iDiv = 3 WHERE ID = ?"), {otherKent});
    const int otherEssex = teamId(other, QStringLiteral("Essex"));
    // Takes an id and an entry number in this register before the import, so that its numbering
    // does not simply run along with that of the exporting one.
    const int filler = addPlayer(other, QStringLiteral("Zed"), QStringLiteral("Zane"), otherEssex, 0, 7);
    // Finding her takes a comparison that folds Ü and ü, which SQLite's own NOCASE does not do, as
    // it folds ASCII letters only. Team Essex and entry 9 differ from Kent and 1 in the file, so
    // overwriting her would show.
    const int otherAnn = addPlayer(other, QStringLiteral("ANN"), QStringLiteral("MÜLLER"), otherEssex, 0, 9);
    SeedTeam(other, {.Name = "Rovers", .Shortname = "ROV", .County = 0, .iDiv = 0});
    // `db` has no Rovers, so the subquery finds no row and sets Cid's team to NULL. Rovers was
    // seeded in `other` alone.
    ExecSql(db, QStringLiteral("UPDATE Players SET Team = (SELECT ID FROM Teams WHERE Name = 'Rovers') WHERE ID = ?"),
            {cid});
    // The export has to be repeated because Cid's row changed after the first one; the file would
    // otherwise still carry him as a Kent player.
    ASSERT_TRUE(exportDraw(tid, file()).ok());  // Cid's team "Rovers" is not in the exporting database

    const TExchangeResult r = TDrawExchange(other).ImportDraw(file());
    ASSERT_TRUE(r.ok()) << r.Message.toStdString();
    EXPECT_EQ(rows(other, QStringLiteral("SELECT Team, Entry FROM Players WHERE ID = ?"), {otherAnn}),
              QStringList{QStringLiteral("%1|9").arg(otherEssex)});  // found, kept as he was
    // Leaving out the two players known before the import leaves those it added, in the order of
    // their new ids: Bob, then Cid.
    const QStringList added = rows(other,
                                   QStringLiteral("SELECT ID, Name, Team, Entry, Player, Paid FROM Players "
                                                  "WHERE ID NOT IN (?, ?) ORDER BY ID"),
                                   {filler, otherAnn});
    ASSERT_EQ(added.size(), 2);
    const int newBob = added[0].section(QLatin1Char('|'), 0, 0).toInt();
    const int newCid = added[1].section(QLatin1Char('|'), 0, 0).toInt();
    // The highest entry number here was 9, so Bob gets 10 and Cid 11 instead of the 2 and 3 they
    // have at home. Section 1 onwards is the row without its id, which can not be foretold.
    EXPECT_EQ(added[0].section(QLatin1Char('|'), 1),
              QStringLiteral("Bob Brown|%1|10|BDO7|1").arg(otherEssex));  // next entry number
    EXPECT_EQ(added[1].section(QLatin1Char('|'), 1),
              QStringLiteral("Cid Clark|%1|11|BDO7|1").arg(teamId(other, QStringLiteral("No Team"))));
    // Kent is found by its name and keeps division 3; the team row in the file does not overwrite
    // it.
    EXPECT_EQ(rows(other, QStringLiteral("SELECT iDiv FROM Teams WHERE ID = ?"), {otherKent}),
              QStringList{QStringLiteral("3")});
    // Every entry now has the id of this database, found or new. The bye is no player and keeps
    // its 999999.
    EXPECT_EQ(rows(other, QStringLiteral("SELECT PlayerId FROM Draw WHERE TournamentId = ? ORDER BY MatchNum, "
                                         "Playerpos DESC"),
                   {r.TournamentId}),
              (QStringList{QString::number(otherAnn), QString::number(newBob), QString::number(newCid),
                           QStringLiteral("999999")}));
}

TEST_F(DrawExchangeTest, PairImportIntoAnotherDatabaseAddsPairsOfMappedPlayers) {
    // The high id is set by hand so that the pair's id in the file is unlikely to be its id in
    // `other`. A draw row stored with the file's id would then find no pair in the join below.
    const int p1 = addPair(db, ann, bob, kent, 150000);
    const int p2 = addPair(db, cid, ann, essex);
    const int tid = addDraw(db, 1, {p1, p2});
    ASSERT_TRUE(exportDraw(tid, file()).ok());
    const TExchangeResult r = TDrawExchange(other).ImportDraw(file());
    ASSERT_TRUE(r.ok()) << r.Message.toStdString();
    // Looks a player up by the full name as stored. fromUtf8 is needed for the ü in the literal.
    const auto playerOf = [&](const char* full) {
        return ScalarSql(other, QStringLiteral("SELECT ID FROM Players WHERE Name = ?"), {QString::fromUtf8(full)})
            .toInt();
    };
    // `other` had no players before, so these three are all from the file. Ann belongs to both
    // pairs and must not be added for each.
    EXPECT_EQ(count(other, "Players"), 3);  // Ann once
    // addPair stored the team name 'x', yet Kent and Essex are expected: the import takes TeamName
    // from the pair's team and does not copy the text. DisplayName 'Duo' is carried over. The
    // order of the two players within a pair is kept.
    EXPECT_EQ(rows(other,
                   QStringLiteral("SELECT P.Player1, P.Player2, P.DisplayName, P.TeamName FROM Draw D JOIN Pairs P ON "
                                  "P.ID = D.PlayerId WHERE D.TournamentId = ? ORDER BY D.MatchNum, D.Playerpos DESC"),
                   {r.TournamentId}),
              (QStringList{QStringLiteral("%1|%2|Duo|Kent").arg(playerOf("Ann Müller")).arg(playerOf("Bob Brown")),
                           QStringLiteral("%1|%2|Duo|Essex").arg(playerOf("Cid Clark")).arg(playerOf("Ann Müller"))}));
}

// Files made bad on purpose: each is refused with a message and leaves the
// importing database exactly as it was.
TEST_F(DrawExchangeTest, BadFilesAreRefusedAndChangeNothing) {
    const int tid = addDraw(db, 0, {ann, bob, cid, kByeId});
    ASSERT_TRUE(exportDraw(tid, file(QStringLiteral("good.dre"))).ok());
    const QString bobId = QString::number(bob);
    // Each change spoils one thing in a copy of a good file. A draw of 8 has matches 0 to 6, so 40
    // is outside it. Bob is the lower side of match 0, so setting his Playerpos to 1 puts him on
    // the upper side together with Ann.
    const struct {
        const char* name;
        QStringList change;
    } cases[] = {
        {"player not carried", {QStringLiteral("DELETE FROM Players WHERE ID = ") + bobId}},
        {"no Tourformat", {QStringLiteral("DROP TABLE Tourformat")}},
        {"match 40 in a draw of 8", {QStringLiteral("UPDATE Draw SET MatchNum = 40 WHERE PlayerId = ") + bobId}},
        {"two rows for one side", {QStringLiteral("UPDATE Draw SET Playerpos = 1 WHERE PlayerId = ") + bobId}},
        {"unknown draw type", {QStringLiteral("UPDATE Tournament SET DrawType = 12")}},
        {"team draw", {QStringLiteral("UPDATE Tournament SET MatchType = 4")}},
        {"tournament id 0", {QStringLiteral("UPDATE Tournament SET ID = 0")}},
        {"no tournament row", {QStringLiteral("DELETE FROM Tournament")}},
        {"entry not a number", {QStringLiteral("UPDATE Draw SET PlayerId = 'abc' WHERE PlayerId = ") + bobId}},
        {"fractional match", {QStringLiteral("UPDATE Draw SET MatchNum = 1.5 WHERE PlayerId = ") + bobId}},
        {"missing column", {QStringLiteral("ALTER TABLE Players DROP COLUMN LastName")}},
    };
    // One snapshot serves all cases, because none of them may change anything.
    const QStringList before = snapshot(other);
    for (const auto& c : cases) {
        // The case name becomes the file name, "team draw" giving team_draw.dre. Each case needs a
        // path of its own, since QFile::copy does not overwrite an existing file.
        const QString path = file(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".dre");
        ASSERT_TRUE(QFile::copy(file(QStringLiteral("good.dre")), path));
        ChangeFile(path, c.change);
        const TExchangeResult r = TDrawExchange(other).ImportDraw(path);
        EXPECT_EQ(r.Outcome, TExchangeOutcome::Failed) << c.name;
        // Refused while the file was read, before anything was stored.
        EXPECT_TRUE(r.Message.contains(QStringLiteral("can not be imported:"))) << c.name << r.Message.toStdString();
        EXPECT_TRUE(r.Message.endsWith(QStringLiteral("Nothing was imported."))) << c.name;
        EXPECT_EQ(snapshot(other), before) << c.name;
    }
    // A plain text file is no SQLite database and gets a different message from the damaged
    // exports above.
    WriteFileBytes(file(QStringLiteral("notes.dre")), QByteArray("Club Open draw\r\nAnn v Bob\r\n"));
    const TExchangeResult text = TDrawExchange(other).ImportDraw(file(QStringLiteral("notes.dre")));
    EXPECT_EQ(text.Outcome, TExchangeOutcome::Failed);
    EXPECT_TRUE(text.Message.contains(QStringLiteral("is not a draw export file")));
    EXPECT_EQ(snapshot(other), before);
    // The good file still imports.
    EXPECT_TRUE(TDrawExchange(other).ImportDraw(file(QStringLiteral("good.dre"))).ok());
}

// A file from another desk (or an older program) whose semi-final names the
// loser of the quarter-final feeding it, or one entry in two quarter-finals:
// the file's draw is read into a bracket and held to the draw's rules, and
// the refusal names the match, the entry and why; nothing is stored. The
// same file with the winner in that place imports.
TEST_F(DrawExchangeTest, ADrawThatBreaksTheDrawsRulesIsRefusedNamingTheMatch) {
    const int tid = addDraw(db, 0, {ann, bob, cid, kByeId});  // Ann beat Bob 2-1 in match 1
    ASSERT_TRUE(exportDraw(tid, file(QStringLiteral("good.dre"))).ok());
    // Match 4 is the first semi-final, after quarter-finals 0 to 3, and its upper side (Playerpos
    // 1) is filled from match 0. Messages count from 1, so it reads "match 5" there. The places
    // take the tournament id, which is the same in the file as in `db`, and the entry.
    const QString semi = QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, LegsWon) "
                                        "VALUES (%1, 4, 1, %2, 0)");
    const struct {
        const char* name;
        QString change;
        QString why;  // empty: imports
    } cases[] = {
        {"the loser in the semi-final", semi.arg(tid).arg(bob),
         QStringLiteral("SF, match 5: Bob Brown stands there but lost QF, match 1 (2-1).")},
        {"an entry of another match in the semi-final", semi.arg(tid).arg(cid),
         QStringLiteral("SF, match 5: Cid Clark stands there but not in QF, match 1, which sends its winner to that "
                        "place.")},
        {"one entry in two quarter-finals",
         QStringLiteral("UPDATE Draw SET PlayerId = %1 WHERE PlayerId = %2").arg(ann).arg(cid),
         QStringLiteral("QF, match 2: Ann Müller stands there and in QF, match 1 as well.")},
        {"the winner in the semi-final", semi.arg(tid).arg(ann), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, unlike in the test before, because a case that imports does
        // change this database.
        const QStringList before = snapshot(other);
        const QString path = file(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('_')) + ".dre");
        ASSERT_TRUE(QFile::copy(file(QStringLiteral("good.dre")), path));
        ChangeFile(path, {c.change});
        const TExchangeResult r = TDrawExchange(other).ImportDraw(path);
        if (c.why.isEmpty()) {
            EXPECT_TRUE(r.ok()) << r.Message.toStdString();
            continue;
        }
        EXPECT_EQ(r.Outcome, TExchangeOutcome::Failed);
        // The two-argument form of arg fills both places in one pass, so a percent sign with a
        // digit in the path is not mistaken for another place.
        EXPECT_EQ(r.Message, QStringLiteral("%1 can not be imported: Its draw breaks the rules of a knock-out draw: %2 "
                                            "Nothing was imported.")
                                 .arg(path, c.why));
        EXPECT_EQ(snapshot(other), before);
    }
}

TEST_F(DrawExchangeTest, AFailureHalfWayLeavesNoTournamentBehind) {
    const int tid = addDraw(db, 0, {ann, bob});
    ASSERT_TRUE(exportDraw(tid, file()).ok());
    // The snapshot holds rows of tables only, so the trigger made next does not count as a
    // difference.
    const QStringList before = snapshot(other);
    // Draw rows can no longer be stored here: the failure comes after the
    // tournament row, its formats and the players were written.
    ExecSql(other, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Draw BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // RAISE(ABORT) undoes just the failing INSERT and leaves earlier changes of the transaction
    // standing. The tournament, format and player rows therefore go away only if the import rolls
    // everything back itself.
    const TExchangeResult r = TDrawExchange(other).ImportDraw(file());
    EXPECT_EQ(r.Outcome, TExchangeOutcome::Failed);
    EXPECT_EQ(snapshot(other), before);
}

// A one-word name a ranking page stored (first name "Firstname", last name
// "Lastname") is the entry's name: the file carries it, and the entry is the
// register's player of it, or a new player of it; never a "Firstname
// Lastname" every such entry would become.
TEST_F(DrawExchangeTest, AOneWordNameARankingPageStoredIsTheEntrysName) {
    // Seeds a player whose full name is in Name alone, with the two filler words in the first and
    // last name columns.
    const auto ranked = [](const QSqlDatabase& d, const QString& name, int team) {
        return SeedPlayer(d, {.Name = name, .FirstName = QStringLiteral("Firstname"), .LastName = QStringLiteral("Lastname"),
                              .Team = team, .PlayerType = 0, .Entry = 7});
    };
    const int pele = ranked(db, QStringLiteral("Pelé"), kent);
    const int eusebio = ranked(db, QStringLiteral("Eusébio"), kent);
    // Pelé is in both registers and has to be found; Eusébio is in the exporting one only and has
    // to be added. One draw thus covers both ways.
    const int registered = ranked(other, QStringLiteral("Pelé"), teamId(other, QStringLiteral("Kent")));
    const int tid = addDraw(db, 0, {pele, eusebio, cid, kByeId}, QStringLiteral("Ranked"));
    ASSERT_TRUE(exportDraw(tid, file()).ok());
    const TExchangeResult r = TDrawExchange(other).ImportDraw(file());
    ASSERT_TRUE(r.ok()) << r.Message.toStdString();
    // Compared as a list with one id, so a second Pelé beside the registered one fails the check
    // as well.
    const QStringList him{QString::number(registered)};
    EXPECT_EQ(rows(other, QStringLiteral("SELECT ID FROM Players WHERE Name = 'Pelé'")), him);
    EXPECT_EQ(rows(other, QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name = 'Eusébio'")), QStringList{"1"});
    // This is the name that would come out if the import built it from the first and last name
    // columns.
    EXPECT_EQ(rows(other, QStringLiteral("SELECT COUNT(*) FROM Players WHERE Name = 'Firstname Lastname'")),
              QStringList{"0"});
    // Match 0, upper side, is where addDraw puts its first entry, here Pelé.
    EXPECT_EQ(rows(other, QStringLiteral("SELECT PlayerId FROM Draw WHERE TournamentId = ? AND MatchNum = 0 AND Playerpos <> 0"),
                   {r.TournamentId}),
              him);
}

// A draw's entry comes to the register player of his name and suffix:
// each case's person stands in a draw of his own beside the other
// database's namesake. A namesake of another suffix, or of none where he
// has one, is another man: the entry is a new player, and the register
// player keeps his suffix.
TEST_F(DrawExchangeTest, EachEntryIsTheRegisterPlayerOfHisNameAndSuffix) {
    const int otherKent = teamId(other, QStringLiteral("Kent"));
    // The databases are not reset between cases, so both registers grow from one round to the next
    // and the export file is replaced each time.
    for (const KsmIdentityCase& c : KsmIdentityCases()) {
        SCOPED_TRACE(c.What);
        const int person = SeedPlayer(db, {.Name = c.Name(), .FirstName = QString::fromUtf8(c.First),
                                           .LastName = QString::fromUtf8(c.Last), .Team = kent, .PlayerType = 0,
                                           .Entry = 9, .Suf = QString::fromUtf8(c.Suffix)});
        // The namesake is stored before the import, so a player the import adds comes after him
        // and gets a higher id. The check for a different man at the end of the loop relies on
        // this.
        const int reg = SeedPlayer(other, {.Name = c.RegName(), .FirstName = QString::fromUtf8(c.RegFirst),
                                           .LastName = QString::fromUtf8(c.RegLast), .Team = otherKent,
                                           .PlayerType = 0, .Entry = 1, .Suf = QString::fromUtf8(c.RegSuffix)});
        // The person comes first and so stands on the upper side of match 0, the row read back
        // below.
        const int tid = addDraw(db, 0, {person, bob, cid, kByeId}, QString::fromUtf8(c.What));
        ASSERT_TRUE(exportDraw(tid, file()).ok());
        const TExchangeResult r = TDrawExchange(other).ImportDraw(file());
        ASSERT_TRUE(r.ok()) << r.Message.toStdString();
        // Looks at the register as a whole: the suffixes now stored under this name must be those
        // the case expects for a found or an added player. The checks after it look at the one
        // entry in the draw.
        EXPECT_EQ(KsmSuffixesOfName(other, c), c.SuffixesAfter(c.Same));
        // value(0) of an empty list is an empty text and toInt makes it 0, so a missing draw row
        // fails the check below instead of ending the program.
        const int entry = rows(other, QStringLiteral("SELECT PlayerId FROM Draw WHERE TournamentId = ? AND MatchNum = 0 "
                                                     "AND Playerpos <> 0"),
                               {r.TournamentId})
                              .value(0)
                              .toInt();
        if (c.Same) {
            EXPECT_EQ(entry, reg);
        } else {
            EXPECT_GT(entry, reg);
        }
    }
}

} // namespace
