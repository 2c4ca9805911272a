/*
 * Checks how finished darts legs and match scores reach the competition database and which notices
 * go out afterwards. The tests fill two linked score grids, call the storing functions and then
 * read the tables back with plain SQL, so the expected figures don't depend on the code that wrote
 * them. RecordLegScore is exercised alone first; StoreLegEnd is then checked as one unit that adds
 * statistics, the checkout row and both leg snapshots to that score. Probe windows record the
 * notices, which must follow the outermost commit and stay away after a rollback. Later tests
 * force failures by trigger, throwing window and full file, and finally take statistics credits
 * back.
 */
#include "LegStoreFixture.h"
#include "support/KsmRecordsRules.h"

#include <optional>

#include "data/stats/drtLegEnd.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "data/stats/drtSingleStats.h"
#include "match/KmMessages.h"
#include "match/drtRules.h"

#include <QLocale>
#include <stdexcept>

// Compares a stored snapshot with the one handed in, field by field. The sample record has
// distinctive values, so two columns swapped by the writer show up as a mismatch.
class SaveLegRecordTest : public LegStoreTest {
  protected:
    // The stored row read back by column name.
    TBackupRec readBack() {
        // The highest ID is the row just written. FTeamPlayer3 and FPlayerType are not read here
        // and keep the defaults of a new TBackupRec, which is why the caller resets these two in
        // its expected record.
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT * FROM SavedLegs ORDER BY ID DESC LIMIT 1"));
        EXPECT_TRUE(q.next());
        // Reading by column name keeps this helper independent of the column order, which one pass
        // of the test reverses on purpose.
        auto i = [&q](const char* c) { return q.asInt(QLatin1String(c)); };
        auto b = [&q](const char* c) { return q.asBool(QLatin1String(c)); };
        TBackupRec r;
        r.FRowCount = i("FRowCount");
        r.FTonColor = i("FTonColor");
        r.FShowTonColor = b("FShowTonColor");
        r.FTonValue = i("FTonValue");
        r.FTonPlusValue = i("FTonPlusValue");
        r.FMaxValue = i("FMaxValue");
        r.FAllowEdit = b("FAllowEdit");
        r.FPlayerName = q.asString(QStringLiteral("FPlayerName"));
        r.FPlayerNameLen = i("FPlayerNameLen");
        r.FCountry = q.asString(QStringLiteral("FCountry"));
        r.FCountryLen = i("FCountryLen");
        r.GridText = q.asString(QStringLiteral("GridText"));
        r.GridTextLen = i("GridTextLen");
        r.FPlayerId = i("FPlayerId");
        r.FIsSetActive = b("FIsSetActive");
        r.FBestOfLegs = i("FBestOfLegs");
        r.FTieBreak = b("FTieBreak");
        r.FBestOfSets = i("FBestOfSets");
        r.FTotalPoints = i("FTotalPoints");
        r.FTotalDarts = i("FTotalDarts");
        r.FLegsWon = i("FLegsWon");
        r.FSetsWon = i("FSetsWon");
        r.FDartsUsed = i("FDartsUsed");
        r.FTotalInLeg = i("FTotalInLeg");
        r.FGameFormat = i("FGameFormat");
        // Enums are stored as their integer values, so they are cast back; renumbering one of
        // these enums would change the meaning of rows already on disk.
        r.FGameType = static_cast<TGameType>(i("FGameType"));
        r.FMatchType = static_cast<TMatchType>(i("FMatchType"));
        r.FLegStartPoints = i("FLegStartPoints");
        r.FCurrentPos = i("FCurrentPos");
        r.FPointsLeft = i("FPointsLeft");
        r.FHighestOutshot = i("FHighestOutshot");
        r.FBestLeg = i("FBestLeg");
        r.FTonPlus = i("FTonPlus");
        r.FMaximums = i("FMaximums");
        r.FTons = i("FTons");
        r.FGameShot = b("FGameShot");
        r.FSaveStats = b("FSaveStats");
        r.FSide = b("FSide");
        r.FScoreside = static_cast<TScoreside>(i("FScoreside"));
        r.FMatchId = i("FMatchId");
        r.FLegNum = i("FLegNum");
        r.FStartedMatch = b("FStartedMatch");
        r.FTeamId = i("FTeamId");
        r.FPairPlayer1 = i("FPairPlayer1");
        r.FPairPlayer2 = i("FPairPlayer2");
        return r;
    }

