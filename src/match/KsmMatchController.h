#pragma once
// The state of one X01 match scored on two grids, without any widget: whose
// visit comes next, the undo stacks, the F-key presets, the sound names and
// prefixes, the sides' names and team entries and the switches of the match.
// The scoring window and the test scorer bind it to their own display; the
// grids' events are bound here as the match needs them.

#include "match/KsmLegEndRecord.h"
#include "match/KsmStatsCredit.h"
#include "match/ScGridRules.h"

#include <QList>
#include <QStringList>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TKsmTeamData;
class TKsmTeamOrder;

enum TMatchSide { msLeft = 0, msRight = 1 };

class KsmMatchController {
public:
    KsmMatchController(TScoreGridRules& left, TScoreGridRules& right);
    KsmMatchController(const KsmMatchController&) = delete;
    KsmMatchController& operator=(const KsmMatchController&) = delete;

    TScoreGridRules& Left() const { return m_left; }
    TScoreGridRules& Right() const { return m_right; }
    TScoreGridRules& Grid(int side) const { return side == msRight ? m_right : m_left; }

    // ---- state ----------------------------------------------------------------
    int ThrowingSide = msLeft;  // the side whose visit is entered next
    int LastSide = msLeft;      // top of SideStack
    QList<TUndo> LeftUndoStack, RightUndoStack;
    QList<bool> SideStack;      // false left, true right; last on top
    QString MatchTitle = QStringLiteral("Player A v Player B");

    std::array<QString, 12> FKeyScores, ShiftFKeyScores;

    QString ScorePrefix = QStringLiteral("an_");
    QString RestPrefix = QStringLiteral("yr_");
    QString LegEndPrefix = QStringLiteral("gl_");
    QString SetEndPrefix = QStringLiteral("gls_");
    QString MatchEndPrefix = QStringLiteral("gsm");
    bool SoundFilesFound = false;
    bool SoundOn = false;
    bool UseSpeech = false;
    QString LeftSoundName = QStringLiteral("Player1");
    QString RightSoundName = QStringLiteral("Player2");
    QString LeftFullName, RightFullName;

    bool ComputerActive = false;
    bool RegisterDoubles = false;
    bool BullNotice = false;
    int DoubleHits = 0;
    int ImportDarts = -1;  // darts at the checkout of a replayed score line; -1 none
    int SetStartLeftId = 0, SetStartRightId = 0;
    bool LiveScoring = false;
    // Set when the finished leg could not be stored with its checkout visit:
    // the match end shows nothing and EnterVisit takes the checkout back.
    bool LegEndFailed = false;

    // Team, six-nations and county entries and the play order; owned by the
    // match and freed with it.
    std::shared_ptr<TKsmTeamData> LeftTeam, RightTeam;
    std::shared_ptr<TKsmTeamData> LeftCountyTeam, RightCountyTeam;
    std::shared_ptr<TKsmTeamOrder> PlayOrder;

    // Raised when whether an undo is possible may have changed (the window
    // tells the main window).
    std::function<void(bool available)> OnUndoAvailable;

    // Raised after an undo has been stored and the grids restored; true when
    // it stepped back into the previous leg.
    std::function<void(bool intoPreviousLeg)> OnUndone;

