#pragma once
// "Edit percentage on doubles": every singles match with both players'
// darts thrown at a double, hits on a double and the percentage, and the
// editor that replaces one player's two numbers of the chosen match.
// Frees itself when closed.

#include "data/base/KsmGrid.h"

#include <QMdiSubWindow>

class QLineEdit;
class QMdiArea;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QToolButton;
class TKsmGridView;

class TfrmEditPercent : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TfrmEditPercent(QWidget* parent = nullptr);

    void LoadMatches();
    void ClearGrid();
    // Chooses the match of a data row (nothing while the list is empty).
    void strGridClickCell(int row);
    // Replaces the stored numbers; nothing without a match or a player id,
    // nor (after the message) for a player deleted from the register.
    // Whether they were stored.
    bool SaveHits(int playerId, int matchId, int hits, int throws);
    void DoPercentLeft();
    void DoPercentRight();
    void cmdSave1Click();
    void SpeedButton1Click();

    int ChosenMatch() const { return m_matchId; }
    int Player1() const { return m_player1; }
    int Player2() const { return m_player2; }

    QToolBar* ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr, *cmdRefresh = nullptr;
    TKsmGridModel Grid;
    TKsmGridView* strGrid = nullptr;
    QLineEdit *txtPlayer1 = nullptr, *txtPlayer2 = nullptr, *txtPercent1 = nullptr, *txtPercent2 = nullptr;
    QSpinBox *numThrows1 = nullptr, *numHits1 = nullptr, *numThrows2 = nullptr, *numHits2 = nullptr;
    QToolButton *cmdT1 = nullptr, *cmdH1 = nullptr, *cmdT2 = nullptr, *cmdH2 = nullptr;
    QToolButton *cmdSave1 = nullptr, *SpeedButton1 = nullptr;
    QStatusBar* stBar = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* SidePanel(QWidget* parent, int side);
    void LoadSide(int playerId, QLineEdit* name, QSpinBox* throws, QSpinBox* hits, QLineEdit* percent);
    int m_matchId = 0;
    int m_player1 = 0;
    int m_player2 = 0;
};

TfrmEditPercent* ShowEditPercentWindow(QMdiArea* area);
