#pragma once
// "List View": a knock-out draw as a table, one row per stored match with
// its round, both entries, the result, the board and the start time. Each
// window shows the rows as they were when it opened; it can be printed and
// sent to a workbook, and frees itself when closed.

#include "data/base/KsmGrid.h"

#include <QMdiSubWindow>
#include <QPair>
#include <QSet>

#include <vector>

class QMdiArea;
class QStatusBar;
class QToolBar;
class QToolButton;
class QWidget;
class TKsmGridView;
struct TListViewRow;

class TfrmListView : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmListView(QWidget* parent = nullptr);

    // The rows into the grid (numbered from 1); `teams` heads both entry
    // columns "Team". The caption becomes Title + " * " + Description.
    void Fill(const std::vector<TListViewRow>& rows, bool teams, const QString& title, const QString& description);

    void cmdCloseClick();
    void cmdPrintClick();
    void cmdXlClick();
    TKsmCellStyle strGridGetCellColor(int row, int column) const;

    QWidget* panTop = nullptr;
    QToolBar* advBar = nullptr;
    QToolButton *cmdClose = nullptr, *cmdPrint = nullptr, *cmdXl = nullptr;
    TKsmGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    QStatusBar* stBar = nullptr;

private:
    QSet<QPair<int, int>> m_byeCells;  // (row, column) of the byes, painted red
};

// Builds and shows a new list-view window for a stored tournament in the
// main window's area (any area for tests); the name formats are the stored
// ones of the draw-sheet settings.
TfrmListView* ShowListView(QMdiArea* area, int tournamentId, int drawType, const QString& description,
                           const QString& title, int matchType);
