#pragma once
// The drawing surface of every report page.
//
// A report draws through KsmReportCanvas only: the same page code then
// paints a printer page, a PDF page or a PNG image (KsmPainterCanvas), or
// records a display list that tests read and the preview replays
// (KsmRecordingCanvas, KsmRecordingDevice.h). Every coordinate and size is in
// the device's own units (printer dots, preview pixels); the origin is the
// corner of the printable area.
//
// The canvas keeps a current font, pen and brush like a painter; the text
// and line primitives of the report engine set them and put them back.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

class QFont;
class QPainter;

// A rectangle by its four edges, right and bottom exclusive (width =
// Right - Left). Page code moves rows by adding to Top and Bottom.
struct KsmRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr KsmRect() = default;
    constexpr KsmRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    static KsmRect fromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    QRect toQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    // Moved by dx, dy.
    KsmRect moved(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    // True when the two rectangles share any area (or a line lies on the other).
    bool touches(const KsmRect& o) const {
        return Left <= o.Right && o.Left <= Right && Top <= o.Bottom && o.Top <= Bottom;
    }
    bool operator==(const KsmRect&) const = default;
};

// Horizontal alignment codes of every text primitive.
enum KsmAlign { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

// Font style bits for TDartsReport::SetFont.
enum KsmFontStyle { fsRegular = 0, fsBold = 1, fsItalic = 2 };

// The family every report prints in. fontconfig maps it to Liberation Sans,
// which has its metrics.
inline const QString kReportFontFamily = QStringLiteral("Arial");

// A font by family and point size (points of the device: a point is 1/72 of
// the device's inch) or, when PixelHeight is above 0, by height in device
// units.
struct KsmFont {
    QString Family = kReportFontFamily;
    double PointSize = 10;
    int PixelHeight = 0;
    bool Bold = false;
    bool Italic = false;
    QColor Color = Qt::black;

    // The height in device units at `dpi` (half to even, at least 1).
    int pixelSize(int dpi) const;
    // The Qt font of that pixel size (no hinting, so every device measures alike).
    QFont toQFont(int dpi) const;
    bool operator==(const KsmFont&) const = default;
};

// A solid pen with round caps and joins; Width in device units.
struct KsmPen {
    int Width = 1;
    QColor Color = Qt::black;
    bool operator==(const KsmPen&) const = default;
};

// How texts are measured. The canvases measure with real font metrics;
// tests of wrap and fit rules can give a canvas fixed advances instead.
class KsmTextMetrics {
public:
    virtual ~KsmTextMetrics() = default;
    // Height of one line of text in `font` at `pixelSize`.
    virtual int lineHeight(const KsmFont& font, int pixelSize) const = 0;
    // Advance width of a single-line text.
    virtual int textWidth(const KsmFont& font, int pixelSize, const QString& text) const = 0;
    // Height of `text` word-wrapped to `width`.
    virtual int wrappedHeight(const KsmFont& font, int pixelSize, int width, const QString& text,
                              int align) const = 0;
};

// Real font metrics (QFontMetrics of the pixel-size font).
std::shared_ptr<KsmTextMetrics> KsmRealTextMetrics();

// Every character AdvancePerPixel x the pixel size wide (rounded per text);
// a line LineHeightPerPixel x the pixel size high; wrapping breaks at blanks
// (a word wider than the width keeps a line of its own).
class KsmFixedTextMetrics : public KsmTextMetrics {
public:
    explicit KsmFixedTextMetrics(double advancePerPixel = 0.5, double lineHeightPerPixel = 1.0)
        : m_advance(advancePerPixel), m_line(lineHeightPerPixel) {}
    int lineHeight(const KsmFont& font, int pixelSize) const override;
    int textWidth(const KsmFont& font, int pixelSize, const QString& text) const override;
    int wrappedHeight(const KsmFont& font, int pixelSize, int width, const QString& text,
                      int align) const override;

private:
    double m_advance;
    double m_line;
};

class KsmReportCanvas {
public:
    KsmReportCanvas();
    virtual ~KsmReportCanvas();
    KsmReportCanvas(const KsmReportCanvas&) = delete;
    KsmReportCanvas& operator=(const KsmReportCanvas&) = delete;

