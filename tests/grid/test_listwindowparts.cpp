// The pieces every list window shares: the tool bar across the client width
// on every resize and the status bar's record count.
#include "support/TestEnv.h"

#include "controls/KsmListWindowParts.h"
#include "data/base/KsmGrid.h"

#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWidget>

namespace {

// Checks two helpers that list windows share: KsmKeepBarAcrossTop, which ties a tool bar to the
// window width, and TKsmRecordCountPanel, a status bar label that counts the grid rows whose key
// cell is filled. The bar test resizes a real window and reads the geometry. The panel test fills
// a grid model step by step and reads back the count and its text.
class ListWindowParts : public KsmTestBase {};

TEST_F(ListWindowParts, TheToolBarStaysAtTheTopLeftAcrossTheClientWidth) {
    QWidget window;
    window.resize(500, 300);
    auto* bar = new QToolBar(&window);
    bar->setGeometry(30, 40, 100, 28);
    KsmKeepBarAcrossTop(bar, 2);
    // Placed at once, before the window shows: 500 - 2 = 498 wide, with the bar's own height of 28
    // kept.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 498, 28));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(800, 300);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 798, 28)) << "placed again on every resize";
    window.resize(1, 300);
    // 1 - 2 would be negative, so the width stops at 0.
    EXPECT_EQ(bar->width(), 0);
}

TEST_F(ListWindowParts, TheFirstPanelCountsTheListedRecords) {
    QStatusBar status;
    status.addWidget(new QLabel(QStringLiteral("other")));
    TKsmRecordCountPanel* panel =
        TKsmRecordCountPanel::AddTo(&status, QStringLiteral("%1 match"), QStringLiteral("%1 matches"));
    EXPECT_EQ(status.findChildren<QLabel*>().size(), 2);
    EXPECT_EQ(panel->text(), QStringLiteral("0 matches"));

    TKsmGridModel grid;
    grid.Reset(2);
    grid.AppendRow({QVariant(), QVariant()});  // the empty row of an empty list
    panel->ShowCount(grid);
    EXPECT_EQ(panel->Count(), 0);
    grid.SetCell(0, 0, 1);
    grid.AppendRow({2, "x"});
    grid.AppendRow({QVariant(), "y"});
    // Column 0 holds 1, 2 and an empty key, so two of the three rows count.
    panel->ShowCount(grid);
    EXPECT_EQ(panel->text(), QStringLiteral("2 matches"));
    grid.SetCell(0, 1, QStringLiteral("w"));
    panel->ShowCount(grid, 1);
    EXPECT_EQ(panel->Count(), 3) << "by another key column";
    panel->SetCount(1);
    EXPECT_EQ(panel->text(), QStringLiteral("1 match")) << "one and many";
    TKsmRecordCountPanel plain;
    plain.SetCount(1);
    EXPECT_EQ(plain.text(), QStringLiteral("1 record"));
    plain.SetCount(0);
    EXPECT_EQ(plain.text(), QStringLiteral("0 records"));
}

} // namespace
