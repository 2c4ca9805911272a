/*
 * Renders report pages into a preview store, with layout in pixels of the preview page.
 * AttachPreview connects the store and sets the content area; RunPages then opens the first page,
 * lends its canvas to the drawing code through FCanvas and closes the last page. NewPage swaps
 * that canvas in between. Outside RunPages FCanvas is null after a run, and the header and footer
 * methods then draw nothing.
 */
#include "reports/drtCanvas.h"

#include "platform/KsmRound.h"

namespace {

constexpr int kPreviewResolution = 96;

} // namespace

TKsmCanvas::TKsmCanvas() : KsmReportEngine(Profile::Preview) {
    FPageWidth = FPhysWidth = 794;
    FPageHeight = FPhysHeight = 1100;
    FTitle = QStringLiteral("Kestrum");
    FHeaderBottom = FMarginY + 52;
    ReadResolution();
}

TKsmCanvas::~TKsmCanvas() = default;

// ---- set-up ------------------------------------------------------------------------------------

void TKsmCanvas::AttachPreview(KsmPreviewPages* Preview) {
    // Has to be set first, since ReadPageSize and SetContentTop below read the store through it. A
    // null store only detaches: the page size fields keep their last values.
    FPreview = Preview;
    if (!FPreview) return;
    FPreviewWidth = FPreview->pageWidth();
    FPreviewHeight = FPreview->pageHeight();
    ReadPageSize();
    SetContentTop(28);
}

void TKsmCanvas::ReadPageSize() {
    if (!FPreview) return;
    FPageWidth = FPhysWidth = FPreview->pageWidth();
    FPageHeight = FPhysHeight = FPreview->pageHeight();
}

void TKsmCanvas::ReadResolution() {
    // The preview's pages are of a fixed resolution, whatever the screen's.
    FPixelsX = FPixelsY = FPreview ? qMax(kPreviewResolution, FPreview->Resolution) : kPreviewResolution;
}

void TKsmCanvas::SetContentTop(float Mm) {
    FContentTop = mm(Mm);
    // Computed here and not updated later, so call this again after the page size or margins
    // change. Without a store: 1100 - 38 - 38 = 1024.
    FContentBottom = PageHeight() - mm(10) - MarginBottom();
}

int TKsmCanvas::mm(double x) const {
    // At 96 pixels per inch, mm(7) is 26.46, so 26. A store resolution below 96 counts as 96.
    return PreviewMm(FPreview ? qMax(kPreviewResolution, FPreview->Resolution) : kPreviewResolution, x);
}

void TKsmCanvas::SetFont(double Size, bool Bold, const QColor& Color) {
    SetCanvasFont(Size, Bold ? fsBold : fsRegular, Color);
}

// These six getters ask the store on every call, so a changed orientation or margin takes effect
// at once; the F fields serve only while no store is attached.
int TKsmCanvas::PageWidth() const { return FPreview ? FPreview->pageWidth() : FPageWidth; }
int TKsmCanvas::PageHeight() const { return FPreview ? FPreview->pageHeight() : FPageHeight; }
int TKsmCanvas::MarginLeft() const { return FPreview ? FPreview->MarginLeft : FMarginX; }
int TKsmCanvas::MarginTop() const { return FPreview ? FPreview->MarginTop : FMarginY; }
int TKsmCanvas::MarginRight() const { return FPreview ? FPreview->MarginRight : FMarginX; }
int TKsmCanvas::MarginBottom() const { return FPreview ? FPreview->MarginBottom : FMarginY; }

// ---- page furniture -------------------------------------------------------------------------------

void TKsmCanvas::DrawShadowedBox(int L, int T, int R, int B, int height) {
    // At 96 pixels per inch each shadow line is 3 px thick, and the two start 2 px and 4 px
    // outside the edge, so they read as one band. The frame is drawn last, over them.
    const int shadow = mm(0.7);
    DrawHLine(L + 10, B + mm(0.55), R - L - 7, shadow, Qt::black);
    DrawHLine(L + 10, B + mm(1), R - L - 7, shadow, Qt::black);
    DrawVLine(R + mm(0.55), T + 9, height - 6, shadow, Qt::black);
    DrawVLine(R + mm(1), T + 9, height - 6, shadow, Qt::black);
    DrawBox(L, T, R, B, mm(0.3), Qt::black);
}