    // SavedLegs again with its columns in reverse order, as an upgraded file may have them.
    void reverseSavedLegsColumns() {
        // The column list has to be collected before the table is dropped, since the new table is
        // built from it. Dropping also discards the stored rows, so a test that calls this starts
        // again with an empty SavedLegs.
        KsmQuery q(db);
        q.run(QStringLiteral("PRAGMA table_info(SavedLegs)"));
        QStringList cols;
        while (q.next()) {
            const QString name = q.asString(QStringLiteral("name"));
            // ID is left out because it is added again at the end with its key definition.
            // Prepending turns the order round: columns A, B, C come out as C, B, A. Only name and
            // type are carried over, not defaults or constraints.
            if (name.compare(QStringLiteral("ID"), Qt::CaseInsensitive) != 0)
                cols.prepend(name + QLatin1Char(' ') + q.asString(QStringLiteral("type")));
        }
        ExecSql(db, QStringLiteral("DROP TABLE SavedLegs"));
        ExecSql(db, QStringLiteral("CREATE TABLE SavedLegs (%1, ID INTEGER PRIMARY KEY AUTOINCREMENT)")
                        .arg(cols.join(QStringLiteral(", "))));
    }
};

// Runs the same save twice, first on the table as created and then on the reversed one. An INSERT
// that relied on column position would pass the first round and put values in the wrong columns in
// the second.
TEST_F(SaveLegRecordTest, StoresEveryFieldByNameWithStandardClassLimits) {
    for (bool reversed : {false, true}) {
        if (reversed) reverseSavedLegsColumns();
        const TBackupRec rec = SampleLegRecord();
        SaveLegRecord(rec);

        TBackupRec expected = rec;
        // The class limits are fixed; team players and player type are not
        // stored (a pair's players are, in the order they threw).
        expected.FTonValue = 100;
        // The sample holds 95, 150 and 170, none of them the standard limit, so a writer that
        // copied the record's own limits instead of 100, 140 and 180 would fail here.
        expected.FTonPlusValue = 140;
        expected.FMaxValue = 180;
        expected.FTeamPlayer3 = 0;
        expected.FPlayerType = ptMen;
        EXPECT_EQ(readBack(), expected) << (reversed ? "reversed columns" : "new file");
    }
}

TEST_F(LegStoreTest, DartsOutRowOnlyForAPlayerInARealMatch) {
    struct Case {
        int player, match;
        bool stored;
    };
    // Both ids must be above zero. Each rejected case spoils just one of them, with zero and with
    // a negative number, so a check that covers only one id or only zero is caught.
    const Case cases[] = {{5, 7, true}, {0, 7, false}, {5, 0, false}, {-1, 7, false}, {5, -2, false}};
    // A locale with a decimal comma must not matter.
    const QLocale before;
    // Under a German default locale, numbers or dates formatted through the locale would come out
    // differently. The row is checked as text and numbers further down, and the previous default
    // is put back at the end.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    for (const Case& c : cases) {
        // Emptying the table first makes the row count speak for this case alone: exactly 1 if
        // stored, 0 if refused.
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut"));
        InsertDartsOut(c.player, c.match, 17, 121, 501, 1, 2, 4, when);
        ASSERT_EQ(rows("DartsOut"), c.stored ? 1 : 0) << c.player << "/" << c.match;
    }
    // The last case of the loop was refused and left the table empty, so this insert supplies the
    // one row to inspect. After player and match the arguments are darts 17, checkout 121, leg
    // format 501, match type 1, player type 2, leg number 4 and the time; the differing numbers
    // reveal swapped arguments.
    InsertDartsOut(5, 7, 17, 121, 501, 1, 2, 4, when);
    KsmQuery q(db, QStringLiteral("SELECT * FROM DartsOut"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt(QStringLiteral("Outshot")), 121);
    EXPECT_EQ(q.asInt(QStringLiteral("Deror")), 17);
    // The date is stored as text in a fixed, zero-padded form, so 5 March 14:07:09 sorts correctly
    // as a string and does not vary with the locale set above.
    EXPECT_EQ(q.asString(QStringLiteral("TheDate")), QStringLiteral("2024-03-05 14:07:09"));
    EXPECT_EQ(q.asInt(QStringLiteral("PlayerId")), 5);
    EXPECT_EQ(q.asInt(QStringLiteral("LegFormat")), 501);
    EXPECT_EQ(q.asInt(QStringLiteral("PlayerType")), 2);
    EXPECT_EQ(q.asInt(QStringLiteral("MatchId")), 7);
    EXPECT_EQ(q.asInt(QStringLiteral("MatchType")), 1);
    EXPECT_EQ(q.asInt(QStringLiteral("LegNum")), 4);
    EXPECT_TRUE(q.isNull(QStringLiteral("Comments")));
    QLocale::setDefault(before);
}

// ---- the score of the match ----------------------------------------------------------

