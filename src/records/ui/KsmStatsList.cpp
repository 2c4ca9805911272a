/*
 * Builds the common frame of a statistics window in three steps that share a TStatsListFrame.
 * BeginStatsList makes the client with its tool bar, AddStatsGrid adds the grid view, and
 * EndStatsList closes the frame with the status bar. The layout stacks widgets in the order of the
 * calls, so a window adds its own rows between these steps.
 */
#include "records/ui/KsmStatsList.h"

#include "controls/KsmGridView.h"
#include "controls/KsmListWindowParts.h"
#include "data/base/KsmGrid.h"
#include "data/base/drtUtils_Program.h"
#include "reports/KsmReportDevice.h"
#include "reports/reports.h"
#include "reports/ui/KsmPrintRunner.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

TStatsListFrame BeginStatsList(QMdiSubWindow& window, const QString& objectName, const QString& caption,
                               const QString& barName) {
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setObjectName(objectName);
    window.setWindowTitle(caption);
    TStatsListFrame frame;
    frame.Client = new QWidget(&window);
    frame.Layout = new QVBoxLayout(frame.Client);
    frame.Layout->setContentsMargins(2, 0, 2, 0);
    frame.Bar = new QToolBar(frame.Client);
    frame.Bar->setObjectName(barName);
    frame.Layout->addWidget(frame.Bar);
    return frame;
}

TKsmGridView* AddStatsGrid(const TStatsListFrame& frame, TKsmGridModel& grid, const QString& name) {
    auto* view = new TKsmGridView(frame.Client);
    view->setObjectName(name);
    view->setModel(&grid);
    view->verticalHeader()->hide();
    // Follows setModel, so the view has the grid's columns to work on.
    view->SyncColumns();
    frame.Layout->addWidget(view, 1);
    return view;
}

QStatusBar* EndStatsList(QMdiSubWindow& window, const TStatsListFrame& frame, TKsmRecordCountPanel** count) {
    auto* bar = new QStatusBar(frame.Client);
    bar->setObjectName(QStringLiteral("stBar"));
    if (count) *count = TKsmRecordCountPanel::AddTo(bar);
    frame.Layout->addWidget(bar);
    // The window gets the client once the status bar, its last row, is in place.
    window.setWidget(frame.Client);
    return bar;
}

bool PrintListOnReport(const QString& title, const std::function<void(TDartsReport&)>& print) {
    // The report lives inside the callback, so it is gone before the device that was passed in.
    return PrintAfterDialog(false, [&](KsmReportDevice& device) {
        auto report = CreateDartsReport(&device, false);
        report->FTitle = title;
        report->FFooter = ProductLine();
        print(*report);
    });
}
