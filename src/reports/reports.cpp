/*
 * Turns a print device's metrics into dot positions, draws the headers and footers every page
 * shares, and brackets a report's drawing in one print document. The constructor copies the
 * device's figures into fields, and conversions, paper scale and page furniture work from those
 * fields, not from fresh readings; only the orientation is asked of the device each time. A report
 * therefore calls PreparePages first, lays out its page, and then draws inside RunJob. The header
 * methods also leave FHeaderBottom behind as the lower edge of what they drew.
 */
#include "reports/reports.h"

#include "data/base/drtUtils_Program.h"
#include "platform/KsmRound.h"

namespace {

// x scaled by a single-precision factor, to the nearest integer.
int scaled(double x, float s) { return ksm::RoundToInt(x * double(s)); }

// The paper-size factors (A6, A5 and A3 against A4), single precision.
constexpr float kScaleA6 = 0.49928537f;
constexpr float kScaleA5 = 0.7060505f;
constexpr float kScaleA3 = 1.4154359f;

} // namespace

TDartsReport::TDartsReport(KsmReportDevice* Printer) : KsmReportEngine(Profile::Print), FPrinter(Printer) {
    FTitle = ProductLine();
    if (FPrinter) {
        FCanvas = FPrinter->canvas();
        ReadResolution();
        // Needs the resolution just read, since the paper size is worked out from dots and dpi.
        ReadPageSize();
        ReadPhysicalOffset();
        ReadPrintableArea();
        // Comes last of the readings: it uses the paper width for the scale, the top offset and
        // the printable height.
        ComputeContentArea();
        // A starting value only; DrawPageHeader and DrawRuledStrip overwrite it with the edge they
        // really draw.
        FHeaderBottom = MmToDotsY(14) - FOffsetY;
    }
}

TDartsReport::~TDartsReport() = default;

// ---- set-up ---------------------------------------------------------------------------------

void TDartsReport::SetCanvas(KsmReportCanvas* Canvas) {
    // Without a printer, null leaves no canvas at all, and the header and footer methods then
    // return at once.
    FCanvas = Canvas ? Canvas : (FPrinter ? FPrinter->canvas() : nullptr);
}

void TDartsReport::SetOrientation(int Orientation) {
    if (Orientation == FOrientation) return;
    FOrientation = Orientation;
    if (!FPrinter) return;
    FPrinter->setOrientation(Orientation == kLandscape ? kLandscape : kPortrait);
    FPrinter->refresh();
}

void TDartsReport::NewPage() {
    if (FPrinter) FPrinter->newPage();
}

KsmReportCanvas* TDartsReport::PictureCanvas() const { return FPrinter ? FPrinter->canvas() : FCanvas; }

// ---- metrics -------------------------------------------------------------------------------------

void TDartsReport::ReadResolution() {
    if (!FPrinter) return;
    const KsmPageMetrics m = FPrinter->metrics();
    FPixelsX = m.DpiX;
    FPixelsY = m.DpiY;
}

void TDartsReport::ReadPageSize() {
    if (!FPrinter) return;
    const KsmPageMetrics m = FPrinter->metrics();
    FPhysWidth = m.PhysWidth;
    FPhysHeight = m.PhysHeight;
    // Dots over dpi gives inches, and 254 tenths of a millimetre make an inch: 4960 dots at 600
    // dpi give 2100. A zero dpi gives 0, which PaperScale treats as unscaled.
    FPaperWidth = FPixelsX > 0 ? ksm::RoundToInt(double(FPhysWidth) / FPixelsX * 254) : 0;
    FPaperHeight = FPixelsY > 0 ? ksm::RoundToInt(double(FPhysHeight) / FPixelsY * 254) : 0;
}

void TDartsReport::ReadPhysicalOffset() {
    if (!FPrinter) return;
    const KsmPageMetrics m = FPrinter->metrics();
    FOffsetX = m.OffsetX;
    FOffsetY = m.OffsetY;
}

void TDartsReport::ReadPrintableArea() {
    if (!FPrinter) return;
    const KsmPageMetrics m = FPrinter->metrics();
    FPageWidth = m.PageWidth;
    FPageHeight = m.PageHeight;
}

void TDartsReport::ComputeContentArea() {
    const float s = CurrentPaperScale();
    FContentTop = scaled(MmToDotsY(28), s) - FOffsetY;
    FContentBottom = FPageHeight - FOffsetY - scaled(MmToDotsY(15), s);
}

