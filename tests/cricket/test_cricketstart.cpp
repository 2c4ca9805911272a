// A cricket match started from the set-up wizard.

#include "controls/THLabel.h"
#include "match/ui/drtCricket.h"
#include "wizard/WizardFixture.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class CricketStartTest : public WizardTest {};

TEST_F(CricketStartTest, TheWizardOpensTheCricketWindowWithoutQuestionOrMatchLog) {
    const int john = addPlayer(QStringLiteral("John"), QStringLiteral("Smith"), 0, kent);
    const int alan = addPlayer(QStringLiteral("Alan"), QStringLiteral("Brown"), 0, essex);
    TfrmConfigMatch* w = openWizard();
    w->cmdMatchtype->setCurrentIndex(wmCricket);
    ASSERT_EQ(w->lstPlayer1->count(), 2);  // Brown, Smith
    // John was added first, but the list holds Brown before Smith, so row 1 is John and row 0 is
    // Alan. The labPlayer checks below depend on this choice: index 0 is John, index 1 Alan.
    w->lstPlayer1->setCurrentRow(1);
    w->lstPlayer2->setCurrentRow(0);
    ASSERT_TRUE(w->cmdStart->isEnabled());
    // Counted before the click, so the last check compares with whatever the table already holds
    // rather than with zero.
    const int logged = scalar(QStringLiteral("SELECT COUNT(*) FROM Matchlog")).toInt();

    w->cmdStart->click();
    flush();
    EXPECT_TRUE(prompts().records().isEmpty());
    EXPECT_TRUE(wizards().isEmpty());
    EXPECT_TRUE(scoringWindows().isEmpty());
    TfrmCricket* c = nullptr;
    // scoringWindows() does not list the cricket window, so it is looked up by type among the
    // area's subwindows. If none matches, c stays null and the ASSERT_NE below ends the test
    // before c is used.
    for (QMdiSubWindow* s : area->subWindowList())
        if (auto* found = dynamic_cast<TfrmCricket*>(s)) c = found;
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->windowTag(), KM_TAG_SCORER);
    EXPECT_EQ(c->labPlayer[0]->Caption(), QStringLiteral("John Smith"));
    EXPECT_EQ(c->labPlayer[0]->property("Tag").toInt(), john);
    EXPECT_EQ(c->labPlayer[0]->Header(), QStringLiteral("Kent"));
    EXPECT_EQ(c->labPlayer[1]->Caption(), QStringLiteral("Alan Brown"));
    EXPECT_EQ(c->labPlayer[1]->property("Tag").toInt(), alan);
    EXPECT_EQ(c->labPlayer[1]->Header(), QStringLiteral("Essex"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Matchlog")).toInt(), logged);
}

} // namespace
