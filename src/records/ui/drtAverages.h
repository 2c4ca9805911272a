#pragma once
// "Averages": every player's career figures over all stored match
// statistics, for one category or all, ranked by average or by team and
// average. Printed, saved as a file and sent to a workbook; frees itself
// when closed.

#include "data/base/KsmGrid.h"

#include <QMdiSubWindow>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class TKsmGridView;
class TKsmRecordCountPanel;
class QMdiArea;

class TfrmAve : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmAve(QWidget* parent = nullptr);

    // Category line 1..5 of cmbPlayerType; 0 runs nothing.
    void LoadAverages(int playerTypeIndex);
    // After a header sort: the rank rewritten 1..n unless column 0 was sorted.
    void RenumberRows(int column);
    void cmdRefreshClick();
    void cmdPrintClick();
    void cmdSaveAsClick();
    void cmdExcelClick();

    QToolBar* advBar = nullptr;
    QToolButton *cmdCloseA = nullptr, *AdvToolBarButton1 = nullptr, *cmdSaveAs = nullptr, *cmdDelete = nullptr,
                *cmdRefresh = nullptr, *cmdExcel = nullptr;
    QLineEdit* txtHeader = nullptr;
    QComboBox* cmbPlayerType = nullptr;
    QCheckBox *chkThree = nullptr, *chkAve = nullptr, *chkTeam = nullptr;
    TKsmGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    QStatusBar* stBar = nullptr;
    TKsmRecordCountPanel* stCount = nullptr;
    // Moves while the list is read.
    QProgressBar* stProgress = nullptr;

protected:
    // Refused while the list is read.
    void closeEvent(QCloseEvent* event) override;

private:
    // Exactly one of chkAve and chkTeam stays checked.
    void PairReleased(QCheckBox* released, QCheckBox* other);
    bool m_reading = false;
};

// A new averages window in the main window's area (none for tests), shown.
TfrmAve* ShowAveragesWindow(QMdiArea* area);