    // ---- what the match needs from the stores (bound by the window) -------------
    // Credits one visit (Score points, Darts darts; both negative take a visit
    // back) to PlayerId in the match statistics of the grid's match. With
    // AdjustGridCounter an undone ton, ton-plus or maximum also leaves the
    // grid's own counter; a correction passes false (the grid has already
    // taken the replaced score off its counters). False when nothing was
    // stored (the error has been shown).
    std::function<bool(TScoreGridRules& grid, int playerId, int score, int darts, bool adjustGridCounter)>
        RecordVisit;
    // The same credit as part of a larger unit: throws when it cannot be
    // stored (the unit then fails whole and says why once it has ended).
    std::function<void(TScoreGridRules& grid, int playerId, int score, int darts, bool adjustGridCounter)>
        StoreVisit;
    // The match's restore point, written in the same unit as each visit's
    // credit and each correction's (one commit for the whole visit); throws
    // when it cannot. Unbound, the credits are stored alone and the window
    // writes its restore point itself.
    std::function<void()> VisitRestorePoint;
    // Stores a finished leg (its leg figures, the checkout row, both
    // SavedLegs rows and the match score) inside the unit it is called in;
    // hands back the leg figures as they were credited. Throws when it cannot.
    std::function<QVector<TLegStatsEntry>(const TLegEndRecord& leg)> StoreLeg;
    // Raised once a finished leg is stored with its checkout visit and the
    // restore point (never after a unit that failed).
    std::function<void()> OnLegStored;
    // Deletes the stored rows of leg LegNum and every later leg of the match;
    // false when nothing could be deleted.
    std::function<bool(int matchId, int legNum)> DeleteLegsFrom;
    // Takes the credits of undone entries back from the match statistics
    // (the last first); throws when they cannot be.
    std::function<void(int matchId, const QVector<TStatsCredit>& credits)> TakeBackCredits;
    // Rewrites the match's restore point from the grids; throws when it cannot.
    std::function<void()> WriteRestorePoint;
    // Runs `work` as one unit of storage: everything it stores stays when it
    // returns true, nothing when it returns false or fails (the failure is
    // shown). Returns whether the unit was stored. Unbound, the work runs as
    // it is.
    std::function<bool(const std::function<bool()>& work)> RunAsOne;
    // The play order of the current leg of a team match: the left and the
    // right side's player numbers (1-based, both 0 in the deciding leg).
    std::function<std::pair<int, int>()> PlayOrderNumbers;
    // The player id of a side's team player by number; 0 when there is none.
    std::function<int(int number, bool left)> TeamPlayer;
    // The deciding-leg players stored with a team match: the left and the
    // right team's player ids (both 0 when none are stored).
    std::function<std::pair<int, int>()> DecidingLegPlayers;

    // ---- operations -------------------------------------------------------------
    // Left to throw, LastSide left, both grids reset, the stacks emptied;
    // then OnUndoAvailable.
    void ResetMatch();
    // Whether either grid holds points of the match.
    bool UndoAvailable() const;
    // No visit scored in the current leg on either side.
    bool NoVisitInLeg() const;
    // Whether the left side opens the current leg.
    bool LeftOpensLeg() const;
    // The other side of ThrowingSide becomes the thrower; returns it.
    int ToggleThrowingSide();
    // `side` throws next: ThrowingSide, and each grid's MyTurnToThrow as a
    // visit leaves it (set on the side that has just thrown, so that a leg's
    // stored rows say the same whether or not the match was resumed).
    void SetThrowingSide(int side);
    // Both sides' player ids as the ids at the start of the set.
    void RememberSetStart();
    // A set of a county-type match after the first one that nobody has
    // thrown at yet: another set follows the sets played, and it has no leg
    // won and no visit.
    bool SetNotBegun() const;
    // The five sound-file prefixes from the settings.
    void ReadSoundPrefixes();


