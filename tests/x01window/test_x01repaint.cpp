#include "X01WindowFixture.h"
#include "support/KsmDialogScript.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <cstdlib>

// What the score grids show on screen after each visit, after an undo and
// after a checkout: a visit repaints the cells it changes (its row and the
// row that loses the current-cell mark), and what the screen then holds is
// exactly a full paint of the grid.

namespace {

// The regions painted on a grid's viewport.
class PaintLog : public QObject {
public:
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// Blacks out what the grid's siblings cover of it (the checkout hint
// stands over the grid's foot), in viewport coordinates.
QImage Uncovered(TScoreGrid* g, QImage img) {
    QPainter p(&img);
    for (QObject* o : g->parentWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == g || !w->isVisible()) continue;
        p.fillRect(QRect(g->viewport()->mapFrom(g->parentWidget(), w->pos()), w->size()), Qt::black);
    }
    return img;
}

// The grid as the window's backing store holds it (what is on screen).
QImage OnScreen(TScoreGrid* g) {
    QWidget* top = g->window();
    const QPoint at = g->viewport()->mapTo(top, QPoint(0, 0));
    const QSize size = g->viewport()->size();
    return Uncovered(g, top->screen()
                            ->grabWindow(top->winId(), at.x(), at.y(), size.width(), size.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32));
}

// The grid painted afresh, whole.
QImage FullPaint(TScoreGrid* g) {
    return Uncovered(g, g->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

// The pixel rows where two pictures differ by more than the smoothing of a
// glyph's edge cut at the grid's top after a scroll ("sizes" when the sizes
// differ); empty when they are the same picture.
QString DifferingRows(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QStringLiteral("sizes %1x%2 and %3x%4").arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    QStringList rows;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
                std::abs(qBlue(p) - qBlue(q)) > 16) {
                rows << QString::number(y);
                break;
            }
        }
    return rows.join(QLatin1Char(','));
}

QRect RowRect(TScoreGrid* g, int row) {
    const QAbstractItemModel* m = g->model();
    return g->visualRect(m->index(row, 0)) | g->visualRect(m->index(row, 1));
}

} // namespace

class X01RepaintTest : public X01WindowTest {
protected:
    void SetUp() override {
        X01WindowTest::SetUp();
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });
    }
    TfrmMain* openMatch() {
        TfrmMain* w = open();
        configure(*w, QStringLiteral("Ann"), QStringLiteral("Bob"), 1, 2, 5, msLeft, 7);
        w->SetTurn(msLeft, false);
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->viewport()->installEventFilter(&logs[g == w->strScore2]);
        QApplication::processEvents();
        return w;
    }
    void key(TfrmMain* w, const QString& text, Qt::Key k = Qt::Key_Return) {
        for (PaintLog& l : logs) l.painted = QRegion();
        QTest::keyClicks(w->txtInput, text);
        QTest::keyClick(w->txtInput, k);
        QApplication::processEvents();
    }
    static void expectShownAsPainted(TfrmMain* w) {
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
            const QString rows = DifferingRows(OnScreen(g), FullPaint(g));
            EXPECT_TRUE(rows.isEmpty()) << (g == w->strScore1 ? "left grid" : "right grid")
                                        << ": the pixel rows that differ: " << rows.toStdString();
        }
    }
    PaintLog logs[2];
};

TEST_F(X01RepaintTest, AVisitRepaintsItsRowAndTheScreenShowsTheWholeGridRight) {
    TfrmMain* w = openMatch();
    ASSERT_EQ(w->strScore1->VisibleRows(), 5);
    // Seven visits a side: the sixth adds a row and scrolls the grid.
    for (int v = 0; v < 14; ++v) {
        const int side = v % 2;
        TScoreGrid* g = side == 0 ? w->strScore1 : w->strScore2;
        const int row = v / 2;
        SCOPED_TRACE(QStringLiteral("visit %1 of the %2 side").arg(row + 1).arg(side == 0 ? "left" : "right").toStdString());
        key(w, QStringLiteral("26"));
        ASSERT_EQ(g->Cells(0, row), QStringLiteral("26"));
        if (row >= 1 && row < g->VisibleRows()) {
            // No scrolling: the visit's row and the one above, nothing else.
            const QRegion allowed = RowRect(g, row - 1) | RowRect(g, row);
            EXPECT_FALSE(logs[side].painted.isEmpty());
            EXPECT_EQ(logs[side].painted - allowed, QRegion())
                << "painted " << logs[side].painted.boundingRect().height() << " pixels high";
        }
        expectShownAsPainted(w);  // (a full paint of its own, after the visit's)
    }
}

