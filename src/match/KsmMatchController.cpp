/*
 * Runs a two-sided match on top of two grids whose events call back into it. EnterVisit pushes a
 * snapshot, lets the grid score the visit and then settles whose turn follows; meanwhile
 * ScoreEntered, BeforeLegEnd and FinishLeg gather the credits and the finished leg, which
 * StoreCredits writes as one unit. Two undo stacks, one per side, run parallel to the lists in
 * m_credits, and SideStack records which side each marked entry belongs to. Undo reverses storage
 * first, then the grids, and puts its memory state back when the unit fails. The remaining methods
 * work out leg players, leg records and what follows a match.
 */
#include "match/KsmMatchController.h"

#include "match/drtRules.h"
#include "settings/keys/MatchSettings.h"

// Both grids are held by reference, so they must outlive the controller.
KsmMatchController::KsmMatchController(TScoreGridRules& left, TScoreGridRules& right)
    : m_left(left), m_right(right) {}

void KsmMatchController::ResetMatch() {
    ThrowingSide = msLeft;
    LastSide = msLeft;
    m_left.ResetAll();
    m_right.ResetAll();
    LeftUndoStack.clear();
    RightUndoStack.clear();
    SideStack.clear();
    // Goes together with the stacks: entry n of a credit list belongs to entry n of the same
    // side's undo stack.
    m_credits = {};
    // -1 stands for no waiting correction, because 0 is a valid corrected score.
    m_pendingCorrection = {-1, -1};
    // A leg left over from the previous match would otherwise be written by the next StoreCredits
    // call.
    m_finishedLeg.reset();
    if (OnUndoAvailable) OnUndoAvailable(UndoAvailable());
}

// Judged by the points on the grids, not by the stacks; Undo makes its own check of SideStack.
bool KsmMatchController::UndoAvailable() const { return m_left.TotalPoints > 0 || m_right.TotalPoints > 0; }

bool KsmMatchController::NoVisitInLeg() const { return m_left.TotalInLeg == 0 && m_right.TotalInLeg == 0; }

bool KsmMatchController::LeftOpensLeg() const {
    const bool sets = IsSetPlayType(m_left.GameType);
    // In set play the number counts within the set: at 2-1 in legs the current leg is 4. Otherwise
    // LegNum holds the finished legs, so the current one is LegNum + 1 and the set number stays 0.
    const int legNo = sets ? m_left.LegsWon + m_right.LegsWon + 1 : m_left.LegNum + 1;
    const int setNo = sets ? m_left.SetsWon + m_right.SetsWon + 1 : 0;
    return LeftThrowsNext(legNo, setNo, 0, 0, m_left.StartedMatch);
}

// Flips ThrowingSide alone; the MyTurnToThrow flags of the grids stay as they were, unlike in
// SetThrowingSide.
int KsmMatchController::ToggleThrowingSide() {
    ThrowingSide = ThrowingSide == msLeft ? msRight : msLeft;
    return ThrowingSide;
}

void KsmMatchController::SetThrowingSide(int side) {
    // A value other than msRight counts as left, so ThrowingSide cannot leave its two values.
    ThrowingSide = side == msRight ? msRight : msLeft;
    m_left.MyTurnToThrow = ThrowingSide == msRight;
    m_right.MyTurnToThrow = ThrowingSide == msLeft;
}

void KsmMatchController::RememberSetStart() {
    SetStartLeftId = m_left.PlayerId;
    SetStartRightId = m_right.PlayerId;
}

bool KsmMatchController::SetNotBegun() const {
    if (!IsCountyType(m_left.GameType)) return false;
    // With BestOfSets at 5 and sets at 2-1, three are played and a fourth follows, so the answer
    // depends on the legs and rows being empty. At 0 sets it is still the first set, and at 5
    // nothing follows.
    const int played = m_left.SetsWon + m_right.SetsWon;
    return played > 0 && played < m_left.BestOfSets && m_left.LegsWon == 0 && m_right.LegsWon == 0 &&
           m_left.CurrentPos == 0 && m_right.CurrentPos == 0;
}

