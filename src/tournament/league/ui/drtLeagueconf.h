#pragma once
// "Create - Edit Super League": the dialog that edits one league. "Save"
// stores the league and leaves the dialog open, so a later save updates the
// same row; "Close" closes it.

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class TKsmLeague;

class TfrmLeagueconf : public QDialog {
    Q_OBJECT
public:
    // `league` is edited in place (not owned).
    TfrmLeagueconf(TKsmLeague& league, QWidget* parent = nullptr);

    QLineEdit* txtLname = nullptr;
    QSpinBox* spDivs = nullptr;
    QComboBox* cmbTeams = nullptr;
    QPushButton* cmdSavel = nullptr;
    QPushButton* cmdOk = nullptr;
    QStatusBar* stBar = nullptr;

    void cmdSavelClick();

    // How the dialog runs: modally by default. Tests set a runner that
    // drives its controls; an empty one restores the default.
    using TDialogRunner = std::function<void(TfrmLeagueconf&)>;
    static void SetDialogRunner(TDialogRunner runner);

private:
    TKsmLeague& FLeague;
};

// Runs the dialog for league `id` (0: a new one) on `league`: loaded when
// the id is above 0, the county list filled and the league's county chosen.
// Returns the league's id afterwards, 0 for a new league never saved.
int EditLeague(TKsmLeague& league, int id, QWidget* parent = nullptr);
