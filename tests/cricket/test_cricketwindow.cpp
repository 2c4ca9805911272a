// The cricket window driven by its keys, cells, spin edits and arrows.

#include "controls/KsmClickLabel.h"
#include "controls/THLabel.h"
#include "controls/valuespin.h"
#include "data/base/drtUtils_Program.h"
#include "match/KmMessages.h"
#include "match/ui/drtCricket.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFrame>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using ksm::csLeft;
using ksm::csRight;
using ksm::TCricketBoard;

namespace {

constexpr int k20 = 0, k16 = 4, kBull = 6;  // target positions

class CricketWindowTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        area = std::make_unique<QMdiArea>();
        area->resize(1100, 800);
        area->show();
        w = open();
    }
    void TearDown() override {
        for (QMdiSubWindow* s : area->subWindowList()) delete s;
        area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KsmTestBase::TearDown();
    }
    TfrmCricket* open() {
        auto* c = new TfrmCricket(area.get());
        c->show();
        QApplication::processEvents();
        return c;
    }
    void key(int k, int times = 1, TfrmCricket* on = nullptr) {
        for (int i = 0; i < times; ++i) QTest::keyClick(on ? on : w, static_cast<Qt::Key>(k));
    }
    // Closes every target but `except` for the side to throw, by keys.
    void closeAllBut(int exceptIndex) {
        const int keys[] = {Qt::Key_F10, Qt::Key_F9, Qt::Key_F8, Qt::Key_F7, Qt::Key_F6, Qt::Key_F5, Qt::Key_B};
        for (int i = 0; i < ksm::kCricketTargetCount; ++i)
            if (i != exceptIndex) key(keys[i], 3);
    }
    QString marks(int side, int index) const {
        QString s;
        for (KsmClickLabel* c : w->markCell[side][index]) s += c->text();
        return s;
    }
    std::unique_ptr<QMdiArea> area;
    TfrmCricket* w = nullptr;
};

TEST_F(CricketWindowTest, OpensEmptyWithTheLeftSideToThrow) {
    EXPECT_EQ(w->windowTag(), KM_TAG_SCORER);
    EXPECT_EQ(w->windowClassName(), QStringLiteral("TfrmCricket"));
    EXPECT_EQ(w->labTotal->Caption(), QStringLiteral("42"));
    EXPECT_EQ(marks(csRight, kBull), QStringLiteral("---"));
    EXPECT_TRUE(w->labPlayer[csLeft]->Marker());
    EXPECT_FALSE(w->labPlayer[csRight]->Marker());
    EXPECT_TRUE(w->imgArrow[csLeft]->isVisible());
    EXPECT_FALSE(w->imgArrow[csRight]->isVisible());
    EXPECT_FALSE(w->panCells[csRight]->isEnabled());
    EXPECT_TRUE(w->panSpin[csLeft]->isEnabled());
    EXPECT_EQ(w->findChild<KsmClickLabel*>(QStringLiteral("labL203")), w->markCell[csLeft][k20][2]);
    EXPECT_EQ(w->findChild<TValueSpinEdit*>(QStringLiteral("sp25R"))->Int(), 25);
    EXPECT_GE(w->width(), 726);
    // The layout keeps the column between the two cell panels.
    EXPECT_LT(w->panCells[csLeft]->geometry().right(), w->labTarget[k20]->geometry().left());
    EXPECT_GT(w->panCells[csRight]->geometry().left(), w->labTarget[k20]->geometry().right());
}