void KsmMatchController::ReadSoundPrefixes() {
    ScorePrefix = ksm::setting::ScorePrefix.read();
    RestPrefix = ksm::setting::RestPrefix.read();
    LegEndPrefix = ksm::setting::LegEndPrefix.read();
    SetEndPrefix = ksm::setting::SetEndPrefix.read();
    MatchEndPrefix = ksm::setting::MatchEndPrefix.read();
}

// ---- score entry and undo -------------------------------------------------------

bool KsmMatchController::MatchOver() const { return m_left.MatchOver || m_right.MatchOver; }

KsmMatchController::TVisitResult KsmMatchController::EnterVisit(int score) {
    TVisitResult r;
    // A won match takes no visit: it would open a leg after the last one
    // and credit its points to the stored figures. Undo still reopens it.
    if (MatchOver()) return r;
    // Kept in a local because ThrowingSide may be changed before the failed checkout below has to
    // give the turn back.
    const int side = ThrowingSide;
    // The snapshot must be taken before the grid scores, so that it holds the state before the
    // visit. The new entry also has to be on the stack by then, as the credits stored during
    // EnterScore are attached to the top entry.
    PushUndo(side, true);
    // Cleared for each visit, so that a failure found after EnterScore belongs to this one.
    LegEndFailed = false;
    // Tells ScoreEntered that the score is a new visit to credit at once, not the new value of a
    // corrected row.
    m_entering = true;
    r.accepted = Grid(side).EnterScore(score, 3, false, -1);
    m_entering = false;
    // A leg its checkout did not store (no credit reached the store) is
    // stored now, before anything follows the visit.
    if (m_finishedLeg) StoreCredits(side, {}, {});
    if (OnUndoAvailable) OnUndoAvailable(UndoAvailable());
    if ((m_left.GameShot || m_right.GameShot) && LegEndFailed) {
        // The leg could not be stored: the checkout is taken back whole (the
        // grids before it, its credits), so the same side enters it again.
        LegEndFailed = false;
        // Nothing of the leg end is asked: its checkout is taken back.
        m_left.DropLegEndAsks();
        m_right.DropLegEndAsks();
        // The leg end has raised LegNum above the snapshot's, so UndoLParam yields 2 or 3 and both
        // grids go back. This branch returns only when that undo was stored; otherwise the code
        // below goes on to the next leg.
        if (Undo(UndoLParam())) {
            m_left.GameShot = m_right.GameShot = false;
            ThrowingSide = side;
            r.accepted = false;
            return r;
        }
    }
    if (m_left.GameShot || m_right.GameShot) {
        r.legEnded = true;
        m_left.GameShot = m_right.GameShot = false;
        const bool sets = IsSetPlayType(m_left.GameType);
        if (sets) m_left.SetOver = m_right.SetOver = false;
        // The finished leg is already counted in LegsWon here: at 2-1 the opener of leg 4 is
        // looked up.
        const int legNo = m_left.LegsWon + m_right.LegsWon + 1;
        const int setNo = sets ? m_left.SetsWon + m_right.SetsWon + 1 : 0;
        // The opener of the next leg, as a resume there finds it.
        SetThrowingSide(LeftStartsLeg(legNo, setNo, m_left.StartedMatch) ? msLeft : msRight);
        m_left.NewLeg();
        m_right.NewLeg();
        return r;
    }
    // Also called after a refused visit, with the side unchanged, so that both MyTurnToThrow flags
    // are rewritten to agree with it.
    SetThrowingSide(r.accepted ? (ThrowingSide == msLeft ? msRight : msLeft) : ThrowingSide);
    return r;
}

// A leg end pushes two snapshots, one per side, but only the thrower's carries a marker. One
// SideStack entry therefore stands for the whole visit, and one Undo call can reverse it.
void KsmMatchController::PushUndo(int side, bool marker) {
    TUndo u;
    Grid(side).SaveUndo(u);
    (side == msRight ? RightUndoStack : LeftUndoStack).append(u);
    TopCreditsOf(side);  // an empty list for the new entry
    if (!marker) return;
    SideStack.append(side == msRight);
    LastSide = side == msRight ? msRight : msLeft;
}

