#include "LegStoreFixture.h"
#include "support/KsmRecordsRules.h"

#include "data/stats/drtLegEnd.h"
#include "data/stats/drtSavedLegs.h"

namespace {

// The sample snapshot as the left side of leg 1 of a match.
TBackupRec distinctRecord(int matchId) {
    TBackupRec r = SampleLegRecord();
    r.FMatchId = matchId;
    r.FLegNum = 1;
    r.FScoreside = ssLeft;
    return r;
}

// What a stored record reads back as: the class limits are always the
// standard ones; team players and the player type have no column (a pair's
// players have, in the order they threw).
TBackupRec asStored(TBackupRec r) {
    r.FTonValue = 100;
    r.FTonPlusValue = 140;
    r.FMaxValue = 180;
    r.FTeamPlayer1 = r.FTeamPlayer2 = r.FTeamPlayer3 = r.FTeamPlayer4 = r.FTeamPlayer5 = 0;
    r.FPlayerType = ptMen;
    return r;
}

} // namespace

class SavedLegsTest : public LegStoreTest {
  protected:
    TScoreGridRules left, right;
    int match = 0;

    void SetUp() override {
        LegStoreTest::SetUp();
        match = addMatch();
        linkGrids(left, right, match, gtLegMatch);
    }

    // Stores one leg end the way the scoring windows do.
    void storeLeg(const TBackupRec& winner, const TBackupRec& loser) {
        TLegEndRecord leg;
        leg.Stats = SinglesLegStats(winner.FScoreside, winner.FPlayerId, loser.FPlayerId, 17, 121);
        leg.OutPlayerId = winner.FPlayerId;
        leg.MatchId = match;
        leg.Deror = 17;
        leg.Outshot = 121;
        leg.LegFormat = 501;
        leg.LegNum = winner.FLegNum;
        leg.TheDate = QDateTime::currentDateTime();
        leg.Winner = winner;
        leg.Loser = loser;
        ASSERT_NO_THROW(StoreLegEnd(leg, left, right));
    }
};

TEST_F(SavedLegsTest, ALegStoredAtItsEndReadsBackFieldForField) {
    ksmtest::SkipRecordsRulesCheck("a distinct value in every column, read back field for field");
    // The winner with a distinct value in every column; the loser as a
    // played grid snapshots it, with odd class limits and team players.
    const TBackupRec winner = distinctRecord(match);
    right.SetPlayerName(QStringLiteral("Bob"));
    right.PlayerCountry = QStringLiteral("Kent");
    right.TonValue = 95;
    right.TeamPlayer2 = 9;
    right.PlayerType = ptGirls;
    right.LegNum = 1;
    ASSERT_TRUE(right.EnterScore(140, 3, false, -1));
    ASSERT_TRUE(right.EnterScore(26, 3, false, -1));
    TBackupRec loser;
    TScoreGridRules::SaveToBackup(right, loser);
    ASSERT_EQ(loser.FScoreside, ssRight);
    storeLeg(winner, loser);

    TBackupRec back;
    ASSERT_TRUE(ReadSavedLeg(db, match, 1, ssLeft, back));
    EXPECT_EQ(back, asStored(winner));
    ASSERT_TRUE(ReadSavedLeg(db, match, 1, ssRight, back));
    EXPECT_EQ(back, asStored(loser));

    // A grid restored from the stored leg is the grid that stored it, but for
    // what has no column.
    TScoreGridRules restored;
    restored.RestoreFromBackup(back);
    TBackupRec again;
    TScoreGridRules::SaveToBackup(restored, again);
    EXPECT_EQ(again, asStored(loser));
    EXPECT_EQ(restored.Cells(0, 1), QStringLiteral("26"));

    // No such leg or side: false and an empty record.
    EXPECT_FALSE(ReadSavedLeg(db, match, 2, ssLeft, back));
    EXPECT_EQ(back, TBackupRec());
    EXPECT_FALSE(ReadSavedLeg(db, match + 1, 1, ssRight, back));
}

TEST_F(SavedLegsTest, MatchLegsComeLeftSideFirstWithTheMatchsTypes) {
    ksmtest::SkipRecordsRulesCheck("a distinct value in every column, read back field for field");
    struct Case {
        TGameType type;
        int storedMatchType;
        TMatchType matchType;
        bool setsKept;
    };
    const Case cases[] = {
        {gtLegMatch, 0, mtSingles, false}, {gtSetMatch, 1, mtDoubles, true},
        {gtCounty, 2, mtTeam, true},       {gtTeam, 2, mtTeam, false},
        {gtCelticCup, 3, mtDoubles, true}, {gtPremier, 0, mtSingles, false},
    };
    for (const Case& c : cases) {
        ExecSql(db, QStringLiteral("DELETE FROM SavedLegs"));
        for (int legNum : {1, 2}) {
            TBackupRec l = distinctRecord(match), r = distinctRecord(match);
            for (TBackupRec* s : {&l, &r}) {
                s->FGameType = c.type;
                s->FMatchType = static_cast<TMatchType>(c.storedMatchType);
                s->FLegNum = legNum;
            }
            l.FPlayerId = 11;
            r.FPlayerId = 22;
            r.FScoreside = ssRight;
            r.FPlayerName = QStringLiteral("Bob");
            r.FCountry = QStringLiteral("Kent");
            r.FSetsWon = legNum;
            r.GridText = QStringLiteral("60;441;");
            // The second leg's right side is stored first, as a leg end does
            // when the right side wins.
            if (legNum == 2) {
                InsertSavedLeg(db, r);
                InsertSavedLeg(db, l);
            } else {
                InsertSavedLeg(db, l);
                InsertSavedLeg(db, r);
            }
        }
        // A later row of another type does not change the match's types.
        TBackupRec later = distinctRecord(match);
        later.FLegNum = 3;
        later.FGameType = gtSixNations;
        later.FMatchType = mtSingles;
        InsertSavedLeg(db, later);

        const QVector<TStreamRec> legs = ReadMatchLegs(db, match);
        ASSERT_EQ(legs.size(), 5) << c.type;
        for (int i = 0; i < 4; ++i) {
            const TStreamRec& s = legs[i];
            const bool isLeft = i % 2 == 0;
            EXPECT_EQ(s.LegNum, i / 2 + 1) << c.type << " row " << i;
            EXPECT_EQ(s.PlayerId, isLeft ? 11 : 22) << c.type << " row " << i;
            EXPECT_EQ(s.PlayerName, isLeft ? QStringLiteral("Ann O'Neil") : QStringLiteral("Bob"));
            EXPECT_EQ(s.TeamName, isLeft ? QStringLiteral("Wales") : QStringLiteral("Kent"));
            EXPECT_EQ(s.GridText, isLeft ? QStringLiteral("100;401;60;341;;;") : QStringLiteral("60;441;"));
            EXPECT_EQ(s.SetsWon, !c.setsKept ? 0 : isLeft ? 1 : i / 2 + 1) << c.type << " row " << i;
            EXPECT_EQ(s.GameType, c.type);
            EXPECT_EQ(s.MatchType, c.matchType) << c.type;
            EXPECT_EQ(s.LegsWon, 2);
            EXPECT_EQ(s.DartsUsed, 17);
            EXPECT_EQ(s.BestOfLegs, 5);
            EXPECT_EQ(s.TeamId, 77);
        }
        EXPECT_EQ(legs[4].GameType, c.type);
    }
    EXPECT_TRUE(ReadMatchLegs(db, match + 1).isEmpty());
}
