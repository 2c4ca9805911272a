// Entries on a draw's bracket: placing, adding, byes, winners moving on,
// removal, results, search, formats onto boxes and the three drops.

#include "tournament/knockout/DrawBracket.h"

#include "tournament/knockout/DrawSheet_Rules.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Turns every placing, removal, typed result and drop into changes on the bracket's boxes, and
// gathers the sides filled by moves so the owner can store them. Placements set one side of a box
// and then apply the bye rules, which call MoveToNextMatch, which places again, so one change can
// run through several rounds. Collect wraps these nested calls around the shared list m_placed.
// Setting legs through the box's normal setters can also start CheckWinner, so a box needs its
// format and entries before its legs. Corrections and replacements first clear what the old entry
// reached, then place the new one.
int SideOf(bool side1) { return side1 ? 0 : 1; }

void SetLegsQuietly(TDrawLabel& box, int side, int legs) { box.SetLegsQuietly(side, legs); }

// Changes the id and its text together and nothing else: legs, format and match id stay, so a
// caller that puts in a different entry deals with the old result itself.
void SetSide(TDrawLabel& box, int side, int id, const QString& text) {
    if (side == 0) {
        box.PlayerId1 = id;
        box.SetPlayer1(text);
    } else {
        box.PlayerId2 = id;
        box.SetPlayer2(text);
    }
}

// The legs go quietly, so emptying a side does not start a winner check. The box keeps its MatchId
// and the other side keeps its entry and legs.
void ClearSide(TDrawLabel& box, int side) {
    SetSide(box, side, 0, QString());
    SetLegsQuietly(box, side, 0);
}

} // namespace

QString AddRefusalText(TAddAnswer answer) {
    switch (answer) {
    case TAddAnswer::InDraw: return QStringLiteral("Error: Player exists in the draw !");
    case TAddAnswer::Full: return QStringLiteral("Failed to insert the player. Drawsheet is full !");
    case TAddAnswer::Added: break;
    }
    // Reached for Added. With no default case, a compiler that checks enum switches can point out
    // a new answer that has no words.
    return {};
}

// ---- texts --------------------------------------------------------------------------

bool TDrawBracket::LoadPlayerRec(int id, TPlayerRec& rec) {
    // Reset before the read, so a missing reader cannot leave the caller with the record of an
    // earlier entry.
    rec = TPlayerRec();
    return Reader && Reader->LoadPlayerRec(id, rec);
}

bool TDrawBracket::LoadFourPersTeam(int id, TFourPersTeamData& team) {
    team = TFourPersTeamData();
    return Reader && Reader->LoadFourPersTeam(id, team);
}

TMatchResult TDrawBracket::ReadMatchResult(int matchId) {
    return Reader ? Reader->ReadMatchResult(matchId) : TMatchResult();
}

QString TDrawBracket::EntryText(int entryId) {
    // Comes before the kinds of entry, so a bye needs neither a reader nor a valid Matchtype.
    if (IsBye(entryId)) return kByeText;
    // The results of the reads are not checked: an entry that cannot be read is formatted from a
    // blank record. A Matchtype outside 0 to 5 gives an empty text.
    switch (Matchtype) {
    case 0: {
        TPlayerRec rec;
        LoadPlayerRec(entryId, rec);
        return FormatSinglesName(Singlesname, rec);
    }
    case 1:
    case 2:
    case 3: {
        TPairNameData pair;
        if (Reader) Reader->LoadPairName(entryId, pair);
        return FormatPairsName(Pairsname, pair);
    }
    case 4: {
        TFourPersTeamData team;
        LoadFourPersTeam(entryId, team);
        return FourPersTeamText(team);
    }
    case 5: {
        TTripleNameData triple;
        if (Reader) Reader->LoadTripleName(entryId, triple);
        return FormatTriplesName(Pairsname, triple);
    }
    default: return {};
    }
}

