// The preview profile (TKsmCanvas) drawing into preview pages: A4 at 96
// pixels per inch, the preview's margins, the preview's furniture.

#include "ReportTestHelpers.h"
#include "data/objects/drtObjects_Registry.h"
#include "reports/drtCanvas.h"
#include "support/TestEnv.h"

#include <stdexcept>

namespace {

// Pins the pixel results of the screen page engine: a KsmPreviewPages holds sheet size and margins
// and records what is drawn, while a TKsmCanvas works out positions and draws into it. Drawing
// tests attach the pages first and draw inside RunPages, because without an open page the drawing
// calls do nothing; afterwards they look up the recorded operations by page index, counted from 0.
// Expected coordinates are mostly literals derived from millimetres at 96 pixels per inch, so a
// change in rounding or in an offset shows as a shifted edge.
class PreviewEngine : public KsmTestBase {};

TEST_F(PreviewEngine, PageSizeAndMillimetres) {
    KsmPreviewPages pages;
    // 210 x 297 mm at 96 / 25.4 pixels per millimetre is 793.7 x 1122.5, rounded to whole pixels.
    EXPECT_EQ(pages.pageSize(), QSize(794, 1123));
    pages.setOrientation(kLandscape);
    EXPECT_EQ(pages.pageSize(), QSize(1123, 794));

    // mm() rounds to the nearest pixel at about 3.78 pixels per millimetre: 0.55 mm is 2.08 and
    // gives 2, 0.7 mm is 2.65 and gives 3.
    const struct {
        double mm;
        int px;
    } cases[] = {{0.3, 1}, {0.55, 2}, {0.7, 3}, {1, 4},   {2.5, 9},   {4, 15},
                 {5, 19},  {6, 23},   {7, 26},  {10, 38}, {20, 76}, {28, 106}};
    TKsmCanvas c;
    for (const auto& k : cases) EXPECT_EQ(c.mm(k.mm), k.px) << k.mm;
    EXPECT_EQ(c.PaperScale(), 1.0f);
}

TEST_F(PreviewEngine, InitialValues) {
    TKsmCanvas c;
    EXPECT_EQ(c.FPageWidth, 794);
    // Only a starting value: attaching an A4 portrait preview replaces it with the sheet's 1123,
    // as the next test shows.
    EXPECT_EQ(c.FPageHeight, 1100);
    EXPECT_EQ(c.FPhysHeight, 1100);
    EXPECT_EQ(c.FMarginX, 38);
    EXPECT_EQ(c.FHeaderBottom, 90);
    EXPECT_EQ(c.FTitle, QStringLiteral("Kestrum"));
    EXPECT_EQ(c.FPixelsX, 96);
    EXPECT_EQ(c.FPreview, nullptr);
    EXPECT_EQ(c.FCanvas, nullptr);
}

TEST_F(PreviewEngine, ContentAreaFromTheMargins) {
    KsmPreviewPages pages;
    pages.setMarginsMm(10, 10, 10, 10);
    TKsmCanvas c;
    c.AttachPreview(&pages);
    EXPECT_EQ(c.FPreviewWidth, 794);
    EXPECT_EQ(c.FPreviewHeight, 1123);
    EXPECT_EQ(c.FPageHeight, 1123);
    // The top is mm(28) = 106 from the sheet's edge. The bottom is the sheet less the margin and
    // 38 more: 1123 - 38 - 38 = 1047.
    EXPECT_EQ(c.FContentTop, 106);
    EXPECT_EQ(c.FContentBottom, 1047);

    pages.setMarginsMm(6, 6, 6, 6);
    // The margins changed after attaching. After this call the top is mm(20) = 76, counted from
    // the sheet's edge and not from the margin, and the bottom follows the new margin: 1123 - 23 -
    // 38 = 1062.
    c.SetContentTop(20);
    EXPECT_EQ(c.FContentTop, 76);
    EXPECT_EQ(c.FContentBottom, 1062);
}

TEST_F(PreviewEngine, HeaderAndFooterWithSixMillimetreMargins) {
    KsmPreviewPages pages;
    pages.setMarginsMm(6, 6, 6, 6);
    TKsmCanvas c;
    c.AttachPreview(&pages);
    c.FFooter = QStringLiteral("Footer");
    ASSERT_TRUE(c.RunPages([&] {
        c.DrawPageHeader();
        c.DrawPageFooter();
    }));
    ASSERT_EQ(pages.pages(), 1);
    // 6 mm is 23 pixels, so the box runs from 23 to 794 - 23 = 771; it is mm(7) = 26 high and ends
    // at 49.
    EXPECT_TRUE(HasBox(pages, 0, 23, 23, 771, 49));
    EXPECT_EQ(c.FHeaderBottom, 53);
    EXPECT_EQ(FindLine(pages, 0, {23, 23}, {771, 23})->pen.Width, 1);  // mm(0.3)
    // The shadow is two lines, 2 and 4 pixels below the box and starting 10 pixels further right;
    // the lower one lies at FHeaderBottom.
    for (int y : {51, 53}) {
        const KsmDrawOp* shadow = FindLine(pages, 0, {33, y}, {33 + 741, y});
        ASSERT_TRUE(shadow) << y;
        EXPECT_EQ(shadow->pen.Width, 3);  // mm(0.7)
    }
    EXPECT_TRUE(FindLine(pages, 0, {773, 32}, {773, 52}));
    EXPECT_TRUE(FindLine(pages, 0, {775, 32}, {775, 52}));
    const auto images = pages.ops(0, KsmDrawOp::Image);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(RectText(images[0]->rect), RectText(KsmRect(33, 25, 33 + 69, 25 + 22)));
    // The logo's white is transparent in the preview.
    EXPECT_TRUE(images[0]->image.hasAlphaChannel());

    // The footer ends at the bottom margin, 1123 - 23 = 1100, and is mm(5) = 19 high.
    EXPECT_TRUE(HasBox(pages, 0, 23, 1081, 771, 1100));
    const KsmDrawOp* footer = pages.find(QStringLiteral("Footer"));
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->font.PointSize, 8);
    EXPECT_EQ(footer->rect, KsmRect(23, 1081, 771, 1100));
    // Weekday and date follow the dash, so the text is looked up by its beginning; value(0) gives
    // null for an empty list, which the assertion below catches.
    const KsmDrawOp* page = pages.findAll(QStringLiteral("Page 1 - ")).value(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->rect, KsmRect(33, 1081, 759, 1100));
    EXPECT_EQ(page->font.PointSize, 6);
    const KsmDrawOp* title = pages.find(QStringLiteral("Kestrum"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.PointSize, 14);
    EXPECT_EQ(title->font.PixelHeight, 19);  // 14 pt at 96 ppi
    // No job title was set here, so the pages carry the page title instead.
    EXPECT_EQ(pages.Title, QStringLiteral("Kestrum"));
}

TEST_F(PreviewEngine, SlimHeaderAndFooter) {
    KsmPreviewPages pages;
    // 10 mm at the sides and 6 mm above and below: the rules run from 38 to 794 - 38 = 756, the
    // first one at y = 23.
    pages.setMarginsMm(10, 6, 10, 6);
    TKsmCanvas c;
    c.AttachPreview(&pages);
    c.FTitle = QStringLiteral("BDO");
    c.FFooter = QStringLiteral("Foot");
    c.RunPages([&] {
        c.DrawSlimHeader();
        c.DrawSlimFooter(true);
        // The second page gets nothing but the footer without rules, so no line at all may be
        // recorded there.
        c.NewPage();
        c.DrawSlimFooter(false);
    });
    ASSERT_EQ(pages.pages(), 2);
    EXPECT_TRUE(FindLine(pages, 0, {38, 23}, {756, 23}));
    EXPECT_TRUE(FindLine(pages, 0, {38, 42}, {756, 42}));
    EXPECT_EQ(c.FHeaderBottom, 42);
    EXPECT_EQ(pages.find(QStringLiteral("BDO"))->font.PointSize, 10);
    const int top = 1123 - 15 - 23;
    EXPECT_TRUE(FindLine(pages, 0, {38, top}, {756, top}));
    EXPECT_TRUE(FindLine(pages, 0, {38, top + 15}, {756, top + 15}));
    EXPECT_EQ(pages.find(QStringLiteral("Foot"), 0)->rect, KsmRect(38, top, 756, top + 15));
    EXPECT_TRUE(pages.lines(1).isEmpty());
    EXPECT_TRUE(pages.find(QStringLiteral("Foot"), 1));
}

TEST_F(PreviewEngine, BackgroundPictureOnLandscape) {
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case {
        int x, y;
        int centre, top;
    };
    // The picture is a fifth of the sheet high, 794 / 5 = 158, and 316 wide from its 2:1 shape.
    // Position 145 puts its centre at 562, about the middle of the sheet and not at mm(145) = 548;
    // position 0 means centred.
    for (const Case& k : {Case{145, 105, 562, 397}, Case{0, 0, 1123 / 2, 327}}) {
        KsmPreviewPages pages;
        pages.setOrientation(kLandscape);
        pages.setMarginsMm(6, 6, 6, 6);
        TKsmCanvas c;
        c.AttachPreview(&pages);
        c.SetPicture(picture);
        c.SetPictureX(k.x);
        c.SetPictureY(k.y);
        c.RunPages([&] { c.DrawPageHeader(); });
        const auto images = pages.ops(0, KsmDrawOp::Image);
        ASSERT_EQ(images.size(), 2);
        // The logo is recorded first, the background after it.
        const KsmRect bg = images[1]->rect;
        EXPECT_EQ(bg.Height(), 794 / 5);
        EXPECT_EQ(bg.Width(), 316);
        EXPECT_EQ(bg.Top, k.top);
        if (k.x)
            EXPECT_EQ(bg.Left, k.centre - 316 / 2);
        else
            EXPECT_EQ(bg.Left, (1123 - 316) / 2);
    }
}

TEST_F(PreviewEngine, FactoryLoadsNoPictureWhenSwitchedOff) {
    const QSqlDatabase db = openSharedDatabase();
    StoreBackgroundPicture(db, tempPath(), 200, 100);
    // False keeps the stored position, true centres the picture; the flag of CreateDartsReport
    // runs the other way round.
    auto placed = CreatePreviewCanvas(false);
    EXPECT_EQ(placed->FPicture.size(), QSize(200, 100));
    EXPECT_EQ(placed->FPictureX, 145);
    EXPECT_EQ(placed->FPictureY, 105);
    auto centred = CreatePreviewCanvas(true);
    EXPECT_EQ(centred->FPictureX, 0);
    // The switch is read when a canvas is created, so it has to be written before the next factory
    // call.
    OpenSettingsStore(QStringLiteral("Settings"))->WriteBool(QStringLiteral("Bgpicdrawsheet"), false);
    auto none = CreatePreviewCanvas(true);
    EXPECT_TRUE(none->FPicture.isNull());
    // Without a picture: the logo alone, no background.
    KsmPreviewPages pages;
    none->AttachPreview(&pages);
    none->RunPages([&] { none->DrawPageHeader(); });
    EXPECT_EQ(pages.ops(0, KsmDrawOp::Image).size(), 1);
}

TEST_F(PreviewEngine, PageLoopWithoutAStoreDrawsNothing) {
    TKsmCanvas c;
    bool ran = false;
    // Without attached pages RunPages returns false and skips the body, where the print engine's
    // RunJob throws.
    EXPECT_FALSE(c.RunPages([&] { ran = true; }));
    EXPECT_FALSE(ran);
    c.DrawPageHeader();  // no page: nothing happens
    EXPECT_TRUE(c.FJobTitle.isEmpty());
}

TEST_F(PreviewEngine, PagesDrawnBeforeAFailureStay) {
    KsmPreviewPages pages;
    TKsmCanvas c;
    c.AttachPreview(&pages);
    c.FJobTitle = QStringLiteral("Draw sheet");
    EXPECT_THROW(c.RunPages([&] {
        c.DrawCellText(KsmRect(0, 0, 100, 20), QStringLiteral("one"), kAlignLeft, false);
        // The caller counts the pages: FPageNo is raised by hand before the next page is begun.
        ++c.FPageNo;
        c.NewPage();
        c.DrawCellText(KsmRect(0, 0, 100, 20), QStringLiteral("two"), kAlignLeft, false);
        throw std::runtime_error("database gone");
    }),
                 std::runtime_error);
    // The exception passes through RunPages, which still closes the open page and resets FCanvas.
    // Both pages stay, including the one that was being drawn.
    EXPECT_EQ(pages.pages(), 2);
    EXPECT_EQ(pages.pageOf(QStringLiteral("two")), 1);
    EXPECT_FALSE(pages.pageOpen());
    EXPECT_EQ(pages.Title, QStringLiteral("Draw sheet"));
    EXPECT_EQ(c.FCanvas, nullptr);
}

TEST_F(PreviewEngine, FooterDateUnderGermanLocale) {
    ClockAndLocale fixed(QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)), QLocale(QLocale::German, QLocale::Germany));
    KsmPreviewPages pages;
    TKsmCanvas c;
    c.AttachPreview(&pages);
    c.RunPages([&] {
        // The printed number comes from FPageNo and not from the pages recorded: this is the first
        // page, yet it says 2.
        c.FPageNo = 2;
        c.DrawPageHeader();
        c.DrawPageFooter();
    });
    // The weekday stays English under a German locale; only the form of the date follows it.
    EXPECT_TRUE(pages.find(QStringLiteral("Page 2 - Tuesday 05.03.2024")));
    EXPECT_TRUE(pages.find(QStringLiteral("05.03.2024 14:03:09")));
}

} // namespace
