#pragma once
// Which ranking points a knock-out result writes into a WDF table: the
// point columns of a table line, and the writes that one match box gives
// its two sides. Pure rules; the database side fills the inputs.

#include <QString>

#include <vector>

// The point columns of a WdfLines row.
enum TWdfColumn { wcTKo, wcP1, wcP2, wcS1, wcS2, wcS3, wcS4, wcRR, wcRRBonus, wcBonus };
// The stored column name ("TKo", "P1", ... "Bonus").
QString WdfColumnName(TWdfColumn column);

// The kinds of table (Wdf.Playertype).
enum TWdfTableKind { wkMen = 0, wkWomen = 1, wkYouth = 2 };

// The column of a singles player in a men's or women's table by suffix:
// "A" S1 ... "D" S4, anything else S1.
TWdfColumn WdfSuffixColumn(const QString& suffix);
// The column of a pair by its display name: P2 for a name ending in " B"
// or "-B", else P1.
TWdfColumn WdfPairColumn(const QString& displayName);

struct TWdfAwardSide {
    int TeamId = 0;            // 0: no team, nothing written
    TWdfColumn Column = wcS1;  // where the side's points go
    bool WonPrevious = false;  // won its latest earlier match against a real opponent
};

// One result of a knock-out box and what the tournament gives for it.
struct TWdfAwardInput {
    int Matchtype = 0;       // 0 singles, 1 pairs, 2 mixed youth, 3 mixed pairs, 4 team of four, 5 triples
    int TableKind = 0;       // TWdfTableKind (another value counts like none of them)
    int Legs1 = 0, Legs2 = 0;
    int Threshold = 1;       // legs (sets in set play) that win the match
    bool FirstRound = false;
    int LoserPoints = 0;     // the round's points
    int WinnerPoints = 0;    // the next round's points, or the winner's in the final
    TWdfAwardSide Side1, Side2;
};

struct TWdfWrite {
    int TeamId = 0;
    TWdfColumn Column = wcS1;
    int Points = 0;
    bool operator==(const TWdfWrite&) const = default;
};

// The writes of one result, the loser's before the winner's. None when the
// round has no points. A loser whose rules give nothing in a decided result
// gets 0 written, so a corrected result takes back points the side held.
std::vector<TWdfWrite> WdfAwardWrites(const TWdfAwardInput& in);
