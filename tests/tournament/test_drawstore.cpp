// The draw sheet on a fresh competition database: entry texts read from the
// register (inner join with Teams, names cut, apostrophes), the result of a
// played match from its last leg, and the Draw rows the sheet's owner writes.
#include "support/KsmFollowDraw.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmPrintTo.h"
#include "support/KsmSeeds.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/TournamentRecords_Rules.h"
#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"
#include "tournament/knockout/store/DrawSheet_DbStore.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "reports/reports_DrawListsData.h"
#include "tournament/entries/store/drtTourplayer_Lists.h"
#include "tournament/lists/store/DrawListCards.h"
#include "tournament/lists/store/DrawListView_DbStore.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"

#include <functional>
#include <map>
#include <vector>

namespace {

class DrawStoreTest : public KsmCompetitionDbTest {
protected:
    std::shared_ptr<TDrawSheetDbStore> store;
    TDrawSheetModel sheet;
    std::unique_ptr<TDrawPlayOwner> play;
    std::unique_ptr<KsmFollowDraw> follow;
    int england = 0, noTeam = 0;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        store = std::make_shared<TDrawSheetDbStore>(db);
        sheet.Bracket().Reader = store;
        play = std::make_unique<TDrawPlayOwner>(sheet.Bracket(), store);
        follow = std::make_unique<KsmFollowDraw>(sheet.Bracket(), store);
        // Rows are only ever added to a tournament that exists.
        insert("INSERT INTO Tournament (ID, Name, DrawType) VALUES (5, 'Store test', ?)", {int(dr32)});
        sheet.Bracket().TournamentId = 5;
        england = SeedTeam(db, {.Name = "England", .Shortname = "ENG", .County = 0});
        noTeam = SeedTeam(db, {.Name = "No Team", .Shortname = QString(""), .County = 0});
    }
    void TearDown() override {
        follow.reset();
        play.reset();
        sheet.Bracket().Reader.reset();
        store.reset();
        KsmCompetitionDbTest::TearDown();
    }
    int player(const QString& first, const QString& last, int team, int entry = 0, const QString& suf = {}) {
        return SeedPlayer(db, first, last,
                          {.Team = team, .PlayerType = 0, .Entry = entry, .Suf = suf, .BirthDate = "1970-05-04 00:00:00"});
    }
    void drawRow(int tournament, int matchNum, bool upper, int playerId, int matchId = 0) {
        insert("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, MatchId) VALUES (?, ?, ?, ?, ?)",
               {tournament, matchNum, upper ? 1 : 0, playerId, matchId});
    }
    QStringList rows(const char* sql = "SELECT TournamentId, MatchNum, Playerpos, PlayerId, LegsWon, MatchId, "
                                       "Board, BTime FROM Draw ORDER BY ID") {
        return KsmCompetitionDbTest::rows(QString::fromUtf8(sql), {}, QLatin1Char('|'));
    }
    void leg(int matchId, int legNum, int side, int playerId, int teamId, int matchtype, bool sets, int setsWon,
             int legsWon) {
        insert("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreSide, FPlayerId, FTeamId, FMatchtype, FIsSetActive, "
               "FSetsWon, FLegsWon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {matchId, legNum, side, playerId, teamId, matchtype, sets ? 1 : 0, setsWon, legsWon});
    }
};

} // namespace

