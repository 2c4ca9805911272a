#pragma once
// The "WDF Tables" page of the tournament window: the points tables of the
// national teams at a WDF World or Europe Cup. The user creates, renames and
// deletes tables, puts countries into a table from a floating panel (double
// click or drag), types or corrects points and reads totals and positions;
// knock-out results and round-robin standings fill their columns on their
// own, and the page can reload the table every minute while they come in.

#include "data/base/KsmGrid.h"

#include <QListWidget>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class TKsmGridView;

// "<select WDF table from list>" (data 0) and every table newest first (data
// its id); enabled only with a table in it; the first item chosen.
void FillWdfTableCombo(QComboBox* box);
// The item of `box` whose data is `wdfId`; -1 for none.
int FindWdfComboItem(const QComboBox* box, int wdfId);

// The panel's list of countries: its items drag as WDF country payloads.
class TWdfCountryList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class TWdfTablesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int RefreshInterval = 60000;  // ms

    explicit TWdfTablesPage(QWidget* parent = nullptr);
    ~TWdfTablesPage() override;

    // The window's opening steps: the men's layout, the tables, the stored
    // auto-refresh switch.
    void LoadWdfTables();
    // The chosen table's id; 0 for none.
    int SelectedTable() const;

    // ---- handlers ------------------------------------------------------------------
    void mnuNewMClick(int kind);
    // The new table's id after asking for its title; 0 when cancelled.
    int NewWdfTable(int kind);
    void cmbTablesChange();
    // "Print" after the print dialog and "Excel": the open table under its title.
    void cmdPrintWdfClick();
    void cmdWdfExcelClick();
    void RefreshWdfTable();
    void timWdfTimer();
    void chkAutoClick();
    void mnuEdWdfClick();
    void mnuDelWdfClick();
    void mnuAddRClick();
    void mnuAddRsClick();
    void cmdAddTeamsClick();
    void lstWdfTeamsDblClick();
    void cmdAddTwdfClick();
    // A country dropped on grid row `row` (from 1); false when refused.
    bool strWDFtDragDrop(int row, int teamId, const QString& name);
    // The Delete key with the cursor on grid row `row` (from 1), column `col`.
    void strWDFtKeyDown(int row, int col);
    void strWDFtEditCellDone(int row, int col);

    // ---- the grid's routines (rows from 1 below the header, as shown) -------------------
    void SetupWdfGrid(int kind);
    void LoadWdfTable(int wdfId);
    void ComputeWdfTotals(int row);
    void RankWdfTable();
    void FillWdfTeamList(int wdfId);
    // Row of the country (mode 1) or first row without one (mode 2); 0 for none.
    int FindWdfRow(int teamId, int mode) const;
    bool InsertWdfLine(int teamId, int row, int wdfId, const QString& name);
    int GridRows() const;  // data rows
    int RowTeam(int row) const;

    // ---- controls -------------------------------------------------------------------
    QComboBox* cmbTables = nullptr;
    QToolButton *cmdNewT = nullptr, *cmdEdWdf = nullptr, *cmdAddTeams = nullptr, *cmdPrintWdf = nullptr,
                *cmdWdfExcel = nullptr, *cmdRefresWdf = nullptr;
    QMenu *mnuNewT = nullptr, *mnuEditWdf = nullptr, *mnuAddWdfR = nullptr;
    QAction *mnuNewM = nullptr, *mnuNewW = nullptr, *mnuNewY = nullptr, *mnuEdWdf = nullptr, *mnuDelWdf = nullptr,
            *mnuAddR = nullptr, *mnuAddRs = nullptr;
    QCheckBox* chkAuto = nullptr;
    QTimer* timWdf = nullptr;
    TKsmGridModel Grid;
    TKsmGridView* strWDFt = nullptr;
    int GridTag = 0;  // the kind of the loaded table
    QFrame* panTeams = nullptr;
    QLabel* grTopWdf = nullptr;
    QToolButton* grClose = nullptr;
    TWdfCountryList* lstWdfTeams = nullptr;
    QToolButton* cmdAddTwdf = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    QWidget* CreateTeamsPanel();
    void EnableTableCommands(bool on);
    // The country list of the panel again, for the chosen table.
    void RefillTeamList();
    void RemoveTeamFromList(int teamId);
    QPoint m_dragFrom;  // where the panel's header was pressed
    bool m_dragging = false;
};
