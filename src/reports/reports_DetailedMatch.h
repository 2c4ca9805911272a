#pragma once
// The figures of the detailed match report: its settings, the number of
// visit columns and the orientation they give, the first-page leg limit,
// and what a leg row shows of one side and adds to that side's totals.
// Drawing them is the report's (TDartsReport::PrintDetailedMatch); they are
// kept apart so the counting can be checked without a printer.

#include "match/ScGridTypes.h"

#include <QString>
#include <QStringList>

// The report's settings (section "Printing").
struct TDetailedSettings {
    bool Autowidth = true;   // visit columns follow the match's longest leg
    int MaxDarts = 39;       // MaxDartsBDOstyle: darts per leg without Autowidth
    int WhatToPrint = 1;     // 0 score and points left, 1 scores only, 2 points left only
    int MaxLegs = 25;        // legs on the first page of county-type and nations matches
    static TDetailedSettings Read();
};

// Visit columns for a leg of Darts darts: Darts div 3, 0 when not positive.
constexpr int DetailedVisitColumns(int Darts) { return Darts > 0 ? Darts / 3 : 0; }

// Portrait for nations matches and for 13 visit columns or fewer.
constexpr bool DetailedIsPortrait(TGameType GameType, int Columns) {
    return GameType == gtSixNations || Columns <= 13;
}

// MaxLegs + MaxLegs x 1.38 rounded half to even (25 gives 59).
int DetailedFirstPageLegLimit(int MaxLegs);

// One side's running totals over the match.
struct TScoredata {
    int Darts = 0;     // darts used, all legs
    int Score = 0;     // visit scores that have a cell
    int BestLeg = 0;   // fewest darts in a won leg, 0 = none
    int HighOut = 0;   // highest checkout, 0 = none
    int Tons = 0;      // 100-139
    int TonPlus = 0;   // 140-179
    int Max180 = 0;    // exactly 180
    int Sixty = 0;     // 61-99 (60 itself is not counted)
    int TonSum = 0;    // visit scores of 100-180 added up
    QString OutShots;  // checkouts above 99, each followed by a comma
};

// What a leg row shows of one side.
struct TDetailedLegSide {
    QStringList Scores;  // visit scores, at most Columns
    QStringList Lefts;   // points left after them, at most Columns
    bool Won = false;    // the last points left is "0"
    QString Shot;        // won: the last visit score
    QString Darts;       // won: darts used
    QString Rest;        // the last points left
};

// The side's leg (Grid as SplitVisits gives it, DartsUsed) in Columns
// visit cells; adds the shown visits and the leg's darts to Totals.
TDetailedLegSide AddDetailedLeg(TScoredata& Totals, const TFakeGrid& Grid, int DartsUsed, int Columns);

// Points per dart with two decimals; "0.00" for a side without darts.
QString DetailedAverage(const TScoredata& Totals);
// Ton sum / 100 with two decimals.
QString DetailedTonAverage(const TScoredata& Totals);
// Visit scores of 100 and more print bold and red.
constexpr bool DetailedRedScore(int Score) { return Score >= 100; }
