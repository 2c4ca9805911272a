#pragma once
// A progress bar that, while it shows no progress (reset, or at its start
// with no text), draws the picture the style drew for a bar of the same
// size, colours and state before. The style draws the empty groove with
// smoothed lines, which Qt rasterises in pieces handed to worker threads:
// waking them cost more than the rest of the bar at every show of a window
// (the player pool shows one at each opening). Any other state, and a bar
// that moves, the style draws as it comes.

#include <QProgressBar>

class KsmProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent* event) override;
};
