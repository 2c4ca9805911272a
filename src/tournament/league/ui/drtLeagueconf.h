#pragma once
// "Create - Edit Super League": the dialog that edits one league. "Save"
// stores the league and leaves the dialog open, so a later save updates the
// same row; "Close" closes it.

#include "data/objects/drtObjects_Util.h"

#include <QDialog>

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

    // Values in: the stored league's name and divisions; the counties
    // offered and the league's own (none chosen when it no longer exists).
    void SetLeague(const QString& name, int divisions);
    void SetCounties(const KsmItems& counties, int countyId);

    void cmdSavelClick();

private:
    TKsmLeague& FLeague;
};

// Runs the dialog for league `id` (0: a new one) on `league`: loaded when
// the id is above 0, the county list filled and the league's county chosen.
// Returns the league's id afterwards, 0 for a new league never saved.
int EditLeague(TKsmLeague& league, int id, QWidget* parent = nullptr);
