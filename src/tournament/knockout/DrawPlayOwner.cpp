#include "tournament/knockout/DrawPlayOwner.h"

#include "tournament/knockout/DrawPlay_Rules.h"

#include <algorithm>
#include <map>

TDrawChangedError::TDrawChangedError()
    : std::runtime_error("The draw was changed elsewhere (in another window, by a scorer, in the match log or by "
                         "an import) since this window showed it. The window shows the stored draw again now: "
                         "look at it and make the change once more.") {}

void TDrawPlayOwner::RefuseChangedDraw(int index) const {
    if (m_sheet.TournamentId <= 0 || index < 0 || index > m_sheet.GetHighMatch()) return;
    std::vector<int> way{index};
    for (std::optional<TNextMatch> next = NextMatch(m_sheet.Places(), index);
         next && next->Index <= m_sheet.GetHighMatch(); next = NextMatch(m_sheet.Places(), next->Index))
        way.push_back(next->Index);
    const std::optional<std::vector<TStoredSide>> sides = m_store->LoadStoredSides(m_sheet.TournamentId, way);
    if (!sides) return;
    // Each stored box as the sheet is filled from its rows: a later row of a
    // side stands over an earlier one.
    struct TBox {
        int Entry[2] = {0, 0};
        int Legs[2] = {0, 0};
    };
    std::map<int, TBox> stored;
    for (const TStoredSide& s : *sides) {
        TBox& b = stored[s.MatchNum];
        const int side = s.Upper ? 0 : 1;
        b.Entry[side] = s.EntryId;
        b.Legs[side] = s.Legs;
    }
    for (int m : way) {
        const TBox b = stored.count(m) ? stored.at(m) : TBox{};
        const TDrawLabel& box = m_sheet.GetMatchLabel(m);
        if (b.Entry[0] != box.PlayerId1 || b.Entry[1] != box.PlayerId2) throw TDrawChangedError();
        // The legs of entries that stand (an empty side shows none): with
        // the entries they are all a plan reads of a box.
        if ((box.PlayerId1 != 0 && b.Legs[0] != box.Legs1()) || (box.PlayerId2 != 0 && b.Legs[1] != box.Legs2()))
            throw TDrawChangedError();
    }
}

TDrawPlayOwner::TDrawPlayOwner(TDrawSheetModel& sheet, std::shared_ptr<TDrawSheetStore> store)
    : m_sheet(sheet), m_store(std::move(store)) {}

TDrawPlayOwner::~TDrawPlayOwner() = default;

void TDrawPlayOwner::StorePlacements(const TPlacements& placed) {
    // Without a tournament the sheet is a blank form: nothing to store.
    if (m_sheet.TournamentId <= 0) return;
    for (const TPlacement& p : placed) m_store->StorePlacedEntry(m_sheet.TournamentId, p.Index, p.Side1, p.EntryId);
}

void TDrawPlayOwner::InOneUnit(const std::function<void()>& work) {
    // Units of this owner inside one of its own (the pool's "Add to draw")
    // are one change: the outermost tells it, once.
    struct TDepth {
        int& Depth;
        explicit TDepth(int& d) : Depth(d) { ++Depth; }
        ~TDepth() { --Depth; }
    } depth(m_unitDepth);
    m_store->InOneUnit([&] {
        work();
        if (m_unitDepth == 1 && m_sheet.TournamentId > 0) m_store->NoticeChanged(m_sheet.TournamentId, this);
    });
}

void TDrawPlayOwner::EnterResult(const TResultChange& change, const std::function<void()>& alsoInUnit) {
    if (change.Index < 0 || change.Index > m_sheet.GetHighMatch()) return;
    InOneUnit([&] {
        RefuseChangedDraw(change.Index);
        const TDrawLabel& box = m_sheet.GetMatchLabel(change.Index);
        // The same legs again (typed twice, told twice) leave whatever the
        // desk did since: the winner is not put back where he was taken off.
        if (box.Legs1() != change.Legs1 || box.Legs2() != change.Legs2) {
            for (const TClearedMatch& c : change.Cleared)
                m_store->ClearMatchSide(m_sheet.TournamentId, c.Index, c.Side1, c.EntryId, c.NewEntryId);
            StorePlacements(m_sheet.ApplyResult(change));
            const TDrawLabel& b = m_sheet.GetMatchLabel(change.Index);
            m_store->StoreClickedLegs(m_sheet.TournamentId, change.Index, b.PlayerId1, b.Legs1(), b.PlayerId2,
                                      b.Legs2());
        }
        if (alsoInUnit) alsoInUnit();
    });
}