TEST_F(X01RepaintTest, AfterAnUndoAndAfterACheckoutTheScreenShowsTheWholeGridRight) {
    TfrmMain* w = openMatch();
    for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->SetGameFormat(101);
    for (int v = 0; v < 12; ++v) key(w, QStringLiteral("1"));
    expectShownAsPainted(w);
    key(w, QString(), Qt::Key_Minus);  // the right side's sixth visit undone
    ASSERT_EQ(w->strScore2->CurrentPos, 5);
    expectShownAsPainted(w);
    key(w, QString(), Qt::Key_Minus);
    ASSERT_EQ(w->strScore1->CurrentPos, 5);
    expectShownAsPainted(w);
    key(w, QStringLiteral("96"));  // the left side checks out: a new leg on both grids
    ASSERT_EQ(w->strScore1->LegsWon, 1);
    ASSERT_EQ(w->strScore1->CurrentPos, 0);
    expectShownAsPainted(w);
}

// The grid draws its scroll bar in bands of its own; the bar looks exactly
// as the application's style draws it whole.
TEST_F(X01RepaintTest, TheScrollBarOfAScrolledGridLooksAsTheStyleDrawsIt) {
    TfrmMain* w = openMatch();
    for (int v = 0; v < 14; ++v) key(w, QStringLiteral("26"));
    QScrollBar* bar = w->strScore1->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_GT(bar->height(), 96) << "a bar tall enough to be drawn in bands";
    const QImage banded = bar->grab().toImage();
    bar->setStyle(QApplication::style());
    const QImage whole = bar->grab().toImage();
    EXPECT_EQ(banded, whole);
}

// At the window's opening size the checkout hint lies over the foot of its
// grid, where the newest visit stands once the grid scrolls: the rows move
// up above the hint, visit after visit, and the screen shows them right.
TEST_F(X01RepaintTest, TheCheckoutHintLeavesTheNewestVisitInSight) {
    TfrmMain* w = openMatch();
    setClientSize(*w, QSize(784, 522));
    for (int v = 0; v < 16; ++v) {
        key(w, QStringLiteral("60"));  // 141 left after the sixth visit of a side: a hint
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) {
            QLabel* hint = g == w->strScore1 ? w->panShotL : w->panShotR;
            if (hint->isHidden()) continue;
            SCOPED_TRACE(QStringLiteral("visit %1, %2 grid").arg(v + 1).arg(g == w->strScore1 ? "left" : "right").toStdString());
            ASSERT_GT(g->verticalScrollBar()->maximum(), 0) << "the grid scrolls";
            const int newest = g->CurrentPos - 1;
            ASSERT_FALSE(g->Cells(1, newest).isEmpty());
            const QRect row = RowRect(g, newest).translated(g->viewport()->mapTo(g->parentWidget(), QPoint(0, 0)));
            EXPECT_LE(row.bottom(), hint->geometry().top() - 1) << "the hint lies over the newest visit";
            EXPECT_GE(row.top(), g->geometry().top()) << "the newest visit is scrolled out at the top";
        }
    }
    EXPECT_FALSE(w->panShotL->isHidden());
    EXPECT_FALSE(w->panShotR->isHidden());
    expectShownAsPainted(w);
    // Hidden with a double click, the hint gives the grid's foot back.
    QTest::mouseDClick(w->panShotL, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(w->panShotL->isHidden());
    EXPECT_EQ(w->strScore1->model()->rowCount(), w->strScore1->RowCount());
    expectShownAsPainted(w);
}
