#pragma once
// The cricket scoring window: a match between two players scored by hand,
// one mark at a time, by keys (Space, F5-F10, B), by clicks on the mark and
// points cells and by the spin edits. The board, darts and legs live in a
// TCricketBoard of this window alone; nothing is stored, and closing the
// window ends the match.

#include "match/drtCricketRules.h"
#include "platform/KsmMessages.h"

#include <QMdiSubWindow>
#include <array>

class QFrame;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QPushButton;
class QStatusBar;
class QToolBar;
class KsmClickLabel;
class THLabel;
class TKsmSetupGame;
class TValueSpinEdit;

class TfrmCricket : public QMdiSubWindow, public ksm::MessageTarget {
    Q_OBJECT
public:
    // An empty board, the left side to throw; with an area the window
    // becomes its child.
    explicit TfrmCricket(QMdiArea* area = nullptr);

    QString windowClassName() const override { return QStringLiteral("TfrmCricket"); }
    QString windowCaption() const override { return windowTitle(); }
    void dispatchMessage(ksm::WindowMessage& m) override { m.handled = false; }

    const ksm::TCricketBoard& Board() const { return m_board; }

    // One mark more or less for a side (0 left, 1 right) on the target at
    // position 0..6 (20 down to the bull), recorded and shown.
    void AddMark(int side, int index);
    void RemoveMark(int side, int index);
    // The throw goes to `side`; with countDarts the side that threw gets three darts.
    void ChangeThrow(int side, bool countDarts);
    // A new match: legs to 0, an empty board, the left side throws.
    void Clear();

    // ---- controls, per side (0 left, 1 right) and target position ------------
    std::array<QLabel*, ksm::kCricketTargetCount> labTarget{};
    std::array<QFrame*, ksm::kCricketTargetCount> rBar{};
    std::array<std::array<std::array<KsmClickLabel*, 3>, ksm::kCricketTargetCount>, 2> markCell{};
    std::array<std::array<KsmClickLabel*, ksm::kCricketTargetCount>, 2> pointsCell{};
    std::array<std::array<TValueSpinEdit*, ksm::kCricketTargetCount>, 2> spin{};
    std::array<THLabel*, 2> labPlayer{};
    std::array<KsmClickLabel*, 2> imgArrow{};  // imgV beside the left name, imgH beside the right
    std::array<THLabel*, 2> labDarts{}, labHits{}, labPoints{}, labLegs{};
    THLabel* labTotal = nullptr;
    std::array<QWidget*, 2> panSpin{}, panCells{};
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdClear = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreateControls();
    void CreateSide(int side);
    void LoadColours();
    void LayoutWindow();
    void HandleKey(int key);
    void MarkCellClicked(int side, int index, int cell);
    // Shows a recorded change and asks about a game shot.
    void AfterChange(int side, const ksm::TCricketChange& change);
    void AskGameShot(int side);
    void ShowBoard();
    void ShowCounters();
    void ColourSpins(bool greyBoth);
    void NewLeg();

    ksm::TCricketBoard m_board;
    QWidget* m_client = nullptr;
    QToolBar* m_tool = nullptr;
    QStatusBar* m_status = nullptr;
};

// Opens a cricket window for the set-up's two players (caption, Tag and
// header of each player label) and shows it: no question and no match log
// row. Null when no window could be made.
TfrmCricket* StartCricketMatch(QMdiArea* area, const TKsmSetupGame& setup);
