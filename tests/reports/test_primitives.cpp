// The primitives of the engine, the same in both profiles: cell texts,
// wrapped texts, lines, pictures. Each test runs on the print profile
// (recording printer) and on the preview profile (preview pages).

#include "ReportTestHelpers.h"
#include "reports/drtCanvas.h"
#include "reports/reports.h"
#include "support/TestEnv.h"

#include <functional>

namespace {

using Body = std::function<void(KsmReportEngine&, const KsmRecordedPages&)>;

class Primitives : public KsmTestBase, public ::testing::WithParamInterface<KsmReportEngine::Profile> {
protected:
    // Runs `body` with an engine of the profile on one begun page; the
    // canvas measures with `metrics` when given.
    void run(const Body& body, std::shared_ptr<KsmTextMetrics> metrics = {}) {
        if (GetParam() == KsmReportEngine::Profile::Print) {
            KsmRecordingDevice printer;
            if (metrics) printer.setTextMetrics(metrics);
            TDartsReport r(&printer);
            r.RunJob([&] { body(r, printer); });
        } else {
            KsmPreviewPages pages;
            if (metrics) pages.setTextMetrics(metrics);
            TKsmCanvas c;
            c.AttachPreview(&pages);
            ASSERT_TRUE(c.RunPages([&] { body(c, pages); }));
        }
    }
};

TEST_P(Primitives, NoTeamIsDroppedAndUpperCaseFollowsTheOption) {
    run([](KsmReportEngine& e, const KsmRecordedPages& rec) {
        const KsmRect cell(10, 10, 400, 60);
        e.DrawCellText(cell, QStringLiteral("No Team"), kAlignLeft, false);
        EXPECT_TRUE(rec.texts(0).isEmpty());
        e.DrawCellText(cell, QStringLiteral("Smith No Team"), kAlignLeft, false);
        EXPECT_EQ(rec.texts(0), QStringList{QStringLiteral("Smith ")});
        e.DrawCellText(cell, QStringLiteral("no team"), kAlignLeft, false);  // exact text only
        EXPECT_EQ(rec.texts(0).value(1), QStringLiteral("no team"));

        e.FUpperCase = true;
        e.DrawCellText(cell, QStringLiteral("No TeamJürgen"), kAlignRight, false);
        EXPECT_EQ(rec.texts(0).value(2), QStringLiteral("JÜRGEN"));
        e.DrawCellText(cell, QStringLiteral("No Team"), kAlignRight, false);
        EXPECT_EQ(rec.texts(0).size(), 3);
        EXPECT_EQ(e.CellText(QStringLiteral("a No Team b")), QStringLiteral("A  B"));
        // Measuring keeps "No Team": it is as wide as the upper-case text with it.
        const int withTeam = e.MeasureWrappedText(KsmRect(0, 0, 30, 10), QStringLiteral("No Team"), kAlignLeft, false);
        EXPECT_GT(withTeam, 0);
    });
}

TEST_P(Primitives, AmpersandIsPrintedAsItIs) {
    run([](KsmReportEngine& e, const KsmRecordedPages& rec) {
        e.FTitle = QStringLiteral("Smith & Jones");
        e.DrawCellText(KsmRect(0, 0, 300, 40), e.FTitle, kAlignCenter, true);
        ASSERT_TRUE(rec.find(QStringLiteral("Smith & Jones")));
        EXPECT_EQ(rec.find(QStringLiteral("Smith & Jones"))->align, kAlignCenter);
    });
}

TEST_P(Primitives, EveryCellEndsInTheRegularStyle) {
    run([](KsmReportEngine& e, const KsmRecordedPages& rec) {
        const KsmRect cell(0, 0, 300, 40);
        e.SetCanvasFont(9, fsBold);
        e.DrawCellText(cell, QStringLiteral("first"), kAlignLeft, false);
        e.DrawCellText(cell, QStringLiteral("second"), kAlignLeft, false);
        e.DrawCellText(cell, QStringLiteral("third"), kAlignLeft, true);
        e.DrawCellText(cell, QStringLiteral("fourth"), kAlignLeft, false);
        e.SetCanvasFont(9, fsItalic);
        e.DrawWrappedText(cell, QStringLiteral("fifth"), kAlignLeft, false);
        e.DrawCellText(cell, QStringLiteral("sixth"), kAlignLeft, false);
        EXPECT_TRUE(rec.find(QStringLiteral("first"))->font.Bold);
        EXPECT_FALSE(rec.find(QStringLiteral("second"))->font.Bold);
        EXPECT_TRUE(rec.find(QStringLiteral("third"))->font.Bold);
        EXPECT_FALSE(rec.find(QStringLiteral("fourth"))->font.Bold);
        EXPECT_TRUE(rec.find(QStringLiteral("fifth"))->font.Italic);
        EXPECT_FALSE(rec.find(QStringLiteral("sixth"))->font.Italic);
        EXPECT_EQ(rec.find(QStringLiteral("sixth"))->font.PointSize, 9);
    });
}

TEST_P(Primitives, CellTextIsOneCentredLine) {
    run([](KsmReportEngine& e, const KsmRecordedPages& rec) {
        e.SetCanvasFont(10, fsRegular);
        const KsmRect cell(5, 100, 505, 200);
        const int bottom = e.DrawCellText(cell, QStringLiteral("Line"), kAlignLeft, false);
        const int h = e.FCanvas->lineHeight();
        EXPECT_EQ(bottom, (100 - h) / 2 + h);
        const KsmDrawOp* op = rec.find(QStringLiteral("Line"));
        EXPECT_EQ(op->kind, KsmDrawOp::Text);
        EXPECT_EQ(op->rect, cell);
        EXPECT_TRUE(op->transparent);
    });
}

TEST_P(Primitives, WrappedTextCentredOrAlignedToTheBottom) {
    // Every character half the pixel size wide, a line one pixel size high:
    // at 10 px per line a rectangle 20 high and 100 wide takes two lines of
    // twenty characters.
    const auto fixed = std::make_shared<KsmFixedTextMetrics>(0.5, 1.0);
    run(
        [](KsmReportEngine& e, const KsmRecordedPages& rec) {
            e.FCanvas->setFont([] {
                KsmFont f;
                f.PixelHeight = 10;
                return f;
            }());
            const QString fourLines = QStringLiteral("aaaaaaaaaaaaaaaaaaa bbbbbbbbbbbbbbbbbbb ccccccccccccccccccc ddddddddddddddddddd");
            const QString oneLine = QStringLiteral("short");
            const KsmRect r(0, 100, 100, 120);
            EXPECT_EQ(e.MeasureWrappedText(r, fourLines, kAlignLeft, false), 40);
            // Twice the rectangle's height: it ends one below its bottom.
            EXPECT_EQ(e.DrawWrappedTextCentered(r, fourLines, kAlignLeft, false), 40);
            const KsmDrawOp* tall = rec.find(fourLines);
            EXPECT_EQ(tall->kind, KsmDrawOp::WrappedText);
            EXPECT_EQ(tall->rect, KsmRect(0, 80, 100, 121));
            // Shorter than the rectangle: centred.
            e.DrawWrappedTextCentered(r, oneLine, kAlignCenter, false);
            EXPECT_EQ(rec.find(oneLine)->rect, KsmRect(0, 105, 100, 116));
            // Plain wrapped text starts at the top.
            EXPECT_EQ(e.DrawWrappedText(r, QStringLiteral("x No Team"), kAlignLeft, false), 10);
            EXPECT_EQ(rec.find(QStringLiteral("x "))->rect, r);
        },
        fixed);
}

TEST_P(Primitives, ACutTextEndsWithItsMarkAndAFittedOneWrapsInsideItsRoom) {
    // Every character half the pixel size wide, a line one pixel size high.
    const auto fixed = std::make_shared<KsmFixedTextMetrics>(0.5, 1.0);
    run(
        [](KsmReportEngine& e, const KsmRecordedPages& rec) {
            const QString text = QStringLiteral("Brontë-Smythe-Åle & Partners");
            const auto widthOf = [&e](const QString& t) { return e.TextWidth(t); };
            const struct {
                double size;     // the cell's font
                double minSize;  // 0: the default, three quarters of the size
                int room;        // in characters of the cell's font
                const char* shown;
                double shownSize;
            } cases[] = {
                // Fits: whole, at its size.
                {10, 0, 40, "Brontë-Smythe-Åle & Partners", 10},
                // Too wide at every size allowed: the longest start that fits with "…".
                {10, 10, 10, "Brontë-Sm\u2026", 10},
                {12, 0, 10, "Brontë-Smyth\u2026", 9},
                // A least size of its own: smaller than three quarters, whole.
                {12, 6, 15, "Brontë-Smythe-Åle & Partners", 6},
            };
            int row = 0;
            for (const auto& c : cases) {
                e.SetCanvasFont(c.size, fsRegular);
                const int room = widthOf(QString(c.room, QLatin1Char('x')));
                const KsmRect cell(0, row * 200, room, row * 200 + 100);
                ++row;
                e.DrawCutCellText(cell, text, kAlignLeft, false, c.minSize);
                const KsmDrawOp* op = rec.ops(0, KsmDrawOp::Text).last();
                EXPECT_EQ(op->text.toStdString(), std::string(c.shown));
                EXPECT_EQ(op->font.PointSize, c.shownSize) << c.shown;
                EXPECT_LE(e.FCanvas->textMetrics().textWidth(op->font, op->font.PixelHeight, op->text), cell.Width())
                    << c.shown;
                EXPECT_EQ(e.FCanvas->font().PointSize, c.size) << "the cell's font is set back";
            }

            // Too wide even at its least size: on two lines inside the room
            // its padding leaves, not across the padding.
            e.SetCanvasFont(10, fsRegular);
            const int pad = widthOf(QStringLiteral("xxxxx"));
            const KsmRect wide(0, 1000, 2 * pad + widthOf(QStringLiteral("xxxxxxxxxxxx")), 1400);
            e.DrawFittedCellText(wide, text, kAlignCenter, pad, 10);
            const auto wrappedOps = rec.ops(0, KsmDrawOp::WrappedText);
            ASSERT_EQ(wrappedOps.size(), 1);
            const KsmDrawOp* wrapped = wrappedOps.first();
            EXPECT_EQ(wrapped->text.toStdString(), text.toStdString());
            EXPECT_EQ(wrapped->rect.Left, wide.Left + pad);
            EXPECT_EQ(wrapped->rect.Right, wide.Right - pad);
        },
        fixed);
}

// The headers of a page keep a long title clear of the logo at the left and
// of the date at the right: it is drawn smaller, on two lines at its least
// size, centred as a short one is.
TEST_P(Primitives, ALongTitleStaysClearOfTheLogoAndTheDate) {
    run([](KsmReportEngine& e, const KsmRecordedPages& rec) {
        const QString titles[] = {
            QStringLiteral("Brontë-Smythe-Åle & Partners Darts Club v The Old Königsberg Arms & Ye Olde Pewter"),
            QStringLiteral("Maximilian Schwarzenegger-Habsburg/François-Xavier Lindqvist v Brontë-Smythe-Åle & "
                           "Partners Darts Club - The Old Königsberg Arms & Ye Olde Pewter Summer League Final"),
        };
        int page = 0;
        for (const QString& title : titles) {
            for (const bool slim : {false, true}) {
                SCOPED_TRACE((slim ? "slim header: " : "page header: ") + title.toStdString());
                if (page > 0) e.NewPage();
                e.FTitle = title;
                if (slim) e.DrawSlimHeader();
                else e.DrawPageHeader();
                const QList<const KsmDrawOp*> texts = rec.ops(page, KsmDrawOp::Text) + rec.ops(page, KsmDrawOp::WrappedText);
                const KsmDrawOp* drawn = nullptr;
                const KsmDrawOp* date = nullptr;
                for (const KsmDrawOp* op : texts) (op->text == title ? drawn : date) = op;
                ASSERT_TRUE(drawn && date);
                const KsmRect t = KsmTextOpExtent(*drawn);
                EXPECT_LT(t.Right, KsmTextOpExtent(*date).Left) << "over the date";
                if (!slim) {
                    const auto logo = rec.ops(page, KsmDrawOp::Image);
                    ASSERT_FALSE(logo.isEmpty());
                    EXPECT_GT(t.Left, logo.first()->rect.Right) << "over the logo";
                }
                // Still centred on the page.
                const KsmRect box = drawn->rect;
                EXPECT_LE(std::abs((t.Left + t.Right) - (box.Left + box.Right)), 2);
                ++page;
            }
        }
    });
}

TEST_P(Primitives, LinePrimitivesLeaveThePenAsTheyFoundIt) {
    run([](KsmReportEngine& e, const KsmRecordedPages& rec) {
        KsmPen pen;
        pen.Width = 2;
        pen.Color = Qt::blue;
        e.FCanvas->setPen(pen);
        e.DrawLine(0, 0, 10, 10, 7, Qt::red);
        EXPECT_EQ(e.FCanvas->pen(), pen);
        e.DrawHLine(5, 6, 100, 3, Qt::black);
        e.DrawVLine(5, 6, 50, 4, Qt::green);
        e.DrawBox(1, 2, 30, 40, 5, Qt::black);
        e.DrawFrameRect(KsmRect(3, 4, 50, 60), 6, Qt::black);
        e.DrawEllipse(KsmRect(0, 0, 20, 20), 1, Qt::black, Qt::yellow);
        EXPECT_EQ(e.FCanvas->pen(), pen);
        const auto lines = rec.lines(0);
        ASSERT_EQ(lines.size(), 11);
        EXPECT_EQ(lines[0]->pen.Color, QColor(Qt::red));
        EXPECT_EQ(lines[0]->pen.Width, 7);
        EXPECT_EQ(lines[1]->from, QPoint(5, 6));
        EXPECT_EQ(lines[1]->to, QPoint(105, 6));
        EXPECT_EQ(lines[2]->to, QPoint(5, 56));
        // Box outline: top, bottom, left, right.
        EXPECT_EQ(lines[3]->from, QPoint(1, 2));
        EXPECT_EQ(lines[3]->to, QPoint(30, 2));
        EXPECT_EQ(lines[4]->from, QPoint(1, 40));
        EXPECT_EQ(lines[5]->to, QPoint(1, 40));
        EXPECT_EQ(lines[6]->from, QPoint(30, 2));
        EXPECT_EQ(lines[10]->to, QPoint(50, 60));
        const auto ellipses = rec.ops(0, KsmDrawOp::Ellipse);
        ASSERT_EQ(ellipses.size(), 1);
        EXPECT_EQ(ellipses[0]->fill, QColor(Qt::yellow));
        // opsIn finds what touches a rectangle.
        EXPECT_EQ(rec.opsIn(0, KsmRect(100, 0, 200, 10)).size(), 1);  // the horizontal line
    });
}

TEST_P(Primitives, StretchedPictureFillsItsRectangle) {
    run([](KsmReportEngine& e, const KsmRecordedPages& rec) {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::green);
        e.StretchBitmap(KsmRect(10, 20, 110, 40), picture);
        e.StretchBitmap(KsmRect(0, 0, 5, 5), QImage());
        const auto images = rec.ops(0, KsmDrawOp::Image);
        ASSERT_EQ(images.size(), 1);
        EXPECT_EQ(images[0]->rect, KsmRect(10, 20, 110, 40));
        EXPECT_EQ(images[0]->imageSize(), QSize(20, 10));
    });
}

