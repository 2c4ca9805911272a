#pragma once
// The "Edit result..." dialog of the order of play: both names, and the legs
// of the left and the right side in two integer boxes. Once it knows the
// group's format, OK closes only on a result that format makes possible;
// otherwise the message says why and the dialog stays open.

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
    // Matches of `bestOf` legs, played best of or every leg played.
    void SetFormat(int bestOf, bool playBestOf);
    void accept() override;

    QLabel* labIcon = nullptr;
    QLabel* labNames = nullptr;
    TRRNumberEdit* numLeft = nullptr;
    TRRNumberEdit* numRight = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    static constexpr int kWidth = 270;  // the width for names that fit it
    // Sizes the dialog to `width` and places the controls along its right edge.
    void PlaceControls(int width);

    int m_bestOf = 0;  // 0: no format known, every result taken
    bool m_playBestOf = true;
};
