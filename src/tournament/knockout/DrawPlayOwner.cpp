#include "tournament/knockout/DrawPlayOwner.h"

#include "tournament/knockout/DrawPlay_Rules.h"

#include <algorithm>
#include <map>

TDrawChangedError::TDrawChangedError()
    : std::runtime_error("The draw was changed elsewhere (in another window, by a scorer, in the match log or by "
                         "an import) since this window showed it. The window shows the stored draw again now: "
                         "look at it and make the change once more.") {}

namespace {

// The sheet itself as a plan's draw: not owned, never freed through it.
std::shared_ptr<TDrawBracket> Unowned(TDrawBracket& sheet) {
    return std::shared_ptr<TDrawBracket>(std::shared_ptr<void>(), &sheet);
}

bool InSheet(const TDrawBracket& sheet, int index) { return index >= 0 && index <= sheet.GetHighMatch(); }

// Whether a window's sheet showed the draw as stored when a unit read it,
// every box's entries, legs, match and format: a sheet that did not may be
// stale anywhere, and its window reads the whole draw again afterwards.
bool ShowsDraw(const TDrawBracket& sheet, const TDrawBracket& stored) {
    if (sheet.GetHighMatch() != stored.GetHighMatch()) return false;
    for (int i = 0; i <= sheet.GetHighMatch(); ++i) {
        const TDrawLabel& x = sheet.GetMatchLabel(i);
        const TDrawLabel& y = stored.GetMatchLabel(i);
        if (x.PlayerId1 != y.PlayerId1 || x.PlayerId2 != y.PlayerId2 || x.Legs1() != y.Legs1()
            || x.Legs2() != y.Legs2() || x.MatchId != y.MatchId || x.BestOfLegs != y.BestOfLegs
            || x.BestOfSets != y.BestOfSets)
            return false;
    }
    return true;
}

// The legs of a side that holds an entry (an empty side shows none): with the
// entries they are all a plan reads of a box.
bool SameBox(const TDrawLabel& a, int entry1, int legs1, int entry2, int legs2) {
    return a.PlayerId1 == entry1 && a.PlayerId2 == entry2 && (entry1 == 0 || a.Legs1() == legs1)
           && (entry2 == 0 || a.Legs2() == legs2);
}

} // namespace

TDrawPlayOwner::TDrawPlayOwner(TDrawBracket& sheet, std::shared_ptr<TDrawSheetStore> store, bool sheetIsStored)
    : m_sheet(sheet), m_store(std::move(store)), m_sheetIsStored(sheetIsStored) {}

TDrawPlayOwner::~TDrawPlayOwner() = default;

// ---- the stored draw ------------------------------------------------------------------------

std::shared_ptr<TDrawBracket> TDrawPlayOwner::ReadStored() {
    if (m_sheetIsStored || m_sheet.TournamentId <= 0) return Unowned(m_sheet);
    if (m_stored) return m_stored;
    // The owner's own bracket of the stored rows: no layout, entry texts
    // named as the sheet names them.
    const std::optional<TStoredDrawRows> rows = m_store->ReadStoredDraw(m_sheet.TournamentId);
    if (!rows) return Unowned(m_sheet);
    return LoadBracket(*rows, m_store, m_sheet.Singlesname, m_sheet.Pairsname);
}

void TDrawPlayOwner::TakeStored(std::shared_ptr<TDrawBracket> basis) {
    // The plan's draw, read from the store and checked on its way inside this
    // unit, serves as the stored draw for the rest of the unit: each change
    // of the unit is made on it once. A window's sheet never takes a change:
    // it shows the stored draw again when the notice after the commit comes.
    if (!basis) return;
    if (basis.get() != &m_sheet && !ShowsDraw(m_sheet, *basis)) m_touchedAll = true;
    m_stored = std::move(basis);
}

TDrawBracket& TDrawPlayOwner::Stored() {
    if (!m_stored) TakeStored(ReadStored());
    return m_stored ? *m_stored : m_sheet;
}

