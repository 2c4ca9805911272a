#pragma once
// The deciding-leg dialog of a team match: one of four players of each team
// for the final leg. It touches no data: the caller fills the team names and
// the players (name, id in the field's Tag), shows it, and reads the choice
// after OK.

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TfrmFinalTeamLeg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFinalTeamLeg(QWidget* parent = nullptr);

    // Runs the dialog modally through the prompter.
    int Run();

    // The caller's filling: player `number` (1..4) of a side.
    void SetPlayer(bool left, int number, const QString& name, int id);
    // A box of a side was pressed (number 1..4).
    void ChooseBox(bool left, int number);
    // The chosen player of a side: its id (0 none), name and number (grpLeft/grpRight Tag).
    int ChosenId(bool left) const;
    QString ChosenName(bool left) const;
    int ChosenNumber(bool left) const;

    QGroupBox* grpLeft = nullptr;
    QGroupBox* grpRight = nullptr;
    std::array<QLineEdit*, 4> txtL{};
    std::array<QLineEdit*, 4> txtR{};
    std::array<QCheckBox*, 4> chkL{};
    std::array<QCheckBox*, 4> chkR{};
    QLineEdit* txtFinalL = nullptr;
    QLineEdit* txtFinalR = nullptr;
    QPushButton* cmdOk = nullptr;

private:
    QGroupBox* NewSide(bool left);
};