int KsmMatchController::UndoLParam() const {
    const QList<TUndo>& stack = LastSide == msRight ? RightUndoStack : LeftUndoStack;
    // Example: LastSide is right (1), its top snapshot has LegNum 3 and the grid now has 4, so the
    // result is 1 + 2 = 3.
    const bool beforeLegEnd = !stack.isEmpty() && stack.last().LegNum < Grid(LastSide).LegNum;
    return LastSide + (beforeLegEnd ? 2 : 0);
}

QVector<TStatsCredit>* KsmMatchController::TopCreditsOf(int side) {
    const QList<TUndo>& stack = side == msRight ? RightUndoStack : LeftUndoStack;
    QList<QVector<TStatsCredit>>& credits = m_credits[side == msRight ? 1 : 0];
    // Adds empty lists for new undo entries or cuts off lists whose entries are gone. The returned
    // pointer refers into this list and must not be kept across a later change of it.
    credits.resize(stack.size());
    return credits.isEmpty() ? nullptr : &credits.last();
}

QVector<TStatsCredit> KsmMatchController::TopCredits(int side) const {
    const QList<TUndo>& stack = side == msRight ? RightUndoStack : LeftUndoStack;
    const QList<QVector<TStatsCredit>>& credits = m_credits[side == msRight ? 1 : 0];
    // Being const, this cannot bring the lengths into step; on a mismatch it returns nothing
    // rather than the credits of a different entry.
    return stack.isEmpty() || credits.size() != stack.size() ? QVector<TStatsCredit>{} : credits.last();
}

// Each figure goes to the top entry of its own side. After a checkout visit both sides have a
// fresh entry, so an undo with 2 or 3 finds the winner's and the loser's figures. A side with an
// empty stack keeps nothing.
void KsmMatchController::KeepLegCredits(const QVector<TStatsCredit>& credits) {
    for (const TStatsCredit& c : credits)
        if (QVector<TStatsCredit>* top = TopCreditsOf(c.Side == ssRight ? msRight : msLeft)) top->append(c);
}

void KsmMatchController::RestoreTop(int side, bool counted) {
    QList<TUndo>& stack = side == msRight ? RightUndoStack : LeftUndoStack;
    if (stack.isEmpty()) return;
    // Brings the credit lists to the stack's length first, so that removeLast drops the list of
    // this very entry and has one to drop.
    TopCreditsOf(side);
    m_credits[side == msRight ? 1 : 0].removeLast();
    const TUndo u = stack.takeLast();
    Grid(side).Undo(u, counted);
}

bool KsmMatchController::Undo(int lParam) {
    if (SideStack.isEmpty()) return false;
    const bool intoPreviousLeg = lParam == 2 || lParam == 3;
    const int matchId = m_left.MatchId;
    // LegNum already counts the last finished leg: with three legs finished DeleteLegsFrom gets 3,
    // the leg being reopened.
    const int legNum = m_left.LegNum;

    // The credits the restored entries caused, taken back as one list.
    QVector<TStatsCredit> credits;
    if (lParam >= 0 && lParam <= 3) {
        // 0 selects the left side, 1 the right, 2 and 3 both. The credits must be copied here,
        // since RestoreTop removes their lists.
        const bool left = lParam != 1;
        const bool right = lParam != 0;
        if (left) credits += TopCredits(msLeft);
        if (right) credits += TopCredits(msRight);
    }

    // What a failed unit puts back.
    TUndo leftBefore, rightBefore;
    m_left.SaveUndo(leftBefore);
    m_right.SaveUndo(rightBefore);
    const QList<TUndo> leftStack = LeftUndoStack, rightStack = RightUndoStack;
    const QList<bool> sideStack = SideStack;
    const int lastSide = LastSide;
    const auto creditsBefore = m_credits;
    // Turns true just before the first change in memory, so a unit that stops earlier, at the
    // deletion or the statistics, leaves putBack nothing to do.
    bool restored = false;
    const auto putBack = [&] {
        if (!restored) return;
        m_left.PutBack(leftBefore);
        m_right.PutBack(rightBefore);
        LeftUndoStack = leftStack;
        RightUndoStack = rightStack;
        SideStack = sideStack;
        LastSide = lastSide;
        m_credits = creditsBefore;
    };

    const std::function<bool()> work = [&] {
        // The stored rows go first: when they cannot be deleted the grids
        // stay in the leg those rows belong to.
        if (intoPreviousLeg && DeleteLegsFrom && !DeleteLegsFrom(matchId, legNum)) return false;
        if (TakeBackCredits && !credits.isEmpty()) TakeBackCredits(matchId, credits);
        restored = true;
        SideStack.removeLast();
        // When the last marker is gone LastSide keeps its value.
        if (!SideStack.isEmpty()) LastSide = SideStack.last() ? msRight : msLeft;
        switch (lParam) {
        case 0: RestoreTop(msLeft, true); break;
        case 1: RestoreTop(msRight, true); break;
        // The left side won the leg: its entry came from EnterVisit, the right side's from
        // BeforeLegEnd. Both are restored, though one marker was popped, and only the left one as
        // counted.
        case 2:
            RestoreTop(msLeft, true);
            RestoreTop(msRight, false);
            break;
        case 3:
            RestoreTop(msRight, true);
            RestoreTop(msLeft, false);
            break;
        default: break;
        }
        // Has to follow the restoring above, because the restore point is written from the grids.
        if (WriteRestorePoint) WriteRestorePoint();
        return true;
    };
    bool stored = false;
    try {
        // RunAsOne can report failure or throw after work has already changed the grids and
        // stacks; both ways out go through putBack.
        stored = RunAsOne ? RunAsOne(work) : work();
    } catch (...) {
        putBack();
        throw;
    }
    if (!stored) {
        putBack();
        return false;
    }
    // A score still waiting for its row may refer to a row the undo has just removed.
    m_pendingCorrection = {-1, -1};
    if (OnUndoAvailable) OnUndoAvailable(UndoAvailable());
    if (OnUndone) OnUndone(intoPreviousLeg);
    return true;
}

