#pragma once
// The format dialog of a running leg or set match: legs or sets, each with
// its best-of value or unlimited, and the format text they give. It touches
// no data: the caller fills it, shows it, and reads the choice after OK.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TValueSpinEdit;

// What the scorer chose.
struct TFormatChoice {
    bool setMatch = false;   // a set match; else a leg match
    bool unlimitedLegs = false;
    int legs = 0;            // best of legs of a leg match
    bool unlimitedSets = false;
    int sets = 0;            // best of sets of a set match
    int legsPerSet = 0;
};

class TfrmChangeF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangeF(QWidget* parent = nullptr);

    // Runs the dialog modally through the prompter.
    int Run();

    // The caller's setting up: a leg match (unlimited or best of `legs`) or
    // a set match (unlimited sets or best of `sets`, `legsPerSet` a set).
    // The format text is the caller's until the scorer changes a control.
    void ShowLegMatch(int legs);
    void ShowSetMatch(int legsPerSet, int sets);
    TFormatChoice Choice() const;

    void EnableSetsPart(bool enabled);
    void EnableLegsPart(bool enabled);
    void UpdateFormatText();

    QGroupBox* grpBestOf = nullptr;
    QRadioButton* radLeg = nullptr;
    QCheckBox* chkUnlimLeg = nullptr;
    TValueSpinEdit* spLegs = nullptr;
    QRadioButton* radSet = nullptr;
    TValueSpinEdit* spSet = nullptr;
    QCheckBox* chkUnlimSet = nullptr;
    TValueSpinEdit* spLegSet = nullptr;
    QLabel* labFormat = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void radLegClick();
    void radSetClick();
    void chkUnlimLegMouseUp();
    void chkUnlimSetMouseUp();
    void spLegsBottomClick();
    bool m_filling = false;
};
