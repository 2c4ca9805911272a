#pragma once
// What the two full-screen statistics boards share: their header labels in
// large type and the fitting of names and averages to their labels.

#include <QColor>
#include <QString>

class QLabel;
class QRect;
class THLabel;
class TKsmScrolltext;
class QWidget;

// A header label of a board: the caption in bold Arial on black under a
// light header strip with black bold text; a caption too long for the label
// is painted smaller (on two lines at the least size) so it shows whole.
THLabel* NewBoardLabel(QWidget* parent, const QString& name, const QString& header, const QString& caption,
                       const QColor& fontColour);

// The board's scrolling text: yellow Arial on black, right to left by
// `pixelStep` pixels every 20 ms, already running.
TKsmScrolltext* NewBoardScroll(QWidget* parent, int pixelStep);
// Puts the product logo on the label, sized to the picture.
void LoadBoardLogo(QLabel& label);
// The screen a board covers.
QRect BoardScreenGeometry(const QWidget& board);

// The caption's font height for a label body of `bodyHeight` pixels.
int BoardFontSize(int bodyHeight);
// Sets the label's caption font to `pixels` high.
void SetBoardFontSize(THLabel& label, int pixels);
int BoardFontSizeOf(const THLabel& label);

// A name or an average just changed: upper-cases it and, unless it reads
// "PLAYER", shrinks the font up to six times by 5 % until it fits the label;
// a partner with a larger font takes the same size, so both sides match.
void FitBoardName(THLabel& label, THLabel* partner);
