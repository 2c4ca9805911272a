/*
 * Checks how teams and the entries made from them are saved, renamed, loaded, deleted and
 * totalled, using the database connection the fixture holds in db. TTeam works on the Teams table,
 * while TKsmTeamData works on a row of Pairs, Triples, FourPersTeam or CountyTeam, picked by the
 * tt... argument of Save, Load and Delete. A test seeds rows by SQL or fixture helpers, makes its
 * calls, then compares the stored rows, the fields of the object and the texts recorded by
 * prompts(). Objects need their connection before they touch the database, so the tests get them
 * from team() and entry().
 */
#include "RegisterFixture.h"

#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"

#include <functional>

namespace {
struct TeamTest : RegisterTest {
    // Returns a new object each time, so a check does not see fields left over from an earlier
    // Load or Save.
    TTeam team() {
        TTeam t;
        t.SetConnection(db);
        return t;
    }
    // The caller owns the entry. It is cleared once connected, so a test sets just the fields it
    // is about.
    std::unique_ptr<TKsmTeamData> entry() {
        auto e = std::make_unique<TKsmTeamData>();
        e->SetConnection(db);
        e->Clear();
        return e;
    }
    // Gives player i (0-based) of the entry the figures of one match.
    static void setStats(TKsmTeamData& e, int i, const QString& name, bool won, float average, int bestLeg) {
        // GetPlayer gives null from place 13 on, and the result is dereferenced here, so i must be
        // 0 to 12.
        TKsmPlayer& p = *e.GetPlayer(i);
        p.FName = name;
        p.FStats.FWon = won;
        p.FStats.FAverage = average;
        p.FStats.FBestLeg = bestLeg;
    }
};
} // namespace

TEST_F(TeamTest, SaveFindsByNameAnyCaseOrById) {
    const int ne = addTeam(QStringLiteral("North End"), QStringLiteral("NE"), 1, 0);
    TTeam t = team();
    t.FDiv = 3;
    // With id 0 the name alone has to find the row. "north end" matches "North End" regardless of
    // case, so the existing id comes back and the new spelling replaces the old one.
    EXPECT_EQ(t.Save(0, QStringLiteral("north end"), QStringLiteral("NOR"), true), ne);
    EXPECT_EQ(t.FName, QStringLiteral("north end"));
    EXPECT_EQ(t.FShortName, QStringLiteral("NOR"));
    EXPECT_EQ(t.FDiv, 3);
    EXPECT_EQ(t.FCounty, 1); // kept by an edit

    const int teams = count(QStringLiteral("SELECT COUNT(*) FROM Teams"));
    TTeam n = team();
    n.FCounty = 2;
    // No team has id 5000, so the save adds a row. The database picks the id, and callers must use
    // the returned value instead of the one they passed.
    const int created = n.Save(5000, QStringLiteral("Brand New"), QStringLiteral("BN"));
    EXPECT_GT(created, 0);
    EXPECT_NE(created, 5000);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams")), teams + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT County FROM Teams WHERE ID = ?"), {created}), 2);

    // The match must also fold letters outside ASCII. SQLite's own LOWER and NOCASE leave Ö and ö
    // different, so a plain SQL comparison would not find this team.
    const int koln = addTeam(QStringLiteral("Köln"));
    TTeam k = team();
    k.FName = QStringLiteral("KÖLN");
    ASSERT_TRUE(k.Load(true));
    EXPECT_EQ(k.FId, koln);
    // The apostrophe would end a quoted SQL literal if the name were pasted into the statement.
    // Here it has to count as an ordinary name that is not found.
    k.FName = QStringLiteral("O'Brien");
    EXPECT_FALSE(k.Load(true));
    EXPECT_EQ(k.FId, koln); // nothing changed

    // A name of spaces counts as blank: nothing is saved and 0 is returned. Comparing the whole
    // prompt list also shows that the calls above did not prompt.
    EXPECT_EQ(team().Save(0, QStringLiteral("  "), QString()), 0);
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Teamname blank !")});
}

