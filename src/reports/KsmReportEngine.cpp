/*
 * Draws the cells, wrapped text, lines, shapes, pictures and page furniture of a report on the
 * canvas in FCanvas. Text to be drawn goes through CellText, is measured, made smaller, wrapped or
 * cut where the method allows it, and is then handed to the canvas. The canvas font is the shared
 * state: callers set it first, the methods measure and draw with it, and drawing a cell or wrapped
 * text clears bold and italic again. The header and footer steps are built from these primitives,
 * so they set the font anew before each text that needs its own style. Without a canvas the public
 * drawing methods do nothing.
 */
#include "reports/KsmReportEngine.h"

#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"
#include "data/objects/drtObjects_Services.h"
#include "platform/KsmRound.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace {

// Removed wherever it occurs inside a text, not only when it is the whole text, so "Smith, No
// Team" becomes "Smith, ".
const QString kNoTeam = QStringLiteral("No Team");

} // namespace

QImage WhiteAsTransparent(const QImage& picture) {
    if (picture.isNull()) return picture;
    // In ARGB32 each pixel is one QRgb, which the cast of the scan line below relies on. The
    // comparison masks out alpha, and only exact white becomes 0, that is fully transparent; a
    // near white such as 254, 255, 255 stays.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == (white & 0x00FFFFFFu)) line[x] = 0;
    }
    return out;
}

KsmReportEngine::KsmReportEngine(Profile profile) : m_profile(profile) {}
KsmReportEngine::~KsmReportEngine() = default;

// ---- fonts ---------------------------------------------------------------------------

void KsmReportEngine::SetCanvasFont(double pointSize, int style, const QColor& color, const QString& family) {
    if (!FCanvas) return;
    KsmFont f = FCanvas->font();
    f.Family = family;
    f.PointSize = pointSize;
    // A height in device units would otherwise stand in for the point size, so it is cleared
    // whenever a point size is set.
    f.PixelHeight = 0;
    f.Bold = (style & fsBold) != 0;
    f.Italic = (style & fsItalic) != 0;
    f.Color = color;
    FCanvas->setFont(f);
}

void KsmReportEngine::SetFontSize(double pointSize) {
    if (!FCanvas) return;
    KsmFont f = FCanvas->font();
    f.PointSize = pointSize;
    f.PixelHeight = 0;
    FCanvas->setFont(f);
}

// Replaces both style bits at once: passing fsBold alone also ends italic. Callers that only want
// to add bold must pass the italic bit along.
void KsmReportEngine::SetFontStyle(int style) {
    if (!FCanvas) return;
    KsmFont f = FCanvas->font();
    f.Bold = (style & fsBold) != 0;
    f.Italic = (style & fsItalic) != 0;
    FCanvas->setFont(f);
}

// ---- text ------------------------------------------------------------------------------

QString KsmReportEngine::CellText(const QString& text) const {
    QString out = text;
    // The removal comes before the upper-casing because it is case-sensitive: "NO TEAM" would no
    // longer match.
    out.remove(kNoTeam, Qt::CaseSensitive);
    if (FUpperCase) out = QLocale().toUpper(out);
    return out;
}

// Bold false does not switch bold off; the cell then takes the style the canvas font has at the
// time.
int KsmReportEngine::DrawCellText(KsmRect Rect, const QString& Text, int Align, bool Bold) {
    if (!FCanvas) return 0;
    if (Bold) {
        KsmFont f = FCanvas->font();
        f.Bold = true;
        FCanvas->setFont(f);
    }
    const QString text = CellText(Text);
    // Keeps a fill drawn earlier under the cell visible. Both settings stay in force after the
    // call.
    FCanvas->setBrushClear();
    FCanvas->setBackgroundTransparent(true);
    int bottom;
    if (text.isEmpty()) {
        // Nothing to draw; the offset is that of an empty line.
        const int h = FCanvas->lineHeight();
        // With a rectangle 40 high and a line height of 16 this gives (40 - 16) / 2 + 16 = 28, so
        // callers that place something below the text get a usable offset for an empty cell too.
        bottom = (Rect.Height() - h) / 2 + h;
    } else {
        bottom = FCanvas->drawText(Rect, text, Align);
    }
    SetFontStyle(fsRegular);
    return bottom;
}

