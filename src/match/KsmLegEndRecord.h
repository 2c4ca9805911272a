#pragma once
// What a finished X01 leg stores, as the match controller builds it
// (KsmMatchController::LegEndRecord) and the leg-end writer stores it
// (StoreLegEnd in src/data/stats/drtLegEnd.h): the players' leg figures,
// the checkout row and both sides' snapshots.

#include "match/KsmStatsCredit.h"
#include "match/ScGridTypes.h"

#include <QDateTime>
#include <QVector>

// One player's figures for a finished leg, credited through RecordVisitStats
// on the grid of that side.
using TLegStatsEntry = TStatsCredit;

// Everything a leg end stores.
struct TLegEndRecord {
    // The leg figures in SingleStats, in this order.
    QVector<TLegStatsEntry> Stats;
    // The checkout row: the player (pair, or the team's player of the leg),
    // the match, the darts of the leg, the checkout, the start score, the
    // winner's match type and player type, the leg number and the time.
    int OutPlayerId = 0;
    int MatchId = 0;
    int Deror = 0;
    int Outshot = 0;
    int LegFormat = 0;
    int MatchType = 0;
    int PlayerType = 0;
    int LegNum = 0;
    QDateTime TheDate;
    // Both sides' snapshots, the winner's stored first.
    TBackupRec Winner;
    TBackupRec Loser;
};

// The darts the winner did not throw at the checkout, as a correction of the
// three darts the checkout visit was credited with: 0, -1 or -2.
int CheckoutDartsCorrection(int ADart);

// The leg figures of a leg between two single players (singles, or the two
// players of a team leg): the winner gets the darts correction, one leg
// played and won and the checkout as best shot; the loser one leg played.
QVector<TLegStatsEntry> SinglesLegStats(TScoreside WinnerSide, int WinnerId, int LoserId, int ADart,
                                        int AOutshot);

// The leg figures of a pairs leg. The checkout visit was credited to the
// winning pair's Player1 with its score and three darts; the thrower gets
// the checkout once with the darts of that visit, the partner a leg played
// and won, both players of the losing pair a leg played.
QVector<TLegStatsEntry> PairsLegStats(TScoreside WinnerSide, int Thrower, int Partner, int WinnerPairPlayer1,
                                      int LoserPlayer1, int LoserPlayer2, int ADart, int AOutshot);
