#pragma once
// What the statistics list windows share: the frame (a client with the tool
// bar on top, the grid view in the middle and the status bar below, the
// window freeing itself when closed), opening a window in the main window's
// area, and the print command (the print dialog, then one report on the
// program's printer with the list's title and the product line as its
// footer; a failing read or printer is reported in an error box).

#include <QMdiArea>
#include <QString>

#include <functional>

class QMdiSubWindow;
class QStatusBar;
class QToolBar;
class QVBoxLayout;
class QWidget;
class TDartsReport;
class TKsmGridModel;
class TKsmGridView;
class TKsmRecordCountPanel;

struct TStatsListFrame {
    QWidget* Client = nullptr;
    QVBoxLayout* Layout = nullptr;
    QToolBar* Bar = nullptr;
};

// The window's names and caption, its client and the tool bar `barName`.
TStatsListFrame BeginStatsList(QMdiSubWindow& window, const QString& objectName, const QString& caption,
                               const QString& barName);
// The grid view of `grid` (header hidden on the left), taking the free height.
TKsmGridView* AddStatsGrid(const TStatsListFrame& frame, TKsmGridModel& grid, const QString& name);
// The status bar "stBar" (with the record count first when `count` is given)
// below everything, and the client set into the window.
QStatusBar* EndStatsList(QMdiSubWindow& window, const TStatsListFrame& frame, TKsmRecordCountPanel** count);

// A new window of type W in `area` (none for tests), shown.
template <class W>
W* ShowStatsWindow(QMdiArea* area) {
    auto* w = new W;
    if (area) area->addSubWindow(w);
    w->show();
    return w;
}

// False when the dialog was cancelled.
bool PrintListOnReport(const QString& title, const std::function<void(TDartsReport&)>& print);
