#pragma once
// The dialog that links an event to a WDF table: a knock-out tournament
// (its results then award points on their own) or a round robin with its
// WDF event (its sorted standings then offer "Save points").

#include <QDialog>

class QComboBox;
class QLabel;
class QStatusBar;
class QToolBar;
class QToolButton;

class TfrmAssignWdf : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAssignWdf(QWidget* parent = nullptr);

    // The tournament use: no event type, caption "Assign draw to WDF table".
    void SetForTournament(int tournamentId);
    void SetForRoundRobin(int rrId);
    // Chooses the table `wdfId` (item 0 when it is not listed).
    void SelectWdfTable(int wdfId);
    // Saves the choice; the dialog stays open.
    void cmdSaveAsAClick();

    // Runs the dialog modally through the prompter.
    void Run();

    int Tag = 0;  // the tournament's or the round robin's id
    QToolBar* advBar = nullptr;
    QToolButton *cmdCloseA = nullptr, *cmdSaveAsA = nullptr;
    QLabel* labRRt = nullptr;
    QComboBox* cmbWdfType = nullptr;
    QLabel* labWdfT = nullptr;
    QComboBox* cmbTables = nullptr;
    QStatusBar* stBar = nullptr;

private:
    bool RoundRobinUse() const;
};

// "WDF" of the tournament window's tool bar for tournament `tournamentId`.
void AssignTournamentToWdf(int tournamentId, QWidget* parent = nullptr);
// "WDF" of the round-robin page for round robin `rrId`; nothing chosen (id 0):
// "Round Robin not selected !".
void AssignRoundRobinToWdf(int rrId, QWidget* parent = nullptr);
