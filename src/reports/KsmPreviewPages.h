#pragma once
// The pages of one print preview: an ordered list of recorded pages of A4
// paper at 96 pixels per inch in the preview's orientation, with the
// preview's margins and title. TKsmCanvas draws into it page by page; the
// preview window shows, prints and saves the pages by replaying them
// (KsmRecordedPages::replay); ExportPdf (reports_Preview.h) writes them as
// a PDF file, one PDF page per preview page.

#include "reports/KsmRecordingDevice.h"

class KsmPreviewPages : public KsmRecordedPages {
public:
    KsmPreviewPages();

    // ---- the panel's settings ----------------------------------------------------
    QPageSize::PageSizeId Paper = QPageSize::A4;
    int Resolution = 96;  // pixels per inch (never below 96)
    int MarginLeft = 0;   // px
    int MarginTop = 0;
    int MarginRight = 0;
    int MarginBottom = 0;
    QString Title;        // the print-job title and the default PDF file name

    KsmOrientation orientation() const { return m_orientation; }
    void setOrientation(KsmOrientation orientation) { m_orientation = orientation; }
    // The page size in px at the resolution, A4 portrait 794 x 1123.
    QSize pageSize() const;
    int pageWidth() const { return pageSize().width(); }
    int pageHeight() const { return pageSize().height(); }
    // Margins in millimetres, converted like TKsmCanvas::mm.
    void setMarginsMm(double left, double top, double right, double bottom);

    // ---- pages --------------------------------------------------------------------------
    // Appends an empty page and hands back the canvas that draws into it
    // (valid until endPage or the next beginPage).
    KsmReportCanvas* beginPage();
    // Closes the page being drawn.
    void endPage();
    bool pageOpen() const { return m_open; }
    void clear();

    // Measure with these metrics instead of real fonts (wrap and fit tests).
    void setTextMetrics(std::shared_ptr<KsmTextMetrics> metrics) { m_canvas.setTextMetrics(std::move(metrics)); }

private:
    KsmOrientation m_orientation = kPortrait;
    KsmRecordingCanvas m_canvas;
    bool m_open = false;
};

// x millimetres in preview pixels: nearest(p x x), p = resolution / 25.4 as
// a single-precision number (96 ppi: 0.55 mm -> 2, 2.5 -> 9, 28 -> 106).
int PreviewMm(int resolution, double millimetres);
