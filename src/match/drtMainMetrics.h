#pragma once
// The sizes of the X01 scoring window's parts worked out from its client
// size. Every product and quotient with a fraction is truncated toward zero,
// so the same client size always gives the same pixels.

#include <QRect>
#include <QString>
#include <QVector>
#include <functional>

namespace x01metrics {

// Truncated toward zero.
inline int Trunc(double v) { return static_cast<int>(v); }

// The strip of names, legs, sets and averages.
inline int TopPanelHeight(int clientHeight) { return Trunc(clientHeight * 0.275); }
// Width of each statistics panel; `current` when the client has no width.
inline int StatsPanelWidth(int clientWidth, int current) {
    return clientWidth > 0 ? Trunc(clientWidth / 14.481) : current;
}
inline int GridPanelWidth(int clientWidth) { return Trunc(clientWidth * 0.375); }
// Legs and sets labels: the strip's height less its 2.7th part and 22
// pixels, or the strip's height when that leaves nothing.
int LegsLabelHeight(int topPanelHeight);
// Width of the legs labels without sets and of the sets labels.
inline int CounterWidth(int topPanelWidth) { return Trunc(topPanelWidth / 8.5); }
// Side of a throw-order arrow: client width div 24, odd, at least 33.
int ArrowSide(int clientWidth);

struct PlayerLabelMetrics {
    int Height = 0;
    int HeaderHeight = 0;
    int Top = 0;             // of the body: 3 pixels above the strip's bottom
    int FontSize = 0;        // before fitting the name
    int HeaderFontSize = 0;
};
PlayerLabelMetrics PlayerLabels(int topPanelHeight, bool pairs);

// The average labels: large from the client size and the player labels,
// normal from the client width; `current` is kept where a base is not positive.
QSize AverageLabelSize(bool large, int clientWidth, int clientHeight, int playerHeight, int playerHeaderHeight,
                       int playerSpacing, int averageTop, QSize current);

// The seven labels of a statistics panel (bodies, in panel coordinates);
// `headerExtent` is each label's header height plus its spacing. A panel
// narrower than 5 pixels keeps `currentHeight`.
QVector<QRect> StatsLabelRects(int panelWidth, int panelHeight, int headerExtent, int currentHeight);

// The font size at which a player's name fits its label: 95 % steps, at most
// six, until text width + 5 is below the label width; at once when the label
// is at least text width + 10 wide. "PLAYER" is never shrunk.
int FittedNameSize(const QString& caption, int fontSize, int labelWidth,
                   const std::function<int(int fontSize)>& textWidth);
// Where the name steps leave a caption wider than its label (a long team
// name on its side's banner), the size at which it fits at last: a point
// smaller at a time until text width + 5 is below the label width, never
// below `minSize`, so a long team is drawn smaller rather than cut (as the
// display label's header strip draws one). `fontSize` when it fits already.
int ShrunkToFitSize(int fontSize, int labelWidth, const std::function<int(int fontSize)>& textWidth, int minSize = 6);

} // namespace x01metrics
