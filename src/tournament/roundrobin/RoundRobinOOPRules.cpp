/*
 * Holds the matches of a group in playing order, takes in their results and counts the totals that
 * the standings read. Two parallel lists carry the left and right side of each match: index i in
 * both is grid row i + 1, and the right side repeats the left result with the legs swapped, so an
 * insert, move, removal or result has to touch both. Matches come from FillOrderOfPlay or one by
 * one from AddMatch; results arrive by player pair, by typing or as stored results, and the
 * matching cells are then rewritten. Callbacks hand changes and requests to the owner.
 */
#include "tournament/roundrobin/RoundRobinOOPRules.h"

#include "data/base/drtUtils_Boxes.h"
#include "platform/KsmPrompter.h"
#include "tournament/roundrobin/RoundRobinFixtures.h"

#include <algorithm>
#include <memory>

TRoundRobinOOPRules::TRoundRobinOOPRules() {
    SetColCount(colCount);
    SetRowCount(2);
    SetColWidth(colMatches, 228);
    SetColWidth(colRes, 26);
    SetColWidth(colRound, 32);
    SetColumnHeaders({QStringLiteral("Matches"), QStringLiteral("Res"), QStringLiteral("Round")});
    // With no match yet this leaves one placeholder row. Hooks called from a constructor do not
    // reach overrides in a derived class.
    WriteAllRows();
}

TRoundRobinOOPRules::~TRoundRobinOOPRules() {
    if (m_standings) m_standings->m_oop = nullptr;
}

// The fallback serves only an unlinked grid; with standings linked, an unknown id gives an empty
// name.
QString TRoundRobinOOPRules::NameOf(int AId, const QString& fallback) const {
    if (!m_standings) return fallback;
    const int i = m_standings->IndexOfPlayerId(AId);
    return i >= 0 ? m_standings->PlayersList()[i].Name : QString();
}

void TRoundRobinOOPRules::WriteRow(int ARow) {
    // Both sides share one cell, split by a line break, and the legs are read from the left side:
    // 5-3 becomes 5 above 3.
    if (IsMatchRow(ARow)) {
        const TMatchEntry& l = m_left[ARow - 1];
        const TMatchEntry& r = m_right[ARow - 1];
        SetCells(colMatches, ARow, l.Name + QStringLiteral("\r\n") + r.Name);
        SetCells(colRes, ARow, QStringLiteral("%1\r\n%2").arg(l.Match.FResult.FLegsFor).arg(l.Match.FResult.FLegsAgainst));
        SetCellInt(colRound, ARow, l.Match.FRound);
    } else {
        SetCells(colMatches, ARow, QString());
        SetCells(colRes, ARow, QStringLiteral("0\r\n0"));
        SetCells(colRound, ARow, QStringLiteral("1"));
    }
}

void TRoundRobinOOPRules::WriteAllRows() {
    SetRowCount(std::max(2, MatchCount() + 1));
    for (int r = 1; r < RowCount(); ++r)
        WriteRow(r);
}

void TRoundRobinOOPRules::FillOrderOfPlay() {
    // Leaves the existing matches alone when there are too few players to pair.
    if (!m_standings || m_standings->PlayerCount() < 2) return;
    SetRowCount(2);
    m_left.clear();
    m_right.clear();
    // Pairing number n is the player at place n of the standings as they are now, so dealing again
    // after a new sort can give other pairings.
    const QList<TMultiPlayer>& players = m_standings->PlayersList();
    const std::vector<TFixtureRound> table = RoundRobinPairings(static_cast<int>(players.size()));
    int m = 0;
    for (int p = 1; p <= Rounds(); ++p) {
        for (const auto& round : table) {
            for (const auto& [first, second] : round) {
                if (second == RRRestingPlayer || first == second) continue;
                // Sides swap with each round: the pair 1-2 is dealt as 2 v 1 in round 1 and as 1 v
                // 2 in round 2.
                const int leftNo = p % 2 == 1 ? second : first;
                const int rightNo = p % 2 == 1 ? first : second;
                const TMultiPlayer& lp = players[leftNo - 1];
                const TMultiPlayer& rp = players[rightNo - 1];
                ++m;
                TMatchEntry l{lp.Name, {}};
                l.Match.FPlayerId = lp.Player.FPlayerId;
                l.Match.FRound = p;
                l.Match.FResult = {rp.Player.FPlayerId, 0, 0, m, p};
                TMatchEntry r{rp.Name, {}};
                r.Match.FPlayerId = rp.Player.FPlayerId;
                r.Match.FRound = p;
                r.Match.FResult = {lp.Player.FPlayerId, 0, 0, m, p};
                m_left.append(l);
                m_right.append(r);
            }
        }
    }
    WriteAllRows();
    if (OnShowPlayers) OnShowPlayers(*this, m_left, m_right, Group, RoundRobinId);
}

