/*
 * Keeps one side's scoring of a darts match: its rows of score and points left, the counts of leg,
 * set and match, and the rules that end each of them. EnterScore takes a new visit or the
 * correction of a row, checks it, counts it through CountVisit and, when 0 points are left, asks
 * for the darts used and hands over to LegWon. LegWon tests set and match, raises the callbacks
 * and starts the next leg on this grid and its opponent, whose counts the tests also read. TUndo
 * snapshots take entries back, TBackupRec snapshots save and restore the grid.
 */
#include "match/ScGridRules.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Text.h"
#include "match/KmMessages.h"
#include "match/KsmVisitAverage.h"
#include "match/ScGridText.h"
#include "match/drtRules.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmRound.h"

#include <algorithm>
#include <utility>
#include <cmath>

namespace {

const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
// A restored record never asks for more rows than this (a damaged row count
// must not allocate without bound).
constexpr int kMaxRows = 10000;
// Restored counts and points stay below these (far above any match), so sums
// of two of them and a visit on top never overflow.
constexpr int kMaxCount = 1000000;
constexpr int kMaxPoints = 1000000;
// Two totals at this bound add up to 2,000,000,000, which a 32-bit int still holds.
constexpr int kMaxTotal = 1000000000;

} // namespace

// ResetMatch has to come first, because NewLeg takes PointsLeft from the StartPoints it sets.
TScoreGridRules::TScoreGridRules() {
    ResetMatch();
    NewLeg();
}

// The opponent link is a plain pointer, so both ends are cut here: grids that name this one as
// opponent get null, and the own opponent forgets this grid as a referrer.
TScoreGridRules::~TScoreGridRules() {
    for (TScoreGridRules* r : m_referrers)
        if (r->m_opponent == this) r->m_opponent = nullptr;
    if (m_opponent) m_opponent->m_referrers.removeAll(this);
}

// ---- messages ---------------------------------------------------------------

void TScoreGridRules::dispatchMessage(ksm::WindowMessage& m) {
    switch (m.msg) {
    case KM_ENTERSCORE:
        // The parameter is limited before it is narrowed to int, so a huge value cannot wrap into
        // a plausible score.
        PostScoreToInput(static_cast<int>(std::clamp<ksm::MsgParam>(m.lParam, -99999, 99999)));
        m.handled = true;
        break;
    case KM_DARTSCHOICE:
        // An answer counts only while the question is up. At other times the message is marked
        // handled and otherwise ignored, so it cannot answer a later question.
        if (m_dartsDialogShowing) {
            // Anything outside 1 to 3 becomes 4, which AskCheckoutDarts turns into a cancel.
            m_pendingDarts = (m.lParam >= 1 && m.lParam <= 3) ? static_cast<int>(m.lParam) : 4;
            CloseDartsDialog();
        }
        m.handled = true;
        break;
    default: break;
    }
}

// ---- properties -------------------------------------------------------------

void TScoreGridRules::SetGameFormat(int v) {
    // Setting the same format again changes nothing, so it cannot refill the points of a running
    // leg. A different value puts PointsLeft back to the full start score but leaves rows and
    // counts alone.
    if (v == m_gameFormat) return;
    m_gameFormat = v;
    StartPoints = v;
    PointsLeft = v;
}

void TScoreGridRules::SetPlayerName(const QString& v) {
    if (v == m_playerName) return;
    m_playerName = v;
    ApplyLabel(glPlayer, m_playerName);
}

void TScoreGridRules::SetShow3dartAverage(bool v) {
    m_show3dartAverage = v;
    ApplyLabel(glAverage, LabelCaption(glAverage));
}

void TScoreGridRules::SetAlignment(Qt::Alignment v) {
    if (v == m_alignment) return;
    m_alignment = v;
    Repaint();
}

void TScoreGridRules::SetVertAlignment(TVAlignMent v) {
    if (v == m_vertAlignment) return;
    m_vertAlignment = v;
    Repaint();
}

// The link goes one way: this grid enters itself in the referrers of g, while g's own opponent
// stays as it was. A pair of grids needs the call on both.
void TScoreGridRules::SetOpponentGrid(TScoreGridRules* g) {
    if (g == m_opponent) return;
    if (m_opponent) m_opponent->m_referrers.removeAll(this);
    m_opponent = g;
    if (g) g->m_referrers.append(this);
}

void TScoreGridRules::SetVisibleRows(int v) {
    if (v < 1) return;
    m_visibleRows = v;
    // As many rows as are shown, or as the leg's visits fill: the empty rows
    // a larger number of visible rows added go again, so fewer rows shown
    // leave no scroll bar over rows that hold nothing.
    int used = 0;
    // Looks from the bottom for the last row with text. With 4 rows asked for and row index 5
    // filled, used is 6 and 6 rows remain.
    for (int r = RowCount() - 1; r >= 0 && used == 0; --r)
        if (!Cells(0, r).isEmpty() || !Cells(1, r).isEmpty()) used = r + 1;
    SetRowCount(std::max(v, used));
    LayoutChanged();
}

void TScoreGridRules::SetScoreColor(const QColor& c) {
    // A white score would vanish on the white cells: it is painted red.
    m_scoreColor = (c == kWhite) ? kRed : c;
    Repaint();
}

void TScoreGridRules::SetLeftColor(const QColor& c) {
    m_leftColor = c;
    Repaint();
}

void TScoreGridRules::SetDividerColor(const QColor& c) {
    m_dividerColor = c;
    Repaint();
}

void TScoreGridRules::SetMaxColor(const QColor& c) {
    m_maxColor = c;
    Repaint();
}

void TScoreGridRules::SetShowDivider(bool v) {
    m_showDivider = v;
    Repaint();
}

void TScoreGridRules::SetMaxValueFrom(int v) {
    m_maxValueFrom = v;
    Repaint();
}

// ---- cells ------------------------------------------------------------------

void TScoreGridRules::SetRowCount(int n) {
    n = std::clamp(n, 0, kMaxRows);
    if (n == RowCount()) return;
    // The cells lie row by row, two to a row: the score at row * 2, the points left at row * 2 +
    // 1. Resizing at the end therefore keeps the rows above.
    m_cells.resize(static_cast<qsizetype>(n) * 2);
    if (m_row >= n) m_row = std::max(0, n - 1);
    RowCountChanged(true);
}