TEST_F(LegStoreTest, EachGameTypeWritesItsScoreWhereItBelongs) {
    // One row per game type. The legs and sets are what the grids hold, storedL and storedR are
    // the pair that counts for that type, and the two flags say whether the draw and the fixture
    // receive it as well.
    struct Case {
        TGameType type;
        int legsL, legsR, setsL, setsR;
        int storedL, storedR; // what the match shows
        bool draw, fixture;
    };
    // Leg matches, team, six nations and premier games show legs; the other four show sets. With
    // gtSetMatch the grids hold legs 0-1 and sets 2-1, and 2-1 must be stored. Team and six
    // nations scores stay in Matchlog alone, while premier also reaches the fixture but not the
    // draw.
    const Case cases[] = {
        {gtLegMatch, 3, 1, 0, 0, 3, 1, true, true},       {gtSetMatch, 0, 1, 2, 1, 2, 1, true, true},
        {gtCounty, 1, 0, 4, 3, 4, 3, true, true},         {gtSuperLeague, 2, 2, 1, 5, 1, 5, true, true},
        {gtCelticCup, 0, 0, 6, 2, 6, 2, true, true},      {gtTeam, 5, 4, 0, 0, 5, 4, false, false},
        {gtSixNations, 12, 9, 0, 0, 12, 9, false, false}, {gtPremier, 4, 2, 0, 0, 4, 2, false, true},
    };
    for (const Case& c : cases) {
        // Every case gets its own match, draw pair and fixture, so a score written for an earlier
        // type cannot satisfy a later check. Rows that must stay untouched are recognised by the 0
        // they were created with.
        const int m = addMatch();
        const int drawL = addDrawPlace(m, 11);
        const int drawR = addDrawPlace(m, 22);
        const int fixture = addFixture(m, 11, 22);
        TournamentWindowProbe tournament;
        TScoreGridRules left, right;
        linkGrids(left, right, m, c.type);
        left.LegsWon = c.legsL;
        right.LegsWon = c.legsR;
        left.SetsWon = c.setsL;
        right.SetsWon = c.setsR;

        RecordLegScore(left, right);

        const std::string what = "game type " + std::to_string(c.type);
        EXPECT_EQ(scalar(QStringLiteral("SELECT LegSetL FROM Matchlog WHERE ID=?"), {m}).toInt(), c.storedL)
            << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT LegSetR FROM Matchlog WHERE ID=?"), {m}).toInt(), c.storedR)
            << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT LegsWon FROM Draw WHERE ID=?"), {drawL}).toInt(),
                  c.draw ? c.storedL : 0)
            << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT LegsWon FROM Draw WHERE ID=?"), {drawR}).toInt(),
                  c.draw ? c.storedR : 0)
            << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT LegFor FROM RoundRobinPoints WHERE ID=?"), {fixture}).toInt(),
                  c.fixture ? c.storedL : 0)
            << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT LegAg FROM RoundRobinPoints WHERE ID=?"), {fixture}).toInt(),
                  c.fixture ? c.storedR : 0)
            << what;
        // The notices go out for every game type, even where no draw or fixture row changes. The
        // size is asserted first because the next line indexes the list.
        ASSERT_EQ(tournament.got.size(), 2) << what;
        EXPECT_EQ(tournament.got[0].lParam, ksm::MakeLParam(c.storedL, c.storedR)) << what;
    }
}

// Pins the delivery order for two open windows. The probes subscribe on construction, so the order
// of their declaration is the order of opening.
TEST_F(LegStoreTest, EveryTournamentWindowHearsBothNoticesLastOpenedFirst) {
    const int m = addMatch();
    QStringList order;
    TournamentWindowProbe first, second;
    first.onMessage = [&order](const ksm::WindowMessage& msg) {
        order << QStringLiteral("first %1").arg(msg.msg);
    };
    second.onMessage = [&order](const ksm::WindowMessage& msg) {
        order << QStringLiteral("second %1").arg(msg.msg);
    };
    TScoreGridRules left, right;
    linkGrids(left, right, m, gtLegMatch);
    left.LegsWon = 3;
    right.LegsWon = 1;

    RecordLegScore(left, right);

    // Delivery runs window by window, not notice by notice: the second window gets its draw result
    // and its round-robin result before the first gets either.
    EXPECT_EQ(order, (QStringList{QStringLiteral("second %1").arg(KM_DRAWRESULT),
                                  QStringLiteral("second %1").arg(KM_ROUNDROBINRESULT),
                                  QStringLiteral("first %1").arg(KM_DRAWRESULT),
                                  QStringLiteral("first %1").arg(KM_ROUNDROBINRESULT)}));
    ASSERT_EQ(first.got.size(), 2);
    EXPECT_EQ(first.got[0].wParam, m);
    // The score travels in one number with the left side in the upper 16 bits: 3-1 becomes 3 *
    // 65536 + 1, or 0x00030001. The round-robin notice below carries the match id only and leaves
    // this parameter at 0.
    EXPECT_EQ(first.got[0].lParam, 0x00030001);
    EXPECT_EQ(first.got[1].wParam, m);
    EXPECT_EQ(first.got[1].lParam, 0);
}