TEST_F(TeamTest, DeleteRefusesWhileAnyoneNamesTheTeam) {
    // A row of each kind that names the team.
    const auto entryOf = [this](const char* table) {
        // The inner lambda runs after entryOf has returned, so it copies the table pointer, which
        // refers to a string literal. A table name cannot be a bound parameter, hence arg().
        return [this, table](int teamId) {
            ExecSql(db, QStringLiteral("INSERT INTO %1 (TeamName, TeamID) VALUES ('x', ?)").arg(QLatin1String(table)),
                    {teamId});
        };
    };
    // One case for each kind of row that can hold a team's id. The text labels a failure, the
    // function adds the row. The entry rows carry the name 'x', so a refusal has to come from
    // TeamID.
    const struct {
        const char* what;
        std::function<void(int)> name;
    } users[] = {
        {"a player", [this](int teamId) { SeedPlayer(db, {.Name = "A B", .Team = teamId}); }},
        {"a county team", entryOf("CountyTeam")},
        {"a triple", entryOf("Triples")},
        {"a team of four", entryOf("FourPersTeam")},
        {"a pair", entryOf("Pairs")},
    };
    for (const auto& user : users) {
        SCOPED_TRACE(user.what);
        // The checks below compare the full list and its size, so prompts from the previous pass
        // must go first.
        prompts().clear();
        // Refused teams stay stored, so each pass works with a new id and just the row added next
        // can block the delete.
        const int id = addTeam(QStringLiteral("Used"));
        user.name(id);
        EXPECT_FALSE(team().Delete(id));
        EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Delete aborted, team in use !")});
        // With true as second argument the refusal is silent: the result is still false, but the
        // number of prompts stays at 1.
        EXPECT_FALSE(team().Delete(id, true));
        EXPECT_EQ(prompts().records().size(), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE ID = ?"), {id}), 1);
    }
    prompts().clear();
    const int unused = addTeam(QStringLiteral("Free"));
    EXPECT_TRUE(team().Delete(unused));
    // A successful delete reports too, so this list holds one text rather than none.
    EXPECT_EQ(prompts().texts(), QStringList{QStringLiteral("Team name deleted from database.")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Teams WHERE ID = ?"), {unused}), 0);
}

TEST_F(TeamTest, RenameRewritesOnlyTheExactStoredCopies) {
    const int id = addTeam(QStringLiteral("O'Brien Deror"), QStringLiteral("OBD"));
    const QString old = QStringLiteral("O'Brien Deror");
    // Three near copies: the exact name, a longer one that starts with it, and one that differs in
    // case. A rename that used LIKE or ignored case would also change the second or third.
    for (const QString& name : {old, QStringLiteral("O'Brien Deror II"), QStringLiteral("o'brien deror")})
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FCountry, FCountryLen, FPlayerName, FPlayerNameLen) "
                               "VALUES (?, ?, ?, ?)"),
                {name, name.length(), name, name.length()});
    // The display name merely contains the team name. It is a text of its own and must survive the
    // rename.
    ExecSql(db, QStringLiteral("INSERT INTO CountyTeam (TeamName, DisplayName) VALUES (?, ?)"),
            {old, QStringLiteral("The O'Brien Deror")});
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (TeamName) VALUES (?)"), {old});

    TTeam t = team();
    EXPECT_EQ(t.SaveRenamed(id, QStringLiteral("Kent"), QStringLiteral("KEN")), id);

    QStringList legs;
    // ID order is the order of insertion, so the list can be compared position by position with
    // the three names above.
    KsmQuery q(db, QStringLiteral("SELECT * FROM SavedLegs ORDER BY ID"));
    while (q.next())
        legs << QStringLiteral("%1/%2/%3/%4")
                    .arg(q.asString(QStringLiteral("FCountry")))
                    .arg(q.asInt(QStringLiteral("FCountryLen")))
                    .arg(q.asString(QStringLiteral("FPlayerName")))
                    .arg(q.asInt(QStringLiteral("FPlayerNameLen")));
    // The length columns must follow their text: "Kent" brings 4 in place of 13. The untouched
    // rows keep 16 and 13.
    EXPECT_EQ(legs, (QStringList{QStringLiteral("Kent/4/Kent/4"),
                                 QStringLiteral("O'Brien Deror II/16/O'Brien Deror II/16"),
                                 QStringLiteral("o'brien deror/13/o'brien deror/13")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TeamName FROM CountyTeam")).toString(), QStringLiteral("Kent"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DisplayName FROM CountyTeam")).toString(),
              QStringLiteral("The O'Brien Deror"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TeamName FROM Pairs")).toString(), QStringLiteral("Kent"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Name FROM Teams WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Kent"));
}