// A place outside the grid reads as an empty cell, so callers may probe rows without checking the
// count first.
QString TScoreGridRules::Cells(int ACol, int ARow) const {
    if (ACol < 0 || ACol > 1 || ARow < 0 || ARow >= RowCount()) return {};
    return m_cells[static_cast<qsizetype>(ARow) * 2 + ACol];
}

// Writes without reporting the change. Whoever uses it must repaint afterwards, as ApplyUndo does.
void TScoreGridRules::SetCellsQuiet(int ACol, int ARow, const QString& text) {
    if (ACol < 0 || ACol > 1 || ARow < 0 || ARow >= RowCount()) return;
    m_cells[static_cast<qsizetype>(ARow) * 2 + ACol] = text;
}

void TScoreGridRules::SetCells(int ACol, int ARow, const QString& text) {
    SetCellsQuiet(ACol, ARow, text);
    CellChanged(ACol, ARow);
}

// The place is held within the grid, and a grid without rows gets row 0. Note the order of the
// parameters: row first, unlike Cells.
void TScoreGridRules::SetCurrentCell(int ARow, int ACol) {
    m_row = std::clamp(ARow, 0, std::max(0, RowCount() - 1));
    m_col = std::clamp(ACol, 0, 1);
    CurrentCellChanged();
}

void TScoreGridRules::ClearCells() {
    for (QString& c : m_cells) c.clear();
}

// Text that is no number, an empty cell included, counts as 0. Callers that must tell an empty row
// from a score of 0 test the text itself.
int TScoreGridRules::CellValue(int ACol, int ARow) const {
    bool ok = false;
    const int v = Cells(ACol, ARow).toInt(&ok);
    // A cell of a damaged snapshot holds any number: kept within what points
    // can be, so sums over the rows cannot overflow.
    return ok ? std::clamp(v, -kMaxPoints, kMaxPoints) : 0;
}

int TScoreGridRules::LastScore() const {
    for (int r = RowCount() - 1; r >= 0; --r)
        if (!Cells(0, r).isEmpty()) return CellValue(0, r);
    // -1 tells a leg without visits from one whose last visit scored 0.
    return -1;
}

// ---- match and leg start ----------------------------------------------------

void TScoreGridRules::ResetMatch() {
    // Resets the match's values only: rows, PointsLeft and the other figures of the leg need a
    // NewLeg after it. The opponent link, colours and class bounds stay.
    m_gameFormat = 501;
    StartPoints = 501;
    GameType = gtLegMatch;
    MatchType = mtSingles;
    m_playerName = QStringLiteral("Player");
    PlayerCountry.clear();
    PlayerId = TotalPoints = TotalDarts = LegsWon = SetsWon = 0;
    SetActive = TieBreak = SetOver = MatchOver = false;
    BestOfLegs = BestOfSets = HighestOutshot = BestLeg = TonPlus = Maximums = Tons = 0;
    GameShot = false;
    MatchId = LegNum = ScoresEntered = 0;
    PairPlayer1 = PairPlayer2 = 0;
    TeamPlayer1 = TeamPlayer2 = TeamPlayer3 = TeamPlayer4 = TeamPlayer5 = 0;
    TeamId = 0;
    m_pendingDarts.reset();
}

void TScoreGridRules::ResetAll() {
    ResetMatch();
    NewLeg();
}

void TScoreGridRules::NewLeg() {
    // Clearing comes before resizing, so rows that a long leg added disappear and no old text
    // survives in those kept. The match totals are not touched.
    ClearCells();
    m_cells.resize(static_cast<qsizetype>(m_visibleRows) * 2);
    m_row = m_col = 0;
    RowCountChanged(false);
    CurrentPos = TotalInLeg = DartsUsed = 0;
    PointsLeft = StartPoints;
    CurrentCellChanged();
    UpdateLabels();
}

// ---- legality ---------------------------------------------------------------

bool TScoreGridRules::IsLegalScore(int AScore) const { return IsValidScore(AScore, true); }

// The silent flag is turned round on its way to IsValidOutshot.
bool TScoreGridRules::IsLegalOutshot(int AValue, bool ASilent) const { return IsValidOutshot(AValue, !ASilent); }

// The fewest darts that check out v: 40 takes 1 (a double), 39 takes 2, 50 takes 1 (the bull), 99
// takes 3. 4 means no checkout with three darts, as for 159, 169 or anything above 170.
int TScoreGridRules::MinCheckoutDarts(int v) {
    if (v < 41) return v % 2 == 0 ? 1 : 2;
    if (v == 50) return 1;
    if (v <= 98 || v == 100 || v == 101 || v == 104 || v == 107 || v == 110) return 2;
    if (v == 99 || v == 102 || v == 103 || v == 105 || v == 106 || v == 108 || v == 109 || (v >= 111 && v <= 158) ||
        v == 160 || v == 161 || v == 164 || v == 167 || v == 170)
        return 3;
    return 4;
}

// The darts of a visit that can be thrown at the finishing double: 100 needs 2 darts, so the
// second and the third can go there, giving 2.
int TScoreGridRules::MaxDartsAtDouble(int v) {
    switch (MinCheckoutDarts(v)) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    default: return 4;
    }
}

namespace {

// Points left after a visit that a leg cannot have: below 0, or 1.
bool Busts(qint64 left) { return left < 0 || left == 1; }

} // namespace

// ---- the darts question -----------------------------------------------------

int TScoreGridRules::RunDartsDialog(int minDarts) {
    QStringList buttons;
    // The choice starts at the fewest darts possible. For 100 the buttons are 2 darts, 3 darts and
    // Cancel, so button 0 returns 2 + 0 = 2. Cancel returns 0.
    for (int d = minDarts; d <= 3; ++d)
        buttons << (d == 1 ? QStringLiteral("1 dart") : QStringLiteral("%1 darts").arg(d));
    const int cancel = static_cast<int>(buttons.size());
    buttons << QStringLiteral("Cancel");
    const int b = ksm::prompter().message(ksm::BoxIcon::None, QStringLiteral("Number of darts"),
                                          QStringLiteral("Number of darts"), buttons, cancel, cancel);
    return (b >= 0 && b < cancel) ? minDarts + b : 0;
}

