// The match score sheets: one page per leg with both sides' visits, the
// leg's statistics lines, and the TOTAL STATS page of a team match.
#include "reports/reports.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtObjects_Util.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtMatchStats.h"
#include "data/stats/drtSavedLegs.h"
#include "match/ScGridText.h"
#include "platform/KsmRound.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Two decimals with the locale's separator; 0.00 when either is not above 0.
QString ratioText(double points, double darts) { return AverageText(TKsmUtil::SafeRatio(points, darts)); }

const QString kDataMissing = QStringLiteral("DATA MISSING !");

// The least size, in points, a name of the sheets is drawn at before it is cut.
constexpr double kLeastNameSize = 8;
// The least size of a name in the TOTAL STATS table, where it may take two lines.
constexpr double kLeastTotalsNameSize = 7;

// The statistics line of a pairs or team slot, or the missing-data line.
template <class Stats>
QString slotLine(const Stats& s, int slot) {
    if (slot < 0 || slot >= int(s.Points.size()) || s.Points[slot] <= 0 || s.Darts[slot] <= 0) return kDataMissing;
    QString line = QStringLiteral("%1 * Total stats Ave: %2 Tons: %3 Ton+: %4 Max: %5")
                       .arg(s.Names[slot], ratioText(s.Points[slot], s.Darts[slot]))
                       .arg(s.Tons[slot])
                       .arg(s.TonPlus[slot])
                       .arg(s.Maxs[slot]);
    return line;
}

// A team or nations slot's line with its legs played and won.
template <int N>
QString teamSlotLine(const TTeamMatchStats<N>& s, int slot) {
    const QString line = slotLine(s, slot);
    if (line == kDataMissing) return line;
    return line + QStringLiteral(" - Legs Played: %1 Won: %2").arg(s.LegsPlayed[slot]).arg(s.LegsWon[slot]);
}

// The two records of leg k with the legs each side won in that leg's set.
// A leg that ends a set is stored with both sides' legs back at 0, ready
// for the next set. Where the leg header shows the legs alone while the
// match is played in sets (super league, celtic cup), that leg would read 0
// under both names (every leg of sets of one leg): the legs of the set are
// counted on from the leg before, the winner of the set taking the leg that
// won it. Set and county matches show the sets beside the legs and keep
// what is stored.
std::pair<TStreamRec, TStreamRec> LegHeaderRecords(const QVector<TStreamRec>& Streams, int k) {
    std::pair<TStreamRec, TStreamRec> shown{Streams[2 * k], Streams[2 * k + 1]};
    const TGameType type = shown.first.GameType;
    if (!IsSetPlayType(type) || type == gtSetMatch || type == gtCounty) return shown;
    const TStreamRec* before[2] = {k > 0 ? &Streams[2 * k - 2] : nullptr, k > 0 ? &Streams[2 * k - 1] : nullptr};
    TStreamRec* side[2] = {&shown.first, &shown.second};
    bool setEnded = false;
    for (int i : {0, 1}) setEnded |= side[i]->SetsWon > (before[i] ? before[i]->SetsWon : 0);
    if (!setEnded) return shown;
    for (int i : {0, 1}) {
        const bool wonSet = side[i]->SetsWon > (before[i] ? before[i]->SetsWon : 0);
        side[i]->LegsWon = (before[i] ? before[i]->LegsWon : 0) + (wonSet ? 1 : 0);
    }
    return shown;
}

// The team position (1 to 4) of a recorded player in the entry of a side's
// row; 1 when none of the entry's four players is that player.
int teamPosition(int entryId, int playerId) {
    TKsmTeamData team;
    team.SetConnection(SharedDb());
    team.Load(entryId, ttFourPersTeam, true);
    for (int n = 1; n <= std::min(4, team.FCount); ++n)
        if (const TKsmPlayer* p = team.GetPlayer(n - 1); p && p->FId == playerId) return n;
    return 1;
}

// One slot of a team or nations record.
struct SlotFigures {
    QString Name;
    qint32 Points = 0, Darts = 0, LegsPlayed = 0, LegsWon = 0, Tons = 0, TonPlus = 0, Maxs = 0;
};

template <int N>
SlotFigures slotFigures(const TTeamMatchStats<N>& s, int slot) {
    return {s.Names[slot], s.Points[slot], s.Darts[slot], s.LegsPlayed[slot], s.LegsWon[slot],
            s.Tons[slot],  s.TonPlus[slot], s.Maxs[slot]};
}

} // namespace

