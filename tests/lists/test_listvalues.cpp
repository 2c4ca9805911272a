/*
 * Checks routines that read or write single records: match log titles, tournament types,
 * attendance, county teams, play order, and headers and footers. The tests write rows with a
 * routine or a plain INSERT and read them back, then ask for a row that does not exist. What comes
 * back then differs by routine: a fixed text, zeros, an empty object or false. A table name that
 * is not allowed throws instead.
 */
#include "ListFixture.h"

#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Tournament.h"

#include <QDateTime>

TEST_F(ListTest, MatchLogRowsAreAddedAndRetitledWithQuotesIntact) {
    const QDateTime when(QDate(2024, 5, 1), QTime(20, 15, 0));
    // The numbers are match type, leg format, player type and game type, as the column checks
    // below show. Comments is not passed in and starts as "0-0".
    const int first = AddMatchLog(QStringLiteral("Smith v O'Hara"), 1, 501, when, 2, 3);
    const int second = AddMatchLog(QStringLiteral("Other"), 0, 301, when, 0, 0);
    ASSERT_GT(first, 0);
    EXPECT_GT(second, first);
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT * FROM Matchlog WHERE ID=?"), {first});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString(QStringLiteral("Title")), QStringLiteral("Smith v O'Hara"));
    EXPECT_EQ(q.asInt(QStringLiteral("Matchtype")), 1);
    EXPECT_EQ(q.asInt(QStringLiteral("LegFormat")), 501);
    EXPECT_EQ(q.asString(QStringLiteral("TheDate")), QStringLiteral("2024-05-01 20:15:00"));
    EXPECT_EQ(q.asInt(QStringLiteral("PlayerType")), 2);
    EXPECT_EQ(q.asInt(QStringLiteral("GameType")), 3);
    EXPECT_EQ(q.asString(QStringLiteral("Comments")), QStringLiteral("0-0"));

    // The quotes, the doubled quote and the comment mark would end or change a statement built by
    // joining strings, so the title has to come back character for character. The second row shows
    // that only the given id was renamed.
    const QString title = QStringLiteral("It's the \"final\"; -- 'O''Hara' %_\\");
    SetMatchTitle(first, title);
    EXPECT_EQ(GetMatchTitle(first), title);
    EXPECT_EQ(GetMatchTitle(second), QStringLiteral("Other"));
    EXPECT_EQ(GetMatchTitle(second + 100), QStringLiteral("No match found !"));
    EXPECT_EQ(GetMatchGameType(first), 3);
    // A missing match gives 0, which is also a value a row can hold, as the second one does, so
    // the result alone does not tell whether the match exists.
    EXPECT_EQ(GetMatchGameType(second + 100), 0);
}

TEST_F(ListTest, TournamentTypesPentathlonsAndCheckoutsClearing) {
    KsmQuery q(db);
    q.run(QStringLiteral(
        "INSERT INTO Tournament (Name, MatchType, DrawType, Playertype) VALUES ('Open', 1, 3, 2)"));
    const int id = static_cast<int>(q.lastInsertId());
    // The nines show that the first load writes all three fields.
    TMatchlogdata data{9, 9, 9};
    LoadTournamentTypes(id, data);
    EXPECT_EQ(data.MatchType, 1);
    EXPECT_EQ(data.DrawType, 3);
    EXPECT_EQ(data.PlayerType, 2);
    // For a missing tournament the fields are set to 0 and do not keep the 1, 3 and 2 of the load
    // before.
    LoadTournamentTypes(id + 1, data);
    EXPECT_EQ(data.MatchType, 0);
    EXPECT_EQ(data.DrawType, 0);
    EXPECT_EQ(data.PlayerType, 0);

    const QDateTime when(QDate(2023, 3, 4), QTime(9, 0, 0));
    const int spring = AddPentathlon(QStringLiteral("Spring"), when);
    // Both have the same date, so the name decides, ignoring case: by character code 'S' (83)
    // would come before 'a' (97).
    const int autumn = AddPentathlon(QStringLiteral("autumn"), when);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TheDate FROM Pent WHERE ID=?"), {spring}).toString(),
              QStringLiteral("2023-03-04 09:00:00"));
    KsmItems items;
    FillPentathlonList(items, true);
    EXPECT_EQ(items, (KsmItems{{QStringLiteral("<select from list>"), 0},
                               {QStringLiteral("autumn"), autumn},
                               {QStringLiteral("Spring"), spring}}));
    FillPentathlonList(items, false);
    EXPECT_EQ(texts(items), (QStringList{QStringLiteral("autumn"), QStringLiteral("Spring")}));
}

