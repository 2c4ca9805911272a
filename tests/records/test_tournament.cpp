/*
 * Checks how a tournament row is loaded, repaired and deleted, and how the round robin settings
 * limit their values. The tests insert rows with plain SQL, run the record or the store on the
 * same database, and then query the tables again, so a change made only in memory would show.
 * Deleting through the store covers the tournament and its rows in three further tables, as one
 * unit. The round robin test at the end needs no database and so uses no fixture.
 */
#include "RecordsFixture.h"

#include "data/objects/drtObjects_Tournament.h"
#include "tournament/knockout/store/Tournament_DbStore.h"

namespace {
struct TournamentTest : RecordsTest {
    // Player type 1, match type 2 and the date are fixed here, and LoadReadsTheRow expects exactly
    // these. The returned value is used as the new row's ID.
    int addTournament(const QString& name, int drawType, int groups, int sessions = 1) {
        return insert(QStringLiteral("INSERT INTO Tournament (Name, Description, Playertype, MatchType, DrawType, "
                                     "TheDate, Groups, Sessions) VALUES (?, 'Open', 1, 2, ?, '2023-11-04 10:00:00', "
                                     "?, ?)"),
                      {name, drawType, groups, sessions});
    }
    // One row in each table a tournament owns.
    void addOwnedRows(int tournamentId) {
        ExecSql(db, QStringLiteral("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo) VALUES (?, 1, 2)"),
                {tournamentId});
        // Two draw rows, so a full set of owned rows counts as 1, 1, 2, 1 in ownedRowCounts.
        ExecSql(db, QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId) VALUES (?, 1, 1, 5), "
                                   "(?, 1, 0, 6)"),
                {tournamentId, tournamentId});
        ExecSql(db, QStringLiteral("INSERT INTO WDFPoints (TournamentId, Matchnum, PosPoints) VALUES (?, 1, 10)"),
                {tournamentId});
    }
    // The counts come in the order Tournament, Tourformat, Draw, WDFPoints, and the expected lists
    // below depend on it. A table newly owned by tournaments needs a row in addOwnedRows and a
    // query here.
    QList<int> ownedRowCounts(int tournamentId) {
        QList<int> r;
        for (const char* sql : {"SELECT COUNT(*) FROM Tournament WHERE ID = ?",
                                "SELECT COUNT(*) FROM Tourformat WHERE TournamentId = ?",
                                "SELECT COUNT(*) FROM Draw WHERE TournamentId = ?",
                                "SELECT COUNT(*) FROM WDFPoints WHERE TournamentId = ?"})
            r << count(QString::fromLatin1(sql), {tournamentId});
        return r;
    }
};
} // namespace

