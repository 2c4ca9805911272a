// A knock-out result that reaches the draw without a tournament window: a
// scorer's leg ends, a match deleted from the log and a match imported from
// another database are planned on the stored draw as a typed result is and
// stored whole. A draw of 8 (best of 5 legs) is typed to its final, the
// upper side winning every match 3-1; each case then changes the first
// quarter-final by another road and checks the stored rows, that no entry
// stands in a later box its feeder did not send on, and the results list.
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include "data/db/KsmSql.h"
#include "data/stats/MatchLog_Store.h"
#include "data/stats/drtLegEnd.h"
#include "match/ScGridRules.h"
#include "reports/reports_DrawListsData.h"
#include "tournament/knockout/DrawChangeNotice.h"
#include "tournament/knockout/DrawPlayOwner.h"
#include "tournament/knockout/DrawPlay_Rules.h"
#include "tournament/knockout/TournamentRecords_Rules.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "support/KsmRecordsRules.h"
#include "support/KsmDrawRules.h"
#include "tournament/ByeEntry.h"

#include <QMap>

#include <algorithm>
#include <functional>

#include <map>
#include <vector>

namespace {

class DrawResultTest : public KsmCompetitionDbTest {
protected:
    int tid = 0;
    QList<int> p;  // P0 .. P7, P0 v P1 in the first quarter-final

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        tid = newDraw(QStringLiteral("Cup"));
        const int team = SeedTeam(db, {.Name = "Club", .Shortname = "CL", .County = 0});
        for (int i = 0; i < 8; ++i)
            p << SeedPlayer(db, QStringLiteral("P%1").arg(i), QStringLiteral("X"), {.Team = team});
        retype();
    }
    // The draw typed anew: every entry added, the upper side winning every match 3-1.
    void retype() {
        ExecSql(db, QStringLiteral("DELETE FROM Draw WHERE TournamentId = ?"), {tid});
        TStoredDraw d = LoadStoredDraw(db, tid);
        ASSERT_TRUE(d.Sheet);
        TDrawPlayOwner owner(*d.Sheet, d.Store, true);
        for (int id : p) ASSERT_EQ(owner.AddEntry(id), TAddAnswer::Added);
        for (int index = 0; index <= 6; ++index) owner.EnterResult(owner.PlanTypedResult(index, 3, 1));
    }
    int newDraw(const QString& name) {
        TKsmTournaments t(db);
        t.FName = name;
        t.FDrawType = dr8;
        t.FGroups = 1;
        t.FSessions = 1;
        TRoundBestOf b;
        b.Legs.fill(5);
        return TTournamentDbStore(db).CreateTournament(t, BuildRoundFormats(0, dr8, 501, b), {}, {});
    }
    int newMatch() {
        TNewLoggedMatch m;
        m.Title = QStringLiteral("P0 X v P1 X");
        m.LegSetL = 0;
        m.LegSetR = 0;
        return AddLoggedMatch(db, m);
    }
    // "Start the match" on the first quarter-final: the new match linked to
    // its box, as the tournament window links it.
    int restartFirstMatch() {
        const int id = newMatch();
        TStoredDraw d = LoadStoredDraw(db, tid);
        TDrawPlayOwner(*d.Sheet, d.Store, true).LinkStartedMatch(0, id);
        return id;
    }
    // A leg end of the scoring window: the left side's and the right side's legs.
    void legEnd(int matchId, int leftId, int left, int rightId, int right) {
        TScoreGridRules l, r;
        l.MatchId = r.MatchId = matchId;
        l.GameType = r.GameType = gtLegMatch;
        l.PlayerId = leftId;
        r.PlayerId = rightId;
        l.LegsWon = left;
        r.LegsWon = right;
        RecordLegScore(l, r);
    }
    // "match upper|lower player legs matchId" of every stored row.
    QStringList stored() {
        return rows(QStringLiteral("SELECT MatchNum, CASE WHEN Playerpos <> 0 THEN 'upper' ELSE 'lower' END, "
                                   "PlayerId, LegsWon, MatchId FROM Draw WHERE TournamentId = ? "
                                   "ORDER BY MatchNum, Playerpos DESC"),
                    {tid});
    }
    QString side(int match, bool upper, int player, int legs = 0, int matchId = 0) const {
        return QStringLiteral("%1 %2 %3 %4 %5")
            .arg(match)
            .arg(upper ? QStringLiteral("upper") : QStringLiteral("lower"))
            .arg(player)
            .arg(legs)
            .arg(matchId);
    }
    // The typed draw with the first quarter-final `legs1`-`legs2` under
    // `matchId` and the later sides given (empty: the typed ones).
    QStringList expected(int legs1, int legs2, int matchId, const QStringList& later) const {
        QStringList out{side(0, true, p[0], legs1, matchId), side(0, false, p[1], legs2, matchId)};
        for (int i = 1; i < 4; ++i) out << side(i, true, p[2 * i], 3) << side(i, false, p[2 * i + 1], 1);
        return out + later;
    }
    QStringList typedLater() const {
        return {side(4, true, p[0], 3), side(4, false, p[2], 1), side(5, true, p[4], 3), side(5, false, p[6], 1),
                side(6, true, p[0], 3), side(6, false, p[4], 1)};
    }
    // The later sides once the old winner P0 no longer stands: the other
    // side of each match kept without legs, `newWinner` in the semi-final.
    QStringList clearedLater(int newWinner) const {
        QStringList out;
        if (newWinner > 0) out << side(4, true, newWinner);
        return out << side(4, false, p[2]) << side(5, true, p[4], 3) << side(5, false, p[6], 1)
                   << side(6, false, p[4]);
    }
    // The entries standing in a later box that their feeding match did not
    // send on; empty when the stored draw is sound.
    QStringList unsound() {
        std::map<std::pair<int, bool>, std::pair<int, int>> sides;  // (match, upper) -> (entry, legs)
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId, LegsWon FROM Draw WHERE TournamentId = ?"), {tid});
        while (q.next()) sides[{q.value(0).toInt(), q.value(1).toInt() != 0}] = {q.value(2).toInt(), q.value(3).toInt()};
        QStringList faults;
        for (const auto& [at, s] : sides) {
            if (at.first < 4 || s.first <= 0) continue;
            for (int feeder = 0; feeder < at.first; ++feeder) {
                const std::optional<TNextMatch> next = NextMatch(8, feeder);
                if (!next || next->Index != at.first || (next->Side == dsPlayer1) != at.second) continue;
                const auto a = sides[{feeder, true}], b = sides[{feeder, false}];
                // A feeder left with one side is a walkover: nobody to beat.
                if (a.first <= 0 || b.first <= 0) continue;
                if (BoxWinner(5, 0, a.first, a.second, b.first, b.second) != s.first)
                    faults << QStringLiteral("%1 in %2 without winning %3").arg(s.first).arg(at.first).arg(feeder);
            }
        }
        return faults;
    }
    // Each player's last match as the printed results list reads it.
    QMap<QString, int> resultsList() {
        QMap<QString, int> out;
        for (const TDrawResultEntry& e : ReadDrawResults(db, tid, false)) out[e.Name] = e.MatchNum;
        return out;
    }
};

} // namespace