// Returns the darts left over from the visit, not those thrown: 1 dart used gives 2, 3 darts give
// 0. A cancelled question gives -1.
int TScoreGridRules::AskCheckoutDarts(int AOutshot) {
    const int minDarts = MinCheckoutDarts(AOutshot);
    m_pendingDarts.reset();
    // Raised before OnDartsUsedShow, since dispatchMessage accepts an answer only while this flag
    // is set and one may arrive during the callback.
    m_dartsDialogShowing = true;
    if (OnDartsUsedShow) OnDartsUsedShow(*this);
    // An answer that came while the question was being raised needs no dialog.
    int chosen = m_pendingDarts ? 0 : RunDartsDialog(minDarts);
    m_dartsDialogShowing = false;
    // An answer that came by message wins over whatever the dialog returned.
    if (m_pendingDarts) chosen = *m_pendingDarts;
    m_pendingDarts.reset();
    switch (chosen) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 0;
    default: return -1;
    }
}

// ---- visits -----------------------------------------------------------------

void TScoreGridRules::CountVisit(int AScore, int ADarts, int sign) {
    // A sign of 1 counts the visit and -1 takes the same visit back. The score must fall in the
    // same class both times, so the bounds may not change in between.
    PointsLeft -= sign * AScore;
    TotalInLeg += sign * AScore;
    DartsUsed += sign * ADarts;
    TotalPoints += sign * AScore;
    TotalDarts += sign * ADarts;
    // A ton-plus bound of 0 is read as 140, as the stored snapshots do.
    switch (VisitClassOf(AScore, TonValue, TonPlusValue == 0 ? 140 : TonPlusValue, MaximumValue)) {
    case vcTon: Tons += sign; break;
    case vcTonPlus: TonPlus += sign; break;
    case vcMaximum: Maximums += sign; break;
    case vcNone: break;
    }
}

// Lowers only the class counter of the visit. Points, darts and the figures of the leg stay,
// unlike CountVisit with a sign of -1.
void TScoreGridRules::TakeBackVisitClass(int AScore) {
    switch (VisitClassOf(AScore)) {
    case vcTon: --Tons; break;
    case vcTonPlus: --TonPlus; break;
    case vcMaximum: --Maximums; break;
    case vcNone: break;
    }
}

// A row of -1 means a new visit. For any other row the call is a correction, and ADarts and
// ACorrection have no effect, because CorrectRow counts three darts for both the old and the new
// score.
bool TScoreGridRules::EnterScore(int AScore, int ADarts, bool ACorrection, int ARow) {
    if (ARow != -1) return CorrectRow(AScore, ARow);
    return EnterVisit(AScore, ADarts, ACorrection);
}

bool TScoreGridRules::EnterVisit(int AScore, int ADarts, bool ACorrection) {
    // With 40 left, 39 leaves 1 and 41 leaves -1, so both are refused; 40 leaves 0 and must also
    // be a legal outshot. The 64-bit difference keeps an extreme score from overflowing.
    const bool refused = Busts(qint64{PointsLeft} - AScore) || !IsLegalScore(AScore) ||
                         (AScore == PointsLeft && !IsLegalOutshot(AScore, false));
    if (refused) {
        if (OnNoScore) OnNoScore(*this);
        return false;
    }
    TUndo before;
    // Taken before the first change, so that a cancelled checkout question can put everything
    // back.
    SaveUndo(before);
    if (CurrentPos + 1 > RowCount()) SetRowCount(RowCount() + 1);
    SetCurrentCell(CurrentPos, m_col);
    CountVisit(AScore, ADarts, 1);
    if (!ACorrection) ++ScoresEntered;

    if (PointsLeft == 0) {
        // The computer opponent is not asked: its ADarts are counted as given, with none left
        // over.
        const int notUsed = AutoplayOn ? 0 : AskCheckoutDarts(AScore);
        if (notUsed < 0) {
            ApplyUndo(before);
            // ApplyUndo leaves ScoresEntered alone, so it is put back by hand. GameShot is not
            // part of TUndo either and is cleared on the next line.
            ScoresEntered = before.ScoresEntered;
            GameShot = SetOver = MatchOver = false;
            if (OnNoScore) OnNoScore(*this);
            return false;
        }
        // The finishing row is not written yet, hence the false: LegWon writes it at CurrentPos.
        LegWon(AScore, notUsed, false);
        return true;
    }
    // The row's two cells and the current cell report their own change: the
    // rest of the grid stays as it is painted.
    SetRowScore(AScore, PointsLeft, CurrentPos);
    // The position moves on only after the row is written, so both callbacks below already see the
    // row of the next visit.
    ++CurrentPos;
    if (OnScoreEntered) OnScoreEntered(*this, AScore);
    if (OnScoreDone) OnScoreDone(*this, AScore);
    return true;
}

// Counts down again from the start score through the filled rows. From 501 with scores 60 and 100
// the lefts are 441 and 341; after 60 is corrected to 80 they are 421 and 321.
void TScoreGridRules::RecomputeLefts() {
    int left = StartPoints;
    for (int r = 0; r < CurrentPos; ++r) {
        left -= CellValue(0, r);
        SetCells(1, r, QString::number(left));
    }
}

