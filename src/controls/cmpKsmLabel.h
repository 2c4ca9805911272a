#pragma once
// A large-type label for audience displays (the floating scoreboard, the test
// scorer): a colour gradient behind the text or a thin gradient line, a
// border, an arrow or bullet marking the side to throw, a small red suffix,
// and a font that shrinks or grows until the caption fits.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

// One band of a gradient: `length` pixels from `start` along the gradient.
struct TKsmGradientBand {
    int start = 0;
    int length = 0;
    QColor color;
};

// The bands of a gradient over `size` pixels: max(32, size / 4) bands, each
// channel at first + round(i x (second - first) / N) (halves to even), band i
// from round(i x size / N) for trunc(size / N) + 1 pixels, cut at the far edge.
QList<TKsmGradientBand> KsmGradientBands(const QColor& first, const QColor& second, int size);

class TKsmLabel : public QWidget {
    Q_OBJECT
public:
    // Kept inside the class: the score grid has a vertical alignment of its own.
    enum TVAlignment { vaTop, vaCenter, vaBottom };
    enum TArrowpos { apLeft, apRight };
    enum TEllipsType { etNone, etEndEllips, etPathEllips };
    enum TArrowtype { atArrow, atBullet };
    enum TGradientType { gtFullHorizontal, gtFullVertical, gtBottomLine, gtCenterLine, gtTopLine };
    enum TGradientOrientation { goHorizontal, goVertical };
    enum TGradientDirection { gdLeftToRight, gdRightToLeft };
    enum TArrowDirection { adLeft, adRight, adUp, adDown };
    // Where text written at 90 degrees sits across the label.
    enum TTextLayout { tlTop, tlCenter, tlBottom };

    explicit TKsmLabel(QWidget* parent = nullptr);

    // ---- the caption ----
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& text);
    // The decimal text of the value.
    void SetInt(int value);
    // Two decimals with a point whatever the locale.
    void SetFloat(double value);
    // While the owner builds its form: captions change without OnChange.
    bool Loading() const { return m_loading; }
    void SetLoading(bool on) { m_loading = on; }

    // ---- the label's own look ----
    QColor Color() const { return m_color; }
    void SetColor(const QColor& c);
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& c);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on);
    Qt::Alignment Alignment() const { return m_alignment; }  // horizontal: left, right or centre
    void SetAlignment(Qt::Alignment a);
    TTextLayout Layout() const { return m_layout; }
    void SetLayout(TTextLayout l);
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on);
    bool ShowAccelChar() const { return m_showAccel; }
    void SetShowAccelChar(bool on);

    // ---- gradient ----
    // An invalid colour means no gradient.
    QColor ColorTo() const { return m_colorTo; }
    void SetColorTo(const QColor& c);
    TEllipsType EllipsType() const { return m_ellips; }
    void SetEllipsType(TEllipsType t);
    TGradientType GradientType() const { return m_gradientType; }
    void SetGradientType(TGradientType t);
    TGradientDirection GradientDirection() const { return m_direction; }
    void SetGradientDirection(TGradientDirection d);
    TGradientOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TGradientOrientation o);
    int Indent() const { return m_indent; }
    void SetIndent(int v);
    // Horizontal text keeps this many pixels clear of the right end (where
    // a marker stands): a caption cut by the ellipsis type ends before it,
    // and a right-aligned one stands left of it.
    int RightMargin() const { return m_rightMargin; }
    void SetRightMargin(int v);
    int LineWidth() const { return m_lineWidth; }
    void SetLineWidth(int v);
    bool TransparentText() const { return m_transparentText; }
    void SetTransparentText(bool on);
    TVAlignment VAlignment() const { return m_vAlignment; }
    void SetVAlignment(TVAlignment v);

    // ---- border ----
    bool Border() const { return m_border; }
    void SetBorder(bool on);
    QColor Bordercolour() const { return m_borderColour; }
    void SetBordercolour(const QColor& c);
    int Borderwidth() const { return m_borderWidth; }
    // Held within 1..10.
    void SetBorderwidth(int w);

    // ---- marker ----
    bool Arrow() const { return m_arrow; }
    void SetArrow(bool on);
    TArrowtype Arrowtype() const { return m_arrowType; }
    void SetArrowtype(TArrowtype t) { m_arrowType = t; }
    TArrowDirection Arrowdirection() const { return m_arrowDirection; }
    void SetArrowdirection(TArrowDirection d);
    TArrowpos Arrowside() const { return m_arrowSide; }
    void SetArrowside(TArrowpos p);
    QColor ArrowColor() const { return m_arrowColor; }
    void SetArrowColor(const QColor& c);
    // The bullet's diameter is the height divided by this; 0 or less draws no bullet.
    int BulletDivisor() const { return m_bulletDivisor; }
    void SetBulletDivisor(int d);

    // ---- suffix ----
    QString SuffixText() const { return m_suffixText; }
    void SetSuffixText(const QString& t);
    bool ShowSuffix() const { return m_showSuffix; }
    void SetShowSuffix(bool on);
    int SuffixFontSize() const { return m_suffixFontSize; }
    void SetSuffixFontSize(int size);

    // ---- font fitting ----
    bool Autosizefont() const { return m_autosize; }
    void SetAutosizefont(bool on);
    // Fits the font when Autosizefont is on and there is a caption.
    void AutoFit(bool grow);
    // Fits (growing allowed) when the caption no longer fits the width.
    void FitIfNeeded();
    // At most 8 steps of 5 %: shrinks while the caption is too wide; with
    // `grow` it also grows while the caption still fits.
    void FitFontToWidth(bool grow);
    // The width of the caption in the label's font.
    int CaptionWidth() const;
    // The caption as horizontal text is drawn: cut as the ellipsis type says
    // where it is too long for the room between the indent and the right
    // margin, else whole.
    QString ShownCaption() const;