void TDrawPlayOwner::Place(const std::function<TPlacements(TDrawBracket&)>& change) {
    StorePlacements(change(Stored()));
}

void TDrawPlayOwner::RefuseChangedDraw(const TDrawBracket& planned, int index) const {
    if (m_sheet.TournamentId <= 0 || !InSheet(planned, index)) return;
    std::vector<int> way{index};
    for (std::optional<TNextMatch> next = NextMatch(planned.Places(), index);
         next && next->Index <= planned.GetHighMatch(); next = NextMatch(planned.Places(), next->Index))
        way.push_back(next->Index);
    const std::optional<std::vector<TStoredSide>> sides = m_store->LoadStoredSides(m_sheet.TournamentId, way);
    if (!sides) return;
    // Each stored box as a sheet is filled from its rows: a later row of a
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
        if (!SameBox(planned.GetMatchLabel(m), b.Entry[0], b.Legs[0], b.Entry[1], b.Legs[1]))
            throw TDrawChangedError();
    }
}

void TDrawPlayOwner::RefuseUnseenBox(const TDrawBracket& stored, int index) const {
    if (&stored == &m_sheet) return;
    if (!InSheet(stored, index) || !InSheet(m_sheet, index)) throw TDrawChangedError();
    const TDrawLabel& seen = m_sheet.GetMatchLabel(index);
    if (!SameBox(stored.GetMatchLabel(index), seen.PlayerId1, seen.Legs1(), seen.PlayerId2, seen.Legs2()))
        throw TDrawChangedError();
}

void TDrawPlayOwner::StorePlacements(const TPlacements& placed) {
    // Without a tournament the sheet is a blank form: nothing to store.
    if (m_sheet.TournamentId <= 0) return;
    for (const TPlacement& p : placed) {
        m_store->StorePlacedEntry(m_sheet.TournamentId, p.Index, p.Side1, p.EntryId);
        Touch(p.Index);
    }
}

std::vector<int> TDrawPlayOwner::TouchedBoxes() const {
    if (m_touchedAll) return {};
    std::vector<int> boxes = m_touched;
    std::sort(boxes.begin(), boxes.end());
    boxes.erase(std::unique(boxes.begin(), boxes.end()), boxes.end());
    return boxes;
}

void TDrawPlayOwner::InOneUnit(const std::function<void()>& work) {
    // Units of this owner inside one of its own (the pool's "Add to draw")
    // are one change on one read of the stored draw: the outermost tells
    // it, once.
    struct TDepth {
        TDrawPlayOwner& Owner;
        explicit TDepth(TDrawPlayOwner& o) : Owner(o) { ++Owner.m_unitDepth; }
        ~TDepth() {
            if (--Owner.m_unitDepth > 0) return;
            Owner.m_stored.reset();
            Owner.m_touched.clear();
            Owner.m_touchedAll = false;
        }
    } depth(*this);
    m_store->InOneUnit([&] {
        work();
        // The notice names the boxes the unit wrote, and every window that
        // shows the draw (this owner's own too) draws them from the store;
        // none written (a refused addition), any box: it reads the draw again.
        if (m_unitDepth == 1 && m_sheet.TournamentId > 0)
            m_store->NoticeChanged(m_sheet.TournamentId, this, TouchedBoxes());
    });
}

void TDrawPlayOwner::WithStoredDraw(const std::function<void(const TDrawBracket& stored)>& work) {
    InOneUnit([&] { work(Stored()); });
}

// ---- results ----------------------------------------------------------------------------

TDrawPlayOwner::TResultPlan TDrawPlayOwner::PlanOn(std::shared_ptr<TDrawBracket> basis, int index,
                                                   const TResultChange& change) const {
    TResultPlan plan;
    plan.Change = change;
    const TDrawLabel& box = basis->GetMatchLabel(index);
    plan.Text1 = box.Player1();
    plan.Text2 = box.Player2();
    plan.Legs1 = box.Legs1();
    plan.Legs2 = box.Legs2();
    plan.MatchId = box.MatchId;
    plan.Decided = basis->DecidedWinner(index) > 0;
    plan.Basis = std::move(basis);
    return plan;
}

