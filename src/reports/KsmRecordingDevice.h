#pragma once
// Recorded pages: a display list per page of everything a report drew
// (operation, rectangle or points, text, font, colour, alignment, pen, fill,
// image). Tests ask the lists what a page holds; the preview keeps its pages
// this way and replays them onto the screen, a printer or a PDF file.
//
// Every size of a recording is in the recording device's own units (pixels
// at its resolution, font heights included), so a page replayed onto
// another resolution scales its text with everything else.
//
// Typical test:
//     KsmRecordingDevice printer(KsmRecordingSetup::testPrinterA4());
//     TDartsReport report(&printer);
//     ... report.PrintSomething();
//     EXPECT_EQ(printer.pages(), 2);
//     const KsmDrawOp* title = printer.find("My title");
//     EXPECT_EQ(title->font.PointSize, 14);

#include "reports/KsmReportDevice.h"

#include <QList>
#include <QStringList>
#include <QVector>

class QPainter;
class QRectF;

struct KsmDrawOp {
    enum Kind { Text, WrappedText, Line, Fill, Ellipse, Image, RoundRect };
    Kind kind = Text;
    KsmRect rect;           // Text, WrappedText, Fill, Ellipse, Image, RoundRect; a line's bounds
    int radius = 0;         // RoundRect: the corners' radius
    QPoint from, to;        // Line
    QString text;           // Text, WrappedText (as drawn: "No Team" removed, upper case applied)
    int align = kAlignLeft; // Text, WrappedText
    // Text, WrappedText: PointSize as asked (0 when the font was given by
    // height), PixelHeight the height in device units.
    KsmFont font;
    KsmPen pen;             // Line, Ellipse, RoundRect
    QColor fill;            // Fill; Ellipse brush (invalid when the brush is clear)
    bool transparent = true;  // background mode of texts
    QImage image;           // Image (kept for replay)
    QSize imageSize() const { return image.size(); }

    bool isLine() const { return kind == Line; }
    bool isHorizontal() const { return kind == Line && from.y() == to.y(); }
    bool isVertical() const { return kind == Line && from.x() == to.x(); }
};

// The width a recorded text takes on its page (real font metrics, in the
// recording's units): a text fits its cell when this is at most the width
// of its rectangle.
int KsmTextOpWidth(const KsmDrawOp& op);
// Where a recorded text lies on its page: a single line as wide and as high
// as it is, placed in its rectangle by its alignment and centred on its
// height; a wrapped text as wide as its widest line (at most the
// rectangle's width), placed likewise, from the rectangle's top down as
// high as its lines. Two texts that print over each other have extents that
// share some area.
KsmRect KsmTextOpExtent(const KsmDrawOp& op);

struct KsmRecordedPage {
    KsmPageMetrics metrics;   // of the device when the page began
    QList<KsmDrawOp> ops;
};

// An ordered list of recorded pages with the queries tests use. Pointers the
// queries return stay valid until something more is drawn.
class KsmRecordedPages {
public:
    int pages() const { return int(m_pages.size()); }
    const KsmRecordedPage& page(int index) const { return m_pages.at(index); }
    const QList<KsmRecordedPage>& allPages() const { return m_pages; }
    void clearPages() { m_pages.clear(); }

    // The texts drawn on a page, in drawing order.
    QStringList texts(int page) const;
    // The first text op (on any page, or on `page`) whose text is exactly `text`; null when none.
    const KsmDrawOp* find(const QString& text, int page = -1) const;
    // Every text op containing `part`, on any page.
    QList<const KsmDrawOp*> findAll(const QString& part) const;
    // The page of the first text op equal to `text`; -1 when none.
    int pageOf(const QString& text) const;
    // Every op of a page that touches `rect`.
    QList<const KsmDrawOp*> opsIn(int page, const KsmRect& rect) const;
    // Every line of a page.
    QList<const KsmDrawOp*> lines(int page) const;
    // Every op of one kind on a page.
    QList<const KsmDrawOp*> ops(int page, KsmDrawOp::Kind kind) const;

