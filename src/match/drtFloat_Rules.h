#pragma once
// What the floating scoreboard shows: names as an audience reads them and
// the font of an average by its length.

#include <QString>

// The name in upper case; a leading "VAN DER ", "VAN DEN " or "VAN " goes
// back to lower case (only at the start of the name).
QString FloatName(const QString& fullName);
// The average font's size for a label `width` wide: kind 3 for a caption
// longer than 5 characters (trunc(width x 0.2074)), else kind 4
// (trunc(width x 0.2444)).
int FloatAverageKind(const QString& caption);
int FloatAverageFontSize(int width, int kind);
