/*
 * Builds a preview's pages by pointing one recording canvas at the newest entry of the inherited
 * page list, with sizes and margins worked out at no less than 96 pixels per inch.
 */
#include "reports/KsmPreviewPages.h"

#include "platform/KsmRound.h"

int PreviewMm(int resolution, double millimetres) {
    const float p = float(resolution) / 25.4f;
    return int(ksm::RoundHalfEven(double(p) * millimetres));
}

KsmPreviewPages::KsmPreviewPages() = default;

QSize KsmPreviewPages::pageSize() const {
    const KsmPageMetrics m = KsmSheetMetrics(Paper, qMax(96, Resolution), qMax(96, Resolution), m_orientation);
    return {m.PhysWidth, m.PhysHeight};
}

void KsmPreviewPages::setMarginsMm(double left, double top, double right, double bottom) {
    const int res = qMax(96, Resolution);
    MarginLeft = PreviewMm(res, left);
    MarginTop = PreviewMm(res, top);
    MarginRight = PreviewMm(res, right);
    MarginBottom = PreviewMm(res, bottom);
}

KsmReportCanvas* KsmPreviewPages::beginPage() {
    const int res = qMax(96, Resolution);
    KsmRecordedPage page;
    page.metrics = KsmSheetMetrics(Paper, res, res, m_orientation);
    m_pages.append(page);
    m_canvas.setResolution(res, res);
    // The address is taken after the append, because growing the list can move its elements and
    // leave an earlier address dangling.
    m_canvas.setPage(&m_pages.last());
    m_open = true;
    return &m_canvas;
}

void KsmPreviewPages::endPage() {
    m_canvas.setPage(nullptr);
    m_open = false;
}

void KsmPreviewPages::clear() {
    // Detaches the canvas first, so it keeps no pointer into the list being emptied.
    endPage();
    m_pages.clear();
}