signals:
    // After every caption change, except while Loading.
    void OnChange();

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void PaintGradient(class QPainter& p, const QRect& area, const QColor& first, const QColor& second,
                       bool vertical) const;
    void PaintText(QPainter& p, const QRect& client);
    void PaintMarker(QPainter& p) const;
    QRect TextExtent(const QRect& client) const;
    // Where horizontal text is drawn in `client`: less the indent on its
    // aligned side and the right margin.
    QRect TextRect(const QRect& client) const;
    int TextFlags() const;
    int FontSize() const;
    void SetFontSize(int size);

    QString m_caption;
    bool m_loading = false;
    QColor m_color = QColor(0xF0, 0xF0, 0xF0);
    QColor m_fontColor = QColor(0, 0, 0);
    bool m_transparent = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    TTextLayout m_layout = tlTop;
    bool m_wordWrap = false;
    bool m_showAccel = true;
    QColor m_colorTo = QColor(255, 255, 255);
    TEllipsType m_ellips = etNone;
    TGradientType m_gradientType = gtFullHorizontal;
    TGradientDirection m_direction = gdLeftToRight;
    TGradientOrientation m_orientation = goHorizontal;
    int m_indent = 0;
    int m_rightMargin = 0;
    int m_lineWidth = 2;
    bool m_transparentText = false;
    TVAlignment m_vAlignment = vaTop;
    bool m_border = false;
    QColor m_borderColour = QColor(0, 0, 0);
    int m_borderWidth = 1;
    bool m_arrow = false;
    TArrowtype m_arrowType = atArrow;
    TArrowDirection m_arrowDirection = adLeft;
    TArrowpos m_arrowSide = apLeft;
    QColor m_arrowColor = QColor(255, 0, 0);
    int m_bulletDivisor = 4;
    QString m_suffixText;
    bool m_showSuffix = false;
    int m_suffixFontSize = 8;
    bool m_autosize = false;
};
