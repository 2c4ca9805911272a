#include "tournament/wdf/WdfPoints_Rules.h"

QString WdfColumnName(TWdfColumn column) {
    static const char* const names[] = {"TKo", "P1", "P2", "S1", "S2", "S3", "S4", "RR", "RRBonus", "Bonus"};
    return QString::fromLatin1(names[column]);
}

TWdfColumn WdfSuffixColumn(const QString& suffix) {
    if (suffix == QLatin1String("B")) return wcS2;
    if (suffix == QLatin1String("C")) return wcS3;
    if (suffix == QLatin1String("D")) return wcS4;
    return wcS1;
}

TWdfColumn WdfPairColumn(const QString& displayName) {
    const QString tail = displayName.right(2);
    return tail == QLatin1String(" B") || tail == QLatin1String("-B") ? wcP2 : wcP1;
}

namespace {

void put(std::vector<TWdfWrite>& out, const TWdfAwardSide& side, int points) {
    if (side.TeamId > 0) out.push_back({side.TeamId, side.Column, points});
}

// The loser's write when the rules give it points only after a won earlier
// match outside the first round; otherwise 0, so a corrected result leaves
// no points from before.
void putLoser(std::vector<TWdfWrite>& out, const TWdfAwardSide& loser, bool earns, int points) {
    put(out, loser, earns ? points : 0);
}

}  // namespace

std::vector<TWdfWrite> WdfAwardWrites(const TWdfAwardInput& in) {
    std::vector<TWdfWrite> out;
    if (in.LoserPoints <= 0) return out;
    const bool decided = in.Legs1 == in.Threshold || in.Legs2 == in.Threshold;
    const bool side1Wins = in.Legs1 > in.Legs2;
    const TWdfAwardSide& winner = side1Wins ? in.Side1 : in.Side2;
    const TWdfAwardSide& loser = side1Wins ? in.Side2 : in.Side1;
    const int L = in.LoserPoints, W = in.WinnerPoints;
    const auto earnedByPrevious = [&](const TWdfAwardSide& s) { return !in.FirstRound && s.WonPrevious; };

    switch (in.Matchtype) {
    case 0:  // singles
        if (!decided) break;
        if (in.TableKind >= wkYouth) put(out, loser, L);
        else putLoser(out, loser, earnedByPrevious(loser), L);
        put(out, winner, W);
        break;
    case 1:
    case 2: {  // pairs, mixed youth
        const bool always = in.Matchtype == 2 || in.TableKind != wkMen;
        if (in.Legs1 + in.Legs2 == 0) {
            // Set back to no result: each side keeps the round's points it holds by the rules.
            for (const TWdfAwardSide* s : {&in.Side1, &in.Side2})
                if (in.FirstRound || in.TableKind != wkMen || s->WonPrevious) put(out, *s, L);
            break;
        }
        if (always) put(out, loser, L);
        else putLoser(out, loser, earnedByPrevious(loser), L);
        put(out, winner, W);
        break;
    }
    case 4:  // team of four: men's tables only
        if (in.TableKind != wkMen) break;
        if (!decided) {
            put(out, in.Side1, L);
            put(out, in.Side2, L);
        } else {
            put(out, loser, L);
            put(out, winner, W);
        }
        break;
    default:  // mixed pairs, triples: no team
        break;
    }
    return out;
}