TDrawPlayOwner::TResultPlan TDrawPlayOwner::PlanTypedResult(int index, int legs1, int legs2) {
    if (!InSheet(m_sheet, index)) return {};
    std::shared_ptr<TDrawBracket> stored = ReadStored();
    RefuseUnseenBox(*stored, index);
    // A bye's match is never played: its entry moves on without a result.
    if (stored->GetMatchLabel(index).HasBye())
        throw TDrawRefusal("A match against a \"bye\" takes no result: its player moves on without one.");
    TResultChange change = stored->PlanResult(index, legs1, legs2);
    // The legs the box holds already change nothing: nothing to clear.
    const TDrawLabel& box = stored->GetMatchLabel(index);
    if (box.Legs1() == legs1 && box.Legs2() == legs2) change.Cleared.clear();
    return PlanOn(std::move(stored), index, change);
}

std::optional<TDrawPlayOwner::TResultPlan> TDrawPlayOwner::PlanMoveOn(int index, int entryId) {
    if (!InSheet(m_sheet, index)) return std::nullopt;
    std::shared_ptr<TDrawBracket> stored = ReadStored();
    RefuseUnseenBox(*stored, index);
    const std::optional<TResultChange> correction = stored->PlanMove(index, entryId);
    if (!correction) return std::nullopt;
    return PlanOn(std::move(stored), index, *correction);
}

TDrawPlayOwner::TResultPlan TDrawPlayOwner::PlanRestart(int index) {
    if (!InSheet(m_sheet, index)) return {};
    std::shared_ptr<TDrawBracket> stored = ReadStored();
    RefuseUnseenBox(*stored, index);
    return PlanOn(stored, index, stored->PlanResult(index, 0, 0));
}

void TDrawPlayOwner::EnterResult(const TResultPlan& plan, const TOnStored& alsoInUnit) {
    const TResultChange& change = plan.Change;
    const TDrawBracket& planned = plan.Basis ? *plan.Basis : m_sheet;
    if (!InSheet(planned, change.Index)) return;
    InOneUnit([&] {
        // The way the plan reads is still as stored: its draw serves as the
        // stored one, unless this unit has read one already.
        RefuseChangedDraw(planned, change.Index);
        if (!m_stored) TakeStored(plan.Basis);
        TDrawBracket& stored = Stored();
        const TDrawLabel& box = stored.GetMatchLabel(change.Index);
        // The same legs again (typed twice, told twice) leave whatever the
        // desk did since: the winner is not put back where he was taken off.
        if (box.Legs1() != change.Legs1 || box.Legs2() != change.Legs2) {
            for (const TClearedMatch& c : change.Cleared) {
                m_store->ClearMatchSide(m_sheet.TournamentId, c.Index, c.Side1, c.EntryId, c.NewEntryId);
                Touch(c.Index);
            }
            StorePlacements(stored.ApplyResult(change));
            const TDrawLabel& b = stored.GetMatchLabel(change.Index);
            m_store->StoreClickedLegs(m_sheet.TournamentId, change.Index, b.PlayerId1, b.Legs1(), b.PlayerId2,
                                      b.Legs2());
            Touch(change.Index);
        }
        if (alsoInUnit) alsoInUnit(stored);
    });
}