    // Draws page `index` into `target` of `painter`: the whole sheet is
    // scaled onto the target, the printable area clipped as on the device.
    void replay(int index, QPainter& painter, const QRectF& target) const;

protected:
    QList<KsmRecordedPage> m_pages;
};

// A canvas that appends every operation to a page.
class KsmRecordingCanvas : public KsmReportCanvas {
public:
    // Ops go to `*page`; with none, nothing is recorded (measuring still works).
    void setPage(KsmRecordedPage* page) { m_page = page; }

    int drawText(const KsmRect& rect, const QString& text, int align) override;
    int drawWrappedText(const KsmRect& rect, const QString& text, int align) override;
    void drawLine(const QPoint& from, const QPoint& to) override;
    void fillRect(const KsmRect& rect, const QColor& color) override;
    void drawEllipse(const KsmRect& rect) override;
    void drawRoundedRect(const KsmRect& rect, int radius) override;
    void drawImage(const KsmRect& rect, const QImage& image) override;

private:
    KsmDrawOp textOp(KsmDrawOp::Kind kind, const KsmRect& rect, const QString& text, int align) const;
    void add(KsmDrawOp op);
    KsmRecordedPage* m_page = nullptr;
};

// The metrics a recording device pretends to have.
struct KsmRecordingSetup {
    QPageSize::PageSizeId paper = QPageSize::A4;
    int dpiX = 600;
    int dpiY = 600;
    QMargins offsets;            // unprintable margins of the portrait sheet, dots
    bool canTurn = true;         // false: a printer that refuses landscape

    // A4 at 600 dpi, 4961 x 7016 dots, 0.25 in (150 dots) unprintable on every side.
    static KsmRecordingSetup testPrinterA4();
    // The same printer with A5 (3496 x 4961) or A3 (7016 x 9921) paper.
    static KsmRecordingSetup testPrinterA5();
    static KsmRecordingSetup testPrinterA3();
};

// A device that records: the pages of every document it printed are kept in
// order (an aborted document's too: state() tells how the last one ended).
class KsmRecordingDevice : public KsmReportDevice, public KsmRecordedPages {
public:
    enum JobState { NoJob, Printing, Ended, Aborted };

    explicit KsmRecordingDevice(const KsmRecordingSetup& setup = KsmRecordingSetup::testPrinterA4());

    KsmPageMetrics metrics() const override;
    KsmOrientation orientation() const override { return m_orientation; }
    void setOrientation(KsmOrientation orientation) override;
    void refresh() override { ++m_refreshes; }
    void beginDocument(const QString& jobTitle) override;
    void newPage() override;
    void endDocument() override;
    void abortDocument() override;
    bool isPrinting() const override { return m_state == Printing; }
    KsmReportCanvas* canvas() override { return &m_canvas; }
    KsmRecordingCanvas& recordingCanvas() { return m_canvas; }

    // ---- what tests read -------------------------------------------------------
    JobState state() const { return m_state; }
    QString jobTitle() const { return m_jobTitle; }
    int documents() const { return m_documents; }
    // Calls of setOrientation (also those that changed nothing) and of refresh.
    int orientationCalls() const { return m_orientationCalls; }
    int refreshes() const { return m_refreshes; }

    // Measure with these metrics instead of real fonts (wrap and fit tests).
    void setTextMetrics(std::shared_ptr<KsmTextMetrics> metrics) { m_canvas.setTextMetrics(std::move(metrics)); }

private:
    void startPage();
    KsmRecordingSetup m_setup;
    KsmOrientation m_orientation = kPortrait;
    KsmRecordingCanvas m_canvas;
    JobState m_state = NoJob;
    QString m_jobTitle;
    int m_documents = 0;
    int m_orientationCalls = 0;
    int m_refreshes = 0;
};