// Corrects the score of a row of the running leg. Every check comes before
// any change, so a refused correction leaves the grid exactly as it was.
bool TScoreGridRules::CorrectRow(int ANew, int ARow) {
    // Only rows before the current position hold visits of this leg; others are refused.
    if (ARow < 0 || ARow >= CurrentPos || Cells(0, ARow).isEmpty()) return false;
    const int old = CellValue(0, ARow);
    // The points left at the end of the leg if the new score replaces the old: 341 left, 60
    // corrected to 80, gives 341 + 60 - 80 = 321.
    const qint64 left = qint64{PointsLeft} + old - ANew;
    if (Busts(left) || !IsLegalScore(ANew)) return false;

    // A correction that brings the leg to 0 ends it with the leg's last visit
    // as the checkout: the corrected score itself when that row is the last.
    const int lastRow = CurrentPos - 1;
    const int outshot = ARow == lastRow ? ANew : CellValue(0, lastRow);
    // The check runs silently because the message below names the outshot, which may come from
    // another row than the corrected one.
    if (left == 0 && !IsLegalOutshot(outshot, true)) {
        ShowMessage(QStringLiteral("%1 is not a legal outshot !").arg(outshot));
        return false;
    }

    TUndo before;
    SaveUndo(before);
    // Taking the old visit back and counting the new one, both with three darts, leaves the dart
    // counts as they were. Points move by the difference and the class counters follow the new
    // score.
    CountVisit(old, 3, -1);
    CountVisit(ANew, 3, 1);
    SetCells(0, ARow, QString::number(ANew));
    RecomputeLefts();

    if (left != 0) {
        UpdateLabels();
        Repaint();
        if (OnScoreEntered) OnScoreEntered(*this, ANew);
        if (OnScoreDone) OnScoreDone(*this, ANew);
        return true;
    }
    const int notUsed = AskCheckoutDarts(outshot);
    if (notUsed < 0) {
        ShowMessage(QStringLiteral(
            "You have chosen to cancel the correction of the score.\nThe score will now reset to old value"));
        // ScoresEntered needs no repair here, as a correction never raises it.
        ApplyUndo(before);
        GameShot = SetOver = MatchOver = false;
        if (OnNoScore) OnNoScore(*this);
        return false;
    }
    // The checkout stays on the last filled row. The true tells LegWon not to write another one at
    // CurrentPos, which is already one row further.
    SetCurrentCell(lastRow, 0);
    LegWon(outshot, notUsed, true);
    return true;
}

void TScoreGridRules::EditScore(int ARow) {
    if (ARow < 0 || ARow >= RowCount() || Cells(0, ARow).isEmpty()) return;
    QString value = Cells(0, ARow);
    if (!ksm::prompter().inputText(QStringLiteral("Edit score"), QStringLiteral("Enter correct score :"), value, 3,
                                   true))
        return;
    value = value.trimmed();
    if (value.isEmpty()) return;
    bool ok = false;
    const int newScore = value.toInt(&ok);
    if (!ok) return;
    const int old = CellValue(0, ARow);
    // CorrectRow makes the same test but refuses without a word, so it is made here first to show
    // the reason. With 20 left, changing 60 to 79 would leave 1.
    if (Busts(qint64{PointsLeft} + old - newScore)) {
        ShowMessage(QStringLiteral("Illegal score !\nScore to high or points left equals to 1"));
        return;
    }
    if (!IsLegalScore(newScore)) return;
    // OnCorrectedScore runs only for an accepted correction. If that correction ended the leg, the
    // grid already stands at the start of the next one by then.
    if (EnterScore(newScore, 3, true, ARow) && OnCorrectedScore) OnCorrectedScore(*this, old, PlayerId, ARow);
}

void TScoreGridRules::SetRowScore(int AScore, int ALeft, int ARow) {
    if (ARow < 0) return;
    // Grows the grid when the row lies past the end, so the two cells below are not dropped as out
    // of range.
    if (ARow >= RowCount()) SetRowCount(ARow + 1);
    SetCells(0, ARow, QString::number(AScore));
    SetCells(1, ARow, QString::number(ALeft));
    SetCurrentCell(ARow, 0);
    UpdateLabels();
}

// ---- legs, sets and match ---------------------------------------------------

int TScoreGridRules::MajorityOf(int n) { return static_cast<int>(ksm::RoundHalfEven(n / 2.0 + 0.5)); }

// Half of n, rounded up: 5 gives 2 + 1 = 3, 4 gives 2 + 0 = 2. 0 or less gives 0.
int TScoreGridRules::LegsToWinOf(int n) {
    if (n <= 0) return 0;
    return n / 2 + n % 2;  // (n + 1) / 2 overflows for the largest n
}

// The number of legs hangs on whether the place of the player type in its enum is even or odd, so
// inserting or moving a type there swaps 25 and 9 for those after it.
int TScoreGridRules::SixNationsFixedLegs(TPlayerType t) { return static_cast<int>(t) % 2 == 0 ? 25 : 9; }

// Without an opponent grid the other side counts as having won nothing.
int TScoreGridRules::OpponentLegsWon() const { return m_opponent ? m_opponent->LegsWon : 0; }

int TScoreGridRules::OpponentSetsWon() const { return m_opponent ? m_opponent->SetsWon : 0; }

// Clears the figures gathered over several legs. DartsUsed and TotalInLeg belong to the leg and
// are reset by NewLeg; legs and sets won stay.
void TScoreGridRules::ResetSetStats() {
    Tons = HighestOutshot = BestLeg = TonPlus = Maximums = TotalDarts = TotalPoints = 0;
}

// Both counts are 0 before either side's labels are redrawn, so neither shows the legs of the
// finished set.
void TScoreGridRules::ResetLegsWon() {
    LegsWon = 0;
    if (m_opponent) m_opponent->LegsWon = 0;
    UpdateLabels();
    if (m_opponent) m_opponent->UpdateLabels();
}

// Only reads, and looks at the match from this side: a win is found on the grid of the winner, so
// the test belongs on the grid that has just won the leg.
bool TScoreGridRules::MatchDecided() const {
    const int oppLegs = OpponentLegsWon();
    switch (GameType) {
    case gtLegMatch: {
        if (BestOfLegs <= 0) return false;
        const int need = LegMatchNeed(BestOfLegs);
        // A tie-break asks for a lead of two as well. With a need of 3, a score of 3-2 goes on and
        // 4-2 ends it.
        if (TieBreak) return LegsWon >= need && LegsWon - oppLegs >= 2;
        return LegsWon == need;
    }
    case gtSetMatch: return BestOfSets > 0 && SetsWon == MajorityOf(BestOfSets);
    case gtTeam: return BestOfLegs > 0 && LegsWon == MajorityOf(BestOfLegs);
    case gtSixNations:
        // Without a best-of, the fixed number of legs is played out whoever leads: 25 legs end at
        // 13-12 as well as at 20-5.
        if (BestOfLegs <= 0) return LegsWon + oppLegs == SixNationsFixedLegs(PlayerType);
        return LegsWon == MajorityOf(BestOfLegs);
    case gtPremier: {
        const int half = PremierHalf(BestOfLegs);
        if (LegsWon == half + 1) return true;
        // A draw needs half of an even best-of each; in an odd one the last leg decides.
        return BestOfLegs % 2 == 0 && LegsWon == half && oppLegs == half;
    }
    case gtCounty:
    case gtSuperLeague:
    // Every game is played, so the sum of both sides counts and not a majority: with 12 games the
    // match ends at 7-5, not at 7-0.
    case gtCelticCup: return BestOfSets > 0 && SetsWon + OpponentSetsWon() == BestOfSets;
    }
    return false;
}