int KsmMatchController::CreditedPlayer(int side, int row, bool checkout) const {
    const TScoreGridRules& g = Grid(side);
    // The play order may have moved on to the next leg by the time a checkout is credited, so the
    // order saved by BeforeLegEnd is used.
    if (checkout) return CheckoutPlayer(side, m_finishedOrder);
    if (g.GameType == gtTeam || g.GameType == gtSixNations) {
        // Without a bound PlayOrderNumbers the pair is 0 and 0, the same as in a deciding leg, and
        // PairPlayer1 is credited.
        const std::pair<int, int> order = PlayOrderNumbers ? PlayOrderNumbers() : std::pair<int, int>{0, 0};
        if (order.first == 0 && order.second == 0) return g.PairPlayer1;
        const bool left = side != msRight;
        return TeamPlayer ? TeamPlayer(left ? order.first : order.second, left) : 0;
    }
    if (g.MatchType == mtDoubles) return row % 2 == 0 ? g.PairPlayer1 : g.PairPlayer2;
    return g.PlayerId;
}

int KsmMatchController::CheckoutPlayer(int side, std::pair<int, int> order) const {
    const TScoreGridRules& g = Grid(side);
    if (g.GameType == gtTeam || g.GameType == gtSixNations) {
        if (order.first == 0 && order.second == 0) return g.PairPlayer1;
        const bool left = side != msRight;
        return TeamPlayer ? TeamPlayer(left ? order.first : order.second, left) : 0;
    }
    if (g.MatchType == mtDoubles) return g.PairPlayer1;
    return g.PlayerId;
}

void KsmMatchController::Credit(int side, int playerId, int score, int darts, bool adjustGridCounter) {
    // A credit that was not stored is not remembered either, or a later undo would subtract
    // something the statistics never received.
    if (!RecordVisit || !RecordVisit(Grid(side), playerId, score, darts, adjustGridCounter)) return;
    if (QVector<TStatsCredit>* top = TopCreditsOf(side)) {
        TStatsCredit c;
        c.Side = side == msRight ? ssRight : ssLeft;
        c.PlayerId = playerId;
        c.Score = score;
        c.Deror = darts;
        top->append(c);
    }
}