    // ---- score entry and undo -------------------------------------------------------
    // What EnterVisit did.
    struct TVisitResult {
        bool accepted = false;  // the grid took the visit
        bool legEnded = false;  // the visit ended a leg; the next leg has started
    };
    // Either grid has won the match.
    bool MatchOver() const;
    // One visit for ThrowingSide (refused with nothing changed once the
    // match is over): its snapshot pushed with a side marker, the
    // visit entered (a leg end runs inside), OnUndoAvailable, then the turn:
    // after a leg end the opener of the next leg (flags cleared, both grids
    // in a new leg), after an accepted visit the other side, after a refused
    // one the same side; MyTurnToThrow of both grids follows. A checkout
    // whose leg could not be stored (LegEndFailed) is undone at once and
    // counts as refused.
    TVisitResult EnterVisit(int score);
    // Appends the side grid's snapshot to that side's undo stack; with the
    // marker also pushes the side on SideStack and makes it LastSide.
    void PushUndo(int side, bool marker);
    // The LParam of KM_UNDO for the next undo (what the "-" key and the main
    // window's Undo send): LastSide, plus 2 when the top snapshot of that
    // side was taken before the leg end of its grid's current leg (its LegNum
    // is below the grid's own), so the undo steps back into the previous
    // leg. A visit of the current leg, refused or of no score, stays in it.
    int UndoLParam() const;
    // KM_UNDO: undoes one entry. LParam 0/1 restores the left/right side
    // (counted); 2/3 first deletes the stored rows from the current leg on
    // and restores both sides (the left/right one counted). The statistics
    // credited since the restored snapshots were taken are taken back. The
    // deletion, the statistics and the restore point are one unit: when any
    // of it fails the grids, the stacks and the stored rows stay as they
    // were. Nothing without a marker on SideStack; any other LParam only pops
    // the marker; a side whose stack is empty is left alone. Then
    // OnUndoAvailable, and after a stored undo OnUndone. True when stored.
    bool Undo(int lParam);
    // The leg figures stored at a leg end, kept with the undo entries of
    // their sides so that an undo into that leg takes them back.
    void KeepLegCredits(const QVector<TStatsCredit>& credits);
    // The credits kept with a side's top undo entry.
    QVector<TStatsCredit> TopCredits(int side) const;
    // The player a visit is credited to: singles the grid's PlayerId; pairs
    // PairPlayer1 for an even row, PairPlayer2 for an odd one and always
    // PairPlayer1 for the checkout; team and six nations the side's player of
    // the leg's play order (for the checkout the order of the leg just
    // finished), PairPlayer1 when both numbers are 0 (the deciding leg).
    int CreditedPlayer(int side, int row, bool checkout) const;

    // ---- grid events (bound by the window; the sides exchanged for the right) ----
    // A visit or the new score of a corrected row reached the grid. A visit
    // is credited; with VisitRestorePoint bound its credit and the restore
    // point are one unit of storage (nothing of it stays when a part fails).
    // A checkout's unit also stores the leg it finished (FinishLeg).
    void ScoreEntered(int side, int score);
    // A corrected row: the replaced score taken back from the partner of that row,
    // the new score credited to the same partner; with VisitRestorePoint
    // bound both credits and the restore point are one unit, with the leg
    // a correction to 0 finished.
    void CorrectedScore(int side, int oldScore, int playerId, int row);
    // The grid refused the visit: LastSide is the top of SideStack again.
    void NoScore();
    // A grid won the leg: the other side's snapshot (without marker) and the
    // play order of the finished leg are kept.
    void BeforeLegEnd(int side);
    // A grid's leg end hands over the record of the finished leg. It is
    // stored with the checkout visit's credit and the restore point written
    // after the grids have started the next leg, as one unit: a program
    // killed at any instant has stored either the match before the checkout
    // or the whole checkout. A checkout that credits nothing (and a visit
    // entered with no credit to store) stores its leg alone with the
    // restore point. When the unit fails, LegEndFailed is set.
    void FinishLeg(const TLegEndRecord& leg);
    // A finished leg waits to be stored with its checkout visit.
    bool LegPending() const { return m_finishedLeg.has_value(); }
    // The boxes a leg end raised (the tie-break question and the notices),
    // asked once its checkout is stored and the turn has gone to the next
    // leg's opener, so that a program killed while one is up has lost
    // nothing: the windows call it after every visit and correction. A
    // tie-break turned on goes into the restore point at once; a leg that
    // could not be stored asks nothing.
    void AskLegEndQuestions();
    // After a resume: the tie-break question that a program killed while it
    // was up left unanswered is asked again (nothing when none is due).
    void AskDueTieBreak();

