/*
 * Keeps a draw as a list of match boxes indexed from zero and fills it from stored rows. The draw
 * type fixes the number of boxes; a new type or group count discards them, builds others and tells
 * the attached view. LoadBracket therefore settles type and groups first and places the rows last.
 */
#include "tournament/knockout/DrawBracket.h"

#include <algorithm>

namespace {

[[noreturn]] void ThrowIndex(int index, int high) {
    throw TDrawSheetIndexError(
        QStringLiteral("Match %1 is not on the draw sheet (0 to %2)").arg(index).arg(high).toStdString());
}

} // namespace

TDrawBracket::TDrawBracket() {
    CreateBoxes();
    RoundFormats.Clear();
}

// Set before the members go, so that a CreateBoxes call during teardown builds nothing.
TDrawBracket::~TDrawBracket() { m_destroying = true; }

// Frees the old boxes, so references from GetMatchLabel do not outlive this call. The callbacks
// capture this, which ties the boxes to the bracket's address.
void TDrawBracket::CreateBoxes() {
    if (m_destroying) return;
    m_boxes.clear();
    const int count = DrawBoxes(m_drawType);
    m_boxes.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto box = std::make_unique<TDrawLabel>();
        box->Index = i;
        // A legs change moves the box's winner on; a writer's change is
        // painted by whoever paints the bracket.
        box->OnLegsChanged = [this](TDrawLabel& b) { CheckWinner(b); };
        box->OnRepaint = [this](TDrawLabel& b, TDrawLabelPart part) { BoxRepaint(b, part); };
        m_boxes.push_back(std::move(box));
    }
}

void TDrawBracket::RecreateBoxes() {
    CreateBoxes();
    if (m_view) m_view->BoxesRecreated();
}

// An unknown type is ignored. A known one resets the groups to its default, so a stored group
// count has to be set afterwards.
void TDrawBracket::SetDrawType(TDrawType t) {
    if (!IsDrawType(t)) return;
    m_drawType = t;
    m_groups = DrawDefaultGroups(t);
    RecreateBoxes();
}

void TDrawBracket::SetGroups(int groups) {
    // A group holds at least one first-round match.
    groups = std::clamp(groups, 1, Places() / 2);
    // An unchanged count must not rebuild, since that would lose the placed matches.
    if (groups == m_groups) return;
    m_groups = groups;
    RecreateBoxes();
}

TDrawLabel& TDrawBracket::GetMatchLabel(int index) {
    if (index < 0 || index > GetHighMatch()) ThrowIndex(index, GetHighMatch());
    return *m_boxes[static_cast<size_t>(index)];
}

const TDrawLabel& TDrawBracket::GetMatchLabel(int index) const {
    return const_cast<TDrawBracket*>(this)->GetMatchLabel(index);
}

void TDrawBracket::SetMatchId(int index, int matchId) { GetMatchLabel(index).MatchId = matchId; }

// Unlike RecreateBoxes this keeps the box objects, so references to them and their callbacks stay
// valid.
void TDrawBracket::ClearMatches() {
    for (auto& box : m_boxes) box->ClearMatch();
}

// ---- filling from the store -------------------------------------------------------------

void PlaceStoredRows(TDrawBracket& bracket, const std::vector<TDrawRow>& rows, bool singles,
                     const std::function<void(int done)>& placed) {
    // The earlier value is put back at the end, so a caller that had already set Loading still
    // finds it set.
    const bool wasLoading = bracket.Loading;
    bracket.Loading = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TDrawRow& r = rows[i];
        if (singles)
            bracket.PlacePlayerRec(r.Player, r.PlayerId, r.MatchNum, r.Upper, r.LegsWon, r.MatchId, false);
        else
            bracket.PlacePlayer(r.PlayerId, r.MatchNum, r.Upper, r.LegsWon, r.MatchId, false);
        // Board and time from the first row of each match: a match left with
        // its lower row only still shows them.
        const bool firstOfMatch = i == 0 || rows[i - 1].MatchNum != r.MatchNum;
        // GetMatchLabel throws for a number outside the draw, so such a row sets no board or time
        // here.
        if (firstOfMatch && r.MatchNum >= 0 && r.MatchNum <= bracket.GetHighMatch()) {
            TDrawLabel& box = bracket.GetMatchLabel(r.MatchNum);
            box.SetBoard(r.Board);
            box.SetTime(r.BTime);
        }
        if (placed) placed(static_cast<int>(i) + 1);
    }
    bracket.Loading = wasLoading;
}

std::unique_ptr<TDrawBracket> LoadBracket(const TStoredDrawRows& draw, std::shared_ptr<TDrawEntryReader> reader,
                                          int singlesName, int pairsName) {
    auto bracket = std::make_unique<TDrawBracket>();
    bracket->Reader = std::move(reader);
    bracket->SetDrawType(draw.DrawType);
    // Has to follow SetDrawType, which overwrites the groups, and come before the rows, which a
    // rebuild would drop.
    bracket->SetGroups(std::max(1, draw.Groups));
    bracket->Playertype = draw.Playertype;
    bracket->Matchtype = draw.Matchtype;
    bracket->Singlesname = singlesName;
    bracket->Pairsname = pairsName;
    bracket->RoundFormats = draw.RoundFormats;
    bracket->ApplyRoundFormats();
    bracket->TournamentId = draw.TournamentId;
    const bool singles = bracket->Matchtype == 0;
    PlaceStoredRows(*bracket, draw.Rows, singles);
    return bracket;
}
