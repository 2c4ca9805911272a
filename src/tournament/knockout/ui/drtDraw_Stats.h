#pragma once
// The "Tournament stats" page of the tournament window: a stored knock-out
// tournament chosen in a combo box, and for it every played match of its
// draw, two rows a match: the sides, legs or sets won, average and the
// darts of each won leg (leg play) or the average of each set (set play),
// coloured by match and result. It reads; it writes nothing.

#include "data/base/KsmGrid.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QToolButton;
class TKsmGridView;
struct TStatsRow;

class TTournamentStatsPage : public QWidget {
    Q_OBJECT
public:
    explicit TTournamentStatsPage(QWidget* parent = nullptr);

    // The combo box: a placeholder line, then one line per tournament
    // ("Name - Description", its id attached); the first line chosen. Runs
    // when the window opens and after a tournament is deleted.
    void FillTournamentCombo();
    // Clears the page, then lists the chosen tournament (not the placeholder).
    void cmdShowStatsClick();
    void ShowTournamentStats(int tournamentId);
    void ClearTournamentStats();
    // The cell colours of the grid.
    TKsmCellStyle strGridGetCellColor(int row, int column) const;

    QComboBox* cmdTour = nullptr;
    QToolButton* cmdShowStats = nullptr;
    QLabel* labTour = nullptr;
    TKsmGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    QProgressBar* pgBar = nullptr;

private:
    void AddStatsRow(const TStatsRow& row);
    void FillResultColumns(int gameType, int playerId, int matchId, int row);
    // Sets the header of column `column`, adding columns up to it.
    void SetResultHeader(int column, const QString& header);

    int m_drawType = 0;
    int m_matchId = 0;
    int m_matchCounter = 0;
};
