#pragma once
// The "Match & tournament log": every logged match, newest first, with its
// result, both averages, date and types, filtered by category. From a row
// the match opens in the viewer, the editor or the details window, prints
// in every layout, goes to a workbook, is renamed, redated, exported,
// deleted with everything stored for it, or dragged onto a round-robin
// fixture. Below the grid the knock-out tournaments, round robins and
// pentathlons of the database open in the tournament window. The grid as a
// whole prints, saves and goes to a workbook, and its matches export as
// score files or tagged lines.

#include "data/base/KsmGrid.h"
#include "data/objects/drtLists.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"

#include <QMdiSubWindow>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMdiArea;
class QMenu;
class QMimeData;
class QProgressBar;
class QStatusBar;
class QToolBar;
class QToolButton;
class TKsmGridView;

// The grid, with the Date column sorted by the stored date it keeps hidden.
class TMatchLogGridModel : public TKsmGridModel {
    Q_OBJECT
public:
    using TKsmGridModel::TKsmGridModel;
    void sort(int column, Qt::SortOrder order) override;
};

class TfrmMatchLog : public QMdiSubWindow {
    Q_OBJECT
public:
    enum TColumn {
        colNo = 0,
        colMenu = 1,     // the "+" button
        colTitle = 2,    // carries the match id
        colResult = 3,
        colAverage = 4,
        colDate = 5,
        colType = 6,     // carries the kind code
        colMT = 7,
        colFormat = 8,
        colPT = 9,
        colDateKey = 10, // hidden: the stored date, for sorting
        colCount = 11,
    };
    static constexpr int ShownColumns = 10;

    explicit TfrmMatchLog(QMdiArea* area = nullptr);
    ~TfrmMatchLog() override;

    // ---- operations --------------------------------------------------------------------
    void LoadMatches();
    void DoFilter(int index);
    void ShowMatchCount();
    // Deletes the match of grid row `row` (from 0) and everything stored for it.
    void DoDelete(int matchId, int row);
    void DoPrint();
    void RenameMatch();
    // A PDF of the log is not offered: the button stays hidden.
    // The date box of row `row`.
    void EditDate(int row);

    bool Busy() const { return m_busy; }
    int DragToken() const { return m_dragToken; }
    // The match id of a grid row (0 for none), the selected row (-1 for none).
    int MatchIdOfRow(int row) const;
    int SelectedRow() const;
    void SelectRow(int row);
    // What a drag of row `row` carries (the caller owns it).
    QMimeData* DragMimeData(int row) const;

    // ---- handlers ------------------------------------------------------------------------
    void cmdSaveAsAClick();
    void cmdExcelAClick();
    void cmdExportClick();
    void RefreshClick();
    void cmbFilterChange(int index);
    void strGridClickCell(int row, int column);
    void strGridDblClickCell(int row, int column);
    // The "+" button: the row selected and the row menu opened at `at`.
    void strGridButtonClick(int row, int column);
    // The row selected; the menu's items and captions set for it.
    void PrepareRowMenu(int row);
    // A right click on a row with a title: its row menu at `globalPos`.
    void strGridRightPress(int row, const QPoint& globalPos);
    void strGridKeyDown(int key);
    void lstTournamentsDblClick();
    void lstTournamentsKeyDown(int key);
    void lstPentDblClick();
    void lstRRDblClick();
    // The row menu.
    void mnuDelmatchClick();
    void mnuBiccExpClick();
    void mnuBiccClick();
    void mnuPreviewClick();
    void mnuAmatchesClick();
    void mnuBDOClick();
    void mnuExcelClick();
    void mnuTeamClick();
    void mnuPrintClick();
    void mnuViewMClick();
    void mnuDetailsClick();
    void mnuMatchEditClick();
    void mnuExpClick();

    // ---- lists ---------------------------------------------------------------------------
    void FillTournaments();
    void FillPentathlons();
    void FillRoundRobins();
    const KsmTournamentItems& Tournaments() const { return m_tournaments; }
    const QList<TRoundRobinData>& RoundRobins() const { return m_roundRobins; }

    // ---- connections to other windows ------------------------------------------------------
    // Runs a drag (the mime data handed over); by default a QDrag of the grid.
    static std::function<void(QWidget* source, QMimeData* data)> DragRunner;

    // ---- controls ------------------------------------------------------------------------
    QToolBar* advBar = nullptr;
    QToolButton *cmdCloseA = nullptr, *cmdPrintA = nullptr, *cmdSaveAsA = nullptr, *cmdExcelA = nullptr,
                *AdvToolBarButton5 = nullptr, *cmdExport = nullptr;
    QComboBox* cmbFilter = nullptr;
    TMatchLogGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    QListWidget *lstTournaments = nullptr, *lstRR = nullptr, *lstPent = nullptr;
    QStatusBar* stBar = nullptr;
    QLabel* stCount = nullptr;  // panel 0
    QProgressBar* stProgress = nullptr;  // panel 1
    QLabel* stText = nullptr;   // panel 2
    QMenu* mnuMatchLog = nullptr;
    QAction *mnoNone = nullptr, *mnuDelmatch = nullptr, *mnuBiccExp = nullptr, *mnuBicc = nullptr,
            *mnuPreview = nullptr, *mnuAmatches = nullptr, *mnuBDO = nullptr, *mnuExcel = nullptr,
            *mnuTeam = nullptr, *mnuPrint = nullptr, *mnuRename = nullptr, *mnuViewM = nullptr,
            *mnuDetails = nullptr, *mnuMatchEdit = nullptr, *mnuExp = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    void CreateRowMenu();
    void LoadMatchLogGrid(int filterIndex);
    void SetToolBarEnabled(bool on);
    // The data rows' count: 0 for the one empty row of an empty log.
    int MatchCount() const;
    // Whether the first data row has a title (the log is not empty).
    bool HasMatches() const;
    // The selected row's match id (0 for none) and title.
    int SelectedMatchId() const;
    QString SelectedTitle() const;
    // An open X01 scoring window plays the match.
    static bool MatchBeingScored(int matchId);
    void PrintSelected(int layout, const QString& subtitle);

    bool m_busy = true;
    // The last read of the log failed (its error was shown): no count is
    // shown for the rows it did not read.
    bool m_readFailed = false;
    int m_dragToken = 9999;
    int m_pressRow = -1;
    QPoint m_pressAt;
    KsmTournamentItems m_tournaments;
    QList<TRoundRobinData> m_roundRobins;
};

// Opens the log in the main window's area, loaded and counted.
TfrmMatchLog* ShowMatchLog(QMdiArea* area);
