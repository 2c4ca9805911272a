// The print profile (TDartsReport) on a recording device that pretends to be
// an A4 printer at 600 dpi with 0.25 in unprintable on every side:
// 4961 x 7016 dots, printable 4661 x 6716, FPaperWidth 2100.

#include "ReportTestHelpers.h"
#include "data/base/drtUtils_Program.h"
#include "data/objects/drtObjects_Registry.h"
#include "reports/reports.h"
#include "support/TestEnv.h"

namespace {

// Checks, in device dots, how the print report turns paper metrics into a layout. A TDartsReport
// reads resolution, sheet size and offsets from a KsmRecordingDevice when it is constructed,
// PreparePages sets orientation and content area, and the Draw methods record operations that the
// tests find again by text or coordinates. Positions count from the corner of the printable area,
// so a distance from the sheet's edge loses the 150-dot offset and can become negative. Tests of
// metrics and scale need no document; those that look at drawn pages go through begin(), which
// opens one.
class PrintEngine : public KsmTestBase {
protected:
    // A report on `printer` with a document begun (pages are recorded only in one).
    std::unique_ptr<TDartsReport> begin(KsmRecordingDevice& printer, int orientation = kPortrait) {
        // The report works on the printer through this pointer, so the printer has to outlive it;
        // the tests declare the device first, which makes it the last to be destroyed.
        auto r = std::make_unique<TDartsReport>(&printer);
        // Orientation and content area are settled before the document begins, because the
        // furniture is placed by these metrics.
        r->PreparePages(orientation);
        printer.beginDocument(QStringLiteral("test"));
        return r;
    }
};

// ---- metrics, conversions, scale ---------------------------------------------------------

TEST_F(PrintEngine, ReadsThePrinterMetrics) {
    KsmRecordingDevice printer;
    TDartsReport r(&printer);
    EXPECT_EQ(r.FPixelsX, 600);
    EXPECT_EQ(r.FPixelsY, 600);
    EXPECT_EQ(r.FPhysWidth, 4961);
    EXPECT_EQ(r.FPhysHeight, 7016);
    EXPECT_EQ(r.FOffsetX, 150);
    EXPECT_EQ(r.FOffsetY, 150);
    // The sheet less the offset on both sides: 4961 - 2 * 150 = 4661, and 7016 - 2 * 150 = 6716.
    EXPECT_EQ(r.FPageWidth, 4661);
    EXPECT_EQ(r.FPageHeight, 6716);
    // Tenths of a millimetre, the unit PaperScale expects in FPaperWidth.
    EXPECT_EQ(r.FPaperWidth, 2100);
    EXPECT_EQ(r.FPaperHeight, 2970);
    EXPECT_EQ(r.FHeaderBottom, 331 - 150);  // MmToDotsY(14) less the offset
    EXPECT_EQ(r.FTitle, ProductLine());
    EXPECT_EQ(r.FPageNo, 1);
    EXPECT_TRUE(r.FJobTitle.isEmpty());
}

TEST_F(PrintEngine, WithoutADeviceNothingIsReadOrDrawn) {
    TDartsReport r;
    EXPECT_EQ(r.FPixelsX, 0);
    EXPECT_EQ(r.FPageWidth, 0);
    EXPECT_EQ(r.FCanvas, nullptr);
    // With a null FCanvas the drawing calls return quietly, and a cell text reports a height of 0.
    r.DrawPageHeader();
    r.DrawPageFooter();
    EXPECT_EQ(r.DrawCellText(KsmRect(0, 0, 10, 10), QStringLiteral("x"), kAlignLeft, true), 0);
    // The orientation is remembered even though there is no printer to turn.
    r.SetOrientation(kLandscape);
    EXPECT_EQ(r.FOrientation, kLandscape);
    // Starting a job is where the absent printer becomes an error.
    EXPECT_THROW(r.RunJob([] {}), KsmPrintError);
}

TEST_F(PrintEngine, PaperScaleByWidthAndOrientation) {
    struct Case {
        int width;
        bool portrait;
        float factor;
    };
    // One width means different papers by orientation: 2100 gives 1.0 in portrait but 0.706 in
    // landscape. A width matches within a band around a paper size and falls back to 1.0 outside
    // it: in portrait 1582 still gives 0.706 and 1583 gives 1.0, just as 1148 gives 0.499 and 1149
    // gives 1.0.
    const Case cases[] = {
        {2100, true, 1.0f},         {2100, false, 0.7060505f},  {2970, false, 1.0f},
        {2970, true, 1.4154359f},   {1480, true, 0.7060505f},   {4200, false, 1.4154359f},
        {1382, false, 0.49928537f}, {1148, true, 0.49928537f},  {1149, true, 1.0f},
        {948, true, 0.49928537f},   {1582, true, 0.7060505f},   {1583, true, 1.0f},
        {3071, true, 1.4154359f},   {4302, false, 1.4154359f},  {1999, false, 0.7060505f},
    };
    TDartsReport r;
    for (const Case& c : cases) {
        // PaperScale works from this field and the flag, so setting it by hand is enough and no
        // device is needed.
        r.FPaperWidth = c.width;
        EXPECT_EQ(r.PaperScale(c.portrait), c.factor) << c.width << (c.portrait ? " portrait" : " landscape");
    }
}

TEST_F(PrintEngine, MillimetresToDotsHalvesGoToEven) {
    TDartsReport r;
    // 127 dpi is exactly 5 dots per millimetre, which makes true halves: 0.5 mm is 2.5 and goes to
    // 2, 1.5 mm is 7.5 and goes to 8, 2.5 mm is 12.5 and goes to 12. Rounding halves up would give
    // 3, 8 and 13.
    r.FPixelsX = r.FPixelsY = 127;
    EXPECT_EQ(r.MmToDotsX(0.5), 2);
    EXPECT_EQ(r.MmToDotsX(1.5), 8);
    EXPECT_EQ(r.MmToDotsX(2.5), 12);
    EXPECT_EQ(r.MmToDotsY(2.5), 12);
    EXPECT_EQ(ScaledMmToDotsX(127, 1.0f, 2.5), 12);
    EXPECT_EQ(ScaledMmToDotsY(600, 0.7060505f, 10), 167);  // 236.2 x 0.706
}

TEST_F(PrintEngine, OrientedConversionUsesTheOtherAxisInLandscape) {
    KsmRecordingSetup setup = KsmRecordingSetup::testPrinterA4();
    // Different resolutions on the two axes, since with equal ones a swap would not show.
    setup.dpiX = 600;
    setup.dpiY = 300;
    KsmRecordingDevice printer(setup);
    TDartsReport r(&printer);
    // 25.4 mm is one inch, so the result is the resolution of the axis used.
    EXPECT_EQ(r.OrientedMmToDotsX(25.4), 600);
    EXPECT_EQ(r.OrientedMmToDotsY(25.4), 300);
    r.SetOrientation(kLandscape);
    EXPECT_EQ(r.OrientedMmToDotsX(25.4), 300);
    EXPECT_EQ(r.OrientedMmToDotsY(25.4), 600);
}

TEST_F(PrintEngine, ContentAreaByPaperAndOrientation) {
    struct Case {
        KsmRecordingSetup setup;
        int orientation;
        int top, bottom;
    };
    // The A4 top is 28 mm = 661 dots less the offset of 150, in both orientations. The bottom
    // stays 504 dots above the end of the printable height: 6716 - 6212 and 4661 - 4157.
    const Case cases[] = {
        {KsmRecordingSetup::testPrinterA4(), kPortrait, 511, 6212},
        {KsmRecordingSetup::testPrinterA4(), kLandscape, 511, 4157},
        {KsmRecordingSetup::testPrinterA5(), kPortrait, 317, 4261},
    };
    for (const Case& c : cases) {
        KsmRecordingDevice printer(c.setup);
        TDartsReport r(&printer);
        r.PreparePages(c.orientation);
        EXPECT_EQ(r.FContentTop, c.top);
        EXPECT_EQ(r.FContentBottom, c.bottom);
    }
}

TEST_F(PrintEngine, SetOrientationLeavesThePrinterAloneWhenTheValueIsHeld) {
    KsmRecordingDevice printer;
    TDartsReport r(&printer);
    r.SetOrientation(kLandscape);
    EXPECT_EQ(printer.orientationCalls(), 1);
    // Turning the sheet changes its metrics, so the device is refreshed once along with the turn.
    EXPECT_EQ(printer.refreshes(), 1);
    // A report turned the printer directly in between.
    printer.setOrientation(kPortrait);
    EXPECT_EQ(printer.orientationCalls(), 2);
    // SetOrientation compares with the value the report holds, not with the printer's state: the
    // report still holds landscape, so no call goes out and the printer stays in portrait.
    r.SetOrientation(kLandscape);
    EXPECT_EQ(printer.orientationCalls(), 2);
    EXPECT_EQ(printer.orientation(), kPortrait);
    // The held value differs now, so the call is made although the printer already stands in
    // portrait.
    r.SetOrientation(kPortrait);
    EXPECT_EQ(printer.orientationCalls(), 3);
}

TEST_F(PrintEngine, APrinterThatRefusesLandscapeKeepsPortraitMetrics) {
    KsmRecordingSetup setup = KsmRecordingSetup::testPrinterA4();
    setup.canTurn = false;
    KsmRecordingDevice printer(setup);
    TDartsReport r(&printer);
    r.PreparePages(kLandscape);
    // FOrientation keeps what was asked for while the metrics describe the sheet as it really
    // lies. Layout code has to take its sizes from FPageWidth and FPageHeight, not conclude them
    // from FOrientation.
    EXPECT_EQ(r.FOrientation, kLandscape);
    EXPECT_EQ(r.FPageWidth, 4661);
    EXPECT_EQ(r.FContentBottom, 6212);
}

// ---- page furniture ----------------------------------------------------------------------------

TEST_F(PrintEngine, HeaderBoxShadowAndLogoAreaOnA4Portrait) {
    KsmRecordingDevice printer;
    auto r = begin(printer);
    r->DrawPageHeader();
    // 10 mm is 236 dots: left and top are 236 - 150 = 86, the right edge is 4961 - 236 - 150 =
    // 4575, and the box is another 236 high, down to 322.
    EXPECT_TRUE(HasBox(printer, 0, 86, 86, 4575, 322));
    EXPECT_EQ(r->FHeaderBottom, 346);
    // The shadow lies 4 dots outside the box and starts 10 dots in; each line is 6 dots shorter
    // than its side: 4489 - 6 = 4483 and 236 - 6 = 230.
    const KsmDrawOp* h = FindLine(printer, 0, {96, 326}, {96 + 4483, 326});
    const KsmDrawOp* v = FindLine(printer, 0, {4579, 96}, {4579, 96 + 230});
    ASSERT_TRUE(h && v);
    EXPECT_EQ(h->pen.Width, 8);
    EXPECT_EQ(v->pen.Width, 8);
    EXPECT_EQ(FindLine(printer, 0, {86, 86}, {4575, 86})->pen.Width, 3);
    // Without a user picture: the logo alone, no background.
    const auto images = printer.ops(0, KsmDrawOp::Image);
    ASSERT_EQ(images.size(), 1);
    // The logo area starts 10 dots inside the box and leaves 10 below as well: 236 - 20 = 216
    // high.
    EXPECT_EQ(RectText(images[0]->rect), RectText(KsmRect(96, 96, 96 + 680, 96 + 216)));
    EXPECT_FALSE(images[0]->image.isNull());
    // Title centred in the box, bold 14 pt; the date right-aligned 10 dots in, italic 5 pt.
    const KsmDrawOp* title = printer.find(r->FTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->rect, KsmRect(86, 86, 4575, 322));
    EXPECT_EQ(title->align, kAlignCenter);
    EXPECT_TRUE(title->font.Bold);
    EXPECT_EQ(title->font.PointSize, 14);
    EXPECT_EQ(title->font.PixelHeight, 117);  // 14 pt at 600 dpi
    EXPECT_EQ(title->font.Family, QStringLiteral("Arial"));
    // Texts come in drawing order, title first and date second; the date changes with the clock
    // and is therefore reached by its index.
    const QStringList texts = printer.texts(0);
    ASSERT_EQ(texts.size(), 2);
    const KsmDrawOp* date = printer.find(texts[1]);
    EXPECT_EQ(date->rect, KsmRect(86, 86, 4565, 322));
    EXPECT_EQ(date->align, kAlignRight);
    EXPECT_TRUE(date->font.Italic);
    EXPECT_EQ(date->font.PointSize, 5);
}

TEST_F(PrintEngine, FootersOnA4) {
    struct Case {
        int orientation;
        KsmRect box;
    };
    // In both orientations the box ends 100 dots above the end of the printable height (6716 -
    // 6616, 4661 - 4561) and keeps 86 dots free at either side.
    for (const Case& c : {Case{kPortrait, {86, 6498, 4575, 6616}}, Case{kLandscape, {86, 4443, 6630, 4561}}}) {
        KsmRecordingDevice printer;
        auto r = begin(printer, c.orientation);
        r->FFooter = QStringLiteral("Footer text");
        r->DrawPageFooter();
        EXPECT_TRUE(HasBox(printer, 0, c.box.Left, c.box.Top, c.box.Right, c.box.Bottom)) << RectText(c.box).toStdString();
        EXPECT_TRUE(FindLine(printer, 0, {c.box.Left + 10, c.box.Bottom + 4},
                             {c.box.Left + 10 + c.box.Width() - 6, c.box.Bottom + 4}));
        EXPECT_TRUE(FindLine(printer, 0, {c.box.Right + 4, c.box.Top + 10},
                             {c.box.Right + 4, c.box.Top + 10 + c.box.Height() - 6}));
        const KsmDrawOp* footer = printer.find(QStringLiteral("Footer text"));
        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->rect, c.box);
        EXPECT_TRUE(footer->font.Bold);
        EXPECT_EQ(footer->font.PointSize, 10);
        const QStringList texts = printer.texts(0);
        ASSERT_EQ(texts.size(), 3);
        EXPECT_TRUE(texts[1].startsWith(QStringLiteral("\u00A9 ")));
        EXPECT_TRUE(texts[2].startsWith(QStringLiteral("Page 1 - ")));
        const KsmDrawOp* rights = printer.find(texts[1]);
        EXPECT_EQ(rights->rect, KsmRect(c.box.Left + 10, c.box.Top, c.box.Right - 1, c.box.Bottom));
        EXPECT_EQ(rights->font.PointSize, 6);
        EXPECT_FALSE(rights->font.Bold);
    }
}

