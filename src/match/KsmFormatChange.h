#pragma once
// When a format change of a running match is refused: never to a format
// the match could no longer be won in. A side that already has as many legs
// (sets) as the new format needs would have won before the change, and the
// grids' match-won tests only fire when the count reaches the target.

#include <QString>

inline const QString kLegsTooHigh =
    QStringLiteral("Error: Best of legs value to high ! Too many legs are played already");
inline const QString kSetsTooHigh =
    QStringLiteral("Error: Best of sets value to high ! Too many sets are played already");
inline const QString kTeamFormatFixed =
    QStringLiteral("Error: Can't change format in a team match ! A team match is always best of 17 legs.");
inline const QString kSixNationsFormatFixed =
    QStringLiteral("Error: Can't change format ! A 5 team match is always 25 or best of 25 legs.");

// A leg match of best of `bestOfLegs` (0 unlimited) where the sides have
// these legs.
bool RefusesLegFormat(int bestOfLegs, int legsLeft, int legsRight);
// A set match of best of `bestOfSets` (0 unlimited) where the sides have
// these sets.
bool RefusesSetFormat(int bestOfSets, int setsLeft, int setsRight);