// "Start the match" on a decided quarter-final, then the scoring window
// alone (no tournament window open): the first leg takes the old result
// back with what its winner reached, and the new winner enters the
// semi-final with no legs. A second tournament holding the same players is
// left as it was.
TEST_F(DrawResultTest, ARestartedDecidedMatchIsPlannedLegByLegWithNoWindowOpen) {
    const int other = newDraw(QStringLiteral("Other"));
    const QStringList otherRows = rows(QStringLiteral("SELECT * FROM Draw WHERE TournamentId = ?"), {other});
    const int id = restartFirstMatch();
    ASSERT_EQ(stored(), expected(3, 1, id, typedLater())) << "until its first leg the old result stands";

    legEnd(id, p[0], 0, p[1], 1);
    EXPECT_EQ(stored(), expected(0, 1, id, clearedLater(0)));
    EXPECT_EQ(unsound(), QStringList());

    legEnd(id, p[0], 0, p[1], 2);
    legEnd(id, p[0], 0, p[1], 3);
    EXPECT_EQ(stored(), expected(0, 3, id, clearedLater(p[1])));
    EXPECT_EQ(unsound(), QStringList());
    EXPECT_EQ(resultsList().value(QStringLiteral("P0 X")), 0);
    EXPECT_EQ(resultsList().value(QStringLiteral("P1 X")), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Draw WHERE TournamentId = ?"), {other}), otherRows);
}

// The left side of the scoring window need not be the box's upper entry:
// each entry takes its own legs.
TEST_F(DrawResultTest, ASwappedScorerStillCreditsEachEntryWithItsOwnLegs) {
    const int id = restartFirstMatch();
    legEnd(id, p[1], 3, p[0], 0);
    EXPECT_EQ(stored(), expected(0, 3, id, clearedLater(p[1])));
    EXPECT_EQ(unsound(), QStringList());
}

// The same score told again (a resumed match ended again, a second notice)
// changes nothing: a winner the desk took off the next box by hand stays off.
TEST_F(DrawResultTest, TheSameScoreAgainLeavesWhatTheDeskDidSince) {
    const int id = restartFirstMatch();
    legEnd(id, p[0], 3, p[1], 0);
    ASSERT_EQ(stored(), expected(3, 0, id, typedLater()));
    {
        TStoredDraw d = LoadStoredDraw(db, tid);
        TDrawPlayOwner owner(*d.Sheet, d.Store, true);
        owner.RemoveEntry(p[0], 4, true);
    }
    const QStringList byHand = stored();
    ASSERT_FALSE(byHand.contains(side(4, true, p[0], 3)));

    legEnd(id, p[0], 3, p[1], 0);
    EXPECT_EQ(stored(), byHand);
}

// A match deleted in the match log takes its box's result back: the
// question names what its winner reached, and the delete clears it.
TEST_F(DrawResultTest, ADeletedMatchTakesItsResultBackAndClearsWhatItsWinnerReached) {
    const int id = restartFirstMatch();
    legEnd(id, p[0], 3, p[1], 0);

    const std::vector<TDrawResultPlan> plans = PlanUnlinkMatch(db, id);
    ASSERT_EQ(plans.size(), 1u);
    EXPECT_EQ(UnlinkMatchQuestion(plans),
              QStringLiteral("The match decided a box of the draw \"Cup\": deleting it takes that result back, and "
                             "these later matches are cleared:\r\n"
                             "SF, match 5: P0 X-CL v P2 X-CL, 3-1 (P0 X-CL leaves it)\r\n"
                             "F, match 7: P0 X-CL v P4 X-CL, 3-1 (P0 X-CL leaves it)"));
    EXPECT_EQ(stored(), expected(3, 0, id, typedLater())) << "planning stores nothing";

    DeleteLoggedMatch(db, id);
    EXPECT_EQ(stored(), expected(0, 0, 0, clearedLater(0)));
    EXPECT_EQ(unsound(), QStringList());
    EXPECT_EQ(resultsList().value(QStringLiteral("P0 X")), 0);
}

// A match imported from another database takes only an open box of its two
// entrants: a box decided by a typed result is left as it is (and so is all
// that its winner reached), and the caller is told which draw's box and why.
// Once the box is undecided, the import takes it and is planned as a
// scorer's result.
TEST_F(DrawResultTest, AnImportedMatchNeverReplacesATypedResult) {
    const QStringList typed = stored();
    QString why;
    EXPECT_FALSE(LinkImportedMatch(db, 0, p[1], p[0], newMatch(), 3, 1, &why));
    EXPECT_EQ(stored(), typed);
    EXPECT_EQ(why, QStringLiteral("not linked to the draw \"Cup\" (QF, match 1: P0 X-CL v P1 X-CL): it is decided "
                                  "already, 3-1; the box was left as it is."));

    {
        TStoredDraw d = LoadStoredDraw(db, tid);
        { TDrawPlayOwner o(*d.Sheet, d.Store, true); o.EnterResult(o.PlanTypedResult(0, 0, 0)); }
    }
    const int id = newMatch();
    ASSERT_TRUE(LinkImportedMatch(db, 0, p[1], p[0], id, 3, 1, &why));
    EXPECT_EQ(why, QString());
    EXPECT_EQ(stored(), expected(1, 3, id, clearedLater(p[1])));
    EXPECT_EQ(unsound(), QStringList());
    EXPECT_FALSE(LinkImportedMatch(db, 0, p[1], p[0], newMatch(), 3, 1, &why)) << "no open box is left for them";
    EXPECT_TRUE(why.contains(QStringLiteral("it holds match %1 already").arg(id))) << why.toStdString();
}

// A pairs match is linked only into a pairs draw: two pairs whose ids are
// the numbers of two players meeting in a singles draw's open box leave that
// box as it is; the singles match of those players takes it.
TEST_F(DrawResultTest, AnImportedMatchTakesABoxOnlyInADrawOfItsKind) {
    {
        TStoredDraw d = LoadStoredDraw(db, tid);
        { TDrawPlayOwner o(*d.Sheet, d.Store, true); o.EnterResult(o.PlanTypedResult(0, 0, 0)); }
    }
    const QStringList open = stored();
    QString why;
    EXPECT_FALSE(LinkImportedMatch(db, 1, p[1], p[0], newMatch(), 3, 1, &why));
    EXPECT_EQ(why, QString());
    EXPECT_EQ(stored(), open);
    const int id = newMatch();
    EXPECT_TRUE(LinkImportedMatch(db, 0, p[1], p[0], id, 3, 1, &why));
    EXPECT_EQ(stored(), expected(1, 3, id, clearedLater(p[1])));
    EXPECT_EQ(unsound(), QStringList());
}

// Every road that gives a later box another entrant keeps the box's board
// and time on each of its rows: the new entrant's row takes them, and a box
// left without entrants keeps them for whoever comes next.
TEST_F(DrawResultTest, ALaterBoxKeepsItsBoardAndTimeWhoeverStandsInIt) {
    struct Road {
        const char* what;
        std::function<void()> change;
    };
    const auto owned = [this](const std::function<void(TDrawPlayOwner&, TDrawBracket&)>& act) {
        TStoredDraw d = LoadStoredDraw(db, tid);
        TDrawPlayOwner owner(*d.Sheet, d.Store, true);
        act(owner, *d.Sheet);
    };
    const Road roads[] = {
        {"a restart scored with no window open",
         [&] {
             const int id = restartFirstMatch();
             legEnd(id, p[0], 0, p[1], 3);
         }},
        {"a match-log delete, then the box typed again",
         [&] {
             const int id = restartFirstMatch();
             legEnd(id, p[0], 3, p[1], 0);
             DeleteLoggedMatch(db, id);
             owned([](TDrawPlayOwner& o, TDrawBracket&) { o.EnterResult(o.PlanTypedResult(0, 1, 3)); });
         }},
        {"removed from the semi-final, then moved on again",
         [&] {
             owned([this](TDrawPlayOwner& o, TDrawBracket&) { o.RemoveEntry(p[0], 4, true); });
             owned([this](TDrawPlayOwner& o, TDrawBracket&) { o.MoveOn(0, p[0]); });
         }},
        {"both semi-finalists removed, then both moved on again",
         [&] {
             owned([this](TDrawPlayOwner& o, TDrawBracket&) { o.RemoveEntry(p[0], 4, true); });
             owned([this](TDrawPlayOwner& o, TDrawBracket&) { o.RemoveEntry(p[2], 4, false); });
             owned([this](TDrawPlayOwner& o, TDrawBracket&) { o.MoveOn(1, p[2]); });
             owned([this](TDrawPlayOwner& o, TDrawBracket&) { o.MoveOn(0, p[0]); });
         }},
        {"an import into the box once it is undecided",
         [&] {
             owned([](TDrawPlayOwner& o, TDrawBracket&) { o.EnterResult(o.PlanTypedResult(0, 0, 0)); });
             ASSERT_TRUE(LinkImportedMatch(db, 0, p[1], p[0], newMatch(), 3, 0));
         }},
    };
    const auto boardOf = [](int match) { return QString::number(match + 1); };
    const auto timeOf = [](int match) { return QStringLiteral("1%1:30").arg(match); };
    int n = 0;
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        if (n++ > 0) retype();
        owned([&](TDrawPlayOwner& o, TDrawBracket&) {
            for (int i = 0; i <= 6; ++i) o.SetBoardAndTime(i, boardOf(i), timeOf(i));
        });
        r.change();
        QStringList wrong;
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId, Board, BTime FROM Draw WHERE TournamentId = ?"),
              {tid});
        while (q.next())
            if (q.value(3).toString() != boardOf(q.value(0).toInt()) || q.value(4).toString() != timeOf(q.value(0).toInt()))
                wrong << QStringLiteral("match %1 side %2 entry %3: %4 %5")
                             .arg(q.value(0).toInt())
                             .arg(q.value(1).toInt())
                             .arg(q.value(2).toInt())
                             .arg(q.value(3).toString(), q.value(4).toString());
        EXPECT_EQ(wrong, QStringList());
        EXPECT_EQ(unsound(), QStringList());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Draw WHERE TournamentId = ? AND MatchNum = 4 AND "
                                       "PlayerId IS NOT NULL"),
                        {tid}),
                  2)
            << "the semi-final has both its entrants again";
        // The sheet shows them too.
        TStoredDraw d = LoadStoredDraw(db, tid);
        EXPECT_EQ(d.Sheet->GetMatchLabel(4).Board(), boardOf(4));
        EXPECT_EQ(d.Sheet->GetMatchLabel(4).Time(), timeOf(4));
    }
}