TEST_F(PrintEngine, SlimFooterWithAndWithoutRules) {
    for (bool rules : {true, false}) {
        KsmRecordingDevice printer;
        auto r = begin(printer);
        r->FFooter = QStringLiteral("Slim");
        r->DrawSlimFooter(rules);
        const KsmDrawOp* footer = printer.find(QStringLiteral("Slim"));
        ASSERT_TRUE(footer);
        // 4 mm high, 94 dots, and ending 24 dots above the printable height of 6716. The text
        // keeps this rectangle whether or not the rules are drawn.
        EXPECT_EQ(footer->rect, KsmRect(86, 6598, 4575, 6692));
        EXPECT_EQ(footer->font.PointSize, 8);
        EXPECT_EQ(printer.lines(0).size(), rules ? 2 : 0);
        if (rules) {
            EXPECT_TRUE(FindLine(printer, 0, {86, 6598}, {4575, 6598}));
            EXPECT_TRUE(FindLine(printer, 0, {86, 6692}, {4575, 6692}));
        }
    }
}

TEST_F(PrintEngine, SlimAndDetailHeadersReachAboveThePrintableArea) {
    KsmRecordingDevice printer;
    auto r = begin(printer);
    r->FTitle = QStringLiteral("Detail");
    r->DrawDetailHeader();
    // 6 mm is 142 dots, 8 above the printable area.
    EXPECT_TRUE(FindLine(printer, 0, {86, -8}, {4575, -8}));
    // The header is 5 mm = 118 dots high, so the lower rule is at -8 + 118 = 110.
    EXPECT_TRUE(FindLine(printer, 0, {86, 110}, {4575, 110}));
    EXPECT_EQ(r->FHeaderBottom, 110);
    const KsmDrawOp* title = printer.find(QStringLiteral("Detail"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.PointSize, 10);
    EXPECT_TRUE(title->font.Bold);
    const QStringList texts = printer.texts(0);
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral(" - page 1")));
    EXPECT_EQ(printer.find(texts[1])->rect.Right, 4565);

    // Drawn on the same page as the detail header; FHeaderBottom takes the value of whichever
    // header came last.
    r->DrawSlimHeader();
    EXPECT_TRUE(FindLine(printer, 0, {86, 15}, {4575, 15}));  // 7 mm = 165 dots
    EXPECT_EQ(r->FHeaderBottom, 15 + 118);
}