void TScoreGridRules::MatchWonTest() {
    // For the other game types the flag is only ever raised here, so a MatchOver already set
    // stays. The leg match below assigns it in both directions.
    if (GameType != gtLegMatch) {
        if (MatchDecided()) MatchOver = true;
        return;
    }
    if (BestOfLegs <= 0) return;
    MatchOver = MatchDecided();
    // In a best of 10 with tie-break, 5-5 gives a half of 5 and raises the notice, provided the
    // match is not decided.
    const int half = BestOfLegs / 2;
    if (!MatchOver && TieBreak && LegsWon == half && OpponentLegsWon() == half)
        LegEndNotice(QStringLiteral("The score is now %1 all.\nThe match must be won by 2 clear legs !")
                         .arg(CountText(half, QStringLiteral("leg"), QStringLiteral("legs"))));
}

void TScoreGridRules::LegEndNotice(const QString& text) {
    // With the delay on, the text waits in m_legEndAsks until AskLegEndQuestions shows it, so no
    // dialog interrupts the leg end.
    if (DeferLegEndAsks)
        m_legEndAsks << text;
    else
        ShowMessage(text);
}

void TScoreGridRules::TieBreakOffer() {
    if (GameType != gtLegMatch && GameType != gtSetMatch && GameType != gtTeam) return;
    const int oppSets = OpponentSetsWon();
    // Only when the sides are level and a single set remains: a best of 5 at 2-2 fits, as 2 + 2 +
    // 1 = 5.
    if (SetsWon != oppSets || BestOfSets != SetsWon + oppSets + 1) return;
    if (DeferLegEndAsks)
        m_legEndAsks << QString();
    else
        AskTieBreak();
}