// ---- conversions -----------------------------------------------------------------------------------

int TDartsReport::MmToDotsX(double Mm) const { return ksm::RoundToInt(FPixelsX * Mm / 25.4); }
int TDartsReport::MmToDotsY(double Mm) const { return ksm::RoundToInt(FPixelsY * Mm / 25.4); }

bool TDartsReport::PrinterIsLandscape() const { return FPrinter && FPrinter->orientation() == kLandscape; }

// With 300 dpi across and 600 dpi down, 10 mm gives 118 dots in portrait and 236 in landscape.
int TDartsReport::OrientedMmToDotsX(double Mm) const {
    return PrinterIsLandscape() ? ksm::RoundToInt(Mm * FPixelsY / 25.4) : MmToDotsX(Mm);
}

int TDartsReport::OrientedMmToDotsY(double Mm) const {
    return PrinterIsLandscape() ? ksm::RoundToInt(Mm * FPixelsX / 25.4) : MmToDotsY(Mm);
}

// Each window allows 10 mm either way around the nominal width. The orientation decides between
// sizes that share a width: 1480 is A5 in portrait (0.706) but A6 in landscape (0.499). A4 and any
// unlisted width, 0 included, give 1.
float TDartsReport::PaperScale(bool Portrait) const {
    const int w = FPaperWidth;
    auto in = [w](int lo, int hi) { return w >= lo && w <= hi; };
    if (Portrait) {
        if (in(948, 1148)) return kScaleA6;
        if (in(1382, 1582)) return kScaleA5;
        if (in(2871, 3071)) return kScaleA3;
    } else {
        if (in(1382, 1582)) return kScaleA6;
        if (in(1999, 2199)) return kScaleA5;
        if (in(4102, 4302)) return kScaleA3;
    }
    return 1.0f;
}

float TDartsReport::CurrentPaperScale() const { return PaperScale(!PrinterIsLandscape()); }

// Rounds once, whereas the furniture rounds the dots first and the scaled result again. The two
// can differ by a dot: 4 mm at 300 dpi on A6 gives 24 here and 23 there.
int ScaledMmToDotsX(int Dpi, float Scale, double Mm) { return ksm::RoundToInt(Dpi * Mm / 25.4 * double(Scale)); }
int ScaledMmToDotsY(int Dpi, float Scale, double Mm) { return ksm::RoundToInt(Dpi * Mm / 25.4 * double(Scale)); }

void TDartsReport::SetFont(double Size, int Style) {
    SetFontSize(Size);
    SetFontStyle(Style);
}

// ---- page furniture ---------------------------------------------------------------------------------

void TDartsReport::DrawPageHeader() {
    if (!FCanvas) return;
    const float s = CurrentPaperScale();
    const int L = scaled(MmToDotsX(10) - FOffsetX, s);
    const int T = scaled(MmToDotsY(10) - FOffsetY, s);
    const int R = FPageWidth - L;
    const int B = scaled(MmToDotsY(20) - FOffsetY, s);
    FHeaderBottom = B + MmToDotsY(1);

    // The two thick lines form a shadow that meets at (R + 4, B + 4); they are drawn first so that
    // the box goes over them.
    DrawHLine(L + 10, B + 4, R - L - 6, 8, Qt::black);
    DrawVLine(R + 4, T + 10, B - T - 6, 8, Qt::black);
    DrawBox(L, T, R, B, 3, Qt::black);
    FCanvas->setBrushColor(Qt::white);

    const KsmRect box(L, T, R, B);
    const int innerTop = T + 10;
    const int innerBottom = B - 10;
    const int logoWidth = ksm::RoundToInt((innerBottom - innerTop) * 3.15);
    const KsmRect logoArea(L + 10, innerTop, L + 10 + logoWidth, innerBottom);
    DrawHeaderTexts(box, ksm::RoundToInt(14 * double(s)), ksm::RoundToInt(5 * double(s)), 10, logoArea);
    DrawLogoAndBackground(logoArea, FPageWidth, FPageHeight, MmToDotsY(5));
}