TEST_F(TeamTest, RenameIsUndoneWhenTheSaveFails) {
    const int id = addTeam(QStringLiteral("Old Name"));
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (TeamName) VALUES ('Old Name')"));
    // The trigger makes SQLite abort any update of Teams, so the rename fails at that table while
    // Pairs itself would accept the new name.
    ExecSql(db, QStringLiteral(
                    "CREATE TRIGGER refuse BEFORE UPDATE ON Teams BEGIN SELECT RAISE(ABORT, 'no'); END"));
    TTeam t = team();
    // The database error must reach the caller, after the changes made so far have been rolled
    // back.
    EXPECT_THROW(t.SaveRenamed(id, QStringLiteral("New Name"), QString()), DbError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TeamName FROM Pairs")).toString(), QStringLiteral("Old Name"));
    // A transaction left open would swallow later writes on this connection, so it has to be
    // closed on the failure path as well.
    EXPECT_FALSE(KsmTransaction::inTransaction(db));
    // Without a new name the cascade does nothing.
    EXPECT_EQ(team().RenameCascade(id), 0);
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(TeamTest, ARenameRefusedAtAnyTableLeavesEveryTableAsItWas) {
    const int id = addTeam(QStringLiteral("Old Name"), QStringLiteral("OLD"));
    const QString old = QStringLiteral("Old Name");
    ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FCountry, FPlayerName) VALUES (?, ?)"), {old, old});
    ExecSql(db, QStringLiteral("INSERT INTO CountyTeam (TeamName, DisplayName) VALUES (?, ?)"), {old, old});
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (TeamName) VALUES (?)"), {old});
    // Takes a snapshot of the name columns of the four tables as one list. In SQL, || gives NULL
    // if either side is NULL, so the seeded rows fill both columns that are joined.
    const auto stored = [this] {
        return rows(QStringLiteral("SELECT FCountry || '|' || FPlayerName FROM SavedLegs UNION ALL "
                                   "SELECT TeamName || '|' || DisplayName FROM CountyTeam UNION ALL "
                                   "SELECT TeamName FROM Pairs UNION ALL SELECT Name || '|' || ShortName FROM Teams"));
    };
    const QStringList before = stored();
    // One table refuses per pass. Wherever the failing update comes in the sequence, the changes
    // made before it must be undone.
    for (const char* table : {"SavedLegs", "CountyTeam", "Pairs", "Teams"}) {
        SCOPED_TRACE(table);
        ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END")
                        .arg(QLatin1String(table)));
        TTeam t = team();
        EXPECT_THROW(t.SaveRenamed(id, QStringLiteral("New Name"), QStringLiteral("NEW")), DbError);
        EXPECT_EQ(stored(), before);
        EXPECT_FALSE(KsmTransaction::inTransaction(db));
        // Dropping the trigger frees its name for the next pass and leaves just one table blocked
        // at a time.
        ExecSql(db, QStringLiteral("DROP TRIGGER refuse"));
    }
}

TEST_F(TeamTest, APairEntryKeepsItsNameEntryAndPaidFlagAndGoesWhole) {
    // The values differ from those saved below, so the row shows column by column what a save
    // replaces and what it keeps.
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1, Player2, Player3, PlayerType, TeamName, TeamID, "
                               "DisplayName, Entry, Paid) VALUES (1, 2, 9, 0, 'Kent', 1, 'K Pair', 4, 1)"));
    const int id = count(QStringLiteral("SELECT MAX(ID) FROM Pairs"));
    auto pair = entry();
    pair->FCount = 2;
    pair->FPlayerType = 1;
    pair->SetPlayerId(0, 5, false);
    pair->SetPlayerId(1, 6, false);
    pair->FTeam.FName = QStringLiteral("Essex");
    pair->FTeam.FId = 2;
    // For a pair the display name is not written: the row keeps 'K Pair' although the object holds
    // another text.
    pair->FTeam.FDisplayName = QStringLiteral("not stored");
    EXPECT_EQ(pair->Save(id, ttPairs), id);
    const QString row = QStringLiteral("SELECT Player1, Player2, Player3, PlayerType, TeamName, TeamID, DisplayName, "
                                       "Entry, Paid FROM Pairs WHERE ID = ?");
    // Replaced are both players (1 2 to 5 6), the type (0 to 1), and the team name and id. Player3
    // 9, the display name, Entry 4 and Paid 1 are kept.
    EXPECT_EQ(rows(row, {id}), QStringList{QStringLiteral("5 6 9 1 Essex 2 K Pair 4 1")});
    // Without a row a new one is added.
    const int added = pair->Save(0, ttPairs);
    EXPECT_GT(added, id);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Pairs")), 2);

    auto e = entry();
    // A different object does the deleting, so the row is found by id and type and not by anything
    // loaded earlier.
    EXPECT_TRUE(e->Delete(added, ttPairs));
    EXPECT_EQ(rows(QStringLiteral("SELECT ID FROM Pairs")), QStringList{QString::number(id)});
}

