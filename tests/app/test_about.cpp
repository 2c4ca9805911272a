// The about box: the splash closed by its timer, Info > About closed by its
// button, its lines and links.
#include "MainWindowFixture.h"
#include "support/KsmDialogScript.h"
#include "support/KsmDrive.h"
#include "settings/ui/drtAbout.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class AboutBoxTest : public MainWindowTest {};

TEST_F(AboutBoxTest, InfoAboutHasTheContinueButtonAndNoTimer) {
    auto w = start();
    QAction* about = w->MenuItem(QStringLiteral("About2"));
    ASSERT_TRUE(about->isEnabled());
    // Each flag starts at the value its check below rejects, so the test also fails when the
    // dialog script never runs.
    bool seen = false, timerActive = true, buttonShown = false;
    // The script is handed over before the menu item is triggered, because the box opens and
    // closes within that trigger.
    prompts().answerDialog(AnswerDialog<TfrmA>([&](TfrmA& box) {
        EXPECT_EQ(frmA, &box);
        // A child widget counts as visible only once its window is shown, so the box is shown
        // before cmdClose is asked.
        box.show();
        seen = true;
        timerActive = box.tmClose->isActive();
        buttonShown = box.cmdClose->isVisible();
        EXPECT_EQ(box.cmdClose->text(), QStringLiteral("&Continue"));
        drive::Click(box.cmdClose);
    }));
    drive::Trigger(about);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(timerActive);
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(frmA, nullptr);
}

TEST_F(AboutBoxTest, TheSplashHasNoButtonAndClosesOnItsTimer) {
    TfrmA box(QStringLiteral("2.7.0.1"));
    box.SetSplashMode(true);
    EXPECT_TRUE(box.tmClose->isActive());
    EXPECT_EQ(box.tmClose->interval(), 4000);
    // The box is not shown yet, so isVisible() would be false for any button in it; isHidden()
    // tells that this one was hidden explicitly.
    EXPECT_TRUE(box.cmdClose->isHidden());
    // The timer's own firing closes the box and ends its modal display.
    box.tmClose->start(0);
    // The 0 ms timer cannot fire before exec() runs an event loop, so the box is open when it is
    // closed.
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(box.tmClose->isActive());
}

TEST_F(AboutBoxTest, LinesWithAndWithoutAVersionAndTheLinks) {
    TfrmA with(QStringLiteral("2.7.0.1"));
    EXPECT_EQ(with.txtInfo->toPlainText().split('\n').first(), QStringLiteral("  Version: 2.7.0.1"));
    TfrmA without{QString()};
    const QStringList lines = without.txtInfo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("  Version: "));
    EXPECT_EQ(lines[1], QStringLiteral("  "));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("  (c)")));
    EXPECT_TRUE(without.txtInfo->isReadOnly());
    EXPECT_EQ(without.size(), QSize(471, 296));
    // The logo fills its strip as it comes, with nothing to scale.
    ASSERT_FALSE(without.Image1->pixmap().isNull());
    EXPECT_EQ(without.Image1->pixmap().size(), without.Image1->size());
    // The outline cuts the corners and keeps the middle.
    EXPECT_FALSE(without.mask().contains(QPoint(0, 0)));
    // In a box of 471 by 296 the middle is at 235, 148; the point 10, 148 shows that the cut does
    // not run down the left side.
    EXPECT_TRUE(without.mask().contains(QPoint(235, 148)));
    EXPECT_TRUE(without.mask().contains(QPoint(10, 148)));

    QList<QUrl> opened;
    // Recording the addresses takes the place of opening them, and must be set before the clicks
    // so that no browser or mail program starts.
    without.OpenUrl = [&](const QUrl& u) { opened << u; return true; };
    QTest::mouseClick(without.uLab, Qt::LeftButton);
    QTest::mouseClick(without.uMail, Qt::LeftButton);
    QTest::mouseClick(without.urlDown, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].host(), without.uLab->text());
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opened[1].path(), without.uMail->text());
    EXPECT_EQ(opened[1].query(), QStringLiteral("subject=Kestrum"));
    // This label shows a fixed caption, so its address is compared with the tooltip instead of the
    // text.
    EXPECT_EQ(opened[2].toString(), without.urlDown->toolTip());
    EXPECT_EQ(without.urlDown->text(), QStringLiteral("Download latest version..."));

    // The links underline while the mouse is over them.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(without.uLab, &enter);
    EXPECT_TRUE(without.uLab->font().underline());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(without.uLab, &leave);
    EXPECT_FALSE(without.uLab->font().underline());
}