// A small page family written once against the engine: rows down the page
// 20 mm from the sheet's left edge, a new page when a row reaches the bottom.
void ListPages(KsmReportEngine& e, int rows) {
    e.DrawPageHeader();
    const int rowHeight = e.MmY(5);
    const KsmRect first(e.MmX(20) - e.OffsetX(), e.FContentTop, e.MmX(100) - e.OffsetX(), e.FContentTop + rowHeight);
    KsmRect r = first;
    for (int i = 1; i <= rows; ++i) {
        e.DrawCellText(r, QStringLiteral("Row %1").arg(i), kAlignLeft, false);
        r = r.moved(0, rowHeight);
        if (r.Bottom >= e.FContentBottom && i < rows) {
            e.DrawPageFooter();
            ++e.FPageNo;
            e.NewPage();
            e.DrawPageHeader();
            r = first;
        }
    }
    e.DrawPageFooter();
}

TEST_P(Primitives, APageFamilyWrittenOnceRunsOnBothFaces) {
    run([](KsmReportEngine& e, const KsmRecordedPages& rec) {
        ListPages(e, 120);
        const int perPage = (e.FContentBottom - e.FContentTop) / e.MmY(5);
        ASSERT_GT(perPage, 10);
        EXPECT_EQ(rec.pages(), (120 + perPage - 1) / perPage);
        const KsmDrawOp* row1 = rec.find(QStringLiteral("Row 1"));
        ASSERT_TRUE(row1);
        EXPECT_EQ(row1->rect.Left + e.OffsetX(), e.MmX(20));
        EXPECT_EQ(rec.pageOf(QStringLiteral("Row %1").arg(perPage + 1)), 1);
        EXPECT_FALSE(rec.findAll(QStringLiteral("Page %1 - ").arg(rec.pages())).isEmpty());
        EXPECT_EQ(rec.ops(rec.pages() - 1, KsmDrawOp::Image).size(), 1);  // every page has its header
    });
}

