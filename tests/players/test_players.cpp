/*
 * Checks how players are loaded, saved, numbered and measured by putting rows into a test database
 * and asking TKsmPlayer and its free helper functions about them. Seed rows go in through
 * addPlayer, so results are compared with known columns and not with what Save itself wrote.
 * Message boxes are recorded by prompts(): an answer is queued before the call that raises the
 * box, and the records are cleared between rounds that count them. The last two tests turn to the
 * lookups an import keeps in memory, first against the database's own answers, then on the name
 * index alone.
 */
#include "RegisterFixture.h"

#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_ImportLookups.h"
#include "data/objects/drtObjects_Players.h"

namespace {
struct PlayerTest : RegisterTest {
    // A fresh object has FId 0, so calls that fall back on the loaded player have nobody to work
    // on until LoadById or Save has set an id.
    TKsmPlayer player() {
        TKsmPlayer p;
        p.SetConnection(db);
        return p;
    }
    // Leaves FId at 0 and FName unset: Save looks for a clash by the name made of first and last
    // name, and fills FName itself.
    TKsmPlayer newPlayer(const QString& first, const QString& last, int type = 0) {
        TKsmPlayer p = player();
        p.FFirstName = first;
        p.FLastName = last;
        p.FPlayerType = type;
        p.FTeam.FId = 1;
        return p;
    }
};
} // namespace

// The connection is checked by each operation on its own, with different words for no connection
// and for one that was never opened.
TEST_F(PlayerTest, EveryOperationRefusesAMissingOrClosedConnection) {
    QSqlDatabase closed = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("closed_conn"));
    struct Case {
        QSqlDatabase conn;
        QString message;
    };
    // The closed case is a registered connection without open() called on it, so it exists but
    // cannot answer.
    for (const Case& c : {Case{QSqlDatabase(), QStringLiteral("Connection not assigned !")},
                          Case{closed, QStringLiteral("Connection not connected !")}}) {
        prompts().clear();
        TKsmPlayer p;
        p.SetConnection(c.conn);
        p.FFirstName = QStringLiteral("Ann");
        EXPECT_FALSE(p.LoadById(1));
        EXPECT_FALSE(p.Save(false));
        EXPECT_EQ(p.CountVisitsInRange(1, 0, 180, 1), 0);
        EXPECT_EQ(p.ExportPlayersCsv(tempPath(QStringLiteral("x.csv")), 0), 0);
        // One box each from the load, the save, the visit count and the export, hence four equal
        // texts.
        EXPECT_EQ(prompts().texts(), QStringList(4, c.message));
        // The ton points are silent.
        EXPECT_EQ(p.CalcTonPoints(1, 1), 0.0f);
        EXPECT_EQ(prompts().records().size(), 4);
    }
    // Qt wants no handle left on a connection when it is removed. The copies in the cases and
    // players ended with the loop; this one has to be let go by hand.
    closed = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("closed_conn"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), 0);
}

// One LoadById fills both the player's own fields and FTeam, whose name and division come from the
// team's row. The column Player lands in FBdoId.
TEST_F(PlayerTest, LoadReadsTheRowWithItsTeam) {
    const int team = addTeam(QStringLiteral("North End"), QStringLiteral("NOR"), 0, 2);
    const int id = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), 2, 7, team);
    ExecSql(db,
            QStringLiteral("UPDATE Players SET Player = 'B-77', Soundfile = 'js.wav', Suf = 'Jr', Paid = 0 "
                           "WHERE ID = ?"),
            {id});
    TKsmPlayer p = player();
    ASSERT_TRUE(p.LoadById(id));
    EXPECT_EQ(p.FId, id);
    EXPECT_EQ(p.FName, QStringLiteral("John Smith"));
    EXPECT_EQ(p.FPlayerType, 2);
    EXPECT_EQ(p.FEntry, 7);
    EXPECT_EQ(p.FBdoId, QStringLiteral("B-77"));
    EXPECT_EQ(p.FSoundFile, QStringLiteral("js.wav"));
    EXPECT_EQ(p.FSuffix, QStringLiteral("Jr"));
    EXPECT_FALSE(p.FPaid);
    EXPECT_EQ(p.FTeam.FId, team);
    EXPECT_EQ(p.FTeam.FName, QStringLiteral("North End"));
    EXPECT_EQ(p.FTeam.FDiv, 2);
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(PlayerTest, LoadOfAMissingPlayerClearsAndTellsUnlessQuiet) {
    const int id = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"));
    TKsmPlayer p = player();
    ASSERT_TRUE(p.LoadById(id));
    // The object still holds John Smith here, so the empty fields checked below prove that a
    // failed load clears what was loaded before. The third argument only silences the box.
    EXPECT_FALSE(p.LoadById(77, 0, true));
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(p.FId, 0);
    EXPECT_TRUE(p.FName.isEmpty());

    EXPECT_FALSE(p.LoadById(77));
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("Player not found: deleted player !"));
    EXPECT_FALSE(p.LoadById(78, /*owner window*/ 5));
    EXPECT_EQ(prompts().records().last().caption, QStringLiteral("Kestrum"));
}

