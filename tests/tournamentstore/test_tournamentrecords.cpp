// A knock-out tournament's records on a fresh competition database: its
// row, formats, ranking points and Draw rows; creating and editing as one
// change; renames, dates and deletion.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include <QSqlRecord>

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/store/Tournament_DbStore.h"

namespace {

// Exercises the stores of a knock-out tournament on a real database: creating, editing, renaming
// and deleting one, and placing entries in its draw. create() sends a tournament object, round
// formats, ranking points and byes through the store in one change, and the tests read the rows
// back by SQL or through the loaders. The new id is also left in the object, which later updates
// and saves rely on. Tests of the draw alone skip create() and insert a bare row with
// tournamentRow().
class TournamentRecordsTest : public KsmCompetitionDbTest {
protected:
    std::unique_ptr<TTournamentDbStore> store;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        // The store is built on db, so the base set-up has to run first, and TearDown releases the
        // store before the base class cleans up.
        store = std::make_unique<TTournamentDbStore>(db);
    }
    void TearDown() override {
        store.reset();
        KsmCompetitionDbTest::TearDown();
    }
    TKsmTournaments tournament(int drawType, const QString& name = QStringLiteral("Ksm Open 2026")) {
        TKsmTournaments t(db);
        t.FName = name;
        t.FDescription = QStringLiteral("Singles 13-12-2026");
        t.FDrawType = drawType;
        t.FPlayerType = 1;
        t.FMatchType = 0;
        // One group per 32 places but at least one: a 64 draw gets 2, and a 16 draw, where the
        // division gives 0, gets 1.
        t.FGroups = std::max(1, DrawSize(drawType) / 32);
        t.FSessions = 2;
        return t;
    }
    // A bare tournament row: the draw's stores add no row to a tournament
    // that is not in the database.
    void tournamentRow(int id) {
        ExecSql(db, QStringLiteral("INSERT INTO Tournament (ID, Name, DrawType) VALUES (?, 'Cup', 0)"), {id});
    }
    static TRoundBestOf legs(int n) {
        TRoundBestOf b;
        b.Legs.fill(n);
        return b;
    }
    int count(const char* table, int tid) {
        // The qualified name is needed because this count() hides the one in the base class.
        return KsmCompetitionDbTest::count(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TournamentId = ?").arg(QLatin1String(table)), {tid});
    }
    int create(TKsmTournaments& t, int startfrom = 501, const std::vector<TDrawPlacement>& byes = {}) {
        TRankingPoints points{};
        // Places get 100, 90, 80 and so on, all different, so points stored under the wrong place
        // would show.
        for (int n = 0; n < MaxRankingPlaces; ++n) points[n] = 100 - 10 * n;
        // The formats are built for id 0, as the tournament has none yet; CreateTournament stores
        // them under the new id.
        return store->CreateTournament(t, BuildRoundFormats(0, t.FDrawType, startfrom, legs(5)), points, byes);
    }
};

TEST_F(TournamentRecordsTest, CreatingA64DrawStoresRowFormatsPointsAndByes) {
    TKsmTournaments t = tournament(dr64, QStringLiteral("O'Brien Open"));
    const int id = create(t, 301, {{0, true, kByeId}, {1, true, kByeId}});
    ASSERT_GT(id, 0);
    EXPECT_EQ(t.FId, id);
    EXPECT_TRUE(t.FTheDate.isValid());  // the database's now

    TKsmTournaments loaded(db);
    ASSERT_TRUE(loaded.Load(id));
    EXPECT_EQ(loaded.FName, QStringLiteral("O'Brien Open"));
    EXPECT_EQ(loaded.FDescription, t.FDescription);
    EXPECT_EQ(loaded.FDrawType, dr64);
    EXPECT_EQ(loaded.FPlayerType, 1);
    EXPECT_EQ(loaded.FGroups, 2);
    EXPECT_EQ(loaded.FSessions, 2);

    // A round has half the matches of the one before, numbered on: 1-32, 33-48, 49-56, 57-60,
    // 61-62 and the final, 63.
    EXPECT_EQ(rows(QStringLiteral("SELECT FormatFrom, FormatTo, Startfrom, BestOfLegs FROM Tourformat "
                                  "WHERE TournamentId = ? ORDER BY FormatFrom"),
                   {id}),
              (QStringList{"1 32 301 5", "33 48 301 5", "49 56 301 5", "57 60 301 5", "61 62 301 5", "63 63 301 5"}));
    // The final gives two rows, one for its winner and one for its loser. An earlier round gives
    // one row for its losers, filed under the round's first match, so 61 stands for the
    // semi-finals.
    EXPECT_EQ(rows(QStringLiteral("SELECT Matchnum, Win, RoundNum, PosPoints FROM WDFPoints WHERE TournamentId = ? "
                                  "ORDER BY ID"),
                   {id}),
              (QStringList{"63 1 6 100", "63 0 6 90", "61 0 5 80", "57 0 5 70", "49 0 5 60", "33 0 5 50",
                           "1 0 5 40"}));
    // A bye is an ordinary Draw row with kByeId as its player; Playerpos 1 is the upper side.
    EXPECT_EQ(rows(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId FROM Draw WHERE TournamentId = ? ORDER BY ID"),
                   {id}),
              (QStringList{"0 1 999999", "1 1 999999"}));

    const TRoundFormats f = store->LoadTourFormat(id);
    EXPECT_EQ(f, BuildRoundFormats(id, dr64, 301, legs(5)));
    // The finals format has one row fewer than the six rounds stored.
    EXPECT_EQ(store->LoadFinalsFormat(id).RowCount, 5);
    const TRankingPoints points = store->LoadRankingPoints(id, dr64);
    EXPECT_EQ(points[0], 100);
    EXPECT_EQ(points[6], 40);
    EXPECT_EQ(points[7], 0);  // Last 128 has no place in a 64-draw
}

TEST_F(TournamentRecordsTest, A2048DrawStoresElevenRoundsAndTenPlaces) {
    TKsmTournaments t = tournament(dr2048);
    const int id = create(t);
    EXPECT_EQ(count("Tourformat", id), 11);
    // Six rounds gave seven places in the 64 draw, but eleven rounds don't give twelve: the places
    // stop at ten, so the losers of the earliest rounds have no row.
    EXPECT_EQ(count("WDFPoints", id), 10);
    // The eleventh round is match 2047 alone, the last of 2048 - 1.
    EXPECT_EQ(store->LoadTourFormat(id).Row(11), (TRoundFormatRow{2047, 2047, 5, 0}));
}

TEST_F(TournamentRecordsTest, AFailingStatementWhileCreatingLeavesNoRowBehind) {
    // Ranking points go in after the row: without their table the change fails half-way.
    ExecSql(db, QStringLiteral("DROP TABLE WDFPoints"));
    TKsmTournaments t = tournament(dr32);
    EXPECT_THROW(create(t, 501, {{0, true, kByeId}}), DbError);
    // The object must not keep the id of a row that was rolled back, or a later save would aim at
    // nothing.
    EXPECT_EQ(t.FId, 0);
    // The tournament row went in before the failure, so an empty table shows that the whole change
    // was undone. The counts take in the full tables because there is no id to ask for.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Tournament")).toInt(), 0);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Tourformat")).toInt(), 0);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Draw")).toInt(), 0);
}

TEST_F(TournamentRecordsTest, EditingReplacesFormatsAndUpdatesPointsInPlace) {
    TKsmTournaments t = tournament(dr32);
    const int id = create(t);
    const QDateTime created = t.FTheDate;

    // Only the title: start score and formats stay.
    t.FName = QStringLiteral("Renamed");
    // Formats and points go back in just as they were loaded, so a change of title must not alter
    // or double them.
    store->UpdateTournament(t, store->LoadTourFormat(id), store->LoadRankingPoints(id, dr32));
    EXPECT_EQ(store->LoadTourFormat(id), BuildRoundFormats(id, dr32, 501, legs(5)));
    EXPECT_EQ(count("Tourformat", id), 5);
    EXPECT_EQ(count("WDFPoints", id), 6);  // Winner ... Last 32

    // New formats, start score, sessions and points.
    TRoundBestOf b = legs(7);
    // One sets entry differs from the others, so the comparison below covers sets as well as legs.
    b.Sets[4] = 3;
    t.FSessions = 4;
    TRankingPoints points{};
    points[0] = 500;
    store->UpdateTournament(t, BuildRoundFormats(0, dr32, 701, b), points);
    TKsmTournaments loaded(db);
    ASSERT_TRUE(loaded.Load(id));
    EXPECT_EQ(loaded.FName, QStringLiteral("Renamed"));
    EXPECT_EQ(loaded.FSessions, 4);
    EXPECT_EQ(loaded.FTheDate, created);  // an update never re-dates
    EXPECT_EQ(store->LoadTourFormat(id), BuildRoundFormats(id, dr32, 701, b));
    // The points rows are edited, not added: a 32 draw has five rounds and so six places, before
    // and after.
    EXPECT_EQ(count("WDFPoints", id), 6);  // Winner ... Last 32
    EXPECT_EQ(store->LoadRankingPoints(id, dr32)[0], 500);
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Tournament")).toInt(), 1);
}

TEST_F(TournamentRecordsTest, AGivenDateIsStoredOnlyOnANewRow) {
    TKsmTournaments t = tournament(dr16);
    const QDateTime imported(QDate(2019, 3, 2), QTime(0, 0));
    // The last argument dates the new row in place of the database's own time; the empty braces
    // leave out points and byes.
    const int id = store->CreateTournament(t, BuildRoundFormats(0, dr16, 501, legs(3)), {}, {}, imported);
    TKsmTournaments loaded(db);
    ASSERT_TRUE(loaded.Load(id));
    EXPECT_EQ(loaded.FTheDate, imported);
    // Save() ignores the date it is given once the row exists, so 2019 stays. SaveDate() is the
    // call that changes the date of a stored tournament.
    t.Save(QDateTime(QDate(2021, 1, 1), QTime(0, 0)));
    ASSERT_TRUE(loaded.Load(id));
    EXPECT_EQ(loaded.FTheDate, imported);
}

TEST_F(TournamentRecordsTest, RenamesAndDatesAreBoundAndChecked) {
    TKsmTournaments t = tournament(dr8);
    const int id = create(t);
    // The quotes and the SQL in the name have to come back as plain text, which works because the
    // value is bound and not pasted into the statement.
    t.SaveName(QStringLiteral("Bob's \"Big\" Open'; DROP TABLE Draw; --"));
    t.SaveDescription(QStringLiteral("It's on"));
    TKsmTournaments loaded(db);
    ASSERT_TRUE(loaded.Load(id));
    EXPECT_EQ(loaded.FName, QStringLiteral("Bob's \"Big\" Open'; DROP TABLE Draw; --"));
    EXPECT_EQ(loaded.FDescription, QStringLiteral("It's on"));

    // Too long for the columns, or an invalid date: refused, nothing changes.
    EXPECT_THROW(t.SaveName(QString(61, QLatin1Char('x'))), DbError);
    EXPECT_THROW(t.SaveDescription(QString(41, QLatin1Char('x'))), DbError);
    EXPECT_THROW(t.SaveDate(QDateTime()), DbError);
    // The length is checked on a full save too, not just in SaveName(). The limits are 60
    // characters for the name, which is still accepted below, and 40 for the description.
    t.FName = QString(61, QLatin1Char('y'));
    EXPECT_THROW(t.Save(), DbError);
    ASSERT_TRUE(loaded.Load(id));
    EXPECT_EQ(loaded.FName, QStringLiteral("Bob's \"Big\" Open'; DROP TABLE Draw; --"));
    EXPECT_EQ(loaded.FDescription, QStringLiteral("It's on"));
    EXPECT_NO_THROW(t.SaveName(QString(60, QLatin1Char('z'))));

    const QDateTime day(QDate(2025, 6, 7), QTime(0, 0));
    t.SaveDate(day);
    ASSERT_TRUE(loaded.Load(id));
    EXPECT_EQ(loaded.FTheDate, day);
    // SaveDate() updates the object along with the row, so the two agree without a reload.
    EXPECT_EQ(t.FTheDate, day);
}

TEST_F(TournamentRecordsTest, DeletingOneTournamentLeavesTheOther) {
    TKsmTournaments a = tournament(dr16), b = tournament(dr16);
    // The bye gives both tournaments a Draw row. Without it the check that the second one's rows
    // remain would fail for that table.
    const int ida = create(a, 501, {{0, true, kByeId}});
    const int idb = create(b, 501, {{0, true, kByeId}});
    TTournamentDbStore(db).DeleteTournament(ida);
    for (const char* table : {"Tourformat", "WDFPoints", "Draw"}) {
        EXPECT_EQ(count(table, ida), 0) << table;
        EXPECT_GT(count(table, idb), 0) << table;
    }
    EXPECT_FALSE(TKsmTournaments(db).Load(ida));
    EXPECT_TRUE(TKsmTournaments(db).Load(idb));
}

TEST_F(TournamentRecordsTest, AnotherEntryOnASideDoesNotTakeOverItsLegs) {
    tournamentRow(9);
    TDrawSheetDbStore draw(db);
    draw.StorePlacedEntry(9, 4, true, 11);
    draw.StoreBoardAndTime(9, 4, QStringLiteral("7"), QStringLiteral("14:30"));
    // This sets the legs on both sides of match 4; the query below picks the upper side by its
    // Playerpos.
    ExecSql(db, QStringLiteral("UPDATE Draw SET LegsWon = 3 WHERE TournamentId = 9 AND MatchNum = 4"));
    const auto side = [&] {
        return rows(QStringLiteral("SELECT PlayerId, LegsWon, Board FROM Draw WHERE TournamentId = 9 AND MatchNum = 4 "
                                   "AND Playerpos <> 0"),
                    {});
    };
    draw.StorePlacedEntry(9, 4, true, 11);  // the same entry again keeps his legs
    EXPECT_EQ(side(), QStringList{"11 3 7"});
    draw.StorePlacedEntry(9, 4, true, 12);  // another one starts with none
    // Legs belong to the entry and start again at 0, while the board belongs to the match and
    // stays.
    EXPECT_EQ(side(), QStringList{"12 0 7"});
}

TEST_F(TournamentRecordsTest, DrawRowsLoadInBoxOrderWithTheirRecords) {
    const int team = SeedTeam(db, {.Name = "England", .Shortname = "ENG", .County = 0});
    const int ann = SeedPlayer(db, "Ann", "O'Neil", {.Team = team, .PlayerType = 1, .Entry = 12, .Suf = "jr"});
    tournamentRow(8);
    tournamentRow(9);
    TDrawSheetDbStore draw(db);
    // Stored out of order; the lower side of box 3 alone, with its board.
    draw.StorePlacedEntry(9, 3, false, ann);
    // Setting a board also creates the missing upper row of box 3, which is why four rows load
    // although three sides were filled.
    draw.StoreBoardAndTime(9, 3, QStringLiteral("7"), QStringLiteral("14:30"));
    draw.StorePlacedEntry(9, 0, false, kByeId);
    draw.StorePlacedEntry(9, 0, true, ann);
    // No player was seeded under ann + 1, yet the side must still load: a missing player record
    // may not drop a Draw row.
    draw.StorePlacedEntry(9, 0, true, ann + 1);  // the same side again: edited, not appended
    draw.StorePlacedEntry(8, 0, true, ann);      // another tournament

    // The second argument asks for the player records. With false the same four rows come back in
    // the same order, but Player stays empty.
    const std::vector<TDrawRow> rows = draw.LoadDrawRows(9, true);
    ASSERT_EQ(rows.size(), 4u);  // 0 upper, 0 lower, 3 upper (board only), 3 lower
    EXPECT_EQ(rows[0].MatchNum, 0);
    EXPECT_TRUE(rows[0].Upper);
    EXPECT_EQ(rows[0].PlayerId, ann + 1);
    EXPECT_FALSE(rows[1].Upper);
    EXPECT_EQ(rows[1].PlayerId, kByeId);
    EXPECT_EQ(rows[3].MatchNum, 3);
    EXPECT_FALSE(rows[3].Upper);
    EXPECT_EQ(rows[3].Board, QStringLiteral("7"));
    EXPECT_EQ(rows[3].BTime, QStringLiteral("14:30"));
    const TPlayerRec& p = rows[3].Player;
    EXPECT_EQ(p.FirstName, QStringLiteral("Ann"));
    EXPECT_EQ(p.LastName, QStringLiteral("O'Neil"));
    // The full name is put together from first and last name; the suffix stays in its own field.
    EXPECT_EQ(p.Name, QStringLiteral("Ann O'Neil"));
    EXPECT_EQ(p.TeamN, QStringLiteral("England"));
    EXPECT_EQ(p.Tshort, QStringLiteral("ENG"));
    EXPECT_EQ(p.Suf, QStringLiteral("jr"));
    EXPECT_EQ(p.Entry, 12);
    EXPECT_EQ(p.PlayerType, 1);
    EXPECT_EQ(draw.LoadDrawRows(9, false).size(), 4u);
    EXPECT_TRUE(draw.LoadDrawRows(9, false)[3].Player.LastName.isEmpty());
}

} // namespace