INSTANTIATE_TEST_SUITE_P(BothProfiles, Primitives,
                         ::testing::Values(KsmReportEngine::Profile::Print, KsmReportEngine::Profile::Preview),
                         [](const auto& info) {
                             return info.param == KsmReportEngine::Profile::Print ? "Print" : "Preview";
                         });

// Redirecting the print engine's canvas moves texts and lines, not pictures.
class CanvasRedirect : public KsmTestBase {};

TEST_F(CanvasRedirect, TextsAndLinesGoToTheNewCanvasPicturesStayOnThePrinter) {
    KsmRecordingDevice printer;
    KsmRecordingDevice other;
    TDartsReport r(&printer);
    r.RunJob([&] {
        other.beginDocument(QStringLiteral("other"));
        r.SetCanvas(other.canvas());
        r.DrawCellText(KsmRect(0, 0, 100, 20), QStringLiteral("moved"), kAlignLeft, false);
        r.DrawHLine(0, 0, 10, 1, Qt::black);
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::black);
        r.StretchBitmap(KsmRect(0, 0, 8, 8), picture);
        r.SetCanvas(nullptr);
        r.DrawCellText(KsmRect(0, 0, 100, 20), QStringLiteral("back"), kAlignLeft, false);
        other.endDocument();
    });
    EXPECT_TRUE(other.find(QStringLiteral("moved")));
    EXPECT_EQ(other.lines(0).size(), 1);
    EXPECT_TRUE(other.ops(0, KsmDrawOp::Image).isEmpty());
    EXPECT_EQ(printer.ops(0, KsmDrawOp::Image).size(), 1);
    EXPECT_TRUE(printer.find(QStringLiteral("back")));
    EXPECT_FALSE(printer.find(QStringLiteral("moved")));
}

} // namespace
