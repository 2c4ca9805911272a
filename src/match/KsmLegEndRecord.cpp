/*
 * Builds the credits of a finished leg as plain lists, the winning side's entries first.
 */
#include "match/KsmLegEndRecord.h"

// 16 darts leave a remainder of 1, so one dart of the last visit was thrown and the result is -2;
// 17 gives -1 and 18 gives 0.
int CheckoutDartsCorrection(int ADart) {
    const int unused = ADart % 3;
    return unused == 0 ? 0 : unused - 3;
}

QVector<TLegStatsEntry> SinglesLegStats(TScoreside WinnerSide, int WinnerId, int LoserId, int ADart,
                                        int AOutshot) {
    const TScoreside loserSide = WinnerSide == ssLeft ? ssRight : ssLeft;
    return {
        {WinnerSide, WinnerId, 0, CheckoutDartsCorrection(ADart), 1, 1, AOutshot},
        {loserSide, LoserId, 0, 0, 1, 0, 0},
    };
}

QVector<TLegStatsEntry> PairsLegStats(TScoreside WinnerSide, int Thrower, int Partner, int WinnerPairPlayer1,
                                      int LoserPlayer1, int LoserPlayer2, int ADart, int AOutshot) {
    const TScoreside loserSide = WinnerSide == ssLeft ? ssRight : ssLeft;
    // The first two entries move the checkout score and its three darts from Player1 to the
    // thrower. If both are the same player they cancel out, leaving the darts correction, the leg
    // and the best shot.
    return {
        {WinnerSide, Thrower, AOutshot, 3 + CheckoutDartsCorrection(ADart), 1, 1, AOutshot},
        {WinnerSide, WinnerPairPlayer1, -AOutshot, -3, 0, 0, 0},
        {WinnerSide, Partner, 0, 0, 1, 1, 0},
        {loserSide, LoserPlayer1, 0, 0, 1, 0, 0},
        {loserSide, LoserPlayer2, 0, 0, 1, 0, 0},
    };
}