// Works on a copy of the canvas font, so the canvas is left unchanged; the caller must set the
// font returned through Font for the text to fit as measured.
QString KsmReportEngine::CutCellText(int Width, const QString& Text, bool Bold, KsmFont* Font, double MinSize) const {
    if (!FCanvas) return CellText(Text);
    KsmFont f = FCanvas->font();
    if (Bold) f.Bold = true;
    const int dpi = FCanvas->dpiY();
    const auto width = [&](const QString& t) { return FCanvas->textMetrics().textWidth(f, f.pixelSize(dpi), t); };
    QString text = CellText(Text);
    // Smaller by a point (an eighth of a height given in units) at a time,
    // down to MinSize, or by four steps to three quarters of the size.
    const KsmFont given = f;
    // MinSize counts only for a font given in points. Without it 12 pt has a least size of 9 and
    // tries 11, 10 and 9, while 20 pt stops at 16 after four steps although its least size is 15.
    const bool own = MinSize > 0 && given.PixelHeight == 0;
    const double least = own ? MinSize : given.PointSize * 3 / 4;
    for (int step = 1; (own || step <= 4) && width(text) > Width; ++step) {
        // Each step is taken from the given height, not from the last one, so 40 units become 35,
        // 30, 25 and 20. The lower bound of 1 keeps the height from reaching 0, which would mean a
        // size in points.
        if (given.PixelHeight > 0) f.PixelHeight = std::max(1, given.PixelHeight * (8 - step) / 8);
        else if (given.PointSize - step >= least) f.PointSize = given.PointSize - step;
        else break;
    }
    if (width(text) > Width) {
        // The longest start that fits with the mark of the cut after it: the
        // widths grow with the characters taken.
        const QString ellipsis = QStringLiteral("\u2026");
        // Blanks before the cut go; those a text starts with are its own
        // (an inset such as " OP: ") and stay.
        const auto start = [&text](int n) {
            QString t = text.left(n);
            while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
            return t;
        };
        // Binary search for the number of characters kept: lo is the longest start known to fit,
        // or 0, and hi the longest still possible.
        int lo = 0, hi = int(text.size());
        while (lo < hi) {
            // Rounded up so that the search ends: with lo 3 and hi 4, rounding down would give 3
            // again and lo would never move.
            const int mid = (lo + hi + 1) / 2;
            if (width(start(mid) + ellipsis) <= Width) lo = mid;
            else hi = mid - 1;
        }
        text = start(lo);
        // In a column too narrow even for the mark, lo is 0 and the text comes back empty.
        if (width(text + ellipsis) <= Width) text += ellipsis;
    }
    if (Font) *Font = f;
    return text;
}

int KsmReportEngine::DrawCutCellText(KsmRect Rect, const QString& Text, int Align, bool Bold, double MinSize) {
    if (!FCanvas) return 0;
    const KsmFont before = FCanvas->font();
    KsmFont f;
    // Bold is already part of the font returned in f, which is why DrawCellText is called with
    // false below.
    const QString text = CutCellText(Rect.Width(), Text, Bold, &f, MinSize);
    FCanvas->setFont(f);
    const int bottom = DrawCellText(Rect, text, Align, false);
    FCanvas->setFont(before);
    SetFontStyle(fsRegular);
    return bottom;
}

