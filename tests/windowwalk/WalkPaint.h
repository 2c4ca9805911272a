#pragma once
// What a window paints, as a person reads it: every text a control draws,
// recorded with the place its ink covers, the clip it was drawn in and its
// pen, by a paint device that draws nothing. The walk renders each control
// of a window onto it and finds the texts a person cannot read whole: a
// text shortened with "…", a text whose ink runs past the clip it was drawn
// in (a cell, a box, a panel) or past its own control, and a button whose
// caption hardly stands out from the button's face.

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QWidget;

// One text drawn, in the rendered control's coordinates.
struct PaintedText {
    QString text;
    QRectF ink;     // where its glyphs' ink lies
    QRectF clip;    // the clip it was drawn in (empty: none)
    QColor pen;
};

// Renders `control` alone (its children left out) and returns the texts it drew.
QList<PaintedText> PaintedTexts(QWidget* control);

// The painted texts of every visible control of window `w` that a person
// cannot read whole, each naming the control, the text and where it lies.
// Editors (line edits, spin boxes, text boxes) scroll their text and are
// left out.
QStringList PaintFaults(QWidget* w);

// Buttons whose caption's pen stands out from the button's face by less
// than a contrast ratio of 3 (black on dark grey, white on light grey).
QStringList ContrastFaults(QWidget* w);

// The contrast ratio of two colours (1 to 21) as their relative luminance gives it.
double ContrastRatio(const QColor& a, const QColor& b);
