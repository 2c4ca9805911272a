#pragma once
// "Round Robin": the small dialog in which a round robin gets its title and
// settings (type, start score, rounds, groups, players per group, legs, how
// points are given). It stores nothing; the callers preset the controls,
// run it and read the controls back (RoundRobinDialogs.h).

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TValueSpinEdit;

class TfrmDlgRR : public QDialog {
    Q_OBJECT
public:
    // Item indexes of cmbType; they are also the stored round-robin types.
    enum { rtSingles = 0, rtPairs = 1, rtMixedPairs = 2, rtTeamOfFour = 3 };

    explicit TfrmDlgRR(QWidget* parent = nullptr);

    // "Team of 4" plays 17 legs, fixed; the other types 2 to 33.
    void cmbTypeChange();
    // 32 players at most with a single round, 72 with two or more.
    void spRoundsClick();
    // Match points only when a point per leg is not given.
    void chkPointPClick();

    QLabel* labTitle = nullptr;
    QLineEdit* txtTitle = nullptr;
    QComboBox* cmbType = nullptr;
    TValueSpinEdit* spFormat = nullptr;
    TValueSpinEdit* spRounds = nullptr;
    TValueSpinEdit* spGroups = nullptr;
    TValueSpinEdit* spMaxPlayers = nullptr;
    TValueSpinEdit* spBestOf = nullptr;
    TValueSpinEdit* spWinP = nullptr;
    TValueSpinEdit* spDrawP = nullptr;
    QCheckBox* chkPointP = nullptr;
    QCheckBox* chkBestOf = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOk = nullptr;
    QStatusBar* stBar = nullptr;
};
