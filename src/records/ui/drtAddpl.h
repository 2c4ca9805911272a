#pragma once
// The add-player dialog: adds single players one after the other while the
// player register stays open, and after each one tells the register to
// reload its player list (KM_PLAYERSCHANGED).

#include "platform/KsmMessages.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TfrmAddpl : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddpl(QWidget* parent = nullptr);

    QLabel* labPlayerType = nullptr;
    QComboBox* cmbPlayerType = nullptr;  // item index = player type
    QLabel* labTeams = nullptr;
    QComboBox* cmbTeams = nullptr;  // "<select team from list>", then every team (data = team id)
    QLabel* labFirst = nullptr;
    QLineEdit* txtFirst = nullptr;
    QLabel* labLast = nullptr;
    QLineEdit* txtLast = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdOk = nullptr;  // "Close"
    QStatusBar* stBar = nullptr;

    ksm::WindowHandle FCallerWnd = 0;  // receives KM_PLAYERSCHANGED after each save

    // Fills the teams (the team with TeamId selected, the first line for 0
    // or less) and the player types (PlayerType selected when 0..3, else 0)
    // and keeps the caller's window.
    void Setup(int playerType, int teamId, ksm::WindowHandle callerWnd);

    // Saves the player of the fields when a player type, a team and both
    // names are given (else nothing happens); after a save the caller is
    // told, the status bar names the player and both name fields are emptied.
    void cmdSaveClick();
    void cmdNewClick();
    void cmdOkClick();
};

// Stores a new player of the type and team; a player of the same name gives
// the choice Overwrite / New / Cancel. The player's id, 0 when nothing was saved.
int AddPlayer(int playerType, int teamId, const QString& firstName, const QString& lastName);
