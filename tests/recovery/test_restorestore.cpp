// The crash snapshots of the X01 window (table Restore): written, replaced,
// read back whole, listed and deleted.

#include "CompetitionDbTest.h"

#include "data/stats/drtRestore.h"

namespace {

// Builds a snapshot with both sides filled in. k is 1 for the left side and 2 for the right, so a
// counter such as FTotalDarts is 121 on one side and 122 on the other, and a store that swaps the
// sides fails the comparison. Fields set without k are the same for both.
TRestorePoint samplePoint(int matchId) {
    TRestorePoint p;
    p.Title = QStringLiteral("Ann v Bob");
    p.MatchDate = QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9));
    p.PlayerType = 1;
    p.LeftThrowsNext = false;
    int k = 1;
    for (TBackupRec* r : {&p.Left, &p.Right}) {
        r->FMatchId = matchId;
        // The text pairs a visit with what it leaves: 60 takes 501 to 441, and 100 takes that to
        // 341. FPointsLeft (341) and FDartsUsed (6, two visits) below agree with it, so change
        // them together.
        r->GridText = QStringLiteral("60;441;100;341;;;");
        r->GridTextLen = static_cast<qint32>(r->GridText.size());
        r->FPlayerId = 70000 + k;  // beyond 16 bits
        r->FRowCount = 300 + k;    // beyond 8 bits
        r->FCurrentPos = 290 + k;
        r->FTotalPoints = 4000 + k;
        r->FTotalDarts = 120 + k;
        r->FBestLeg = 12 + k;
        r->FHighestOutshot = 100 + k;
        r->FSetsWon = 1;
        r->FLegsWon = 2 + k;
        r->FLegNum = 4;
        r->FTons = 5 + k;
        r->FTonPlus = 2 + k;
        r->FMaximums = k;
        r->FTotalInLeg = 160 + k;
        r->FPairPlayer1 = 66000 + k;
        r->FPairPlayer2 = 7 + k;
        r->FTeamPlayer1 = 11 + k;
        r->FTeamPlayer2 = 12 + k;
        r->FTeamPlayer3 = 13 + k;
        r->FTeamPlayer4 = 14 + k;
        r->FTeamPlayer5 = 15 + k;
        r->FLegStartPoints = 501;
        r->FPointsLeft = 341;
        r->FDartsUsed = 6;
        r->FTeamId = 90000 + k;
        r->FBestOfLegs = 5;
        r->FBestOfSets = 3;
        r->FIsSetActive = true;
        r->FTonValue = 100;
        r->FTonPlusValue = 140;
        r->FMaxValue = 180;
        r->FGameType = gtSetMatch;
        r->FMatchType = mtDoubles;
        r->FTieBreak = true;
        r->FPlayerType = ptWomen;
        ++k;
    }
    p.Left.FStartedMatch = true;
    p.Right.FStartedMatch = false;
    return p;
}

} // namespace

class RestoreStoreTest : public CompetitionDbTest {
protected:
    int rows() { return ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Restore"), {}, 0).toInt(); }
};

// Ids of 70001 and 70002 come back unchanged only if they are stored beyond 16 bits. The packed
// PlayerId is checked as well: its low 16 bits carry the right side's id, 70002 - 65536 = 4466.
TEST_F(RestoreStoreTest, RoundTripKeepsWholeValues) {
    const TRestorePoint p = samplePoint(7);
    WriteRestorePoint(db, p);
    TRestorePoint back;
    ASSERT_TRUE(ReadRestorePoint(db, 7, back));
    EXPECT_EQ(back.Title, p.Title);
    EXPECT_EQ(back.MatchDate, p.MatchDate);
    EXPECT_EQ(back.PlayerType, 1);
    EXPECT_EQ(back.LeftThrowsNext, false);
    EXPECT_EQ(back.Left, p.Left);
    EXPECT_EQ(back.Right, p.Right);

    // The packed columns keep their old meaning for older readers.
    EXPECT_EQ(ScalarSql(db, QStringLiteral("SELECT PlayerId FROM Restore")).toLongLong() & 0xFFFF,
              (70002 % 65536));
}

// Match 7 is written twice and match 8 once, so two rows mean that the second write replaced the
// first. Reading match 9, which has no row, must report false.
TEST_F(RestoreStoreTest, RewriteReplacesTheMatchRow) {
    TRestorePoint p = samplePoint(7);
    WriteRestorePoint(db, p);
    p.Left.FPointsLeft = 40;
    p.Left.GridText = QStringLiteral("60;441;;;");
    WriteRestorePoint(db, p);
    WriteRestorePoint(db, samplePoint(8));
    EXPECT_EQ(rows(), 2);
    TRestorePoint back;
    ASSERT_TRUE(ReadRestorePoint(db, 7, back));
    EXPECT_EQ(back.Left.FPointsLeft, 40);
    EXPECT_EQ(back.Left.GridText, QStringLiteral("60;441;;;"));
    EXPECT_FALSE(ReadRestorePoint(db, 9, back));
}

TEST_F(RestoreStoreTest, OlderRowsAreReadFromThePackedColumns) {
    TRestorePoint p = samplePoint(7);
    for (TBackupRec* r : {&p.Left, &p.Right}) {
        // The ids become 1 and 2, and the counts below are small too, because a packed column can
        // give back only what fits its narrow field.
        r->FPlayerId %= 1000;
        r->FRowCount = 30;
        r->FCurrentPos = 20;
        r->FPairPlayer1 = 5;
        r->FTeamId = 9;
    }
    WriteRestorePoint(db, p);
    // A row written before the whole columns existed has them empty.
    ExecSql(db, QStringLiteral("UPDATE Restore SET PlayerIdL=NULL, PlayerIdR=NULL, RowCountL=NULL, "
                               "CurrentPosR=NULL, TeamIdL=NULL, BestOfLegs=NULL"));
    TRestorePoint back;
    ASSERT_TRUE(ReadRestorePoint(db, 7, back));
    // The UPDATE empties some whole columns and leaves others, RowCountL but not RowCountR for
    // instance, so the reader has to fall back column by column and not for the row at large.
    EXPECT_EQ(back.Left, p.Left);
    EXPECT_EQ(back.Right, p.Right);
}

// Match 2 is a day later and comes first. Matches 1 and 3 share a date, so their order checks the
// tie: 3 precedes 1 although it was written last.
TEST_F(RestoreStoreTest, ListIsNewestFirstAndDeleteRemovesAtOnce) {
    TRestorePoint a = samplePoint(1), b = samplePoint(2), c = samplePoint(3);
    b.MatchDate = a.MatchDate.addDays(1);
    c.MatchDate = a.MatchDate;
    c.Title = QStringLiteral("Abe v Cy");
    for (const TRestorePoint* p : {&a, &b, &c}) WriteRestorePoint(db, *p);
    const QList<TRestoreListItem> list = RestoreList(db);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].MatchId, 2);
    EXPECT_EQ(list[1].MatchId, 3);
    EXPECT_EQ(list[2].MatchId, 1);
    EXPECT_EQ(list[0].MatchDate, QStringLiteral("2024-03-06 14:03:09"));
    DeleteRestorePoint(db, 3);
    EXPECT_EQ(rows(), 2);
}