bool TScoreGridRules::AskTieBreak() {
    const int b = ksm::prompter().message(ksm::BoxIcon::Question, QStringLiteral("Tie-break"),
                                          QStringLiteral("Enable tie-break ?"),
                                          {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1);
    // The own flag is set before the callback and the opponent's after it. Any answer but the
    // first button counts as a no.
    if (b == 0) {
        TieBreak = true;
        if (OnSetTiebreak) OnSetTiebreak(*this);
        if (m_opponent) m_opponent->TieBreak = true;
        return true;
    }
    if (OnRejectTieBreak) OnRejectTieBreak(*this);
    return false;
}

bool TScoreGridRules::AskLegEndQuestions() {
    // The list is emptied before the first dialog opens, so a call made meanwhile does not ask the
    // same questions again.
    const QStringList asks = std::exchange(m_legEndAsks, {});
    bool turnedOn = false;
    for (const QString& text : asks) {
        if (text.isEmpty())
            turnedOn = AskTieBreak() || turnedOn;
        else
            ShowMessage(text);
    }
    return turnedOn;
}

bool TScoreGridRules::TieBreakQuestionDue() const {
    if (GameType != gtSetMatch || TieBreak || !m_opponent || m_opponent->TieBreak) return false;
    const int oppSets = OpponentSetsWon();
    // True only at the very start of the deciding set. SetsWon above 0 keeps out a best of 1,
    // where 0 + 0 + 1 would fit too. The positions are tested besides the points because a visit
    // of 0 moves the row but leaves TotalInLeg at 0.
    return SetsWon > 0 && SetsWon == oppSets && BestOfSets == SetsWon + oppSets + 1 && LegsWon == 0 && OpponentLegsWon() == 0 &&
           TotalInLeg == 0 && m_opponent->TotalInLeg == 0 && CurrentPos == 0 && m_opponent->CurrentPos == 0;
}

void TScoreGridRules::TieBreakSetTest() {
    const int n = BestOfLegs;
    const int oppLegs = OpponentLegsWon();
    const qint64 played = qint64{LegsWon} + oppLegs;
    // With n = 5, 3-1 wins by two clear legs and 3-2 goes on. If the sides stay within one leg up
    // to 5-5, the eleventh leg (2 * 5 + 1) decides whatever the lead.
    const bool won = (LegsWon >= LegsToWinOf(n) && qint64{LegsWon} - oppLegs >= 2) || played == 2 * qint64{n} + 1;
    if (won) {
        // Winning the tie-break set decides the match; the match end test
        // after the leg end raises OnMatchEnd.
        MatchOver = true;
        SetOver = true;
        if (GameType != gtLegMatch) ++SetsWon;
        ResetLegsWon();
        return;
    }
    if (LegsWon == oppLegs && played == 2 * qint64{n}) LegEndNotice(QStringLiteral("Final leg !"));
}

void TScoreGridRules::SetTest() {
    // A tie-break set is settled by TieBreakSetTest alone; none of the steps below runs for it.
    if (TieBreak) {
        TieBreakSetTest();
        return;
    }
    if (LegsWon != LegsForSet(BestOfLegs)) return;
    // The set is counted first because MatchWonTest reads SetsWon. The legs are cleared last, so
    // the handler of OnSetEnd and the tie-break offer still find the final score of the set.
    ++SetsWon;
    SetOver = true;
    MatchWonTest();
    if (OnSetEnd) OnSetEnd(*this, PlayerId, MatchId);
    TieBreakOffer();
    ResetLegsWon();
}

void TScoreGridRules::MatchEndTest() {
    UpdateLabels();
    if (!MatchDecided()) return;
    MatchOver = true;
    // Called without a test for a handler: LegWon enters this method only when one is set.
    OnMatchEnd(*this, MatchId);
}

// Closes the leg for the side that threw the checkout. The order matters: counts first, then set
// and match tests, then the callbacks that need the finished leg, and only after those the reset
// of both grids.
void TScoreGridRules::LegWon(int AOutshot, int ADartsNotUsed, bool finishingRowWritten) {
    m_legEndAsks.clear();
    // The visit was counted with all its darts, so the unused ones come off again: 3 counted and 2
    // left over make 1. This has to happen before BestLeg compares DartsUsed.
    TotalDarts -= ADartsNotUsed;
    DartsUsed -= ADartsNotUsed;
    if (!finishingRowWritten) SetRowScore(AOutshot, 0, CurrentPos);
    if (OnBeforeLegEnd) OnBeforeLegEnd(*this);

    if (AOutshot > HighestOutshot && IsLegalOutshot(AOutshot, true)) HighestOutshot = AOutshot;
    // A BestLeg of 0 means no leg won yet; otherwise fewer darts are better.
    if (BestLeg == 0 || DartsUsed < BestLeg) BestLeg = DartsUsed;
    GameShot = true;
    ++LegsWon;
    ++LegNum;
    // Both grids carry the same leg number, whoever won.
    if (m_opponent) m_opponent->LegNum = LegNum;

    if (IsSetPlayType(GameType))
        SetTest();
    else
        MatchWonTest();

    if (OnLegEnd) {
        // The snapshots hold the rows of the finished leg but the counts after the tests: where
        // the leg won a set, LegsWon is already 0 in them. Without an opponent, opp keeps its
        // default values.
        TBackupRec own, opp;
        SaveToBackup(*this, own);
        if (m_opponent) SaveToBackup(*m_opponent, opp);
        OnLegEnd(*this, PlayerId, MatchId, DartsUsed, AOutshot, GameFormat(), QDateTime::currentDateTime(), own, opp);
    }
    // Comes before NewLeg, so the match end handler can still read the last leg from the grids.
    if (OnMatchEnd) MatchEndTest();

    if (m_opponent) m_opponent->NewLeg();
    NewLeg();
    Repaint();
    // Both callbacks get the checkout score, but the grid they see is already at the first row of
    // the new leg.
    if (OnScoreEntered) OnScoreEntered(*this, AOutshot);
    if (OnScoreDone) OnScoreDone(*this, AOutshot);

    if (SetOver && IsCountyType(GameType)) {
        const int played = SetsWon + OpponentSetsWon();
        // The figures start afresh for the next game only. After the last one they stay, so the
        // end of the match leaves them readable.
        if (PerSetStats && played < BestOfSets) {
            ResetSetStats();
            if (m_opponent) m_opponent->ResetSetStats();
        }
        if (OnChangeCountyplayer) OnChangeCountyplayer(*this, played);
        SetOver = false;
    }
    // Level with one leg to go: in a best of 9, LegNum is 8 and the score 4-4.
    if (GameType == gtTeam && LegNum == BestOfLegs - 1 && LegsWon == OpponentLegsWon() && OnTeamTieBreak)
        OnTeamTieBreak(*this);
}

// ---- snapshots and undo -----------------------------------------------------

void TScoreGridRules::SaveToBackup(const TScoreGridRules& g, TBackupRec& r) {
    // Copies the settings, identity and counts of a grid into a record. ScoresEntered, SetOver and
    // MatchOver are not among them, so a restore leaves those three as they are. A field added
    // here needs its line in RestoreFromBackup as well.
    r = TBackupRec();
    r.FRowCount = g.RowCount();
    r.FTonColor = QColorToTColor(g.TonColor);
    r.FShowTonColor = g.ShowToncolor;
    r.FTonValue = g.TonValue;
    r.FTonPlusValue = g.TonPlusValue == 0 ? 140 : g.TonPlusValue;
    r.FMaxValue = g.MaximumValue;
    r.FAllowEdit = g.AllowEdit;
    r.FPlayerName = g.PlayerName();
    r.FPlayerNameLen = static_cast<qint32>(r.FPlayerName.size());
    r.FCountry = g.PlayerCountry;
    r.FCountryLen = static_cast<qint32>(r.FCountry.size());
    // The cells go in as one flat list, score and points left by turns, and RestoreFromBackup
    // fills them back in the same order.
    r.GridText = MakeGridText(g.m_cells);
    r.GridTextLen = static_cast<qint32>(r.GridText.size());
    r.FPlayerId = g.PlayerId;
    r.FIsSetActive = g.SetActive;
    r.FBestOfLegs = g.BestOfLegs;
    r.FTieBreak = g.TieBreak;
    r.FBestOfSets = g.BestOfSets;
    r.FTotalPoints = g.TotalPoints;
    r.FTotalDarts = g.TotalDarts;
    r.FLegsWon = g.LegsWon;
    r.FSetsWon = g.SetsWon;
    r.FDartsUsed = g.DartsUsed;
    r.FTotalInLeg = g.TotalInLeg;
    r.FGameFormat = g.GameFormat();
    r.FGameType = g.GameType;
    r.FMatchType = g.MatchType;
    r.FLegStartPoints = g.StartPoints;
    r.FCurrentPos = g.CurrentPos;
    r.FPointsLeft = g.PointsLeft;
    r.FHighestOutshot = g.HighestOutshot;
    r.FBestLeg = g.BestLeg;
    r.FTonPlus = g.TonPlus;
    r.FMaximums = g.Maximums;
    r.FTons = g.Tons;
    r.FGameShot = g.GameShot;
    r.FSaveStats = g.SaveStats;
    // FSide carries the turn to throw, while FScoreside below holds the side of the grid.
    r.FSide = g.MyTurnToThrow;
    r.FScoreside = g.SidePos;
    r.FMatchId = g.MatchId;
    r.FLegNum = g.LegNum;
    r.FStartedMatch = g.StartedMatch;
    r.FPairPlayer1 = g.PairPlayer1;
    r.FPairPlayer2 = g.PairPlayer2;
    r.FTeamPlayer1 = g.TeamPlayer1;
    r.FTeamPlayer2 = g.TeamPlayer2;
    r.FTeamPlayer3 = g.TeamPlayer3;
    r.FTeamPlayer4 = g.TeamPlayer4;
    r.FTeamPlayer5 = g.TeamPlayer5;
    r.FPlayerType = g.PlayerType;
    r.FTeamId = g.TeamId;
}

void TScoreGridRules::RestoreFromBackup(const TBackupRec& r) {
    const QStringList pieces = r.GridTextLen > 0 ? SplitGridText(r.GridText) : QStringList();
    int rows = m_visibleRows;
    if (r.FRowCount > rows) rows = r.FRowCount;
    // Takes the largest of the visible rows, the stored count and the rows the text fills, up to
    // kMaxRows. Two pieces make a row and an odd one opens another: 7 pieces need (7 + 1) / 2 = 4
    // rows.
    rows = std::min(std::max(rows, static_cast<int>((pieces.size() + 1) / 2)), kMaxRows);
    m_cells.fill(QString(), static_cast<qsizetype>(rows) * 2);
    for (qsizetype i = 0; i < pieces.size() && i < m_cells.size(); ++i) m_cells[i] = pieces[i];
    RowCountChanged(false);

    TonColor = TColorToQColor(r.FTonColor);
    ShowToncolor = r.FShowTonColor;
    TonValue = r.FTonValue;
    TonPlusValue = r.FTonPlusValue == 0 ? 140 : r.FTonPlusValue;
    MaximumValue = r.FMaxValue;
    AllowEdit = r.FAllowEdit;
    m_playerName = r.FPlayerName;
    PlayerCountry = r.FCountry;
    PlayerId = r.FPlayerId;
    SetActive = r.FIsSetActive;
    BestOfLegs = r.FBestOfLegs;
    TieBreak = r.FTieBreak;
    BestOfSets = r.FBestOfSets;
    TotalPoints = r.FTotalPoints;
    TotalDarts = r.FTotalDarts;
    LegsWon = r.FLegsWon;
    SetsWon = r.FSetsWon;
    DartsUsed = r.FDartsUsed;
    TotalInLeg = r.FTotalInLeg;
    // Written straight to the field, as SetGameFormat would also overwrite StartPoints and
    // PointsLeft, which have stored values of their own.
    m_gameFormat = r.FGameFormat;
    GameType = r.FGameType;
    MatchType = r.FMatchType;
    StartPoints = r.FLegStartPoints;
    CurrentPos = r.FCurrentPos;
    PointsLeft = r.FPointsLeft;
    HighestOutshot = r.FHighestOutshot;
    BestLeg = r.FBestLeg;
    TonPlus = r.FTonPlus;
    Maximums = r.FMaximums;
    Tons = r.FTons;
    GameShot = r.FGameShot;
    SaveStats = r.FSaveStats;
    MyTurnToThrow = r.FSide;
    SidePos = r.FScoreside;
    MatchId = r.FMatchId;
    LegNum = r.FLegNum;
    StartedMatch = r.FStartedMatch;
    PairPlayer1 = r.FPairPlayer1;
    PairPlayer2 = r.FPairPlayer2;
    TeamPlayer1 = r.FTeamPlayer1;
    TeamPlayer2 = r.FTeamPlayer2;
    TeamPlayer3 = r.FTeamPlayer3;
    TeamPlayer4 = r.FTeamPlayer4;
    TeamPlayer5 = r.FTeamPlayer5;
    PlayerType = r.FPlayerType;
    TeamId = r.FTeamId;

    // Must follow the last field and precede SetCurrentCell, which uses the position limited here.
    ClampRestored(static_cast<int>((pieces.size() + 1) / 2));

    // The position points at the next free row, so the last visit is one above: a position of 3
    // selects row 2.
    SetCurrentCell(std::max(0, CurrentPos - 1), 0);
    Repaint();
    UpdateLabels();
}

// A damaged snapshot must neither freeze the grid (a correction walks the
// rows up to the position) nor overflow on the next visit: the position
// stays within the rows its text holds, the points within the format, every
// count within what a match can reach.
void TScoreGridRules::ClampRestored(int textRows) {
    const auto count = [](int& v) { v = std::clamp(v, 0, kMaxCount); };
    const auto total = [](int& v) { v = std::clamp(v, 0, kMaxTotal); };
    CurrentPos = std::clamp(CurrentPos, 0, std::min(textRows, RowCount()));
    for (int* v : {&LegsWon, &SetsWon, &LegNum, &Tons, &TonPlus, &Maximums, &HighestOutshot, &BestLeg, &BestOfLegs,
                   &BestOfSets, &DartsUsed})
        count(*v);
    total(TotalPoints);
    total(TotalDarts);
    m_gameFormat = std::clamp(m_gameFormat, 0, kMaxPoints);
    // Limited before the two lines below use it as their upper bound; std::clamp is undefined when
    // that bound lies under the lower one.
    StartPoints = std::clamp(StartPoints, 0, kMaxPoints);
    PointsLeft = std::clamp(PointsLeft, 0, StartPoints);
    TotalInLeg = std::clamp(TotalInLeg, 0, StartPoints);
}

void TScoreGridRules::SaveUndo(TUndo& u) const {
    u = TUndo();
    u.RowCount = RowCount();
    u.CurrentPos = CurrentPos;
    u.LegsWon = LegsWon;
    u.SetsWon = SetsWon;
    u.TotalPoints = TotalPoints;
    u.TotalDarts = TotalDarts;
    u.DartsUsed = DartsUsed;
    u.TotalInLeg = TotalInLeg;
    u.PointsLeft = PointsLeft;
    for (int r = 0; r < RowCount(); ++r) {
        // Rows without a score are skipped, and both lists grow together, so entry i of each
        // belongs to the same visit. ApplyUndo writes them back from row 0 without gaps.
        if (Cells(0, r).isEmpty()) continue;
        u.Cells.Score.append(CellValue(0, r));
        u.Cells.Left.append(CellValue(1, r));
    }
    u.Cells.Count = static_cast<qint32>(u.Cells.Score.size());
    u.Tons = Tons;
    u.Maximums = Maximums;
    u.TonPlus = TonPlus;
    u.MyTurnToThrow = MyTurnToThrow;
    u.LegNum = LegNum;
    u.BestLeg = BestLeg;
    u.HighestOutshot = HighestOutshot;
    u.PlayerId = PlayerId;
    u.TeamId = TeamId;
    u.MatchOver = MatchOver;
    u.SetOver = SetOver;
    u.TieBreak = TieBreak;
    // Saved here but not put back by ApplyUndo; its callers decide what becomes of this count.
    u.ScoresEntered = ScoresEntered;
}

void TScoreGridRules::ApplyUndo(const TUndo& u) {
    // The smallest of the three sizes is used, so a count that disagrees with its lists cannot
    // read past either of them.
    const int count = static_cast<int>(std::min({static_cast<qsizetype>(std::max(0, u.Cells.Count)),
                                                 u.Cells.Score.size(), u.Cells.Left.size()}));
    // At least as many rows as are visible now, even if fewer were shown when the snapshot was
    // taken.
    const int rows = std::min(std::max({u.RowCount, count, m_visibleRows}), kMaxRows);
    m_cells.fill(QString(), static_cast<qsizetype>(rows) * 2);
    for (int i = 0; i < count && i < rows; ++i) {
        SetCellsQuiet(0, i, QString::number(u.Cells.Score[i]));
        SetCellsQuiet(1, i, QString::number(u.Cells.Left[i]));
    }
    RowCountChanged(false);
    CurrentPos = u.CurrentPos;
    LegsWon = u.LegsWon;
    SetsWon = u.SetsWon;
    DartsUsed = u.DartsUsed;
    TotalInLeg = u.TotalInLeg;
    PointsLeft = u.PointsLeft;
    Tons = u.Tons;
    Maximums = u.Maximums;
    TonPlus = u.TonPlus;
    TotalDarts = u.TotalDarts;
    TotalPoints = u.TotalPoints;
    PlayerId = u.PlayerId;
    MyTurnToThrow = u.MyTurnToThrow;
    LegNum = u.LegNum;
    BestLeg = u.BestLeg;
    HighestOutshot = u.HighestOutshot;
    TeamId = u.TeamId;
    MatchOver = u.MatchOver;
    SetOver = u.SetOver;
    TieBreak = u.TieBreak;
    SetCurrentCell(std::max(0, CurrentPos - 1), 0);
    Repaint();
    UpdateLabels();
}

void TScoreGridRules::Undo(const TUndo& u, bool AWasVisit) {
    if (OnUndo) OnUndo(*this);
    TUndo before;
    // Taken after OnUndo, so whatever its handler changes on the grid is part of the state handed
    // on as before.
    SaveUndo(before);
    ApplyUndo(u);
    // A refused visit never raised the count, so undoing it lowers nothing.
    if (AWasVisit && ScoresEntered > u.ScoresEntered) --ScoresEntered;
    TUndo after;
    SaveUndo(after);
    // The handler gets the grid on both sides of the step and can work out the difference.
    if (OnAfterUndo) OnAfterUndo(*this, before, after);
}

// Unlike Undo, this takes ScoresEntered exactly from the snapshot and raises no undo callbacks.
void TScoreGridRules::PutBack(const TUndo& u) {
    ApplyUndo(u);
    ScoresEntered = u.ScoresEntered;
}

// ---- labels, colours and layout ---------------------------------------------

QString TScoreGridRules::LabelCaption(TGridLabel which) const {
    switch (which) {
    case glDartsInLeg: return QString::number(DartsUsed);
    // Taken over the totals, not the running leg: 180 points with 6 darts show as 30 per dart or
    // 90 per three darts, with two decimals.
    case glAverage: return VisitAverageShown(TotalPoints, TotalDarts, m_show3dartAverage);
    case glLegs: return QString::number(LegsWon);
    case glSets: return QString::number(SetsWon);
    case glMaximums: return QString::number(Maximums);
    case glTons: return QString::number(Tons);
    case glBestOutshot: return QString::number(HighestOutshot);
    case glTonPlus: return QString::number(TonPlus);
    case glBestLeg: return QString::number(BestLeg);
    case glPlayer: return m_playerName;
    case glCount: break;
    }
    return {};
}

void TScoreGridRules::UpdateLabels() {
    // Goes through the labels by number up to glCount, so a new label must stand before glCount in
    // the enum and needs a case in LabelCaption.
    for (int l = 0; l < glCount; ++l) ApplyLabel(static_cast<TGridLabel>(l), LabelCaption(static_cast<TGridLabel>(l)));
    if (m_labelsCallback) m_labelsCallback(*this);
}

QColor TScoreGridRules::CellFontColor(int ACol, int ARow) const {
    if (ACol != 0) return m_leftColor;
    QColor c = m_scoreColor == kWhite ? kRed : m_scoreColor;
    const int v = CellValue(0, ARow);
    if (ShowToncolor && v >= TonValue) c = TonColor;
    // Tested after the ton colour, so a score that reaches both bounds gets the maximum colour.
    if (ShowToncolor && v >= m_maxValueFrom) c = m_maxColor;
    return c;
}

TGridLayout TScoreGridRules::ComputeLayout(int width, int height, int visibleRows, int scrollBarWidth,
                                           int gridLineWidth) {
    TGridLayout l;
    // Two equal columns share what the scroll bar and the grid line leave: 200 wide with 16 and 1
    // gives 183 / 2 - 2 = 89.
    l.ColWidth = (width - scrollBarWidth - gridLineWidth) / 2 - 2;
    // 246 high with 12 rows gives 240 / 12 = 20 per row and a font of 16. With no visible rows the
    // height is 0 and the font size stays at its default.
    l.RowHeight = visibleRows > 0 ? (height - 6) / visibleRows : 0;
    if (l.RowHeight > 0) {
        // The divisor 1.2 is a single-precision value (1.2000000477): 60 gives 49.
        const double divisor = visibleRows == 4 ? 1.5 : static_cast<double>(1.2f);
        l.FontSize = static_cast<int>(l.RowHeight / divisor);
    }
    return l;
}

// Passes the grid's enums on by their number, so their order must match what the overload with
// plain numbers expects.
QString MatchFormatText(const TScoreGridRules& grid) {
    return MatchFormatText(static_cast<int>(grid.GameType), grid.BestOfLegs, grid.BestOfSets,
                           static_cast<int>(grid.PlayerType));
}
