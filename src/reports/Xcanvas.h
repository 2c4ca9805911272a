#pragma once
// TXCanvas: drawing on a device with every position and size in millimetres
// from the paper's edge (the preferences' function-key template). A
// millimetre value becomes dots as nearest(dpi x (mm + user offset -
// physical offset) / 25.4), halves to even; widths and heights go through
// the same conversion as positions, offsets included.
//
// Use (one print):
//     device.beginDocument(...);
//     TXCanvas x(device);  x.FPenWidth = 3;
//     x.DrawRoundRect(20, 60, 265, 42);  x.DrawCenteredText(28, 60, 19, 12, "60");
//     device.endDocument();

#include "reports/KsmReportDevice.h"

#include <QString>

class TXCanvas {
public:
    // Keeps the device's canvas, reads its resolution; clear brush, pen width 1, offsets 0.
    explicit TXCanvas(KsmReportDevice& Device);

    int FPixelsX = 0;  // device dots per inch
    int FPixelsY = 0;
    KsmReportCanvas* FCanvas = nullptr;  // not owned
    int FUserOffsetX = 0;  // mm added to every x and y
    int FUserOffsetY = 0;
    int FPenWidth = 1;     // dots, of the rounded rectangles

    // The canvas font: family, point size and style (KsmFontStyle bits).
    void SetFont(const QString& Name, double Size, int Style);
    int MmToPixelX(double X) const;
    int MmToPixelY(double Y) const;
    // Text on one line, centred both ways in the box of Left, Top, Width, Height (mm).
    void DrawCenteredText(double Left, double Top, double Width, double Height, const QString& Text);
    // Unfilled, corners rounded by a 60 x 60 dot ellipse, in FPenWidth.
    void DrawRoundRect(double Left, double Top, double Width, double Height);
    // The device's unprintable margins in mm; 6 when the device has no
    // resolution to compute them with.
    double PhysicalOffsetXMm() const;
    double PhysicalOffsetYMm() const;

private:
    KsmReportDevice& m_device;
};

// The blank function-key strip on the device: landscape, job "Kestrum", two
// rounded frames and the values of F1..F12 without (Plain) and with Shift
// (Shifted) in Arial 20 pt bold. Throws KsmPrintError when the device refuses.
void PrintFunctionKeyTemplate(KsmReportDevice& Device, const QStringList& Plain, const QStringList& Shifted);