    // ---- leg and match end ------------------------------------------------------------
    // The two players a finished leg of the side's grid is credited to, the
    // winner's first: singles the grids' player ids; pairs the thrower of the
    // checkout (Player1 of an even checkout row, Player2 of an odd one) and
    // his partner; team and six nations the sides' players of the leg just
    // finished; the deciding leg of a team match (the leg numbered BestOfLegs)
    // the deciding-leg players stored with the match, or, when none are, the
    // winner grid's PairPlayer1 and PairPlayer2 (the loser's player of that
    // leg).
    std::pair<int, int> LegWinnerPlayers(int side) const;
    // The same for any finished leg of the side's grid, as the grids and the
    // match's deciding-leg players are now: its checkout entered in `row`,
    // the leg numbered `legNum`, played in the play order `order` (the
    // sides' player numbers; both 0 when none).
    std::pair<int, int> LegPlayers(int side, int row, int legNum, std::pair<int, int> order) const;
    // The player the checkout visit of such a leg was credited to.
    int CheckoutPlayer(int side, std::pair<int, int> order) const;
    // The leg figures such a leg credited (with lcEveryLeg), in the order
    // LegEndRecord stores them.
    QVector<TLegStatsEntry> LegStats(int side, int row, int legNum, std::pair<int, int> order, int darts,
                                     int outshot) const;
    // Whose leg figures a leg end credits: every kind of leg, or singles
    // only (a window that credits a pairs checkout as its visit credited it
    // and knows no players of team legs).
    enum TLegCredits { lcEveryLeg, lcSinglesOnly };
    // The record a finished leg of the side's grid stores (what the grid's
    // leg-end event hands over: the match, the darts, the checkout, the
    // start score, the time and both snapshots, the winner's first). The
    // leg figures go to LegWinnerPlayers: PairsLegStats for a pairs leg,
    // SinglesLegStats for singles, team and six-nations legs; with
    // lcSinglesOnly none but for singles. The checkout row's player is the
    // winner's player of a team or six-nations leg with lcEveryLeg, else the
    // winner grid's PlayerId.
    TLegEndRecord LegEndRecord(int side, int matchId, int darts, int outshot, int format, const QDateTime& date,
                               const TBackupRec& own, const TBackupRec& opp,
                               TLegCredits credits = lcEveryLeg) const;
    // The leg whose play-order row the leg now being played takes in a team
    // or six-nations match (LegNum + 1), or 0 when the order stays: a team
    // match's deciding leg, a six-nations leg beyond the fixed legs of the
    // player type or after a side has won.
    int PlayOrderLeg() const;
    // Whether the county-player event after `setsPlayed` sets brings the
    // players of the next set in.
    bool CountyPlayersChange(int setsPlayed) const;
    // After a leg end of a leg match with the throw-for-the-bull notice on:
    // the score is level and the next leg decides the match.
    bool FinalLegNotice() const;
    // The darts history of the status bar with one more leg's darts: the last
    // 39 counts, oldest first, separated by ",".
    static QString AppendDartsHistory(const QString& history, int darts);
    // The darts history without its newest count (a leg reopened by undo).
    static QString DropLastDarts(const QString& history);
    // What follows the end of a match.
    enum TMatchEndShow {
        mesBoard,      // the end-of-match statistics board
        mesMessage,    // "GAME SHOT AND THE MATCH..."
        mesWaitForBox  // the board once the open throws-on-double box is closed
    };
    // The board waits for an open throws-on-double box while doubles are
    // registered; otherwise the board with Settings\ShowStats, except in
    // county matches, which always get the message.
    static TMatchEndShow MatchEndShow(bool registerDoubles, bool doublesBoxOpen, bool showStats, TGameType type);

private:
    TScoreGridRules& m_left;
    TScoreGridRules& m_right;
    void Credit(int side, int playerId, int score, int darts, bool adjustGridCounter);
    // Stores the credits of one grid event (with the restore point when it is
    // bound, as one unit) and keeps them with the side's top undo entry once
    // they are stored.
    void StoreCredits(int side, const QVector<TStatsCredit>& credits, const QVector<bool>& adjustGridCounter);
    void RestoreTop(int side, bool counted);
    // Writes the restore point again after the tie-break was turned on.
    void StoreTieBreak();
    // The credits of a side's top undo entry (kept in step with its stack);
    // null when the stack is empty.
    QVector<TStatsCredit>* TopCreditsOf(int side);
    // The credits each undo entry caused, in step with the undo stacks.
    std::array<QList<QVector<TStatsCredit>>, 2> m_credits;

    // Score events while EnterVisit runs are visits; any other is the new
    // score of a corrected row, credited once the grid names the row.
    bool m_entering = false;
    std::array<int, 2> m_pendingCorrection{-1, -1};
    std::pair<int, int> m_finishedOrder{0, 0};  // play order of the leg just finished
    std::optional<TLegEndRecord> m_finishedLeg;  // waits for its checkout visit
};