TDrawPlayOwner::TAssignPlan TDrawPlayOwner::PlanAssign(int index, int matchId, const QString& matchText) {
    TAssignPlan plan;
    if (!m_sheet.AcceptDrops || !InSheet(m_sheet, index)) return plan;
    std::shared_ptr<TDrawBracket> stored = ReadStored();
    RefuseUnseenBox(*stored, index);
    TDrawLabel& box = stored->GetMatchLabel(index);
    if (box.PlayerId1 <= 0 || box.PlayerId2 <= 0) return plan;
    if (stored->Matchtype == 4 && box.BestOfLegs == 0) {
        box.BestOfLegs = FourPersDefaultLegs;
    }
    plan.MatchId = matchId;
    plan.Result = matchId > 0 ? stored->ReadMatchResult(matchId) : TMatchResult();
    const TMatchResult& r = plan.Result;
    const bool straight = box.PlayerId1 == r.IdA && box.PlayerId2 == r.IdB;
    const bool crossed = box.PlayerId1 == r.IdB && box.PlayerId2 == r.IdA;
    plan.Kind = straight || crossed ? aaAssigned : aaIdsDiffer;
    // Planned as a typed result is: a decided box that changes its winner
    // takes back what the old winner reached.
    if (plan.Kind == aaAssigned)
        plan.Change = stored->PlanResult(index, straight ? r.WonA : r.WonB, straight ? r.WonB : r.WonA);
    else plan.Change.Index = index;
    plan.Question = AssignMatchQuestion(matchText, plan.Change.Cleared, stored->DrawType());
    plan.Basis = std::move(stored);
    return plan;
}

TDrawPlayOwner::TAssignAnswer TDrawPlayOwner::AssignPlayedMatch(const TAssignPlan& plan, bool confirmed) {
    if (plan.Kind == aaNotForThisBox) return aaNotForThisBox;
    if (!confirmed) return aaCancelled;
    if (plan.Kind == aaIdsDiffer) {
        if (InSheet(m_sheet, plan.Change.Index)) m_sheet.RepaintBox(plan.Change.Index);
        return aaIdsDiffer;
    }
    const TResultChange& change = plan.Change;
    const TDrawBracket& planned = plan.Basis ? *plan.Basis : m_sheet;
    if (!InSheet(planned, change.Index)) return aaNotForThisBox;
    InOneUnit([&] {
        RefuseChangedDraw(planned, change.Index);
        if (!m_stored) TakeStored(plan.Basis);
        TDrawBracket& stored = Stored();
        for (const TClearedMatch& c : change.Cleared) {
            m_store->ClearMatchSide(m_sheet.TournamentId, c.Index, c.Side1, c.EntryId, c.NewEntryId);
            Touch(c.Index);
        }
        m_store->StoreAssignedMatch(m_sheet.TournamentId, change.Index, plan.MatchId, plan.Result);
        Touch(change.Index);
        StorePlacements(stored.ShowPlayedMatch(plan.MatchId, change));
    });
    return aaAssigned;
}

// ---- entries ----------------------------------------------------------------------------

TDrawPlayOwner::TRemovePlan TDrawPlayOwner::PlanRemove(int index, bool side1) {
    TRemovePlan plan;
    if (!InSheet(m_sheet, index)) return plan;
    std::shared_ptr<TDrawBracket> stored = ReadStored();
    RefuseUnseenBox(*stored, index);
    const TDrawLabel& box = stored->GetMatchLabel(index);
    plan.EntryId = box.PlayerId(side1 ? 0 : 1);
    if (plan.EntryId == 0) return plan;
    plan.Removes = true;
    plan.Index = index;
    plan.Side1 = side1;
    plan.Change = stored->PlanRemoval(index, side1);
    plan.Text1 = box.Player1();
    plan.Text2 = box.Player2();
    if (!IsBye(plan.EntryId)) {
        plan.MatchId = box.MatchId;
        plan.Legs1 = box.Legs1();
        plan.Legs2 = box.Legs2();
    }
    plan.Ask = plan.Legs1 != 0 || plan.Legs2 != 0 || plan.MatchId > 0 || !plan.Change.Cleared.empty();
    if (plan.Ask)
        plan.Question = RemoveEntryQuestion(side1 ? plan.Text1 : plan.Text2, plan.Text1, plan.Text2, plan.Legs1,
                                            plan.Legs2, plan.MatchId, plan.Change.Cleared, stored->DrawType());
    plan.Basis = std::move(stored);
    return plan;
}