// ---- placing ------------------------------------------------------------------------

namespace {

// The bye rules of a side just filled: against a bye the entry moves on; a
// bye against a real entry moves that entry on.
void AdvanceAgainstBye(TDrawBracket& sheet, TDrawLabel& box, int side, int entryId) {
    // The test for a bye on the other side comes first, so a bye placed opposite a bye moves on as
    // well. Otherwise a bye needs a real opponent: 0 is an empty side and nobody moves. The move
    // advances in turn, so a chain of byes is followed until a match has a waiting opponent, an
    // empty side or no next match.
    const int other = box.PlayerId(1 - side);
    if (IsBye(other)) sheet.MoveToNextMatch(box.Index, entryId, true);
    else if (IsBye(entryId) && other > 0) sheet.MoveToNextMatch(box.Index, other, true);
}

// True when the placement advances (and so is handed back to the owner).
bool PlaceText(TDrawBracket& sheet, int entryId, int index, bool side1, int legs, int matchId, bool advance,
               const QString& text) {
    TDrawLabel& box = sheet.GetMatchLabel(index);
    const TRoundFormatRow format = sheet.GetRoundFormat(index);
    // The format goes in before the legs, because setting legs can start CheckWinner, which judges
    // the box by these two numbers.
    box.BestOfLegs = format.BestOfLegs;
    box.BestOfSets = format.BestOfSets;
    box.MatchId = matchId;
    box.SetSearchHit(false);
    const int side = SideOf(side1);
    SetSide(box, side, entryId, text);
    box.ShowHint = !text.isEmpty();
    // The legs come last, when the entry is already on its side. Just the placed side's legs are
    // set; the opponent keeps his.
    if (side == 0) box.SetLegs1(legs);
    else box.SetLegs2(legs);
    // An emptied side or a plain placement is not reported. A stored row placed without advance
    // therefore adds nothing of its own to the list.
    if (entryId == 0 || !advance) return false;
    AdvanceAgainstBye(sheet, box, side, entryId);
    return true;
}

} // namespace

// Example: an entry placed opposite a bye starts at 0; the move on inside it also starts at 0,
// notes one placement and hands it back, but the depth falls from 2 to 1 and the list stays. The
// outer change then notes its own side, hands back both and clears the list.
TPlacements TDrawBracket::Collect(const std::function<void()>& work) {
    const size_t from = m_placed.size();
    ++m_collecting;
    try {
        work();
    } catch (...) {
        // A nested failure leaves the list to the outer change; the outermost one empties it.
        // Boxes changed before the failure stay changed.
        if (--m_collecting == 0) m_placed.clear();
        throw;
    }
    // Copied before the list may be cleared, from this change's own start, so a nested change does
    // not hand back what its outer change noted earlier.
    TPlacements made(m_placed.begin() + static_cast<std::ptrdiff_t>(from), m_placed.end());
    if (--m_collecting == 0) m_placed.clear();
    return made;
}

TPlacements TDrawBracket::PlacePlayer(int entryId, int index, bool side1, int legs, int matchId, bool advance) {
    // Stored rows (also those of imported files) give the index.
    if (index < 0 || index > GetHighMatch()) return {};
    QString text;
    if (IsBye(entryId)) {
        text = kByeText;
    } else {
        if (Matchtype >= 1 && Matchtype <= 3) FitBoxWidth(true);
        // The text is read before the box is touched, so a read that throws leaves the entries as
        // they were.
        text = EntryText(entryId);
    }
    // Even with advance false the list can hold something: legs that decide the match move the
    // winner on, and that move is noted.
    return Collect([&] {
        if (PlaceText(*this, entryId, index, side1, legs, matchId, advance, text))
            NotePlacement(index, entryId, side1);
    });
}