int KsmReportEngine::DrawFittedCellText(KsmRect Rect, const QString& Text, int Align, int Pad, double MinSize) {
    if (!FCanvas) return 0;
    const KsmFont kept = FCanvas->font();
    const QString text = CellText(Text);
    // Pad only narrows the width the text is measured against. A single line is still aligned to
    // the whole rectangle, so left-aligned text starts at its edge, not at Pad.
    const int room = Rect.Width() - 2 * Pad;
    bool fits = true;
    if (kept.PixelHeight == 0) {
        // From 10 pt with MinSize 5 the sizes are 9.5, 9 and so on to 5; from 7.2 with MinSize 7
        // the next is 7, not 6.7. The size is set on the canvas each time because textWidth
        // measures with the canvas font. A font given in device units skips this and is drawn as
        // it is.
        for (double size = kept.PointSize; size > MinSize && FCanvas->textWidth(text) > room;) {
            size = std::max(MinSize, size - 0.5);
            SetFontSize(size);
        }
        fits = FCanvas->textWidth(text) <= room;
    }
    // Still too wide at the smallest size: on two lines rather than cut,
    // inside the same room.
    const int bottom = fits ? DrawCellText(Rect, Text, Align, false)
                            : DrawWrappedTextCentered(KsmRect(Rect.Left + Pad, Rect.Top, Rect.Right - Pad, Rect.Bottom),
                                                      Text, Align, false);
    SetBackSize(kept);
    return bottom;
}

// Sets back only the size and bold, so family and colour stay as they are now; italic has already
// been cleared by the drawing before it. FCanvas must be set, which the callers check.
void KsmReportEngine::SetBackSize(const KsmFont& kept) {
    KsmFont after = FCanvas->font();
    after.PointSize = kept.PointSize;
    after.PixelHeight = kept.PixelHeight;
    after.Bold = false;
    FCanvas->setFont(after);
}

int KsmReportEngine::DrawFittedLines(KsmRect Rect, const QString& Text, int Align, bool Centred, double MinSize) {
    if (!FCanvas) return 0;
    const KsmFont kept = FCanvas->font();
    QStringList lines = CellText(Text).split(QLatin1Char('\n'));
    const auto widest = [&] {
        int w = 0;
        for (const QString& line : lines) w = std::max(w, FCanvas->textWidth(line));
        return w;
    };
    const auto fits = [&] { return widest() <= Rect.Width() && int(lines.size()) * FCanvas->lineHeight() <= Rect.Height(); };
    const auto shrink = [&] {
        if (kept.PixelHeight > 0) return;
        // Starts from the full size each time: after long lines have been broken, the shorter ones
        // may fit at a larger size than the first pass ended with.
        SetFontSize(kept.PointSize);
        for (double size = kept.PointSize; size > MinSize && !fits();) {
            size = std::max(MinSize, size - 0.5);
            SetFontSize(size);
        }
    };
    shrink();
    // Only width leads to breaking and cutting. Lines that fit the width but are together too tall
    // at the smallest size are drawn all the same.
    if (widest() > Rect.Width()) {
        // Double names break after their hyphens before anything is cut.
        QStringList broken;
        for (const QString& line : std::as_const(lines)) {
            if (FCanvas->textWidth(line) <= Rect.Width()) {
                broken << line;
                continue;
            }
            QString part;
            // The hyphen stays with the part before it: "Meier-Schulze" becomes "Meier-" and
            // "Schulze". A line ending in a hyphen leaves no empty part behind, so no blank line
            // is added.
            for (const QChar c : line) {
                part += c;
                if (c == QLatin1Char('-')) {
                    broken << part;
                    part.clear();
                }
            }
            if (!part.isEmpty()) broken << part;
        }
        lines = broken;
        shrink();
    }
    // Passed to CutCellText as MinSize. For a font in points this leaves no smaller step to try,
    // so the line is cut at the very size it is drawn with.
    const double size = FCanvas->font().PointSize;
    for (QString& line : lines)
        if (FCanvas->textWidth(line) > Rect.Width()) line = CutCellText(Rect.Width(), line, false, nullptr, size);
    const QString shown = lines.join(QLatin1Char('\n'));
    const int h = Centred ? DrawWrappedTextCentered(Rect, shown, Align, false) : DrawWrappedText(Rect, shown, Align, false);
    SetBackSize(kept);
    return h;
}