// Takes both sides as given, so the caller must supply mirrored results; the returned count is
// also the new match's row.
int TRoundRobinOOPRules::AddMatch(const TMatches& Left, const TMatches& Right) {
    m_left.append({NameOf(Left.FPlayerId, QStringLiteral("Left")), Left});
    m_right.append({NameOf(Right.FPlayerId, QStringLiteral("Right")), Right});
    WriteAllRows();
    return MatchCount();
}

// A row holds its match in one orientation only, so both are tried, and the first hit in the round
// wins. ATurned is written only on a hit; 0 means no such match.
int TRoundRobinOOPRules::FindMatchRow(int APlayer, int AOpponent, int ARound, bool& ATurned) const {
    for (int i = 0; i < MatchCount(); ++i) {
        const TMatches& l = m_left[i].Match;
        const TMatches& r = m_right[i].Match;
        if (l.FRound != ARound) continue;
        const bool straight = l.FPlayerId == APlayer && r.FPlayerId == AOpponent;
        const bool turned = l.FPlayerId == AOpponent && r.FPlayerId == APlayer;
        if (!straight && !turned) continue;
        ATurned = turned;
        return i + 1;
    }
    return 0;
}

int TRoundRobinOOPRules::SetMatchResult(int& APlayer, int& AOpponent, int ARound, int APlayerLegs,
                                        int AOpponentLegs) {
    bool turned = false;
    const int row = FindMatchRow(APlayer, AOpponent, ARound, turned);
    if (row <= 0) return 0;
    TMatches& l = m_left[row - 1].Match;
    TMatches& r = m_right[row - 1].Match;
    // Stored as 7 v 3 and called for players 3 and 7 with legs 5 and 2, the match is turned: the
    // left side gets 2-5 and the right 5-2.
    l.FResult.FLegsFor = turned ? AOpponentLegs : APlayerLegs;
    l.FResult.FLegsAgainst = turned ? APlayerLegs : AOpponentLegs;
    r.FResult.FLegsFor = l.FResult.FLegsAgainst;
    r.FResult.FLegsAgainst = l.FResult.FLegsFor;
    // The caller's ids come back in left, right order, which the legs passed to OnEditResult
    // follow too. The standings are not refreshed here.
    APlayer = l.FPlayerId;
    AOpponent = r.FPlayerId;
    WriteRow(row);
    if (OnEditResult) OnEditResult(*this, row, APlayer, AOpponent, l.FResult.FLegsFor, l.FResult.FLegsAgainst, ARound);
    return row;
}

void TRoundRobinOOPRules::SetMatchId(int AMatchId, int ARow) {
    if (!IsMatchRow(ARow)) return;
    m_left[ARow - 1].Match.FMatchId = AMatchId;
    m_right[ARow - 1].Match.FMatchId = AMatchId;
    CellsChanged();
}

bool TRoundRobinOOPRules::HasMatchId(int AMatchId) const {
    // 0 is "no match yet", carried by every match not started.
    if (AMatchId <= 0) return false;
    return std::any_of(m_left.begin(), m_left.end(),
                       [AMatchId](const TMatchEntry& e) { return e.Match.FMatchId == AMatchId; });
}