void TDrawPlayOwner::Remove(const TRemovePlan& plan) {
    if (!plan.Removes) return;
    const TDrawBracket& planned = plan.Basis ? *plan.Basis : m_sheet;
    if (!InSheet(planned, plan.Index)) return;
    InOneUnit([&] {
        RefuseChangedDraw(planned, plan.Index);
        if (!m_stored) TakeStored(plan.Basis);
        TDrawBracket& stored = Stored();
        const int tid = m_sheet.TournamentId;
        if (tid > 0) {
            // Each later match he leaves loses its result and match with him.
            for (const TClearedMatch& c : plan.Change.Cleared) {
                m_store->ClearMatchSide(tid, c.Index, c.Side1, c.EntryId, 0);
                Touch(c.Index);
            }
            // The box's result and match were played against him: both rows
            // let go of them, so a match still being scored places nothing.
            if (!IsBye(plan.EntryId) && (plan.Legs1 != 0 || plan.Legs2 != 0 || plan.MatchId != 0)) {
                const TDrawLabel& b = stored.GetMatchLabel(plan.Index);
                m_store->StoreClickedLegs(tid, plan.Index, b.PlayerId1, 0, b.PlayerId2, 0);
                m_store->StoreMatchId(tid, plan.Index, 0);
            }
            m_store->DeleteDrawRows(tid, plan.EntryId, plan.Index, plan.Side1);
            Touch(plan.Index);
        }
        stored.ApplyRemoval(plan.Change, plan.EntryId, plan.Side1);
    });
}

void TDrawPlayOwner::RemoveEntry(int entryId, int index, bool sideIsPlayer1) {
    if (entryId == 0 || !InSheet(m_sheet, index)) return;
    const TRemovePlan plan = PlanRemove(index, sideIsPlayer1);
    if (plan.EntryId != entryId) throw TDrawChangedError();
    Remove(plan);
}

int TDrawPlayOwner::StoredMatchOf(int index) {
    std::shared_ptr<TDrawBracket> stored = ReadStored();
    return InSheet(*stored, index) ? stored->GetMatchLabel(index).MatchId : 0;
}

std::vector<TClearedMatch> TDrawPlayOwner::LinkedBoxes() {
    std::vector<TClearedMatch> linked;
    std::shared_ptr<TDrawBracket> stored = ReadStored();
    for (int i = 0; i <= stored->GetHighMatch(); ++i) {
        const TDrawLabel& b = stored->GetMatchLabel(i);
        if (b.MatchId > 0)
            linked.push_back({i, true, 0, 0, b.Player1(), b.Player2(), b.Legs1(), b.Legs2(), b.MatchId, {}});
    }
    return linked;
}

void TDrawPlayOwner::MoveOn(int index, int entryId) {
    InOneUnit([&] {
        RefuseChangedDraw(m_sheet, index);
        // Only an entry of the box goes on from it.
        const TDrawBracket& from = Stored();
        if (!InSheet(from, index) || entryId <= 0
            || (from.GetMatchLabel(index).PlayerId1 != entryId && from.GetMatchLabel(index).PlayerId2 != entryId))
            throw TDrawChangedError();
        Place([&](TDrawBracket& s) { return s.MoveToNextMatch(index, entryId, true); });
        // A walkover given at the desk decides the box: a match started in it
        // (perhaps still being scored) no longer does, or its result would
        // take the move back later without a word.
        TDrawBracket& stored = Stored();
        if (m_sheet.TournamentId > 0 && InSheet(stored, index) && stored.GetMatchLabel(index).MatchId != 0) {
            m_store->StoreMatchId(m_sheet.TournamentId, index, 0);
            stored.SetMatchId(index, 0);
            Touch(index);
        }
    });
}

