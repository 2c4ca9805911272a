// Typed results on a draw's bracket: what a result does to the later matches,
// and showing it. A result that gives a match another winner voids every
// match the old winner's way reached, so nobody keeps a place or a score
// won from a result that no longer stands.

#include "tournament/knockout/DrawBracket.h"

#include <algorithm>

TResultChange TDrawBracket::PlanResult(int index, int legs1, int legs2) const {
    if (index < 0 || index > GetHighMatch()) return {};
    const TDrawLabel& box = GetMatchLabel(index);
    return PlanWinner(index, legs1, legs2,
                      BoxWinner(box.BestOfLegs, box.BestOfSets, box.PlayerId1, legs1, box.PlayerId2, legs2));
}

int TDrawBracket::DecidedWinner(int index) const {
    if (index < 0 || index > GetHighMatch()) return 0;
    const TDrawLabel& box = GetMatchLabel(index);
    if (box.HasBye()) return 0;
    return std::max(0, BoxWinner(box.BestOfLegs, box.BestOfSets, box.PlayerId1, box.Legs1(), box.PlayerId2,
                                 box.Legs2()));
}

std::optional<TResultChange> TDrawBracket::PlanMove(int index, int entryId) const {
    const int winner = DecidedWinner(index);
    if (winner <= 0 || entryId == winner || entryId <= 0) return std::nullopt;
    // The result that made the other side the winner no longer stands: the
    // box keeps no legs, and the moved entry takes the way the winner had.
    return PlanWinner(index, 0, 0, entryId);
}

TResultChange TDrawBracket::PlanWinner(int index, int legs1, int legs2, int winner) const {
    TResultChange change;
    if (index < 0 || index > GetHighMatch()) return change;
    change.Index = index;
    change.Legs1 = legs1;
    change.Legs2 = legs2;
    std::optional<TNextMatch> next = NextMatch(Places(), index);
    if (!next) return change;  // the final: no later match
    change.Winner = std::max(0, winner);
    const int side = next->Side == dsPlayer1 ? 0 : 1;
    const int standing = GetMatchLabel(next->Index).PlayerId(side);
    if (standing == 0 || standing == change.Winner) return change;
    // Each match on the way took its entry from the match before it, whose
    // result is void now: the walk ends at the first side nobody reached.
    bool first = true;
    const TDrawLabel& box = GetMatchLabel(index);
    const QString winnerText = change.Winner == 0                  ? QString()
                               : box.PlayerId1 == change.Winner ? box.Player1()
                               : box.PlayerId2 == change.Winner ? box.Player2()
                                                                : QString();
    while (next) {
        const TDrawLabel& later = GetMatchLabel(next->Index);
        const bool side1 = next->Side == dsPlayer1;
        const int entry = later.PlayerId(side1 ? 0 : 1);
        if (entry == 0) break;
        change.Cleared.push_back({next->Index, side1, entry, first ? change.Winner : 0, later.Player1(),
                                  later.Player2(), later.Legs1(), later.Legs2(), later.MatchId,
                                  first && change.Winner > 0 ? winnerText : QString()});
        first = false;
        next = NextMatch(Places(), next->Index);
    }
    return change;
}

std::optional<TResultChange> TDrawBracket::PlanReplace(int index, bool side1, int entryId) const {
    if (index < 0 || index > GetHighMatch()) return std::nullopt;
    const TDrawLabel& box = GetMatchLabel(index);
    const int side = side1 ? 0 : 1;
    const int standing = box.PlayerId(side);
    if (standing == 0 || standing == entryId) return std::nullopt;
    // The bye rules of the box as it will stand: opposite a bye the new
    // entry moves on, a bye put in moves a real opponent on; else nobody.
    const int other = box.PlayerId(1 - side);
    int winner = 0;
    if (IsBye(other)) winner = entryId;
    else if (IsBye(entryId) && other > 0) winner = other;
    return PlanWinner(index, 0, 0, winner);
}

TResultChange TDrawBracket::PlanRemoval(int index, bool side1) const {
    TResultChange change;
    if (index < 0 || index > GetHighMatch()) return change;
    const TDrawLabel& box = GetMatchLabel(index);
    const int entry = box.PlayerId(side1 ? 0 : 1);
    if (entry == 0) return change;
    change.Index = index;
    if (IsBye(entry)) return change;
    // The entry's own way: each later match he stands in (he won or was sent
    // on to it). Whoever stands beside him keeps his place; a match the
    // entry lost ends the way, and its winner keeps the place he won.
    for (std::optional<TNextMatch> next = NextMatch(Places(), index); next; next = NextMatch(Places(), next->Index)) {
        const TDrawLabel& later = GetMatchLabel(next->Index);
        const bool laterSide1 = next->Side == dsPlayer1;
        if (later.PlayerId(laterSide1 ? 0 : 1) != entry) break;
        change.Cleared.push_back({next->Index, laterSide1, entry, 0, later.Player1(), later.Player2(), later.Legs1(),
                                  later.Legs2(), later.MatchId, QString()});
    }
    return change;
}

void TDrawBracket::ApplyRemoval(const TResultChange& change, int entryId, bool side1) {
    if (change.Index < 0 || change.Index > GetHighMatch() || entryId == 0) return;
    ClearLaterMatches(change);
    TDrawLabel& box = GetMatchLabel(change.Index);
    if (box.PlayerId(side1 ? 0 : 1) != entryId) return;
    if (side1) {
        box.PlayerId1 = 0;
        box.SetPlayer1(QString());
    } else {
        box.PlayerId2 = 0;
        box.SetPlayer2(QString());
    }
    // A bye's side goes alone: the entry it sent on stays where he is.
    if (!IsBye(entryId)) {
        box.SetLegsQuietly(0, 0);
        box.SetLegsQuietly(1, 0);
        box.MatchId = 0;
    } else {
        box.SetLegsQuietly(side1 ? 0 : 1, 0);
    }
    BoxRepaint(box, dlWhole);
}

void TDrawBracket::ClearLaterMatches(const TResultChange& change) {
    for (const TClearedMatch& c : change.Cleared) {
        TDrawLabel& later = GetMatchLabel(c.Index);
        if (c.Side1) {
            later.PlayerId1 = 0;
            later.SetPlayer1(QString());
        } else {
            later.PlayerId2 = 0;
            later.SetPlayer2(QString());
        }
        later.SetLegsQuietly(0, 0);
        later.SetLegsQuietly(1, 0);
        later.MatchId = 0;
        BoxRepaint(later, dlWhole);
    }
}

TPlacements TDrawBracket::ApplyResult(const TResultChange& change) {
    if (change.Index < 0 || change.Index > GetHighMatch()) return {};
    ClearLaterMatches(change);
    TDrawLabel& box = GetMatchLabel(change.Index);
    box.SetLegsQuietly(0, change.Legs1);
    box.SetLegsQuietly(1, change.Legs2);
    if (change.Winner > 0) return MoveToNextMatch(change.Index, change.Winner, true);
    return {};
}
