#pragma once
// The saved-match viewer: a stored X01 match shown one leg at a time in the
// form of the scoring window (two score grids restored from the match's
// stored legs, the top panel with names, legs, sets or games and averages,
// a statistics column beside each grid), with stepping through the legs,
// the score-sheet print, the score-file export and the hidden tagged
// export. The viewer only reads the database.
//
// The match's rows are read once into a list; the cursor is an index into
// it that stands on the right row of the shown leg. Rows are paired by leg
// number and side, so a leg stored with one side missing shows that side
// empty and later legs keep their place.

#include "match/ScGridTypes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QLabel;
class QMdiArea;
class QProgressBar;
class QSpinBox;
class QStatusBar;
class QToolButton;
class TBgPanel;
class THLabel;
class TKsmTeamData;
class TScoreGrid;

class TfrmShow : public QWidget {
    Q_OBJECT
public:
    explicit TfrmShow(QWidget* parent = nullptr);
    ~TfrmShow() override;

    // Loads the match and shows leg LegNo (0 or 1: the first leg; beyond the
    // last leg: the last). A match without legs leaves the viewer empty.
    void LoadMatch(int MatchId, int LegNo);
    // Reads the display settings and gives them to the grids and labels.
    void ReadSettings();
    void ApplyColours();
    void LayoutAverageLabels();
    void LayoutWindow();
    // Mode 0 (or -1): statistics columns at the window edges; 1: inside the
    // score panels; 2: hidden, the score panels at the edges.
    void PlaceStatsPanels(int mode);
    void SetTopPanel(bool atTop);
    // An empty name removes the pictures; a picture that fails to load is ignored.
    void SetWallpaper(const QString& fileName, int mode);
    // Upper case; the font shrinks by 5 % steps (at most six) until the
    // caption fits, and the other player label takes a smaller size too.
    void FitPlayerLabel(THLabel* label);
    // The tagged export of one match; tells the user what it did.
    bool ExportTagged(int MatchId, const QString& FileName);

    // ---- commands ----
    void cmdFirstClick();
    void cmdPrevClick();
    void cmdNextClick();
    void cmdLastClick();
    void cmdPrintClick();
    void cmdPrintSheetsClick();
    void cmdExportClick();
    void cmdAdvExpxClick();
    void spLinesBottomClick();

    int LegCount() const { return FLegCount; }
    int MatchId() const;
    // The progress bar's leg position.
    int LegPosition() const;

    // ---- controls (tests drive them) ----
    TBgPanel* panTop = nullptr;
    TBgPanel* panMiddle = nullptr;
    TBgPanel* panScoreL = nullptr;
    TBgPanel* panScoreR = nullptr;
    TBgPanel* panDataLeft = nullptr;
    TBgPanel* panDataRight = nullptr;
    QWidget* panNav = nullptr;
    THLabel* labPlayerL = nullptr;
    THLabel* labPlayerR = nullptr;
    THLabel* txtVlegs = nullptr;
    THLabel* txtHlegs = nullptr;
    THLabel* Vsets = nullptr;
    THLabel* Hsets = nullptr;
    THLabel* txtScoreL = nullptr;
    THLabel* txtScoreR = nullptr;
    THLabel* VSnitt = nullptr;
    THLabel* HSnitt = nullptr;
    QLabel* labBestOf = nullptr;
    QLabel* imgV = nullptr;
    QLabel* imgH = nullptr;
    QLabel* labScL = nullptr;
    QSpinBox* spLines = nullptr;
    QToolButton* cmdFirst = nullptr;
    QToolButton* cmdPrev = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdLast = nullptr;
    QToolButton* cmdPrint = nullptr;
    QToolButton* cmdPrintSheets = nullptr;
    QToolButton* cmdExport = nullptr;
    QToolButton* cmdAdvExpx = nullptr;
    TScoreGrid* strScore1 = nullptr;
    TScoreGrid* strScore2 = nullptr;
    // The seven statistics labels of each side, top to bottom: "Darts",
    // "Tons", "Ton+", "180's", "LWAT", "Best shot", "Best leg".
    std::array<THLabel*, 7> LeftStats{};
    std::array<THLabel*, 7> RightStats{};
    QStatusBar* stBar = nullptr;
    QProgressBar* pbLegs = nullptr;

    // The design size: the child window it opens in takes it (the window
    // lays its controls out itself, so no layout gives one).
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void CreateControls();
    void ApplyMatchFormat();
    void LoadLegSide(bool left);
    void LoadTeamNames(int teamId, std::array<QString, 6>& names);
    void ShowHeaders();
    void ShowCountyHeaders();
    void ShowTeamHeaders();
    void LayoutPlayerLabels();
    void LayoutStatsLabels(TBgPanel* panel, const std::array<THLabel*, 7>& labels);
    void LayoutMiddle();
    void SetProgress(int position);
    bool Open() const { return !m_rows.isEmpty(); }
    int RecNo() const { return m_pos + 1; }
    const TBackupRec& Row() const { return m_rows[m_pos]; }
    QString ProposedFileName() const;

    int FLegCount = 0;
    std::array<QString, 6> FLeftNames;   // positions 1 to 5
    std::array<QString, 6> FRightNames;
    std::unique_ptr<TKsmTeamData> FLeftTeam;
    std::unique_ptr<TKsmTeamData> FRightTeam;
    QColor FTonColor;
    TMatchType FMatchType = mtSingles;
    int FPlayerType = 0;
    int m_aveSize = 1;
    int m_statsMode = 0;
    bool m_topAtTop = true;
    bool m_created = false;
    bool m_fitting = false;
    QList<TBackupRec> m_rows;  // two per leg, left side first
    int m_pos = -1;            // the cursor: an index into m_rows
    // Players of the match's singles legs no longer in the register, read
    // with the legs: every leg names them as every other record does.
    QSet<int> m_notInRegister;
};

// Creates a viewer in the main window's area and, when the id text compares
// greater than "0", loads that match at leg LegNo; shows it.
TfrmShow* OpenMatchViewer(QMdiArea* area, int LegNo, const QString& MatchIdText);
// Every open viewer reads the display settings again (after the preferences changed).
void ApplyToViewers();