TEST_F(PrintEngine, FurnitureScalesWithThePaper) {
    struct Case {
        KsmRecordingSetup setup;
        int orientation;
        double title, date, footer, small;
    };
    // Sizes are the A4 ones times the paper's scale, rounded to whole points: on A5 the title is
    // 14 x 0.706 = 9.9, so 10, and the date 5 x 0.706 = 3.5, so 4; on A3 the small texts are 6 x
    // 1.415 = 8.5, just below the half, so 8.
    const Case cases[] = {
        {KsmRecordingSetup::testPrinterA5(), kPortrait, 10, 4, 7, 4},
        {KsmRecordingSetup::testPrinterA3(), kLandscape, 20, 7, 14, 8},
        {KsmRecordingSetup::testPrinterA4(), kPortrait, 14, 5, 10, 6},
    };
    for (const Case& c : cases) {
        KsmRecordingDevice printer(c.setup);
        auto r = begin(printer, c.orientation);
        r->FTitle = QStringLiteral("Title");
        r->FFooter = QStringLiteral("Footer");
        r->DrawPageHeader();
        r->DrawPageFooter();
        const QStringList texts = printer.texts(0);
        ASSERT_EQ(texts.size(), 5);
        EXPECT_EQ(printer.find(QStringLiteral("Title"))->font.PointSize, c.title);
        EXPECT_EQ(printer.find(texts[1])->font.PointSize, c.date);
        EXPECT_EQ(printer.find(QStringLiteral("Footer"))->font.PointSize, c.footer);
        EXPECT_EQ(printer.find(texts[3])->font.PointSize, c.small);
        EXPECT_EQ(printer.find(texts[4])->font.PointSize, c.small);
    }
}