// Entry i of adjustGridCounter belongs to entry i of credits, so both lists must have the same
// length. Both are empty when EnterVisit stores a leg that no credit carried along.
void KsmMatchController::StoreCredits(int side, const QVector<TStatsCredit>& credits,
                                      const QVector<bool>& adjustGridCounter) {
    std::optional<TLegEndRecord> leg;
    // Takes the record out before anything is stored, so one leg is handed to storage once, even
    // when the unit fails or throws.
    leg.swap(m_finishedLeg);
    // With no leg to store and one of the two hooks unbound there is nothing to bundle: each
    // credit goes through RecordVisit by itself.
    const bool alone = !VisitRestorePoint || !StoreVisit;
    if (!leg && alone) {
        for (qsizetype i = 0; i < credits.size(); ++i)
            Credit(side, credits[i].PlayerId, credits[i].Score, credits[i].Deror, adjustGridCounter[i]);
        return;
    }
    QVector<TLegStatsEntry> legCredits;
    const std::function<bool()> work = [&] {
        // The leg's figures go first, as a leg end has always stored them
        // before its checkout's credit.
        if (leg && StoreLeg) legCredits = StoreLeg(*leg);
        if (StoreVisit)
            for (qsizetype i = 0; i < credits.size(); ++i)
                StoreVisit(Grid(side), credits[i].PlayerId, credits[i].Score, credits[i].Deror,
                           adjustGridCounter[i]);
        // Last in the unit, so that the restore point is written after the leg and the credits it
        // has to agree with.
        if (VisitRestorePoint) VisitRestorePoint();
        return true;
    };
    // Kept only once stored: an undo must never take back a credit that a
    // failed unit rolled back.
    bool stored = false;
    try {
        stored = RunAsOne ? RunAsOne(work) : work();
    } catch (...) {
        if (leg) LegEndFailed = true;
        throw;
    }
    if (!stored) {
        // EnterVisit reads this flag to take the checkout back; a failed unit without a leg does
        // not set it.
        if (leg) LegEndFailed = true;
        return;
    }
    if (leg) KeepLegCredits(legCredits);
    // With StoreVisit bound the credits were stored inside the unit and are now just remembered.
    // Otherwise they are recorded one by one here, after the leg's unit has succeeded.
    if (StoreVisit) {
        if (QVector<TStatsCredit>* top = TopCreditsOf(side)) top->append(credits);
    } else {
        for (qsizetype i = 0; i < credits.size(); ++i)
            Credit(side, credits[i].PlayerId, credits[i].Score, credits[i].Deror, adjustGridCounter[i]);
    }
    if (leg && OnLegStored) OnLegStored();
}

void KsmMatchController::ScoreEntered(int side, int score) {
    const size_t s = side == msRight ? 1 : 0;
    if (!m_entering) {
        // The row and the replaced score are not known yet; CorrectedScore brings them and picks
        // this value up.
        m_pendingCorrection[s] = score;
        return;
    }
    const TScoreGridRules& g = Grid(side);
    const bool checkout = g.GameShot;
    TStatsCredit c;
    c.Side = side == msRight ? ssRight : ssLeft;
    // The grid has already moved to the next row, so the visit's row is CurrentPos - 1: after the
    // first visit CurrentPos is 1 and row 0 is credited. For a checkout the row plays no part.
    c.PlayerId = CreditedPlayer(side, checkout ? 0 : g.CurrentPos - 1, checkout);
    c.Score = score;
    c.Deror = 3;
    StoreCredits(side, {c}, {true});
}

void KsmMatchController::CorrectedScore(int side, int oldScore, int playerId, int row) {
    const size_t s = side == msRight ? 1 : 0;
    const TScoreGridRules& g = Grid(side);
    const bool singles = g.MatchType == mtSingles && g.GameType != gtTeam && g.GameType != gtSixNations;
    TStatsCredit taken;
    taken.Side = side == msRight ? ssRight : ssLeft;
    taken.PlayerId = singles ? playerId : CreditedPlayer(side, row, false);
    // Changing 60 to 100 gives two credits, -60 with -3 darts and 100 with 3 darts: 40 points more
    // and no change in darts. Without a waiting score only the first is stored.
    taken.Score = -oldScore;
    taken.Deror = -3;
    QVector<TStatsCredit> credits{taken};
    QVector<bool> adjust{false};
    if (m_pendingCorrection[s] >= 0) {
        TStatsCredit given = taken;
        given.Score = m_pendingCorrection[s];
        given.Deror = 3;
        credits.append(given);
        adjust.append(true);
    }
    // Cleared before storing, so that an exception cannot leave the old score behind for the next
    // correction.
    m_pendingCorrection[s] = -1;
    StoreCredits(side, credits, adjust);
}

