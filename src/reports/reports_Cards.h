#pragma once
// What the assignment-card prints of TDartsReport are given: one element
// per match in parallel lists, and the texts of the card header.

#include <QString>
#include <QStringList>
#include <QVector>

// The matches of one card print. The number of matches is the length of
// PlayerNames; every other list holds at least that many elements (the
// callers fill them together). Pairs cards read the first players of the
// two pairs from PlayerNames and OpponentNames, the second players from
// PlayerNames2 and OpponentNames2.
struct TCardList {
    QStringList PlayerNames;     // "name, team"
    QStringList OpponentNames;   // "N/A" when the match has no opponent
    QStringList PlayerNames2;    // pairs only
    QStringList OpponentNames2;  // pairs only
    QStringList PlayerTeams;     // accepted, not printed
    QStringList OpponentTeams;   // accepted, not printed
    QStringList BoardTexts;
    QStringList TimeTexts;
    QStringList PlayerEntries;   // decimal text, "0" = none
    QStringList OpponentEntries;
    QStringList FormatTexts;     // appended to the footer text when not empty
    QVector<int> GroupNumbers;   // 0 = none
    QVector<int> SessionNumbers; // singles and four per player; 0 = none
    QVector<int> ThrowFirst;     // 1 own side, 2 opposing side, 0 not decided

    int Count() const { return int(PlayerNames.size()); }
};

// The header printed above each card (none when Text is empty). An empty
// FontName keeps "Arial"; FontSize is read as a whole number of points:
// empty gives 12, anything else that is not a whole number 16.
struct TCardHeader {
    QString Text;
    QString FontName;
    QString FontSize;
};

// The header's point size by those rules.
int CardHeaderFontSize(const QString& FontSize);