// Read alone, and read ahead in one pass inside a unit (as "Add to draw"
// reads its entries): the same records, the same missing ones.
TEST_F(DrawStoreTest, PlayerRecordIsReadByColumnNameAndCut) {
    const int id = player("John", "Smith", england, 12);
    const int longId = player(QString(25, 'F'), "Jones", england, 0, "Junior");
    // A player whose team row is gone is not found (inner join).
    const int orphan = player("Lost", "Soul", 999);
    for (const bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "read ahead" : "read alone");
        const auto load = [&](int playerId, TPlayerRec& rec) {
            bool found = false;
            if (!ahead) return store->LoadPlayerRec(playerId, rec);
            store->InOneUnit([&] {
                store->ReadPlayersAhead({id, longId, orphan, 424242});
                found = store->LoadPlayerRec(playerId, rec);
            });
            return found;
        };
        TPlayerRec rec;
        ASSERT_TRUE(load(id, rec));
        EXPECT_EQ(rec.Id, id);
        EXPECT_EQ(rec.Name, "John Smith");
        EXPECT_EQ(rec.TeamN, "England");
        EXPECT_EQ(rec.Tshort, "ENG");
        EXPECT_EQ(rec.Team, england);
        EXPECT_EQ(rec.Entry, 12);
        EXPECT_EQ(rec.BirthDate, "1970-05-04");
        EXPECT_EQ(FormatSinglesName(snLastFirstShort, rec), "Smith, John-ENG");

        ASSERT_TRUE(load(longId, rec));
        EXPECT_EQ(rec.FirstName.size(), 20);
        EXPECT_EQ(rec.Suf, "Juni");

        EXPECT_FALSE(load(orphan, rec));
        EXPECT_TRUE(rec.Name.isEmpty());
        EXPECT_FALSE(load(424242, rec));
    }
    // What was read ahead serves its unit only: a later unit reads the
    // record as it stands then.
    store->InOneUnit([&] { store->ReadPlayersAhead({id}); });
    ExecSql(db, QStringLiteral("UPDATE Players SET FirstName = 'Jack' WHERE ID = ?"), {id});
    TPlayerRec rec;
    store->InOneUnit([&] { ASSERT_TRUE(store->LoadPlayerRec(id, rec)); });
    EXPECT_EQ(rec.FirstName, "Jack");
}

