// The career averages and the singles by match read in steps that tell how
// far they have come: the rows are those one grouped statement gives (a
// register of many players in mixed cases: no team, an unknown team, no
// darts, checkouts of every match type, doubles with missing throws), the
// progress moves before the read ends and ends at its count; the windows
// move their bar while the user's choice is read.

#include "AveragesFixture.h"
#include "support/KsmDrive.h"

#include "controls/KsmProgressSteps.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtAverages.h"
#include "records/Averages_DbStore.h"
#include "records/ui/drtAveDet.h"
#include "records/ui/drtAverages.h"

#include <QComboBox>
#include <QProgressBar>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::pair<int, int>>;

// The calls start at 0, never go back, pass a position between the start
// and the end, and end at the count.
void ExpectMovingProgress(const Calls& calls) {
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().first, 0);
    EXPECT_EQ(calls.back().first, calls.back().second);
    bool between = false;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].first > 0 && calls[i].first < calls[i].second) between = true;
        if (i > 0) {
            EXPECT_GE(calls[i].first, calls[i - 1].first) << "call " << i;
        }
    }
    EXPECT_TRUE(between);
}

class SteppedReads : public AveragesFixture {
protected:
    // `players` players of the four types in three teams (and one without
    // a team, one of a team that is gone), each with statistics in a few
    // of `matches` matches, checkouts of match types 0 to 3 and doubles.
    void Register(int players, int matches) {
        std::mt19937 rnd(7);
        const auto pick = [&rnd](int n) { return int(rnd() % unsigned(n)); };
        InTransaction(db, [&] {
            const int teams[] = {team(QStringLiteral("Hawks"), QStringLiteral("HA")),
                                 team(QStringLiteral("Owls"), QStringLiteral("OW")),
                                 team(QStringLiteral("Kites"), QStringLiteral("KI"))};
            std::vector<int> ids;
            for (int i = 0; i < players; ++i) {
                const int teamId = i % 41 == 5 ? 0 : i % 53 == 7 ? 999 : teams[pick(3)];
                ids.push_back(player(QStringLiteral("Player %1").arg(pick(players)), teamId, pick(4)));
            }
            for (int m = 0; m < matches; ++m) {
                const int id = match(QStringLiteral("m%1").arg(m), pick(3), pick(9));
                for (int side = 0; side < 2; ++side) {
                    const int who = ids[size_t(pick(players))];
                    const int darts = pick(7) == 0 ? 0 : 9 + pick(60);
                    stats(id, who, darts ? 40 + pick(600) : pick(2) * 100, darts, 3 + pick(5), pick(4), pick(5),
                          pick(3), pick(2), pick(170));
                    leg(id, who, side, 1, 0, pick(9));
                    out(id, who, 2 + pick(168), pick(5) == 0 ? 0 : 9 + pick(30), pick(4));
                    if (pick(4) == 0)
                        ExecSql(db, QStringLiteral("INSERT INTO Hits (MatchId,PlayerId,ThrowsOnDouble,Hits) "
                                                   "VALUES (?,?,NULL,?)"),
                                {id, who, pick(3)});
                    else
                        hits(id, who, 1 + pick(9), pick(3));
                }
            }
        });
    }
};

TEST_F(SteppedReads, CareerAveragesListWhatOneGroupedStatementListsAndMoveAlongTheRead) {
    Register(300, 400);
    for (int line = 1; line <= 5; ++line) {
        for (const auto& [threeDart, byTeam] : {std::pair{false, false}, std::pair{true, true}}) {
            SCOPED_TRACE(testing::Message() << "category " << line << " three " << threeDart << " team " << byTeam);
            TKsmGridModel expected, shown;
            shown.Reset(cacColumnCount);
            CareerOfOneStatement(line, threeDart, byTeam, expected);
            Calls calls;
            const int rows = FillCareerAverages(db, line, threeDart, byTeam, shown,
                                                [&calls](int position, int count) { calls.emplace_back(position, count); });
            ASSERT_GT(expected.RowCount(), 10);
            EXPECT_EQ(rows, expected.RowCount());
            EXPECT_EQ(GridCells(shown), GridCells(expected));
            ExpectMovingProgress(calls);
        }
    }
}