// A fixture row may name the entrants in either order, so the score has to be matched by player id
// and not by side.
TEST_F(LegStoreTest, FixtureGetsTheScoreOfEachEntrantWhicheverWayRoundItIsStored) {
    struct Case {
        int player, opponent;
        int legFor, legAg;
    };
    // Left entrant 11 leads 3-1.
    const Case cases[] = {{11, 22, 3, 1}, {22, 11, 1, 3}, {11, 33, 7, 7}};
    for (const Case& c : cases) {
        const int m = addMatch();
        // The fixture starts at 7-7, which no score here produces. In the third case the opponent
        // is 33, not 22, and the 7-7 that remains proves the row was skipped, not overwritten with
        // zeros.
        const int fixture = addFixture(m, c.player, c.opponent, 7, 7);
        TScoreGridRules left, right;
        linkGrids(left, right, m, gtLegMatch);
        left.LegsWon = 3;
        right.LegsWon = 1;
        RecordLegScore(left, right);
        EXPECT_EQ(scalar(QStringLiteral("SELECT LegFor FROM RoundRobinPoints WHERE ID=?"), {fixture}).toInt(),
                  c.legFor)
            << c.player;
        EXPECT_EQ(scalar(QStringLiteral("SELECT LegAg FROM RoundRobinPoints WHERE ID=?"), {fixture}).toInt(),
                  c.legAg)
            << c.player;
    }
    // Called directly: match id, left entrant, right entrant, left value, right value.
    const int m = addMatch();
    const int fixture = addFixture(m, 22, 11);
    // The row belongs to 22, the right entrant, so its LegFor takes the right value 2 and its
    // LegAg the left value 4.
    UpdateRoundRobinLegs(m, 11, 22, 4, 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegFor FROM RoundRobinPoints WHERE ID=?"), {fixture}).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegAg FROM RoundRobinPoints WHERE ID=?"), {fixture}).toInt(), 4);
}

// Several rows can share match id 0 without belonging to a played match. An update that filtered
// on the id alone would give them all a score, so ids of 0 and below must write nothing while the
// windows are still told.
TEST_F(LegStoreTest, PracticeMatchChangesNoRowButStillNotifies) {
    // Unplayed draw places and unlinked fixtures hold match id 0.
    ExecSql(db, QStringLiteral("INSERT INTO Matchlog (ID, Title, LegSetL, LegsetR) VALUES (0, 'odd', 0, 0)"));
    // These rows really carry match id 0 and the same entrants as the grids, so nothing but the
    // check on the match id keeps them from being changed.
    const int drawL = addDrawPlace(0, 11);
    const int drawR = addDrawPlace(0, 22);
    const int fixture = addFixture(0, 11, 22);
    for (int matchId : {0, -1}) {
        // The three types take the three routes to storage: legs to draw and fixture, sets to draw
        // and fixture, and legs to the fixture only.
        for (TGameType type : {gtLegMatch, gtSetMatch, gtPremier}) {
            TournamentWindowProbe tournament;
            TScoreGridRules left, right;
            linkGrids(left, right, matchId, type);
            // Legs and sets get the same non-zero score, so whichever pair the type uses, a wrong
            // write would show as something other than 0.
            left.LegsWon = left.SetsWon = 2;
            right.LegsWon = right.SetsWon = 1;
            RecordLegScore(left, right);
            ASSERT_EQ(tournament.got.size(), 2);
            EXPECT_EQ(tournament.got[0].msg, KM_DRAWRESULT);
            EXPECT_EQ(tournament.got[0].wParam, matchId);
            EXPECT_EQ(tournament.got[1].msg, KM_ROUNDROBINRESULT);
        }
        // RecordLegScore is not the only way in, so the direct call has to refuse these ids by
        // itself.
        UpdateRoundRobinLegs(matchId, 11, 22, 2, 1);
    }
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE ID IN (?, ?) AND LegsWon=0"), {drawL, drawR}),
        2);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM RoundRobinPoints WHERE ID=? AND LegFor=0 AND LegAg=0"),
              {fixture}),
        1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Matchlog WHERE ID=0 AND LegSetL=0 AND LegsetR=0")),
              1);
}

