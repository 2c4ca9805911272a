#pragma once
// Layout rules of a draw sheet that need no sheet: the extra drop of a box
// below the group blocks above it, and the line height of a caption font.

#include <QFont>

// Pixels a box is pushed down for the group blocks above it in its round.
// No gap in draws of 8 and 16 places; otherwise blocks of 16 places when
// there are more groups than one per 32 places, else of 32 places, and a
// fixed table for the rounds in which a block holds less than one match.
int GroupGap(int places, int groups, int index);

// Height of one line of text in `font` at 96 dots per inch, the same on every
// machine so that a layout does not depend on the fonts installed.
int CaptionLineHeight(const QFont& font);
