#pragma once
// The rules of one side's score sheet in an X01 match, without any widget:
// the cells (one row per visit: score and points left), the legality checks
// of a visit, the darts question at a checkout, corrections of earlier rows,
// legs, sets, tie-breaks and the match for every game type, the statistics
// counters, the snapshots for storage and undo, and the captions of the
// statistics labels. The widget TScoreGrid shows it; tests drive it directly.
//
// Values that do something when set are read with Name() and set with
// SetName(); every other value is a plain member.

#include "match/ScGridTypes.h"
#include "platform/KsmMessages.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

class TScoreGridRules;

// ---- events (Sender first, as every handler gets it) -------------------------
using TScoreClickCell = std::function<void(TScoreGridRules& Sender, int ARow, int ACol)>;
using TOnScoreEntered = std::function<void(TScoreGridRules& Sender, int AScore)>;
using TOnScoreDone = std::function<void(TScoreGridRules& Sender, int AScore)>;
using TOnNoScore = std::function<void(TScoreGridRules& Sender)>;
using TOnCorrectedScore = std::function<void(TScoreGridRules& Sender, int AScore, int AId, int ARow)>;
using TOnDartsUsedShow = std::function<void(TScoreGridRules& Sender)>;
using TOnBeforeLegEnd = std::function<void(TScoreGridRules& Sender)>;
using TOnLegEnd = std::function<void(TScoreGridRules& Sender, int AId, int AMatchId, int ADart, int AOutshot,
                                     int AFormat, const QDateTime& TheDate, const TBackupRec& bkRec,
                                     const TBackupRec& bkRecOpp)>;
using TOnSetEnd = std::function<void(TScoreGridRules& Sender, int AId, int AMatchId)>;
using TOnMatchEnd = std::function<void(TScoreGridRules& Sender, int AMatchID)>;
using TOnSetTieBreak = std::function<void(TScoreGridRules& Sender)>;
using TOnRejectTieBreak = std::function<void(TScoreGridRules& Sender)>;
using TOnTeamTieBreak = std::function<void(TScoreGridRules& Sender)>;
using TOnChangeCountyplayer = std::function<void(TScoreGridRules& Sender, int SetsPlayed)>;
using TOnUndo = std::function<void(TScoreGridRules& Sender)>;
using TOnAfterUndo = std::function<void(TScoreGridRules& Sender, const TUndo& uBefore, const TUndo& uAfter)>;
using TLabelsCallback = std::function<void(TScoreGridRules& Sender)>;

// The statistics labels a grid fills, in the order UpdateLabels writes them.
enum TGridLabel {
    glDartsInLeg,
    glAverage,
    glLegs,
    glSets,
    glMaximums,
    glTons,
    glBestOutshot,
    glTonPlus,
    glBestLeg,
    glPlayer,
    glCount
};

// Column widths, row height and font size for a grid of a given size.
struct TGridLayout {
    int ColWidth = 0;
    int RowHeight = 0;
    int FontSize = 0;  // 0: leave the font as it is
};

class TScoreGridRules : public ksm::MessageTarget {
public:
    TScoreGridRules();
    ~TScoreGridRules() override;