// A notice makes a window read the database again, so it must not be sent for figures that may
// still be withdrawn. The same call is made twice inside an outer transaction, which is first
// rolled back and then committed.
TEST_F(LegStoreTest, NoticesFollowTheOutermostCommitAndNeverARollback) {
    const int m = addMatch();
    TournamentWindowProbe tournament;
    bool sawCommittedScore = false;
    tournament.onMessage = [&](const ksm::WindowMessage& msg) {
        if (msg.msg != KM_DRAWRESULT) return;
        // Evaluated while the notice is being delivered: no transaction may be open any more and
        // the new score of 2 must already be readable. Checking after the commit alone would not
        // show the order.
        sawCommittedScore =
            !KsmTransaction::inTransaction(db) &&
            scalar(QStringLiteral("SELECT LegSetL FROM Matchlog WHERE ID=?"), {m}).toInt() == 2;
    };
    TScoreGridRules left, right;
    linkGrids(left, right, m, gtLegMatch);
    left.LegsWon = 2;

    {
        KsmTransaction outer(db);
        RecordLegScore(left, right);
        EXPECT_TRUE(tournament.got.isEmpty());
        // The rollback has to discard the waiting notices along with the score. If they were
        // merely left waiting, the later commit would deliver four instead of two.
        outer.rollback();
    }
    EXPECT_TRUE(tournament.got.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegSetL FROM Matchlog WHERE ID=?"), {m}).toInt(), 0);

    {
        KsmTransaction outer(db);
        RecordLegScore(left, right);
        EXPECT_TRUE(tournament.got.isEmpty());
        outer.commit();
    }
    EXPECT_EQ(tournament.got.size(), 2);
    EXPECT_TRUE(sawCommittedScore);
}

// An exception in one window must stop neither the notices to other windows nor the second notice
// to the same window. Its text is shown to the user and the score stays stored.
TEST_F(LegStoreTest, AFailingWindowKeepsNoOtherFromItsNotices) {
    const int m = addMatch();
    TournamentWindowProbe first;
    TournamentWindowProbe last;  // opened last, so told first
    last.onMessage = [](const ksm::WindowMessage& msg) {
        if (msg.msg == KM_DRAWRESULT) throw std::runtime_error("the sheet has no such match");
    };
    TScoreGridRules left, right;
    linkGrids(left, right, m, gtLegMatch);
    left.LegsWon = 1;
    RecordLegScore(left, right);
    // The probe records a message before it calls its handler, so the notice that threw is counted
    // too.
    ASSERT_EQ(last.got.size(), 2);
    EXPECT_EQ(last.got[1].msg, KM_ROUNDROBINRESULT);
    ASSERT_EQ(first.got.size(), 2);
    EXPECT_EQ(first.got[0].msg, KM_DRAWRESULT);
    EXPECT_EQ(first.got[1].msg, KM_ROUNDROBINRESULT);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("the sheet has no such match"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegSetL FROM Matchlog WHERE ID=?"), {m}).toInt(), 1);
}

// ---- the leg end as one unit -------------------------------------------------------------

class LegEndTest : public LegStoreTest {
  protected:
    // The two sides of the match under test. The tests change these grids before building a leg
    // end, because the snapshots are taken from them at that moment.
    TScoreGridRules left, right;
    int match = 0;

    // The base set-up has to run first, as the match row is written to the database it prepares.
    // The left grid already counts the leg just won, so the score expected in the tables is 1-0.
    void SetUp() override {
        LegStoreTest::SetUp();
        match = addMatch();
        linkGrids(left, right, match, gtLegMatch);
        left.LegsWon = 1;
        left.LegNum = right.LegNum = 1;
    }

    // The left side has just won leg 1 with a checkout of `outshot` in 17 darts.
    TLegEndRecord legEnd(const QVector<TLegStatsEntry>& stats, int outshot = 121) {
        // The statistics are handed in and not worked out from the grids, which hold no visits.
        // Deror stays at 17 even where a test computes its statistics from another number of
        // darts.
        TLegEndRecord leg;
        leg.Stats = stats;
        leg.OutPlayerId = left.PlayerId;
        leg.MatchId = match;
        leg.Deror = 17;
        leg.Outshot = outshot;
        leg.LegFormat = 501;
        leg.LegNum = 1;
        leg.TheDate = QDateTime::currentDateTime();
        // Left is the winner throughout. The snapshots are taken now, so LegNum and LegsWon must
        // be set on the grids before this helper is called.
        TScoreGridRules::SaveToBackup(left, leg.Winner);
        TScoreGridRules::SaveToBackup(right, leg.Loser);
        return leg;
    }
};

// The normal path: one call fills SingleStats, DartsOut, SavedLegs, Draw and Matchlog, and the
// window hears of it only when both snapshots are in place and the transaction has ended.
TEST_F(LegEndTest, SinglesLegIsStoredWholeAndAnnouncedAfterwards) {
    ksmtest::SkipRecordsRulesCheck("leg ends of empty grids with hand-made statistics deltas, stored as handed");
    const int drawL = addDrawPlace(match, 11);
    addDrawPlace(match, 22);
    TournamentWindowProbe tournament;
    bool committedFirst = false;
    tournament.onMessage = [&](const ksm::WindowMessage&) {
        committedFirst = !KsmTransaction::inTransaction(db) && rows("SavedLegs") == 2;
    };

    // 17 darts: the checkout visit took two of its three darts.
    ASSERT_NO_THROW(StoreLegEnd(legEnd(SinglesLegStats(ssLeft, 11, 22, 17, 121)), left, right));

    // The leg end adds only a correction for darts, because visits are counted as three when they
    // are entered. No visit was entered here, so 17 darts, with 2 in the last visit, leave 2 - 3 =
    // -1.
    EXPECT_EQ(statsRow(match, 11), QStringLiteral("points 0 darts -1 played 1 won 1 tons 0/0/0 best 121"));
    EXPECT_EQ(statsRow(match, 22), QStringLiteral("points 0 darts 0 played 1 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM DartsOut WHERE PlayerId=11 AND MatchId=? AND Outshot=121"),
              {match}),
        1);
    // The winner's row first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FPlayerId FROM SavedLegs ORDER BY ID LIMIT 1")).toInt(), 11);
    EXPECT_EQ(rows("SavedLegs"), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegsWon FROM Draw WHERE ID=?"), {drawL}).toInt(), 1);
    EXPECT_EQ(tournament.got.size(), 2);
    EXPECT_TRUE(committedFirst);
    EXPECT_TRUE(prompts().texts().isEmpty());
}

// A trigger refuses the update of Matchlog, after the statistics, the checkout and the snapshots
// have been written. An empty set of tables afterwards therefore shows a real rollback and not an
// early stop.
TEST_F(LegEndTest, FailureInTheMiddleLeavesNoRowsNoNoticeAndTheGridsAsTheyWere) {
    const int drawL = addDrawPlace(match, 11);
    addDrawPlace(match, 22);
    failOn("UPDATE", "Matchlog"); // the last write of the leg end
    TournamentWindowProbe tournament;
    // The grid's own counter lives in memory, where a database rollback does not reach it, so it
    // is checked separately below.
    left.TonPlus = 2;
    // Pairs: the checkout of 140 is taken off the first player and given to the thrower.
    const QVector<TLegStatsEntry> stats = PairsLegStats(ssLeft, 12, 11, 11, 21, 22, 9, 140);

    QString error;
    try {
        StoreLegEnd(legEnd(stats, 140), left, right);
    } catch (const DbError& e) {
        error = e.text();
    }

    for (const char* table : {"SingleStats", "DartsOut", "SavedLegs"})
        EXPECT_EQ(rows(table), 0) << table;
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegsWon FROM Draw WHERE ID=?"), {drawL}).toInt(), 0);
    EXPECT_TRUE(tournament.got.isEmpty());
    EXPECT_EQ(left.TonPlus, 2);
    // The error goes to the caller's guard, which shows it: no box of its own.
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("refused by test"))) << error.toStdString();
    // A transaction left open by the failure would swallow the next leg's writes and hold back its
    // notices.
    EXPECT_FALSE(KsmTransaction::inTransaction(db));
}