// Namesakes on a draw: Klaus Weiß beside Klaus Weiß II, Hans-Peter Müller
// sen. beside jun. Every reader of the draw's entries (a box placed alone or
// read ahead, the sheet read whole, the list view, the player list and the
// assignment cards) tells them apart by the suffix; a player whose name no
// other bears (Cid Cole Sr) reads as before. The same with the rows keyed
// as the program stores them and as another program leaves them.
TEST_F(DrawStoreTest, NamesakesReadApartOnEveryReaderOfTheDraw) {
    const int weiss = player(QStringLiteral("Klaus"), QStringLiteral("Weiß"), england, 1);
    const int weiss2 = player(QStringLiteral("Klaus"), QStringLiteral("Weiß"), england, 2, QStringLiteral("II"));
    const int sen = player(QStringLiteral("Hans-Peter"), QStringLiteral("Müller"), england, 3, QStringLiteral("sen."));
    const int jun = player(QStringLiteral("Hans-Peter"), QStringLiteral("Müller"), england, 4, QStringLiteral("jun."));
    const int cole = player(QStringLiteral("Cid"), QStringLiteral("Cole"), england, 5, QStringLiteral("Sr"));
    drawRow(5, 0, true, weiss);
    drawRow(5, 0, false, weiss2);
    drawRow(5, 1, true, sen);
    drawRow(5, 1, false, jun);
    drawRow(5, 2, true, cole);
    drawRow(5, 2, false, kByeId);
    const std::map<int, QString> expected{{weiss, "Weiß, Klaus-ENG"},
                                          {weiss2, "Weiß, Klaus II-ENG"},
                                          {sen, "Müller, Hans-Peter sen.-ENG"},
                                          {jun, "Müller, Hans-Peter jun.-ENG"},
                                          {cole, "Cole, Cid-ENG"}};
    const std::map<int, QString> listed{{weiss, "Weiß, Klaus"},
                                        {weiss2, "Weiß, Klaus II"},
                                        {sen, "Müller, Hans-Peter sen."},
                                        {jun, "Müller, Hans-Peter jun."},
                                        {cole, "Cole, Cid"}};
    sheet.Bracket().Singlesname = snLastFirstShort;
    for (const bool keyed : {false, true}) {
        SCOPED_TRACE(keyed ? "keyed rows" : "rows without keys");
        if (keyed) {
            for (const auto& [id, text] : expected) {
                const QString name = ScalarSql(db, QStringLiteral("SELECT Name FROM Players WHERE ID = ?"), {id}).toString();
                ExecSql(db, QStringLiteral("UPDATE Players SET NameKey = ? WHERE ID = ?"), {KsmNameKey(name), id});
            }
        }
        for (const auto& [id, text] : expected) {
            EXPECT_EQ(sheet.Bracket().EntryText(id), text);
            TPlayerRec ahead;
            store->InOneUnit([&] {
                store->ReadPlayersAhead({weiss, weiss2, sen, jun, cole});
                store->LoadPlayerRec(id, ahead);
            });
            EXPECT_EQ(FormatSinglesName(snLastFirstShort, ahead), text);
        }
        for (const TDrawRow& r : store->LoadDrawRows(5, true))
            if (!IsBye(r.PlayerId)) {
                EXPECT_EQ(FormatSinglesName(snLastFirstShort, r.Player), expected.at(r.PlayerId));
            }
        QStringList view;
        for (const TListViewRow& r : ReadListViewRows(db, *store, 5, 0, 32, snFirstLast, 0)) view << r.Left + " | " + r.Right;
        EXPECT_EQ(view, (QStringList{"Klaus Weiß | Klaus Weiß II", "Hans-Peter Müller sen. | Hans-Peter Müller jun.",
                                     "Cid Cole | bye"}));
        for (const TDrawListRow& r : LoadDrawPlayerList(db, 5, 32, 0)) {
            EXPECT_EQ(r.Player, listed.at(r.PlayerId));
            if (r.OpponentId > 0) {
                EXPECT_EQ(r.Opponent, listed.at(r.OpponentId));
            }
        }
        TCardRowInput cardRow;
        cardRow.PlayerId = weiss2;
        cardRow.OpponentId = weiss;
        const TSinglesCardData card = LoadSinglesCardData(db, cardRow, 1, 1);
        EXPECT_EQ(card.PlayerName, "Klaus Weiß II, England");
        EXPECT_EQ(card.OpponentName, "Klaus Weiß, England");
        // The printed list of the draw's players and its placings.
        QStringList printed;
        for (const TDrawListPlayer& p : ReadDrawListPlayers(db, 5, 32, false)) printed << p.Lastname + ", " + p.Firstname;
        EXPECT_EQ(printed, (QStringList{"Cole, Cid", "Müller, Hans-Peter jun.", "Müller, Hans-Peter sen.", "Weiß, Klaus",
                                        "Weiß, Klaus II"}));
        QStringList placed;
        for (const TDrawResultEntry& e : ReadDrawResults(db, 5, false)) placed << e.Name;
        placed.sort();
        EXPECT_EQ(placed, (QStringList{"Cid Cole", "Hans-Peter Müller jun.", "Hans-Peter Müller sen.", "Klaus Weiß",
                                       "Klaus Weiß II"}));
        // The pool's pairs and teams of four.
        ExecSql(db, QStringLiteral("DELETE FROM Pairs"));
        ExecSql(db, QStringLiteral("DELETE FROM FourPersTeam"));
        insert("INSERT INTO Pairs (Player1, Player2, PlayerType, DisplayName) VALUES (?, ?, 0, 'Köln')", {weiss2, sen});
        insert("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, Display, TeamName) "
               "VALUES (?, ?, ?, ?, 0, 'Köln', 'Köln')",
               {weiss, weiss2, jun, cole});
        QStringList pool;
        for (const TPoolEntry& e : LoadPoolPairs(db, 0, TPoolTarget::Draw, 0, 0)) pool << e.Text;
        for (const TPoolEntry& e : LoadPoolTeams(db, 0, TPoolTarget::Draw, 0, 0)) pool << e.Text;
        EXPECT_EQ(pool, (QStringList{"Köln - Klaus Weiß II/Hans-Peter Müller sen.",
                                     "Köln - Klaus Weiß/Klaus Weiß II/Hans-Peter Müller jun./Cid Cole"}));
    }
}