TEST_F(CricketWindowTest, MarksScoreUntilBothSidesCloseATarget) {
    key(Qt::Key_F10, 5);
    EXPECT_EQ(marks(csLeft, k20), QStringLiteral("XXX"));
    EXPECT_EQ(w->pointsCell[csLeft][k20]->text(), QStringLiteral("40"));
    // Green is for a mark "X" alone: the made marks green, every points
    // cell red, with a score or without.
    const auto colour = [](const QWidget* cell) { return cell->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(w->markCell[csLeft][k20][0]), QColor(0, 200, 0));
    EXPECT_EQ(colour(w->pointsCell[csLeft][k20]), QColor(220, 0, 0));
    EXPECT_EQ(colour(w->pointsCell[csLeft][k16]), QColor(220, 0, 0));
    EXPECT_EQ(colour(w->markCell[csLeft][k16][0]), QColor(220, 0, 0));
    EXPECT_EQ(w->labPoints[csLeft]->Caption(), QStringLiteral("40"));
    EXPECT_EQ(w->labPoints[csLeft]->property("Tag").toInt(), 40);
    EXPECT_EQ(w->labHits[csLeft]->Caption(), QStringLiteral("5"));
    EXPECT_EQ(w->labTotal->Caption(), QStringLiteral("39"));
    EXPECT_EQ(w->spin[csLeft][k20]->AsInteger(), 5);

    key(Qt::Key_Space);
    key(Qt::Key_F10, 3);
    EXPECT_TRUE(w->rBar[k20]->isVisibleTo(w));
    key(Qt::Key_F10);  // right side: refused
    key(Qt::Key_Space);
    key(Qt::Key_F10);  // left side: refused
    EXPECT_EQ(w->spin[csLeft][k20]->AsInteger(), 5);
    EXPECT_EQ(w->spin[csRight][k20]->AsInteger(), 3);
    EXPECT_EQ(w->labHits[csRight]->Caption(), QStringLiteral("3"));
    EXPECT_TRUE(w->rBar[k20]->isVisibleTo(w));
    EXPECT_EQ(w->labPoints[csLeft]->Caption(), QStringLiteral("40"));
    EXPECT_EQ(w->labPoints[csRight]->Caption(), QStringLiteral("0"));

    // A right click on the points cell takes a left mark back.
    QTest::mouseClick(w->pointsCell[csLeft][k20], Qt::RightButton);
    EXPECT_EQ(w->spin[csLeft][k20]->AsInteger(), 4);
    EXPECT_EQ(w->pointsCell[csLeft][k20]->text(), QStringLiteral("20"));
    EXPECT_EQ(w->labPoints[csLeft]->Caption(), QStringLiteral("20"));
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(CricketWindowTest, CellsAndSpinEditsChangeTheSideToThrow) {
    // A mark cell showing "-" adds one, wherever it is; one showing "X" removes one.
    QTest::mouseClick(w->markCell[csLeft][kBull][2], Qt::LeftButton);
    EXPECT_EQ(marks(csLeft, kBull), QStringLiteral("X--"));
    QTest::mouseClick(w->markCell[csLeft][kBull][0], Qt::LeftButton);
    EXPECT_EQ(marks(csLeft, kBull), QStringLiteral("---"));
    // Removing from 0 keeps 0.
    QTest::mouseClick(w->pointsCell[csLeft][kBull], Qt::RightButton);
    w->spin[csLeft][k16]->StepDown();
    EXPECT_EQ(w->spin[csLeft][k16]->AsInteger(), 0);
    EXPECT_EQ(w->labHits[csLeft]->Caption(), QStringLiteral("0"));
    // The bull scores 25 a mark beyond three.
    QTest::mouseClick(w->pointsCell[csLeft][kBull], Qt::LeftButton);
    for (int i = 0; i < 4; ++i) w->spin[csLeft][kBull]->StepUp();
    EXPECT_EQ(w->pointsCell[csLeft][kBull]->text(), QStringLiteral("50"));
    EXPECT_EQ(w->labTotal->Caption(), QStringLiteral("39"));
}

TEST_F(CricketWindowTest, SpaceCountsDartsAndTheArrowsHandOverWithout) {
    key(Qt::Key_Space, 2);
    EXPECT_EQ(w->labDarts[csLeft]->Caption(), QStringLiteral("3"));
    EXPECT_EQ(w->labDarts[csRight]->Caption(), QStringLiteral("3"));
    EXPECT_EQ(w->Board().Throwing(), csLeft);
    EXPECT_TRUE(w->labPlayer[csLeft]->Marker());

    QTest::mouseClick(w->imgArrow[csLeft], Qt::LeftButton);
    EXPECT_EQ(w->Board().Throwing(), csRight);
    EXPECT_EQ(w->labDarts[csLeft]->Caption(), QStringLiteral("3"));
    EXPECT_TRUE(w->panCells[csRight]->isEnabled());
    EXPECT_FALSE(w->panCells[csLeft]->isEnabled());
    EXPECT_TRUE(w->imgArrow[csRight]->isVisible());
    EXPECT_FALSE(w->imgArrow[csLeft]->isVisible());
    key(Qt::Key_B);
    EXPECT_EQ(marks(csRight, kBull), QStringLiteral("X--"));
    // Other keys do nothing.
    key(Qt::Key_A);
    key(Qt::Key_F4);
    EXPECT_EQ(w->Board().Hits(csRight), 1);
    EXPECT_EQ(w->Board().Throwing(), csRight);
}

TEST_F(CricketWindowTest, GameShotAnswersCountLegsAndChooseTheStarter) {
    // Left closes all but 16; the last mark ties at 0 points: game shot.
    closeAllBut(k16);
    key(Qt::Key_F6, 2);
    EXPECT_TRUE(prompts().records().isEmpty());
    prompts().answerButton(2);  // Cancel: nothing changes
    key(Qt::Key_F6);
    ASSERT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(prompts().lastText(), QStringLiteral("GAME SHOT\r\n\r\nContinue ?"));
    EXPECT_EQ(prompts().records().last().buttons,
              (QStringList{QStringLiteral("Continue"), QStringLiteral("Match End"), QStringLiteral("Cancel")}));
    EXPECT_EQ(w->labLegs[csLeft]->Caption(), QStringLiteral("0"));
    EXPECT_EQ(w->Board().Hits(csLeft), 21);

    prompts().answerButton(0);  // Continue: the leg counts, the right side starts the next
    key(Qt::Key_F10);  // 20 is open for the right side: 20 points and another game shot
    EXPECT_EQ(w->labLegs[csLeft]->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w->labTotal->Caption(), QStringLiteral("42"));
    EXPECT_EQ(w->Board().Throwing(), csRight);
    EXPECT_TRUE(w->labPlayer[csRight]->Marker());
    EXPECT_EQ(w->labDarts[csLeft]->Caption(), QStringLiteral("0"));

    // Right closes everything level: a second leg makes it the left side's turn to start.
    prompts().answerButton(0);
    closeAllBut(-1);
    EXPECT_EQ(prompts().records().size(), 3);
    EXPECT_EQ(w->labLegs[csRight]->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w->Board().Throwing(), csLeft);

    // Match End counts the leg and leaves the board as it is.
    prompts().answerButton(1);
    closeAllBut(-1);
    EXPECT_EQ(prompts().records().size(), 4);
    EXPECT_EQ(w->labLegs[csLeft]->Caption(), QStringLiteral("2"));
    EXPECT_EQ(w->Board().Hits(csLeft), 21);
    EXPECT_EQ(w->labTotal->Caption(), QStringLiteral("21"));

    // Clear starts a new match.
    w->cmdClear->click();
    EXPECT_EQ(w->labLegs[csLeft]->Caption(), QStringLiteral("0"));
    EXPECT_EQ(w->labTotal->Caption(), QStringLiteral("42"));
    EXPECT_EQ(w->Board().Throwing(), csLeft);
}

TEST_F(CricketWindowTest, TrailingSideIsAskedOnceItDrawsLevel) {
    key(Qt::Key_F10, 4);  // left 20 points
    key(Qt::Key_Space);
    closeAllBut(-1);      // right closes everything, trails 0 to 20
    EXPECT_TRUE(prompts().records().isEmpty());
    key(Qt::Key_F10);     // refused: 20 is dead
    EXPECT_TRUE(prompts().records().isEmpty());
    key(Qt::Key_F9);      // 19 points
    EXPECT_TRUE(prompts().records().isEmpty());
    prompts().answerButton(1);
    key(Qt::Key_F9);      // 38 points
    EXPECT_EQ(prompts().records().size(), 1);
    EXPECT_EQ(w->labLegs[csRight]->Caption(), QStringLiteral("1"));
}

TEST_F(CricketWindowTest, TwoWindowsKeepTheirOwnLegs) {
    prompts().answerButton(1);
    closeAllBut(-1);
    ASSERT_EQ(w->labLegs[csLeft]->Caption(), QStringLiteral("1"));

    TfrmCricket* second = open();
    EXPECT_EQ(second->labLegs[csLeft]->Caption(), QStringLiteral("0"));
    EXPECT_EQ(w->labLegs[csLeft]->Caption(), QStringLiteral("1"));
    second->cmdClear->click();
    EXPECT_EQ(w->Board().Legs(csLeft), 1);
}

} // namespace
