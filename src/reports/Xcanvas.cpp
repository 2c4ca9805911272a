/*
 * Draws text and frames given in millimetres on a report device, and prints the function-key strip
 * with them. The constructor takes the canvas and the resolution from the device; the drawing
 * methods then turn each position and size into dots through MmToPixelX and MmToPixelY. The
 * resolution is read once, so orientation and refresh have to come before the TXCanvas is created.
 */
#include "reports/Xcanvas.h"

#include "platform/KsmRound.h"

#include <QStringList>

namespace {

constexpr double kUnknownOffsetMm = 6.0;
constexpr int kCornerRadius = 30;  // a 60 x 60 dot corner ellipse

double OffsetMm(int offsetDots, int dpi) { return dpi > 0 ? offsetDots * 25.4 / dpi : kUnknownOffsetMm; }

int ToDots(int dpi, double mm, int userOffset, double physicalOffset) {
    // At 600 dpi, 20 mm with no user offset and a physical offset of 5 mm gives 600 x 15 / 25.4 =
    // 354.3, so 354 dots.
    return int(ksm::RoundHalfEven(dpi * (mm + userOffset - physicalOffset) / 25.4));
}

} // namespace

TXCanvas::TXCanvas(KsmReportDevice& Device) : m_device(Device) {
    FCanvas = Device.canvas();
    const KsmPageMetrics m = Device.metrics();
    FPixelsX = m.DpiX;
    FPixelsY = m.DpiY;
    if (FCanvas) {
        FCanvas->setBrushClear();
        KsmPen pen = FCanvas->pen();
        pen.Width = FPenWidth;
        FCanvas->setPen(pen);
    }
}

void TXCanvas::SetFont(const QString& Name, double Size, int Style) {
    if (!FCanvas) return;
    KsmFont f = FCanvas->font();
    f.Family = Name;
    f.PointSize = Size;
    f.PixelHeight = 0;
    f.Bold = (Style & fsBold) != 0;
    f.Italic = (Style & fsItalic) != 0;
    FCanvas->setFont(f);
}

double TXCanvas::PhysicalOffsetXMm() const { return OffsetMm(m_device.metrics().OffsetX, FPixelsX); }
double TXCanvas::PhysicalOffsetYMm() const { return OffsetMm(m_device.metrics().OffsetY, FPixelsY); }

int TXCanvas::MmToPixelX(double X) const { return ToDots(FPixelsX, X, FUserOffsetX, PhysicalOffsetXMm()); }
int TXCanvas::MmToPixelY(double Y) const { return ToDots(FPixelsY, Y, FUserOffsetY, PhysicalOffsetYMm()); }

void TXCanvas::DrawCenteredText(double Left, double Top, double Width, double Height, const QString& Text) {
    if (!FCanvas) return;
    const int top = MmToPixelY(Top);
    const int left = MmToPixelX(Left);
    FCanvas->setBackgroundTransparent(true);
    // Sizes lose the physical offset too: at 600 dpi with a 5 mm offset, a Width of 19 adds 331
    // dots, which is 14 mm.
    FCanvas->drawText(KsmRect(left, top, left + MmToPixelX(Width), top + MmToPixelY(Height)), Text, kAlignCenter);
}

void TXCanvas::DrawRoundRect(double Left, double Top, double Width, double Height) {
    if (!FCanvas) return;
    KsmPen pen = FCanvas->pen();
    // Set again on each call because FPenWidth is public and may change after construction, as the
    // function-key strip does with 3.
    pen.Width = FPenWidth;
    FCanvas->setPen(pen);
    FCanvas->setBrushClear();
    const int left = MmToPixelX(Left);
    const int top = MmToPixelY(Top);
    FCanvas->drawRoundedRect(KsmRect(left, top, left + MmToPixelX(Width), top + MmToPixelY(Height)), kCornerRadius);
}

void PrintFunctionKeyTemplate(KsmReportDevice& Device, const QStringList& Plain, const QStringList& Shifted) {
    Device.setOrientation(kLandscape);
    Device.refresh();
    Device.beginDocument(QStringLiteral("Kestrum"));
    try {
        TXCanvas x(Device);
        x.FPenWidth = 3;
        x.DrawRoundRect(20, 60, 265, 42);
        x.DrawRoundRect(28, 70, 249, 22);
        x.SetFont(QStringLiteral("Arial"), 20, fsBold);
        // Three groups of four keys: 19 mm apart in a group, 28 mm between groups.
        static const int lefts[12] = {28, 47, 66, 85, 113, 132, 151, 170, 198, 217, 236, 255};
        for (int i = 0; i < 12; ++i) {
            // QStringList::value gives an empty string past the end, so lists shorter than 12
            // leave the remaining boxes blank.
            x.DrawCenteredText(lefts[i], 60, 19, 12, Plain.value(i));
            x.DrawCenteredText(lefts[i], 89, 19, 12, Shifted.value(i));
        }
    } catch (...) {
        // The document is already begun here, so a failure while drawing has to abort it before
        // the error goes on to the caller.
        Device.abortDocument();
        throw;
    }
    Device.endDocument();
}
