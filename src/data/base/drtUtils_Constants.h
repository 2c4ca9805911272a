#pragma once
// Fixed texts and tables shared by the windows, lists and reports.

#include <QString>
#include <QStringList>

// ---- constant tables --------------------------------------------------------
extern const QStringList AutoplayStateTexts;  // "Autoplay OFF", "Autoplay ON"
extern const QStringList MatchTypeNames;      // "Singles", "Pairs", "Team"
extern const QStringList MatchTypeLabels;     // "Singles:", "Pairs:", "Team:"
// Player categories by player type, triples as 6.
extern const QStringList PlayerTypeNames;
// Settings names of the five sound-file prefixes.
extern const QStringList SoundPrefixNames;
// Game types by value, cricket as 8; the second list names singles and pairs
// where the first says legs and sets.
extern const QStringList GameTypeNames;
extern const QStringList GameTypeMatchNames;
extern const QStringList BoolTexts;    // "FALSE", "TRUE"
extern const QStringList SideLetters;  // "N", "L", "R"
// Letter pairs (first side, second side): right/left with and without a
// comma, men/women twice, boys/girls.
extern const QString SideLetterPairs[5][2];
extern const QString SideLetterPairsShort[2][2];
// Suffix shown behind a name by player type 0..5.
extern const QStringList WomenSuffixes;
// List position 0..5 -> player filter of the player lists.
extern const int PlayerTypeOrder[6];
extern const int SideIndexPair[2];        // 0, 1
extern const int SideIndexSequence[4];    // 2, 1, 2, 1
