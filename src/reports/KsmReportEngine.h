#pragma once
// The one engine every printed report and preview page is drawn with.
//
// It holds what both faces share: the texts and options callers set, the
// page counters and content limits, the user's background picture, and the
// primitives (cell text, wrapped text, lines, boxes, fills, ellipses,
// stretched pictures) with the rules every report relies on. The two faces
// add their units and page furniture:
//   TDartsReport (reports.h)  the print profile: printer dots, paper-size
//                             scale, printer offsets; prints through a
//                             KsmReportDevice.
//   TKsmCanvas (drtCanvas.h)  the preview profile: pixels of an A4 page at
//                             96 ppi, the preview's margins; draws into
//                             KsmPreviewPages.
// A page family is written once against this class; where its preview
// differs from print it branches on IsPreview(). MmX/MmY convert
// millimetres in the face's units (MmToDotsX/Y or mm()).
//
// Rules of the primitives (later layouts rely on them):
//   - cell texts lose every "No Team" and, with FUpperCase, are upper-cased
//     with the locale; "&" prints as "&";
//   - Bold true makes a cell bold; after every cell, wrapped text or measure
//     the font style is regular again (a style set before a run of cells
//     applies to the first of them only);
//   - line primitives leave the pen as they found it.

#include "reports/KsmReportCanvas.h"

#include <QImage>
#include <QString>

class KsmReportEngine {
public:
    enum class Profile { Print, Preview };

    explicit KsmReportEngine(Profile profile);
    virtual ~KsmReportEngine();
    KsmReportEngine(const KsmReportEngine&) = delete;
    KsmReportEngine& operator=(const KsmReportEngine&) = delete;

    Profile profile() const { return m_profile; }
    bool IsPreview() const { return m_profile == Profile::Preview; }

    // ---- fields callers and page code read and write ------------------------------
    QString FTitle;            // title of the page header
    QString FFooter;           // footer text (callers set the product line)
    QString FJobTitle;         // print-job / preview title; "Kestrum" when empty
    int FPageNo = 1;
    int FContentTop = 0;       // first and last usable y of a page body
    int FContentBottom = 0;
    int FHeaderBottom = 0;     // y just below the header drawn last
    bool FUpperCase = false;   // cell texts in upper case
    int FFontSize = 10;        // name size of the draw-sheet pages when FOwnFontSize
    bool FOwnFontSize = false;
    int FPixelsX = 0;          // device units per inch
    int FPixelsY = 0;
    int FPageWidth = 0;        // the printable area (print) / the page (preview)
    int FPageHeight = 0;
    int FPhysWidth = 0;        // the whole sheet
    int FPhysHeight = 0;
    QImage FPicture;           // user background picture; null = the built-in logo only
    int FPictureX = 0;         // mm, centre of the background on a 290 mm wide page; 0 centred
    int FPictureY = 0;         // mm, top of the background on a 210 mm high page; 0 centred
    KsmReportCanvas* FCanvas = nullptr;  // where the primitives draw (not owned)

    void SetPicture(const QImage& picture) { FPicture = picture; }
    void SetPictureX(int mm) { FPictureX = mm; }
    void SetPictureY(int mm) { FPictureY = mm; }

    // ---- what a page family asks of either face ----------------------------------------
    // Millimetres in device units (print MmToDotsX/Y, preview mm()).
    virtual int MmX(double mm) const = 0;
    virtual int MmY(double mm) const = 0;
    // The paper-size factor of the print face for its orientation; 1.0 in the preview.
    virtual float Scale() const = 0;
    // The unprintable left and top margins of the print face; 0 in the preview.
    virtual int OffsetX() const = 0;
    virtual int OffsetY() const = 0;
    // The whole sheet: FPhysWidth/FPhysHeight of the printer, the preview page now.
    virtual int SheetWidth() const = 0;
    virtual int SheetHeight() const = 0;
    // Ends the page and starts the next (printer page / preview page).
    virtual void NewPage() = 0;
    // The furniture of the face.
    virtual void DrawPageHeader() = 0;
    virtual void DrawPageFooter() = 0;
    virtual void DrawSlimHeader() = 0;
    virtual void DrawSlimFooter(bool Rules) = 0;

    // ---- fonts ------------------------------------------------------------------------
    // Family, point size, style (KsmFontStyle bits) and colour at once.
    void SetCanvasFont(double pointSize, int style, const QColor& color = Qt::black,
                       const QString& family = kReportFontFamily);
    void SetFontSize(double pointSize);
    // Bold and italic by KsmFontStyle bits; 0 = regular.
    void SetFontStyle(int style);

