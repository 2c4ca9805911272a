#pragma once
// The device a report prints on: its page metrics, its orientation and its
// document (begin with a job title, new page, end or abort), and the canvas
// the pages are drawn on.
//
// Devices: KsmPdfDevice (a PDF file) and KsmImageDevice (PNG pages) here,
// KsmRecordingDevice (display lists for tests and the preview,
// KsmRecordingDevice.h), and the printer (src/reports/ui/KsmPrinterDevice.h).
// Every page is clipped to its printable area; the canvas origin is the
// printable area's corner, so content left of or above it is cut off as a
// printer cuts it.

#include "reports/KsmReportCanvas.h"

#include <QMargins>
#include <QPageSize>
#include <QSize>
#include <QString>
#include <stdexcept>

// Orientation values as TDartsReport::FOrientation holds them.
enum KsmOrientation { kPortrait = 0, kLandscape = 1 };

// What the reports read of a device (all in device units).
struct KsmPageMetrics {
    int DpiX = 0;
    int DpiY = 0;
    int PhysWidth = 0;   // the whole sheet
    int PhysHeight = 0;
    int OffsetX = 0;     // unprintable left and top margins
    int OffsetY = 0;
    int PageWidth = 0;   // the printable area
    int PageHeight = 0;
    QPageSize::PageSizeId Paper = QPageSize::A4;
    KsmOrientation Orientation = kPortrait;
};

// A device that refuses a document or a page, or cannot write its file.
class KsmPrintError : public std::runtime_error {
public:
    explicit KsmPrintError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Metrics of a sheet of `paper` at the given resolution with unprintable
// margins (in dots, of the portrait sheet; a landscape sheet turns them with
// it). Sizes are nearest(millimetres x dpi / 25.4).
KsmPageMetrics KsmSheetMetrics(QPageSize::PageSizeId paper, int dpiX, int dpiY, KsmOrientation orientation,
                               const QMargins& portraitOffsets = {});

class KsmReportDevice {
public:
    virtual ~KsmReportDevice() = default;

    // The metrics as the device has them now (after setOrientation they are
    // those of the new orientation).
    virtual KsmPageMetrics metrics() const = 0;
    virtual KsmOrientation orientation() const = 0;
    // A device that cannot turn keeps its orientation.
    virtual void setOrientation(KsmOrientation orientation) = 0;
    // Reads the device's settings again after a change (a printer's "refresh").
    virtual void refresh() {}

    // Starts a document; throws KsmPrintError when the device refuses it.
    virtual void beginDocument(const QString& jobTitle) = 0;
    // Ends the current page and starts the next; throws KsmPrintError.
    virtual void newPage() = 0;
    // Finishes the document (prints it, commits the file); throws KsmPrintError.
    virtual void endDocument() = 0;
    // Drops the document: nothing is printed, no file is left. Never throws.
    virtual void abortDocument() = 0;
    virtual bool isPrinting() const = 0;

    // The canvas of the current page. The object lives as long as the device;
    // outside a document it measures but draws nothing.
    virtual KsmReportCanvas* canvas() = 0;
};
