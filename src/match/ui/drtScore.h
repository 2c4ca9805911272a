#pragma once
// The test scorer: a second X01 scoring window, child of the main window,
// that shows the match as a large-type scoreboard. It keeps its match in the
// same controller as the X01 scoring window and scores on the same two
// grids, which stay hidden; display labels show each side's figures. Its
// creator configures it (grids, names, starting side) and then shows it.

#include "match/KsmMatchController.h"
#include "match/ui/KsmOpponentBoxes.h"
#include "match/ui/KsmScoringWindow.h"
#include "match/ui/ScGrid.h"
#include "platform/KsmMessages.h"

#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QLabel;
class TAutoplay;
class TAutoplayer;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QStatusBar;
class KsmClickLabel;
class TKsmLabel;
class TKsmTeamData;
class TfrmCstats;
struct TMatchEndSource;
struct TRestorePoint;

class TfrmScore : public QMdiSubWindow, public ksm::MessageTarget, public KsmScoringWindow {
    Q_OBJECT
public:
    // Runs the creation steps; with an area the window becomes its child.
    explicit TfrmScore(QMdiArea* area = nullptr);
    ~TfrmScore() override;

    QString windowClassName() const override { return QStringLiteral("TfrmScore"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    KsmMatchController& Match() { return *m_match; }
    const KsmMatchController& Match() const { return *m_match; }

    // ---- what creators call ---------------------------------------------------
    // Left to throw, both arrows enabled, both grids reset, the stacks
    // emptied; KM_UNDOAVAILABLE to the main window.
    void ResetMatch();
    // "SETS" in the middle pair and the four legs labels with set play,
    // otherwise "LEGS" there and no legs labels.
    void ShowLegsOrSets(bool setPlay);
    // The right grid started the match exactly when the left did not; the
    // side that started throws.
    void ApplyStartingSide();
    // Stores a team entry: slot 0 LeftTeam, 1 RightTeam, 2 LeftCountyTeam,
    // 3 RightCountyTeam.
    void SetTeamEntry(std::shared_ptr<TKsmTeamData> entry, int slot);
    // The county games counters of both sides shown or hidden.
    void ShowCountyGames(bool visible);

    // ---- turn and arrows --------------------------------------------------------
    void SetTurn(int side, bool keepArrows) override;
    // A click on an arrow: the other side throws; the typed text and the
    // leg-opener bullets stay.
    void ToggleTurn();
    // The leg opener's arrow on its points-left label.
    void MarkLegOpener();
    void DrawArrows();
    // 1 when that side's arrow is lit (it throws next).
    int ArrowTag(int side) const { return m_arrowTag[side == msRight ? 1 : 0]; }

    // ---- display -------------------------------------------------------------------
    // The grid's figures into its side's labels (the grids' labels callback).
    void RefreshSide(TScoreGridRules& grid);
    // Places and sizes every label from the client size, then the fonts.
    void LayoutScoreboard();
    // The legs pair (txtLegs in set play, else the middle pair) or the sets
    // pair drawn transparent with white text, or opaque with black text.
    void SetLegsTransparent(bool on);
    void SetSetsTransparent(bool on);
    QSize ClientSize() const;
    QWidget* Client() const;

    // ---- score entry and undo ------------------------------------------------------
    // Submits the entry box's text read as an integer; a negative value is
    // refused with "<text> is not a valid score!".
    void SubmitInput();
    // One visit for the side to throw through the match controller.
    void EnterVisit(int score);
    // What the "-" key does: KM_UNDO to this window.
    void UndoKey();
    // "Swap sides": the sides' names and ids change places after the question.
    void SwapSides();
    // The match's restore row as it is written after every visit.
    TRestorePoint CurrentRestorePoint() const;
    // The grids' figures for the end-of-match board.
    TMatchEndSource MatchEndSource() const;

    // ---- county play -----------------------------------------------------------------
    // A county-type set ended after setsPlayed sets: the players at that
    // position of the county entries play the next set (full names, or last
    // names with Settings\Name) while sets remain, with "0" in the LWAT
    // labels when the statistics are kept per set; the county board of the set.
    void CountyPlayerChange(int setsPlayed);
    // The county statistics board this window opened last (null when closed).
    TfrmCstats* CountyBoard() const;

    // ---- controls -------------------------------------------------------------------
    TKsmLabel* txtPlayer1 = nullptr;
    TKsmLabel* txtPlayer2 = nullptr;
    TKsmLabel* txtRest1 = nullptr;
    TKsmLabel* txtRest2 = nullptr;
    TKsmLabel* labSets = nullptr;
    TKsmLabel* txtSets1 = nullptr;
    TKsmLabel* txtSets2 = nullptr;
    TKsmLabel* labLegs1 = nullptr;
    TKsmLabel* txtLegs1 = nullptr;
    TKsmLabel* labLegs2 = nullptr;
    TKsmLabel* txtLegs2 = nullptr;
    TKsmLabel* labAve = nullptr;
    TKsmLabel* txtAve1 = nullptr;
    TKsmLabel* txtAve2 = nullptr;
    TKsmLabel* labDarts1 = nullptr;
    TKsmLabel* txtDarts1 = nullptr;
    TKsmLabel* labDarts2 = nullptr;
    TKsmLabel* txtDarts2 = nullptr;
    TKsmLabel* labTons1 = nullptr;
    TKsmLabel* txtTons1 = nullptr;
    TKsmLabel* labTons2 = nullptr;
    TKsmLabel* txtTons2 = nullptr;
    TKsmLabel* labTonPl1 = nullptr;
    TKsmLabel* txtTonPl1 = nullptr;
    TKsmLabel* labTonPl2 = nullptr;
    TKsmLabel* txtTonPl2 = nullptr;
    TKsmLabel* labMax1 = nullptr;
    TKsmLabel* txtMax1 = nullptr;
    TKsmLabel* labMax2 = nullptr;
    TKsmLabel* txtMax2 = nullptr;
    TKsmLabel* labLwat1 = nullptr;
    TKsmLabel* txtLwat1 = nullptr;
    TKsmLabel* labLwat2 = nullptr;
    TKsmLabel* txtLwat2 = nullptr;
    TKsmLabel* labHiout1 = nullptr;
    TKsmLabel* txtHiout1 = nullptr;
    TKsmLabel* labHiout2 = nullptr;
    TKsmLabel* txtHiout2 = nullptr;
    TKsmLabel* labBleg1 = nullptr;
    TKsmLabel* txtBleg1 = nullptr;
    TKsmLabel* labBleg2 = nullptr;
    TKsmLabel* txtBleg2 = nullptr;
    TKsmLabel* labGamesL = nullptr;
    TKsmLabel* txtGamesL = nullptr;
    TKsmLabel* labGamesR = nullptr;
    TKsmLabel* txtGamesR = nullptr;
    TKsmLabel* labFormat = nullptr;
    TKsmLabel* labUrl = nullptr;
    QLineEdit* txtInput = nullptr;
    KsmClickLabel* Arrow1 = nullptr;
    KsmClickLabel* arrow2 = nullptr;
    TScoreGrid* sc1 = nullptr;
    TScoreGrid* sc2 = nullptr;
    QPushButton* cmdTieOn = nullptr;
    QStatusBar* stBar = nullptr;
    std::array<QLabel*, 4> stPanels{};

    QMenu* mnuScore = nullptr;
    QAction* On1 = nullptr;   // "Transparent legs" > "Off"
    QAction* Off1 = nullptr;  // "Transparent legs" > "On"
    QAction* On2 = nullptr;   // "Transparent sets" > "Off"
    QAction* Off2 = nullptr;  // "Transparent sets" > "On"
    QMenu* mnuSwitch = nullptr;
    QAction* mnuSwapSide = nullptr;
    QMenu* mnuAutoplay = nullptr;

    // ---- computer opponents (drtScore_Autoplay.cpp) ------------------------------------
    // The score-list opponent (fed from a template of mnuAutoplay) and the
    // replay opponent (of a play-against start); either throws for the right side.
    TAutoplay* apAutoplay = nullptr;
    TAutoplayer* apAutoplayBig = nullptr;
    // A template item checked or unchecked: the status texts, the check
    // marks, ComputerActive and, when checked, the template's scores.
    void SelectTemplate(int templateId, int index, const QString& caption, bool checked);
    // KM_USETEMPLATE: the template of menu item `index` plays, at once when
    // the right side throws next.
    void UseTemplate(int templateId, int index);
    // KM_STARTREPLAY: the replay opponent plays from the right side's next turn.
    void StartReplay();
    // The opponent in use throws exactly when the right side is to throw.
    void SwitchComputerOpponent(bool replay);
    void StopComputerOpponent(bool replay);
    // The replay opponent is the one in use (its Tag is 1).
    bool ReplayInUse() const;
    // Whether the keys are ignored: a computer opponent plays and throws now.
    bool ComputerThrowing() const;
    // "Throwing..." while the score-list opponent throws, the dart window
    // while the replay opponent throws; null otherwise.
    QWidget* ThrowingBox() const { return m_boxes.Throwing(); }
    QWidget* DartWindow() const { return m_boxes.Darts(); }

    // Every display label, in creation order.
    QList<TKsmLabel*> DisplayLabels() const { return m_labels; }
    // The arrow picture of a side as drawn last.
    QPixmap ArrowPixmap(int side) const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // ---- creation (drtScore.cpp) ----
    void CreateControls();
    void CreateMenus();
    void CreateStatusBar();
    void LinkGrids() override;
    TKsmLabel* NewLabel(int tag, int kind, const QString& caption);
    void ShowAverages(bool visible);
    void ShowCountyCounters();
    void UndoAvailable();

    // ---- layout (drtScore_Layout.cpp) ----
    QPixmap ArrowPicture(int side, bool lit) const;
    void FitFonts();
    void FitPair(TKsmLabel* changed, TKsmLabel* other, bool average);

    // ---- computer opponents (drtScore_Autoplay.cpp) ----
    void CreateOpponents();
    void TemplateItemClicked(QAction* item);

    // ---- entry (drtScore_Entry.cpp) ----
    void BindEntryEvents() override;
    bool EntryKey(QKeyEvent* e);
    // A grid's leg end: the match keeps the leg to store it with the
    // checkout visit; LegStored follows once both are stored.
    void LegEnd(int side, int matchId, int darts, int outshot, int format, const QDateTime& date,
                const TBackupRec& own, const TBackupRec& opp);
    void LegStored();
    void ShowLegsWonAgainstThrow(int matchId, int leftId, int rightId);
    void MatchEnd();
    // After a visit or a correction: the match end its checkout called for,
    // once the checkout is stored and shown (nothing when it was taken back).
    void EndMatchIfEnded();
    // The grids' deciding-leg event of a team match: the message, then the
    // players chosen for the last leg, stored with the match.
    void TeamTieBreak();

    std::unique_ptr<TAutoplay> m_list;
    std::unique_ptr<TAutoplayer> m_replay;
    QPointer<TfrmCstats> m_countyBoard;
    std::array<int, 3> m_legSides{0, 0, 0};  // the finished leg's match and the sides' ids before it
    bool m_matchEndPending = false;           // a checkout ended the match: the end follows the visit
    int m_countyBoardAfterEnd = -1;           // sets played of the last set's county board, shown after it
    KsmOpponentBoxes m_boxes{this};
    QWidget* m_client = nullptr;
    QColor m_colour;
    QList<TKsmLabel*> m_labels;
    std::array<int, 2> m_arrowTag{1, 0};
    bool m_loading = true;
    bool m_fitting = false;
};