// More players than one part of the first read takes: their matches, wins
// and figures are those of reading them all at once.
TEST_F(SteppedReads, SinglesByMatchOfManyPlayersReadInPartsCountEveryMatchOnce) {
    Register(300, 400);
    // 1,200 men more, each in a few singles matches of every game type.
    InTransaction(db, [&] {
        const int t = team(QStringLiteral("Gulls"), QStringLiteral("GU"));
        ExecSql(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1200) "
                                   "INSERT INTO Players (Name,FirstName,LastName,Team,PlayerType) "
                                   "SELECT 'Man '||i,'Man',''||i,?,0 FROM n"),
                {t});
        ExecSql(db, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1500) "
                                   "INSERT INTO Matchlog (Title,TheDate,Matchtype,GameType,PlayerType,LegSetL,LegSetR) "
                                   "SELECT 'Bulk '||i,'2024-03-05 10:00:00',0,i%9,0,3,1 FROM n"));
        ExecSql(db, QStringLiteral(
                        "INSERT INTO SavedLegs (FMatchId,FPlayerId,FScoreside,FLegNum,FMatchType,FGameType,FSetsWon,"
                        "FBestOfSets,GridText) "
                        "SELECT M.ID,(SELECT MIN(ID) FROM Players WHERE Name LIKE 'Man %')+(M.ID*7+S.side*13)%1200,"
                        "S.side,L.leg,0,M.GameType,L.leg,3,'' FROM Matchlog AS M "
                        "CROSS JOIN (SELECT 0 AS side UNION ALL SELECT 1) AS S "
                        "CROSS JOIN (SELECT 1 AS leg UNION ALL SELECT 2) AS L WHERE M.Title LIKE 'Bulk %'"));
        ExecSql(db, QStringLiteral(
                        "INSERT INTO SingleStats (MatchId,PlayerId,Points,Deror,LegsPlayed,LegsWon,Tons,TonPlus,Maxs) "
                        "SELECT DISTINCT FMatchId,FPlayerId,300+FMatchId%200,30+FMatchId%17,3,FScoreside+1,1,0,0 "
                        "FROM SavedLegs WHERE FMatchId IN (SELECT ID FROM Matchlog WHERE Title LIKE 'Bulk %')"));
    });
    // P of each player as the one statement over all his legs counted it.
    QHash<QString, int> matches;
    KsmQuery q(db, QStringLiteral("SELECT FPlayerId,COUNT(*) FROM (SELECT DISTINCT FPlayerId,FGameType,FMatchId "
                                  "FROM SavedLegs WHERE FMatchType=0 AND FGameType NOT IN (3,5,6) AND FPlayerId IN "
                                  "(SELECT ID FROM Players WHERE PlayerType=0)) GROUP BY FPlayerId"));
    while (q.next()) matches.insert(q.asString(0), q.asInt(1));
    TKsmGridModel grid;
    Calls calls;
    const TSinglesByMatchResult r =
        FillSinglesByMatch(db, 0, grid, [&calls](int position, int count) { calls.emplace_back(position, count); });
    ASSERT_GT(r.Players, 500);
    EXPECT_EQ(r.Players, matches.size());
    int listed = 0;
    for (int row = 0; row < grid.RowCount(); ++row) {
        const QString id = grid.Text(row, sbmId);
        EXPECT_EQ(grid.Cell(row, sbmP).toInt(), matches.value(id, -1)) << "player " << id.toStdString();
        listed += grid.Cell(row, sbmP).toInt();
    }
    int all = 0;
    for (int n : matches) all += n;
    EXPECT_EQ(listed, all);
    ExpectMovingProgress(calls);
    // The rows are as a read without a listener gives them.
    TKsmGridModel quiet;
    FillSinglesByMatch(db, 0, quiet);
    EXPECT_EQ(GridCells(quiet), GridCells(grid));
}

// The windows: the bar moves while the chosen list is read and rests at 0
// when it is shown.
class SteppedReadWindows : public SteppedReads {
protected:
    // Every position reaches the bar: a small database is read within one
    // step of the eye.
    void SetUp() override {
        SteppedReads::SetUp();
        TKsmProgressSteps::SetStepMs(0);
    }
    void TearDown() override {
        TKsmProgressSteps::SetStepMs(TKsmProgressSteps::kStepMs);
        SteppedReads::TearDown();
    }
};

TEST_F(SteppedReadWindows, TheCareerAveragesMoveTheirBarWhileTheListIsRead) {
    Register(300, 400);
    auto w = std::make_unique<TfrmAve>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    std::vector<int> values;
    bool gridPaintedMeanwhile = false;
    QObject::connect(w->stProgress, &QProgressBar::valueChanged, w.get(), [&](int value) {
        values.push_back(value);
        if (value > 0 && value < w->stProgress->maximum() && w->strGrid->updatesEnabled()) gridPaintedMeanwhile = true;
    });
    drive::Choose(w->cmbPlayerType, 5);
    TKsmGridModel expected;
    CareerOfOneStatement(5, w->chkThree->isChecked(), false, expected);
    EXPECT_EQ(GridCells(w->Grid), GridCells(expected));
    ASSERT_FALSE(values.empty());
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](int v) { return v > 0; }));
    EXPECT_EQ(w->stProgress->value(), 0);
    // The grid waits for the whole list rather than painting half a list.
    EXPECT_FALSE(gridPaintedMeanwhile);
}

TEST_F(SteppedReadWindows, AveragesByMatchMoveTheirBarWhileTheSinglesAreRead) {
    Register(300, 400);
    auto w = std::make_unique<TfrmAveDet>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    std::vector<int> values;
    QObject::connect(w->stProgress, &QProgressBar::valueChanged, w.get(), [&](int value) { values.push_back(value); });
    drive::Choose(w->cmbFilter, 1);  // men's singles
    TKsmGridModel expected;
    FillSinglesByMatch(db, 0, expected);
    EXPECT_EQ(w->Grid.RowCount(), expected.RowCount());
    for (int r = 0; r < expected.RowCount(); ++r) EXPECT_EQ(w->Grid.Text(r, sbmName), expected.Text(r, sbmName));
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](int v) { return v > 0; }));
    EXPECT_EQ(w->stProgress->value(), 0);
}

} // namespace