TPlacements TDrawBracket::PlacePlayerRec(const TPlayerRec& rec, int entryId, int index, bool side1, int legs,
                                            int matchId, bool advance) {
    if (index < 0 || index > GetHighMatch()) return {};
    QString text;
    if (IsBye(entryId)) {
        text = kByeText;
    } else if (Matchtype == 0) {
        FitBoxWidth(false);
        text = FormatSinglesName(Singlesname, rec);
    } else {
        // The record given serves singles alone; for other kinds the text is read by entryId and
        // rec is ignored.
        text = EntryText(entryId);
    }
    return Collect([&] {
        if (PlaceText(*this, entryId, index, side1, legs, matchId, advance, text))
            NotePlacement(index, entryId, side1);
    });
}

// For a side known to be empty. Unlike PlacePlayer it leaves the box's format, legs, match id and
// search mark alone.
TPlacements TDrawBracket::PlaceOnFreeSide(int index, int side, int entryId) {
    TDrawLabel& box = GetMatchLabel(index);
    const QString text = EntryText(entryId);
    return Collect([&] {
        SetSide(box, side, entryId, text);
        AdvanceAgainstBye(*this, box, side, entryId);
        NotePlacement(index, entryId, side == 0);
    });
}

TAddAnswer TDrawBracket::AddPlayer(int entryId, TPlacements* placed) {
    // A start value that gets overwritten: the list has one entry, so the callback runs once. A
    // refusal also writes to `placed`, as an empty list.
    TAddAnswer answer = TAddAnswer::Full;
    AddPlayers({entryId}, [&](int, TAddAnswer a, const TPlacements& made) {
        answer = a;
        if (placed) *placed = made;
        return false;
    });
    return answer;
}

void TDrawBracket::AddPlayers(const std::vector<int>& entryIds, const TAddEach& each) {
    if (entryIds.empty()) return;
    // Who stands in the draw, and the first side that may be free: the
    // additions fill first-round sides from the top, and an entry they move
    // on past a bye stands in the draw already. One entry (a drop, a double
    // click, a draw made one by one) is looked for along the boxes; a set of
    // them all, made at each of 2,048 additions, cost more than the draw.
    const bool many = entryIds.size() > 1;
    // Holds real entries and no byes, so several byes can be added in one call.
    std::unordered_set<int> inDraw;
    if (many)
        for (const auto& box : m_boxes)
            for (int id : {box->PlayerId1, box->PlayerId2})
                if (IsRealEntry(id)) inDraw.insert(id);
    const auto standsInDraw = [&](int entryId) {
        if (many) return inDraw.count(entryId) != 0;
        return std::any_of(m_boxes.begin(), m_boxes.end(), [entryId](const auto& box) {
            return box->PlayerId1 == entryId || box->PlayerId2 == entryId;
        });
    };
    const int firstRound = Places() / 2;
    // Counts sides from the top: 5 is the lower side of box 2. With 32 places the first round is
    // boxes 0 to 15, sides 0 to 31. It never steps back, which is sound as long as no side is
    // emptied during the run; this is why `each` must leave the bracket alone.
    int free = 0;  // 2 * box + side
    for (int entryId : entryIds) {
        // Asked before looking for a free side, so an entry already standing in a full draw is
        // answered InDraw and not Full.
        if (IsRealEntry(entryId) && standsInDraw(entryId)) {
            if (!each(entryId, TAddAnswer::InDraw, {})) return;
            continue;
        }
        while (free < 2 * firstRound && m_boxes[static_cast<size_t>(free / 2)]->PlayerId(free % 2) != 0) ++free;
        if (free >= 2 * firstRound) {
            if (!each(entryId, TAddAnswer::Full, {})) return;
            continue;
        }
        const TPlacements made = PlaceOnFreeSide(free / 2, free % 2, entryId);
        // Makes a second mention of the same id later in the list come out as InDraw.
        if (many && IsRealEntry(entryId)) inDraw.insert(entryId);
        if (!each(entryId, TAddAnswer::Added, made)) return;
    }
}