TEST_F(PrintEngine, BackgroundPictureByPositionOnLandscape) {
    const QImage picture = [] {
        QImage p(200, 100, QImage::Format_RGB32);
        p.fill(Qt::red);
        return p;
    }();
    struct Case {
        int x, y;
        KsmRect background;
    };
    // The height is a fifth of the printable one, 4661 / 5 = 932, and the width twice that. Both
    // cases share the left edge, since (6716 - 1864) / 2 is 2426 too; only the top tells them
    // apart. For 105 it is 105 mm = 2480 dots less the offset of 150.
    const Case cases[] = {
        {145, 105, {2426, 2330, 2426 + 1864, 2330 + 932}},
        {0, 0, {(6716 - 1864) / 2, 1982, (6716 - 1864) / 2 + 1864, 1982 + 932}},
    };
    for (const Case& c : cases) {
        KsmRecordingDevice printer;
        auto r = begin(printer, kLandscape);
        r->SetPicture(picture);
        r->SetPictureX(c.x);
        r->SetPictureY(c.y);
        r->DrawPageHeader();
        const auto images = printer.ops(0, KsmDrawOp::Image);
        // A user picture is drawn twice, as the logo in the header box and then as the background.
        ASSERT_EQ(images.size(), 2);
        // The logo keeps the picture's aspect at the area's full height.
        EXPECT_EQ(RectText(images[0]->rect), RectText(KsmRect(96, 96, 96 + 432, 96 + 216)));
        EXPECT_EQ(RectText(images[1]->rect), RectText(c.background));
    }
}

