#pragma once
// Standings keys of the round-robin groups. A key keeps its text form
// ("0004@0004@1002@0997": zero-padded fields joined by "@", as lists and
// exports show it) but is ordered by its fields as numbers: text order puts
// a negative field ("-0100") above a smaller negative one ("-0027") and a
// five-digit field below a four-digit one, which misranks leg differences
// below -500 and any field above 9999.

#include <QString>
#include <vector>

struct TRankKey {
    std::vector<int> Fields;  // compared in turn, as numbers
    int Object = 0;           // what the key ranks (a slot or a player id)

    // The fields as "%4.4d" joined by "@" (a negative field reads "-0100").
    QString Text() const;
};

using TRankKeys = std::vector<TRankKey>;

// One field as "%4.4d": at least four digits, zero-padded, sign in front.
QString FormatKeyField(int value);

// The leg difference D as it enters a key: D + 1000 when D is 0 or more,
// 500 - |D| when negative.
int LegDiffKey(int legDiff);

// Sorts ascending by the fields; keys that are equal keep their order.
void SortRankKeys(TRankKeys& keys);
