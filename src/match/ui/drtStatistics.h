#pragma once
// The end-of-match statistics board: a full-screen board in large type for an
// audience, with both names, the result, averages, tons, ton-plus, 180s, legs
// won against the throw and every checkout scrolling across the middle.

#include <QDialog>

class KsmClickLabel;
class QLabel;
class THLabel;
class TKsmScrolltext;
struct TMatchEndBoard;

class TfrmStats : public QDialog {
    Q_OBJECT
public:
    explicit TfrmStats(QWidget* parent = nullptr);

    // Puts the record's captions, headers and checkout list on the board.
    void Fill(const TMatchEndBoard& board);
    // Lays the board out for its size (on every resize).
    void FormResize();
    // Closing in any way returns OK.
    void done(int r) override;

    THLabel* blPlayers = nullptr;
    THLabel* labLegs = nullptr;
    THLabel* txtCountylegs = nullptr;
    THLabel* blAve1 = nullptr;
    THLabel* blAve2 = nullptr;
    THLabel* txtTon1 = nullptr;
    THLabel* txtTon2 = nullptr;
    THLabel* txtTonPl1 = nullptr;
    THLabel* txtTonpl2 = nullptr;
    THLabel* txtMax1 = nullptr;
    THLabel* txtMax2 = nullptr;
    THLabel* labLW1 = nullptr;
    THLabel* labLw2 = nullptr;
    TKsmScrolltext* vrScroll = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* labUrl = nullptr;
    QLabel* labCp = nullptr;
    KsmClickLabel* imgClose = nullptr;
    QLabel* iLeftUpper = nullptr;
    QLabel* iRightUpper = nullptr;
    QLabel* iBottomLeft = nullptr;
    QLabel* iBottomRight = nullptr;
    QLabel* iTop = nullptr;
    QLabel* iBottom = nullptr;
    QLabel* iLeft = nullptr;
    QLabel* iRight = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void FormCreate();
    void LayoutColumns();
    void blAve1Change();
    void blAve2Change();
};

// Shows the record on a new board modally and frees the board afterwards.
void ShowStatsBoard(const TMatchEndBoard& board);
// Makes the board the one the match end shows (ShowMatchEndStats).
void RegisterStatsBoard();