// An owner whose sheet was filled before another owner changed the stored
// draw stores nothing of a change on the way the other one changed: each
// road throws TDrawChangedError inside its unit and every row stays.
TEST_F(DrawResultTest, AChangePlannedOnAStaleSheetIsRefusedWhole) {
    struct Road {
        const char* what;
        std::function<void(TDrawPlayOwner&, TDrawBracket&)> act;
    };
    const int stand = SeedPlayer(db, QStringLiteral("Stand"), QStringLiteral("In"));
    const int played = newMatch();
    ksmtest::SkipRecordsRulesCheck("a logged match's last leg as bare rows of its legs won, for the result alone");
    ExecSql(db, QStringLiteral("INSERT INTO SavedLegs (FMatchId, FPlayerId, FLegNum, FScoreSide, FLegsWon) VALUES "
                               "(?, ?, 3, 0, 3), (?, ?, 3, 1, 0)"),
            {played, p[2], played, p[0]});
    const Road roads[] = {
        {"typed", [](TDrawPlayOwner& o, TDrawBracket&) { o.EnterResult(o.PlanTypedResult(4, 1, 3)); }},
        {"moved on", [this](TDrawPlayOwner& o, TDrawBracket&) { o.MoveOn(4, p[2]); }},
        {"removed", [this](TDrawPlayOwner& o, TDrawBracket&) { o.RemoveEntry(p[2], 4, false); }},
        {"dropped from the pool", [stand](TDrawPlayOwner& o, TDrawBracket&) { o.DropPoolEntry(6, true, stand); }},
        {"a played match assigned",
         [played](TDrawPlayOwner& o, TDrawBracket&) {
             const TDrawPlayOwner::TAssignPlan plan = o.PlanAssign(4, played, QStringLiteral("P2 v P0"));
             ASSERT_EQ(plan.Kind, TDrawPlayOwner::aaAssigned);
             o.AssignPlayedMatch(plan, true);
         }},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        retype();
        TStoredDraw stale = LoadStoredDraw(db, tid);
        {
            // Elsewhere: the first quarter-final goes the other way.
            TStoredDraw d = LoadStoredDraw(db, tid);
            { TDrawPlayOwner o(*d.Sheet, d.Store, true); o.EnterResult(o.PlanTypedResult(0, 1, 3)); }
        }
        const QStringList before = rows(QStringLiteral("SELECT * FROM Draw ORDER BY ID"));
        TDrawPlayOwner owner(*stale.Sheet, stale.Store);
        EXPECT_THROW(r.act(owner, *stale.Sheet), TDrawChangedError);
        EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Draw ORDER BY ID")), before);
    }
}