TPlacements TDrawBracket::PlaceByes(int count, int groups, int mode) {
    if (TournamentId <= 0 || count <= 0) return {};
    // One Collect around the loop joins the moves of all byes into a single list. PlacePlayer
    // overwrites whatever stands on the upper side, so the byes go in before the entries.
    return Collect([&] {
        for (int index : ByeOrder(Places(), groups, count, mode)) PlacePlayer(kByeId, index, true, 0, 0, true);
    });
}

TPlacements TDrawBracket::MoveToNextMatch(int index, int entryId, bool advance) {
    const std::optional<TNextMatch> next = NextMatch(Places(), index);
    if (!next) return {};
    const bool side1 = next->Side == dsPlayer1;
    // Placing the same entry again would set its legs and the next box's match id to 0, and so
    // wipe a result already played there.
    if (GetMatchLabel(next->Index).PlayerId(SideOf(side1)) == entryId) return {};
    // Replaces another entry on that side but clears nothing further on. A caller whose change
    // takes somebody out of later rounds clears those first, as DropEntry does.
    return PlacePlayer(entryId, next->Index, side1, 0, 0, advance);
}

void TDrawBracket::CheckWinner(TDrawLabel& box) {
    // Stored rows already hold every move: filling the sheet from them moves
    // nobody on (and so writes nothing).
    if (TournamentId == 0 || Loading || m_destroying) return;
    // The final has no next match, so its winner stays where he is.
    if (!NextMatch(Places(), box.Index)) return;
    const int winner = BoxWinner(box.BestOfLegs, box.BestOfSets, box.PlayerId1, box.Legs1(), box.PlayerId2, box.Legs2());
    // Inside a change its move is that change's; alone (a finals sheet,
    // which stores nothing) it is only shown.
    if (winner > 0) MoveToNextMatch(box.Index, winner, true);
}

void TDrawBracket::RemovePlayer(int entryId, int index, bool sideIsPlayer1) {
    if (entryId == 0 || index < 0 || index > GetHighMatch()) return;
    // Empties the named side whoever stands there; entryId is not compared with it.
    ClearSide(GetMatchLabel(index), SideOf(sideIsPlayer1));
    // Byes share one id, so the sweep below would take the other byes off the draw too.
    if (IsBye(entryId)) return;
    // Starts at the same box again to catch the entry on its other side; boxes before `index` are
    // not looked at. Opponents keep their legs.
    for (int i = index; i <= GetHighMatch(); ++i) {
        TDrawLabel& box = GetMatchLabel(i);
        for (int side = 0; side < 2; ++side)
            if (box.PlayerId(side) == entryId) ClearSide(box, side);
    }
}

// ---- results --------------------------------------------------------------------------

TPlacements TDrawBracket::SetResult(int legs1, int legs2, int index) {
    if (TournamentId == 0 || Loading || index < 0 || index > GetHighMatch()) return {};
    TDrawLabel& box = GetMatchLabel(index);
    // A box with a bye is decided without legs, so a typed result has no meaning there.
    if (box.HasBye()) return {};
    return ApplyEditedResult(index, legs1, legs2);
}

TPlacements TDrawBracket::ApplyEditedResult(int index, int legs1, int legs2) {
    // The plan must be made while the old legs and entries still stand, since it compares the new
    // winner with the entry now in the next match.
    return ApplyResult(PlanResult(index, legs1, legs2));
}

void TDrawBracket::SetResultByMatchId(int matchId, int legs1, int legs2) {
    // 0 marks a box without a match; without this test the first unlinked box would take the legs.
    if (matchId == 0) return;
    for (int i = 0; i <= GetHighMatch(); ++i) {
        TDrawLabel& box = GetMatchLabel(i);
        if (box.MatchId != matchId) continue;
        box.SetLegs1(legs1);
        box.SetLegs2(legs2);
        return;
    }
}