TEST_F(DrawStoreTest, PairsTriplesAndTeamsOfFourGiveTheirTexts) {
    const int john = player("John", "Smith", england);
    const int peter = player("Peter", "Jones", england);
    const int mary = player("Mary", "O'Neil", noTeam);
    const int pair = insert("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamName, DisplayName, TeamID, Entry) "
                            "VALUES (?, ?, 0, 'England', 'Smithjones', ?, 3)",
                            {john, peter, england});
    TPairNameData p;
    ASSERT_TRUE(store->LoadPairName(pair, p));
    EXPECT_EQ(FormatPairsName(pnFirstTwoLastShort, p), "J.Smith/P.Jones-ENG");
    EXPECT_EQ(FormatPairsName(pnLastLastEntry, p), "Smith/Jones 3");

    const int triple = insert("INSERT INTO Triples (Player1, Player2, Player3, PlayerType, TeamName, DisplayName, "
                              "TeamID, Entry) VALUES (?, ?, ?, 0, 'England', 'Three', ?, 4)",
                              {john, peter, mary, england});
    TTripleNameData t;
    ASSERT_TRUE(store->LoadTripleName(triple, t));
    EXPECT_EQ(FormatTriplesName(pnShortLastLast, t), "ENG-Smith/Jones/O'Neil");
    EXPECT_EQ(FormatTriplesName(pnFLastFLast, t), "J.Smith/P.Jones/M.O'Neil");
    EXPECT_FALSE(store->LoadTripleName(9999, t));

    const int four = insert("INSERT INTO FourPersTeam (Player1, Player2, Player3, Player4, PlayerType, TeamName, "
                            "Display, Comments, TeamID) VALUES (?, ?, ?, 0, 0, 'England', 'The Four', 'c', ?)",
                            {john, peter, mary, england});
    TFourPersTeamData f;
    ASSERT_TRUE(store->LoadFourPersTeam(four, f));
    EXPECT_EQ(f.TId, four);
    EXPECT_EQ(f.Id, four);
    EXPECT_EQ(f.P[2], "Mary O'Neil");
    EXPECT_TRUE(f.P[3].isEmpty());
    EXPECT_EQ(f.Player[1], peter);
    EXPECT_EQ(FourPersTeamText(f), "The Four");

    // On a sheet, by its match type.
    sheet.Bracket().Matchtype = 5;
    sheet.Bracket().Pairsname = pnLastLast;
    sheet.Bracket().PlacePlayer(triple, 0, true, 0, 0, false);
    EXPECT_EQ(sheet.GetMatchLabel(0).Player1(), "Smith/Jones/O'Neil");
    sheet.Bracket().Matchtype = 4;
    sheet.Bracket().PlacePlayer(four, 1, true, 0, 0, false);
    EXPECT_EQ(sheet.GetMatchLabel(1).Player1(), "The Four");
}

TEST_F(DrawStoreTest, MatchResultIsTheLastLegsTwoRows) {
    leg(30, 1, 0, 11, 0, 0, false, 0, 1);
    leg(30, 1, 1, 12, 0, 0, false, 0, 0);
    leg(30, 2, 0, 11, 0, 0, false, 0, 1);
    leg(30, 2, 1, 12, 0, 0, false, 0, 1);
    TMatchResult r = store->ReadMatchResult(30);
    EXPECT_EQ(r.IdA, 11);
    EXPECT_EQ(r.WonA, 1);
    EXPECT_EQ(r.IdB, 12);
    EXPECT_EQ(r.WonB, 1);

    leg(31, 4, 0, 1, 71, 2, true, 2, 0);  // team match in sets
    leg(31, 4, 1, 2, 72, 2, true, 1, 3);
    r = store->ReadMatchResult(31);
    EXPECT_EQ(r.IdA, 71);
    EXPECT_EQ(r.WonA, 2);
    EXPECT_EQ(r.IdB, 72);
    EXPECT_EQ(r.WonB, 1);

    r = store->ReadMatchResult(32);
    EXPECT_EQ(r.IdA + r.IdB + r.WonA + r.WonB, 0);

    // Through the sheet, and without a connection nothing.
    EXPECT_EQ(sheet.Bracket().ReadMatchResult(31).IdB, 72);
    sheet.Bracket().Reader.reset();
    EXPECT_EQ(sheet.Bracket().ReadMatchResult(31).IdB, 0);
    TPlayerRec rec;
    rec.Name = QStringLiteral("stale");
    EXPECT_FALSE(sheet.Bracket().LoadPlayerRec(1, rec));
    EXPECT_TRUE(rec.Name.isEmpty());
}

