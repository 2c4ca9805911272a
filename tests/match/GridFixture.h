/*
 * Gives match tests a linked pair of rule grids and short helpers that play whole legs on them.
 * SetUp joins the grids and hooks their events; a test then sets the format, for instance with
 * QuickLegs, before Play or WinLeg enters scores. Both sides write to one log in the order the
 * events are raised, so a test can check the sequence across the grids, and Events and Milestones
 * return filtered copies of it.
 */
#pragma once
// Two score grids of one match, linked as opponents, with every event they
// raise written to a log ("L:LegEnd", "R:SetEnd 7 3", ...).

#include "match/ScGridRules.h"
#include "support/TestEnv.h"

#include <QStringList>

class GridPairTest : public KsmTestBase {
protected:
    TScoreGridRules L, R;
    QStringList log;
    // Both lists grow together in the OnLegEnd handler, so the same index in each belongs to the
    // same leg end, whichever grid raised it.
    QList<TBackupRec> legEndOwn, legEndOpp;

    void SetUp() override {
        KsmTestBase::SetUp();
        // The link is set from each side, as each grid is told of its own opponent.
        L.SetOpponentGrid(&R);
        R.SetOpponentGrid(&L);
        Hook(L, QStringLiteral("L"));
        Hook(R, QStringLiteral("R"));
    }

    void Hook(TScoreGridRules& g, const QString& side) {
        // side is captured by value because the handlers run long after Hook has returned and its
        // argument is gone.
        auto add = [this, side](const QString& what) { log << side + QLatin1Char(':') + what; };
        g.OnScoreEntered = [add](TScoreGridRules&, int s) { add(QStringLiteral("ScoreEntered %1").arg(s)); };
        g.OnScoreDone = [add](TScoreGridRules&, int s) { add(QStringLiteral("ScoreDone %1").arg(s)); };
        g.OnNoScore = [add](TScoreGridRules&) { add(QStringLiteral("NoScore")); };
        g.OnCorrectedScore = [add](TScoreGridRules&, int s, int id, int row) {
            add(QStringLiteral("CorrectedScore %1 %2 %3").arg(s).arg(id).arg(row));
        };
        g.OnDartsUsedShow = [add](TScoreGridRules&) { add(QStringLiteral("DartsUsedShow")); };
        g.OnBeforeLegEnd = [add](TScoreGridRules&) { add(QStringLiteral("BeforeLegEnd")); };
        g.OnLegEnd = [this, add](TScoreGridRules&, int, int, int dart, int outshot, int, const QDateTime&,
                                 const TBackupRec& own, const TBackupRec& opp) {
            add(QStringLiteral("LegEnd %1 %2").arg(dart).arg(outshot));
            legEndOwn << own;
            legEndOpp << opp;
        };
        g.OnSetEnd = [add](TScoreGridRules&, int id, int match) { add(QStringLiteral("SetEnd %1 %2").arg(id).arg(match)); };
        g.OnMatchEnd = [add](TScoreGridRules&, int match) { add(QStringLiteral("MatchEnd %1").arg(match)); };
        g.OnSetTiebreak = [add](TScoreGridRules&) { add(QStringLiteral("SetTiebreak")); };
        g.OnRejectTieBreak = [add](TScoreGridRules&) { add(QStringLiteral("RejectTieBreak")); };
        g.OnTeamTieBreak = [add](TScoreGridRules&) { add(QStringLiteral("TeamTieBreak")); };
        g.OnChangeCountyplayer = [add](TScoreGridRules&, int n) { add(QStringLiteral("ChangeCountyplayer %1").arg(n)); };
        g.OnUndo = [add](TScoreGridRules&) { add(QStringLiteral("Undo")); };
        g.OnAfterUndo = [add](TScoreGridRules&, const TUndo&, const TUndo&) { add(QStringLiteral("AfterUndo")); };
    }

    // Both sides play legs from 101 with computer darts (no darts question).
    void QuickLegs(TGameType type, int bestOfLegs, int bestOfSets = 0) {
        // Each grid keeps its own settings, so both must get the same ones.
        for (TScoreGridRules* g : {&L, &R}) {
            g->GameType = type;
            g->BestOfLegs = bestOfLegs;
            g->BestOfSets = bestOfSets;
            g->AutoplayOn = true;
            g->SetGameFormat(101);
        }
    }

    // The loser scores 20, then the winner checks out the 101 in one visit.
    void WinLeg(char side) {
        TScoreGridRules& w = side == 'L' ? L : R;
        TScoreGridRules& l = side == 'L' ? R : L;
        // A failed ASSERT leaves only WinLeg; Play still goes on with the next letter.
        ASSERT_TRUE(l.EnterScore(20, 3, false, -1));
        // The score is read from the grid at this moment, so it is 101 for a winner who has not
        // yet scored in the leg.
        ASSERT_TRUE(w.EnterScore(w.PointsLeft, 3, false, -1));
    }
    void Play(const char* sides) {
        // "LRL" gives the first and third leg to the left grid and the second to the right.
        for (const char* c = sides; *c; ++c) WinLeg(*c);
    }

    // The log entries of one kind ("MatchEnd", "LegEnd", ...).
    QStringList Events(const QString& kind) const {
        QStringList out;
        // mid(2) skips the side and the colon. As the match is at the start, "LegEnd" finds
        // "L:LegEnd 3 101" but not "L:BeforeLegEnd".
        for (const QString& e : log)
            if (e.mid(2).startsWith(kind)) out << e;
        return out;
    }
    // The log without the per-visit score events.
    QStringList Milestones() const {
        QStringList out;
        // This drops the loser's 20 of WinLeg; the winner's "ScoreEntered 101" stays in the
        // result.
        for (const QString& e : log)
            if (!e.contains(QStringLiteral("ScoreEntered 20")) && !e.contains(QStringLiteral("ScoreDone 20")))
                out << e;
        return out;
    }
};

// The grid's state as a backup record, to compare two moments of a leg.
inline TBackupRec Snapshot(const TScoreGridRules& g) {
    TBackupRec r;
    TScoreGridRules::SaveToBackup(g, r);
    return r;
}