// Saving "Ann Lee" while "ANN LEE" is stored.
TEST_F(PlayerTest, NameClashAsksOverwriteNewOrCancel) {
    struct Case {
        const char* what;
        bool ask;
        int button; // -2: no box expected, -1: closed
        bool result;
        int rows;
        bool overwritten;
    };
    const Case cases[] = {
        {"overwrite", true, 0, true, 1, true},        {"new", true, 1, true, 2, false},
        {"cancel", true, 2, false, 1, false},         {"closed", true, -1, false, 1, false},
        {"without asking", false, -2, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts again from one stored player with entry 3, since the round before may
        // have renamed him or added a second row.
        ExecSql(db, QStringLiteral("DELETE FROM Players"));
        prompts().clear();
        const int existing = addPlayer(QStringLiteral("ANN"), QStringLiteral("LEE"), 0, 3);
        TKsmPlayer p = newPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
        p.FTeam.FName = QStringLiteral("England");
        // The answer must wait before Save runs. For -2 none is queued, because Save(false) takes
        // over the existing row without a box.
        if (c.button == -1)
            prompts().answerClosed();
        else if (c.button >= 0)
            prompts().answerButton(c.button);

        // Button 0 overwrites, 1 adds a row, 2 cancels. Closing the box counts as cancel: Save
        // returns false and the stored name stays ANN LEE.
        EXPECT_EQ(p.Save(c.ask), c.result);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), c.rows);
        if (c.button == -2) {
            EXPECT_TRUE(prompts().records().isEmpty());
        } else {
            ASSERT_EQ(prompts().records().size(), 1);
            const auto& box = prompts().records().first();
            EXPECT_EQ(box.text, QStringLiteral(
                                    "Player Ann Lee exist. Overwrite or create new player with same name ?"));
            EXPECT_EQ(box.buttons, (QStringList{QStringLiteral("Overwrite"), QStringLiteral("New"),
                                                QStringLiteral("Cancel")}));
        }
        const QString stored =
            scalar(QStringLiteral("SELECT Name FROM Players WHERE ID = ?"), {existing}).toString();
        EXPECT_EQ(stored, c.overwritten ? QStringLiteral("Ann Lee") : QStringLiteral("ANN LEE"));
        // Overwriting means the new object takes over the id of the stored row, so whatever refers
        // to that player still finds him under the new spelling.
        if (c.overwritten) {
            EXPECT_EQ(p.FId, existing);
            EXPECT_EQ(p.FEntry, 3); // keeps its entry number
        }
        if (!c.result) {
            EXPECT_TRUE(p.FTeam.FName.isEmpty()); // cancel clears the team
        }
        if (c.rows == 2) {
            EXPECT_NE(p.FId, existing);
        }
    }
}

