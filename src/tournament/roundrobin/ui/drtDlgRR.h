#pragma once
// "Round Robin": the small dialog in which a round robin gets its title and
// settings (type, start score, rounds, groups, players per group, legs, how
// points are given). It stores nothing; the callers hand it their values,
// run it and take its values back (RoundRobinDialogs.h).

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TValueSpinEdit;

// What the dialog shows and hands back.
struct TRRDialogValues {
    QString title;
    int type = 0;  // TfrmDlgRR::rtSingles ... rtTeamOfFour
    int startFrom = 501;
    int rounds = 1;
    int groups = 0;
    int maxPlayers = 0;
    int bestOf = 0;
    int pointsWin = 0;
    int pointsDraw = 0;
    bool pointPerLeg = false;
    bool bestOfLegs = false;
};

class TfrmDlgRR : public QDialog {
    Q_OBJECT
public:
    // Item indexes of cmbType; they are also the stored round-robin types.
    enum { rtSingles = 0, rtPairs = 1, rtMixedPairs = 2, rtTeamOfFour = 3 };

    explicit TfrmDlgRR(QWidget* parent = nullptr);

    // Values in for a new round robin: its title, type and start score; the
    // rest keeps the dialog's own starting values.
    void ShowNew(const QString& title, int type, int startFrom);
    // Values in for a stored round robin: its type cannot change, a single
    // round robin stays single and a multi-round one keeps 2 rounds or more.
    void ShowStored(const TRRDialogValues& values);
    // Values out: what the controls hold.
    TRRDialogValues Values() const;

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