// ---- the sheet's rectangles ------------------------------------------------------------

struct TDartsReport::SheetBoxes {
    KsmRect NameL, NameR, LegsL, LegsR;                       // header
    KsmRect ScoreL, RestL, DartsL, DartsR, ScoreR, RestR;     // columns, one row high
    void MoveColumnsDown(int dy) {
        for (KsmRect* r : {&ScoreL, &RestL, &DartsL, &DartsR, &ScoreR, &RestR}) *r = r->moved(0, dy);
    }
};

void TDartsReport::LayOutSheetHeader(SheetBoxes& b) const {
    const int r = MmToDotsX(10);
    const int c = FPageWidth / 2 - FOffsetX;
    const int left = MmToDotsX(15) - FOffsetX;
    const int right = FPageWidth - FOffsetX - MmToDotsX(5);
    const int nameTop = FContentTop - MmToDotsX(5);
    const int legsTop = FContentTop + MmToDotsX(12);
    b.NameL = KsmRect(left, nameTop, c - MmToDotsX(5), nameTop + r);
    b.NameR = KsmRect(c + MmToDotsX(5), nameTop, right, nameTop + r);
    b.LegsL = KsmRect(b.NameL.Left, legsTop, b.NameL.Right, legsTop + r);
    b.LegsR = KsmRect(b.NameR.Left, legsTop, b.NameR.Right, legsTop + r);
}

void TDartsReport::LayOutSheetColumns(SheetBoxes& b) const {
    const int r = MmToDotsX(10);
    const int c = FPageWidth / 2 - FOffsetX;
    const int top = FContentTop + MmToDotsX(25);
    const int wide = MmToDotsX(30);
    const int gap = MmToDotsX(2.5);
    const int narrow = MmToDotsX(6);
    const auto box = [top, r](int left, int width) { return KsmRect(left, top, left + width, top + r); };
    b.ScoreL = box(MmToDotsX(15) - FOffsetX, wide);
    b.RestL = box(b.ScoreL.Right + gap, wide);
    b.DartsL = box(c - MmToDotsX(10), narrow);
    b.DartsR = box(c + MmToDotsX(4), narrow);
    b.ScoreR = box(c + MmToDotsX(12), wide);
    b.RestR = box(b.ScoreR.Right + gap, wide);
}

void TDartsReport::DrawLegHeader(SheetBoxes& b, const TStreamRec& Left, const TStreamRec& Right) {
    const int c = FPageWidth / 2 - FOffsetX;
    const int lineTop = FContentTop + MmToDotsX(25);
    DrawVLine(c, lineTop, FPageHeight - MmToDotsY(40) - lineTop, 4, Qt::black);
    // A long name (two players of a pair, a club's full name) is drawn
    // smaller and at last cut, never beyond its half of the page: the names
    // and teams lie too close under each other for a second line.
    SetFontSize(16);
    DrawCutCellText(b.NameL, Left.PlayerName, kAlignCenter, true, kLeastNameSize);
    DrawCutCellText(b.NameR, Right.PlayerName, kAlignCenter, true, kLeastNameSize);
    b.NameL = b.NameL.moved(0, MmToDotsX(7));
    b.NameR = b.NameR.moved(0, MmToDotsX(7));
    DrawCutCellText(b.NameL, Left.TeamName, kAlignCenter, true, kLeastNameSize);
    DrawCutCellText(b.NameR, Right.TeamName, kAlignCenter, true, kLeastNameSize);
    SetFontSize(32);
    // Set and county matches show the sets before the legs of the set.
    const bool sets = Left.GameType == gtSetMatch || Left.GameType == gtCounty;
    const auto legs = [sets](const TStreamRec& s) {
        return sets ? QStringLiteral("%1 - (%2)").arg(s.SetsWon).arg(s.LegsWon) : QString::number(s.LegsWon);
    };
    DrawCellText(b.LegsL, legs(Left), kAlignCenter, true);
    DrawCellText(b.LegsR, legs(Right), kAlignCenter, true);
    SetFontSize(36);
}

// ---- PrintMatchScoresheets ---------------------------------------------------------------

void TDartsReport::SplitVisits(TFakeGrid& Grid, const QString& VisitsText) { ::SplitVisits(Grid, VisitsText); }