TDrawPlayOwner::TAssignPlan TDrawPlayOwner::PlanAssign(int index, int matchId, const QString& matchText) {
    TAssignPlan plan;
    if (!m_sheet.AcceptDrops || index < 0 || index > m_sheet.GetHighMatch()) return plan;
    TDrawLabel& box = m_sheet.GetMatchLabel(index);
    if (box.PlayerId1 <= 0 || box.PlayerId2 <= 0) return plan;
    if (m_sheet.Matchtype == 4 && box.BestOfLegs == 0) box.BestOfLegs = FourPersDefaultLegs;
    plan.MatchId = matchId;
    plan.Result = matchId > 0 ? m_sheet.ReadMatchResult(matchId) : TMatchResult();
    const TMatchResult& r = plan.Result;
    const bool straight = box.PlayerId1 == r.IdA && box.PlayerId2 == r.IdB;
    const bool crossed = box.PlayerId1 == r.IdB && box.PlayerId2 == r.IdA;
    plan.Kind = straight || crossed ? aaAssigned : aaIdsDiffer;
    // Planned as a typed result is: a decided box that changes its winner
    // takes back what the old winner reached.
    if (plan.Kind == aaAssigned)
        plan.Change = m_sheet.PlanResult(index, straight ? r.WonA : r.WonB, straight ? r.WonB : r.WonA);
    else plan.Change.Index = index;
    plan.Question = AssignMatchQuestion(matchText, plan.Change.Cleared, m_sheet.DrawType());
    return plan;
}

TDrawPlayOwner::TAssignAnswer TDrawPlayOwner::AssignPlayedMatch(const TAssignPlan& plan, bool confirmed) {
    if (plan.Kind == aaNotForThisBox) return aaNotForThisBox;
    if (!confirmed) return aaCancelled;
    if (plan.Kind == aaIdsDiffer) {
        TDrawSheetModel::DrawSheetError(QStringLiteral("Player ID's does not match !"));
        m_sheet.RepaintBox(plan.Change.Index);
        return aaIdsDiffer;
    }
    const TResultChange& change = plan.Change;
    InOneUnit([&] {
        RefuseChangedDraw(change.Index);
        for (const TClearedMatch& c : change.Cleared)
            m_store->ClearMatchSide(m_sheet.TournamentId, c.Index, c.Side1, c.EntryId, c.NewEntryId);
        m_store->AssignPlayedMatch(m_sheet.TournamentId, change.Index, plan.MatchId, plan.Result);
        StorePlacements(m_sheet.ShowPlayedMatch(plan.MatchId, change));
    });
    return aaAssigned;
}

void TDrawPlayOwner::RemoveEntry(int entryId, int index, bool sideIsPlayer1) {
    if (entryId == 0 || index < 0 || index > m_sheet.GetHighMatch()) return;
    InOneUnit([&] {
        RefuseChangedDraw(index);
        m_store->DeleteDrawRows(m_sheet.TournamentId, entryId, index, sideIsPlayer1);
        m_sheet.RemovePlayer(entryId, index, sideIsPlayer1);
    });
}

void TDrawPlayOwner::MoveOn(int index, int entryId) {
    InOneUnit([&] {
        RefuseChangedDraw(index);
        StorePlacements(m_sheet.MoveToNextMatch(index, entryId, true));
    });
}

bool TDrawPlayOwner::AddEntry(int entryId) {
    bool refused = true;
    InOneUnit([&] {
        const auto [hasSlot, index] = m_sheet.HasEmptySlot();
        if (hasSlot) RefuseChangedDraw(index);
        TPlacements placed;
        refused = m_sheet.AddPlayer(entryId, &placed);
        StorePlacements(placed);
    });
    return !refused;
}

