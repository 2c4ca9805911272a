#pragma once
// The board shown after each set of a county-type match: the two players of
// the set just played with their legs, averages, tons, ton-plus, 180s, best
// leg and best shot in large type, and the next pairing scrolling below. It
// stays on top of the screen until closed and frees itself then.

#include <QWidget>

class QLabel;
class QPushButton;
class THLabel;
class TKsmScrolltext;

class TfrmCstats : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCstats(QWidget* parent = nullptr);

    // Lays the board out for its size (on every resize).
    void FormResize();

    THLabel* txtPlayer1 = nullptr;
    THLabel* txtPlayer2 = nullptr;
    THLabel* txtLeg1 = nullptr;
    THLabel* txtLeg2 = nullptr;
    THLabel* ave1 = nullptr;
    THLabel* ave2 = nullptr;
    THLabel* ton1 = nullptr;
    THLabel* ton2 = nullptr;
    THLabel* tonp1 = nullptr;
    THLabel* tonp2 = nullptr;
    THLabel* max1 = nullptr;
    THLabel* max2 = nullptr;
    THLabel* bleg1 = nullptr;
    THLabel* bleg2 = nullptr;
    THLabel* bs1 = nullptr;
    THLabel* bs2 = nullptr;
    TKsmScrolltext* vrScroll = nullptr;
    QLabel* imgLogo = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void FormCreate();
    void cmdCloseClick();
    void txtPlayer1Change();
    void txtPlayer2Change();
};
