#pragma once
// Pieces the match statistics builders share (drtMatchStats.cpp,
// drtMatchStats_Teams.cpp); not for other units.

#include "data/stats/drtCheckouts.h"
#include "data/stats/drtMatchStats.h"
#include "match/ScGridTypes.h"

#include <QList>
#include <QSet>
#include <QString>

namespace ksm::matchstats {

// The visit scores of a stored leg.
QList<int> Visits(const TBackupRec& Row);

// Adds one to the counter of the visit's class (none for a visit below 100).
void CountClass(int Score, qint32& Tons, qint32& TonPlus, qint32& Maxs);

// The first-nine visits of a leg: at most three.
qsizetype FirstNineCount(const QList<int>& Visits);

// Names the team records keep are cut to their length.
QString ShortName(const QString& Name);

// A participant's figures summed over his stored legs: darts used, points,
// legs played and won (a row without points left) and the visit classes.
struct TLegFigures {
    qint32 Darts = 0, Points = 0, LegsPlayed = 0, LegsWon = 0;
    qint32 Tons = 0, TonPlus = 0, Maxs = 0;
};
TLegFigures FiguresOfLegs(const QList<TBackupRec>& Rows);

// The checkout and darts texts of a participant.
struct TCheckoutTexts {
    QString Checkouts;
    QString Darts;
};

// The won legs of one match, read once, as texts for its participants. A
// singles leg won by a player since deleted from the register (his
// checkout rows went with him) is read from the stored legs, so every
// list keeps every leg.
class TCheckoutRows {
public:
    explicit TCheckoutRows(int MatchId);
    // One entry per won leg: the player's value, "*" for any other winner.
    TCheckoutTexts ForPlayer(int PlayerId) const;
    // One entry per leg won by a player of either side: the value for a leg
    // of Own, "*" for a leg of Others; legs of anybody else give no entry.
    TCheckoutTexts ForSide(const QSet<int>& Own, const QSet<int>& Others) const;
    // Won legs of the player.
    int CountWonBy(int PlayerId) const;

private:
    TShotDartsArr m_rows;
};

// The rows of one side (FScoreside) that player PlayerId threw, in leg order.
QList<TBackupRec> RowsOfSide(const QList<TBackupRec>& Rows, TScoreside Side, int PlayerId);
// The rows of one side (FScoreside) whose leg is one of Legs, in leg order.
QList<TBackupRec> RowsOfLegs(const QList<TBackupRec>& Rows, TScoreside Side, const QList<int>& Legs);

// The side's running match totals of its row into slot Slot: points, darts,
// legs played (the leg number), legs and sets won, the visit classes and the
// stored name.
template <int N>
void SetRunningTotals(TTeamMatchStats<N>& Data, int Slot, const TBackupRec& Row) {
    Data.Points[Slot] = Row.FTotalPoints;
    Data.Darts[Slot] = Row.FTotalDarts;
    Data.LegsPlayed[Slot] = Row.FLegNum;
    Data.LegsWon[Slot] = Row.FLegsWon;
    Data.SetsWon[Slot] = Row.FSetsWon;
    Data.Tons[Slot] = Row.FTons;
    Data.TonPlus[Slot] = Row.FTonPlus;
    Data.Maxs[Slot] = Row.FMaximums;
    Data.Names[Slot] = ShortName(Row.FPlayerName);
}

// A player's legs added into Slot: darts used, points, one leg played per
// row, a leg won per row without points left and every visit's class.
template <int N>
void AddPlayerLegs(TTeamMatchStats<N>& Data, int Slot, const QList<TBackupRec>& Rows) {
    const TLegFigures f = FiguresOfLegs(Rows);
    Data.Darts[Slot] += f.Darts;
    Data.Points[Slot] += f.Points;
    Data.LegsPlayed[Slot] += f.LegsPlayed;
    Data.LegsWon[Slot] += f.LegsWon;
    Data.Tons[Slot] += f.Tons;
    Data.TonPlus[Slot] += f.TonPlus;
    Data.Maxs[Slot] += f.Maxs;
}

// The first-nine points and darts of a player's legs into Slot and TeamSlot.
template <int N>
void AddFirstNine(TTeamMatchStats<N>& Data, int Slot, int TeamSlot, const QList<TBackupRec>& Rows) {
    for (const TBackupRec& r : Rows) {
        const QList<int> visits = Visits(r);
        for (qsizetype i = 0; i < FirstNineCount(visits); ++i)
            for (int s : {Slot, TeamSlot}) {
                Data.FirstNinePoints[s] += visits[i];
                Data.FirstNineDarts[s] += 3;
            }
    }
}

} // namespace ksm::matchstats