void KsmMatchController::NoScore() {
    if (!SideStack.isEmpty()) LastSide = SideStack.last() ? msRight : msLeft;
}

void KsmMatchController::BeforeLegEnd(int side) {
    // During a visit the winner's snapshot is already on its stack from EnterVisit; this adds the
    // opponent's, so that an undo can bring both grids back into the leg.
    PushUndo(side == msRight ? msLeft : msRight, false);
    m_finishedOrder = PlayOrderNumbers ? PlayOrderNumbers() : std::pair<int, int>{0, 0};
}

void KsmMatchController::FinishLeg(const TLegEndRecord& leg) { m_finishedLeg = leg; }

void KsmMatchController::AskLegEndQuestions() {
    if (LegEndFailed) {
        // The leg was not stored: its boxes have nothing to say.
        m_left.DropLegEndAsks();
        m_right.DropLegEndAsks();
        return;
    }
    bool turnedOn = false;
    // The call stands before the "or", so the second grid's questions are asked even when the
    // first has already turned the tie-break on.
    for (TScoreGridRules* g : {&m_left, &m_right})
        if (g->LegEndAsksPending()) turnedOn = g->AskLegEndQuestions() || turnedOn;
    if (turnedOn) StoreTieBreak();
}

void KsmMatchController::AskDueTieBreak() {
    if (m_left.TieBreakQuestionDue() && m_left.AskTieBreak()) StoreTieBreak();
}

void KsmMatchController::StoreTieBreak() {
    if (!WriteRestorePoint) return;
    const std::function<bool()> work = [this] {
        WriteRestorePoint();
        return true;
    };
    if (RunAsOne)
        RunAsOne(work);
    else
        work();
}

// ---- leg and match end ------------------------------------------------------------

std::pair<int, int> KsmMatchController::LegWinnerPlayers(int side) const {
    return LegPlayers(side, Grid(side).Row(), Grid(side).LegNum, m_finishedOrder);
}

std::pair<int, int> KsmMatchController::LegPlayers(int side, int row, int legNum, std::pair<int, int> order) const {
    const TScoreGridRules& g = Grid(side);
    if (g.GameType != gtTeam && g.GameType != gtSixNations && g.MatchType == mtDoubles) {
        // A checkout in row 4 puts PairPlayer1 first, one in row 5 PairPlayer2. Both ids belong to
        // the winning pair; LegStats adds the losers itself.
        const bool first = row % 2 == 0;
        return first ? std::pair<int, int>{g.PairPlayer1, g.PairPlayer2} : std::pair<int, int>{g.PairPlayer2, g.PairPlayer1};
    }
    // The leg end has already counted the finished leg in LegNum.
    if (g.GameType == gtTeam && g.BestOfLegs > 0 && legNum == g.BestOfLegs) {
        const std::pair<int, int> stored = DecidingLegPlayers ? DecidingLegPlayers() : std::pair<int, int>{0, 0};
        if (stored.first == 0 && stored.second == 0) return {g.PairPlayer1, g.PairPlayer2};
        // The stored pair is left first. For a leg won by the right side {11, 22} becomes {22,
        // 11}, so that the winner comes first.
        return side == msRight ? std::pair<int, int>{stored.second, stored.first} : stored;
    }
    const int other = side == msRight ? msLeft : msRight;
    return {CheckoutPlayer(side, order), CheckoutPlayer(other, order)};
}

QVector<TLegStatsEntry> KsmMatchController::LegStats(int side, int row, int legNum, std::pair<int, int> order,
                                                     int darts, int outshot) const {
    const TScoreGridRules& winner = Grid(side);
    const TScoreGridRules& loser = Grid(side == msRight ? msLeft : msRight);
    const TScoreside winnerSide = side == msRight ? ssRight : ssLeft;
    const bool teamLeg = winner.GameType == gtTeam || winner.GameType == gtSixNations;
    const std::pair<int, int> players = LegPlayers(side, row, legNum, order);
    if (!teamLeg && winner.MatchType == mtDoubles)
        return PairsLegStats(winnerSide, players.first, players.second, winner.PairPlayer1, loser.PairPlayer1,
                             loser.PairPlayer2, darts, outshot);
    return SinglesLegStats(winnerSide, players.first, players.second, darts, outshot);
}