void TRoundRobinOOPRules::RemovePlayerMatches(int AId) {
    // Backwards, so a removal does not shift entries still to be checked.
    for (int i = MatchCount() - 1; i >= 0; --i) {
        if (m_left[i].Match.FPlayerId == AId || m_right[i].Match.FPlayerId == AId) {
            m_left.removeAt(i);
            m_right.removeAt(i);
        }
    }
    WriteAllRows();
}

void TRoundRobinOOPRules::ClearMatches() {
    m_left.clear();
    m_right.clear();
    WriteAllRows();
}

const TMatches* TRoundRobinOOPRules::GetMatch(int Index, QString& ALeft, QString& ARight) const {
    if (!IsMatchRow(Index)) {
        ALeft.clear();
        ARight.clear();
        return nullptr;
    }
    ALeft = m_left[Index - 1].Name;
    ARight = m_right[Index - 1].Name;
    // Points into the list itself, so it must not be kept across a change of the matches.
    return &m_left[Index - 1].Match;
}

TMatchstats TRoundRobinOOPRules::GetPlayerStats(int AId) const {
    TMatchstats s;
    s.FPlayerId = AId;
    for (int i = 0; i < MatchCount(); ++i) {
        const TMatches& l = m_left[i].Match;
        const TMatches& r = m_right[i].Match;
        const TMatchresult* mine = nullptr;
        if (l.FPlayerId == AId && !IsBye(r.FPlayerId))
            mine = &l.FResult;
        else if (r.FPlayerId == AId && !IsBye(l.FPlayerId))
            mine = &r.FResult;
        // Legs of 0-0 mean not played, so such a match is never counted as a draw.
        if (!mine || mine->FLegsFor + mine->FLegsAgainst <= 0) continue;
        ++s.FPlayed;
        if (mine->FLegsFor == mine->FLegsAgainst) ++s.FDrawn;
        if (mine->FLegsAgainst < mine->FLegsFor) ++s.FWon;
        if (mine->FLegsFor < mine->FLegsAgainst) ++s.FLost;
        s.FLegsFor += mine->FLegsFor;
        s.FLegsAgainst += mine->FLegsAgainst;
    }
    // Results of 5-3, 4-4 and 2-5 give 11 legs against 12, a difference of -1, and with 2 and 1
    // points a total of 3. Without linked standings the points stay 0.
    s.FLegDiff = s.FLegsFor - s.FLegsAgainst;
    if (m_standings) s.FPoints = s.FWon * m_standings->WonPoints + s.FDrawn * m_standings->DrawPoints;
    return s;
}

TMatchstats TRoundRobinOOPRules::GetHeadToHead(int AId1, int AId2) const {
    TMatchstats s;
    s.FPlayerId = AId1;
    for (int i = 0; i < MatchCount(); ++i) {
        const TMatches& l = m_left[i].Match;
        const TMatches& r = m_right[i].Match;
        int legs1 = 0, legs2 = 0;
        if (l.FPlayerId == AId1 && r.FPlayerId == AId2) {
            legs1 = l.FResult.FLegsFor;
            legs2 = l.FResult.FLegsAgainst;
        } else if (l.FPlayerId == AId2 && r.FPlayerId == AId1) {
            legs1 = r.FResult.FLegsFor;
            legs2 = r.FResult.FLegsAgainst;
        } else {
            continue;
        }
        // Counts meetings, not legs: 5-3, 2-5 and 5-4 give 2 to 1. A level or unplayed meeting
        // counts for neither.
        if (legs1 > legs2) ++s.FLegsFor;
        if (legs2 > legs1) ++s.FLegsAgainst;
    }
    return s;
}

// Both arguments must be valid match rows, which both callers here check. Only the rows from one
// to the other change, so only these are rewritten.
void TRoundRobinOOPRules::MoveRowTo(int AFrom, int ATo) {
    m_left.move(AFrom - 1, ATo - 1);
    m_right.move(AFrom - 1, ATo - 1);
    for (int r = std::min(AFrom, ATo); r <= std::max(AFrom, ATo); ++r)
        WriteRow(r);
}