void TDartsReport::PrintMatchScoresheets(const QVector<TStreamRec>& Streams, int MatchId, int MatchType,
                                         const QImage& Logo) {
    (void)Logo;  // accepted for the callers; the sheets print none
    const int legs = int(Streams.size()) / 2;
    if (legs == 0) return;
    SetCanvasFont(36, fsRegular);
    if (FPrinter) FPrinter->refresh();
    PreparePages(kPortrait);
    SheetBoxes b;
    LayOutSheetHeader(b);
    FPageNo = 1;
    const int r = MmToDotsX(10);
    RunJob([&] {
        SetFontStyle(fsBold);
        if (FCanvas) FCanvas->setBackgroundTransparent(true);
        for (int k = 0; k < legs; ++k) {
            const auto [left, right] = LegHeaderRecords(Streams, k);
            std::optional<int> finisher;  // 0 left, 1 right: the side whose rest was "0"
            DrawPageHeader();
            LayOutSheetColumns(b);
            SetCanvasFont(36, fsBold);
            DrawLegHeader(b, left, right);
            LayOutSheetHeader(b);

            int darts = 3;
            TFakeGrid grids[2];
            SplitVisits(grids[0], left.GridText);
            SplitVisits(grids[1], right.GridText);
            const int rows = std::max(grids[0].RowCount, grids[1].RowCount);
            for (int i = 0; i < rows; ++i) {
                SetFontSize(14);
                DrawCellText(b.DartsL, QString::number(darts), kAlignRight, true);
                DrawCellText(b.DartsR, QString::number(darts), kAlignLeft, true);
                SetFontSize(36);
                for (int side : {0, 1}) {
                    const TFakeGrid& g = grids[side];
                    if (i >= g.RowCount) continue;
                    const QString score = i < g.Scores.size() ? g.Scores[i] : QString();
                    const QString rest = i < g.Lefts.size() ? g.Lefts[i] : QString();
                    DrawCellText(side == 0 ? b.ScoreL : b.ScoreR, score, kAlignRight, true);
                    DrawCellText(side == 0 ? b.RestL : b.RestR, rest, kAlignRight, true);
                    if (rest == QLatin1String("0")) finisher = side;
                }
                b.MoveColumnsDown(r);
                darts += 3;
                // The leg goes on under a repeated header once the next row would
                // reach the foot of the page.
                if (b.ScoreL.Top >= FContentBottom - MmToDotsY(10)) {
                    SetFontStyle(fsRegular);
                    PrintLegStatsBlock(MatchId, k + 1, true);
                    DrawPageFooter();
                    ++FPageNo;
                    NewPage();
                    DrawPageHeader();
                    SetCanvasFont(36, fsBold);
                    LayOutSheetHeader(b);
                    DrawLegHeader(b, left, right);
                    LayOutSheetColumns(b);
                }
            }
            if (finisher) {
                SetCanvasFont(20, fsBold);
                const TStreamRec& s = *finisher == 0 ? left : right;
                const KsmRect& score = *finisher == 0 ? b.ScoreL : b.ScoreR;
                const KsmRect& rest = *finisher == 0 ? b.RestL : b.RestR;
                DrawCellText(KsmRect(score.Left, score.Top, rest.Right, score.Bottom),
                             QStringLiteral("%1 darts").arg(s.DartsUsed), kAlignCenter, true);
            }
            SetCanvasFont(36, fsRegular);
            PrintLegStatsBlock(MatchId, k + 1, true);
            DrawPageFooter();
            if (k < legs - 1) {
                NewPage();
            } else if (MatchType == mtTeam) {
                ++FPageNo;
                NewPage();
                SetFontStyle(fsBold);
                PrintTotalStats(MatchId);
            }
            ++FPageNo;
        }
    });
}

// ---- the statistics block of a leg -----------------------------------------------------------

