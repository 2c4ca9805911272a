/*
 * Checks the classes that read match records, using rows written straight into the tables, and
 * then the helpers for score texts and text files, which work without rows. The database classes
 * get their connection when constructed, and a load or Calculate call then fills their public
 * fields. The tests also use ids without rows and a connection that was never opened, and expect
 * false or empty results without a message box.
 */
#include "RecordsFixture.h"

#include "data/objects/drtObjects_Match.h"
#include "match/ScGridText.h"

#include <QFile>

namespace {
struct MatchRecordsTest : RecordsTest {
    int addMatch(const QString& title, int gameType, int left, int right) {
        return insert(QStringLiteral("INSERT INTO Matchlog (Title, TheDate, Matchtype, LegFormat, PlayerType, GameType, "
                                     "LegSetL, LegsetR) VALUES (?, '2024-03-05 19:30:15', 1, 501, 2, ?, ?, ?)"),
                      {title, gameType, left, right});
    }

    // Stores a match leg by leg: `winners` holds "L" or "R" per leg; a set
    // goes to the side that first wins `legsPerSet` legs in it. Each side's
    // row carries the sets it has won after the leg.
    void addSetMatch(int matchId, const QString& winners, int legsPerSet, bool setMatch = true) {
        int legs[2] = {0, 0};
        int sets[2] = {0, 0};
        for (int i = 0; i < winners.size(); ++i) {
            // Any character other than L counts as a leg for the right side.
            const int w = winners[i] == QLatin1Char('L') ? 0 : 1;
            // With "LRLRR" and two legs per set, the third leg gives the left side its second leg
            // and the set. Both leg counters restart, and legs four and five give the right side
            // the next set.
            if (++legs[w] == legsPerSet) {
                ++sets[w];
                legs[0] = legs[1] = 0;
            }
            // Both sides get a row for every leg: the winner with 0 points left, the loser with
            // 40. The set totals are already those after this leg.
            for (int side = 0; side < 2; ++side)
                addSetLeg(matchId, i + 1, side, side == w ? 0 : 40, sets[side], setMatch);
        }
    }
};
} // namespace

// ---- match log row ----------------------------------------------------------------

TEST_F(MatchRecordsTest, MatchlogReadsTheRowAndTheFormatOfTheFirstLeg) {
    const int id = addMatch(QStringLiteral("Final"), 1, 3, 2);
    // The row wanted is leg 1 of side 0, with 5 legs and 7 sets. It stands between a row of side 1
    // and a row of leg 2 with other values, so reading the first row stored or the wrong side
    // would show.
    ExecSql(db,
            QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FBestOfLegs, FBestOfSets, "
                           "FStartedMatch, FIsSetActive, FTons, FTonPlus, FMaximums) VALUES (?, 1, 1, 9, 9, 0, 0, "
                           "0, 0, 0), (?, 1, 0, 5, 7, 1, 1, 0, 0, 0), (?, 2, 0, 3, 3, 0, 0, 0, 0, 0)"),
            {id, id, id});

    TKsmMatchlog m(db);
    ASSERT_TRUE(m.Load(id, true));
    EXPECT_EQ(m.FId, id);
    EXPECT_EQ(m.FTitle, QStringLiteral("Final"));
    EXPECT_EQ(m.FTheDate, QDateTime(QDate(2024, 3, 5), QTime(19, 30, 15)));
    EXPECT_EQ(m.FMatchType, 1);
    EXPECT_EQ(m.FLegFormat, 501);
    EXPECT_EQ(m.FPlayerType, 2);
    EXPECT_EQ(m.FGameType, 1);
    EXPECT_EQ(m.FLegSetL, 3);
    EXPECT_EQ(m.FLegSetR, 2);
    EXPECT_EQ(m.FBestOfLegs, 5);
    EXPECT_EQ(m.FBestOfSets, 7);
    EXPECT_TRUE(m.FStartedMatch);
    EXPECT_TRUE(m.FIsSetActive);

    // Without format the format fields are not read.
    TKsmMatchlog plain(db);
    ASSERT_TRUE(plain.Load(id, false));
    EXPECT_EQ(plain.FBestOfLegs, 0);
    EXPECT_FALSE(plain.FIsSetActive);
}

