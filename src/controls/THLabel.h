#pragma once
// A caption under (or over) a header strip with a text, font and colours of
// its own. Labels are grouped by Id for recolouring; the caption font can be
// scaled; a marker (the leg opener, the side to throw) can be shown at the
// right edge.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

enum TLabelPosition { lpAbove, lpBelow };  // where the header strip is

class THLabel : public QWidget {
    Q_OBJECT
public:
    explicit THLabel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& text);
    QString Header() const { return m_header; }
    void SetHeader(const QString& text);

    QColor Color() const { return m_color; }
    void SetColor(const QColor& c);
    QColor FontColor() const { return m_fontColor; }
    void SetFontColor(const QColor& c);
    QFont HeaderFont() const { return m_headerFont; }
    void SetHeaderFont(const QFont& f);
    QColor HeaderColor() const { return m_headerColor; }
    void SetHeaderColor(const QColor& c);
    QColor HeaderFontColor() const { return m_headerFontColor; }
    void SetHeaderFontColor(const QColor& c);
    int HeaderHeight() const { return m_headerHeight; }
    void SetHeaderHeight(int h);
    int LabelSpacing() const { return m_labelSpacing; }
    void SetLabelSpacing(int s);
    TLabelPosition LabelPosition() const { return m_labelPosition; }
    void SetLabelPosition(TLabelPosition p);
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment a);

    // Group number for recolouring.
    int Id() const { return m_id; }
    void SetId(int id) { m_id = id; }

    // The caption is drawn in the widget's font scaled by this factor
    // (1 = unscaled); scaling again replaces the factor, it does not stack.
    void ScaleFontBy(double factor);
    double FontScale() const { return m_fontScale; }
    QFont CaptionFont() const;
    // The header strip's font as it is drawn: the header font made smaller,
    // down to 6 pixels, until the header (a long team name) fits the strip,
    // and until its line (descenders and parentheses too) fits the strip's
    // height.
    QFont HeaderPaintFont() const;
    // A header too long for one line at the least size goes on two lines
    // (HeaderFlags has TextWordWrap) where the strip is high enough, else
    // it is cut at its end with "…" (HeaderPaintText), never at both ends.
    // It is drawn in HeaderTextRect less 2 pixels at each end.
    int HeaderFlags() const;
    QString HeaderPaintText() const;
    // Where the header text is centred: the strip, or with HeaderKeepsClear
    // and a header too long to stay clear of the neighbours over the strip's
    // ends, the part of the strip between them (HeaderPaintFont fits that).
    QRect HeaderTextRect() const;
    // The header keeps clear of the sibling widgets stacked over its strip
    // (the legs boxes over the inner end of a player's banner) instead of
    // running under them.
    bool HeaderKeepsClear() const { return m_headerKeepsClear; }
    void SetHeaderKeepsClear(bool on);
    // The caption and the marker keep clear of the sibling widgets stacked
    // over the caption's body (the format line over the inner end of a
    // player's name) the same way: they are drawn in CaptionRoom.
    bool CaptionKeepsClear() const { return m_captionKeepsClear; }
    void SetCaptionKeepsClear(bool on);
    // The caption's body, or with CaptionKeepsClear the part of it between
    // the siblings over its ends; the caption is drawn 2 pixels inside it,
    // the marker at its right end.
    QRect CaptionRoom() const;

    // With CaptionFits a caption too wide for the body (a long team name on
    // a side label) is drawn smaller, half a point at a time down to 6
    // points (a pixel at a time down to 8 pixels for a font sized in
    // pixels), and one still too wide there wraps onto a second line, so the
    // whole name shows. CaptionPaintFont and CaptionFlags are how it is drawn
    // in CaptionTextRect.
    bool CaptionFits() const { return m_captionFits; }
    void SetCaptionFits(bool on);
    QFont CaptionPaintFont() const;
    int CaptionFlags() const;
    QRect CaptionTextRect() const;
    // The caption as it is drawn on one line: whole where it fits
    // CaptionTextRect, else cut once at its end with "…", so its start
    // shows (a centred text too wide would lose both ends).
    QString CaptionPaintText() const;

    bool Marker() const { return m_marker; }
    void SetMarker(bool on);

    QSize sizeHint() const override;

    // The header strip and the spacing stand outside the caption body: a
    // label is placed by its body, and the widget grows by the strip above
    // (or below) it. HeaderExtent is 0 while no header text is set.
    int HeaderExtent() const;
    void SetBodyGeometry(const QRect& body);
    QRect BodyGeometry() const;

signals:
    void captionChanged(const QString& caption);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString m_caption;
    QString m_header;
    QColor m_color = QColor(255, 255, 255);
    QColor m_fontColor = QColor(0, 0, 0);
    QFont m_headerFont;
    QColor m_headerColor = QColor(241, 241, 237);
    QColor m_headerFontColor = QColor(0, 0, 0);
    int m_headerHeight = 16;
    int m_labelSpacing = 1;
    TLabelPosition m_labelPosition = lpAbove;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    int m_id = 0;
    double m_fontScale = 1.0;
    bool m_marker = false;
    bool m_headerKeepsClear = false;
    bool m_captionKeepsClear = false;
    bool m_captionFits = false;

    QRect HeaderStrip() const;
    QRect CaptionBody() const;  // the label less its header strip and spacing
    QFont FittedHeaderFont(int room) const;
    bool WrappedHeaderFits(const QFont& f) const;
    // The columns of `band` (label coordinates) that no visible sibling
    // stacked above this label covers, from the ends inwards.
    QRect ClearOfSiblings(const QRect& band) const;
};
