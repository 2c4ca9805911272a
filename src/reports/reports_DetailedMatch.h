#pragma once
// The figures of the detailed match report: its settings, the number of
// visit columns and the orientation they give, the first-page leg limit,
// and what a leg row shows of one side and adds to that side's totals.
// Drawing them is the report's (TDartsReport::PrintDetailedMatch); they are
// kept apart so the counting can be checked without a printer.

#include "match/ScGridTypes.h"
#include "reports/KsmReportCanvas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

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
// Points / Darts with two decimals (a real division: 501 in 45 darts is
// "11.13"); "0.00" when either is 0.
QString DetailedPointsPerDart(int Points, int Darts);
// Ton sum / 100 with two decimals.
QString DetailedTonAverage(const TScoredata& Totals);
// Visit scores of 100 and more print bold and red.
constexpr bool DetailedRedScore(int Score) { return Score >= 100; }

// ---- the team tables after the statistics block ------------------------------------------

// A column of a team table: its label, its width in 5.5 mm steps (0: the
// 35.6 mm PLAYER column) and how its cells align.
struct TDetailedColumn {
    QString Label;
    double Factor = 0;
    int Align = kAlignRight;
};

// One team: its heading and a row of cell texts per player (PLAYER first).
struct TDetailedTeam {
    QString Heading;
    QList<QStringList> Rows;
};

// The columns and both teams of one kind of team table.
struct TDetailedTeamTables {
    QList<TDetailedColumn> Columns;
    QList<TDetailedTeam> Teams;
};

// County types: both sides in playing order with their figures for the
// match, headed by the team names.
TDetailedTeamTables DetailedCountyTables(int MatchId);
// Pairs: both pairs' players, headed by the pairs' display names; the
// middle column counts the sets won by both pairs ("SETS") when either won
// a set, else the legs played ("LEGS"), and a player's pair wins ("W") with
// more than half of them. A player's BLEG is the fewest darts of the legs
// (Legs, as the report has them) he finished for his pair: the checkout
// rows of a pairs match carry the pair's id, not the player's.
TDetailedTeamTables DetailedPairTables(int MatchId, const QVector<TStreamRec>& Legs);
// Nations: five players a side (three for an odd player type), headed by
// the team names, with the legs each won and lost.
TDetailedTeamTables DetailedNationsTables(int MatchId);