TEST_F(ListTest, AttendanceIsOneRowLoadedAndRewritten) {
    TKsmAttendance a{7, 8, QStringLiteral("untouched")};
    // With no row saved yet the argument keeps what the caller put in, unlike in
    // LoadTournamentTypes, so the return value has to be checked.
    EXPECT_FALSE(LoadAttendance(a));
    EXPECT_EQ(a.FDay1, 7);
    EXPECT_EQ(a.FVenue, QStringLiteral("untouched"));

    SaveAttendance({120, 95, QStringLiteral("Town Hall\nMain Street")});
    // The second save must replace the first, not add to it, which the count of 1 confirms.
    SaveAttendance({130, 99, QStringLiteral("Lakeside")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance")).toInt(), 1);
    TKsmAttendance b;
    ASSERT_TRUE(LoadAttendance(b));
    EXPECT_EQ(b.FDay1, 130);
    EXPECT_EQ(b.FDay2, 99);
    EXPECT_EQ(b.FVenue, QStringLiteral("Lakeside"));
}

TEST_F(ListTest, CountyTeamNameAndPlayers) {
    const int smith = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), 0, kent);
    const int jones = addPlayer(QStringLiteral("Bob"), QStringLiteral("Jones"), 0, kent);
    const int id =
        addEntry(QStringLiteral("CountyTeam"), QStringLiteral("DisplayName"), QStringLiteral("Kent A"), 0,
                 {smith, jones}, QStringLiteral("Players,Teamtype,TeamID"), {2, 3, kent});
    EXPECT_EQ(GetCountyTeamName(id), QStringLiteral("Kent A"));
    EXPECT_EQ(GetCountyTeamName(id + 1), QStringLiteral("NOT FOUND"));

    auto team = LoadCountyTeam(id);
    ASSERT_TRUE(team);
    EXPECT_EQ(team->FId, id);
    EXPECT_EQ(team->FCount, 2);
    // The index starts at 0, so 1 is the player from column Player2.
    EXPECT_EQ(team->GetPlayer(1)->FId, jones);
    EXPECT_EQ(team->GetPlayer(1)->FLastName, QStringLiteral("Jones"));
    // An unknown id gives an object with FId 0 and not a null pointer, so testing the pointer does
    // not tell whether the team was found.
    EXPECT_EQ(LoadCountyTeam(id + 1)->FId, 0);
}

TEST_F(ListTest, NationPlayOrderOfTheGivenPlayerType) {
    // Game 3 of a new file: five a side and three a side pair other players.
    const TNationPair five = GetNationPlayorder(3, 0);
    const TNationPair three = GetNationPlayorder(3, 1);
    EXPECT_NE(five, TNationPair{});
    EXPECT_NE(three, TNationPair{});

    // Clears the rows a new file comes with, so that the answers below can come only from the
    // three inserted ones.
    ExecSql(db, QStringLiteral("DELETE FROM NationPlayorder"));
    ExecSql(db, QStringLiteral("INSERT INTO NationPlayorder (MatchNo, Player1, Player2, Playertype) VALUES "
                               "(3, 1, 2, 1), (3, 4, 5, 0), (12, 3, 3, 0)"));
    EXPECT_EQ(GetNationPlayorder(3, 0), (TNationPair{4, 5}));
    EXPECT_EQ(GetNationPlayorder(3, 1), (TNationPair{1, 2}));
    // Game 12 has a row for type 0 only. The lookup does not fall back to the other type but
    // returns an empty pair, as it does for game 13, which has no row.
    EXPECT_EQ(GetNationPlayorder(12, 1), TNationPair{});
    EXPECT_EQ(GetNationPlayorder(13, 0), TNationPair{});
}