TEST_F(TournamentTest, LoadReadsTheRow) {
    const int id = addTournament(QStringLiteral("Spring Open"), 2, 1, 3);
    TKsmTournaments t(db);
    ASSERT_TRUE(t.Load(id));
    EXPECT_EQ(t.FId, id);
    EXPECT_EQ(t.FName, QStringLiteral("Spring Open"));
    EXPECT_EQ(t.FDescription, QStringLiteral("Open"));
    EXPECT_EQ(t.FPlayerType, 1);
    EXPECT_EQ(t.FMatchType, 2);
    EXPECT_EQ(t.FDrawType, 2);
    EXPECT_EQ(t.FGroups, 1);
    EXPECT_EQ(t.FSessions, 3);
    EXPECT_EQ(t.FTheDate, QDateTime(QDate(2023, 11, 4), QTime(10, 0)));

    // 0 means the id last loaded; a missing row changes nothing.
    ExecSql(db, QStringLiteral("UPDATE Tournament SET Name = 'Renamed'"));
    // The new name can only come from a second read of the row, so Load(0) must query again and
    // not just keep the fields.
    EXPECT_TRUE(t.Load(0));
    EXPECT_EQ(t.FName, QStringLiteral("Renamed"));
    EXPECT_FALSE(t.Load(id + 1));
    EXPECT_EQ(t.FId, id);

    // A default-constructed QSqlDatabase is invalid. Load must then return false without showing
    // the user a message.
    TKsmTournaments offline{QSqlDatabase()};
    EXPECT_FALSE(offline.Load(id));
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(TournamentTest, MissingGroupCountIsRepairedAndStored) {
    struct Case {
        int drawType, stored, groups;
    };
    // A stored count of 0 is replaced by one derived from the draw type. The known types from 2
    // upwards listed here follow 2 to the power of (type - 2): type 4 gives 4 and type 8 gives 64.
    // Types outside the known range give 1.
    const Case cases[] = {
        {0, 0, 1}, {2, 0, 1}, {3, 0, 2}, {4, 0, 4}, {8, 0, 64},
        {4, 3, 3},   // a stored count stays
        {12, 0, 1},  // a draw type the program does not know
        {-1, 0, 1},
    };
    for (const Case& c : cases) {
        const int id = addTournament(QStringLiteral("T"), c.drawType, c.stored);
        TKsmTournaments t(db);
        ASSERT_TRUE(t.Load(id));
        EXPECT_EQ(t.FGroups, c.groups) << "draw type " << c.drawType;
        // Reading the column again proves that Load wrote the repaired count to the row, not only
        // to FGroups.
        EXPECT_EQ(scalar(QStringLiteral("SELECT Groups FROM Tournament WHERE ID = ?"), {id}).toInt(), c.groups)
            << "draw type " << c.drawType;
    }
}

TEST_F(TournamentTest, SessionsZeroReadsAsOneButStaysStored) {
    const int id = addTournament(QStringLiteral("T"), 1, 1, 0);
    TKsmTournaments t(db);
    ASSERT_TRUE(t.Load(id));
    EXPECT_EQ(t.FSessions, 1);
    // Unlike the group count, the corrected session count lives only in the object; the row keeps
    // its 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Sessions FROM Tournament WHERE ID = ?"), {id}).toInt(), 0);
}

TEST_F(TournamentTest, DeleteRemovesTheRowsOfEveryTableItOwns) {
    const int gone = addTournament(QStringLiteral("Gone"), 1, 1);
    // The second tournament has the same kinds of rows, so a delete that forgot to filter by
    // tournament would empty its counts too.
    const int kept = addTournament(QStringLiteral("Kept"), 1, 1);
    addOwnedRows(gone);
    addOwnedRows(kept);

    TTournamentDbStore(db).DeleteTournament(gone);
    EXPECT_EQ(ownedRowCounts(gone), (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(ownedRowCounts(kept), (QList<int>{1, 1, 2, 1}));
    TTournamentDbStore(db).DeleteTournament(kept);
    EXPECT_EQ(ownedRowCounts(kept), (QList<int>{0, 0, 0, 0}));

    // The tournament's own row: 0 means the loaded tournament.
    const int loaded = addTournament(QStringLiteral("Loaded"), 1, 1);
    TKsmTournaments t(db);
    ASSERT_TRUE(t.Load(loaded));
    // Delete(0) depends on the id left by the preceding Load.
    t.Delete(0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament WHERE ID = ?"), {loaded}), 0);

    TKsmTournaments offline{QSqlDatabase()};
    // Without a usable database both ways of deleting must return quietly instead of throwing.
    EXPECT_NO_THROW(offline.Delete(kept));
    EXPECT_NO_THROW(TTournamentDbStore(QSqlDatabase()).DeleteTournament(kept));
}

TEST_F(TournamentTest, DeleteIsAllOrNothing) {
    const int id = addTournament(QStringLiteral("T"), 1, 1);
    addOwnedRows(id);
    // With one owned table gone, the delete is bound to fail at some point. Rows already removed
    // by then must come back, which needs a transaction around all the deletes.
    ExecSql(db, QStringLiteral("DROP TABLE WDFPoints"));
    EXPECT_THROW(TTournamentDbStore(db).DeleteTournament(id), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tournament WHERE ID = ?"), {id}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ?"), {id}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tourformat WHERE TournamentId = ?"), {id}), 1);
}

TEST(RoundRobinSettings, DefaultsAndRounds) {
    TKsmRoundRobin rr;
    EXPECT_FALSE(rr.FPointPerLeg);
    EXPECT_TRUE(rr.FBestOfLegs);
    EXPECT_EQ(rr.FPointsDraw, 1);
    EXPECT_EQ(rr.FDrawType, 0);
    EXPECT_EQ(rr.FGroups, 1);
    EXPECT_EQ(rr.FStartFrom, 501);
    EXPECT_EQ(rr.FMaxPlayers, 8);
    EXPECT_EQ(rr.FTitle, QStringLiteral("Round Robin title..."));
    EXPECT_EQ(rr.FBestOf, 0);
    EXPECT_EQ(rr.FPointsWin, 0);
    EXPECT_EQ(rr.FModalResult, 0);
    EXPECT_EQ(rr.FRounds, 1);

    // Each pair is the value given and the value kept. Rounds are held within 1 to 8, so 12
    // becomes 8, while 0 and -3 become 1.
    const std::pair<int, int> rounds[] = {{0, 1}, {12, 8}, {5, 5}, {8, 8}, {1, 1}, {-3, 1}};
    for (const auto& [given, stored] : rounds) {
        rr.SetRounds(given);
        EXPECT_EQ(rr.FRounds, stored) << given;
    }

    rr.SetTitle(QStringLiteral("Club night"));
    rr.SetGroups(4);
    // SetDefaults must also undo values changed after construction, so the object can be reused.
    rr.SetDefaults();
    EXPECT_EQ(rr.FTitle, QStringLiteral("Round Robin title..."));
    EXPECT_EQ(rr.FGroups, 1);
}