// Placements are planned on the draw as stored: an owner whose sheet missed
// another owner's entries adds to the first side free in the stored draw,
// never places an entry twice, and tells its window to read the draw again.
TEST_F(DrawResultTest, AStaleSheetAddsOnTheDrawAsStored) {
    const int open = newDraw(QStringLiteral("Open"));
    TStoredDraw stale = LoadStoredDraw(db, open);
    {
        TStoredDraw d = LoadStoredDraw(db, open);
        TDrawPlayOwner other(*d.Sheet, d.Store, true);
        ASSERT_EQ(other.AddEntry(p[0]), TAddAnswer::Added);
        ASSERT_EQ(other.AddEntry(p[1]), TAddAnswer::Added);
    }
    std::vector<std::vector<int>> named;
    const TDrawChangeNotice::TSubscription listening =
        TDrawChangeNotice::Subscribe([&](const TDrawChange& c) { named.push_back(c.Boxes); });
    TDrawPlayOwner owner(*stale.Sheet, stale.Store);
    EXPECT_EQ(owner.AddEntry(p[1]), TAddAnswer::InDraw) << "already in the draw";
    EXPECT_EQ(owner.AddEntry(p[2]), TAddAnswer::Added);
    EXPECT_EQ(rows(QStringLiteral("SELECT MatchNum, Playerpos, PlayerId FROM Draw WHERE TournamentId = ? "
                                  "ORDER BY MatchNum, Playerpos DESC"),
                   {open}),
              (QStringList{QStringLiteral("0 1 %1").arg(p[0]), QStringLiteral("0 0 %1").arg(p[1]),
                           QStringLiteral("1 1 %1").arg(p[2])}));
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named.back(), std::vector<int>()) << "the stale sheet's window reads the whole stored draw";
}