TEST_F(ListTest, TournamentListNewestFirstWithLoadedTournaments) {
    KsmTournamentItems items;
    FillTournamentList(items);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].text, QStringLiteral("<no tournament in database>"));
    // The placeholder line carries an object too, so it can be dereferenced; its invalid
    // connection marks it as no real tournament.
    ASSERT_TRUE(items[0].object);
    EXPECT_FALSE(items[0].object->FConnection.isValid());

    auto add = [&](const char* name, const char* date, int matchType) {
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO Tournament (Name, TheDate, MatchType, Groups) VALUES (?, ?, ?, 1)"),
              {QString::fromLatin1(name), QString::fromLatin1(date), matchType});
        return static_cast<int>(q.lastInsertId());
    };
    const int c = add("City Open", "2020-04-01 10:00:00", 0);
    const int b = add("B Cup", "2022-04-01 10:00:00", 1);
    // Shares its date with B Cup and is inserted later, so its first place comes from the name
    // compared without case.
    const int a = add("a Cup", "2022-04-01 10:00:00", 3);
    FillTournamentList(items);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].text, QStringLiteral("a Cup"));
    EXPECT_EQ(items[1].text, QStringLiteral("B Cup"));
    EXPECT_EQ(items[2].text, QStringLiteral("City Open"));
    EXPECT_EQ(items[0].object->FId, a);
    EXPECT_EQ(items[0].object->FMatchType, 3);
    EXPECT_EQ(items[1].object->FId, b);
    EXPECT_EQ(items[2].object->FId, c);
    EXPECT_TRUE(items[2].object->FConnection.isOpen());
}

TEST_F(ListTest, HeaderAndFooterOfTournamentsAndRoundRobinsOnly) {
    KsmQuery q(db);
    q.run(QStringLiteral("INSERT INTO Tournament (Name, Header, Footer) VALUES ('Open', 'Head', 'Foot')"));
    // The id must be read before q runs the next INSERT, since lastInsertId then belongs to that
    // one.
    const int t = static_cast<int>(q.lastInsertId());
    q.run(QStringLiteral(
        "INSERT INTO RoundRobin (Title, Header, Footer) VALUES ('Groups', 'RR head', 'RR foot')"));
    const int rr = static_cast<int>(q.lastInsertId());

    auto hf = LoadHeaderFooter(t, QStringLiteral("Tournament"));
    EXPECT_EQ(hf->FHeader, QStringLiteral("Head"));
    EXPECT_EQ(hf->FFooter, QStringLiteral("Foot"));
    // The table name is accepted in any case.
    hf = LoadHeaderFooter(rr, QStringLiteral("roundrobin"));
    EXPECT_EQ(hf->FHeader, QStringLiteral("RR head"));
    hf = LoadHeaderFooter(t + 10, QStringLiteral("Tournament"));
    EXPECT_TRUE(hf->FHeader.isEmpty());
    EXPECT_TRUE(hf->FFooter.isEmpty());

    // A null string leaves its column as it is, so the footer is still "Foot" afterwards.
    EXPECT_TRUE(SaveHeaderFooter(t, QStringLiteral("Tournament"), QStringLiteral("New 'head'"), QString()));
    hf = LoadHeaderFooter(t, QStringLiteral("Tournament"));
    EXPECT_EQ(hf->FHeader, QStringLiteral("New 'head'"));
    EXPECT_EQ(hf->FFooter, QStringLiteral("Foot"));
    EXPECT_TRUE(SaveHeaderFooter(rr, QStringLiteral("RoundRobin"), QString(), QStringLiteral("New foot")));
    hf = LoadHeaderFooter(rr, QStringLiteral("RoundRobin"));
    EXPECT_EQ(hf->FHeader, QStringLiteral("RR head"));
    EXPECT_EQ(hf->FFooter, QStringLiteral("New foot"));
    // Saving to a missing row reports false and does not create it.
    EXPECT_FALSE(
        SaveHeaderFooter(t + 10, QStringLiteral("Tournament"), QStringLiteral("x"), QStringLiteral("y")));

    // A table name cannot be bound as a parameter, so other names must be refused before they
    // reach the SQL, even those of real tables such as Players and Pent.
    for (const char* table : {"Players", "Tournament WHERE 1=1; DROP TABLE Teams; --", "", "Pent"}) {
        SCOPED_TRACE(table);
        EXPECT_THROW(LoadHeaderFooter(t, QString::fromLatin1(table)), DbError);
        EXPECT_THROW(
            SaveHeaderFooter(t, QString::fromLatin1(table), QStringLiteral("x"), QStringLiteral("y")),
            DbError);
    }
    EXPECT_TRUE(TKsmUtil::TableExists(QStringLiteral("Teams"), db));
    // The header from the earlier save is still there, so none of the refused saves wrote its "x".
    EXPECT_EQ(LoadHeaderFooter(t, QStringLiteral("Tournament"))->FHeader, QStringLiteral("New 'head'"));
}