    // ---- text (Rect in device units, Align a KsmAlign) -----------------------------------
    // The text as cells print it: every "No Team" removed, upper case with FUpperCase.
    QString CellText(const QString& text) const;
    // One line, vertically centred; returns the offset from Rect's top to
    // the bottom of the line.
    int DrawCellText(KsmRect Rect, const QString& Text, int Align, bool Bold);
    // DrawCellText kept on one line inside Rect's width, for lists whose
    // rows must keep one height: a text too wide is drawn a point or more
    // smaller (down to MinSize points, three quarters of its size when
    // MinSize is 0), and what still does not fit is cut after its last
    // character that does and ends with "…", so it never runs into the next
    // cell and a reader sees that it was cut. The font is as before
    // afterwards (regular, as DrawCellText leaves it).
    int DrawCutCellText(KsmRect Rect, const QString& Text, int Align, bool Bold, double MinSize = 0);
    // The text as DrawCutCellText draws it in the current font (with Bold)
    // and the font size it takes; draws nothing.
    QString CutCellText(int Width, const QString& Text, bool Bold, KsmFont* Font = nullptr,
                        double MinSize = 0) const;
    // DrawCellText in the current font (bold as set) made smaller, half a
    // point at a time down to MinSize, until the text fits Rect's width less
    // Pad on each side, so that a long name or a heading never runs into its
    // neighbour; a text too wide even then is word-wrapped at MinSize inside
    // that width, centred on the rectangle. The font's size is set back
    // afterwards (the style is regular, as after DrawCellText).
    int DrawFittedCellText(KsmRect Rect, const QString& Text, int Align, int Pad = 0, double MinSize = 5);
    // The lines of Text (split at "\n") one under the other in Rect, from
    // its top or, with Centred, vertically centred, in the current font made
    // smaller half a point at a time down to MinSize until the widest line
    // fits Rect's width and all of them its height. A word still too wide
    // is broken after its hyphens, and a line too wide even then is cut at
    // its end with "…": a long name in a narrow column never runs into the
    // cells beside it. The font's size is set back afterwards (the style is
    // regular, as after DrawCellText); the height drawn.
    int DrawFittedLines(KsmRect Rect, const QString& Text, int Align, bool Centred, double MinSize = 5);
    // Height of Text word-wrapped to Rect's width ("No Team" kept); draws nothing.
    int MeasureWrappedText(KsmRect Rect, const QString& Text, int Align, bool Bold);
    // Word-wrapped from Rect's top; the height drawn.
    int DrawWrappedText(KsmRect Rect, const QString& Text, int Align, bool Bold);
    // Word-wrapped and centred vertically; a text taller than Rect is aligned
    // to Rect's bottom (it ends one unit below it).
    int DrawWrappedTextCentered(KsmRect Rect, const QString& Text, int Align, bool Bold);
    // Advance width of a single-line text in the current font.
    int TextWidth(const QString& Text) const;

    // ---- lines and shapes (Width in device units) ------------------------------------------
    void DrawLine(int X1, int Y1, int X2, int Y2, int Width, const QColor& Color);
    void DrawHLine(int X, int Y, int Length, int Width, const QColor& Color);
    void DrawVLine(int X, int Y, int Length, int Width, const QColor& Color);
    // Outline of four lines: top, bottom, left, right.
    void DrawBox(int X1, int Y1, int X2, int Y2, int Width, const QColor& Color);
    void DrawFrameRect(const KsmRect& Rect, int Width, const QColor& Color);
    void FillRect(const KsmRect& Rect, const QColor& Color);
    // Outlined with the pen of Width and Color; filled with Fill unless it is invalid.
    void DrawEllipse(const KsmRect& Rect, int Width, const QColor& Color, const QColor& Fill = QColor());
    // The whole picture stretched into Rect (aspect not kept).
    void StretchBitmap(const KsmRect& Rect, const QImage& Bitmap);

    // ---- texts of the page furniture -----------------------------------------------------
    // Short date and long time of now ("05.03.2024 14:03:09").
    static QString NowText();
    // "Page %d - <day name> dd.MM.yyyy".
    QString PageLineText() const;
    // "\u00A9 <year> Kestrum".
    static QString RightsText();
    // FJobTitle, set to "Kestrum" first when empty.
    QString EnsureJobTitle();

protected:
    // Where StretchBitmap draws (the print face keeps the device's canvas
    // when FCanvas is redirected).
    virtual KsmReportCanvas* PictureCanvas() const { return FCanvas; }

    // Header steps shared by both faces: the title centred in `box` and the
    // date right-aligned `dateInset` units inside its right edge. A title
    // too long to stay clear of the logo drawn at the left of `logoArea`
    // and of the date is drawn smaller (on two lines at the least size),
    // still centred on the box.
    void DrawHeaderTexts(const KsmRect& box, double titleSize, double dateSize, int dateInset,
                         const KsmRect& logoArea);
    // The width the logo takes in `logoArea` (DrawLogoAndBackground).
    int LogoWidth(const KsmRect& logoArea) const;
    // The logo area (picture or "WATERMARK") and the large background
    // picture on a page of pageWidth x pageHeight; `centredDrop` is added to
    // a vertically centred background.
    void DrawLogoAndBackground(const KsmRect& logoArea, int pageWidth, int pageHeight, int centredDrop);
    // Footer text centred in `box`, then the rights line left and the page
    // line right in the box with its edges moved in.
    void DrawFooterTexts(const KsmRect& box, double footerSize, double smallSize, int leftInset,
                         int rightInset);
    // The slim strip texts: FTitle centred (10 pt bold) and "<now> - page N"
    // right-aligned 10 units in (5 pt italic); a title too long to stay
    // clear of the date is drawn smaller, as in DrawHeaderTexts.
    void DrawSlimHeaderTexts(const KsmRect& strip);

private:
    // The canvas font at the size of `kept` again, regular (after a text
    // drawn smaller to fit).
    void SetBackSize(const KsmFont& kept);
    // FTitle centred in `box`, `clearance` units kept free at both ends.
    void DrawFurnitureTitle(const KsmRect& box, int clearance, double minSize);
    // A picture as drawn in the furniture (the preview treats white as transparent).
    QImage FurniturePicture(const QImage& picture) const;
    void SetPen(int width, const QColor& color);
    Profile m_profile;
};

// White pixels made transparent (the preview's logo and background pictures).
QImage WhiteAsTransparent(const QImage& picture);
