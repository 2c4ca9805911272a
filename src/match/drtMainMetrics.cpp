/*
 * Plain arithmetic that turns window and panel measurements into label sizes, positions and font
 * sizes, with lower limits where some results would get too small. The two fitting functions
 * measure text only through the callback they are given.
 */
#include "match/drtMainMetrics.h"

namespace x01metrics {

int LegsLabelHeight(int topPanelHeight) {
    // 200 gives 200 - 74 - 22 = 104, while 34 leaves 34 - 12 - 22 = 0 and so comes back as 34.
    const int h = topPanelHeight - Trunc(topPanelHeight / 2.7) - 22;
    return h <= 0 ? topPanelHeight : h;
}

int ArrowSide(int clientWidth) {
    int n = clientWidth / 24;
    // A width of 1920 gives 80, which is even and becomes 81.
    if (n % 2 == 0) ++n;
    return n < 33 ? 33 : n;
}

PlayerLabelMetrics PlayerLabels(int topPanelHeight, bool pairs) {
    PlayerLabelMetrics m;
    // A strip of 200 without pairs gives a body of 66, a header of 26, a top of 131 and font sizes
    // of 47 and 21.
    m.Height = Trunc(topPanelHeight * (pairs ? 0.23 : 0.3333));
    m.HeaderHeight = Trunc(m.Height / (pairs ? 2.1 : 2.5));
    if (m.HeaderHeight < 20) m.HeaderHeight = 20;
    m.Top = topPanelHeight - 3 - m.Height;
    m.FontSize = Trunc(m.Height / 1.4);
    m.HeaderFontSize = Trunc(0.45 * m.FontSize);
    if (m.HeaderFontSize < 10) m.HeaderFontSize = 10;
    return m;
}

QSize AverageLabelSize(bool large, int clientWidth, int clientHeight, int playerHeight, int playerHeaderHeight,
                       int playerSpacing, int averageTop, QSize current) {
    QSize s = current;
    if (large) {
        if (clientWidth > 0) s.setWidth(Trunc(clientWidth / 5.21));
        s.setHeight(Trunc(clientHeight * 0.2554) - playerHeight - playerHeaderHeight - playerSpacing - averageTop - 4);
    } else {
        if (clientWidth > 0) s.setWidth(Trunc(clientWidth / 8.886));
        if (s.width() > 0) s.setHeight(Trunc(s.width() / 2.75));
    }
    return s;
}

QVector<QRect> StatsLabelRects(int panelWidth, int panelHeight, int headerExtent, int currentHeight) {
    const int h = headerExtent;
    // With a height of 700 and a header extent of 20, each label is 78 high and they repeat every
    // 100 pixels; the last starts at 623 and is cut to 77.
    const int labelHeight = panelWidth >= 5 ? panelHeight / 7 - h - 2 : currentHeight;
    QVector<QRect> out;
    int top = h + 3;
    for (int i = 0; i < 7; ++i) {
        // The stacking starts a pixel below the header, so where the panel's
        // height divides by 7 the last label would hang a pixel below the
        // panel, cut off: it ends on the panel's last line instead.
        const int height = panelWidth >= 5 ? qMin(labelHeight, panelHeight - top) : labelHeight;
        out << QRect(2, top, panelWidth - 4, height);
        top += labelHeight + h + 2;
    }
    return out;
}

int FittedNameSize(const QString& caption, int fontSize, int labelWidth,
                   const std::function<int(int fontSize)>& textWidth) {
    if (caption == QLatin1String("PLAYER")) return fontSize;
    int size = fontSize;
    for (int i = 0; i < 6; ++i) {
        const int w = textWidth(size);
        if (labelWidth >= w + 10 || w + 5 < labelWidth) break;
        // Each step truncates: 40 goes to 38, 36, 34, 32, 30 and 28, and stays there even if the
        // name is still too wide.
        size = Trunc(size * 0.95);
        if (size <= 1) break;
    }
    return size;
}

int ShrunkToFitSize(int fontSize, int labelWidth, const std::function<int(int fontSize)>& textWidth, int minSize) {
    // A size already at or below minSize comes back unchanged, without measuring.
    int size = fontSize;
    while (size > minSize && textWidth(size) + 5 >= labelWidth) --size;
    return size;
}

} // namespace x01metrics