TEST_F(MatchRecordsTest, MatchlogWithoutRowOrConnectionChangesNothing) {
    const int id = addMatch(QStringLiteral("League"), 0, 2, 1);
    TKsmMatchlog m(db);
    // Nothing has been loaded yet, so falling back on the last id also ends at 0.
    EXPECT_FALSE(m.Load(0, true));  // FId is 0: no row
    EXPECT_EQ(m.FId, 0);
    EXPECT_TRUE(m.FTitle.isEmpty());

    ASSERT_TRUE(m.Load(id, true));
    // The changed title shows whether loading by the remembered id reads the row again or keeps
    // the old fields.
    ExecSql(db, QStringLiteral("UPDATE Matchlog SET Title = 'Renamed'"));
    EXPECT_TRUE(m.Load(0, true));  // 0 means the id last loaded
    EXPECT_EQ(m.FTitle, QStringLiteral("Renamed"));
    // A failed load keeps the id and the title of the last good one.
    EXPECT_FALSE(m.Load(id + 50, true));
    EXPECT_EQ(m.FId, id);
    EXPECT_EQ(m.FTitle, QStringLiteral("Renamed"));

    // A default QSqlDatabase is not a valid connection. The braces matter: with round brackets the
    // line would declare a function.
    TKsmMatchlog offline{QSqlDatabase()};
    EXPECT_FALSE(offline.Load(id, true));
    EXPECT_TRUE(prompts().records().isEmpty());  // quiet
}

// ---- play order -------------------------------------------------------------------

TEST_F(MatchRecordsTest, TeamPlayOrderCountsGamesModuloSixteen) {
    struct Case {
        int game, table, playerType, player1, player2;
    };
    // Games 1 and 17 agree, as 17 % 16 = 1, and 0, 16 and 32 all count as 0. In table 1 the player
    // type matters too: game 4 gives 4 and 4 for type 0, but 2 and 1 for type 1. Game 10 there and
    // table 2 give no players.
    const Case cases[] = {
        {1, 0, 0, 1, 2},  {17, 0, 0, 1, 2}, {16, 0, 0, 4, 2}, {0, 0, 0, 4, 2},  {32, 0, 3, 4, 2},
        {4, 1, 0, 4, 4},  {4, 1, 1, 2, 1},  {25, 1, 0, 4, 3}, {10, 1, 1, 0, 0}, {26, 1, 0, 0, 0},
        {1, 2, 0, 0, 0},
    };
    TKsmTeamOrder order(db);
    for (const Case& c : cases) {
        // 99 is no expected result, so a field left unwritten shows, also where 0 is expected.
        order.FPlayer1No = order.FPlayer2No = 99;
        order.LoadPlayOrder(c.game, c.playerType, c.table);
        EXPECT_EQ(order.FPlayer1No, c.player1) << "game " << c.game << " table " << c.table;
        EXPECT_EQ(order.FPlayer2No, c.player2) << "game " << c.game << " table " << c.table;
    }
}

TEST_F(MatchRecordsTest, TeamOrderFromTheMatchLogTakesTheFirstRecordedGame) {
    // Match 7 has two games, so the lower game number must win, and the row of match 8 must not be
    // picked up.
    ExecSql(db, QStringLiteral("INSERT INTO TeamMatchLog (MatchId, MatchNo, Player1, Player2) VALUES "
                               "(7, 1, 3, 2), (7, 2, 1, 4), (8, 1, 5, 5)"));
    TKsmTeamOrder order(db);
    order.LoadFromMatchLog(7);
    EXPECT_EQ(order.FPlayer1No, 3);
    EXPECT_EQ(order.FPlayer2No, 2);
    // Match 9 has no rows: the players go back to 0 and do not keep the 3 and 2 just loaded.
    order.LoadFromMatchLog(9);
    EXPECT_EQ(order.FPlayer1No, 0);
    EXPECT_EQ(order.FPlayer2No, 0);
    EXPECT_TRUE(order.FPlayers[1].Connection().isOpen());
}