void TDartsReport::PrintLegStatsBlock(int MatchId, int LegNo, bool Bold) {
    if (!FCanvas) return;
    TKsmMatchlog log(SharedDb());
    log.Load(MatchId, true);

    const int left = MmToDotsX(10) - FOffsetX;
    KsmRect line(left, FPageHeight - MmToDotsY(33) - 10, FPageWidth - left, FPageHeight - 10);
    const int step = MmToDotsY(3);
    FCanvas->setBrushColor(Qt::white);
    const KsmFont saved = FCanvas->font();
    SetCanvasFont(8, fsBold, Qt::black);

    // The leg's rows, left side first.
    QList<TBackupRec> rows;
    for (TScoreside side : {ssLeft, ssRight}) {
        TBackupRec row;
        if (ReadSavedLeg(SharedDb(), MatchId, LegNo, side, row)) rows << row;
    }
    const auto draw = [&](const QString& text) {
        DrawCellText(line, text, kAlignCenter, Bold);
        line = line.moved(0, step);
    };
    if (!rows.isEmpty()) {
        switch (static_cast<int>(rows.first().FMatchType)) {
        case mtTeam: PrintTeamLegLines(log, MatchId, LegNo, Bold, line); break;
        case mtDoubles: {
            TPairStats s;
            FillPairStats(rows.first().FMatchId, rows.first().FLegNum, s);
            line = line.moved(0, -4 * step);
            for (int slot : {1, 2, 3, 4, 0, 5}) draw(slotLine(s, slot));
            break;
        }
        default: {
            // Under a county player's name his own figures, not his side's.
            const QList<TBackupRec> matchRows =
                IsCountyRow(rows.first()) ? SavedLegsOfMatch(SharedDb(), MatchId, LegNo) : QList<TBackupRec>();
            for (TBackupRec row : rows) {
                ApplyCountyPlayerFigures(matchRows, row);
                draw(QStringLiteral("%1 * Ave: %2 TotAve: %3 Tons: %4 Ton+: %5 Max: %6")
                         .arg(row.FPlayerName, ratioText(row.FTotalInLeg, row.FDartsUsed),
                              ratioText(row.FTotalPoints, row.FTotalDarts))
                         .arg(row.FTons)
                         .arg(row.FTonPlus)
                         .arg(row.FMaximums));
            }
            break;
        }
        }
    }
    KsmFont restored = FCanvas->font();
    restored.Bold = saved.Bold;
    restored.Italic = saved.Italic;
    FCanvas->setFont(restored);
}

void TDartsReport::PrintTeamLegLines(const TKsmMatchlog& Log, int MatchId, int LegNo, bool Bold, KsmRect& Line) {
    const int step = MmToDotsY(3);
    const auto draw = [&](const QString& text) {
        DrawCellText(Line, text, kAlignCenter, Bold);
        Line = Line.moved(0, step);
    };
    TKsmTeamOrder order(SharedDb());
    if (Log.FGameType == gtSixNations) {
        order.LoadPlayOrder(LegNo, Log.FPlayerType, TKsmTeamOrder::SixNationsOrder);
        TRevertDataNat s;
        FillRevertDataNatUpToLeg(MatchId, Log.FPlayerType, LegNo, s);
        const int perSide = NationPlayersPerSide(Log.FPlayerType);
        const auto slot = [perSide](int number, int first) { return number >= 1 && number <= perSide ? first + number : -1; };
        draw(teamSlotLine(s, slot(order.FPlayer1No, 0)));
        draw(teamSlotLine(s, slot(order.FPlayer2No, 5)));
        return;
    }
    TRevertData s;
    FillRevertDataUpToLeg(MatchId, LegNo, s);
    if (LegNo <= 16) {
        order.LoadPlayOrder(LegNo, Log.FPlayerType, TKsmTeamOrder::TeamOfFourOrder);
    } else {
        // The deciding leg's players are stored as players: their places in
        // the teams of the leg's rows.
        order.LoadFromMatchLog(MatchId);
        TBackupRec home, away;
        ReadSavedLeg(SharedDb(), MatchId, LegNo, ssLeft, home);
        ReadSavedLeg(SharedDb(), MatchId, LegNo, ssRight, away);
        order.FPlayer1No = teamPosition(home.FPlayerId, order.FPlayer1No);
        order.FPlayer2No = teamPosition(away.FPlayerId, order.FPlayer2No);
        Line = Line.moved(0, -2 * step);
        draw(teamSlotLine(s, 0));
        draw(teamSlotLine(s, 9));
    }
    const auto slot = [](int number, int first) { return number >= 1 && number <= 4 ? first + number : -1; };
    draw(teamSlotLine(s, slot(order.FPlayer1No, 0)));
    draw(teamSlotLine(s, slot(order.FPlayer2No, 4)));
}

// ---- TOTAL STATS -------------------------------------------------------------------------------

