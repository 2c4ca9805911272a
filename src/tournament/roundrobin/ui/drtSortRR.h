#pragma once
// The sorted standings of one group of a single-round round robin: a copy
// of the group's totals ordered by points, leg difference and legs lost,
// with the Excel save and "Save points" into the WDF table assigned to the
// round robin. It holds the standings of the moment it was opened.

#include "data/base/KsmGrid.h"

#include <QMdiSubWindow>

class QMdiArea;
class QStatusBar;
class QToolBar;
class QToolButton;
class TKsmGridView;
class TRoundRobinRules;

class TfrmSortRR : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmSortRR(QMdiArea* area = nullptr);

    // "Save points": the rows into table `wdfId` (cmdWdf's Tag).
    void SaveWdfPoints(int wdfId);
    void cmdXlClick();
    // "Print": after the print dialog the standings under the window's caption.
    void cmdPrintClick();

    QToolBar* advBar = nullptr;
    QToolButton *cmdClose = nullptr, *cmdPrint = nullptr, *cmdXl = nullptr, *cmdWdf = nullptr;
    int WdfTag = 0;   // cmdWdf's Tag: the WDF table of the round robin
    int GridTag = 0;  // strGrid's Tag: the round robin's WDF type
    TKsmGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    QStatusBar* stBar = nullptr;
};

// Opens the standings of `group` (of round robin `rrTitle` as the tournament
// window lists it) in a new window and gives it back.
TfrmSortRR* ShowGroupStandings(QMdiArea* area, const TRoundRobinRules& group, const QString& rrTitle);