TEST_F(DrawStoreTest, RemovalDeletesTheRowsFromTheBoxOnOrOnlyTheByesSide) {
    drawRow(5, 0, true, kByeId);
    drawRow(5, 1, true, kByeId);
    drawRow(5, 0, false, 11);
    drawRow(5, 8, true, 11);
    drawRow(5, 12, false, 11);
    drawRow(6, 8, true, 11);  // another tournament
    sheet.Bracket().SetDrawType(dr16);
    // The sheet shows the stored rows, as a window's does: the owner plans on them.
    PlaceStoredRows(sheet.Bracket(), store->LoadDrawRows(5, false), false);
    play->RemoveEntry(kByeId, 0, true);
    EXPECT_EQ(rows("SELECT MatchNum, PlayerId FROM Draw WHERE PlayerId = 999999").size(), 1);
    play->RemoveEntry(11, 8, true);
    EXPECT_EQ(rows("SELECT TournamentId, MatchNum FROM Draw WHERE PlayerId = 11 ORDER BY ID"),
              (QStringList{"5|0", "6|8"}));
}

TEST_F(DrawStoreTest, BoardAndTimeFillBothRowsOrAppendThem) {
    play->SetBoardAndTime(2, QStringLiteral("7"), QStringLiteral("13:15"));
    EXPECT_EQ(rows(), (QStringList{"5|2|1||0|0|7|13:15", "5|2|0||0|0|7|13:15"}));
    drawRow(5, 3, true, 11);
    play->SetBoardAndTime(3, QStringLiteral("O'B"), QStringLiteral("14:00"));
    EXPECT_EQ(rows().mid(2), (QStringList{"5|3|1|11|0|0|O'B|14:00", "5|3|0||0|0|O'B|14:00"}));
}

