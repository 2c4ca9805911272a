#pragma once
// The X01 scoring window: one match on two score grids, a child of the main
// window. Its creator configures it after creation (grids, names, ids, the
// starting side) and then shows it. The match state lives in the controller;
// this window binds it to its labels, panels and status bar and lays them out
// from its client size.

#include "match/KsmMatchController.h"
#include "match/ui/ScGrid.h"
#include "platform/KsmMessages.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QPushButton;
class QStatusBar;
class KsmClickLabel;
class TBgPanel;
class TKsmSetupGame;
class THLabel;
class TValueSpin;

class TfrmMain : public QMdiSubWindow, public ksm::MessageTarget {
    Q_OBJECT
public:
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
    void ShowSetsLabels(bool showSets, bool countyGames);
    void LayoutLegsLabels(bool keepPlacement);
    void LayoutPlayerLabels();
    void SetTurn(int side, bool keepArrows);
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
    // An empty name removes the pictures; an existing file is shown on the four
    // picture panels (mode 0 tiled, 1 centred, 2 stretched; -1 keeps each
    // panel's own); a missing file changes nothing.
    void SetScoreWindowWallpaper(const QString& fileName, int mode);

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
    TValueSpin* numThrows = nullptr;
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
    void LinkGrids();
    void ReadWindowSettings();
    void ReadDisplaySettings();
    void CreateAutoplayIcon();
    void FormShow();
    void Activated(bool active);
    QList<THLabel*> HeaderLabels() const;
    THLabel* NewLabel(QWidget* parent, const QString& header, int id);

    // ---- layout (drtMain_Layout.cpp) ----
    void PlaceSidePanels();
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

    std::unique_ptr<KsmMatchController> m_match;
    TBgPanel* m_client = nullptr;
    bool m_loading = true;
    bool m_shown = false;
    bool m_topPanelAtTop = true;
    int m_statsMode = 0;
    int m_averageSize = 1;
    std::array<int, 2> m_arrowTag{1, 0};
    bool m_fitting = false;
};
