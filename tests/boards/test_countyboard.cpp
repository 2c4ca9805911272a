// The county board after each set: layout, name fitting and closing.

#include "controls/THLabel.h"
#include "controls/cmpScrolltext.h"
#include "match/ui/drtViewCountyStats.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
class CountyBoardTest : public KsmTestBase {};
} // namespace

TEST_F(CountyBoardTest, LayoutOfA1024By768Board) {
    TfrmCstats f;
    f.resize(1024, 768);
    f.FormResize();
    const QRect leg1 = f.txtLeg1->BodyGeometry();
    const QRect leg2 = f.txtLeg2->BodyGeometry();
    EXPECT_EQ(leg1.size(), QSize(90, 71));
    EXPECT_EQ(leg1.right() + 1, 512 - 5);
    EXPECT_EQ(leg2.left(), leg1.right() + 1 + 10);
    EXPECT_EQ(f.ave1->BodyGeometry().size(), QSize(146, 49));
    EXPECT_EQ(f.ave1->BodyGeometry().right() + 1, leg1.left() - 3);
    EXPECT_EQ(f.ave2->BodyGeometry().left(), leg2.right() + 1 + 3);
    const QRect p1 = f.txtPlayer1->BodyGeometry();
    EXPECT_EQ(p1.size(), QSize(499, 55));
    EXPECT_EQ(p1.top(), leg1.bottom() + 1 + 27);
    EXPECT_EQ(p1.right() + 1, 512 - 1);
    EXPECT_EQ(f.txtPlayer2->BodyGeometry().left(), 512 + 1);
    // Five rows of figures, each column beside the middle.
    QRect previous = p1;
    for (THLabel* l : {f.ton1, f.tonp1, f.max1, f.bleg1, f.bs1}) {
        const QRect r = l->BodyGeometry();
        EXPECT_EQ(r.size(), QSize(111, 65)) << l->objectName().toStdString();
        EXPECT_EQ(r.right() + 1, 512 - 5);
        EXPECT_EQ(l->geometry().top(), previous.bottom() + 1 + 3);  // the header strip 3 pixels below
        previous = r;
    }
    EXPECT_EQ(f.bs2->BodyGeometry().left(), 512 + 5);
    EXPECT_EQ(f.vrScroll->geometry().left(), 30);
    EXPECT_EQ(f.vrScroll->width(), 1024 - 60);
    EXPECT_EQ(f.vrScroll->y(), previous.bottom() + 1 + 4);
    EXPECT_EQ(f.cmdClose->geometry().bottomRight(), QPoint(1024 - 2 - 1, 768 - 2 - 1));
    EXPECT_EQ(f.vrScroll->PixelStep(), 3);
    EXPECT_EQ(f.vrScroll->Interval(), 20);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Stats"));
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(CountyBoardTest, ALongNameShrinksBothNamesToOneSize) {
    TfrmCstats f;
    f.resize(1024, 768);
    f.FormResize();
    const int base = f.txtPlayer1->font().pixelSize();
    EXPECT_EQ(f.txtPlayer2->font().pixelSize(), base);
    f.txtPlayer1->SetCaption(QStringLiteral("John Smith"));
    EXPECT_EQ(f.txtPlayer1->Caption(), QStringLiteral("JOHN SMITH"));
    EXPECT_EQ(f.txtPlayer1->font().pixelSize(), base);  // fits as it is
    f.txtPlayer2->SetCaption(QStringLiteral("Bartholomew Featherstonehaugh-Worthington"));
    const int shrunk = f.txtPlayer2->font().pixelSize();
    EXPECT_LT(shrunk, base);
    EXPECT_EQ(f.txtPlayer1->font().pixelSize(), shrunk);
    // A new layout fits both again, to one size.
    f.resize(1280, 1024);
    f.FormResize();
    EXPECT_EQ(f.txtPlayer1->font().pixelSize(), f.txtPlayer2->font().pixelSize());
    // "PLAYER" is the placeholder: never fitted.
    TfrmCstats g;
    g.resize(100, 768);
    g.FormResize();
    const int narrow = g.txtPlayer1->font().pixelSize();
    g.txtPlayer1->SetCaption(QStringLiteral("player"));
    EXPECT_EQ(g.txtPlayer1->Caption(), QStringLiteral("PLAYER"));
    EXPECT_EQ(g.txtPlayer1->font().pixelSize(), narrow);
}

// Both players' long names show whole, smaller where they need it, and in
// one size, whichever name is set first and whichever is the longer.
TEST_F(CountyBoardTest, LongNamesShowWhole) {
    const QString longer = QStringLiteral("Maximilian Schwarzenegger-Habsburg");
    const QString shorter = QStringLiteral("François-Xavier Lindqvist");
    const struct {
        QSize screen;
        QString left, right;
    } cases[] = {{QSize(1024, 768), longer, shorter}, {QSize(1280, 800), longer, shorter},
                 {QSize(1024, 768), shorter, longer}, {QSize(1280, 800), shorter, longer}};
    for (const auto& c : cases) {
        const QSize screen = c.screen;
        TfrmCstats f;
        f.resize(screen);
        f.FormResize();
        f.txtPlayer1->SetCaption(c.left);
        f.txtPlayer2->SetCaption(c.right);
        // Drawn in one size (a name too long for the board's six steps is
        // drawn smaller still, and the other with it).
        EXPECT_EQ(f.txtPlayer1->CaptionPaintFont().pixelSize(), f.txtPlayer2->CaptionPaintFont().pixelSize())
            << c.left.toStdString() << " left at " << screen.width() << " x " << screen.height();
        EXPECT_EQ(f.txtPlayer1->font().pixelSize(), f.txtPlayer2->font().pixelSize());
        // A new layout keeps them in one size.
        f.FormResize();
        EXPECT_EQ(f.txtPlayer1->CaptionPaintFont().pixelSize(), f.txtPlayer2->CaptionPaintFont().pixelSize());
        for (const THLabel* l : {f.txtPlayer1, f.txtPlayer2}) {
            const QRect room = l->CaptionTextRect();
            const QRect need = QFontMetrics(l->CaptionPaintFont()).boundingRect(room, l->CaptionFlags(), l->Caption());
            EXPECT_TRUE(room.contains(need)) << l->Caption().toStdString() << " at " << screen.width() << " x "
                                             << screen.height() << " needs " << need.width() << ", has "
                                             << room.width();
        }
    }
}

TEST_F(CountyBoardTest, CloseButtonClosesAndFreesTheBoard) {
    QPointer<TfrmCstats> f = new TfrmCstats;
    f->show();
    QApplication::processEvents();
    EXPECT_TRUE(f->vrScroll->Timer()->Ticking());
    QTest::mouseClick(f->cmdClose, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}
