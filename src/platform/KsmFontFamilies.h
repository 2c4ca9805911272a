#pragma once
// The family the windows draw their Arial text in: Arial where it is
// installed, else the first installed font made to Arial's measures (the
// one the system's font configuration puts in its place), else "Arial" for
// the system to substitute. A family that is not installed costs the font
// system a sort of every installed font at its first use in a run, for the
// list of fonts to fall back on, before it settles on the same substitute.
//
// Only for text drawn on screen: what names a font to others (HTML pages,
// saved settings, report definitions) keeps "Arial". Needs the application
// object.

#include <QString>

QString ArialFamily();