int KsmReportEngine::MeasureWrappedText(KsmRect Rect, const QString& Text, int Align, bool Bold) {
    if (!FCanvas) return 0;
    // SetFontStyle replaces both bits, so italic is read from the font and passed on with bold.
    if (Bold) SetFontStyle(fsBold | (FCanvas->font().Italic ? fsItalic : 0));
    const QString text = FUpperCase ? QLocale().toUpper(Text) : Text;
    const int h = FCanvas->wrappedHeight(Rect.Width(), text, Align);
    // Measuring uses up a style set beforehand: a caller that measures and then draws in bold or
    // italic has to ask for it again.
    SetFontStyle(fsRegular);
    return h;
}

int KsmReportEngine::DrawWrappedText(KsmRect Rect, const QString& Text, int Align, bool Bold) {
    if (!FCanvas) return 0;
    if (Bold) SetFontStyle(fsBold | (FCanvas->font().Italic ? fsItalic : 0));
    const QString text = CellText(Text);
    const int h = text.isEmpty() ? 0 : FCanvas->drawWrappedText(Rect, text, Align);
    SetFontStyle(fsRegular);
    return h;
}

int KsmReportEngine::DrawWrappedTextCentered(KsmRect Rect, const QString& Text, int Align, bool Bold) {
    if (!FCanvas) return 0;
    if (Bold) SetFontStyle(fsBold | (FCanvas->font().Italic ? fsItalic : 0));
    const QString text = CellText(Text);
    const int h = FCanvas->wrappedHeight(Rect.Width(), text, Align);
    const int spare = Rect.Height() - h;
    // In a rectangle 50 high with its top at 100, a text 30 high gets d = 10 and runs from 110 to
    // 141. One 60 high gets d = -10, so it starts at 90 and overflows at the top rather than the
    // bottom.
    const int d = spare > 0 ? spare / 2 : spare;
    const KsmRect r(Rect.Left, Rect.Top + d, Rect.Right, Rect.Top + h + d + 1);
    if (!text.isEmpty()) FCanvas->drawWrappedText(r, text, Align);
    SetFontStyle(fsRegular);
    return h;
}

// Measures the text as given, without CellText. For the width a cell will take, pass the result of
// CellText.
int KsmReportEngine::TextWidth(const QString& Text) const { return FCanvas ? FCanvas->textWidth(Text) : 0; }

// ---- lines and shapes ----------------------------------------------------------------------

void KsmReportEngine::SetPen(int width, const QColor& color) {
    KsmPen p;
    p.Width = width;
    p.Color = color;
    FCanvas->setPen(p);
}

void KsmReportEngine::DrawLine(int X1, int Y1, int X2, int Y2, int Width, const QColor& Color) {
    if (!FCanvas) return;
    const KsmPen saved = FCanvas->pen();
    SetPen(Width, Color);
    FCanvas->drawLine(QPoint(X1, Y1), QPoint(X2, Y2));
    FCanvas->setPen(saved);
}

void KsmReportEngine::DrawHLine(int X, int Y, int Length, int Width, const QColor& Color) {
    DrawLine(X, Y, X + Length, Y, Width, Color);
}

void KsmReportEngine::DrawVLine(int X, int Y, int Length, int Width, const QColor& Color) {
    if (FCanvas) FCanvas->setBackgroundTransparent(true);
    DrawLine(X, Y, X, Y + Length, Width, Color);
}

void KsmReportEngine::DrawBox(int X1, int Y1, int X2, int Y2, int Width, const QColor& Color) {
    DrawLine(X1, Y1, X2, Y1, Width, Color);
    DrawLine(X1, Y2, X2, Y2, Width, Color);
    DrawLine(X1, Y1, X1, Y2, Width, Color);
    DrawLine(X2, Y1, X2, Y2, Width, Color);
}

void KsmReportEngine::DrawFrameRect(const KsmRect& Rect, int Width, const QColor& Color) {
    DrawBox(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom, Width, Color);
}

