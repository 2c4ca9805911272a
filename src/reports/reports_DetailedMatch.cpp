/*
 * Adds up one side's match leg by leg and turns the sums into printed figures. AddDetailedLeg cuts
 * a leg to the columns of its row and adds it to a TScoredata that the caller keeps from leg to
 * leg. The averages read those totals, so they cover the legs added so far.
 */
#include "reports/reports_DetailedMatch.h"

#include "data/stats/drtAverages.h"
#include "settings/keys/PrintSettings.h"

TDetailedSettings TDetailedSettings::Read() {
    TDetailedSettings s;
    s.Autowidth = ksm::setting::AutoWidth.read();
    s.MaxDarts = ksm::setting::MaxDarts.read();
    s.WhatToPrint = ksm::setting::WhatToPrint.read();
    s.MaxLegs = ksm::setting::MaxLegs.read();
    return s;
}

// 25 legs give 3450 hundredths, 34 with a rest of 50; 34 is even and stays, so the limit is 59. 15
// legs give 20 with a rest of 70, so 21 and a limit of 36.
int DetailedFirstPageLegLimit(int MaxLegs) {
    // In hundredths, so 34.5 stays exactly half and goes to the even 34.
    const int hundredths = MaxLegs * 138;
    int whole = hundredths / 100;
    const int rest = hundredths % 100;
    if (rest > 50 || (rest == 50 && whole % 2 != 0)) ++whole;
    if (rest < -50 || (rest == -50 && whole % 2 != 0)) --whole;
    return MaxLegs + whole;
}

// The visit counts stop at Columns, but the points left and the checkout come from the whole grid.
TDetailedLegSide AddDetailedLeg(TScoredata& Totals, const TFakeGrid& Grid, int DartsUsed, int Columns) {
    TDetailedLegSide side;
    side.Scores = Grid.Scores.mid(0, Columns);
    side.Lefts = Grid.Lefts.mid(0, Columns);
    for (const QString& text : side.Scores) {
        const int v = text.toInt();
        Totals.Score += v;
        if (v >= 61 && v <= 99) ++Totals.Sixty;
        else if (v >= 100 && v <= 139) ++Totals.Tons;
        else if (v >= 140 && v <= 179) ++Totals.TonPlus;
        else if (v == 180) ++Totals.Max180;
        if (v >= 100 && v <= 180) Totals.TonSum += v;
    }
    Totals.Darts += DartsUsed;
    if (!Grid.Lefts.isEmpty()) side.Rest = Grid.Lefts.last();
    side.Won = side.Rest == QLatin1String("0");
    if (side.Won) {
        const int shot = Grid.Scores.isEmpty() ? 0 : Grid.Scores.last().toInt();
        side.Shot = QString::number(shot);
        side.Darts = QString::number(DartsUsed);
        Totals.HighOut = qMax(Totals.HighOut, shot);
        // A BestLeg of 0 means no won leg yet, so it must not be compared as a number of darts.
        if (DartsUsed > 0 && (Totals.BestLeg == 0 || DartsUsed < Totals.BestLeg)) Totals.BestLeg = DartsUsed;
        if (shot > 99) Totals.OutShots += QString::number(shot) + QLatin1Char(',');
    }
    return side;
}

QString DetailedAverage(const TScoredata& Totals) { return DetailedPointsPerDart(Totals.Score, Totals.Darts); }

QString DetailedPointsPerDart(int Points, int Darts) {
    const double ave = Points != 0 && Darts != 0 ? double(Points) / Darts : 0.0;
    return AverageText(ave);
}

// Figures with the user's decimal mark, as the match log shows them.
QString DetailedTonAverage(const TScoredata& Totals) { return AverageText(Totals.TonSum / 100.0); }
