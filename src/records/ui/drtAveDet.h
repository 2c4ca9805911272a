#pragma once
// "Averages by match": the recorded statistics of one category, singles as
// one row per player with a column per match, team, pairs and county-type
// matches as one row per player and match; a totals grid below, a printout
// header, the grid's own print, "Save as" and the workbook with the totals
// block. Frees itself when closed.

#include "data/base/KsmGrid.h"
#include "records/Averages_DbStore.h"

#include <QMdiSubWindow>

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class TKsmGridView;
class TKsmRecordCountPanel;
class TMvExcelGrid;

class TfrmAveDet : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmAveDet(QWidget* parent = nullptr);

    // Filter item 1..18 (0 runs nothing).
    void RunFilter(int item);
    void SetupGrid();
    void SetupTotals();
    void LoadSingles(int playerType);
    void LoadCounty(int playerType);
    void LoadPairs(int matchType, int playerType);
    void LoadTeams(int matchType, int playerType);
    void LoadTeamFilter(int item, int playerType);
    void ShowRecordCount();
    void AddTotalsRows();
    void RemoveTotalsRows();
    // The list and the totals block into a workbook; false when nothing was sent.
    bool SendToExcel(TMvExcelGrid& excel);
    void cmdPrintClick();
    void cmdSaveAsClick();
    void cmdExcelClick();
    // A double click in a match column: its header renamed.
    void strGridDblClickCell(int column);
    // The printout header the filter item sets ("" for item 0).
    static QString HeaderOfItem(int item);

    int ShownItem() const { return m_item; }

    QToolBar* advBar = nullptr;
    QToolButton *cmdCloseA = nullptr, *cmdPrint = nullptr, *cmdSaveAs = nullptr, *cmdExcel = nullptr,
                *cmdRefresh = nullptr;
    QComboBox *cmbFilter = nullptr, *cmbTeam = nullptr;
    TKsmGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    TKsmGridModel Totals;
    TKsmGridView* strTot = nullptr;
    QLineEdit* txtHeader = nullptr;
    QStatusBar* stBar = nullptr;
    TKsmRecordCountPanel* stCount = nullptr;
    // Moves while a list is read.
    QProgressBar* stProgress = nullptr;

protected:
    // Refused while a list is read.
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowTotals(const TByMatchTotals& totals);
    TKsmCellStyle strGridGetCellStyle(int row, int column) const;
    bool strGridCanSort(int column) const;
    int NumberColumnOfList() const;
    int m_item = 0;         // the filter item of the list shown
    bool m_reading = false;  // a list is being read
    int m_listRows = 0;     // records listed (the totals rows not counted)
    TByMatchTotals m_totals;
};

TfrmAveDet* ShowAveragesByMatchWindow(QMdiArea* area);