    QString windowClassName() const override { return QStringLiteral("TScoreGrid"); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    // ---- published properties ------------------------------------------------
    bool AutoplayOn = false;   // a computer throws for this side: no darts question
    bool AllowEdit = true;     // a click on a score opens the correction
    int BestOfLegs = 0;        // legs of the match, or of a set in set play
    int BestOfSets = 0;
    int CurrentPos = 0;        // first empty row = visits in the leg
    int DartsUsed = 0;         // darts in the current leg
    TGameType GameType = gtLegMatch;
    bool MyTurnToThrow = false;
    TMatchType MatchType = mtSingles;
    int MaximumValue = 180;
    QColor NumDartsBgColor;    // invalid: the palette's button colour
    int PairPlayer1 = 0, PairPlayer2 = 0;
    int TeamPlayer1 = 0, TeamPlayer2 = 0, TeamPlayer3 = 0, TeamPlayer4 = 0, TeamPlayer5 = 0;
    TPlayerType PlayerType = ptMen;
    int PlayerId = 0;
    QString PlayerCountry;
    int PointsLeft = 501;
    bool SaveStats = true;
    bool SetActive = false;
    int StartPoints = 501;
    bool StartedMatch = false;
    bool ShowToncolor = true;
    TScoreside SidePos = ssLeft;
    int TotalInLeg = 0;
    bool TieBreak = false;
    int TonValue = 100;
    int TonPlusValue = 140;
    QColor TonColor = QColor(0, 0, 255);

    int GameFormat() const { return m_gameFormat; }
    // A new value also becomes StartPoints and PointsLeft.
    void SetGameFormat(int v);
    QString PlayerName() const { return m_playerName; }
    // A new name also goes to the player label.
    void SetPlayerName(const QString& v);
    bool Show3dartAverage() const { return m_show3dartAverage; }
    void SetShow3dartAverage(bool v);
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment v);
    TVAlignMent VertAlignment() const { return m_vertAlignment; }
    void SetVertAlignment(TVAlignMent v);
    TScoreGridRules* OpponentGrid() const { return m_opponent; }
    void SetOpponentGrid(TScoreGridRules* g);

    // ---- public members ---------------------------------------------------------
    int LegsWon = 0;
    int SetsWon = 0;
    int LegNum = 0;
    int TotalPoints = 0;
    int TotalDarts = 0;
    int HighestOutshot = 0;
    int BestLeg = 0;
    int Tons = 0;
    int TonPlus = 0;
    int Maximums = 0;
    int ScoresEntered = 0;
    bool GameShot = false;
    bool SetOver = false;
    bool MatchOver = false;
    int MatchId = 0;
    int TeamId = 0;
    bool PerSetStats = false;

    int VisibleRows() const { return m_visibleRows; }
    void SetVisibleRows(int v);
    QColor ScoreColor() const { return m_scoreColor; }
    void SetScoreColor(const QColor& c);
    QColor LeftColor() const { return m_leftColor; }
    void SetLeftColor(const QColor& c);
    QColor DividerColor() const { return m_dividerColor; }
    void SetDividerColor(const QColor& c);
    QColor MaxColor() const { return m_maxColor; }
    void SetMaxColor(const QColor& c);
    bool ShowDivider() const { return m_showDivider; }
    void SetShowDivider(bool v);
    int MaxValueFrom() const { return m_maxValueFrom; }
    void SetMaxValueFrom(int v);

    // ---- events -----------------------------------------------------------------
    TScoreClickCell OnClickCell;
    TOnScoreEntered OnScoreEntered;
    TOnScoreDone OnScoreDone;
    TOnNoScore OnNoScore;
    TOnCorrectedScore OnCorrectedScore;
    TOnDartsUsedShow OnDartsUsedShow;
    TOnBeforeLegEnd OnBeforeLegEnd;
    TOnLegEnd OnLegEnd;
    TOnSetEnd OnSetEnd;
    TOnMatchEnd OnMatchEnd;
    TOnSetTieBreak OnSetTiebreak;
    TOnRejectTieBreak OnRejectTieBreak;
    TOnTeamTieBreak OnTeamTieBreak;
    TOnChangeCountyplayer OnChangeCountyplayer;
    TOnUndo OnUndo;
    TOnAfterUndo OnAfterUndo;