void TKsmCanvas::DrawPageHeader() {
    if (!FCanvas) return;
    const int L = MarginLeft();
    const int T = MarginTop();
    const int R = PageWidth() - MarginRight();
    const int B = T + mm(7);
    FHeaderBottom = B + mm(1);

    DrawShadowedBox(L, T, R, B, mm(7));
    const KsmRect box(L, T, R, B);
    // The logo area is 3.15 times as wide as it is high: a 26 px box leaves 22 px of height, so 69
    // px of width.
    const int logoWidth = ksm::RoundToInt((B - T - 4) * 3.15);
    const KsmRect logoArea(L + 10, T + 2, L + 10 + logoWidth, B - 2);
    DrawHeaderTexts(box, 14, 5, 10, logoArea);
    DrawLogoAndBackground(logoArea, PageWidth(), PageHeight(), mm(2.5));
}

void TKsmCanvas::DrawPageFooter() {
    if (!FCanvas) return;
    const int L = MarginLeft();
    const int R = PageWidth() - MarginRight();
    const int bottom = PageHeight() - MarginBottom();
    const int top = bottom - mm(5);
    DrawShadowedBox(L, top, R, bottom, mm(5));
    DrawFooterTexts(KsmRect(L, top, R, bottom), 8, 6, 10, 12);
}

void TKsmCanvas::DrawSlimHeader() {
    if (!FCanvas) return;
    const int L = MarginLeft();
    const int T = MarginTop();
    const int R = PageWidth() - MarginRight();
    const int B = T + mm(5);
    DrawHLine(L, T, R - L, mm(0.7), Qt::black);
    DrawHLine(L, B, R - L, mm(0.7), Qt::black);
    FHeaderBottom = B;
    DrawSlimHeaderTexts(KsmRect(L, T, R, B));
}

void TKsmCanvas::DrawSlimFooter(bool Rules) {
    if (!FCanvas) return;
    const int L = MarginLeft();
    const int R = PageWidth() - MarginRight();
    const int top = PageHeight() - mm(4) - MarginBottom();
    const KsmRect strip(L, top, R, top + mm(4));
    if (Rules) {
        DrawHLine(L, strip.Top, R - L, mm(0.7), Qt::black);
        DrawHLine(L, strip.Bottom, R - L, mm(0.7), Qt::black);
    }
    DrawFooterTexts(strip, 8, 6, 10, 1);
}

// ---- page loop -----------------------------------------------------------------------------------------

bool TKsmCanvas::RunPages(const std::function<void()>& Pages) {
    // Without a store the callback is not run at all, so work done inside Pages must not be relied
    // on by the caller.
    if (!FPreview) return false;
    FCanvas = FPreview->beginPage();
    FPageNo = 1;
    FPreview->Title = EnsureJobTitle();
    SetCanvasFont(10, fsRegular, Qt::black);
    try {
        Pages();
    } catch (...) {
        FPreview->endPage();
        // Cleared on both ways out, so that later drawing calls meet a null canvas and not that of
        // a finished page.
        FCanvas = nullptr;
        throw;
    }
    FPreview->endPage();
    FCanvas = nullptr;
    return true;
}

void TKsmCanvas::NewPage() {
    if (!FPreview) return;
    // Copied before the page ends, so that text goes on in the same font on the next page. FPageNo
    // is left to the caller to advance.
    const KsmFont font = FCanvas ? FCanvas->font() : KsmFont();
    FPreview->endPage();
    FCanvas = FPreview->beginPage();
    FCanvas->setFont(font);
}

// ---- factory ------------------------------------------------------------------------------------------------

std::unique_ptr<TKsmCanvas> CreatePreviewCanvas(bool Centred, const QSqlDatabase& db) {
    auto canvas = std::make_unique<TKsmCanvas>();
    // LoadBackgroundPicture sets a picture only when it is switched on and the database is open,
    // so the empty image stands for the other cases.
    canvas->SetPicture(QImage());
    LoadBackgroundPicture(*canvas, !Centred, db);
    return canvas;
}

std::unique_ptr<TKsmCanvas> CreatePreviewCanvas(bool Centred) { return CreatePreviewCanvas(Centred, ReportDatabase()); }