// The same legs entered again through the owner (the typed road) change
// nothing: a winner the desk took off the next box stays off.
TEST_F(DrawResultTest, TheSameLegsTypedAgainLeaveWhatTheDeskDidSince) {
    {
        TStoredDraw d = LoadStoredDraw(db, tid);
        TDrawPlayOwner(*d.Sheet, d.Store, true).RemoveEntry(p[0], 4, true);
    }
    const QStringList byHand = stored();
    TStoredDraw d = LoadStoredDraw(db, tid);
    { TDrawPlayOwner o(*d.Sheet, d.Store, true); o.EnterResult(o.PlanTypedResult(0, 3, 1)); }
    EXPECT_EQ(stored(), byHand);
}

// A leg end whose draw write is refused stores nothing of the leg's score:
// the box, the later matches and the match log stay as they were.
TEST_F(DrawResultTest, ARefusedDrawWriteLeavesEveryRowOfTheLegEndAsItWas) {
    const int id = restartFirstMatch();
    const QStringList before = stored();
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Draw BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(legEnd(id, p[0], 0, p[1], 1), DbError);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LegSetR FROM Matchlog WHERE ID = ?"), {id}).toInt(), 0);
}

// An entry dropped from the pool or a round-robin group on the winner's side
// of the first quarter-final, with no window open: the box keeps no legs and
// no match, and the old winner leaves the semi-final and the final; an
// undecided box's side takes the entry with nothing else changed.
TEST_F(DrawResultTest, ADropOnADecidedSideTakesTheReplacedWinnersWayBack) {
    const int stand = SeedPlayer(db, QStringLiteral("Stand"), QStringLiteral("In"));
    for (bool fromPool : {true, false}) {
        SCOPED_TRACE(fromPool ? "pool" : "round robin");
        retype();
        const int id = restartFirstMatch();
        legEnd(id, p[0], 3, p[1], 1);
        TStoredDraw d = LoadStoredDraw(db, tid);
        TDrawPlayOwner owner(*d.Sheet, d.Store, true);
        const TDrawPlayOwner::TDropPlan plan = owner.PlanDrop(fromPool, 0, true, stand, 0);
        EXPECT_TRUE(plan.Ask);
        EXPECT_EQ(plan.Replaced, p[0]);
        ASSERT_EQ(plan.Change.Cleared.size(), 2u);
        EXPECT_EQ(plan.Change.Cleared[0].MatchId, 0) << "the semi-final was typed";
        owner.Drop(plan);
        QStringList later = clearedLater(0);
        EXPECT_EQ(stored(), (QStringList{side(0, true, stand), side(0, false, p[1])}
                             + expected(0, 0, 0, later).mid(2)));
        EXPECT_EQ(unsound(), QStringList());
        // The box shows what is stored.
        EXPECT_EQ(d.Sheet->GetMatchLabel(0).Legs1(), 0);
        EXPECT_EQ(d.Sheet->GetMatchLabel(0).Legs2(), 0);
        EXPECT_EQ(d.Sheet->GetMatchLabel(0).MatchId, 0);
        ExecSql(db, QStringLiteral("DELETE FROM Draw WHERE PlayerId = ?"), {stand});
    }
}