int TRoundRobinOOPRules::FirstFreeSlotBefore(int ARow) const {
    if (!IsMatchRow(ARow)) return 0;
    const int round = m_left[ARow - 1].Match.FRound;
    for (int r = 1; r < ARow; ++r) {
        const TMatches& l = m_left[r - 1].Match;
        if (l.FRound == round && l.FResult.FLegsFor == 0 && l.FResult.FLegsAgainst == 0) return r;
    }
    return ARow;
}

// Returns the new row, ARow itself when nothing earlier is free but it or a later match of the
// round is, 0 when the round has no free match or the row is invalid, or -1 when the owner's
// callback returns false. With row 1 played and rows 2 to 4 unplayed in one round, row 4 goes to 2
// and the old rows 2 and 3 become 3 and 4.
int TRoundRobinOOPRules::MoveToFirstFreeSlot(int ARow) {
    if (!IsMatchRow(ARow)) return 0;
    const int r = FirstFreeSlotBefore(ARow);
    if (r == ARow) {
        // No earlier free match: the row stays, or its round has none free at all.
        const TMatches& l = m_left[ARow - 1].Match;
        for (int later = ARow; later <= MatchCount(); ++later) {
            const TMatches& m = m_left[later - 1].Match;
            if (m.FRound == l.FRound && m.FResult.FLegsFor == 0 && m.FResult.FLegsAgainst == 0) return ARow;
        }
        return 0;
    }
    MoveRowTo(ARow, r);
    if (OnRowMoved &&
        !OnRowMoved(*this, RoundRobinId, ARow, r, Group, m_left[r - 1].Match.FPlayerId, m_right[r - 1].Match.FPlayerId))
        return -1;
    return r;
}

bool TRoundRobinOOPRules::MoveMatch(int AFrom, int ATo) {
    if (!IsMatchRow(AFrom) || !IsMatchRow(ATo) || AFrom == ATo) return false;
    if (m_left[AFrom - 1].Match.FRound != m_left[ATo - 1].Match.FRound) {
        ShowMessage(QStringLiteral("Aborted: Source and destination round is not equal !"));
        return false;
    }
    MoveRowTo(AFrom, ATo);
    return !OnRowMoved || OnRowMoved(*this, RoundRobinId, AFrom, ATo, Group, m_left[ATo - 1].Match.FPlayerId,
                                     m_right[ATo - 1].Match.FPlayerId);
}

// Changes nothing itself: the owner gets the match id with the round of the row it was dropped on.
void TRoundRobinOOPRules::DropFromMatchLog(int AMatchId, int ATo) {
    if (!IsMatchRow(ATo) || AMatchId <= 0) return;
    if (OnDropFromMatchLog) OnDropFromMatchLog(*this, AMatchId, m_left[ATo - 1].Match.FRound);
}

bool TRoundRobinOOPRules::CanEditResult(int ARow) const {
    return IsMatchRow(ARow) && !IsBye(m_left[ARow - 1].Match.FPlayerId) &&
           !IsBye(m_right[ARow - 1].Match.FPlayerId);
}

void TRoundRobinOOPRules::EnterResult(int ARow, int ALeftLegs, int ARightLegs) {
    if (!CanEditResult(ARow)) return;
    // When set, this handler takes over completely: nothing is stored or refreshed here.
    if (OnTypedResult) {
        OnTypedResult(*this, ARow, ALeftLegs, ARightLegs);
        return;
    }
    TMatches& l = m_left[ARow - 1].Match;
    TMatches& r = m_right[ARow - 1].Match;
    l.FResult.FLegsFor = ALeftLegs;
    l.FResult.FLegsAgainst = ARightLegs;
    r.FResult.FLegsFor = ARightLegs;
    r.FResult.FLegsAgainst = ALeftLegs;
    WriteRow(ARow);
    if (OnEditResult) OnEditResult(*this, ARow, l.FPlayerId, r.FPlayerId, ALeftLegs, ARightLegs, l.FRound);
    // Last, because the standings are counted from the legs stored above.
    if (m_standings) m_standings->RefreshStandings();
}