// The clash search has to see Ü and ü as one letter. A fold of ASCII letters alone would take
// MÜLLER and Müller for two people and add a second row.
TEST_F(PlayerTest, NameLookupFoldsAccentsAndKeepsApostrophes) {
    const int muller = addPlayer(QStringLiteral("HANS"), QStringLiteral("MÜLLER"));
    TKsmPlayer p = newPlayer(QStringLiteral("Hans"), QStringLiteral("Müller"));
    ASSERT_TRUE(p.Save(false));
    EXPECT_EQ(p.FId, muller);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Players")), 1);

    TKsmPlayer o = newPlayer(QStringLiteral("Pat"), QStringLiteral("O'Hara"));
    ASSERT_TRUE(o.Save(true));
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT LastName FROM Players WHERE ID = ?"), {o.FId}).toString(),
              QStringLiteral("O'Hara"));
    // Here the name with the apostrophe goes through the search as well as the write. The
    // overwrite keeps the id of O'Hara but stores the spelling typed last.
    TKsmPlayer again = newPlayer(QStringLiteral("PAT"), QStringLiteral("o'hara"));
    prompts().answerButton(0);
    ASSERT_TRUE(again.Save(true));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("Player PAT o'hara exist. Overwrite or create new player with same name ?"));
    EXPECT_EQ(again.FId, o.FId);
    EXPECT_EQ(again.FName, QStringLiteral("PAT o'hara"));
}