void KsmReportEngine::FillRect(const KsmRect& Rect, const QColor& Color) {
    if (FCanvas) FCanvas->fillRect(Rect, Color);
}

void KsmReportEngine::DrawEllipse(const KsmRect& Rect, int Width, const QColor& Color, const QColor& Fill) {
    if (!FCanvas) return;
    const KsmPen saved = FCanvas->pen();
    const bool clear = FCanvas->brushClear();
    const QColor brush = FCanvas->brushColor();
    SetPen(Width, Color);
    if (Fill.isValid())
        FCanvas->setBrushColor(Fill);
    else
        FCanvas->setBrushClear();
    FCanvas->drawEllipse(Rect);
    FCanvas->setPen(saved);
    // The colour goes back first and the clear state last, since setting a colour makes the brush
    // fill again, as the fill branch above relies on.
    FCanvas->setBrushColor(brush);
    if (clear) FCanvas->setBrushClear();
}

void KsmReportEngine::StretchBitmap(const KsmRect& Rect, const QImage& Bitmap) {
    if (KsmReportCanvas* c = PictureCanvas()) c->drawImage(Rect, Bitmap);
}

// ---- furniture texts --------------------------------------------------------------------------

QString KsmReportEngine::NowText() { return ShortDateLongTimeText(CurrentDateTime()); }

QString KsmReportEngine::PageLineText() const {
    return QStringLiteral("Page %1 - %2").arg(FPageNo).arg(DayNameDateText(CurrentDateTime().date()));
}

QString KsmReportEngine::RightsText() { return RightsLine(CurrentDateTime().date().year()); }

QString KsmReportEngine::EnsureJobTitle() {
    if (FJobTitle.isEmpty()) FJobTitle = QStringLiteral("Kestrum");
    return FJobTitle;
}

// ---- furniture steps shared by both faces ------------------------------------------------------

QImage KsmReportEngine::FurniturePicture(const QImage& picture) const {
    return IsPreview() ? WhiteAsTransparent(picture) : picture;
}

// In a box 300 wide, a clearance of 130 plus 4 for the millimetre would leave 32 for the title;
// the limit of 100 at each end leaves it 100. A negative clearance counts as 0. The box width must
// not be negative, because std::clamp needs an upper bound no lower than 0.
void KsmReportEngine::DrawFurnitureTitle(const KsmRect& box, int clearance, double minSize) {
    // A little paper is left between the title and its neighbours; on a
    // strip too short for them the title keeps a third of it at least.
    const int pad = std::clamp(clearance + MmX(1), 0, box.Width() / 3);
    DrawFittedCellText(box, FTitle, kAlignCenter, pad, minSize);
}

void KsmReportEngine::DrawHeaderTexts(const KsmRect& box, double titleSize, double dateSize, int dateInset,
                                      const KsmRect& logoArea) {
    if (!FCanvas) return;
    SetCanvasFont(dateSize, fsItalic, Qt::black);
    // Taken once, so that the text measured here is the one drawn at the end even if the second
    // changes in between. The date font has to be set before measuring and again after the title,
    // which changes size and style.
    const QString date = NowText();
    const int dateEnd = TextWidth(date) + dateInset;
    // Counted from the left edge of the box: a logo 100 wide starting at 20, with the box starting
    // at 10, ends at 110. The larger of the two ends is then kept free on both sides, so the title
    // stays centred.
    const int logoEnd = logoArea.Left + LogoWidth(logoArea) - box.Left;
    SetCanvasFont(titleSize, fsBold, Qt::black);
    DrawFurnitureTitle(box, std::max(dateEnd, logoEnd), titleSize / 2);
    SetCanvasFont(dateSize, fsItalic, Qt::black);
    KsmRect r = box;
    r.Right -= dateInset;
    DrawCellText(r, date, kAlignRight, false);
}