void TDrawBracket::ShowBoardAndTime(int index, const QString& board, const QString& time) {
    if (index < 0 || index > GetHighMatch()) return;
    TDrawLabel& box = GetMatchLabel(index);
    box.SetBoard(board);
    box.SetTime(time);
}

bool TDrawBracket::PlaysSets(int index) const {
    return index >= 0 && index <= GetHighMatch() && GetMatchLabel(index).BestOfSets > 0;
}

// The leading :: is needed: inside the class the plain name finds this method and not the rule
// function.
TRoundFormatRow TDrawBracket::GetRoundFormat(int index) const { return ::GetRoundFormat(RoundFormats, index); }

// ---- queries ------------------------------------------------------------------------

std::pair<bool, int> TDrawBracket::HasEmptySlot() const {
    const int firstRound = Places() / 2;
    for (int i = 0; i < firstRound; ++i) {
        const TDrawLabel& box = GetMatchLabel(i);
        if (box.PlayerId1 == 0 || box.PlayerId2 == 0) return {true, i};
    }
    return {false, firstRound};
}

bool TDrawBracket::FinalIsSet() const {
    const TDrawLabel& last = GetMatchLabel(GetHighMatch());
    return last.PlayerId1 > 0 && last.PlayerId2 > 0;
}

// ---- formats onto boxes -------------------------------------------------------------

void TDrawBracket::ApplyRoundFormats() {
    for (int i = 0; i <= GetHighMatch(); ++i) {
        TDrawLabel& box = GetMatchLabel(i);
        const TRoundFormatRow format = GetRoundFormat(i);
        // Writes the format without setting legs, so legs already shown do not move anybody on
        // under the new format.
        box.BestOfLegs = format.BestOfLegs;
        box.BestOfSets = format.BestOfSets;
    }
}

void TDrawBracket::ApplyFinalsFormats() {
    constexpr int kFinalsRounds = 5;
    // Stays in RoundFormats after this call, so later GetRoundFormat calls see the five rows as
    // well.
    RoundFormats.RowCount = kFinalsRounds;
    // Box 0 belongs to the finals' first round too: a box left out would keep
    // the format of an earlier sheet (or none) and be won after one leg.
    int index = GetHighMatch();
    // Works back from the final: with rows of 16, 8, 4, 2 and 1 matches, row 5 takes box 30, row 4
    // boxes 29 and 28, and row 1 ends at box 0. The index test stops rows that cover more matches
    // than there are boxes.
    for (int row = kFinalsRounds; row >= 1 && index >= 0; --row) {
        const TRoundFormatRow format = RoundFormats.Row(row);
        for (int n = format.FormatTo - format.FormatFrom + 1; n > 0 && index >= 0; --n, --index) {
            TDrawLabel& box = GetMatchLabel(index);
            box.BestOfLegs = format.BestOfLegs;
            box.BestOfSets = format.BestOfSets;
        }
    }
}

// ---- drops --------------------------------------------------------------------------

bool TDrawBracket::CanDropOn(TDropSource source, int index) const {
    if (TournamentId == 0 || index < 0 || index > GetHighMatch()) return false;
    // Pool entries enter in the first round; the other sources may end on a box of any round.
    return source != dsPoolList || index < Places() / 2;
}

bool TDrawBracket::DropEntry(int index, bool side1, int id, const QString& text) {
    // Tested before anything changes, so a refused drop leaves the bracket as it was.
    if (EntryStandsElsewhere(id, index, side1)) return false;
    TDrawLabel& box = GetMatchLabel(index);
    const int side = SideOf(side1);
    // A replaced entry takes its result and what it reached with it: the box
    // never shows legs won by somebody else.
    if (const std::optional<TResultChange> replaced = PlanReplace(index, side1, id)) {
        // Must run before the new entry is placed: opposite a bye that entry moves straight into
        // the next match, and clearing afterwards would take it off again.
        ClearLaterMatches(*replaced);
        // Both sides lose their legs, since the opponent's were scored against the replaced entry.
        // Set quietly, so no winner is worked out halfway.
        SetLegsQuietly(box, 0, 0);
        SetLegsQuietly(box, 1, 0);
        box.MatchId = 0;
    }
    SetSide(box, side, id, text);
    AdvanceAgainstBye(*this, box, side, id);
    return true;
}