// An entry placed on a side takes the side's first row; a side without a
// row gets one, with the box's board and time from the match's upper row
// (its first), else from the first row it has.
TEST_F(DrawStoreTest, APlacementTakesItsSidesFirstRowOrAddsOneWithTheBoxsBoardAndTime) {
    struct Row {
        QVariant Playerpos;
        const char* Board;
        const char* Time;
    };
    const struct {
        const char* name;
        std::vector<Row> rows;  // the match's rows before, in the order stored
        bool upper;             // the side placed on
        QStringList after;      // Playerpos|PlayerId|Board|BTime of every row of the match after
    } cases[] = {
        {"the upper row's, stored after the lower",
         {{0, "2", "10:00"}, {1, "3", "11:00"}},
         true,
         {"0||2|10:00", "1|40|3|11:00"}},
        {"a new lower row takes the upper row's",
         {{1, "3", "11:00"}, {1, "4", "12:00"}},
         false,
         {"1||3|11:00", "1||4|12:00", "0|40|3|11:00"}},
        {"a new upper row takes the lower row's",
         {{0, "6", "09:30"}},
         true,
         {"0||6|09:30", "1|40|6|09:30"}},
        {"a row of another place stands as an upper one",
         {{0, "6", "09:30"}, {2, "5", "09:00"}},
         true,
         {"0||6|09:30", "2||5|09:00", "1|40|5|09:00"}},
        {"the side's first row of two",
         {{0, "7", "08:00"}, {0, "8", "08:30"}},
         false,
         {"0|40|7|08:00", "0||8|08:30"}},
        {"a box with no row takes the defaults",
         {},
         true,
         {"1|40|0|00:00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExecSql(db, QStringLiteral("DELETE FROM Draw"));
        for (const Row& r : c.rows)
            insert("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, Board, BTime) VALUES (5, 6, ?, ?, ?)",
                   {r.Playerpos, QString::fromUtf8(r.Board), QString::fromUtf8(r.Time)});
        store->StorePlacedEntry(5, 6, c.upper, 40);
        EXPECT_EQ(rows("SELECT Playerpos, PlayerId, Board, BTime FROM Draw ORDER BY ID"), c.after);
    }
}

TEST_F(DrawStoreTest, ClickedLegsAndAPlayedMatchAreStoredById) {
    drawRow(5, 4, true, 11);
    drawRow(5, 4, false, 12);
    store->StoreClickedLegs(5, 4, 11, 2, 12, 1);
    EXPECT_EQ(rows(), (QStringList{"5|4|1|11|2|0|0|00:00", "5|4|0|12|1|0|0|00:00"}));
    store->StoreAssignedMatch(5, 4, 77, {12, 11, 3, 2});
    EXPECT_EQ(rows(), (QStringList{"5|4|1|11|2|77|0|00:00", "5|4|0|12|3|77|0|00:00"}));
}

TEST_F(DrawStoreTest, AssignedMatchIsRolledBackWithTheUserActionItJoined) {
    drawRow(5, 0, true, 11);
    drawRow(5, 0, false, 12);
    EXPECT_THROW(InTransaction(db,
                               [&] {
                                   store->StoreAssignedMatch(5, 0, 80, {11, 12, 3, 0});
                                   throw std::runtime_error("the window's next write failed");
                               }),
                 std::runtime_error);
    EXPECT_EQ(rows(), (QStringList{"5|0|1|11|0|0|0|00:00", "5|0|0|12|0|0|0|00:00"}));
}

TEST_F(DrawStoreTest, NameWithAnApostropheIsPlacedSearchedAndItsBoxStored) {
    const int mary = player("Mary", "O'Neil", england);
    sheet.Bracket().Singlesname = snFirstlastShort;
    sheet.Bracket().PlacePlayer(mary, 3, false, 0, 0, false);
    EXPECT_EQ(sheet.GetMatchLabel(3).Player2(), "Mary O'Neil-ENG");
    EXPECT_NE(sheet.FindPlayer(QStringLiteral("o'neil")), 0u);
    EXPECT_TRUE(sheet.GetMatchLabel(3).SearchHit());
    drawRow(5, 3, false, mary);
    play->RemoveEntry(mary, 3, false);
    EXPECT_TRUE(rows().isEmpty());
}

namespace {

// A draw of 8 played best of 5 legs, every result typed through the owner:
// the upper side wins each match 3-1.
class DrawPlanTest : public DrawStoreTest {
protected:
    QList<int> p;
    void SetUp() override {
        DrawStoreTest::SetUp();
        sheet.Bracket().SetDrawType(dr8);
        TRoundBestOf b;
        b.Legs.fill(5);
        sheet.Bracket().RoundFormats = BuildRoundFormats(5, dr8, 501, b);
        sheet.Bracket().ApplyRoundFormats();
        // The owner plans on the draw as stored: the tournament is the sheet's.
        ExecSql(db, QStringLiteral("UPDATE Tournament SET DrawType = ? WHERE ID = 5"), {int(dr8)});
        TTournamentDbStore(db).SaveTourFormat(sheet.Bracket().RoundFormats);
        for (int i = 0; i < 8; ++i) {
            p << player(QStringLiteral("P%1").arg(i), QStringLiteral("X"), england);
            ASSERT_EQ(play->AddEntry(p.last()), TAddAnswer::Added);
        }
        for (int index = 0; index <= 6; ++index) play->EnterResult(play->PlanTypedResult(index, 3, 1));
    }
    // "match side player legs matchId" of every stored row of the later rounds.
    QStringList later() {
        return rows("SELECT MatchNum, Playerpos, PlayerId, LegsWon, MatchId FROM Draw WHERE MatchNum >= 4 "
                    "ORDER BY MatchNum, Playerpos DESC");
    }
    QString row(int match, bool upper, int entry, int legs = 0, int matchId = 0) {
        return QStringLiteral("%1|%2|%3|%4|%5").arg(match).arg(upper ? 1 : 0).arg(entry).arg(legs).arg(matchId);
    }
    // What makes the stored draw unsound: an entry in a later box whose
    // feeding match is not decided for it, and legs stored for a side whose
    // match was not played by two entries.
    QStringList unsound() {
        struct Side {
            int entry = 0, legs = 0;
        };
        std::map<std::pair<int, bool>, Side> sides;
        for (const QString& r : rows("SELECT MatchNum, Playerpos, PlayerId, LegsWon FROM Draw")) {
            const QStringList f = r.split(QLatin1Char('|'));
            sides[{f[0].toInt(), f[1].toInt() != 0}] = {f[2].toInt(), f[3].toInt()};
        }
        QStringList faults;
        for (const auto& [at, side] : sides) {
            const Side other = sides[{at.first, !at.second}];
            if (side.legs > 0 && (side.entry <= 0 || other.entry <= 0))
                faults << QStringLiteral("legs without a match in %1").arg(at.first);
            if (side.entry <= 0) continue;
            for (int feeder = 0; feeder < at.first; ++feeder) {
                const std::optional<TNextMatch> next = NextMatch(8, feeder);
                if (!next || next->Index != at.first || (next->Side == dsPlayer1) != at.second) continue;
                const Side a = sides[{feeder, true}], b = sides[{feeder, false}];
                if (BoxWinner(5, 0, a.entry, a.legs, b.entry, b.legs) != side.entry)
                    faults << QStringLiteral("%1 in %2 without winning %3").arg(side.entry).arg(at.first).arg(feeder);
            }
        }
        return faults;
    }
};

} // namespace

// Moving an entry on from a decided box: the loser's move is a correction
// (no legs in the box, the winner's way cleared, the loser in his place
// with no legs); the winner's and an undecided box's moves are plain moves.
TEST_F(DrawPlanTest, MovingTheLoserOnIsACorrectionOfTheResult) {
    EXPECT_FALSE(sheet.Bracket().PlanMove(0, p[0]).has_value()) << "the winner";
    const std::optional<TResultChange> move = sheet.Bracket().PlanMove(0, p[1]);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->Winner, p[1]);
    EXPECT_EQ(move->Cleared.size(), 2u);
    const std::optional<TDrawPlayOwner::TResultPlan> plan = play->PlanMoveOn(0, p[1]);
    ASSERT_TRUE(plan.has_value());
    EXPECT_EQ(plan->Change.Cleared.size(), 2u);
    play->EnterResult(*plan);
    EXPECT_EQ(rows("SELECT PlayerId, LegsWon FROM Draw WHERE MatchNum = 0 ORDER BY Playerpos DESC"),
              (QStringList{QStringLiteral("%1|0").arg(p[0]), QStringLiteral("%1|0").arg(p[1])}));
    EXPECT_EQ(later(), (QStringList{row(4, true, p[1]), row(4, false, p[2]), row(5, true, p[4], 3),
                                    row(5, false, p[6], 1), row(6, false, p[4])}));
    EXPECT_FALSE(sheet.Bracket().PlanMove(0, p[0]).has_value()) << "the box is undecided now: a walkover";
}

// Every placement through the owner is one unit: opposite a bye it writes
// the next round's row, then its own; when the second is refused neither
// is stored.
TEST_F(DrawStoreTest, APlacementOppositeAByeIsOneUnit) {
    sheet.Bracket().SetDrawType(dr8);
    const int ann = player("Ann", "Lee", england);
    struct Case {
        const char* what;
        std::function<void()> place;
    };
    const Case cases[] = {
        {"added", [&] { play->AddEntry(ann); }},
        {"dropped from the pool", [&] { play->DropPoolEntry(0, false, ann); }},
        {"dropped from a round-robin group", [&] { play->DropRoundRobinEntry(0, false, ann, 0); }},
    };
    ExecSql(db, QStringLiteral("CREATE TRIGGER fail_own BEFORE INSERT ON Draw WHEN NEW.MatchNum = 0 "
                               "AND NEW.PlayerId <> 999999 BEGIN SELECT RAISE(ABORT, 'the disk is full'); END"));
    drawRow(5, 0, true, kByeId);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet.Bracket().ClearMatches();
        sheet.Bracket().PlacePlayer(kByeId, 0, true, 0, 0, false);
        EXPECT_THROW(c.place(), DbError);
        EXPECT_EQ(rows("SELECT MatchNum, PlayerId FROM Draw"), QStringList{"0|999999"});
    }
}