TAddAnswer TDrawPlayOwner::AddEntry(int entryId) {
    TAddAnswer answer = TAddAnswer::Full;
    AddEntries({entryId}, [&](int, TAddAnswer a) {
        answer = a;
        return false;
    });
    return answer;
}

void TDrawPlayOwner::AddEntries(const std::vector<int>& entryIds,
                                const std::function<bool(int entryId, TAddAnswer)>& each) {
    InOneUnit([&] {
        // The first free sides of the draw as stored, whatever the sheet shows.
        Stored().AddPlayers(entryIds, [&](int entryId, TAddAnswer answer, const TPlacements& placed) {
            StorePlacements(placed);
            return each(entryId, answer);
        });
    });
}

void TDrawPlayOwner::ReadEntriesAhead(const std::vector<int>& ids) {
    if (m_sheet.Matchtype == 0) m_store->ReadPlayersAhead(ids);
}

TDrawPlayOwner::TDropPlan TDrawPlayOwner::PlanDrop(bool fromPool, int index, bool side1, int entryId,
                                                   int rrPlayerType) {
    TDropPlan plan;
    if (!m_sheet.AcceptDrops || !InSheet(m_sheet, index)) return plan;
    std::shared_ptr<TDrawBracket> stored = ReadStored();
    RefuseUnseenBox(*stored, index);
    plan.FromPool = fromPool;
    plan.Index = index;
    plan.Side1 = side1;
    plan.EntryId = entryId;
    plan.RrPlayerType = rrPlayerType;
    plan.Placed = stored->DroppedEntry(fromPool, entryId, rrPlayerType);
    if (plan.Placed == 0) return plan;
    if (stored->EntryStandsElsewhere(plan.Placed, index, side1))
        throw TDrawRefusal("Error: Player exists in the draw !");
    // A later side is the winner's of the match that feeds it: an entry put
    // there past that match would stand where nobody sent it.
    const int places = stored->Places();
    if (index >= places / 2) {
        const int feeder = (index - places / 2) * 2 + (side1 ? 0 : 1);
        const TDrawLabel& from = stored->GetMatchLabel(feeder);
        if (from.PlayerId1 != 0 || from.PlayerId2 != 0)
            throw TDrawRefusal(QStringLiteral("This place is for the winner of match %1: the player cannot be put "
                                              "here. Place him in match %1, or move its winner on.")
                                   .arg(feeder + 1)
                                   .toStdString());
    }
    plan.Places = true;
    const TDrawLabel& box = stored->GetMatchLabel(index);
    if (const std::optional<TResultChange> replace = stored->PlanReplace(index, side1, plan.Placed)) {
        plan.Replaced = box.PlayerId(side1 ? 0 : 1);
        plan.MatchId = box.MatchId;
        plan.Change = *replace;
        // Taking a result, a match or a later box is the desk's to decide.
        plan.Ask = box.Legs1() != 0 || box.Legs2() != 0 || box.MatchId > 0 || !replace->Cleared.empty();
        if (plan.Ask) {
            const QString placedText = IsBye(plan.Placed) ? QString(kByeText) : stored->EntryText(plan.Placed);
            plan.Question = ReplaceEntryQuestion(side1 ? box.Player1() : box.Player2(), placedText, box.Player1(),
                                                 box.Player2(), box.Legs1(), box.Legs2(), replace->Cleared,
                                                 stored->DrawType());
        }
    }
    plan.Basis = std::move(stored);
    return plan;
}