void TDartsReport::DrawPageFooter() {
    if (!FCanvas) return;
    const float s = CurrentPaperScale();
    const int L = scaled(OrientedMmToDotsX(10) - FOffsetX, s);
    const int H = scaled(OrientedMmToDotsY(5), s);
    const int R = FPageWidth - L;
    // A fixed number of dots, scaled by neither paper nor resolution: about 4.2 mm at 600 dpi and
    // 8.5 mm at 300.
    const int bottom = FPageHeight - 100;
    const int top = bottom - H;

    DrawHLine(L + 10, bottom + 4, R - L - 6, 8, Qt::black);
    DrawVLine(R + 4, top + 10, H - 6, 8, Qt::black);
    DrawBox(L, top, R, bottom, 3, Qt::black);
    FCanvas->setBrushColor(Qt::white);

    DrawFooterTexts(KsmRect(L, top, R, bottom), ksm::RoundToInt(double(s) * 10), ksm::RoundToInt(double(s) * 6), 10, 1);
}

void TDartsReport::DrawSlimFooter(bool Rules) {
    if (!FCanvas) return;
    const float s = CurrentPaperScale();
    const int L = scaled(MmToDotsX(10) - FOffsetX, s);
    const int H = scaled(MmToDotsY(4), s);
    const int top = FPageHeight - H - MmToDotsY(1);
    const KsmRect box(L, top, FPageWidth - L, top + H);
    if (Rules) {
        DrawHLine(L, box.Top, FPageWidth - 2 * L, 3, Qt::black);
        DrawHLine(L, box.Bottom, FPageWidth - 2 * L, 3, Qt::black);
    }
    DrawFooterTexts(box, ksm::RoundToInt(double(s) * 8), ksm::RoundToInt(double(s) * 6), 10, 1);
}

void TDartsReport::DrawRuledStrip(double TopMm) {
    if (!FCanvas) return;
    const int L = MmToDotsX(10) - FOffsetX;
    const int T = MmToDotsY(TopMm) - FOffsetY;
    const int R = FPageWidth - L;
    const int B = T + MmToDotsY(5);
    // Unlike the boxed header, the strip ignores the paper scale and adds no 1 mm gap below
    // itself.
    FHeaderBottom = B;
    DrawHLine(L, T, FPageWidth - 2 * L, 3, Qt::black);
    DrawHLine(L, B, FPageWidth - 2 * L, 3, Qt::black);
    FCanvas->setBrushColor(Qt::white);
    DrawSlimHeaderTexts(KsmRect(L, T, R, B));
}

void TDartsReport::DrawSlimHeader() { DrawRuledStrip(7); }
void TDartsReport::DrawDetailHeader() { DrawRuledStrip(6); }

// ---- page loop ------------------------------------------------------------------------------------------

void TDartsReport::PreparePages(int Orientation) {
    SetOrientation(Orientation);
    ReadPrintableArea();
    // Must follow the turn and precede ComputeContentArea. A portrait A4 width of 2100 left over
    // in landscape would fall in the A5 window and shrink the margins.
    ReadPageSize();
    ComputeContentArea();
}

void TDartsReport::RunJob(const std::function<void()>& Pages, JobEnd OnError) {
    if (!FPrinter) throw KsmPrintError(QStringLiteral("No printer to print on."));
    EnsureJobTitle();
    // Outside the try block, so a document that fails to begin is neither ended nor aborted here.
    FPrinter->beginDocument(FJobTitle);
    try {
        Pages();
    } catch (...) {
        if (OnError == EndOnError) {
            try {
                FPrinter->endDocument();
            } catch (...) {
                // The report's own error is the one the caller is told.
                FPrinter->abortDocument();
            }
        } else {
            FPrinter->abortDocument();
        }
        // The inner handler has finished by now, so this rethrows the error from Pages, even when
        // endDocument failed as well.
        throw;
    }
    FPrinter->endDocument();
}

// ---- factory ---------------------------------------------------------------------------------------------

std::unique_ptr<TDartsReport> CreateDartsReport(KsmReportDevice* Printer, bool ReadPosition, const QSqlDatabase& db) {
    // The report keeps the bare device pointer, so the device must outlive it.
    auto report = std::make_unique<TDartsReport>(Printer);
    LoadBackgroundPicture(*report, ReadPosition, db);
    return report;
}

std::unique_ptr<TDartsReport> CreateDartsReport(KsmReportDevice* Printer, bool ReadPosition) {
    return CreateDartsReport(Printer, ReadPosition, ReportDatabase());
}
