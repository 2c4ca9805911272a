#include "ReplayFixture.h"
#include "data/base/randomgen.h"
#include "match/autoplaybig_Routes.h"

namespace {

// Plays one computer visit as the window would: the dart window shows, the
// three dart ticks run, the throw goes to the grid; the grid then takes the
// score the way an entered visit does.
QStringList PlayVisit(TAutoplayer& ap, ReplayGrid& grid) {
    QStringList texts;
    ap.OnDartText = [&texts](int, const QString& t) { texts << t; };
    ap.SetActive(true);
    ap.DartTimer().OnTimer();
    ap.DartTimer().OnTimer();
    ap.DartTimer().OnTimer();  // a fourth tick shows nothing more
    ap.ThrowTimer().OnTimer();
    ap.SetActive(false);
    const int score = grid.posted.isEmpty() ? 0 : grid.posted.last();
    grid.PointsLeft -= score;
    grid.CurrentPos += 1;
    ap.OnDartText = nullptr;
    return texts;
}

void NewLeg(ReplayGrid& grid) {
    grid.LegNum += 1;
    grid.PointsLeft = grid.StartPoints;
    grid.CurrentPos = 0;
}

} // namespace

class ReplayerTest : public KsmTestBase {
protected:
    ReplayGrid grid;
    std::unique_ptr<TAutoplayer> ap = MakeReplayer();
    void SetUp() override {
        KsmTestBase::SetUp();
        grid.SetGameFormat(501);
        ap->ScoreGrid = &grid;
    }
};

TEST_F(ReplayerTest, ReplaysTheRecordedVisitsWithTheirDartTexts) {
    QStringList who;
    ap->OnChangeWho = [&who](TAutoplayer&, const QString& name) { who << name; };
    int scored = 0;
    ap->OnScore = [&scored](TAutoplayer&) { ++scored; };
    ap->SetLegsFromFile({MakeLeg(QStringLiteral("Phil"), {180, 180, 141})});
    EXPECT_EQ(PlayVisit(*ap, grid), QStringList({"TREBLE 20", "TREBLE 20", "TREBLE 20"}));
    PlayVisit(*ap, grid);
    EXPECT_EQ(PlayVisit(*ap, grid), QStringList({"TREBLE 20", "TREBLE 19", "DOUBLE 12"}));
    EXPECT_EQ(grid.posted, QList<int>({180, 180, 141}));
    EXPECT_EQ(grid.PointsLeft, 0);
    EXPECT_EQ(who, QStringList({"Phil", "Phil", "Phil"}));
    EXPECT_EQ(scored, 3);
    EXPECT_EQ(ap->CurrentScore(), 0);
    // One visit is prepared once, however often the turn is switched on.
    ap->SetActive(true);
    ap->SetActive(true);
    EXPECT_EQ(who.size(), 4);
}

TEST_F(ReplayerTest, TimersFollowIntervalAndEnabled) {
    auto& t = static_cast<ManualReplayTimer&>(ap->ThrowTimer());
    auto& d = static_cast<ManualReplayTimer&>(ap->DartTimer());
    EXPECT_EQ(t.interval, 6000);
    EXPECT_EQ(d.interval, 2000);
    ap->SetInterval(1000);
    EXPECT_EQ(d.interval, 333);
    ap->SetEnabled(true);
    EXPECT_TRUE(t.active && d.active);
    ap->SetEnabled(false);
    EXPECT_FALSE(t.active || d.active);
}

TEST_F(ReplayerTest, NewLegsMoveOnAndAReshuffleFollowsTheLast) {
    ksm::setRandomSeed(7);
    ap->SetLegsFromFile({MakeLeg("A", {100, 100}), MakeLeg("B", {60, 60})});
    EXPECT_EQ(PlayVisit(*ap, grid).size(), 3);  // leg 0, first visit
    NewLeg(grid);
    PlayVisit(*ap, grid);
    EXPECT_EQ(ap->LegIndex, 1);
    // A computer first visit of 0 leaves the points at the start score: the
    // next visit still sees a new leg and moves on (here past the last leg,
    // so a new shuffle starts at its first leg and first visit).
    NewLeg(grid);
    grid.posted.clear();
    ap->SetLegsFromFile({MakeLeg("A", {0, 100}), MakeLeg("B", {60, 60})});
    ap->LegIndex = 0;
    grid.LegNum = 1;
    PlayVisit(*ap, grid);  // LegIndex 1: B's first visit 60
    EXPECT_EQ(ap->LegIndex, 1);
    EXPECT_EQ(grid.posted.last(), 60);
    grid.PointsLeft = grid.StartPoints;  // pretend the visit scored nothing
    grid.CurrentPos = 1;
    PlayVisit(*ap, grid);
    EXPECT_EQ(ap->LegIndex, 0) << "past the last leg: a new shuffle from its start";
    EXPECT_EQ(ap->Legs.size(), 2);
    EXPECT_EQ(grid.posted.last(), ap->Legs[0].Visits[1]);
}

TEST_F(ReplayerTest, ALegTooShortThrowsNothingBeyondIt) {
    ap->SetLegsFromFile({MakeLeg("A", {100})});
    PlayVisit(*ap, grid);
    EXPECT_EQ(PlayVisit(*ap, grid), QStringList({kNoScoreDart, kNoScoreDart, kNoScoreDart}));
    EXPECT_EQ(grid.posted, QList<int>({100, 0}));
}

TEST_F(ReplayerTest, NoLegsShowsTheErrorAndThrowsNothingElse) {
    ap->SetLegsFromFile({});
    ap->SetActive(true);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("ERROR: No scores !"));
    ap->ThrowTimer().OnTimer();
    EXPECT_EQ(grid.posted, QList<int>({0}));
}

TEST_F(ReplayerTest, ShuffleKeepsEveryLegOnce) {
    ksm::setRandomSeed(3);
    TArrLegs legs;
    for (int i = 0; i < 20; ++i) legs << MakeLeg(QString::number(i), {i});
    ap->SetLegs(legs);
    QStringList names;
    for (const TThelegs& l : ap->Legs) names << l.PlayerName;
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    QStringList expected;
    for (int i = 0; i < 20; ++i) expected << QString::number(i);
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(names, expected) << "twenty legs keep their order only by a very rare chance";
}
