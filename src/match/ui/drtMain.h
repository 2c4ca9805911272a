#pragma once
// The X01 scoring window: one match on two score grids, a child of the main
// window. Its creator configures it after creation (grids, names, ids, the
// starting side) and then shows it. The match state lives in the controller;
// this window binds it to its labels, panels and status bar and lays them out
// from its client size.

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
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QStatusBar;
class KsmClickLabel;
class TBgPanel;
struct TRestorePoint;
class TKsmSetupGame;
class THLabel;
class TValueSpinEdit;
class TAutoplay;
class TAutoplayer;
class TKsmFTP;
class TfrmCstats;
class TfrmFloat;
class KsmLiveUploader;
class QTimer;
struct TMatchEndSource;
struct TSetupValues;
struct TStartSides;
namespace ksm {
class Announcer;
}

struct TScoreFileLeg;
struct TFormatChoice;

class TfrmMain : public QMdiSubWindow, public ksm::MessageTarget, public KsmScoringWindow {
    Q_OBJECT
public:
    // The header strips' font size of the window's labels.
    static constexpr int kLabelHeaderPixels = 11;
    // Runs the creation steps; with an area the window becomes its child.
    explicit TfrmMain(QMdiArea* area = nullptr);
    ~TfrmMain() override;

    QString windowClassName() const override { return QStringLiteral("TfrmMain"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override;

    KsmMatchController& Match() { return *m_match; }
    const KsmMatchController& Match() const { return *m_match; }

    // ---- what creators call ---------------------------------------------------
    void ResetMatch();
    // A new match's first state: the format of the set-up on both grids, the
    // left grid starting until the starter question says otherwise. With
    // `replay` the replay opponent is the one switched after every visit.
    void PrepareNewMatch(const TSetupValues& format, bool replay);
    // The loaded sides on the labels, grids and match (teams, play order,
    // county entries); MatchTitle := title, or the sides' own when empty.
    void TakeStartSides(const TStartSides& sides, const QString& title);
    // Neither side's label marked as the leg's opener.
    void ClearLegOpenerMarks();
    // The match's log row on both grids.
    void SetMatchId(int id);
    // Both grids keep their statistics per set, or over the whole match.
    void SetPerSetStats(bool perSet);
    void ShowSetsLabels(bool showSets, bool countyGames);
    void LayoutLegsLabels(bool keepPlacement);
    void LayoutPlayerLabels();
    void SetTurn(int side, bool keepArrows) override;
    // The format of a set-up on both grids: start score, game and match type,
    // set play (with its sets labels), best-of legs and sets, player type.
    void ApplyFormat(const TKsmSetupGame& setup);
    // The caption from MatchTitle.
    void ShowMatchTitle();
    // The format text into labBestOf and status panel 2, labBestOf centred.
    void ShowMatchFormat(const QString& text);
    // StartedMatch of both grids (the right takes the opposite), the starting
    // side to throw and its arrow lit, the leg-opener mark on its label.
    void SetStartingSide(int side);

    // ---- layout and turn --------------------------------------------------------
    void LayoutWindow();
    void DrawArrows();
    void AlignTopPanel(bool top);
    bool TopPanelAtTop() const { return m_topPanelAtTop; }
    void FitPlayerName(THLabel* label, THLabel* other);
    void ToggleTurn();
    // 1 when that side's arrow is lit (it throws next).
    int ArrowTag(int side) const { return m_arrowTag[side == msRight ? 1 : 0]; }
    // Places the checkout panels at the foot of their grids.
    void PlaceCheckoutPanels();
    // The rows of each grid scroll above its checkout panel while it shows.
    void KeepRowsClearOfCheckoutPanels();
    // The entry box takes the keyboard focus when it can take a visit
    // (shown, enabled, no throws-on-double box open): the window's commands
    // end with it, so that the next score typed after their dialogs counts.
    void FocusEntryBox();

    // ---- statistics panels and averages ----------------------------------------
    void AlignStatsPanels(int mode);
    int StatsPanelsMode() const { return m_statsMode; }
    void ColorLabelsById(const QColor& colour, int id, bool background);
    void ColorLabelHeadersById(const QColor& colour, int id, bool background);
    void LayoutAverageLabels();
    void ShowLegsAndSetsLabels(bool visible);
    void ShowAverages(bool visible);
    // 1 large, 0 normal.
    int AverageSize() const { return m_averageSize; }
    void SetAverageSize(int size);

    // ---- colours and pictures ------------------------------------------------------
    void LoadColours();
    // The area colours: the top strip, the middle (window, grid panels,
    // middle panel and the grids' darts column) and the statistics panels.
    void SetAreaColours(const QColor& top, const QColor& middle, const QColor& left, const QColor& right);
    // An empty name removes the pictures; an existing file is shown on the four
    // picture panels (mode 0 tiled, 1 centred, 2 stretched; -1 keeps each
    // panel's own); a missing file changes nothing.
    void SetScoreWindowWallpaper(const QString& fileName, int mode);
    // The picture mode of the four picture panels (0 tiled, 1 centred, 2 stretched).
    void SetWallpaperMode(int mode);
    // The computer's dart sound follows the window's.
    void SetDunkSound(bool on);
    // The tie-break button offered, off.
    void OfferTieBreak();
    // The knock-out draw this match was started from: at its end the window
    // says so when its box no longer holds it (cleared or changed at the desk).
    void SetPlayedForDraw(int tournamentId, const QString& title);

    QSize ClientSize() const;
    QWidget* Client() const;

    // ---- controls -------------------------------------------------------------------
    TBgPanel* panTop = nullptr;
    THLabel* labPlayerL = nullptr;
    THLabel* labPlayerR = nullptr;
    THLabel* txtVlegs = nullptr;
    THLabel* txtHlegs = nullptr;
    THLabel* Vsets = nullptr;
    THLabel* Hsets = nullptr;
    THLabel* VSnitt = nullptr;
    THLabel* HSnitt = nullptr;
    THLabel* txtScoreL = nullptr;
    THLabel* txtScoreR = nullptr;
    THLabel* txtPPointsL = nullptr;
    THLabel* txtPPointsR = nullptr;
    QLabel* labBestOf = nullptr;
    TBgPanel* panScoreL = nullptr;
    TBgPanel* panScoreR = nullptr;
    TScoreGrid* strScore1 = nullptr;
    TScoreGrid* strScore2 = nullptr;
    KsmClickLabel* panShotL = nullptr;
    KsmClickLabel* panShotR = nullptr;
    TBgPanel* panMiddle = nullptr;
    QLineEdit* txtInput = nullptr;
    KsmClickLabel* Arrow1 = nullptr;
    KsmClickLabel* arrow2 = nullptr;
    QWidget* panHitsond = nullptr;
    TValueSpinEdit* numThrows = nullptr;
    QLabel* imgLeft = nullptr;
    QLabel* imgRight = nullptr;
    QWidget* panVirtKey = nullptr;
    QPushButton* cmdTieOn = nullptr;
    QPushButton* cmdChangeF = nullptr;
    QPushButton* cmdSwitch = nullptr;
    TBgPanel* panDataLeft = nullptr;
    TBgPanel* panDataRight = nullptr;
    // The statistics labels of each panel, top to bottom.
    THLabel* txtVDarts = nullptr;
    THLabel* txtVTons = nullptr;
    THLabel* txtVTonPlus = nullptr;
    THLabel* txtVMax = nullptr;
    THLabel* txtLwatL = nullptr;
    THLabel* txtBlegV = nullptr;
    THLabel* txtBshotV = nullptr;
    THLabel* txtHdarts = nullptr;
    THLabel* txtHtons = nullptr;
    THLabel* txtHtonplus = nullptr;
    THLabel* txtHmax = nullptr;
    THLabel* txtLwatR = nullptr;
    THLabel* txtBlegH = nullptr;
    THLabel* txtBshotH = nullptr;
    QStatusBar* stBar = nullptr;
    std::array<KsmClickLabel*, 5> stPanels{};
    KsmClickLabel* AutoplayIcon = nullptr;

    QMenu* mnuTurnOffAve = nullptr;
    QAction* mnuShowAverages = nullptr;
    QAction* mnuHideAverages = nullptr;
    QAction* mnuAveNormal = nullptr;
    QAction* mnuAveLarge = nullptr;
    QAction* mnuAlignTop = nullptr;
    QAction* mnuAlignBottom = nullptr;
    QMenu* mnuAutoplay = nullptr;
    QMenu* mnuMsg = nullptr;

    // The stored Settings\Dunksound switch for the score-list opponent.
    bool DunkSound = true;

    // ---- score entry (drtMain_Entry.cpp) ----------------------------------------------
    // One visit for the side to throw: the arrows enabled, the visit entered
    // (a leg end runs inside), the turn shown, the entry box cleared and the
    // computer opponent switched for the new turn.
    void EnterVisit(int score);
    // Submits the entry box's text: a whole number is entered, any other text
    // gives "Not a valid score !".
    void SubmitInput();
    // The LParam of the next KM_UNDO (see KsmMatchController::UndoLParam): the
    // "-" key sends it, and so does the main window's Undo command. The
    // KM_UNDO handler then also gives the throw to the side undone (LParam
    // 0..3: LParam mod 2), exactly as the "-" key does.
    int UndoLParam() const { return m_match->UndoLParam(); }
    // What the "-" key does: KM_UNDO to this window with UndoLParam().
    void UndoKey();
    // The 24 F-key presets from table Fkeys of the shared connection.
    void LoadFunctionKeys();
    // Opens the throws-on-double box for the grid's last visit when its
    // points left before the visit could be finished with three darts.
    void OfferThrowsOnDouble(TScoreGrid* grid);
    // The points left before the grid's last visit, or before the checkout
    // in row visitRow (the start score for a leg's first visit); -1 when they
    // cannot be read.
    int PointsBeforeVisit(const TScoreGrid* grid, int visitRow = -1) const;
    // Opens the box for a visit of `grid` that began at `before` points left
    // (nothing for -1 or points beyond three darts); `hit`: it reached 0.
    void OfferThrowsOnDouble(TScoreGrid* grid, int before, bool hit);
    // Return in numThrows: a value above 0 is added to the side's Hits row;
    // the box closes and a paused computer opponent resumes.
    void StoreThrowsOnDouble();
    // The player id of player `number` (1-based) of the left or right team
    // entry; 0 for number 0 or a number beyond the entry's players.
    int TeamPlayerId(int number, bool left) const;
    // ---- leg, set and match end (drtMain_LegEnd.cpp) ------------------------------------
    // A grid of `side` won a leg: the match keeps the leg's figures,
    // checkout row, both SavedLegs rows and the match score, to store them
    // with the checkout visit (KsmMatchController::FinishLeg); LegStored
    // follows once they are stored.
    void LegEnd(int side, int AMatchId, int ADart, int AOutshot, int AFormat, const QDateTime& TheDate,
                const TBackupRec& bkRec, const TBackupRec& bkRecOpp);
    // The finished leg is stored with its checkout: the darts history, the
    // next team leg's players, the county counters, the legs won against
    // the throw, the throws-on-double box and the final-leg notice.
    void LegStored();
    // The match is over: the computer stops, then the board or the message
    // (or the board once the throws-on-double box is closed).
    void MatchEnd();
    // After a visit or a correction: the match end its checkout called for,
    // once everything the checkout stores is stored and the window (and the
    // live page) show it; nothing when the checkout was taken back.
    void EndMatchIfEnded();
    // The grids call for the tie-break rule (on) or turn it down (off): the
    // main window's Tie-Break item and cmdTieOn follow; on also sets it on
    // both grids of a leg match.
    void TieBreakOn();
    void TieBreakOff();
    // A resumed match: cmdTieOn and the main window's Tie-Break item as the
    // match left them (on, or offered and off).
    void ShowTieBreakState();
    // cmdTieOn toggled by hand: both grids and the main window follow.
    void TieButtonClicked(bool down);
    // The window's figures for the end-of-match board.
    TMatchEndSource MatchEndSource() const;
    // After a stored undo: the play order of a team leg stepped back into,
    // the legs won against the throw and the county counters.
    void AfterUndo(bool intoPreviousLeg);

    // ---- team and county players (drtMain_Teams.cpp) ------------------------------------
    // With both play-order numbers above 0: the player labels' headers
    // "(n) name" of the two team players of the leg, the title from the
    // grids' names, the full names from the players' last names.
    void ShowTeamLegPlayers();
    // Both team entries reloaded by the grids' ids with their players, the
    // play order of the current leg (LegNum + 1; none in a team match's
    // deciding leg) from table orderTable (TKsmTeamOrder's TeamOfFourOrder
    // or SixNationsOrder) for the left team's player type, then
    // ShowTeamLegPlayers.
    void LoadTeamLegPlayers(int orderTable);
    // After a team or six-nations leg end or an undo into the previous leg:
    // the play order of the leg now played (KsmMatchController::PlayOrderLeg)
    // and ShowTeamLegPlayers; nothing when the order stays.
    void LoadLegPlayOrder();
    // The players at position setsPlayed (0-based) of the county teams play
    // the next set: captions (last names with Settings\Name), headers
    // "(setsPlayed + 1) country", the grids' names and ids, the full names.
    void NextCountyPlayers(int setsPlayed);
    // A county-type set ended after setsPlayed sets: while sets remain, the
    // next set's players and, when the statistics are kept per set, "0" in
    // the legs-against-the-throw labels.
    void CountyPlayerChange(int setsPlayed);
    // In a county match the county teams' totals into txtScoreL and txtScoreR.
    void ShowCountyCounters();
    // In a county match the totals beside the names shown (and filled) or hidden.
    void SetCountyTotalsVisible(bool show);
    // The county statistics board of the set just finished, shown without
    // waiting (drtMain_CountyBoard.cpp); the last one opened by this window.
    void ShowCountyStatsBoard();
    TfrmCstats* CountyBoard() const;
    QAction* mnuRegDoublesOn = nullptr;
    QAction* mnuRegDoublesOff = nullptr;
    QAction* mnuVirtualKeyboard = nullptr;
    // The keypad's buttons: "0".."9", "BS", "ENTER", "H".
    QPushButton* VirtKey(const QString& caption) const;

    // ---- computer opponents (drtMain_Autoplay.cpp) --------------------------------------
    TAutoplay* apAutoplay = nullptr;
    // The "Throwing..." box while the computer throws, else null.
    QWidget* ThrowingBox() const { return m_boxes.Throwing(); }
    void FillTemplateMenu(QMenu* menu);
    void SelectTemplate(int templateId, int index, const QString& caption, bool checked);
    // The template's highest checkout (60 when it has none) and its scores.
    void LoadTemplateScores(TAutoplay& opponent, int templateId);
    // The opponent throws exactly when the right side is to throw.
    void SwitchComputerOpponent(bool replay);
    void StopComputerOpponent(bool replay);
    // After a Resume: the template the match was played against throws
    // for the right side again, as at a start with it chosen (nothing when
    // the template is no longer in the menu).
    void ResumeTemplateOpponent(int templateId);
    // 0 off, 1 score list, 2 replay.
    int AutoplayImage() const { return m_autoplayImage; }
    // Whether the keyboard is ignored: a computer opponent plays and throws now.
    bool ComputerThrowing() const;

    // ---- replay opponent (drtMain_Replay.cpp) ---------------------------------------------
    TAutoplayer* apAutoplayBig = nullptr;
    // The replay opponent is the one in use (its Tag is 1).
    bool ReplayInUse() const;
    // The right grid and the entry box go to the replay opponent (true) or
    // back to the score-list opponent (false).
    void HandOpponentGrid(bool replay);
    // KM_STARTREPLAY: the replay opponent plays from the right side's next turn.
    void StartReplay();
    // Status panel 1 double-clicked before the right side's first visit of a
    // leg: a leg file chosen in the autoplay folder is replayed.
    void ChooseLegsFile();
    // The leg file's legs replayed from the right side's next turn; a file
    // that cannot be read is reported and nothing changes (false).
    bool ReplayLegsFile(const QString& fileName);
    // The dart window while the replay opponent throws, else null, and its texts.
    QWidget* DartWindow() const;
    QString DartWindowText(int index) const;

    // ---- sounds and speech (drtMain_Sounds.cpp) -------------------------------------------
    // Announces a visit (value its score; side the side to throw next) or a
    // leg end (201) or set end (202). The entry box and both grids wait until
    // the announcement has played.
    void PlayScoreSounds(int side, int value, bool suppress);
    // Whether the sound folder holds the score files ("<ScorePre>100.wav" or "100.wav").
    void CheckSoundFiles();
    // The preferences switch open windows between sound files and speech.
    void SetUseSpeech(bool on);
    // An announcement is playing.
    bool Announcing() const;
    QMenu* mnuSound = nullptr;
    QAction* mnuSoundOn = nullptr;
    QAction* mnuSoundOff = nullptr;

    // ---- live scoring (drtMain_Live.cpp) ----------------------------------------------------
    // The page of the present state written and handed to the upload thread.
    void PostLiveScore();
    // Status panel 3: switches live scoring on or off.
    void LivePanelClick();
    void mnuMessClick();
    void mnuHeaderClick();
    void mnuFTPfnClick();
    void mnuReloadFTPClick();
    void mnuForceClick();
    // "Allow unencrypted FTP", checked only after the user saw the warning.
    void mnuPlainFtpClick(bool checked);
    TKsmFTP& Ftp() { return *m_ftp; }
    KsmLiveUploader& LiveUploader() { return *m_liveUploader; }
    QAction* mnuMess = nullptr;
    QAction* mnuHeader = nullptr;
    QAction* mnuFTPfn = nullptr;
    QAction* mnuReloadFTP = nullptr;
    QAction* mnuForce = nullptr;
    QAction* mnuPlainFtp = nullptr;

    // ---- format change, swap, deciding leg (drtMain_Format.cpp) ------------------------
    // "Edit format": the dialog, then the change stored whole (grids, match
    // log, stored legs, snapshot) or, refused or failed, not at all.
    void ChangeFormat();
    // The scorer's choice applied; false (nothing changed) when refused or failed.
    bool ApplyFormatChange(const TFormatChoice& choice);
    // "Swap sides": every side-bound value changes sides after the question.
    void SwapSides();
    // The grids' deciding-leg event of a team match: the message, the players
    // chosen in the dialog for the last leg, stored with the match.
    void TeamTieBreak();

    // ---- floating scoreboard (drtMain_Float.cpp) ----------------------------------------
    // Opens the board when Settings\float is on.
    void ShowFloatIfEnabled();
    // A new board of this window (an open one closed first), placed at the
    // bottom right of the work area, filled and shown.
    void ShowFloat();
    // Fills the board this window holds while it shows.
    void UpdateFloat();
    void UpdateFloatArrows();
    void CloseFloat();
    // The board this window holds (null when none or taken away).
    TfrmFloat* Float() const;
    QAction* mnuShowFloat = nullptr;
    QAction* mnuHideFloat = nullptr;

    // ---- crash recovery (drtMain_Recovery.cpp) ----------------------------------------
    // Writes this match's crash snapshot; called after every visit,
    // correction and undo.
    void SaveRestorePoint();
    TRestorePoint CurrentRestorePoint() const;
    // Fills this fresh window from the match's snapshot: grids, sides,
    // caption, format, darts history and whose turn it is.
    void RestoreMatch(int matchId);
    // The side to throw and the leg opener worked out from the grids.
    void ArrowsFromState(bool setPlay);
    // A resumed county-type singles: the current set's players, the county
    // counters and the county teams' legs won against the throw.
    void RestoreCountySides(int matchId);
    // A resumed singles: the grids' tons, ton-plus and 180s from the
    // players' statistics of the match.
    void ReloadSinglesStats(int matchId);

    // ---- score import (drtMain_Import.cpp) ---------------------------------------------
    // Replays a score file's legs into this configured window as if typed.
    // True when it ran to its end; on any error (an unreadable file, an item
    // that is no score, a visit the grid refuses) the window is closed and
    // the result is false.
    bool ImportScores(const QString& fileName);
    // Reads and replays the file with the import mark set; false with the
    // reason, nothing shown and the window left open (for callers that
    // show the reason once their own transaction has been rolled back).
    // Where a replay stopped at a visit: the leg and visit (from 1), the
    // side, the score, and whether the checkout's darts could not throw it.
    struct TReplayStop {
        int leg = 0;  // 0: the replay did not stop at a visit
        int visit = 0;
        int side = 0;  // msLeft or msRight
        int score = 0;
        int darts = -1;  // the darts given for a checkout they cannot throw; -1 a refused visit
    };
    bool ImportFile(const QString& fileName, QString& error, TReplayStop* stop = nullptr);
    // The next replay puts both grids' tie-break to legs[i] before leg i + 1
    // (a leg beyond the list keeps what play left), so a stored match is
    // played again as it was, whatever the questions of the replay answer.
    void KeepTieBreakOfLegs(const QVector<bool>& legs) { m_replayTieBreaks = legs; }
    // "Import scores": a file from the export folder, replayed; errors are shown.
    void mnuImportScoresClick();
    // While an import runs the darts question is answered from ImportDarts
    // and the county statistics board stays closed.
    bool ImportRunning() const;
    QAction* mnuImportScores = nullptr;

signals:
    // A status-bar panel was clicked or double-clicked.
    void statusPanelClicked(int panel);
    void statusPanelDoubleClicked(int panel);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // ---- creation (drtMain.cpp) ----
    void CreateControls();
    void CreateTopPanel();
    void CreateGridPanels();
    void CreateMiddlePanel();
    void CreateStatsPanels();
    void CreateStatusBar();
    void CreateMenus();
    void LinkGrids() override;
    void ReadWindowSettings();
    void ReadDisplaySettings();
    void CreateAutoplayIcon();
    void PlaceAutoplayIcon();
    void FormShow();
    void Activated(bool active);
    QList<THLabel*> HeaderLabels() const;
    THLabel* NewLabel(QWidget* parent, const QString& header, int id);

    // ---- floating scoreboard (drtMain_Float.cpp) ----
    void CreateFloatLink();
    void FloatCommand(ksm::WindowMessage& m);
    QPointer<TfrmFloat> m_float;

    // ---- format change (drtMain_Format.cpp) ----
    void CreateFormatCommands();
    void MiddlePanelMouseMove(int y);
    void EntryFocusOut();

    // ---- layout (drtMain_Layout.cpp) ----
    void PlaceMiddlePanel();
    void PlaceEntryControls();
    void PlaceLegsBesideSets();
    void CentreBestOf();
    void WidenLegsLabels();
    QPixmap ArrowPicture(int side, bool lit) const;
    int StatusTop() const;

    // ---- statistics panels (drtMain_Stats.cpp) ----
    QList<THLabel*> StatsLabels(bool left) const;
    void LayoutStatsPanel(TBgPanel* panel);
    void PlaceCountyCounters();
    void FitAverageLabels(THLabel* changed);
    void FitLegsLabels(THLabel* changed);
    void FitTonsLabels(THLabel* changed);

    // ---- turn (drtMain_Turn.cpp) ----
    void ShowCheckoutHints();
    void MarkLegOpener();

    // ---- score entry (drtMain_Entry.cpp) ----
    void CreateEntryMenus();
    void CreateVirtualKeyboard();
    void BindEntryEvents() override;
    // A key for the entry box, seen before it; true when consumed.
    bool EntryKey(QKeyEvent* e);

    // ---- leg, set and match end (drtMain_LegEnd.cpp) ----
    void BindLegEndEvents();
    void ShowLegsWonAgainstThrow(int matchId, int leftId, int rightId);
    // What the controller needs to store an undo as one unit.
    void BindUndoStorage();
    // The deciding-leg players stored with the team match (left, right).
    std::pair<int, int> StoredDecidingLegPlayers() const;
    // The board, or the message when no board shows.
    void ShowMatchEndBoard();

    // ---- sounds, speech and live scoring (drtMain_Sounds.cpp, drtMain_Live.cpp) ----
    void CreateSoundMenu();
    void PrepareSounds();
    void BindSoundEvents();
    void AnnouncementDone();
    void CreateLiveCommands();
    void ShowLivePanel();
    std::unique_ptr<TKsmFTP> m_ftp;
    KsmLiveUploader* m_liveUploader = nullptr;
    ksm::Announcer* m_announcer = nullptr;
    QTimer* m_liveTimer = nullptr;
    bool m_liveBlink = false;
    QString m_lastUploadStatus;  // the live panel's tool tip: how the last upload went
    bool m_liveNotSent = false;  // the last page did not reach the server

    // ---- score import (drtMain_Import.cpp) ----
    void CreateImportMenu();
    // The legs replayed; false with the reason at the first refused visit.
    bool ReplayLegs(const QList<TScoreFileLeg>& legs, QString& error, TReplayStop* stop);
    QVector<bool> m_replayTieBreaks;
    void SetImportRunning(bool running);

    // ---- computer opponents (drtMain_Autoplay.cpp) ----
    void CreateAutoplay();
    void TemplateItemClicked(QAction* item);
    void SetAutoplayImage(int image);
    void ShowThrowingBox(bool on);
    void ReportAutoplayState(bool active);

    // ---- replay opponent (drtMain_Replay.cpp) ----
    void CreateReplay();
    void ShowDartWindow(bool on);
    void ReplayedPlayerChanged(const QString& name);

    TBgPanel* m_client = nullptr;
    bool m_loading = true;
    bool m_shown = false;
    bool m_topPanelAtTop = true;
    int m_statsMode = 0;
    int m_averageSize = 1;
    std::array<int, 2> m_arrowTag{1, 0};
    bool m_fitting = false;
    int m_resumeOpponent = 0;  // 5 score list, 6 replay: paused by the throws-on-double box
    int m_autoplayImage = 0;
    int m_autoplayTemplateId = 0;  // the template the score-list opponent plays; 0 none (or the replay)
    bool m_boardAfterBox = false;  // the match ended while the throws-on-double box was open
    bool m_matchEndPending = false;  // a checkout ended the match: the end follows the visit
    int m_drawTournamentId = 0;      // the knock-out draw the match was started from
    QString m_drawTitle;
    bool m_countyBoardAfterEnd = false;  // the last set's county board, shown after the match end
    // What a leg end leaves for LegStored.
    struct TFinishedLeg {
        int MatchId = 0;
        int Darts = 0;
        int LeftId = 0, RightId = 0;  // the sides' ids before the leg end changed anything
        TScoreGrid* Winner = nullptr;
        bool TeamLeg = false, Pairs = false;
        int PointsBefore = -1;  // the winner's points left before the checkout
    } m_finishedLeg;
    KsmOpponentBoxes m_boxes{this};
    QPointer<TfrmCstats> m_countyBoard;
};