    // ---- cells --------------------------------------------------------------------
    int RowCount() const { return static_cast<int>(m_cells.size() / 2); }
    void SetRowCount(int n);
    // Column 0 the score, column 1 the points left; empty outside the grid.
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString& text);
    // The current cell (the last visit entered is made current).
    int Row() const { return m_row; }
    int Col() const { return m_col; }
    void SetCurrentCell(int ARow, int ACol);

    // ---- operations ---------------------------------------------------------------
    void ResetAll();
    void ResetMatch();
    void NewLeg();
    // One visit of ADarts darts; ARow -1 enters it in the next row, a row
    // number corrects that row (ACorrection true). True when taken.
    bool EnterScore(int AScore, int ADarts, bool ACorrection, int ARow);
    // Asks for the correct score of a row and corrects it.
    void EditScore(int ARow);
    bool IsLegalScore(int AScore) const;
    bool IsLegalOutshot(int AValue, bool ASilent) const;
    static int MinCheckoutDarts(int APointsLeft);
    static int MaxDartsAtDouble(int APointsLeft);
    // The darts of the last visit that were not used (0..2), or -1 for cancel.
    int AskCheckoutDarts(int AOutshot);
    int LegsToWin() const { return LegsToWinOf(BestOfLegs); }
    // MatchOver again from the legs and sets won under the present format
    // (a won match reopens when its format is lengthened).
    void RecheckMatchOver() { MatchOver = MatchDecided(); }
    // The boxes a leg end raises ("Enable tie-break ?", the two-clear-legs
    // notice, "Final leg !"): shown inside the leg end, or, with
    // DeferLegEndAsks, kept until AskLegEndQuestions, so that a window that
    // stores the checkout first loses nothing to a program killed while a
    // box is up. Every leg end forgets what an earlier one left unasked.
    bool DeferLegEndAsks = false;
    bool LegEndAsksPending() const { return !m_legEndAsks.isEmpty(); }
    void DropLegEndAsks() { m_legEndAsks.clear(); }
    // Shows the kept boxes in the order the leg end raised them; an accepted
    // tie-break is set on this grid and its opponent (OnSetTiebreak) as
    // inside the leg end. True when it turned the tie-break on.
    bool AskLegEndQuestions();
    // The tie-break question is due and not answered: a set match stands
    // at the start of its deciding set with the sets level, no leg and no
    // visit in it, and the tie-break off (after a resume, where a program
    // killed at the question stored the checkout but not the answer).
    bool TieBreakQuestionDue() const;
    // Asks "Enable tie-break ?" and applies the answer. True on Yes.
    bool AskTieBreak();
    void ResetSetStats();
    void ResetLegsWon();
    void SetRowScore(int AScore, int ALeft, int ARow);
    void UpdateLabels();
    void SetLabelsCallback(TLabelsCallback cb) { m_labelsCallback = std::move(cb); }
    static void SaveToBackup(const TScoreGridRules& AGrid, TBackupRec& ARec);
    void RestoreFromBackup(const TBackupRec& ARec);
    void SaveUndo(TUndo& AUndo) const;
    void Undo(const TUndo& AUndo, bool AWasVisit);
    // Puts the grid back into a state taken with SaveUndo, the count of
    // entered scores included, without events: an undo whose storage
    // failed returns to where it was.
    void PutBack(const TUndo& AUndo);
    // Takes an undone visit out of the counter of its class (Tons, TonPlus or
    // Maximums), classed with the limits of the stored statistics (100, 140,
    // 180); a score of no class changes nothing.
    void TakeBackVisitClass(int AScore);
    int LastScore() const;
    // The caption UpdateLabels gives a label.
    QString LabelCaption(TGridLabel which) const;
    // The colour of a cell's text.
    QColor CellFontColor(int ACol, int ARow) const;

    // ---- thresholds -------------------------------------------------------------
    // Legs or sets needed out of "best of" n: n/2 + 0.5 rounded half to even.
    static int MajorityOf(int n);
    // Legs that win a set of "best of" n legs: the majority, 3 for n <= 0.
    static int LegsForSet(int n) { return n <= 0 ? 3 : MajorityOf(n); }
    // Legs needed in a tie-break set: 0 for n <= 0, (n+1)/2 odd, n/2 even.
    static int LegsToWinOf(int n);
    // Legs that decide a leg match: n div 2 + 1.
    static int LegMatchNeed(int n) { return n / 2 + 1; }
    // Half of a premier league best-of: n div 2.
    static int PremierHalf(int n) { return n / 2; }
    // Legs of a six-nations match without a best-of: 25 or 9 by player type.
    static int SixNationsFixedLegs(TPlayerType t);
    // Layout of a grid of the given size (scroll-bar and grid-line widths in pixels).
    static TGridLayout ComputeLayout(int width, int height, int visibleRows, int scrollBarWidth, int gridLineWidth);

