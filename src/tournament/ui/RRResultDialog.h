#pragma once
// The "Edit result..." dialog of the order of play: both names, and the legs
// of the left and the right side in two integer boxes.

#include <QDialog>

class QLabel;
class QPushButton;
class TRRNumberEdit;

class TfrmRRResult : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRRResult(QWidget* parent = nullptr);

    // Shows "left<line break>right" and the two legs, the first box focused
    // with its text selected.
    void SetMatch(const QString& left, const QString& right, int leftLegs, int rightLegs);
    int LeftLegs() const;
    int RightLegs() const;

    QLabel* labIcon = nullptr;
    QLabel* labNames = nullptr;
    TRRNumberEdit* numLeft = nullptr;
    TRRNumberEdit* numRight = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