TLegEndRecord KsmMatchController::LegEndRecord(int side, int matchId, int darts, int outshot, int format,
                                               const QDateTime& date, const TBackupRec& own, const TBackupRec& opp,
                                               TLegCredits credits) const {
    const TScoreGridRules& winner = Grid(side);
    const bool teamLeg = winner.GameType == gtTeam || winner.GameType == gtSixNations;
    // With lcSinglesOnly a pairs or team leg leaves Stats empty, while the rest of the record is
    // still filled in.
    const bool credited = credits == lcEveryLeg || (!teamLeg && winner.MatchType == mtSingles);

    TLegEndRecord leg;
    if (credited) leg.Stats = LegStats(side, winner.Row(), winner.LegNum, m_finishedOrder, darts, outshot);
    leg.OutPlayerId = teamLeg && credits == lcEveryLeg ? LegWinnerPlayers(side).first : winner.PlayerId;
    leg.MatchId = matchId;
    leg.Deror = darts;
    leg.Outshot = outshot;
    leg.LegFormat = format;
    leg.MatchType = winner.MatchType;
    leg.PlayerType = winner.PlayerType;
    // The leg number comes from the winner's snapshot, not from the grid, so own must be the
    // winner's and opp the loser's.
    leg.LegNum = own.FLegNum;
    leg.TheDate = date;
    leg.Winner = own;
    leg.Loser = opp;
    return leg;
}

int KsmMatchController::PlayOrderLeg() const {
    const int next = m_left.LegNum + 1;
    switch (m_left.GameType) {
    // In a best of 9 the eighth leg (LegNum 7) returns 8, the ninth returns 0.
    case gtTeam: return next < m_left.BestOfLegs ? next : 0;
    case gtSixNations: {
        if (TScoreGridRules::SixNationsFixedLegs(m_left.PlayerType) < next) return 0;
        const int need = m_left.LegsToWin();
        // With BestOfLegs at 0 no side can have decided the match, and the fixed number of legs is
        // the one limit.
        const bool decided = m_left.BestOfLegs > 0 && (m_left.LegsWon >= need || m_right.LegsWon >= need);
        return decided ? 0 : next;
    }
    default: return 0;
    }
}

bool KsmMatchController::CountyPlayersChange(int setsPlayed) const {
    // After the last set (or beyond it) the players stay.
    return setsPlayed < m_left.BestOfSets;
}

bool KsmMatchController::FinalLegNotice() const {
    if (!BullNotice || m_left.GameType != gtLegMatch || m_left.BestOfLegs <= 0) return false;
    // In a best of 9 this holds at 4-4, since 4 + 4 + 1 = 9. An even BestOfLegs can never satisfy
    // both conditions, as a level score plus one is odd.
    return m_left.LegsWon == m_right.LegsWon && m_left.BestOfLegs == m_left.LegsWon + m_right.LegsWon + 1;
}

QString KsmMatchController::AppendDartsHistory(const QString& history, int darts) {
    // Splitting an empty string would yield one empty element and the result would start with a
    // comma, hence the separate case.
    QStringList values = history.isEmpty() ? QStringList{} : history.split(QLatin1Char(','));
    values << QString::number(darts);
    constexpr int kKept = 39;
    // With 40 values mid(1) drops the oldest and leaves 39.
    if (values.size() > kKept) values = values.mid(values.size() - kKept);
    return values.join(QLatin1Char(','));
}

QString KsmMatchController::DropLastDarts(const QString& history) {
    const qsizetype comma = history.lastIndexOf(QLatin1Char(','));
    // "15,18,21" becomes "15,18"; a single count or an empty history gives an empty string.
    return comma < 0 ? QString() : history.left(comma);
}

KsmMatchController::TMatchEndShow KsmMatchController::MatchEndShow(bool registerDoubles, bool doublesBoxOpen,
                                                                   bool showStats, TGameType type) {
    // Tested before the type, so an open box holds back the message of a county match as well.
    if (registerDoubles && doublesBoxOpen) return mesWaitForBox;
    return showStats && type != gtCounty ? mesBoard : mesMessage;
}
