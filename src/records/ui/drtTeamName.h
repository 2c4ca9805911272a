#pragma once
// The team name dialog: a team or country gets its name, three-letter short
// name and team type. The routines below put it to one of its three uses: entering several teams in a row, editing or adding one
// team, or asking for a new team's names without saving them.

#include <QDialog>
#include <QString>

#include <memory>

class TTeam;

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TfrmNewTeam : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewTeam(QWidget* parent = nullptr);

    QLabel* labType = nullptr;
    QComboBox* cmbType = nullptr;  // item index = Teams.County (0 team or country, 1 county, 2 super league)
    QLabel* labTeamName = nullptr;
    QLineEdit* txtTeamName = nullptr;
    QLabel* labShortName = nullptr;
    QLineEdit* txtShortName = nullptr;  // letters only, shown in upper case
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdNew = nullptr;   // the several-teams use only; no action
    QPushButton* cmdSave = nullptr;  // the several-teams use only
    QStatusBar* stBar = nullptr;

    // OK is enabled when the name without blanks and points and the short
    // name without blanks are both filled, or when the name is "No Team"
    // (any case).
    void UpdateOkButton();
    // The several-teams use: OK reads "Done" and stays enabled, Cancel is
    // hidden, New and Save are shown; each Save stores one team.
    void SetListEditorMode();
    bool IsListEditor() const { return FListEditor; }

    // The fields as the dialog opens: name, short name and the kind selected
    // (a kind outside the list selects the first).
    void SetValues(const QString& name, const QString& shortName, int kind);
    // The values entered: the name trimmed, the short name, the kind.
    QString TeamName() const;
    QString ShortName() const;
    int TeamKind() const;

    // Stores the team of the fields (several-teams use), shows "Last team
    // added: " with its name, empties both fields and returns to the name.
    void cmdSaveClick();

private:
    bool FListEditor = false;
};

// ---- team name dialog ---------------------------------------------------------------

// The dialog as a list editor: one team stored per Save, "Done" closes.
// True when closed with "Done".
bool ShowTeamEditor();
// Edits team `teamId`, or adds one for id 0 with the default kind selected.
// True when the team was stored; `teamId` is then its id. False when the
// dialog was cancelled or the save was refused.
bool EditTeam(int& teamId, int defaultKind);
// Asks for a new team's name and short name (kind 0, id 0, not saved). The
// team is empty after Cancel.
std::unique_ptr<TTeam> AskNewTeam();