// Unlike EnterResult, this neither fires OnEditResult nor refreshes the standings, so the totals
// shown there stay as they were until RefreshStandings runs.
void TRoundRobinOOPRules::ShowStoredResult(int ARow, int ALeftLegs, int ARightLegs, int AMatchId) {
    if (!IsMatchRow(ARow)) return;
    TMatches& l = m_left[ARow - 1].Match;
    TMatches& r = m_right[ARow - 1].Match;
    l.FResult.FLegsFor = r.FResult.FLegsAgainst = ALeftLegs;
    l.FResult.FLegsAgainst = r.FResult.FLegsFor = ARightLegs;
    const bool linked = l.FMatchId != AMatchId;
    l.FMatchId = r.FMatchId = AMatchId;
    WriteRow(ARow);
    if (linked) CellsChanged();  // the row's colour follows its match
}

QString TRoundRobinOOPRules::MatchText(int ARow) const {
    if (!IsMatchRow(ARow)) return {};
    return m_left[ARow - 1].Name + QStringLiteral(" v ") + m_right[ARow - 1].Name;
}

TMatchSearch TRoundRobinOOPRules::FindMatches(const QString& AText) const {
    TMatchSearch found;
    const QString text = AText.trimmed();
    if (text.isEmpty()) return found;
    // The text was trimmed first, so "ann v " is searched as the single name "ann v"; parts after
    // the second are ignored.
    const QStringList parts = text.split(QStringLiteral(" v "));
    for (int row = 1; row <= MatchCount(); ++row) {
        const QString l = m_left[row - 1].Name.toLower();
        const QString r = m_right[row - 1].Name.toLower();
        if (parts.size() == 1) {
            const QString name = text.toLower();
            if (!l.contains(name) && !r.contains(name)) continue;
            found.Lines << name + QStringLiteral(" found in line ") + QString::number(row);
        } else {
            const QString a = parts[0].trimmed().toLower();
            const QString b = parts[1].trimmed().toLower();
            // Sides may come in either order: "ann v bob" also finds a row with bob on the left.
            if (!(l.contains(a) && r.contains(b)) && !(l.contains(b) && r.contains(a))) continue;
            found.Lines << text + QStringLiteral(" found in line ") + QString::number(row);
        }
        found.Rows << row;
    }
    return found;
}

void TRoundRobinOOPRules::RunSearch() {
    if (MatchCount() == 0) return;
    QString value;
    if (!ksm::prompter().inputText(QStringLiteral("Search..."),
                                   QStringLiteral("Search name(s) - Separate by \" v \""), value, 0, false))
        return;
    const TMatchSearch found = FindMatches(value);
    if (found.Rows.isEmpty()) {
        ShowMessage(QStringLiteral("Not found!"));
        return;
    }
    for (int row : found.Rows)
        SelectRow(row);
    ShowMessage(found.Lines.join(QChar('\n')));
}

void TRoundRobinOOPRules::MoveSelectedMatchUp(int ARow) {
    if (ARow <= 1 || !IsMatchRow(ARow)) return;
    // Read before the move, since ARow may hold another match afterwards.
    const QString text = MatchText(ARow);
    const int to = MoveToFirstFreeSlot(ARow);
    if (to < 0) return;  // refused: the owner has told why
    ShowMessage(text + QStringLiteral(" moved to row ") + QString::number(to));
}

void TRoundRobinOOPRules::StartSelectedMatch(int ARow) {
    // No match state changes here; the owner gets the ids, round and caption through the callback.
    if (!IsMatchRow(ARow) || !OnStartAMatch) return;
    OnStartAMatch(*this, ARow, m_left[ARow - 1].Match.FPlayerId, m_right[ARow - 1].Match.FPlayerId,
                  m_left[ARow - 1].Match.FRound, MatchText(ARow));
}