    // Device units per inch (points of a font are converted with dpiY).
    int dpiX() const { return m_dpiX; }
    int dpiY() const { return m_dpiY; }
    void setResolution(int dpiX, int dpiY);

    // ---- state --------------------------------------------------------------
    const KsmFont& font() const { return m_font; }
    void setFont(const KsmFont& font) { m_font = font; }
    // The current font's height in device units.
    int fontPixelSize() const { return m_font.pixelSize(m_dpiY); }
    const KsmPen& pen() const { return m_pen; }
    void setPen(const KsmPen& pen) { m_pen = pen; }
    // The brush fills ellipses; a clear brush fills nothing.
    QColor brushColor() const { return m_brush; }
    bool brushClear() const { return m_brushClear; }
    void setBrushColor(const QColor& color) { m_brush = color; m_brushClear = false; }
    void setBrushClear() { m_brushClear = true; }
    // Texts are drawn without a background box when transparent (the default).
    bool backgroundTransparent() const { return m_transparent; }
    void setBackgroundTransparent(bool on) { m_transparent = on; }

    // ---- measuring (current font) --------------------------------------------
    void setTextMetrics(std::shared_ptr<KsmTextMetrics> metrics);
    const KsmTextMetrics& textMetrics() const { return *m_metrics; }
    int lineHeight() const;
    int textWidth(const QString& text) const;
    int wrappedHeight(int width, const QString& text, int align) const;

    // ---- drawing (current state) -----------------------------------------------
    // One line, vertically centred in `rect`, aligned by `align` (KsmAlign);
    // "&" is drawn as it is. Returns the offset from rect's top to the bottom
    // of the drawn line.
    virtual int drawText(const KsmRect& rect, const QString& text, int align) = 0;
    // Word-wrapped from the top of `rect`; returns the height of the text.
    virtual int drawWrappedText(const KsmRect& rect, const QString& text, int align) = 0;
    virtual void drawLine(const QPoint& from, const QPoint& to) = 0;
    virtual void fillRect(const KsmRect& rect, const QColor& color) = 0;
    // Outlined with the pen, filled with the brush.
    virtual void drawEllipse(const KsmRect& rect) = 0;
    // Outlined with the pen, not filled; corners rounded by a quarter
    // ellipse of `radius` units.
    virtual void drawRoundedRect(const KsmRect& rect, int radius) = 0;
    // The whole image stretched into `rect` (its aspect is not kept).
    virtual void drawImage(const KsmRect& rect, const QImage& image) = 0;

protected:
    // The single-line result of drawText for `rect`.
    int lineBottomOffset(const KsmRect& rect) const;

private:
    int m_dpiX = 96;
    int m_dpiY = 96;
    KsmFont m_font;
    KsmPen m_pen;
    QColor m_brush = Qt::white;
    bool m_brushClear = false;
    bool m_transparent = true;
    std::shared_ptr<KsmTextMetrics> m_metrics;
};

// Qt's flags for a single-line cell text of that alignment.
int KsmSingleLineFlags(int align);
// Qt's flags for a word-wrapped text of that alignment.
int KsmWrappedFlags(int align);

// Draws onto a QPainter that the owner begins and ends. Without a painter
// (before a document begins) nothing is drawn, but measuring works.
class KsmPainterCanvas : public KsmReportCanvas {
public:
    KsmPainterCanvas() = default;
    explicit KsmPainterCanvas(QPainter* painter) : m_painter(painter) {}

    void setPainter(QPainter* painter) { m_painter = painter; }
    QPainter* painter() const { return m_painter; }

    int drawText(const KsmRect& rect, const QString& text, int align) override;
    int drawWrappedText(const KsmRect& rect, const QString& text, int align) override;
    void drawLine(const QPoint& from, const QPoint& to) override;
    void fillRect(const KsmRect& rect, const QColor& color) override;
    void drawEllipse(const KsmRect& rect) override;
    void drawRoundedRect(const KsmRect& rect, int radius) override;
    void drawImage(const KsmRect& rect, const QImage& image) override;

    // Render hints every painted page uses (antialiasing, smooth stretching).
    static void prepare(QPainter& painter);

private:
    void applyFont();
    void applyPen();
    QPainter* m_painter = nullptr;
};
