// The rules a knock-out draw keeps, held against a bracket: a draw read from
// a file of another desk (or an older program) is refused when it breaks
// one, before anything of it is stored.

#include "tournament/knockout/DrawBracket.h"

#include <map>

namespace {

QString BoxName(const TDrawBracket& bracket, int index) {
    return QStringLiteral("%1, match %2").arg(GetRoundShortName(index + 1, bracket.DrawType())).arg(index + 1);
}

QString SideText(const TDrawLabel& box, int side) {
    const QString text = side == 0 ? box.Player1() : box.Player2();
    return text.isEmpty() ? QStringLiteral("entry %1").arg(box.PlayerId(side)) : text;
}

// The side that won box `box` (a bye's opponent wins it), -1 while undecided.
int WonSide(const TDrawBracket& bracket, const TDrawLabel& box) {
    const int e1 = box.PlayerId1, e2 = box.PlayerId2;
    if (IsBye(e1) && e2 != 0 && !IsBye(e2)) return 1;
    if (IsBye(e2) && e1 != 0 && !IsBye(e1)) return 0;
    if (e1 == 0 || e2 == 0) return -1;
    int legs = box.BestOfLegs;
    if (bracket.Matchtype == 4 && legs == 0) legs = FourPersDefaultLegs;
    return BoxWinnerSide(legs, box.BestOfSets, box.Legs1(), box.Legs2());
}

} // namespace

QString DrawRuleFault(const TDrawBracket& bracket) {
    const int places = bracket.Places();
    std::map<int, std::map<int, int>> inRound;  // round -> entry -> the box he stands in first
    for (int index = 0; index <= bracket.GetHighMatch(); ++index) {
        const TDrawLabel& box = bracket.GetMatchLabel(index);
        const int round = RoundOfMatch(places, index);
        for (int side = 0; side < 2; ++side) {
            const int entry = box.PlayerId(side);
            if (entry == 0) continue;
            if (!IsBye(entry)) {
                const auto [at, isNew] = inRound[round].emplace(entry, index);
                if (!isNew)
                    return QStringLiteral("%1: %2 stands there and in %3 as well.")
                        .arg(BoxName(bracket, index), SideText(box, side), BoxName(bracket, at->second));
                if (box.PlayerId(1 - side) == entry)
                    return QStringLiteral("%1: %2 stands on both sides.").arg(BoxName(bracket, index), SideText(box, side));
            }
            if (index < places / 2) continue;
            // A later place is the winner's of the match that feeds it. A
            // feeding match that holds nobody was passed by hand (a draw begun
            // at a later round).
            const int feederIndex = (index - places / 2) * 2 + side;
            const TDrawLabel& feeder = bracket.GetMatchLabel(feederIndex);
            if (feeder.PlayerId1 == 0 && feeder.PlayerId2 == 0) continue;
            const int from = feeder.PlayerId1 == entry ? 0 : feeder.PlayerId2 == entry ? 1 : -1;
            if (from < 0)
                return QStringLiteral("%1: %2 stands there but not in %3, which sends its winner to that place.")
                    .arg(BoxName(bracket, index), SideText(box, side), BoxName(bracket, feederIndex));
            const int won = WonSide(bracket, feeder);
            if (won >= 0 && won != from)
                return QStringLiteral("%1: %2 stands there but lost %3 (%4-%5).")
                    .arg(BoxName(bracket, index), SideText(box, side), BoxName(bracket, feederIndex))
                    .arg(feeder.Legs1())
                    .arg(feeder.Legs2());
        }
    }
    return {};
}