TEST_F(TeamTest, EntryLoadCountsItsPlayers) {
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    KsmQuery q(db);
    q.run(QStringLiteral("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, Player5, PlayerType, "
                         "TeamName, Display, TeamID) VALUES (?, 0, 0, 0, ?, 1, 'Kent', 'Kent A', 3)"),
          {a, 0});
    // The id has to be read before q runs its next insert, which replaces it.
    const int four = static_cast<int>(q.lastInsertId());
    q.run(QStringLiteral("INSERT INTO FourPersTeam (Player1, Player5, TeamName) VALUES (?, 23, 'Kent')"),
          {a});
    const int five = static_cast<int>(q.lastInsertId());
    q.run(
        QStringLiteral("INSERT INTO CountyTeam (Player1, Players, TeamName, TeamID, Teamtype, iDiv, iMatch, "
                       "DisplayName) VALUES (?, 40, 'Kent', 3, 3, 2, 7, 'Kent MA')"),
        {a});
    const int county = static_cast<int>(q.lastInsertId());

    auto e = entry();
    e->Load(four, ttFourPersTeam, true);
    // The size comes from the fifth place, not from the number of filled ones: just Player1 is set
    // here, yet Player5 = 0 gives 4. The next row has Player5 = 23 and gives 5.
    EXPECT_EQ(e->FCount, 4);
    EXPECT_EQ(e->FTeam.FDisplayName, QStringLiteral("Kent A"));
    EXPECT_EQ(e->FTeam.FLoadId, 3);
    EXPECT_EQ(e->FPlayerType, 1);
    EXPECT_EQ(e->GetPlayer(0)->FName, QStringLiteral("Ann Lee"));
    // The same object is loaded again, so the count of the former row must be replaced.
    e->Load(five, ttFourPersTeam, false);
    EXPECT_EQ(e->FCount, 5);
    // A squad size beyond the 13 places is held to them.
    e->Load(county, ttCountyTeam, true);
    EXPECT_EQ(e->FCount, TKsmTeamData::MaxPlayers);
    EXPECT_EQ(e->FMatchNo, 7);
    EXPECT_EQ(e->FTeam.FDiv, 2);
    EXPECT_EQ(e->FTeam.FDisplayName, QStringLiteral("Kent MA"));
    // Places run from 0 to 12, so 13 is the first index that yields null. Code that loops to
    // FCount relies on the limit above.
    EXPECT_EQ(e->GetPlayer(13), nullptr);
    EXPECT_TRUE(prompts().records().isEmpty()); // players of id 0 load quietly
}