// ---- set scores -------------------------------------------------------------------

TEST_F(MatchRecordsTest, SetResultsListEveryFinishedSet) {
    struct Case {
        const char* winners;
        int legsPerSet;
        const char* text;
        int setsLeft, setsRight;
    };
    // A set appears in the text once it is finished. In "RLLRLL" with three legs per set, the
    // fifth leg closes the first set at 3-2, and the sixth belongs to an open set that is not
    // listed.
    const Case cases[] = {
        {"LRLRR", 2, "2-1,0-2", 1, 1},
        {"LRLLL", 2, "2-1,2-0", 2, 0},  // the left side wins the last set: no "," behind it
        {"LL", 1, "1-0,1-0", 2, 0},     // one-leg sets: every leg closes a set, the first too
        {"LRL", 1, "1-0,0-1,1-0", 2, 1},
        {"RLLRLL", 3, "3-2", 1, 0},  // the second set is still open
        {"LLR", 2, "2-0", 1, 0},
        {"", 2, "", 0, 0},
    };
    int matchId = 0;
    for (const Case& c : cases) {
        // A new match number per case keeps the legs of earlier cases out of the result.
        ++matchId;
        addSetMatch(matchId, QString::fromLatin1(c.winners), c.legsPerSet);
        TKsmSetResults r(matchId, db);
        r.Calculate();
        EXPECT_EQ(r.FSetScores, QString::fromLatin1(c.text)) << c.winners;
        EXPECT_EQ(r.FSetsLeft, c.setsLeft) << c.winners;
        EXPECT_EQ(r.FSetsRight, c.setsRight) << c.winners;
    }
}

TEST_F(MatchRecordsTest, SetResultsOfALegMatchOrWithoutMatchAreEmpty) {
    addSetMatch(1, QStringLiteral("LRLL"), 2, false);
    TKsmSetResults legs(1, db);
    // Filled beforehand to show that Calculate empties the text even when there are no sets to
    // list.
    legs.FSetScores = QStringLiteral("stale");
    legs.Calculate();
    EXPECT_TRUE(legs.FSetScores.isEmpty());

    // This match does have sets, so the empty results below come from the id 0 and from the
    // missing connection.
    addSetMatch(2, QStringLiteral("LL"), 1);
    TKsmSetResults none(0, db);
    none.Calculate();
    EXPECT_TRUE(none.FSetScores.isEmpty());
    TKsmSetResults offline(2, QSqlDatabase());
    offline.Calculate();
    EXPECT_TRUE(offline.FSetScores.isEmpty());
    EXPECT_TRUE(prompts().records().isEmpty());
}

// ---- visit scores -----------------------------------------------------------------