void TDrawPlayOwner::Drop(const TDropPlan& plan) {
    if (!plan.Places) return;
    const TDrawBracket& planned = plan.Basis ? *plan.Basis : m_sheet;
    if (!InSheet(planned, plan.Index)) return;
    InOneUnit([&] {
        RefuseChangedDraw(planned, plan.Index);
        if (!m_stored) TakeStored(plan.Basis);
        TDrawBracket& stored = Stored();
        for (const TClearedMatch& c : plan.Change.Cleared) {
            m_store->ClearMatchSide(m_sheet.TournamentId, c.Index, c.Side1, c.EntryId, c.NewEntryId);
            Touch(c.Index);
        }
        Touch(plan.Index);
        const TPlacements placed = plan.FromPool
            ? stored.DropPoolEntry(plan.Index, plan.Side1, plan.EntryId)
            : stored.DropRoundRobinEntry(plan.Index, plan.Side1, plan.EntryId, plan.RrPlayerType);
        StorePlacements(placed);
        if (plan.Replaced != 0 && m_sheet.TournamentId > 0) {
            // The box's result and match were the replaced entry's.
            const TDrawLabel& b = stored.GetMatchLabel(plan.Index);
            m_store->StoreClickedLegs(m_sheet.TournamentId, plan.Index, b.PlayerId1, 0, b.PlayerId2, 0);
            if (plan.MatchId != 0) m_store->StoreMatchId(m_sheet.TournamentId, plan.Index, 0);
        }
    });
}

void TDrawPlayOwner::DropPoolEntry(int index, bool side1, int entryId) { Drop(PlanDrop(true, index, side1, entryId)); }

void TDrawPlayOwner::DropRoundRobinEntry(int index, bool side1, int entryId, int rrPlayerType) {
    Drop(PlanDrop(false, index, side1, entryId, rrPlayerType));
}

// ---- boards, times, matches -------------------------------------------------------------

void TDrawPlayOwner::SetBoardAndTime(int matchNum, const QString& board, const QString& time) {
    if (!InSheet(m_sheet, matchNum)) return;
    InOneUnit([&] {
        m_store->StoreBoardAndTime(m_sheet.TournamentId, matchNum, board, time);
        Touch(matchNum);
        if (TDrawBracket& s = Stored(); InSheet(s, matchNum)) s.ShowBoardAndTime(matchNum, board, time);
    });
}

void TDrawPlayOwner::SetBoardsOrTimes(int first, int last, const QString& text, bool times) {
    if (last < first || m_sheet.TournamentId <= 0) return;
    // The words index the boxes: numbers outside the draw's matches are skipped.
    first = std::max(first, 1);
    last = std::min(last, m_sheet.GetHighMatch() + 1);
    const auto column = times ? TDrawSheetStore::mtTime : TDrawSheetStore::mtBoard;
    InOneUnit([&] {
        TDrawBracket* s = &Stored();
        for (int m = first; m <= last; ++m) {
            m_store->StoreMatchText(m_sheet.TournamentId, m - 1, column, text);
            Touch(m - 1);
            if (s && InSheet(*s, m - 1)) {
                TDrawLabel& box = s->GetMatchLabel(m - 1);
                if (times) box.SetTime(text);
                else box.SetBoard(text);
            }
        }
    });
}

void TDrawPlayOwner::SetBoardsAndTimes(const std::vector<TMatchBoardTime>& plan, const std::function<void()>& stored) {
    const int lastBox = m_sheet.GetHighMatch();
    InOneUnit([&] {
        for (const TMatchBoardTime& m : plan) {
            if (m.Index < 0 || m.Index > lastBox) continue;
            m_store->StoreMatchText(m_sheet.TournamentId, m.Index, TDrawSheetStore::mtBoard, m.Board);
            m_store->StoreMatchText(m_sheet.TournamentId, m.Index, TDrawSheetStore::mtTime, m.Time);
            Touch(m.Index);
            if (TDrawBracket& s = Stored(); InSheet(s, m.Index)) s.ShowBoardAndTime(m.Index, m.Board, m.Time);
            if (stored) stored();
        }
    });
}

void TDrawPlayOwner::LinkStartedMatch(int matchNum, int matchId) {
    InOneUnit([&] {
        m_store->StoreMatchId(m_sheet.TournamentId, matchNum, matchId);
        Touch(matchNum);
        // The stored draw this unit plans on goes on as stored.
        TDrawBracket& stored = Stored();
        if (InSheet(stored, matchNum)) stored.SetMatchId(matchNum, matchId);
    });
}

