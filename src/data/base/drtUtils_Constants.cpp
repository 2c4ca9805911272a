/*
 * Holds the display texts and small lookup tables that other code picks from by position. The
 * position is the meaning: a game type, player type or boolean serves as the index, so inserting
 * or reordering an entry changes what existing values show. The header has to be included here,
 * because its extern declarations give these const objects external linkage. The lists are built
 * during static initialisation, so static initialisers in other files cannot count on them being
 * filled.
 */
#include "data/base/drtUtils_Constants.h"

const QStringList AutoplayStateTexts{QStringLiteral("Autoplay OFF"), QStringLiteral("Autoplay ON")};
const QStringList MatchTypeNames{QStringLiteral("Singles"), QStringLiteral("Pairs"), QStringLiteral("Team")};
const QStringList MatchTypeLabels{QStringLiteral("Singles:"), QStringLiteral("Pairs:"), QStringLiteral("Team:")};
const QStringList PlayerTypeNames{QStringLiteral("Mens"),        QStringLiteral("Women"),
                                  QStringLiteral("Boys"),        QStringLiteral("Girls"),
                                  QStringLiteral("Mixed Youth"), QStringLiteral("Mixed Pairs"),
                                  QStringLiteral("Triples")};
const QStringList SoundPrefixNames{QStringLiteral("ScorePre"), QStringLiteral("RestPre"), QStringLiteral("Legend"),
                                   QStringLiteral("Setend"), QStringLiteral("Matchend")};
const QStringList GameTypeNames{QStringLiteral("Legs"),         QStringLiteral("Sets"),
                                QStringLiteral("Team of 4"),    QStringLiteral("County"),
                                QStringLiteral("Six Nations"),  QStringLiteral("Super League"),
                                QStringLiteral("Celtic Cup"),   QStringLiteral("Premier League"),
                                QStringLiteral("Cricket")};
// Runs parallel to GameTypeNames and differs only at 0 and 1, so a new game type needs an entry in
// both lists at the same index.
const QStringList GameTypeMatchNames{QStringLiteral("Singles"),      QStringLiteral("Pairs"),
                                     QStringLiteral("Team of 4"),    QStringLiteral("County"),
                                     QStringLiteral("Six Nations"),  QStringLiteral("Super League"),
                                     QStringLiteral("Celtic Cup"),   QStringLiteral("Premier League"),
                                     QStringLiteral("Cricket")};
const QStringList BoolTexts{QStringLiteral("FALSE"), QStringLiteral("TRUE")};
const QStringList SideLetters{QStringLiteral("N"), QStringLiteral("L"), QStringLiteral("R")};
const QString SideLetterPairs[5][2]{{QStringLiteral("R,"), QStringLiteral("L,")},
                                    {QStringLiteral("R"), QStringLiteral("L")},
                                    {QStringLiteral("M"), QStringLiteral("W")},
                                    {QStringLiteral("M"), QStringLiteral("W")},
                                    {QStringLiteral("B"), QStringLiteral("G")}};
const QString SideLetterPairsShort[2][2]{{QStringLiteral("R,"), QStringLiteral("L,")},
                                         {QStringLiteral("R"), QStringLiteral("L")}};
// Entries 1 and 3 match "Women" and "Girls" in PlayerTypeNames. There is no entry for triples (6),
// so that type must not be used as an index here.
const QStringList WomenSuffixes{QString(), QStringLiteral(" (W)"), QString(),
                                QStringLiteral(" (W)"), QString(), QString()};
// Only the last two places are swapped: position 4 gives 5 and position 5 gives 4. The table is
// therefore its own inverse.
const int PlayerTypeOrder[6]{0, 1, 2, 3, 5, 4};
const int SideIndexPair[2]{0, 1};
const int SideIndexSequence[4]{2, 1, 2, 1};
