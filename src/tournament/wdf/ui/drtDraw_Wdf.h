#pragma once
// The "WDF Draw" page of the tournament window: the settings of a World or
// Europe Cup team draw, the countries (named from the database's team list
// by double click or drag, or typed), the draw itself with its log and
// bye counts, the duplicate-opponent check, and saving each grid (sheets, or
// the draw as CSV that "Open" reads back). Nothing is stored in the
// database; the settings are kept when the window closes.

#include "data/base/KsmGrid.h"
#include "tournament/wdf/WdfDraw.h"

#include <QListWidget>
#include <QWidget>

class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TKsmGridView;
class TWdfDrawJob;

// The list of countries: its items are dragged as team-name payloads.
class TWdfTeamList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

class TWdfDrawPage : public QWidget {
    Q_OBJECT
public:
    explicit TWdfDrawPage(QWidget* parent = nullptr);
    ~TWdfDrawPage() override;

    // The window's opening steps: the stored settings, the counts and the
    // grids, then the team list.
    void LoadWdfDrawSettings();
    void FillTeamList();
    // The window's closing step.
    void SaveWdfDrawSettings();
    // Ends a running draw and waits for it (the window closing).
    void StopDraw();
    bool DrawRunning() const;

    // ---- handlers and steps ---------------------------------------------------------------
    void UpdateWdfPlayerCount();
    void txtPlayersChange();
    void BuildWdfSetup();
    void ClearWdfDrawGrid();
    void lstTeamsDblClick();
    // A name onto row `row` of strT (a drop); false when refused.
    bool strTDragDrop(int row, const QString& name);
    void cmdRandTeamsClick();
    void cmdDrawClick();
    void cmdExcelClick();
    void cmdOpenDrawClick();
    void pgWdfChange();
    // The grid of the active page to a workbook.
    void cmdOpenExClick();
    // The country names as the draw takes them (row k is country k).
    QStringList TeamNames() const;
    TWdfSettings Settings() const;

    // ---- controls and grids ---------------------------------------------------------------
    QSpinBox* spGroups = nullptr;
    QSpinBox* spTeams = nullptr;
    QSpinBox* txtPpteam = nullptr;
    QLabel* txtPlayers = nullptr;
    QLabel* txtDraw = nullptr;
    QLabel* txtByes = nullptr;
    QTabWidget* pgWdf = nullptr;
    TKsmGridModel D, Draw, Byes, T;
    TKsmGridView *strD = nullptr, *strDraw = nullptr, *strByes = nullptr, *strT = nullptr;
    TWdfTeamList* lstTeams = nullptr;
    QListWidget* lstLog = nullptr;
    QPushButton *cmdDraw = nullptr, *cmdExcel = nullptr, *cmdOpenDraw = nullptr, *cmdOpenEx = nullptr,
                *cmdRandTeams = nullptr;
    int PlayersTag = 0, DrawTag = 128, ByesTag = 0;
    int DrawDoneTag = 0;  // cmdDraw's tag: 1 once a draw was made

signals:
    // A draw ended and its grids and messages are out.
    void DrawFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    void DrawDone(const TWdfDrawResult& result);
    void EnableDuringDraw(bool enabled);
    // The name into row `row` of strT and of strByes, and the country's Setup lines.
    void InsertWdfTeamName(int row, const QString& name);
    void RenameWdfTeamLines(int team);
    bool TeamNameInGrid(const QString& name) const;
    TWdfDrawJob* m_job = nullptr;
    int m_perTeam = 4;  // the players per country before the last arrow click
};