void TDrawPlayOwner::ReplaceFirstRound(const std::vector<int>& entries, const std::function<void(int box)>& placedBox) {
    if (m_sheet.TournamentId <= 0) return;
    const int boxes = std::min(m_sheet.Places() / 2, static_cast<int>(entries.size()) / 2);
    // Every stored row goes: the new first round stands on an empty draw.
    InOneUnit([&] {
        // Placed on the draw as stored, whatever the sheet shows.
        TDrawBracket& stored = Stored();
        m_store->DeleteTournamentRows(m_sheet.TournamentId);
        TouchAll();
        stored.ClearMatches();
        for (int m = 0; m < boxes; ++m) {
            StorePlacements(stored.PlacePlayer(entries[static_cast<size_t>(2 * m)], m, true, 0, 0, true));
            StorePlacements(stored.PlacePlayer(entries[static_cast<size_t>(2 * m + 1)], m, false, 0, 0, true));
            if (placedBox) placedBox(m);
        }
    });
}


void TDrawPlayOwner::ClearDraw() {
    if (m_sheet.TournamentId <= 0) return;
    InOneUnit([&] {
        m_store->DeleteTournamentRows(m_sheet.TournamentId);
        TouchAll();
        TDrawBracket& stored = Stored();
        stored.ClearMatches();
        stored.ApplyRoundFormats();
    });
}

void TDrawPlayOwner::DeleteWithTournament() {
    if (m_sheet.TournamentId <= 0) return;
    m_store->InOneUnit([&] { m_store->DeleteTournamentRows(m_sheet.TournamentId); });
    m_sheet.ClearMatches();
}

void TDrawPlayOwner::StoreFirstPlacements(const TPlacements& placements) {
    if (placements.empty()) return;
    InOneUnit([&] {
        TDrawBracket& stored = Stored();
        for (const TPlacement& p : placements) {
            if (!InSheet(stored, p.Index)) throw TDrawRefusal("A place outside the draw cannot be filled.");
            stored.PlacePlayer(p.EntryId, p.Index, p.Side1, 0, 0, false);
        }
        if (const QString fault = DrawRuleFault(stored); !fault.isEmpty()) throw TDrawRefusal(fault.toStdString());
        StorePlacements(placements);
    });
}

void TDrawPlayOwner::StoreImportedDraw(const std::vector<TImportedDrawRow>& rows) {
    if (m_sheet.TournamentId <= 0) return;
    InOneUnit([&] {
        TDrawBracket& stored = Stored();
        std::vector<TDrawRow> placed;
        placed.reserve(rows.size());
        for (const TImportedDrawRow& r : rows) {
            if (r.MatchNum < 0 || r.MatchNum > stored.GetHighMatch())
                throw TDrawRefusal(QStringLiteral("The draw holds a match numbered %1, outside a draw of %2 places.")
                                       .arg(r.MatchNum + 1)
                                       .arg(stored.Places())
                                       .toStdString());
            TDrawRow row;
            row.MatchNum = r.MatchNum;
            row.Upper = r.Upper;
            row.PlayerId = r.PlayerId.isNull() ? 0 : r.PlayerId.toInt();
            row.LegsWon = r.LegsWon;
            row.Board = r.Board;
            row.BTime = r.BTime;
            placed.push_back(row);
        }
        PlaceStoredRows(stored, placed, false);
        if (const QString fault = DrawRuleFault(stored); !fault.isEmpty()) throw TDrawRefusal(fault.toStdString());
        m_store->AppendImportedRows(m_sheet.TournamentId, rows);
        TouchAll();
    });
}

void TDrawPlayOwner::ReleaseUnreachedMatch(TDrawSheetStore& store, int matchId) {
    if (matchId <= 0) return;
    store.InOneUnit([&] { store.ReleaseDeletedMatch(matchId); });
}