TEST_F(TeamTest, EntrySaveNumbersTriplesAndEmptiesUnusedPlaces) {
    // Numbers run per player type. The new triple has type 2, whose highest entry is 6, so it gets
    // 7. The 30 belongs to type 1 and must not lead to 31.
    ExecSql(db, QStringLiteral("INSERT INTO Triples (PlayerType, Entry) VALUES (2, 6), (1, 30)"));
    auto tr = entry();
    tr->FCount = 3;
    tr->FPlayerType = 2;
    // Entry 0 asks Save to assign a number, which it also writes back to the object.
    tr->FEntry = 0;
    for (int i = 0; i < 3; ++i)
        tr->SetPlayerId(i, 10 + i, false);
    tr->FTeam.FName = QStringLiteral("Kent");
    tr->FTeam.FDisplayName = QStringLiteral("Kent Triples");
    const int id = tr->Save(0, ttTriples);
    ASSERT_GT(id, 0);
    EXPECT_EQ(tr->FEntry, 7);
    EXPECT_EQ(count(QStringLiteral("SELECT Entry FROM Triples WHERE ID = ?"), {id}), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DisplayName FROM Triples WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Kent Triples"));

    auto four = entry();
    four->FCount = 5;
    for (int i = 0; i < 5; ++i)
        four->SetPlayerId(i, 20 + i, false);
    const int fid = four->Save(0, ttFourPersTeam);
    // The object still holds id 24 in its fifth place. Save must write 0 there because of the
    // count, or the next Load would take the row for a team of five again.
    four->FCount = 4;
    EXPECT_EQ(four->Save(fid, ttFourPersTeam), fid);
    EXPECT_EQ(count(QStringLiteral("SELECT Player5 FROM FourPersTeam WHERE ID = ?"), {fid}), 0);
    four->Load(fid, ttFourPersTeam, false);
    EXPECT_EQ(four->FCount, 4);
}

TEST_F(TeamTest, EntryDeleteRefusedWhileLegsReferToIt) {
    // The two rows get ids 1 and 2 in the empty table. The leg below belongs to entry 1, so entry
    // 2 is free to go.
    ExecSql(db, QStringLiteral("INSERT INTO CountyTeam (TeamName) VALUES ('Kent'), ('Essex')"));
    addLeg(1, 1, 0, QString(), 0, 1);
    auto e = entry();
    EXPECT_FALSE(e->Delete(1, ttCountyTeam));
    EXPECT_EQ(prompts().lastText(),
              QStringLiteral("ERROR: This team could not be deleted because it has data assigned.\n"
                             "If you want to delete this team, you must start by deleting all the matches\n"
                             "this team has played in the \"Match Log\" screen."));
    EXPECT_TRUE(e->Delete(2, ttCountyTeam));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM CountyTeam")), 1);
}

TEST_F(TeamTest, TotalsTakeTheSmallestWonLeg) {
    auto e = entry();
    // With no players to add up, the best leg must come out as 0 and not as some start value of
    // the search for a minimum.
    e->SumPlayerStats();
    EXPECT_EQ(e->FStats->FBestLeg, 0);
    EXPECT_EQ(e->FStats->FDarts, 0);

    e->FCount = 3;
    setStats(*e, 0, QStringLiteral("A"), true, 20, 18);
    // A best leg of 0 means there is none. It must be skipped, or the minimum of 18, 0 and 15
    // would be 0 instead of 15.
    setStats(*e, 1, QStringLiteral("B"), false, 10, 0); // won no leg
    setStats(*e, 2, QStringLiteral("C"), true, 25, 15);
    for (int i = 0; i < 3; ++i) {
        TKsmPlayerStats& s = e->GetPlayer(i)->FStats;
        // Darts are 30 + 60 + 90 = 180, points 400 + 800 + 1200 = 2400, legs won 0 + 1 + 2 = 3.
        // High outs are 120, 80 and 40, of which the largest counts, not the sum.
        s.FDarts = 30 * (i + 1);
        s.FPoints = 400 * (i + 1);
        s.FHighOut = 40 * (3 - i);
        s.FLegsWon = i;
        s.FLegsPlayed = 3;
    }
    // Place 3 lies outside FCount = 3, so these darts must not join the 180.
    e->GetPlayer(3)->FStats.FDarts = 1000; // beyond the count
    e->SumPlayerStats();
    const TKsmPlayerStats& s = *e->FStats;
    EXPECT_EQ(s.FBestLeg, 15);
    EXPECT_EQ(s.FDarts, 180);
    EXPECT_EQ(s.FPoints, 2400);
    EXPECT_EQ(s.FHighOut, 120);
    EXPECT_EQ(s.FLegsWon, 3);
    EXPECT_EQ(s.FLegsPlayed, 9);
    // The average is worked out from the totals, about 13.33. The mean of the players' own 20, 10
    // and 25 would be 18.33.
    EXPECT_FLOAT_EQ(s.FAverage, 2400.0f / 180.0f);
    // Winning belongs to a player; the totals do not take it over from A or C.
    EXPECT_FALSE(s.FWon);
}

TEST_F(TeamTest, EntryMatchFiguresAreThoseOfItsPlayers) {
    const int a = addPlayer(QStringLiteral("Ann"), QStringLiteral("Lee"));
    const int b = addPlayer(QStringLiteral("Bob"), QStringLiteral("Hay"));
    const int c = addPlayer(QStringLiteral("Cy"), QStringLiteral("Low"));
    addSingleStats(a, 4, 300, 30, 3, 2);
    addSingleStats(b, 4, 200, 30, 3, 1);
    addSingleStats(c, 4, 900, 30, 3, 3); // not in the entry
    addDartsOut(a, 4, 21, 32);
    addDartsOut(b, 4, 18, 100);
    auto e = entry();
    e->FCount = 2;
    e->SetPlayerId(0, a, true);
    e->SetPlayerId(1, b, true);
    // Place 2 is filled but lies beyond FCount = 2. If it were counted, points would be 1400
    // instead of 500.
    e->SetPlayerId(2, c, true);
    e->LoadMatchStats(4);
    EXPECT_EQ(e->FStats->FPoints, 500);
    EXPECT_EQ(e->FStats->FDarts, 60);
    EXPECT_EQ(e->FStats->FLegsWon, 3);
    // The smallest of 21 and 18 darts and the largest of 32 and 100 out; here both come from the
    // second player.
    EXPECT_EQ(e->FStats->FBestLeg, 18);
    EXPECT_EQ(e->FStats->FHighOut, 100);
    // The first player won 2 of 3 legs, the second 1 of 3.
    EXPECT_TRUE(e->GetPlayer(0)->FStats.FWon);
    EXPECT_FALSE(e->GetPlayer(1)->FStats.FWon);
}

TEST_F(TeamTest, BestAverageTextListsTheBestWinners) {
    auto e = entry();
    e->FTeam.FDisplayName = QStringLiteral("Kent");
    e->FAverageFactor = 3;
    e->FCount = 4;
    // The best is sought among winners: 30 belongs to a loser and is passed over, 20.5 is shared
    // by A and B, so both are named, and 19 is lower. The factor turns 20.5 into 61.50.
    setStats(*e, 0, QStringLiteral("A"), true, 20.5f, 0);
    setStats(*e, 1, QStringLiteral("Lost"), false, 30, 0);
    setStats(*e, 2, QStringLiteral("B"), true, 20.5f, 0);
    setStats(*e, 3, QStringLiteral("C"), true, 19, 0);
    QString text;
    e->BestAverageText(text);
    EXPECT_EQ(text, QStringLiteral(" Kent - A 61.50 * B 61.50 * "));

    e->FCount = 2;
    e->GetPlayer(0)->FStats.FWon = false;
    // The same string is passed again, so the text must be replaced, not appended to.
    e->BestAverageText(text);
    EXPECT_EQ(text, QStringLiteral(" Kent - None"));
}

TEST_F(TeamTest, MatchFiguresOfTheEntry) {
    // Entry 5 (left) against entry 6 (right) over four legs.
    struct Leg {
        int leg, side, team, left, darts;
    };
    // Entry 5 finishes on 0 in each leg. Entry 6 throws at least as many darts in legs 1, 3 and 4,
    // and fewer in leg 2 (15 against 18).
    for (const Leg& l : {Leg{1, 0, 5, 0, 15}, Leg{1, 1, 6, 32, 15}, Leg{2, 0, 5, 0, 18}, Leg{2, 1, 6, 40, 15},
                         Leg{3, 0, 5, 0, 12}, Leg{3, 1, 6, 2, 21}, Leg{4, 0, 5, 0, 9}, Leg{4, 1, 6, 100, 12}})
        addLeg(77, l.leg, 0, QString(), l.side, l.team, l.left, l.darts);
    auto e = entry();
    e->FId = 5;
    // The legs are already stored, yet the result is 0 until FLoadId is set; the same call then
    // gives 2.
    EXPECT_EQ(e->CountLegsWonAgainstThrow(77, 3), 0); // no team loaded
    e->FTeam.FLoadId = 3;
    EXPECT_EQ(e->CountLegsWonAgainstThrow(77, 3), 2);
    EXPECT_EQ(e->CountLegsWonAgainstThrow(77, 0), 3);

    // Best games won of each county-match entry of team 3, at most four entries.
    ExecSql(db, QStringLiteral("DELETE FROM SavedLegs"));
    // Entry 5 has another team type and entry 6 another team, so entries 1, 2, 3, 4 and 7 qualify.
    // Entry n gets n rows with 1 to n sets, so its best is n.
    for (int entryId = 1; entryId <= 7; ++entryId) {
        ExecSql(db, QStringLiteral("INSERT INTO CountyTeam (ID, TeamID, Teamtype) VALUES (?, ?, ?)"),
                {entryId, entryId == 6 ? 9 : 3, entryId == 5 ? 0 : 3});
        for (int sets = 1; sets <= entryId; ++sets)
            ExecSql(db,
                    QStringLiteral("INSERT INTO SavedLegs (FTeamId, FGameType, FSetsWon) VALUES (?, 3, ?)"),
                    {entryId, sets});
    }
    // The limit of four leaves out entry 7, giving 10 and not 17. Adding up all rows of entries 1
    // to 4 would give 20.
    EXPECT_EQ(e->SumCountySets(), 1 + 2 + 3 + 4);
}
