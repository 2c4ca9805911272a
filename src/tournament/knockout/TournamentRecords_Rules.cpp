/*
 * Derives match numbers, rounds and best-of values from a draw type with the round arithmetic of
 * the draw rules, and turns stored type numbers into the picture and text of a list line. Nothing
 * is kept between calls. For an unknown draw type the round formats come back without rows and the
 * ranking functions return zeros.
 */
#include "tournament/knockout/TournamentRecords_Rules.h"

#include <algorithm>

TRoundFormats BuildRoundFormats(int tournamentId, int drawType, int startfrom, const TRoundBestOf& bestOf) {
    TRoundFormats f;
    f.TournamentId = tournamentId;
    f.Startfrom = startfrom;
    if (!IsDrawType(drawType)) return f;
    const auto t = static_cast<TDrawType>(drawType);
    const int places = DrawPlaces(t);
    f.RowCount = DrawRounds(t);
    for (int r = 1; r <= f.RowCount; ++r) {
        const int first = RoundFirstIndex(places, r);
        // Indices count from 0, match numbers from 1: with 8 places round 2 starts at index 4 and
        // has 2 matches, so its row holds 5 to 6.
        f.SetRow(r, {first + 1, first + RoundMatchCount(places, r), bestOf.Legs[r - 1], bestOf.Sets[r - 1]});
    }
    return f;
}

int RankingPlaceCount(int drawType) {
    if (!IsDrawType(drawType)) return 0;
    return std::min(drawType + 4, MaxRankingPlaces);
}

TRankingPlace RankingPlace(int drawType, int place) {
    if (!IsDrawType(drawType) || place < 1) return {};
    const auto t = static_cast<TDrawType>(drawType);
    const int places = DrawPlaces(t);
    const int rounds = DrawRounds(t);
    if (place <= 2) return {places - 1, place == 1, rounds};
    // With 32 places, place 3 gives 33 - 4 = 29 and place 6 gives 33 - 32 = 1. Place 7 would fall
    // below 1, so keep place within RankingPlaceCount.
    return {places + 1 - (1 << (place - 1)), false, rounds - 1};
}

TRoundFormats FinalsRoundFormats(const TRoundFormats& main) {
    constexpr int kFinalsRounds = 5;
    constexpr int kFinalsPlaces = 32;
    TRoundFormats f;
    f.TournamentId = main.TournamentId;
    f.Startfrom = main.Startfrom;
    f.RowCount = kFinalsRounds;
    for (int r = 1; r <= kFinalsRounds; ++r) {
        // A main draw of 7 rounds lends its rows 3 to 7. With fewer than five rounds the first
        // numbers fall below 1, where Row gives an empty row and the best-of values stay 0.
        const TRoundFormatRow src = main.Row(main.RowCount - kFinalsRounds + r);
        const int first = RoundFirstIndex(kFinalsPlaces, r);
        f.SetRow(r, {first + 1, first + RoundMatchCount(kFinalsPlaces, r), src.BestOfLegs, src.BestOfSets});
    }
    return f;
}

TByeMode NewDrawByeMode(int drawType, bool onTopOfGroups, bool evenly) {
    if (drawType <= dr16) return bmFromTop;
    if (onTopOfGroups) return bmGroupTop;
    return evenly ? bmEvenly : bmFromTop;
}

int TournamentListImage(int matchType, int playerType) {
    switch (matchType) {
    case 0: return playerType % 2 == 0 ? 0 : 1;
    case 1:
    case 2:
    case 3: return 2;
    case 4: return 5;
    case 5: return 7;
    default: return 0;
    }
}

QString TournamentPlayerTypeName(int playerType) {
    static const char* const kNames[] = {"Mens", "Women", "Boys", "Girls", "Mixed Youth", "Mixed Pairs",
                                         "Mixed Triples"};
    if (playerType < 0 || playerType >= static_cast<int>(std::size(kNames))) return {};
    return QString::fromLatin1(kNames[playerType]).toLower();
}

QString TournamentListDetail(int drawType, const QString& description, int playerType) {
    // The size is filled in first and the two texts together, so a "%3" typed in a description
    // stays as typed.
    return QStringLiteral("(%1 players) - Description: %2 (%3)")
        .arg(DrawSize(drawType))
        .arg(description, TournamentPlayerTypeName(playerType));
}