TEST_F(LegEndTest, PairsCheckoutCountsOnceForWhoeverThrewIt) {
    ksmtest::SkipRecordsRulesCheck("leg ends of empty grids with hand-made statistics deltas, stored as handed");
    struct Case {
        int thrower, partner;
    };
    const Case cases[] = {{11, 12}, {12, 11}}; // the pair's first player, then the second
    for (const Case& c : cases) {
        // Both cases use the same match, so without this the second would add to the figures of
        // the first.
        ExecSql(db, QStringLiteral("DELETE FROM SingleStats"));
        // The checkout visit was reported as a score of the pair's first player.
        RecordVisitStats(left, 11, 100, 3, 0, 0, 0);
        ASSERT_NO_THROW(StoreLegEnd(legEnd(PairsLegStats(ssLeft, c.thrower, c.partner, 11, 21, 22, 8, 100), 100),
                                    left, right));
        // The visit of 100 with 3 darts was credited to 11. If 12 threw it, 11 loses 100 points, 3
        // darts and the ton, and 12 gains the points and the ton with only 2 darts, since 8 leaves
        // 2 for the last visit. If 11 threw it, only the spare dart comes off. Both partners win
        // the leg, but the best shot goes to the thrower alone.
        EXPECT_EQ(statsRow(match, c.thrower),
                  QStringLiteral("points 100 darts 2 played 1 won 1 tons 1/0/0 best 100"))
            << c.thrower;
        EXPECT_EQ(statsRow(match, c.partner),
                  QStringLiteral("points 0 darts 0 played 1 won 1 tons 0/0/0 best 0"))
            << c.thrower;
        EXPECT_EQ(statsRow(match, 21), QStringLiteral("points 0 darts 0 played 1 won 0 tons 0/0/0 best 0"));
        EXPECT_EQ(statsRow(match, 22), QStringLiteral("points 0 darts 0 played 1 won 0 tons 0/0/0 best 0"));
    }
}