TEST_F(PrintEngine, FactoryReadsThePictureAndItsPlaceFromTheSettings) {
    const QSqlDatabase db = openSharedDatabase();
    StoreBackgroundPicture(db, tempPath(), 200, 100);
    KsmRecordingDevice printer;
    {
        // True takes the position from the settings, the opposite of the flag of
        // CreatePreviewCanvas.
        auto r = CreateDartsReport(&printer, true);
        EXPECT_EQ(r->FPicture.size(), QSize(200, 100));
        EXPECT_EQ(r->FPictureX, 145);
        EXPECT_EQ(r->FPictureY, 105);
    }
    {
        // The block lets the store go out of scope before the factory reads the settings again.
        auto store = OpenSettingsStore(QStringLiteral("Settings"));
        store->WriteInteger(QStringLiteral("Bgpicposition"), 100);
        store->WriteInteger(QStringLiteral("Bgpicpositionh"), 0);
    }
    {
        auto r = CreateDartsReport(&printer, true);
        EXPECT_EQ(r->FPictureX, 100);
        EXPECT_EQ(r->FPictureY, 0);
        // False ignores the stored 100 and sets both positions to 0, which stands for centred; the
        // picture itself is still loaded.
        auto centred = CreateDartsReport(&printer, false);
        EXPECT_EQ(centred->FPictureX, 0);
        EXPECT_EQ(centred->FPictureY, 0);
        EXPECT_FALSE(centred->FPicture.isNull());
    }
    OpenSettingsStore(QStringLiteral("Settings"))->WriteBool(QStringLiteral("Bgpicdrawsheet"), false);
    auto r = CreateDartsReport(&printer, false);
    EXPECT_TRUE(r->FPicture.isNull());
    // Without a database the logo alone is printed.
    closeSharedDatabase();
    // Switched on again, so that the empty picture below comes from the closed database and not
    // from the setting.
    OpenSettingsStore(QStringLiteral("Settings"))->WriteBool(QStringLiteral("Bgpicdrawsheet"), true);
    EXPECT_TRUE(CreateDartsReport(&printer, false)->FPicture.isNull());
}

