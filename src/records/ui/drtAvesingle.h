#pragma once
// "Single averages": every stored per-match statistics row with its player,
// team, the average of that match and the match date, best first, for one
// player category or all. A double click opens the match in the viewer;
// printed and sent to a workbook; frees itself when closed.

#include "data/base/KsmGrid.h"
#include "data/files/KsmExcelGrid.h"

#include <QMdiSubWindow>

class QComboBox;
class QMdiArea;
class QStatusBar;
class QToolBar;
class QToolButton;
class TKsmGridView;
class TKsmRecordCountPanel;

class TfrmAvesingle : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmAvesingle(QWidget* parent = nullptr);

    // Category line 0 ("<all categories>") .. 4 into `grid`.
    void LoadSingleAverages(int filterIndex, TKsmGridModel& grid);
    // The viewer on the row's match (rows without a positive match id: nothing).
    void strGridDblClickCell(int row);
    void cmdPrintAClick();
    void cmdExcelAClick();

    QToolBar* advBar = nullptr;
    QToolButton *cmdCloseA = nullptr, *cmdPrintA = nullptr, *cmdExcelA = nullptr, *cmdFilter = nullptr;
    QComboBox* cmbFilter = nullptr;
    TKsmGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    QStatusBar* stBar = nullptr;
    TKsmRecordCountPanel* stCount = nullptr;
    TMvExcelGrid mvExcel;
};

TfrmAvesingle* ShowSingleAveragesWindow(QMdiArea* area);
