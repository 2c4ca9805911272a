// The millimetre canvas and the function-key template printed with it.
#include "support/TestEnv.h"

#include "reports/KsmRecordingDevice.h"
#include "reports/Xcanvas.h"

#include <QStringList>

TEST(XCanvas, MillimetresLessThePrintersOffset) {
    // A4 at 600 dpi with 150 dots (6.35 mm) unprintable on every side.
    KsmRecordingDevice printer(KsmRecordingSetup::testPrinterA4());
    TXCanvas x(printer);
    // 150 dots at 600 dpi are 150 / 600 * 25.4 = 6.35 mm.
    EXPECT_DOUBLE_EQ(x.PhysicalOffsetXMm(), 6.35);
    // The offset comes off before scaling: (20 - 6.35) * 600 / 25.4 = 322.4, which gives dot 322.
    // At 265 mm the result is 6109.8 and gives 6110, so positions round to the nearest dot.
    EXPECT_EQ(x.MmToPixelX(20), 322);
    EXPECT_EQ(x.MmToPixelY(20), 322);
    EXPECT_EQ(x.MmToPixelX(265), 6110);
    // The user offset is added to the position, so 18 + 2 mm must land on the same dot as 20 mm
    // did.
    x.FUserOffsetX = 2;
    EXPECT_EQ(x.MmToPixelX(18), 322);

    printer.beginDocument(QStringLiteral("t"));
    x.FPenWidth = 3;
    // Without this reset the left edge below would be taken as 22 mm and land on dot 370.
    x.FUserOffsetX = 0;
    x.DrawRoundRect(20, 60, 265, 42);
    printer.endDocument();
    const auto frames = printer.ops(0, KsmDrawOp::RoundRect);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0]->rect.Left, 322);
    EXPECT_EQ(frames[0]->rect.Width(), 6110);  // the width converted like a position
    EXPECT_EQ(frames[0]->radius, 30);
    EXPECT_EQ(frames[0]->pen.Width, 3);
}

TEST(XCanvas, OffsetOfAPdfIsZeroAndUnknownIsSix) {
    KsmRecordingSetup pdfLike;
    pdfLike.offsets = QMargins();
    KsmRecordingDevice pdf(pdfLike);
    EXPECT_DOUBLE_EQ(TXCanvas(pdf).PhysicalOffsetXMm(), 0.0);
    // With no offset to subtract, 20 * 600 / 25.4 = 472.4 gives dot 472.
    EXPECT_EQ(TXCanvas(pdf).MmToPixelX(20), 472);

    KsmRecordingSetup blind;
    // With a resolution of zero, an offset in dots cannot be turned into millimetres, so a fixed 6
    // mm is expected on both axes.
    blind.dpiX = 0;
    blind.dpiY = 0;
    KsmRecordingDevice unknown(blind);
    EXPECT_DOUBLE_EQ(TXCanvas(unknown).PhysicalOffsetXMm(), 6.0);
    EXPECT_DOUBLE_EQ(TXCanvas(unknown).PhysicalOffsetYMm(), 6.0);
}

TEST(XCanvas, FunctionKeyTemplate) {
    KsmRecordingDevice printer(KsmRecordingSetup::testPrinterA4());
    QStringList plain, shifted;
    // The 24 values are all different, so a value names its key: "10" is the first key unshifted
    // and "121" is the twelfth key shifted.
    for (int i = 1; i <= 12; ++i) {
        plain << QString::number(i * 10);
        shifted << QString::number(i * 10 + 1);
    }
    PrintFunctionKeyTemplate(printer, plain, shifted);
    ASSERT_EQ(printer.pages(), 1);
    EXPECT_EQ(printer.jobTitle(), "Kestrum");
    EXPECT_EQ(printer.page(0).metrics.Orientation, kLandscape);
    EXPECT_EQ(printer.ops(0, KsmDrawOp::RoundRect).size(), 2);
    // Expected places go through a canvas on the same device, so the checks below stay in
    // millimetres.
    TXCanvas x(printer);
    const KsmDrawOp* f1 = printer.find("10");
    const KsmDrawOp* f12Shift = printer.find("121");
    ASSERT_TRUE(f1 && f12Shift);
    EXPECT_EQ(f1->rect.Left, x.MmToPixelX(28));
    EXPECT_EQ(f1->rect.Top, x.MmToPixelY(60));
    EXPECT_EQ(f1->align, kAlignCenter);
    EXPECT_TRUE(f1->font.Bold);
    EXPECT_EQ(f1->font.PointSize, 20);
    EXPECT_EQ(f12Shift->rect.Left, x.MmToPixelX(255));
    EXPECT_EQ(f12Shift->rect.Top, x.MmToPixelY(89));
    EXPECT_EQ(printer.ops(0, KsmDrawOp::Text).size(), 24);  // two values of every key, nothing else
}