// A played match dropped on a decided box is planned as a typed result: a
// result that gives the box another winner, or none, names the later
// matches the old winner reached in its one question and clears them in
// the same unit; Cancel changes nothing. The stored draw stays sound.
TEST_F(DrawPlanTest, APlayedMatchOnADecidedBoxClearsWhatTheOldWinnerReached) {
    struct Case {
        const char* what;
        int legs0, legs1;  // the played match's last leg: P0's and P1's legs
        QStringList later;
        bool asksToClear;
    };
    const Case cases[] = {
        {"another winner", 0, 3,
         {row(4, true, p[1]), row(4, false, p[2]), row(5, true, p[4], 3), row(5, false, p[6], 1),
          row(6, false, p[4])},
         true},
        {"no winner yet", 1, 1,
         {row(4, false, p[2]), row(5, true, p[4], 3), row(5, false, p[6], 1), row(6, false, p[4])}, true},
        {"the same winner", 3, 2,
         {row(4, true, p[0], 3), row(4, false, p[2], 1), row(5, true, p[4], 3), row(5, false, p[6], 1),
          row(6, true, p[0], 3), row(6, false, p[4], 1)},
         false},
    };
    int matchId = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList decided = later();
        const QStringList firstBox = rows("SELECT * FROM Draw WHERE MatchNum = 0 ORDER BY ID");
        ++matchId;
        leg(matchId, 1, 0, p[1], 0, 0, false, 0, c.legs1);
        leg(matchId, 1, 1, p[0], 0, 0, false, 0, c.legs0);
        const QString text = QStringLiteral("P1 X v P0 X");

        const TDrawPlayOwner::TAssignPlan plan = play->PlanAssign(0, matchId, text);
        EXPECT_EQ(play->AssignPlayedMatch(plan, false), TDrawPlayOwner::aaCancelled);
        const QString question = plan.Question;
        EXPECT_EQ(question.contains(QStringLiteral("These later matches are cleared")), c.asksToClear) << question.toStdString();
        EXPECT_TRUE(question.endsWith(QStringLiteral("Assign \"P1 X v P0 X\" to this match ?"))) << question.toStdString();
        EXPECT_EQ(later(), decided);
        EXPECT_EQ(rows("SELECT * FROM Draw WHERE MatchNum = 0 ORDER BY ID"), firstBox);

        EXPECT_EQ(play->AssignPlayedMatch(plan, true), TDrawPlayOwner::aaAssigned);
        EXPECT_EQ(rows("SELECT PlayerId, LegsWon, MatchId FROM Draw WHERE MatchNum = 0 ORDER BY Playerpos DESC"),
                  (QStringList{QStringLiteral("%1|%2|%3").arg(p[0]).arg(c.legs0).arg(matchId),
                               QStringLiteral("%1|%2|%3").arg(p[1]).arg(c.legs1).arg(matchId)}));
        EXPECT_EQ(later(), c.later);
        EXPECT_EQ(unsound(), QStringList{});

        // The draw as it was for the next case.
        ExecSql(db, QStringLiteral("DELETE FROM Draw"));
        sheet.Bracket().ClearMatches();
        sheet.Bracket().ApplyRoundFormats();
        for (int i = 0; i < 8; ++i) ASSERT_EQ(play->AddEntry(p[i]), TAddAnswer::Added);
        for (int index = 0; index <= 6; ++index) play->EnterResult(play->PlanTypedResult(index, 3, 1));
    }
}

// A window that still shows a tournament deleted elsewhere cannot add rows
// to it: the store refuses in words and writes nothing.
TEST_F(DrawStoreTest, NoRowIsAddedToATournamentThatNoLongerExists) {
    ExecSql(db, QStringLiteral("DELETE FROM Tournament WHERE ID = 5"));
    const int ann = player("Ann", "Lee", england);
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { store->StorePlacedEntry(5, 0, true, ann); },
             [&] { store->StoreBoardAndTime(5, 0, QStringLiteral("3"), QStringLiteral("19:30")); },
             [&] { play->AddEntry(ann); },
         }) {
        try {
            write();
            ADD_FAILURE() << "a row was accepted";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("The tournament is no longer in the database")))
                << e.text().toStdString();
        }
        EXPECT_TRUE(rows().isEmpty());
    }
}