TEST_F(MatchRecordsTest, VisitScoresFromAGridText) {
    struct Case {
        const char* grid;
        QStringList split;     // SplitScores
        QStringList listed;    // up to the first empty cell
    };
    // Cells come in pairs of a score and the points left, as in 501 - 60 = 441. Text from "@" on
    // is not read. The split skips an empty score cell, while the list stops there, so a grid that
    // begins with an empty row still splits but lists nothing.
    const Case cases[] = {
        {"60;441;100;341;;;@60;441;", {"60", "100"}, {"60", "100"}},
        {"60;441;;;100;341;", {"60", "100"}, {"60"}},  // an empty row ends the list, not the split
        {"60,5;441;100;341;", {"60,5", "100"}, {"60,5", "100"}},  // "," does not split
        {";;60;441;", {"60"}, {}},
        {"@100;401;", {}, {}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        const QString grid = QString::fromLatin1(c.grid);
        TKsmScoresplitter s;
        s.FGridText = grid;
        // The old content must be replaced, not added to, also when there are no scores.
        QString lines = QStringLiteral("old");
        s.SplitScores(false, lines);
        // Every score ends with a line break, the last one too; no scores give an empty string.
        EXPECT_EQ(lines, c.split.isEmpty() ? QString() : c.split.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
            << c.grid;
        // The split cuts its own grid text at "@". Without one, indexOf gives -1, and left(-1)
        // returns the whole text.
        EXPECT_EQ(s.FGridText, grid.left(grid.indexOf(QLatin1Char('@')))) << c.grid;
        EXPECT_EQ(GridTextScores(grid, TGridEmptyCell::EndsList), c.listed) << c.grid;
    }
}

TEST_F(MatchRecordsTest, SplitScoresCountsTonsTonPlusAndMaximums) {
    TKsmScoresplitter s;
    // 100 and 139 count as tons, 140 and 179 as ton plus, and 180 as a maximum. The -57 stands in
    // a points-left cell and is no score, and the empty row before 99 does not end the reading.
    s.FGridText = QStringLiteral("100;401;139;262;140;122;179;-57;180;;99;@rest");
    // A count left from before: the expected 2, not 9, shows that counting starts again from zero.
    s.FTons = 7;
    QString lines;
    s.SplitScores(true, lines);
    EXPECT_EQ(s.FTons, 2);
    EXPECT_EQ(s.FTonPlus, 2);
    EXPECT_EQ(s.FMaxs, 1);
    EXPECT_EQ(s.FLastScore, 99);  // the last visit also when counting
    EXPECT_EQ(lines, QStringLiteral("100\r\n139\r\n140\r\n179\r\n180\r\n99\r\n"));

    // Without count the counters stay.
    s.FGridText = QStringLiteral("180;321;45;276;");
    // This grid holds another 180, yet the maximums stay at 1; only the last score moves on.
    s.SplitScores(false, lines);
    EXPECT_EQ(s.FMaxs, 1);
    EXPECT_EQ(s.FTons, 2);
    EXPECT_EQ(s.FLastScore, 45);
    s.Clear();
    EXPECT_EQ(s.FTons + s.FTonPlus + s.FMaxs + s.FLastScore, 0);
}

// ---- text files -------------------------------------------------------------------

TEST_F(MatchRecordsTest, FileStreamWritesUtf8LinesAndReadsOldWindowsText) {
    const QString path = tempPath(QStringLiteral("lines.txt"));
    {
        // The block closes the file, so everything is written out before the bytes are compared.
        TKsmFileStream f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.WriteLine(QString()));
        EXPECT_TRUE(f.WriteLine(QStringLiteral("Søren €5")));
    }
    // The literal is split before the 5, which would otherwise be read as one more hex digit of
    // the escape. The first line end comes from the empty string.
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\r\nS\xC3\xB8ren \xE2\x82\xAC" "5\r\n"));

    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Bytes that are not complete, valid UTF-8 are read as Windows-1252. A lone C3 at the end
    // starts a two-byte character that never finishes, so it becomes "Ã". A leading byte order
    // mark is dropped.
    const Case cases[] = {
        {QByteArray("S\xF8ren \x80" "5\r\n"), QStringLiteral("Søren €5\r\n")},        // Windows-1252
        {QByteArray("S\xC3\xB8ren"), QStringLiteral("Søren")},                         // UTF-8
        {QByteArray("\xEF\xBB\xBFplain"), QStringLiteral("plain")},                     // UTF-8 with a mark
        {QByteArray("0;Bo;Ek;Caf\xE9"), QStringLiteral("0;Bo;Ek;Café")},             // 1252, last byte high
        {QByteArray("Caf\xC3"), QStringLiteral("CafÃ")},                              // UTF-8 cut at the end
        {QByteArray("Caf\xE2\x82"), QStringLiteral("Caf\u00E2\u201A")},                // (two of three bytes)
    };
    for (const Case& c : cases) {
        WriteFileBytes(path, c.bytes);
        TKsmFileStream f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.ReadText(), c.text);
    }
}