int KsmReportEngine::LogoWidth(const KsmRect& logoArea) const {
    // Without a usable picture the built-in one is stretched over the whole area, so its full
    // width is taken.
    if (FPicture.isNull() || FPicture.height() <= 0) return logoArea.Width();
    // The area's full height, the picture's aspect kept.
    const float ratio = float(logoArea.Height()) / float(FPicture.height());
    // A picture of 400 x 200 in an area 100 high comes out 200 wide. The result is not limited to
    // the area's width.
    return ksm::RoundToInt(double(FPicture.width()) * double(ratio));
}

void KsmReportEngine::DrawLogoAndBackground(const KsmRect& logoArea, int pageWidth, int pageHeight,
                                            int centredDrop) {
    // With no user picture only the logo area is filled and no large background is drawn. The
    // height check also protects the divisions by it further down.
    if (FPicture.isNull() || FPicture.height() <= 0) {
        StretchBitmap(logoArea, FurniturePicture(KsmResourceImage(QStringLiteral("BITMAP"), QStringLiteral("WATERMARK"))));
        return;
    }
    const QImage picture = FurniturePicture(FPicture);
    // The logo, left-aligned.
    StretchBitmap(KsmRect(logoArea.Left, logoArea.Top, logoArea.Left + LogoWidth(logoArea), logoArea.Bottom), picture);

    // The background, a fifth of the page high, under everything drawn later.
    const int h = pageHeight / 5;
    int w;
    // The preview goes through a float ratio and print calculates in double. The two can round
    // differently, so merging the branches could change the width by a unit.
    if (IsPreview()) {
        const float ratio = float(h) / float(picture.height());
        w = ksm::RoundToInt(double(picture.width()) * double(ratio));
    } else {
        w = ksm::RoundToInt(double(picture.width()) * h / picture.height());
    }
    // FPictureX places the centre and FPictureY the top edge. On a page 2900 wide with w = 600, an
    // FPictureX of 145 gives 1450 - 300 = 1150, the same as centred. Since 0 means centred, a
    // position of exactly 0 mm cannot be asked for, and centredDrop has no effect once FPictureY
    // is set.
    const int left = FPictureX == 0 ? (pageWidth - w) / 2 : ksm::RoundToInt(double(FPictureX) * pageWidth / 290.0) - w / 2;
    const int top = FPictureY == 0 ? centredDrop + (pageHeight - h) / 2 : ksm::RoundToInt(double(FPictureY) * pageHeight / 210.0);
    StretchBitmap(KsmRect(left, top, left + w, top + h), picture);
}

void KsmReportEngine::DrawFooterTexts(const KsmRect& box, double footerSize, double smallSize, int leftInset,
                                      int rightInset) {
    if (!FCanvas) return;
    SetCanvasFont(footerSize, fsBold, Qt::black);
    DrawCellText(box, FFooter, kAlignCenter, false);
    KsmRect r = box;
    r.Left += leftInset;
    r.Right -= rightInset;
    // Set once for both texts: DrawCellText resets the style to regular, which this font already
    // is. An italic or bold style here would have to be set again before the page line.
    SetCanvasFont(smallSize, fsRegular, Qt::black);
    DrawCellText(r, RightsText(), kAlignLeft, false);
    DrawCellText(r, PageLineText(), kAlignRight, false);
}

void KsmReportEngine::DrawSlimHeaderTexts(const KsmRect& strip) {
    if (!FCanvas) return;
    SetCanvasFont(5, fsItalic, Qt::black);
    const QString line = QStringLiteral("%1 - page %2").arg(NowText()).arg(FPageNo);
    // The 10 units are the same inset taken off the right edge below; changing one without the
    // other would let the title's clearance and the date drift apart.
    const int lineEnd = TextWidth(line) + 10;
    SetCanvasFont(10, fsBold, Qt::black);
    DrawFurnitureTitle(strip, lineEnd, 5);
    SetCanvasFont(5, fsItalic, Qt::black);
    KsmRect r = strip;
    r.Right -= 10;
    DrawCellText(r, line, kAlignRight, false);
}
