#pragma once
// The match details window: the statistics of one recorded match as a grid
// in one of five layouts (singles, county, pairs, team of four, nations),
// with its print, "Save as" and the send to a workbook. The grid's texts,
// merged cells, section headings and band colours come from the details
// sheet (records/MatchDetails_Rules.h); the window shows them, the print
// and the workbook read the same sheet. Filled once; there is no reload.

#include "data/base/KsmGrid.h"
#include "records/MatchDetails_Rules.h"

#include <QMdiSubWindow>

class KsmReportDevice;
class QLabel;
class QMdiArea;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class TKsmGridView;

class TfrmMatchDetails : public QMdiSubWindow {
    Q_OBJECT
  public:
    explicit TfrmMatchDetails(QMdiArea* area = nullptr);
    ~TfrmMatchDetails() override;

    // The match shown (the window's tag).
    int Tag = 0;
    // TDetailsLayoutKind, set by the opener.
    int FLayoutKind = dlkSingles;
    // 0 until filled; 3 after the county layout, 4 after the nations layout.
    int FPrintLayout = 0;
    int FPlayerType = 0;

    // Stores the player type and fills the grid.
    void ShowDetails(int PlayerType);
    // The layout of FLayoutKind (kind 0: county for county-type games).
    void FillDetails();
    // The progress of reading the county sides: the maximum is set once.
    void ShowLoadProgress(int Position, int Count);
    // The progress panel's maximum (0 before and after a fill).
    int ProgressMaximum() const { return FProgressMax; }
    // The print layout: FPrintLayout when it lies in 3..6, else FLayoutKind.
    int PrintLayout() const;
    // After the print dialog, on the program's printer (when a printer is
    // installed and the grid holds a first row).
    void PrintGrid();
    // The same on `device` in `orientation`, without a dialog.
    void PrintGridOn(KsmReportDevice& device, int orientation);
    // The grid to a workbook; the written file in *FileName. False when nothing was written.
    bool SendToExcel(QString* FileName = nullptr);
    const TMatchDetailsSheet& Sheet() const { return FSheet; }
    // Shows a sheet in the grid (FillDetails does this with the match's).
    void ShowSheet(const TMatchDetailsSheet& Sheet);

    void cmdPrintClick() { PrintGrid(); }
    void cmdSaveAsClick();
    void cmdExcelClick() { SendToExcel(); }
    void cmdCloseAClick() { close(); }

    // ---- controls (tests drive them) ----
    QToolBar* advBar = nullptr;
    QToolButton* cmdCloseA = nullptr;
    QToolButton* cmdPrint = nullptr;
    QToolButton* cmdExcel = nullptr;
    QToolButton* cmdSave = nullptr;
    QLabel* labCount = nullptr;
    TKsmGridView* strGrid = nullptr;
    TKsmGridModel Grid;
    QStatusBar* stBar = nullptr;
    QProgressBar* pbLoad = nullptr;
    QLabel* labStatus = nullptr;

  private:
    void SetProgress(int Maximum, int Position);
    TKsmCellStyle CellStyle(int row, int column) const;
    TMatchDetailsSheet FSheet;
    int FProgressMax = 0;
};

// Opens the details of match MatchId in the main window's area: layout kind
// Kind (TDetailsLayoutKind; the match log passes 3 for a six-nations match,
// 2 for a "Team" match, 1 for "Pairs", else 0), sized by kind, Title in the
// count label; shows and fills it.
TfrmMatchDetails* OpenMatchDetails(QMdiArea* area, int Kind, int MatchId, int PlayerType,
                                   const QString& Title);