// The window throws the same error type the storage code uses. Because it is raised after the
// commit, it must not reach the caller as a failed leg, or the user would enter a stored checkout
// again.
TEST_F(LegEndTest, AWindowThatFailsOnItsNoticeDoesNotUndoAStoredLeg) {
    ksmtest::SkipRecordsRulesCheck("leg ends of empty grids with hand-made statistics deltas, stored as handed");
    TournamentWindowProbe steady;  // opened first: told last
    TournamentWindowProbe failing;
    failing.onMessage = [](const ksm::WindowMessage& msg) {
        if (msg.msg == KM_DRAWRESULT) throw DbError(QStringLiteral("sheet could not be read"));
    };
    left.TonPlus = 2;
    // Pairs: the checkout of 140 is taken off the first player and given to the thrower.
    const QVector<TLegStatsEntry> stats = PairsLegStats(ssLeft, 12, 11, 11, 21, 22, 9, 140);

    EXPECT_NO_THROW(StoreLegEnd(legEnd(stats, 140), left, right));

    EXPECT_EQ(rows("SavedLegs"), 2);
    EXPECT_EQ(rows("DartsOut"), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegSetL FROM Matchlog WHERE ID=?"), {match}).toInt(), 1);
    // The checkout moved from the first player to the thrower is still one
    // ton-plus visit of the grid: its counter stays as its rows show it.
    EXPECT_EQ(left.TonPlus, 2);
    // Every window still hears of the leg.
    EXPECT_EQ(steady.got.size(), 2);
    EXPECT_EQ(failing.got.size(), 2);
    // The window's trouble is told once.
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_TRUE(prompts().lastText().contains(QStringLiteral("sheet could not be read")));
}

TEST_F(LegEndTest, StoredFiguresCarryTheBestShotEachPlayerHadBefore) {
    ksmtest::SkipRecordsRulesCheck("leg ends of empty grids with hand-made statistics deltas, stored as handed");
    // Gives player 11 a best shot of 96 and nothing else, so that the leg end has an earlier value
    // to report.
    RecordVisitStats(left, 11, 0, 0, 0, 0, 96);
    QVector<TLegStatsEntry> stored;
    ASSERT_NO_THROW(StoreLegEnd(legEnd(SinglesLegStats(ssLeft, 11, 22, 17, 121)), left, right, &stored));
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].BestShot, 121);
    // A best shot is a maximum, so 121 cannot be subtracted to get 96 back; the earlier value has
    // to be kept with the entry. Player 22 had no row yet, which counts as 0.
    EXPECT_EQ(stored[0].BestBefore, 96);
    EXPECT_EQ(stored[1].BestBefore, 0);

    // A failed leg end hands nothing back.
    failOn("INSERT", "DartsOut");
    // The list starts with one entry so that an untouched list can be told from a cleared or
    // refilled one: the size must still be 1 after the failure.
    QVector<TLegStatsEntry> failed{TLegStatsEntry{}};
    try {
        StoreLegEnd(legEnd(SinglesLegStats(ssLeft, 11, 22, 17, 121)), left, right, &failed);
        ADD_FAILURE() << "the leg end went through";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.text().startsWith(QStringLiteral("Error: The leg could not be stored !")));
    }
    EXPECT_EQ(failed.size(), 1);
}

TEST_F(LegEndTest, ALegOnAFullDiskIsRefusedInWordsAndLeavesEveryStoredLegWhole) {
    ksmtest::SkipRecordsRulesCheck("leg ends of empty grids with hand-made statistics deltas, stored as handed");
    // The file may not grow: legs are played until one no longer fits.
    const QString file = SharedDb().databaseName();
    const int pages = scalar(QStringLiteral("PRAGMA page_count")).toInt();
    // SQLite reports a full disk when the file would pass this page count. Pages already in the
    // file may still have room, so some legs can succeed before one is refused, and the loop below
    // runs until that happens.
    scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    const QVector<TLegStatsEntry> stats = SinglesLegStats(ssLeft, 11, 22, 17, 121);
    int stored = 0;
    std::optional<DbError> refused;
    for (int leg = 1; leg <= 200 && !refused; ++leg) {
        left.LegNum = right.LegNum = leg;
        // Keeping LegsWon equal to the leg number lets the stored score count the successful legs:
        // after a refusal on leg n, Matchlog must still show n - 1.
        left.LegsWon = leg;
        try {
            StoreLegEnd(legEnd(stats), left, right);
            ++stored;
        } catch (const DbError& e) {
            refused = e;
        }
    }
    ASSERT_TRUE(refused.has_value()) << "the file never filled up";
    EXPECT_EQ(refused->cause(), DbError::Cause::DiskFull);
    EXPECT_EQ(refused->file(), file);
    const QString words =
        QStringLiteral("The disk holding %1 is full: free some space, then enter the checkout again.").arg(file);
    EXPECT_TRUE(refused->text().startsWith(words + QStringLiteral("\n\nDetails: database or disk is full")))
        << refused->text().toStdString();
    // The user is to read what happened and what to do next, so the statement that failed must not
    // appear in the text.
    EXPECT_FALSE(refused->text().contains(QStringLiteral("INSERT")));
    EXPECT_FALSE(refused->text().contains(QStringLiteral("UPDATE")));
    // Every leg before it is there whole, the refused one not at all.
    EXPECT_EQ(rows("SavedLegs"), 2 * stored);
    EXPECT_EQ(rows("DartsOut"), stored);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegSetL FROM Matchlog WHERE ID=?"), {match}).toInt(), stored);
    EXPECT_FALSE(KsmTransaction::inTransaction(db));
    EXPECT_TRUE(prompts().records().isEmpty());  // the caller's guard shows it
}

