#pragma once
// The arrow both scoring windows show beside the side to throw: a block
// arrow of n x n pixels with a silver outline and a black inner line,
// pointing right, or left for the left side.

#include <QColor>
#include <QPixmap>

QPixmap KsmTurnArrow(int n, int side, const QColor& background, const QColor& fill);