protected:
    // ---- hooks for the widget (the rules alone do nothing here) ---------------
    // The row count changed. With cellsKept every row the grid keeps holds
    // the text it had (rows were added or cut at the end, and a cell that
    // changes is reported on its own); otherwise any cell may have changed.
    virtual void RowCountChanged(bool /*cellsKept*/) {}
    // One cell's text changed.
    virtual void CellChanged(int /*ACol*/, int /*ARow*/) {}
    virtual void CurrentCellChanged() {}
    // Everything shown may have changed (colours, alignment, all the cells).
    virtual void Repaint() {}
    virtual void LayoutChanged() {}
    virtual void ApplyLabel(TGridLabel /*which*/, const QString& /*caption*/) {}
    // Shows the "Number of darts" question with the darts that can finish
    // (from minDarts up): 1..3 darts, or 0 for cancel. The rules ask through
    // the prompter; the widget shows its dialog.
    virtual int RunDartsDialog(int minDarts);
    // A KM_DARTSCHOICE answered the showing dialog: close it.
    virtual void CloseDartsDialog() {}
    // KM_ENTERSCORE: hand the score to the entry edit (nothing without one).
    virtual void PostScoreToInput(int /*score*/) {}

    bool DartsDialogShowing() const { return m_dartsDialogShowing; }
    bool HasPendingDarts() const { return m_pendingDarts.has_value(); }

private:
    // Puts back the state of an undo step (no events, ScoresEntered untouched).
    void ApplyUndo(const TUndo& u);
    bool EnterVisit(int AScore, int ADarts, bool ACorrection);
    bool CorrectRow(int ANew, int ARow);
    void LegWon(int AOutshot, int ADartsNotUsed, bool finishingRowWritten);
    // Adds (sign 1) or takes out (sign -1) a visit in the leg and match counters.
    void CountVisit(int AScore, int ADarts, int sign);
    void ClampRestored(int textRows);
    void RecomputeLefts();
    // Whether the match is decided for this side by the rule of its game type.
    bool MatchDecided() const;
    void MatchWonTest();
    void SetTest();
    void TieBreakSetTest();
    void TieBreakOffer();
    // A leg-end notice: shown now, or kept with DeferLegEndAsks.
    void LegEndNotice(const QString& text);
    void MatchEndTest();
    int CellValue(int ACol, int ARow) const;
    int OpponentLegsWon() const;
    int OpponentSetsWon() const;
    void ClearCells();
    void SetCellsQuiet(int ACol, int ARow, const QString& text);

    // The boxes of the last leg end not yet shown: a notice's text, or an
    // empty text for the tie-break question.
    QStringList m_legEndAsks;
    QVector<QString> m_cells;  // row-major: score, left, score, left, ...
    int m_row = 0, m_col = 0;
    int m_gameFormat = 501;
    QString m_playerName = QStringLiteral("Player");
    bool m_show3dartAverage = false;
    Qt::Alignment m_alignment = Qt::AlignRight;
    TVAlignMent m_vertAlignment = vaCenter;
    TScoreGridRules* m_opponent = nullptr;
    QVector<TScoreGridRules*> m_referrers;  // grids whose opponent this is
    int m_visibleRows = 5;
    QColor m_scoreColor = QColor(255, 0, 0);
    QColor m_leftColor = QColor(0, 0, 0);
    QColor m_dividerColor = QColor(192, 192, 192);
    QColor m_maxColor = QColor(0, 0, 255);
    bool m_showDivider = true;
    int m_maxValueFrom = 180;
    TLabelsCallback m_labelsCallback;
    bool m_dartsDialogShowing = false;
    std::optional<int> m_pendingDarts;  // a KM_DARTSCHOICE answer
};

// The format line of a running match ("Best of 5 legs." ...), from the grid's settings.
QString MatchFormatText(const TScoreGridRules& grid);