// Credits are the deltas added to SingleStats. Taking them back must restore the figures before
// them, including the best shot, without touching what was there earlier.
TEST_F(LegEndTest, TakingCreditsBackLeavesEachRowAsBeforeThem) {
    ksmtest::SkipRecordsRulesCheck("leg ends of empty grids with hand-made statistics deltas, stored as handed");
    // A visit of 100 and a pairs leg end with a checkout of 140 by the second
    // player, after an earlier leg that left him a best shot of 96.
    RecordVisitStats(left, 12, 60, 3, 1, 1, 96);
    const QString before11 = statsRow(match, 11);
    const QString before12 = statsRow(match, 12);
    QVector<TStatsCredit> credits;
    RecordVisitStats(left, 11, 100, 3, 0, 0, 0);
    // The fields after the player repeat the arguments of the call above: points, darts, legs
    // played, legs won and best shot. The last one is the best shot before the credit.
    credits << TStatsCredit{ssLeft, 11, 100, 3, 0, 0, 0, 0};
    RecordVisitStats(left, 11, 140, 3, 0, 0, 0);  // the checkout visit, reported for the first player
    credits << TStatsCredit{ssLeft, 11, 140, 3, 0, 0, 0, 0};
    QVector<TLegStatsEntry> stored;
    ASSERT_NO_THROW(StoreLegEnd(legEnd(PairsLegStats(ssLeft, 12, 11, 11, 21, 22, 8, 140), 140), left, right, &stored));
    credits += stored;
    // Player 12 goes from 60 to 200 points and from 3 to 5 darts, as 8 darts leave 2 for the
    // checkout visit. Player 11 had 240 points and 6 darts until the 140 and its 3 darts moved
    // over, leaving 100 and 3.
    ASSERT_EQ(statsRow(match, 12), QStringLiteral("points 200 darts 5 played 2 won 2 tons 0/1/0 best 140"));
    ASSERT_EQ(statsRow(match, 11), QStringLiteral("points 100 darts 3 played 1 won 1 tons 1/0/0 best 0"));
    const int tonPlus = left.TonPlus;

    TakeBackStatsCredits(match, credits);

    // The best shot falls from 140 to 96 through the value kept in the stored entry. For player 11
    // there was no row before, yet the row made by the credits remains, with zeros.
    EXPECT_EQ(statsRow(match, 12), before12);
    EXPECT_EQ(statsRow(match, 11), QStringLiteral("points 0 darts 0 played 0 won 0 tons 0/0/0 best 0"));
    EXPECT_EQ(before11, QStringLiteral("none"));
    EXPECT_EQ(statsRow(match, 21), QStringLiteral("points 0 darts 0 played 0 won 0 tons 0/0/0 best 0"));
    // The grids put their own counters back when they are undone.
    EXPECT_EQ(left.TonPlus, tonPlus);

    // Inside a unit that fails, nothing is taken back.
    RecordVisitStats(left, 11, 180, 3, 0, 0, 0);
    const QString withMax = statsRow(match, 11);
    // The credit is taken back and then the surrounding transaction fails, so the rollback must
    // restore the 180. This holds only if TakeBackStatsCredits does not commit on its own inside
    // an open transaction.
    EXPECT_THROW(InTransaction(db,
                               [&] {
                                   TakeBackStatsCredits(match, {TStatsCredit{ssLeft, 11, 180, 3, 0, 0, 0, 0}});
                                   throw DbError(QStringLiteral("later step failed"));
                               }),
                 DbError);
    EXPECT_EQ(statsRow(match, 11), withMax);
}