TEST_F(PlayerTest, SaveWritesEveryColumn) {
    const int team = addTeam(QStringLiteral("Wales"), QStringLiteral("WAL"));
    const int id = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"), 1, 4);
    ExecSql(
        db,
        QStringLiteral("UPDATE Players SET Player = 'OLD', Soundfile = 'old.wav', Suf = 'Sr' WHERE ID = ?"),
        {id});
    // Loading first gives the object its id, so Save updates that row although the changed last
    // name matches nobody.
    TKsmPlayer p = player();
    ASSERT_TRUE(p.LoadById(id));
    p.FLastName = QStringLiteral("Lee-Jones");
    // Emptied fields have to replace the old values; a Save that skipped empty ones would leave
    // OLD, old.wav and Sr behind.
    p.FBdoId.clear();
    p.FSoundFile.clear();
    p.FSuffix.clear();
    p.FPaid = false;
    p.FTeam.FId = team;
    ASSERT_TRUE(p.Save(true));
    KsmQuery q(db, QStringLiteral("SELECT * FROM Players WHERE ID = ?"), {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(QStringLiteral("Name")), QStringLiteral("Ann Lee-Jones"));
    // In Qt a null QString equals an empty one, so these three checks accept NULL as well as an
    // empty text in the column.
    EXPECT_EQ(q.asString(QStringLiteral("Player")), QString());
    EXPECT_EQ(q.asString(QStringLiteral("Soundfile")), QString());
    EXPECT_EQ(q.asString(QStringLiteral("Suf")), QString());
    EXPECT_FALSE(q.asBool(QStringLiteral("Paid")));
    EXPECT_EQ(q.asInt(QStringLiteral("Team")), team);
    EXPECT_EQ(q.asInt(QStringLiteral("Entry")), 4);
    EXPECT_EQ(p.FName, QStringLiteral("Ann Lee-Jones"));
}

// The next number is the highest of the type plus one: 41, 12, 7 and 0 give 42, with gaps left
// unfilled. The 99 belongs to type 1 and does not count.
TEST_F(PlayerTest, NextEntryNumber) {
    addPlayer(QStringLiteral("A"), QStringLiteral("One"), 0, 41);
    addPlayer(QStringLiteral("B"), QStringLiteral("Two"), 0, 12);
    const int seven = addPlayer(QStringLiteral("C"), QStringLiteral("Three"), 0, 7);
    const int unnumbered = addPlayer(QStringLiteral("D"), QStringLiteral("Four"), 0, 0);
    addPlayer(QStringLiteral("E"), QStringLiteral("Five"), 1, 99);
    struct Case {
        const char* what;
        int type, row;
        int expected;
    };
    for (const Case& c :
         {Case{"new men's player", 0, 0, 42}, Case{"existing row keeps 7", 0, seven, 7},
          Case{"existing row without one", 0, unnumbered, 42}, Case{"first of a type", 3, 0, 1}}) {
        SCOPED_TRACE(c.what);
        // A row with a number keeps it, while 0 means it has none and gets a new one. Asking
        // reserves nothing: 42 comes back twice because no row was stored in between.
        EXPECT_EQ(NextEntryNumber(c.type, c.row, QStringLiteral("Players"), db), c.expected);
    }
    EXPECT_EQ(NextEntryNumber(0, 0, QStringLiteral("Triples"), db), 1);
    EXPECT_THROW(NextEntryNumber(0, 0, QStringLiteral("Players; DROP TABLE Players"), db), DbError);

    TKsmPlayer p = newPlayer(QStringLiteral("F"), QStringLiteral("Six"));
    ASSERT_TRUE(p.Save(false));
    EXPECT_EQ(p.FEntry, 42);
}

// Ids 5, 9 and 12 of type 2 become 1, 2 and 3 whatever they held before, even the 30 held twice.
// Id 7 is of type 1 and keeps its 30.
TEST_F(PlayerTest, RenumberEntriesNumbersOneTypeByIdOrder) {
    addPlayer(QStringLiteral("A"), QStringLiteral("A"), 2, 30, 1, 12);
    addPlayer(QStringLiteral("B"), QStringLiteral("B"), 2, 0, 1, 5);
    addPlayer(QStringLiteral("C"), QStringLiteral("C"), 2, 30, 1, 9);
    addPlayer(QStringLiteral("D"), QStringLiteral("D"), 1, 30, 1, 7);
    player().RenumberEntries(2);
    QStringList got;
    KsmQuery q(db, QStringLiteral("SELECT ID, Entry FROM Players ORDER BY ID"));
    while (q.next())
        got << QStringLiteral("%1:%2")
                   .arg(q.asInt(QStringLiteral("ID")))
                   .arg(q.asInt(QStringLiteral("Entry")));
    EXPECT_EQ(got, (QStringList{QStringLiteral("5:1"), QStringLiteral("7:30"), QStringLiteral("9:2"),
                                QStringLiteral("12:3")}));
}

TEST_F(PlayerTest, MatchStatsDecideTheWinAndStartClean) {
    struct Case {
        int played, won;
        bool isWon;
    };
    const int id = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    for (const Case& c : {Case{10, 5, false}, Case{10, 6, true}, Case{0, 0, false}}) {
        // Only one row of figures may exist per round. The last round's row, with 501 points and
        // 30 darts, stays and feeds the checks further down.
        ExecSql(db, QStringLiteral("DELETE FROM SingleStats"));
        addSingleStats(id, 4, 501, 30, c.played, c.won);
        TKsmPlayer p = player();
        p.LoadMatchStats(id, 4);
        // A win takes more than half of the legs played: 6 of 10 is one, 5 of 10 is not, and 0 of
        // 0 is not either.
        EXPECT_EQ(p.FStats.FWon, c.isWon) << c.played << "/" << c.won;
        EXPECT_EQ(p.FStats.FLegsWon, c.won);
    }
    addLeg(4, 1, id, QStringLiteral("100;401;140;261;60;201;"));
    addLeg(4, 2, id, QStringLiteral("180;321;"));
    addDartsOut(id, 4, 18, 40);
    addDartsOut(id, 4, 15, 121);
    addDartsOut(id, 5, 9, 141); // another match

    TKsmPlayer p = player(); // FId 0: the figures are those of the player asked for
    p.LoadMatchStats(id, 4);
    EXPECT_EQ(p.FStats.FPoints, 501);
    EXPECT_EQ(p.FStats.FDarts, 30);
    EXPECT_FLOAT_EQ(p.FStats.FAverage, 501.0f / 30.0f);
    // The visits are 100, 140, 60 and 180. Three reach 100, two of them exceed it and one is 180.
    EXPECT_EQ(p.FStats.FTons, 3);
    EXPECT_EQ(p.FStats.FTonPlus, 2);
    EXPECT_EQ(p.FStats.FMaxs, 1);
    // The best leg is the fewest darts, 15 rather than 18, and the high out the largest, 121
    // rather than 40. The 9 and 141 would win both but belong to match 5.
    EXPECT_EQ(p.FStats.FBestLeg, 15);
    EXPECT_EQ(p.FStats.FHighOut, 121);
    // Visits of 100 or more add a hundredth of their score: 1.0 + 1.4 + 1.8 = 4.2. The 60 adds
    // nothing.
    EXPECT_FLOAT_EQ(p.FStats.FTonPoints, 4.2f);

    // A match without figures leaves nothing of the last one.
    p.LoadMatchStats(id, 9);
    EXPECT_EQ(p.FStats.FPoints, 0);
    EXPECT_EQ(p.FStats.FLegsWon, 0);
    EXPECT_FALSE(p.FStats.FWon);
    // With no darts the average has to be a plain 0; dividing 0 by 0 would give NaN, which equals
    // nothing and would fail here.
    EXPECT_EQ(p.FStats.FAverage, 0.0f);
    EXPECT_EQ(p.FStats.FBestLeg, 0);
    EXPECT_EQ(p.FStats.FHighOut, 0);
    EXPECT_EQ(p.FStats.FTonPoints, 0.0f);
}

TEST_F(PlayerTest, VisitsAndTonPointsComeFromTheStoredLegs) {
    const int id = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int other = addPlayer(QStringLiteral("Bob"), QStringLiteral("Hay"));
    // Visits at even places; an "@" part and empty rows are no visits.
    addLeg(3, 1, id, QStringLiteral("100;401;140;261;;;180;81;@170;0;"));
    addLeg(3, 2, id, QStringLiteral("60;441;175;266;255;11;256;0;x;0;"));
    addLeg(3, 1, other, QStringLiteral("139;362;"));
    addLeg(8, 1, id, QStringLiteral("100;401;"));
    TKsmPlayer p = player();
    ASSERT_TRUE(p.LoadById(id));
    struct Case {
        int match, low, high, player;
        int expected;
    };
    // Both bounds are included: 140 to 180 counts 140, 175 and 180. From 170 to 300 it is 175, 180
    // and 255, as 256 is left out though the range covers it. Player 0 stands for the loaded
    // player.
    for (const Case& c : {Case{3, 100, 139, 0, 1}, Case{3, 170, 300, 0, 3}, Case{3, 0, 59, 0, 1},
                          Case{3, 100, 139, other, 1}, Case{0, 0, 255, 0, 0}, Case{3, 140, 180, 0, 3}}) {
        EXPECT_EQ(p.CountVisitsInRange(c.match, c.low, c.high, c.player), c.expected)
            << c.match << " " << c.low << ".." << c.high << " player " << c.player;
    }

    ExecSql(db, QStringLiteral("DELETE FROM SavedLegs"));
    addLeg(6, 1, id, QStringLiteral("100;401;140;261;"));
    addLeg(6, 2, id, QStringLiteral("180;321;60;261;"));
    // The ton points run over both legs of the match: 100, 140 and 180 give 4.2, and the 60 is
    // left out.
    EXPECT_FLOAT_EQ(p.CalcTonPoints(6), 4.2f);
    EXPECT_EQ(player().CalcTonPoints(6), 0.0f); // no player
    EXPECT_TRUE(prompts().records().isEmpty());
}

// While an import runs its lookups answer from memory what the database
// answers without them: names found without case (the lowest id of a name
// stored twice, past the size at which the index grows, a name stored
// while they run), and entry numbers handed out one above the other, to a
// row moved to another type, to a row that keeps its own and to rows
// without one.
TEST_F(PlayerTest, ImportLookupsAnswerAsTheDatabaseDoes) {
    // Names repeat after 280, so the last 20 rows double the first 20 and first5 has two ids to
    // choose from. Each seventh row gets entry 0, which means no number.
    for (int i = 0; i < 300; ++i)
        addPlayer(QStringLiteral("First%1").arg(i % 280), QStringLiteral("Läst%1").arg(i % 280), i % 3,
                  i % 7 == 0 ? 0 : i + 1);
    const int twice = addPlayer(QStringLiteral("ZOË"), QStringLiteral("Ärger"), 1, 500);
    addPlayer(QStringLiteral("zoë"), QStringLiteral("ärger"), 2, 501);
    const QStringList asked = {QStringLiteral("first5 läst5"),    QStringLiteral("FIRST5 LÄST5"),
                               QStringLiteral("First279 Läst279"), QStringLiteral("Zoë Ärger"),
                               QStringLiteral("nobody"),           QString()};
    // The same writes twice, answered by the database and then by the
    // lookups; each run is taken back.
    const auto run = [&](bool lookups) {
        QStringList answers;
        // Both runs must start from the same rows, or ids and entry numbers would differ for
        // reasons that have nothing to do with the lookups.
        KsmTransaction tx(db);
        std::optional<TKsmImportLookups> own;
        // The helper functions are called alike in both runs; the mere existence of this object
        // for db makes them answer from memory.
        if (lookups) own.emplace(db);
        for (const QString& name : asked)
            answers << QString::number(FindIdByNameNoCase(db, QStringLiteral("Players"), QStringLiteral("Name"), name));
        const auto store = [&](int row, int type) {
            const int entry = NextEntryNumber(type, row, QStringLiteral("Players"), db);
            answers << QString::number(entry);
            if (row == 0) row = addPlayer(QStringLiteral("New"), QStringLiteral("Player %1").arg(answers.size()), type, entry);
            else ExecSql(db, QStringLiteral("UPDATE Players SET PlayerType = ?, Entry = ? WHERE ID = ?"), {type, entry, row});
            // The row was written by plain SQL, which the lookups do not see, so they have to be
            // told its name. It is read back because an updated row keeps its old name.
            NoteNameAdded(db, QStringLiteral("Players"), QStringLiteral("Name"), row,
                          scalar(QStringLiteral("SELECT Name FROM Players WHERE ID = ?"), {row}).toString());
            return row;
        };
        for (int i = 0; i < 5; ++i) store(0, 0);  // a run of new numbers
        store(twice, 1);                           // keeps its own
        // Type 0 stood at 303 after the five new rows. Once this row brings its 500 along, the
        // next of type 0 is 501, and type 1 falls back to 300 as its 500 has gone.
        store(twice, 0);                           // moves to another type with its number
        store(0, 0);
        store(0, 1);
        store(8, 2);                               // a row without a number gets the next of its new type
        store(0, 2);
        // Six name answers come first, so the first stored row is New Player 7 and this asks for
        // the second, in other case.
        answers << QString::number(
            FindIdByNameNoCase(db, QStringLiteral("Players"), QStringLiteral("Name"), QStringLiteral("NEW PLAYER 8")));
        tx.rollback();
        return answers;
    };
    const QStringList fromDatabase = run(false);
    EXPECT_EQ(fromDatabase[3], QString::number(twice)) << "the lowest id of a name stored twice";
    EXPECT_EQ(run(true), fromDatabase);
}

// A name added at the place its search found keeps that place only while
// no other name came in between: a name added since may have taken it, or
// the table may have grown. Many tries, so that names do land on the place.
TEST_F(PlayerTest, ANameAddedAtItsSearchedPlaceIsFoundWhateverCameBetween) {
    // With 0 names between, the place is still good; with 100, more than the 64 places, the table
    // must have grown and the place is out of date.
    for (int between : {0, 1, 40, 100}) {
        for (int t = 0; t < 200; ++t) {
            TKsmImportLookups::NameIndex index;
            index.Reserve(8);  // a table of 64 places
            const QString name = QStringLiteral("name %1").arg(t);
            TKsmImportLookups::NameIndex::Place place;
            // The failed search returns 0 and also fills in place, which AddedAt uses later to
            // spare a second search.
            ASSERT_EQ(index.Find(name, place), 0);
            for (int i = 0; i < between; ++i) index.Added(QStringLiteral("other %1 %2").arg(t).arg(i), 10 + i);
            index.AddedAt(place, name, 5);
            ASSERT_EQ(index.Find(name), 5) << between << " names between, try " << t;
            // The others must survive too: writing blindly to the remembered place would wipe out
            // a name that took it meanwhile. Their ids start at 10, so none can be mistaken for 5.
            for (int i = 0; i < between; ++i)
                ASSERT_EQ(index.Find(QStringLiteral("other %1 %2").arg(t).arg(i)), 10 + i) << between << ", " << t;
        }
    }
}