void TDrawPlayOwner::DropPoolEntry(int index, bool side1, int entryId) {
    InOneUnit([&] {
        RefuseChangedDraw(index);
        StorePlacements(m_sheet.DropPoolEntry(index, side1, entryId));
    });
}

void TDrawPlayOwner::DropRoundRobinEntry(int index, bool side1, int entryId, int rrPlayerType) {
    InOneUnit([&] {
        RefuseChangedDraw(index);
        StorePlacements(m_sheet.DropRoundRobinEntry(index, side1, entryId, rrPlayerType));
    });
}

void TDrawPlayOwner::SetBoardAndTime(int index, int matchNum, const QString& board, const QString& time) {
    if (index < 0 || index > m_sheet.GetHighMatch()) return;
    InOneUnit([&] { m_store->StoreBoardAndTime(m_sheet.TournamentId, matchNum, board, time); });
    m_sheet.ShowBoardAndTime(index, board, time);
}

void TDrawPlayOwner::SetBoardsOrTimes(int first, int last, const QString& text, bool times) {
    if (last < first || m_sheet.TournamentId <= 0) return;
    // The words index the boxes: numbers outside the draw's matches are skipped.
    first = std::max(first, 1);
    last = std::min(last, m_sheet.GetHighMatch() + 1);
    const auto column = times ? TDrawSheetStore::mtTime : TDrawSheetStore::mtBoard;
    InOneUnit([&] {
        for (int m = first; m <= last; ++m) m_store->StoreMatchText(m_sheet.TournamentId, m - 1, column, text);
    });
    for (int m = first; m <= last; ++m) {
        TDrawLabel& box = m_sheet.GetMatchLabel(m - 1);
        if (times) box.SetTime(text);
        else box.SetBoard(text);
    }
}

void TDrawPlayOwner::SetBoardsAndTimes(const std::vector<TMatchBoardTime>& plan, const std::function<void()>& stored) {
    const int lastBox = m_sheet.GetHighMatch();
    InOneUnit([&] {
        for (const TMatchBoardTime& m : plan) {
            if (m.Index < 0 || m.Index > lastBox) continue;
            m_store->StoreMatchText(m_sheet.TournamentId, m.Index, TDrawSheetStore::mtBoard, m.Board);
            m_store->StoreMatchText(m_sheet.TournamentId, m.Index, TDrawSheetStore::mtTime, m.Time);
            if (stored) stored();
        }
    });
    for (const TMatchBoardTime& m : plan)
        if (m.Shown && m.Index >= 0 && m.Index <= lastBox) m_sheet.ShowBoardAndTime(m.Index, m.Board, m.Time);
}

void TDrawPlayOwner::LinkStartedMatch(int matchNum, int matchId) {
    InOneUnit([&] { m_store->StoreMatchId(m_sheet.TournamentId, matchNum, matchId); });
    if (matchNum >= 0 && matchNum <= m_sheet.GetHighMatch()) m_sheet.SetMatchId(matchNum, matchId);
}

void TDrawPlayOwner::ReplaceFirstRound(const std::vector<int>& entries, const std::function<void(int box)>& placedBox) {
    if (m_sheet.TournamentId <= 0) return;
    const int boxes = std::min(m_sheet.Places() / 2, static_cast<int>(entries.size()) / 2);
    InOneUnit([&] {
        m_store->DeleteTournamentRows(m_sheet.TournamentId);
        m_sheet.ClearMatches();
        for (int m = 0; m < boxes; ++m) {
            StorePlacements(m_sheet.PlacePlayer(entries[static_cast<size_t>(2 * m)], m, true, 0, 0, true));
            StorePlacements(m_sheet.PlacePlayer(entries[static_cast<size_t>(2 * m + 1)], m, false, 0, 0, true));
            if (placedBox) placedBox(m);
        }
    });
}

void TDrawPlayOwner::ShowByes(int count, int groups, int mode) {
    // The placements it hands back are stored already, with the tournament.
    (void)m_sheet.PlaceByes(count, groups, mode);
}

void TDrawPlayOwner::ClearDraw() {
    if (m_sheet.TournamentId <= 0) return;
    InOneUnit([&] { m_store->DeleteTournamentRows(m_sheet.TournamentId); });
    m_sheet.ClearMatches();
    m_sheet.ApplyRoundFormats();
}