// The notice after a change names the boxes whose rows it wrote, so that a
// window redraws those alone: a leg end that takes the result back names the
// box and the later boxes it cleared, a result that keeps the winner its own
// box, a removal every box the entry stood in, a board its box, a new random
// draw none (every box).
TEST_F(DrawResultTest, TheNoticeNamesTheBoxesTheChangeWrote) {
    struct Case {
        const char* road;
        std::function<void()> change;
        std::vector<int> boxes;
    };
    int id = 0;
    const auto owned = [this](const std::function<void(TDrawPlayOwner&, TDrawBracket&)>& act) {
        TStoredDraw d = LoadStoredDraw(db, tid);
        TDrawPlayOwner owner(*d.Sheet, d.Store, true);
        act(owner, *d.Sheet);
    };
    const std::vector<Case> cases{
        {"leg end", [&] { legEnd(id, p[0], 0, p[1], 1); }, {0, 4, 6}},
        {"typed, same winner", [&] { owned([](TDrawPlayOwner& o, TDrawBracket&) { o.EnterResult(o.PlanTypedResult(0, 3, 2)); }); },
         {0}},
        {"removed", [&] { owned([this](TDrawPlayOwner& o, TDrawBracket&) { o.RemoveEntry(p[2], 1, true); }); }, {1, 4}},
        {"board", [&] { owned([](TDrawPlayOwner& o, TDrawBracket&) { o.SetBoardAndTime(5, "7", "20:30"); }); }, {5}},
        {"random draw", [&] { owned([this](TDrawPlayOwner& o, TDrawBracket&) { o.ReplaceFirstRound({p.begin(), p.end()}); }); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        retype();
        id = restartFirstMatch();
        std::vector<std::vector<int>> told;
        const auto subscription = TDrawChangeNotice::Subscribe([&](const TDrawChange& change) {
            if (!change.Result && change.TournamentId == tid) told.push_back(change.Boxes);
        });
        c.change();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told.front(), c.boxes);
        EXPECT_EQ(unsound(), QStringList());
    }
}

// A replacing drop whose last write (the box's match let go) is refused
// stores nothing of it: the replaced winner keeps his box, his legs, his
// match and every later box he reached.
// A removal whose last write (the entry's own row of the quarter-final) is
// refused stores nothing of it: the later matches he left, the box's result
// and its match all stand as before, and the draw as stored is unchanged.
TEST_F(DrawResultTest, ARefusedWriteOfARemovalStoresNothingOfIt) {
    const int id = restartFirstMatch();
    legEnd(id, p[0], 3, p[1], 1);
    const QStringList before = stored();
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON Draw WHEN OLD.MatchNum = 0 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    TStoredDraw d = LoadStoredDraw(db, tid);
    TDrawPlayOwner owner(*d.Sheet, d.Store, true);
    const TDrawPlayOwner::TRemovePlan plan = owner.PlanRemove(0, true);
    ASSERT_TRUE(plan.Ask);
    ASSERT_EQ(plan.Change.Cleared.size(), 2u);
    EXPECT_THROW(owner.Remove(plan), DbError);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(d.Sheet->GetMatchLabel(0).PlayerId1, p[0]) << "the bracket shows what is stored";
    EXPECT_EQ(d.Sheet->GetMatchLabel(0).MatchId, id);
    EXPECT_EQ(unsound(), QStringList());
}

TEST_F(DrawResultTest, ARefusedWriteOfAReplacingDropStoresNothingOfIt) {
    const int stand = SeedPlayer(db, QStringLiteral("Stand"), QStringLiteral("In"));
    const int id = restartFirstMatch();
    legEnd(id, p[0], 3, p[1], 1);
    const QStringList before = stored();
    ExecSql(db, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF MatchId ON Draw WHEN NEW.MatchId = 0 AND "
                               "OLD.MatchId <> 0 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    TStoredDraw d = LoadStoredDraw(db, tid);
    TDrawPlayOwner owner(*d.Sheet, d.Store, true);
    const TDrawPlayOwner::TDropPlan plan = owner.PlanDrop(true, 0, true, stand, 0);
    ASSERT_EQ(plan.MatchId, id);
    EXPECT_THROW(owner.Drop(plan), DbError);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(unsound(), QStringList());
}

// Every road that changes a draw, against every state of the box it acts on
// (the first quarter-final, P0 v P1), through the draw's owner with no
// window open. Each road is asked for its plan and then stored (answered),
// or only planned (cancelled): a cancelled road stores nothing, an answered
// one leaves a draw that keeps its rules, a box linked to a match holding
// that match's entrants included.
TEST_F(DrawResultTest, EveryRoadKeepsTheDrawsRulesInEveryStateOfTheBoxItActsOn) {
    const int newcomer = SeedPlayer(db, QStringLiteral("New"), QStringLiteral("Comer"));
    struct State {
        const char* name;
        std::function<void()> make;
    };
    int scored = 0;  // the match linked to the box in the states that have one
    const auto owned = [this](const std::function<void(TDrawPlayOwner&)>& act) {
        TStoredDraw d = LoadStoredDraw(db, tid);
        ASSERT_TRUE(d.Sheet);
        TDrawPlayOwner owner(*d.Sheet, d.Store, true);
        act(owner);
    };
    const auto undecide = [&] { owned([](TDrawPlayOwner& o) { o.EnterResult(o.PlanTypedResult(0, 0, 0)); }); };
    const std::vector<State> states{
        {"decided, the winner in the final", [] {}},
        {"decided, the winner in the semi-final only",
         [&] { owned([](TDrawPlayOwner& o) { o.EnterResult(o.PlanTypedResult(4, 0, 0)); }); }},
        {"undecided", undecide},
        {"linked to a match being scored",
         [&] {
             undecide();
             scored = restartFirstMatch();
             legEnd(scored, p[0], 1, p[1], 0);
         }},
        {"decided by its linked match",
         [&] {
             scored = restartFirstMatch();
             legEnd(scored, p[0], 0, p[1], 3);
         }},
        {"an empty side",
         [&] {
             undecide();
             owned([this](TDrawPlayOwner& o) { o.RemoveEntry(p[1], 0, false); });
         }},
        {"against a bye",
         [&] {
             undecide();
             owned([this](TDrawPlayOwner& o) {
                 o.RemoveEntry(p[1], 0, false);
                 o.DropPoolEntry(0, false, kByeId);
             });
         }},
    };
    struct Road {
        const char* name;
        // Plans the change; `store` says whether the answer was yes.
        std::function<void(bool store)> run;
    };
    const auto planned = [&](const std::function<std::function<void()>(TDrawPlayOwner&)>& plan) {
        return [&, plan](bool store) {
            owned([&](TDrawPlayOwner& o) {
                const std::function<void()> carryOut = plan(o);
                if (store && carryOut) carryOut();
            });
        };
    };
    const std::vector<Road> roads{
        {"typed result for the upper side",
         planned([](TDrawPlayOwner& o) {
             auto plan = std::make_shared<TDrawPlayOwner::TResultPlan>(o.PlanTypedResult(0, 3, 0));
             return [&o, plan] { o.EnterResult(*plan); };
         })},
        {"typed result for the lower side",
         planned([](TDrawPlayOwner& o) {
             auto plan = std::make_shared<TDrawPlayOwner::TResultPlan>(o.PlanTypedResult(0, 1, 3));
             return [&o, plan] { o.EnterResult(*plan); };
         })},
        {"restart and a scorer's first leg",
         [&](bool store) {
             owned([&](TDrawPlayOwner& o) { (void)o.PlanRestart(0); });
             if (!store) return;
             const int id = restartFirstMatch();
             legEnd(id, p[0], 0, p[1], 1);
         }},
        {"the scorer's result", [&](bool store) {
             if (store && scored > 0) legEnd(scored, p[0], 3, p[1], 1);
         }},
        {"move the lower side on",
         planned([this](TDrawPlayOwner& o) -> std::function<void()> {
             if (auto plan = o.PlanMoveOn(0, p[1])) {
                 auto kept = std::make_shared<TDrawPlayOwner::TResultPlan>(*plan);
                 return [&o, kept] { o.EnterResult(*kept); };
             }
             return [&o, this] { o.MoveOn(0, p[1]); };
         })},
        {"remove the upper side",
         planned([](TDrawPlayOwner& o) {
             auto plan = std::make_shared<TDrawPlayOwner::TRemovePlan>(o.PlanRemove(0, true));
             return [&o, plan] { o.Remove(*plan); };
         })},
        {"remove the lower side",
         planned([](TDrawPlayOwner& o) {
             auto plan = std::make_shared<TDrawPlayOwner::TRemovePlan>(o.PlanRemove(0, false));
             return [&o, plan] { o.Remove(*plan); };
         })},
        {"remove the upper side, then a pool entry dropped there",
         planned([newcomer](TDrawPlayOwner& o) {
             auto plan = std::make_shared<TDrawPlayOwner::TRemovePlan>(o.PlanRemove(0, true));
             return [&o, plan, newcomer] {
                 o.Remove(*plan);
                 o.DropPoolEntry(0, true, newcomer);
             };
         })},
        {"drop from the pool on the lower side",
         planned([newcomer](TDrawPlayOwner& o) {
             auto plan = std::make_shared<TDrawPlayOwner::TDropPlan>(o.PlanDrop(true, 0, false, newcomer));
             return [&o, plan] { o.Drop(*plan); };
         })},
        {"drop from a round robin on the upper side",
         planned([newcomer](TDrawPlayOwner& o) {
             auto plan = std::make_shared<TDrawPlayOwner::TDropPlan>(o.PlanDrop(false, 0, true, newcomer, 0));
             return [&o, plan] { o.Drop(*plan); };
         })},
        {"add to draw", planned([newcomer](TDrawPlayOwner& o) { return [&o, newcomer] { (void)o.AddEntry(newcomer); }; })},
        {"random draw",
         planned([this](TDrawPlayOwner& o) {
             std::vector<int> entries(p.begin(), p.end());
             std::reverse(entries.begin(), entries.end());
             return [&o, entries] { o.ReplaceFirstRound(entries); };
         })},
        {"remove all players", planned([](TDrawPlayOwner& o) { return [&o] { o.ClearDraw(); }; })},
        {"board and time", planned([](TDrawPlayOwner& o) { return [&o] { o.SetBoardAndTime(0, "4", "19:30"); }; })},
        {"match log delete", [&](bool store) {
             if (scored <= 0) return;
             (void)PlanUnlinkMatch(db, scored);
             if (store) DeleteLoggedMatch(db, scored);
         }},
        {"match import", [&](bool store) {
             if (!store) return;
             const int id = newMatch();
             legEnd(id, p[1], 3, p[0], 2);
             (void)LinkImportedMatch(db, 0, p[1], p[0], id, 3, 2);
         }},
    };
    // Each state is made once and put back before every road: the rows a
    // road may write (the draw, the match log, the legs) as they stood.
    const QStringList kept{QStringLiteral("Draw"), QStringLiteral("Matchlog"), QStringLiteral("SavedLegs")};
    const auto keep = [&] {
        for (const QString& t : kept) {
            ExecSql(db, QStringLiteral("DROP TABLE IF EXISTS temp.Kept%1").arg(t));
            ExecSql(db, QStringLiteral("CREATE TEMP TABLE Kept%1 AS SELECT * FROM main.%1").arg(t));
        }
    };
    const auto putBack = [&] {
        for (const QString& t : kept) {
            ExecSql(db, QStringLiteral("DELETE FROM main.%1").arg(t));
            ExecSql(db, QStringLiteral("INSERT INTO main.%1 SELECT * FROM temp.Kept%1").arg(t));
        }
    };
    for (const State& state : states) {
        ExecSql(db, QStringLiteral("DELETE FROM Draw WHERE PlayerId = ?"), {newcomer});
        scored = 0;
        retype();
        state.make();
        ASSERT_EQ(DrawRuleFaults(db), QStringList()) << state.name;
        keep();
        const QStringList before = stored();
        for (const Road& road : roads) {
            for (const bool store : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1; %2; %3")
                                 .arg(QLatin1String(state.name), QLatin1String(road.name),
                                      store ? QStringLiteral("answered") : QStringLiteral("cancelled"))
                                 .toStdString());
                putBack();
                ASSERT_EQ(stored(), before);
                bool refused = false;
                try {
                    road.run(store);
                } catch (const TDrawChangedError&) {
                    refused = true;
                } catch (const TDrawRefusal&) {
                    refused = true;
                }
                EXPECT_EQ(DrawRuleFaults(db), QStringList());
                if (!store || refused) {
                    EXPECT_EQ(stored(), before) << "a cancelled or refused road stores nothing";
                }
            }
        }
    }
    for (const QString& t : kept) ExecSql(db, QStringLiteral("DROP TABLE IF EXISTS temp.Kept%1").arg(t));
}

// The questions name who leaves each later match and what really changes.
// An entry dropped on the LOSER's side of a decided quarter-final takes the
// result the winner went on with: the winner P0 leaves the semi-final and
// the final, and the loser leaves none. A first result of an undecided box
// whose next place holds an entry placed by hand sends the winner there in
// that entry's place; a result that takes a winner back leaves the box
// without one.
TEST_F(DrawResultTest, TheQuestionsNameWhoLeavesEachLaterMatch) {
    const int club = ScalarSql(db, QStringLiteral("SELECT Team FROM Players WHERE ID = ?"), {p[0]}).toInt();
    const int stand = SeedPlayer(db, QStringLiteral("Stand"), QStringLiteral("In"), {.Team = club});
    {
        TStoredDraw d = LoadStoredDraw(db, tid);
        TDrawPlayOwner owner(*d.Sheet, d.Store, true);
        const TDrawPlayOwner::TDropPlan plan = owner.PlanDrop(true, 0, false, stand);
        EXPECT_EQ(plan.Question, QStringLiteral("Stand In-CL takes the place of P1 X-CL in this match (P0 X-CL v P1 "
                                                "X-CL).\r\n"
                                                "Its result, 3-1, no longer stands and is cleared.\r\n"
                                                "These later matches are cleared:\r\n"
                                                "SF, match 5: P0 X-CL v P2 X-CL, 3-1 (P0 X-CL leaves it)\r\n"
                                                "F, match 7: P0 X-CL v P4 X-CL, 3-1 (P0 X-CL leaves it)\r\n"
                                                "Replace P1 X-CL by Stand In-CL ?"));
    }
    // The first quarter-final undecided, and Stand In placed by hand where
    // its winner goes.
    TStoredDraw d = LoadStoredDraw(db, tid);
    TDrawPlayOwner owner(*d.Sheet, d.Store, true);
    owner.EnterResult(owner.PlanTypedResult(0, 0, 0));
    ExecSql(db, QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId) VALUES (?, 4, 1, ?)"),
            {tid, stand});
    struct Case {
        int legs1, legs2;
        bool hadWinner;
        QString first;
    };
    const Case cases[] = {
        {3, 0, false, QStringLiteral("The new result sends P0 X-CL on to the next match, where Stand In-CL stands now.")},
        {0, 3, true, QStringLiteral("The new result changes the winner of this match: P1 X-CL goes on instead.")},
        {0, 0, true, QStringLiteral("The new result leaves this match without a winner.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        TStoredDraw now = LoadStoredDraw(db, tid);
        TDrawPlayOwner o(*now.Sheet, now.Store, true);
        if (c.hadWinner) o.EnterResult(o.PlanTypedResult(0, 3, 1));
        const TDrawPlayOwner::TResultPlan plan = o.PlanTypedResult(0, c.legs1, c.legs2);
        ASSERT_FALSE(plan.Change.Cleared.empty());
        EXPECT_EQ(plan.Decided, c.hadWinner);
        const QString winner = plan.Change.Winner == p[0] ? plan.Text1 : plan.Change.Winner == p[1] ? plan.Text2 : QString();
        const QString question = ClearedMatchesQuestion(plan.Change.Cleared, dr8, plan.Decided, winner);
        EXPECT_TRUE(question.startsWith(c.first + QStringLiteral(" These later matches are cleared:\r\n")))
            << question.toStdString();
    }
    AllowUnsoundDrawInThisTest("Stand In was placed by hand beside a winner; the case table leaves him there");
}
