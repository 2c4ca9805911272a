#pragma once
// Hand-made statistics records for the details sheet tests.

#include "records/MatchDetails_Rules.h"

#include <QStringList>

namespace detailstest {

// 6 pixels a character: 70 characters fill the 420-pixel wrap width.
inline int SixPixels(const QString& text) {
    return int(text.size()) * 6;
}

// "Ann Archer" (team "nO tEaM": 1002 points in 36 darts, first nine 300 in
// 9, 2 tons and a ton-plus) against "Bob Baker" ("Bakers", no darts); 2-1
// in legs, or 2-0 in sets.
inline TSinglesStats Singles(bool sets) {
    TSinglesStats s;
    s.Names = {QStringLiteral("Ann Archer"), QStringLiteral("Bob Baker"), {}, {}};
    s.Teams = {QStringLiteral("nO tEaM"), QStringLiteral("Bakers"), {}, {}};
    s.Points = {1002, 0, 300, 0};
    s.Darts = {36, 0, 9, 0};
    s.Tons = {2, 0, 0, 0};
    s.TonPlus = {1, 0, 0, 0};
    s.LegsWon = {2, 1, 0, 0};
    s.SetsWon = sets ? std::array<qint32, 4>{2, 0, 0, 0} : std::array<qint32, 4>{};
    s.DartsText = {QStringLiteral("14,*,21"), QStringLiteral("*,18,*")};
    s.CheckoutText = {QStringLiteral("40,*,32"), QStringLiteral("*,60,*")};
    s.LegsPlayed = 3;
    s.SetPlay = sets;
    return s;
}

// "Cole/Dunn" (Carl Cole, Dave Dunn; "Coventry") against "Ellis/Ford" (Eve
// Ellis, Fay Ford; team SecondTeam), 2-1 in legs.
inline TPairStats Pairs(const QString& secondTeam = QStringLiteral("Fulham")) {
    TPairStats p;
    p.Names[0] = QStringLiteral("Cole/Dunn");
    p.Names[5] = QStringLiteral("Ellis/Ford");
    p.PlayerNames[1] = QStringLiteral("Carl Cole");
    p.PlayerNames[2] = QStringLiteral("Dave Dunn");
    p.PlayerNames[3] = QStringLiteral("Eve Ellis");
    p.PlayerNames[4] = QStringLiteral("Fay Ford");
    p.TeamNames = {QStringLiteral("Coventry"), secondTeam};
    p.LegsWon = {2, 0, 0, 0, 0, 1};
    p.LegsPlayed = 3;
    p.DartsText = {QStringLiteral("18,*,21"), QStringLiteral("*,15,*")};
    return p;
}

// "Kent" ("Ken 1".."n") against "Essex" ("Ed 1".."n"): each player 2 legs
// played, 1 won, 400 points in 40 darts, a ton.
inline TDetailsCounty County(int players) {
    TDetailsCounty c;
    for (int side : {0, 1}) {
        c.Sides[size_t(side)].Name = side ? QStringLiteral("Essex") : QStringLiteral("Kent");
        c.Sides[size_t(side)].EntryId = 1 + side;
        for (int i = 0; i < players; ++i) {
            TDetailsCountyPlayer p;
            p.Name = QStringLiteral("%1 %2").arg(side ? "Ed" : "Ken").arg(i + 1);
            p.LegsPlayed = 2;
            p.LegsWon = 1;
            p.Points = 400;
            p.Darts = 40;
            p.Tons = 1;
            c.Sides[size_t(side)].Players.push_back(p);
        }
    }
    return c;
}

// A nations record: "England" against "Wales", players "Nat 1".."Nat 10".
inline TRevertDataNat Nations(int playerType) {
    TRevertDataNat d;
    d.PlayerType = playerType;
    d.LeftTeamName = QStringLiteral("England");
    d.RightTeamName = QStringLiteral("Wales");
    for (int i = 1; i <= 10; ++i)
        d.Names[size_t(i)] = QStringLiteral("Nat %1").arg(i);
    return d;
}

} // namespace detailstest