int TDrawBracket::DroppedEntry(bool fromPool, int entryId, int rrPlayerType) const {
    if (fromPool) return IsRealEntry(entryId) ? entryId : kByeId;
    if (!IsRealEntry(entryId) || Matchtype == 5) return 0;
    // Round-robin kinds: 0 singles, 1 pairs, 2 mixed pairs, 3 teams of four.
    const bool kindsAgree = (Matchtype == 0 && rrPlayerType == 0)
        || (Matchtype >= 1 && Matchtype <= 3 && (rrPlayerType == 1 || rrPlayerType == 2))
        || (Matchtype == 4 && rrPlayerType == 3);
    // Example: a pair of kind 1 dropped on a draw with Matchtype 2 goes in as itself; on a singles
    // draw it goes in as the bye.
    return kindsAgree ? entryId : kByeId;
}

bool TDrawBracket::EntryStandsElsewhere(int entryId, int index, bool side1) const {
    if (!IsRealEntry(entryId)) return false;
    for (int i = 0; i <= GetHighMatch(); ++i) {
        const TDrawLabel& box = GetMatchLabel(i);
        if (box.PlayerId1 != entryId && box.PlayerId2 != entryId) continue;
        // Excuses the box just for the named side: an entry on the lower side of box 3 counts as
        // elsewhere when the upper side of box 3 is asked about.
        if (i == index && box.PlayerId(SideOf(side1)) == entryId) continue;
        return true;
    }
    return false;
}

TPlacements TDrawBracket::DropPoolEntry(int index, bool side1, int entryId) {
    if (!AcceptDrops || index < 0 || index > GetHighMatch()) return {};
    QString text = kByeText;
    if (IsRealEntry(entryId)) {
        text = EntryText(entryId);
        TDrawLabel& box = GetMatchLabel(index);
        // Gives a team match without a format its usual length before the drop's bye and
        // replacement rules run.
        if (Matchtype == 4 && box.BestOfLegs == 0) box.BestOfLegs = FourPersDefaultLegs;
    } else {
        entryId = kByeId;
    }
    return Collect([&] {
        // Noted after DropEntry, so moves past a bye stand before the drop itself in the list.
        if (DropEntry(index, side1, entryId, text)) NotePlacement(index, entryId, side1);
    });
}

TPlacements TDrawBracket::DropRoundRobinEntry(int index, bool side1, int entryId, int rrPlayerType) {
    if (!AcceptDrops || index < 0 || index > GetHighMatch()) return {};
    const int placed = DroppedEntry(false, entryId, rrPlayerType);
    if (placed == 0) return {};
    const QString text = IsBye(placed) ? QString(kByeText) : EntryText(entryId);
    return Collect([&] {
        if (DropEntry(index, side1, placed, text)) NotePlacement(index, placed, side1);
    });
}

TPlacements TDrawBracket::ShowPlayedMatch(int matchId, const TResultChange& change) {
    if (change.Index < 0 || change.Index > GetHighMatch()) return {};
    GetMatchLabel(change.Index).MatchId = matchId;
    // The plan is carried out as given and not worked out again, so the bracket must not change
    // between PlanResult and this call.
    TPlacements placed = ApplyResult(change);
    // Assigning MatchId tells the view nothing, so the box is painted here even when its legs stay
    // the same.
    RepaintBox(change.Index);
    return placed;
}

void TDrawBracket::RepaintBox(int index) {
    if (index >= 0 && index <= GetHighMatch()) BoxRepaint(GetMatchLabel(index), dlWhole);
}