void TDartsReport::DrawTotalsRow(const QString& Player, const QString& Ave, const QString& LP, const QString& LW,
                                 const QString& Tons, const QString& TonPlus, const QString& Max180) {
    m_totalsRow = m_totalsRow.moved(0, m_totalsStep);
    const KsmRect row = m_totalsRow;
    // The name ends where the figures begin: a long one is drawn smaller
    // (on two lines at the least size) rather than over its average.
    const int figures = m_totalsLeft + MmToDotsX(60);
    DrawFittedCellText(KsmRect(row.Left, row.Top, figures, row.Bottom), Player, kAlignLeft, 0, kLeastTotalsNameSize);
    KsmRect cell(figures, row.Top, figures + MmToDotsX(22), row.Bottom);
    DrawCellText(cell, Ave, kAlignRight, false);
    for (const QString* text : {&LP, &LW, &Tons, &TonPlus, &Max180}) {
        cell = KsmRect(cell.Right, row.Top, cell.Right + MmToDotsX(17), row.Bottom);
        DrawCellText(cell, *text, kAlignRight, false);
    }
    m_totalsRow.Left = row.Left;
    m_totalsRow.Right = row.Right;
}

void TDartsReport::PrintTotalStats(int MatchId) {
    DrawPageHeader();
    SetCanvasFont(12, fsBold);
    TKsmMatchlog log(SharedDb());
    log.Load(MatchId, false);
    const bool nations = log.FGameType == gtSixNations;
    const int n = NationPlayersPerSide(log.FPlayerType);

    // One view of both records: the slots of the home team, its players, the
    // away players and the away team.
    TRevertData team;
    TRevertDataNat nat;
    if (nations)
        FillRevertDataNat(MatchId, nat);
    else
        FillRevertData(MatchId, team);
    const auto at = [&](int slot) { return nations ? slotFigures(nat, slot) : slotFigures(team, slot); };
    QList<int> homeSlots, awaySlots;
    for (int i = 1; i <= (nations ? n : 4); ++i) {
        homeSlots << i;
        awaySlots << (nations ? 5 : 4) + i;
    }
    const int homeTeam = 0;
    const int awayTeam = nations ? 11 : 9;

    m_totalsLeft = MmToDotsX(10) - FOffsetX;
    const int right = FPageWidth - m_totalsLeft;
    const int h = int(ksm::RoundHalfEven(MmToDotsX(4) * 1.5));
    m_totalsStep = MmToDotsX(8);
    m_totalsRow = KsmRect(m_totalsLeft, FContentTop, right, FContentTop + h);

    DrawCellText(m_totalsRow, QStringLiteral("TOTAL STATS"), kAlignCenter, false);
    m_totalsRow.Top += m_totalsStep;
    m_totalsRow.Bottom += 2 * m_totalsStep;
    SetCanvasFont(24, fsBold);
    DrawCellText(m_totalsRow,
                 QStringLiteral("%1-%2").arg(at(homeTeam).LegsWon).arg(at(awayTeam).LegsWon),
                 kAlignCenter, false);
    m_totalsRow.Top += m_totalsStep;
    m_totalsRow.Bottom = m_totalsRow.Top + h;

    const auto heading = [&] {
        SetCanvasFont(12, fsBold);
        DrawTotalsRow(QStringLiteral("Player"), QStringLiteral("Ave"), QStringLiteral("LP"), QStringLiteral("LW"),
                      QStringLiteral("Tons"), QStringLiteral("Ton+"), QStringLiteral("180"));
        DrawHLine(m_totalsLeft, m_totalsRow.Bottom, right - m_totalsLeft, 8, Qt::black);
        DrawHLine(m_totalsLeft, m_totalsRow.Top, right - m_totalsLeft, 8, Qt::black);
    };
    const auto row = [&](int slot) {
        const SlotFigures f = at(slot);
        DrawTotalsRow(f.Name, ratioText(f.Points, f.Darts), QString::number(f.LegsPlayed), QString::number(f.LegsWon),
                      QString::number(f.Tons), QString::number(f.TonPlus), QString::number(f.Maxs));
    };
    heading();
    for (int slot : homeSlots) row(slot);
    row(homeTeam);
    DrawHLine(m_totalsLeft, m_totalsRow.Top, right - m_totalsLeft, 4, Qt::black);
    m_totalsRow = m_totalsRow.moved(0, 2 * m_totalsStep);
    heading();
    for (int slot : awaySlots) row(slot);
    row(awayTeam);
    DrawHLine(m_totalsLeft, m_totalsRow.Top, right - m_totalsLeft, 4, Qt::black);
    DrawPageFooter();
}

void TDartsReport::PrintMatchTotals(int MatchId) {
    EnsureJobTitle();
    if (FPrinter) FPrinter->refresh();
    RunJob([&] { PrintTotalStats(MatchId); });
}