TEST_F(PrintEngine, DatesOfTheFurnitureFollowTheLocale) {
    // A single-digit day and month and an afternoon hour, so that leading zeros and the 12-hour
    // clock show up in the results.
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 3, 9));
    {
        ClockAndLocale fixed(now, QLocale(QLocale::German, QLocale::Germany));
        KsmRecordingDevice printer;
        auto r = begin(printer);
        // Set by hand to show that the footer prints FPageNo, although this is the first page of
        // the document.
        r->FPageNo = 2;
        r->DrawPageHeader();
        r->DrawPageFooter();
        const QStringList texts = printer.texts(0);
        // One language beside "Page", the date in the header's form.
        EXPECT_TRUE(texts.contains(QStringLiteral("Page 2 - Tuesday 05.03.2024"))) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("\u00A9 2024 Kestrum")));
        EXPECT_EQ(texts[1], QStringLiteral("05.03.2024 14:03:09"));
    }
    {
        ClockAndLocale fixed(now, QLocale(QLocale::English, QLocale::UnitedStates));
        KsmRecordingDevice printer;
        auto r = begin(printer);
        r->DrawPageHeader();
        r->DrawPageFooter();
        const QString date = printer.texts(0).value(1);
        // Start and end are checked apart, which leaves open what the locale puts between date and
        // time.
        EXPECT_TRUE(date.startsWith(QStringLiteral("3/5/2024 "))) << date.toStdString();
        EXPECT_TRUE(date.endsWith(QStringLiteral("2:03:09 PM"))) << date.toStdString();
        EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("Page 1 - Tuesday 3/5/2024")))
            << printer.texts(0).join('|').toStdString();
    }
}

} // namespace
