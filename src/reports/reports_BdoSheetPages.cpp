// The BDO-style leg score sheet on either face of the report engine.

#include "reports/reports_BdoSheetPages.h"

#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Services.h"
#include "data/stats/drtAverages.h"
#include "platform/KsmRound.h"
#include "reports/drtCanvas.h"
#include "reports/reports.h"
#include "settings/keys/MatchSettings.h"

#include <QCoreApplication>
#include <QLocale>

#include <cstdlib>
#include <algorithm>

namespace {

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

bool Max177Setting() { return ksm::setting::Max177.read(); }

// Gives null when printing, so callers can use the pointer both as the test for the preview and as
// the way to its page measures.
const TKsmCanvas* PreviewFace(const KsmReportEngine& e) {
    return e.IsPreview() ? dynamic_cast<const TKsmCanvas*>(&e) : nullptr;
}

} // namespace

// ---- units ----------------------------------------------------------------------------------

int TBdoUnits::S(double Mm) const {
    // Scale plays no part in the preview, where the engine's own millimetre conversion is used.
    if (Engine->IsPreview()) return Engine->MmY(Mm);
    return ScaledMmToDotsY(Engine->FPixelsY, Scale, Mm);
}

int TBdoUnits::SX(double Mm) const {
    if (Engine->IsPreview()) return Engine->MmX(Mm);
    return ScaledMmToDotsX(Engine->FPixelsX, Scale, Mm);
}

double TBdoUnits::Pt(double Points) const {
    // Printed sizes are rounded to whole points after scaling, so 9 points at a scale of 0.7
    // become 6; the preview keeps the size as given.
    return Engine->IsPreview() ? Points : double(ksm::RoundToInt(Points * double(Scale)));
}

// ---- team statistics table --------------------------------------------------------------------

QString TeamTableTons(const TKsmPlayerStats& Stats, int Extra) {
    // Extra goes into both numbers, as the maxima do: 5 tons, 2 ton-plus, 1 maximum and 1 extra
    // give "9+2".
    return QStringLiteral("%1+%2")
        .arg(Stats.FTons + Stats.FTonPlus + Stats.FMaxs + Extra)
        .arg(Stats.FMaxs + Extra);
}

// Y is the top of the column label row, and the team heading is drawn above it, so the caller must
// leave that strip free. The returned right edge lets a second table be set directly against this
// one. LastRowTop receives the top of the last row, not its bottom; without players or a totals
// row it is Y itself.
int DrawTeamStatsTable(KsmReportEngine& E, const TBdoUnits& U, TKsmTeamData& Team, int MatchId, int X0, int Y,
                       const TTeamTableStyle& Style, int& LastRowTop) {
    const bool preview = E.IsPreview();
    struct Column {
        const char* label;
        double factor;  // 0: the PLAYER column
        int align;
    };
    const Column columns[] = {{"PLAYER", 0, kAlignLeft},  {"W/L", 1.2, kAlignCenter},
                              {"WON", 1.4, kAlignCenter}, {"LOST", 1.5, kAlignCenter},
                              {"AVE", 2.1, kAlignRight},  {"TAVE", 1.7, kAlignRight},
                              {"DARTS", 1.9, kAlignRight}, {"POINTS", Style.PointsFactor, kAlignRight},
                              {"TON", 1.4, kAlignRight},  {"TON+", 1.5, kAlignRight},
                              {"180", 1.1, kAlignCenter}, {"TONS", 1.8, kAlignCenter}};
    constexpr int kColumns = int(std::size(columns));
    QList<int> edges{X0};
    // There is one more edge than there are columns, and column i lies between edges i and i + 1.
    // Neighbours share an edge, so rounding each width leaves no gaps between cells.
    for (const Column& c : columns)
        edges << edges.last() + (c.factor == 0 ? U.SX(39) : ksm::RoundToInt(E.MmX(5.5) * c.factor));
    const int rowHeight = U.S(4);
    const int outline = preview ? E.MmX(0.5) : 2;
    const int inset = E.MmX(1);

    // The heading in the rows above the table.
    E.SetCanvasFont(U.Pt(16), fsBold);
    const KsmRect heading = preview ? KsmRect(X0 + E.MmX(10), Y - 2 * E.MmY(4), X0 + E.MmX(10) + 2 * E.MmX(39), Y)
                                    : KsmRect(X0 + 10, Y - U.S(8), X0 + 10 + U.SX(78), Y);
    // A long team name is drawn smaller, or cut at its end, inside its strip.
    E.DrawCutCellText(heading, Team.FTeam.FDisplayName, kAlignLeft, true, U.Pt(7));

    // The font and colour are set again for every cell, so the red of a "W" does not carry over
    // into the cells after it.
    auto cell = [&](int col, int top, const QString& text, int align, const QColor& color = Qt::black) {
        const KsmRect box(edges.at(col), top, edges.at(col + 1), top + rowHeight);
        E.DrawFrameRect(box, outline, Qt::black);
        E.SetCanvasFont(U.Pt(9), fsBold, color);
        const KsmRect inside(box.Left + inset, box.Top, box.Right - inset, box.Bottom);
        // A player's long name stays in its cell, smaller or cut with a mark.
        if (col == 0) E.DrawCutCellText(inside, text, align, true, U.Pt(5));
        else E.DrawCellText(inside, text, align, true);
    };

    for (int col = 0; col < kColumns; ++col) {
        const KsmRect box(edges.at(col), Y, edges.at(col + 1), Y + rowHeight);
        E.DrawFrameRect(box, outline, Qt::black);
        E.SetCanvasFont(U.Pt(7), fsBold);
        E.DrawCellText(KsmRect(box.Left + inset, box.Top, box.Right - inset, box.Bottom),
                       QString::fromLatin1(columns[col].label), kAlignCenter, true);
    }

    const bool max177 = Max177Setting();
    // A factor that is not positive is replaced by 1, since multiplying by 0 would print every
    // average as zero.
    const int factor = Team.FAverageFactor > 0 ? Team.FAverageFactor : 1;
    // The extra visits reach only the last column; the "180" column shows FMaxs alone.
    auto row = [&](int top, const QString& name, bool won, const TKsmPlayerStats& s, const QString& ave,
                   const QString& tave, int extra) {
        cell(0, top, name, kAlignLeft);
        cell(1, top, won ? QStringLiteral("W") : QStringLiteral("L"), kAlignCenter, won ? kRed : Qt::black);
        cell(2, top, QString::number(s.FLegsWon), kAlignCenter);
        cell(3, top, QString::number(s.FLegsPlayed - s.FLegsWon), kAlignCenter);
        cell(4, top, ave, kAlignRight);
        cell(5, top, tave, kAlignRight);
        cell(6, top, QString::number(s.FDarts), kAlignRight);
        cell(7, top, QString::number(s.FPoints), kAlignRight);
        cell(8, top, QString::number(s.FTons), kAlignRight);
        cell(9, top, QString::number(s.FTonPlus), kAlignRight);
        cell(10, top, QString::number(s.FMaxs), kAlignCenter);
        cell(11, top, TeamTableTons(s, extra), kAlignCenter);
    };

    int top = Y;
    int extraSum = 0;
    // The count is held between 0 and MaxPlayers because the loop dereferences each GetPlayer
    // result without a test.
    const int players = std::clamp(Team.FCount, 0, TKsmTeamData::MaxPlayers);
    for (int i = 0; i < players; ++i) {
        const TKsmPlayer& p = *Team.GetPlayer(i);
        top += rowHeight;
        // These visits are counted only when the setting is on, and they are summed for the totals
        // row as well.
        const int extra = max177 ? p.CountVisitsInRange(MatchId, 170, 179) : 0;
        extraSum += extra;
        row(top, p.FName, p.FStats.FWon, p.FStats, AverageText(double(p.FStats.FAverage) * factor),
            AverageText(double(p.FStats.FTonPoints)), extra);
    }
    if (Style.TotalsRow) {
        // The team's figures are the players' sums.
        Team.SumPlayerStats();
        const TKsmPlayerStats& t = *Team.FStats;
        top += rowHeight;
        // The division drops the remainder: of 9 legs, 5 won give "W" and 4 give "L". An even
        // split such as 5 of 10 also gives "L". The ton average has no total, so a dash fills its
        // cell.
        row(top, QStringLiteral("TOTALS"), t.FLegsWon > t.FLegsPlayed / 2, t,
            AverageText(double(t.FAverage) * factor), QStringLiteral("-"), extraSum);
    }
    // Leaves a regular font behind, so that what the caller draws next is not bold.
    E.SetCanvasFont(U.Pt(9), fsRegular);
    LastRowTop = top;
    return edges.last();
}

// ---- the sheet -------------------------------------------------------------------------------------

struct TBdoStyleSheet::Layout {
    int Top = 0;       // the first block's top on every page
    int Limit = 0;     // a block whose bottom would pass this goes to the next page
    int Block = 0;     // t: the height a block takes
};

// The teams and the legs won are loaded here from the database, while the visits come from Legs,
// so both must belong to the same match. The connection is set before LoadMatch. The paper scale
// is not settled here; the print path passes it through SetScale before any page is drawn.
TBdoStyleSheet::TBdoStyleSheet(KsmReportEngine& e, int MatchId, const QVector<TStreamRec>& Legs)
    : E(e), m_matchId(MatchId), m_legs(Legs) {
    m_units.Engine = &E;
    m_teams.SetConnection(SharedDb());
    m_teams.LoadMatch(MatchId);
    m_teams.SetMatchId(MatchId);
    m_won = LoadSetsWon(SharedDb(), MatchId);
    m_max177 = Max177Setting();
    m_factor = AverageFactor();
    m_teams.SetAverageFactor(m_factor);
}

TBdoStyleSheet::~TBdoStyleSheet() = default;

void TBdoStyleSheet::LayOut(Layout& l) const {
    const TBdoUnits& u = m_units;
    if (const TKsmCanvas* c = PreviewFace(E)) {
        const int ph = c->PageHeight();
        l.Top = c->mm(14) + c->mm(3);
        l.Limit = ph - c->mm(20) - c->MarginBottom();
        // Blocks as high as printed: six fit a page, so the running score
        // under every sixth game ends its page instead of lying on the next
        // game's cards.
        l.Block = (ph - c->mm(20) - c->mm(34)) / 6;
        return;
    }
    // Top and Limit are positions, so the page offset is taken off them; Block is a height and
    // needs no such correction. At a scale of 1, a sheet 210 mm high gives blocks of (210 - 20 -
    // 34) / 6 = 26 mm.
    const int ph = E.SheetHeight();
    l.Top = u.S(14) + u.S(3) - E.OffsetY();
    l.Limit = ph - u.S(20) - E.OffsetY();
    l.Block = (ph - u.S(20) - u.S(34)) / 6;
}

// Fixes the card geometry once for all pages, then draws a block for each match and finally the
// totals page. The page measures must have been read for the right orientation before this runs,
// because nothing is worked out again on a new page.
void TBdoStyleSheet::DrawPages() {
    Layout l;
    LayOut(l);
    const TKsmCanvas* preview = PreviewFace(E);
    m_cardHeight = preview ? l.Block - preview->mm(0.8) : l.Block;
    // A card has seven leg rows. Whole-number division on paper keeps their sum from passing the
    // bottom of the card.
    m_rowHeight = preview ? ksm::RoundToInt(m_cardHeight / 7.0) : l.Block / 7;
    m_left = preview ? preview->MarginLeft() : m_units.SX(10) - E.OffsetX();
    // Taking the offset off twice before halving gives the paper's middle less one offset: a width
    // of 7000 with an offset of 100 gives 3400, which is 3500 - 100.
    m_centre = preview ? preview->PageWidth() / 2 : (E.SheetWidth() - 2 * E.OffsetX()) / 2;
    // The 24 columns are the match number, the average, four for the player, the leg number,
    // twelve visits and five closing figures.
    m_cw = (m_centre - m_left) / 24;
    m_thick = m_units.S(0.45);
    m_thin = m_units.S(0.3);

    // Two records make one leg, as in CollectMatchLegs, so the legs drawn can be compared with
    // this total.
    const int total = int(m_legs.size()) / 2;
    const int matches = BdoMatchCount(m_legs);
    int drawn = 0;
    int y = l.Top;
    E.DrawSlimHeader();
    for (int m = 1; m <= matches; ++m) {
        // The preview keeps the window alive while a long fixture is drawn.
        if (preview) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QVector<TBdoLeg> legs = CollectMatchLegs(m_legs, m);
        drawn += int(legs.size());
        y = DrawBdoMatchBlock(legs, y, m);
        // Tests whether another block would fit, once this one is drawn; comparing drawn with
        // total avoids an empty page after the last match. On a 210 mm sheet at a scale of 1,
        // blocks start at 17 mm and every 29 mm after that. After five, 162 + 26 = 188 is within
        // the limit of 190; after six, 191 + 26 passes it and the page ends.
        if (y + l.Block > l.Limit && drawn < total) {
            // The footer belongs to the page being closed, so it comes before the page number goes
            // up and the new page starts.
            E.DrawSlimFooter(false);
            ++E.FPageNo;
            E.NewPage();
            E.DrawSlimHeader();
            y = l.Top;
        }
    }
    // The totals always get a page of their own, however much room is left on the last page of
    // cards.
    E.DrawSlimFooter(false);
    ++E.FPageNo;
    E.NewPage();
    E.DrawSlimHeader();
    DrawBdoTotalsPage(l.Top);
    // The preview closes its last page with the ruled footer.
    E.DrawSlimFooter(preview != nullptr);
}

// The right card repeats the width of the left one, so both have the same columns. The returned
// position includes a gap of 3 mm, into which the header labels of the next cards are drawn, since
// these stand above the card's top.
int TBdoStyleSheet::DrawBdoMatchBlock(const QVector<TBdoLeg>& Legs, int Y, int M) {
    const int half = m_centre - m_left;
    DrawBdoPlayerCard(KsmRect(m_left, Y, m_centre, Y + m_cardHeight), M, *m_teams.FSide1, true, Legs);
    DrawBdoPlayerCard(KsmRect(m_centre, Y, m_centre + half, Y + m_cardHeight), M, *m_teams.FSide2, false, Legs);
    return Y + m_cardHeight + m_units.S(3);
}

// The two faces mark high visits differently. A 140 is bold red in the preview but regular red on
// paper; a 174 is bold green in the preview and bold red on paper.
void TBdoStyleSheet::ScoreFont(int Score) {
    const double size = m_units.Pt(8);
    if (E.IsPreview()) {
        const bool ton = Score >= 100 && Score <= 180;
        const QColor color = Score >= 170 && Score <= 180 ? kGreen : ton ? kRed : QColor(Qt::black);
        E.SetCanvasFont(size, ton ? fsBold : fsRegular, color);
        return;
    }
    E.SetCanvasFont(size, BdoBoldScore(Score) ? fsBold : fsRegular, BdoRedScore(Score) ? kRed : Qt::black);
}

// A filled round mark of the size of a font of Points, centred on (Cx, Cy);
// with RightEdge its right edge lies there instead.
void TBdoStyleSheet::Mark(int Cx, int Cy, double Points, int RightEdge) {
    // The diameter is half the font height in dots: 8 points at 600 dots per inch are about 67
    // dots, giving a mark of 33. It is never less than one dot. A negative RightEdge means that Cx
    // is used.
    const int d = std::max(1, ksm::RoundToInt(m_units.Pt(Points) * E.FPixelsY / 72.0 * 0.5));
    const int left = RightEdge >= 0 ? RightEdge - d : Cx - d / 2;
    const int top = Cy - d / 2;
    E.DrawEllipse(KsmRect(left, top, left + d, top + d), 1, Qt::black, Qt::black);
}

// Draws one side's card for match M. LeftCard chooses that side's visits and darts from every leg,
// and Team supplies the player's name and average. Column 0 holds the match number, 1 the average,
// 2 to 5 the player, 6 the leg number, 7 to 18 the visits and 19 to 23 the closing figures. The
// running score, when due, is drawn below the card.
void TBdoStyleSheet::DrawBdoPlayerCard(const KsmRect& Card, int M, const TKsmTeamData& Team, bool LeftCard,
                                       const QVector<TBdoLeg>& Legs) {
    const int L = Card.Left;
    const int top = Card.Top;
    const int cw = m_cw;
    const int rh = m_rowHeight;
    // Takes fractions of a column, for text set slightly in from a line; colRect covers whole
    // columns only.
    auto col = [&](double units) { return L + ksm::RoundToInt(units * cw); };
    auto colRect = [&](int c, int rowTop, int rowBottom) { return KsmRect(L + c * cw, rowTop, L + (c + 1) * cw, rowBottom); };

    // Header labels in a strip of the height of a "T" above the card (the
    // preview's end half a millimetre inside it).
    const int labelsBottom = E.IsPreview() ? top + E.MmY(0.5) : top;
    struct Head {
        int from, to;
        const char* text;
    };
    static const Head heads[] = {{0, 1, "SET"},   {1, 2, "AVE"}, {2, 6, "PLAYER"}, {6, 7, "LEG"},  {19, 20, "O/S"},
                                 {20, 21, "DU"}, {21, 22, "GS"}, {22, 23, "SL"},    {23, 24, "Tons"}};
    auto head = [&](int from, int to, const QString& text) {
        E.SetCanvasFont(m_units.Pt(text == QLatin1String("Tons") ? 6 : 7), fsRegular);
        // Read after the font is set, because "Tons" is a point smaller than the other labels and
        // each label stands on the same bottom line.
        const int th = E.FCanvas ? E.FCanvas->lineHeight() : 0;
        E.DrawCellText(KsmRect(L + from * cw, labelsBottom - th, L + to * cw, labelsBottom), text, kAlignCenter,
                       false);
    };
    for (const Head& h : heads) head(h.from, h.to, QString::fromLatin1(h.text));
    for (int k = 1; k <= 12; ++k) head(6 + k, 7 + k, QString::number(k));

    // Frame: the outline, the column lines, the leg rows right of the names.
    E.DrawFrameRect(Card, m_thick, Qt::black);
    for (int k = 1; k <= 23; ++k) {
        // No lines at 3 to 5, so the player's name has one field four columns wide.
        if (k >= 3 && k <= 5) continue;
        E.DrawVLine(L + k * cw, top, Card.Height(), k == 6 || k == 20 ? m_thick : m_thin, Qt::black);
    }
    for (int r = 1; r <= kBdoShownLegs; ++r)
        E.DrawHLine(L + 6 * cw, top + r * rh, Card.Right - (L + 6 * cw), m_thin, Qt::black);

    E.SetCanvasFont(m_units.Pt(14), fsBold);
    E.DrawCellText(KsmRect(L, top, L + cw, Card.Bottom), QString::number(M), kAlignCenter, true);

    // Leg numbers: the print face sets bold before the run and each cell
    // leaves the style regular, so only the first is bold.
    E.SetCanvasFont(m_units.Pt(8), E.IsPreview() ? fsRegular : fsBold);
    for (int r = 0; r < kBdoShownLegs; ++r)
        E.DrawCellText(colRect(6, top + r * rh, top + (r + 1) * rh), QString::number(r + 1), kAlignCenter, false);

    int tonSum = 0;
    // Only the first seven legs have a row. Legs after them are neither drawn nor added to the ton
    // sum.
    for (int r = 0; r < std::min(int(Legs.size()), kBdoShownLegs); ++r) {
        const TBdoLeg& leg = Legs.at(r);
        const TBdoLegFigures f =
            BdoLegFigures(LeftCard ? leg.Left : leg.Right, LeftCard ? leg.LeftDarts : leg.RightDarts, m_max177);
        const int rowTop = top + r * rh;
        for (int v = 0; v < f.Shown.size(); ++v) {
            ScoreFont(f.Shown.at(v).toInt());
            E.DrawCellText(colRect(7 + v, rowTop, rowTop + rh), f.Shown.at(v), kAlignCenter, false);
        }
        // The order must match the headings O/S, DU, GS, SL and Tons, as the index picks the
        // column. A won leg leaves ScoreLeft empty and a lost one leaves OutShot and Checkout
        // empty, so those cells are skipped.
        const QString closing[] = {f.OutShot, f.DartsUsed, f.Checkout, f.ScoreLeft, f.Tons};
        for (int c = 0; c < 5; ++c) {
            if (closing[c].isEmpty()) continue;
            // All closing cells take the style of the leg's last visit: after a checkout of 120
            // even the darts used are red.
            ScoreFont(f.LastScore);
            E.DrawCellText(colRect(19 + c, rowTop, rowTop + rh), closing[c], kAlignCenter, false);
        }
        tonSum += f.TonSum;
    }
    // Shown visits of 100, 140 and 180 add up to 420 and are printed as the average text of 4.2. A
    // card without tons shows nothing here.
    if (tonSum > 0) {
        E.SetCanvasFont(m_units.Pt(8), fsBold, kRed);
        E.DrawCellText(KsmRect(col(2.1), top, L + 9 * cw, top + rh), AverageText(tonSum / 100.0), kAlignLeft, true);
    }

    // A match past the entry's players has no one to name.
    const TKsmPlayer* player = M <= Team.FCount ? Team.GetPlayer(M - 1) : nullptr;
    if (player) {
        DrawCardAverage(Card, M, *player, LeftCard);
        TTeam team;
        team.SetConnection(SharedDb());
        team.FLoadId = Team.FTeam.FId;
        // The short name comes from the team's own record, looked up by id; without a positive id
        // there is nothing to load.
        if (team.FLoadId > 0) team.Load();
        QString text = player->FName;
        // Each word of the name gets its own line and the team's short name the last one, so a
        // two-word name makes three lines.
        text.replace(QLatin1Char(' '), QLatin1Char('\n'));
        text = QLocale().toUpper(text + QLatin1Char('\n') + team.FShortName);
        E.SetCanvasFont(m_units.Pt(8), fsRegular);
        // Within the PLAYER columns: a long word would otherwise run over
        // the leg numbers and the visits beside them.
        E.DrawFittedLines(KsmRect(col(2.1), top, L + 6 * cw - ksm::RoundToInt(0.1 * cw), Card.Bottom), text,
                          kAlignLeft, true, m_units.Pt(5));
    }

    // The first side's player count decides for both cards, so left and right show their running
    // score below the same matches.
    if (BdoHasRunningScore(M, m_teams.FSide1->FCount)) DrawRunningScore(Card, M, Team, LeftCard);
    E.SetCanvasFont(m_units.Pt(8), fsRegular);
}

// Stacks the average in the narrow second column: the whole part above, the decimals below, and a
// round mark at half height in place of the decimal separator.
void TBdoStyleSheet::DrawCardAverage(const KsmRect& Card, int M, const TKsmPlayer& Player, bool LeftCard) {
    const QStringList parts = BdoAverageParts(AverageText(double(Player.FStats.FAverage) * m_factor));
    // A text without a separator comes back as a single part and cannot be stacked, so the method
    // leaves before drawing anything.
    if (parts.size() != 2) return;
    const int L = Card.Left;
    const int cw = m_cw;
    const int rh = m_rowHeight;
    Mark(L + cw + cw / 2, Card.Top + m_cardHeight / 2, 8);
    // Three digits need a smaller font to fit the column: 99 is set in 12 points, 100 in 10.
    E.SetCanvasFont(m_units.Pt(parts.at(0).toInt() > 99 ? 10 : 12), fsBold);
    E.DrawCellText(KsmRect(L + cw, Card.Top + ksm::RoundToInt(1.5 * rh), L + 2 * cw, Card.Top + 3 * rh), parts.at(0),
                   kAlignCenter, true);
    E.SetCanvasFont(m_units.Pt(12), fsBold);
    E.DrawCellText(KsmRect(L + cw, Card.Top + 4 * rh, L + 2 * cw, Card.Top + ksm::RoundToInt(5.5 * rh)), parts.at(1),
                   kAlignCenter, true);
    // The side that throws first: the right card in odd matches, the left in even ones.
    if (LeftCard == (M % 2 == 0)) Mark(0, Card.Top + ksm::RoundToInt(0.75 * rh), 11, L + ksm::RoundToInt(5.6 * cw));
}

namespace {

// The "OP:" line on two lines (split at "\n"), the break after the " * "
// that ends a player nearest the middle; the line itself when it names one.
QString OpLines(const QString& line) {
    // For "OP: AAAA * BB * CC * " the length is 21 and the middle 10. The breaks possible are at
    // 11 and 16, so 11 wins and the lines are "OP: AAAA *" and "BB * CC *".
    const QString mark = QStringLiteral(" * ");
    qsizetype at = -1;
    for (qsizetype i = line.indexOf(mark); i >= 0; i = line.indexOf(mark, i + 1)) {
        const qsizetype end = i + mark.size();
        if (line.mid(end).trimmed().isEmpty()) break;  // the last player's mark ends the text
        // The strict comparison keeps the earlier break when two are equally near the middle.
        if (at < 0 || std::abs(end - line.size() / 2) < std::abs(at - line.size() / 2)) at = end;
    }
    if (at < 0) return line;
    QString first = line.left(at);
    while (first.endsWith(QLatin1Char(' '))) first.chop(1);
    return first + QLatin1Char('\n') + line.mid(at).trimmed();
}

} // namespace

// Draws the strip of match cells below the card and, past the first half, the OP box under it. The
// marks and the count come from the legs won that the constructor loaded, not from the legs drawn
// on the cards.
void TBdoStyleSheet::DrawRunningScore(const KsmRect& Card, int M, const TKsmTeamData& Team, bool LeftCard) {
    const int L = Card.Left;
    const int cw = m_cw;
    const int rh = m_rowHeight;
    const TBdoRunningScore rs = BdoRunningScoreOf(m_won, m_teams.FSide1->FCount, M, LeftCard);
    // The strip starts below the seven leg rows, with a small gap, and is two thirds of a row
    // high.
    const int st = Card.Top + (E.IsPreview() ? 30 : m_units.S(3)) + ksm::RoundToInt(7.0 * rh);
    const int sh = ksm::RoundToInt(rh / 1.5);

    E.SetCanvasFont(m_units.Pt(7), fsBold);
    E.DrawCellText(KsmRect(L, st, L + ksm::RoundToInt(5.8 * cw), st + sh), QStringLiteral("RUNNING SCORE"), kAlignRight,
                   true);
    const int x = L + 6 * cw;
    // The rules span seven columns: for a fixture of twelve players, six match cells and the
    // "Sets" cell fill them exactly.
    E.DrawHLine(x, st, 7 * cw, m_thin, Qt::black);
    E.DrawHLine(x, st + sh, 7 * cw, m_thin, Qt::black);
    QStringList labels, marks;
    for (int k = 0; k < rs.Matches.size(); ++k) {
        labels << QString::number(rs.Matches.at(k));
        marks << rs.Marks.at(k);
    }
    // The count is added as one more cell, so the loop below draws it like the others and it lands
    // right after the last match.
    labels << QStringLiteral("Sets");
    marks << QString::number(rs.Won);
    E.SetCanvasFont(m_units.Pt(7), fsRegular);
    const int th = E.FCanvas ? E.FCanvas->lineHeight() : 0;
    for (int k = 0; k < labels.size(); ++k) {
        const int cx = x + k * cw;
        E.DrawVLine(cx + cw, st, sh, m_thin, Qt::black);
        E.DrawCellText(KsmRect(cx, st - th, cx + cw, st), labels.at(k), kAlignCenter, false);
        E.DrawCellText(KsmRect(cx, st, cx + cw, st + sh), marks.at(k), kAlignCenter, false);
    }
    if (!rs.ShowOp) return;
    // Starting one full row below the strip's top leaves a third of a row free between the two.
    const KsmRect op(L, st + rh, Card.Right - cw, st + 2 * rh);
    E.DrawFrameRect(op, m_thin, Qt::black);
    QString best;
    Team.BestAverageText(best);
    // The frame is already drawn, so without a best average the box stays empty.
    if (best.isEmpty()) return;
    // The best averages of a club of long names (several when tied) are
    // longer than the box: smaller on one line, else on two lines of the
    // box split between two players, so every tied player and figure is
    // read; only a line too long even then is cut with "…".
    const QString line = QStringLiteral(" OP: ") + best;
    // If cutting the line to the box width changes nothing, it fits in the 7 point font still set
    // from the labels above, and one line is enough.
    if (E.CutCellText(op.Width(), line, false) == E.CellText(line)) {
        E.DrawCutCellText(op, line, kAlignLeft, false);
        return;
    }
    E.DrawFittedLines(op, OpLines(line), kAlignLeft, true, m_units.Pt(4));
}

// Places the venue and attendance at the top, if there are any, and the two teams' tables side by
// side below. Y is the top of the content area and only counts when that first part is absent.
void TBdoStyleSheet::DrawBdoTotalsPage(int Y) {
    const TKsmCanvas* preview = PreviewFace(E);
    const TBdoUnits& u = m_units;
    int y = Y + u.S(12);
    E.SetCanvasFont(u.Pt(9), fsRegular);
    const int x0 = u.SX(12);

    TKsmAttendance att;
    LoadAttendance(att);
    const int visitors = att.FDay1 + att.FDay2;
    // Either a venue or visitors are enough to reserve the block, and each is then drawn under its
    // own condition. Without a venue its height is still measured from the heading alone, so the
    // attendance line keeps a place below it.
    if (!att.FVenue.isEmpty() || visitors > 0) {
        const int left = preview ? preview->MarginLeft() : u.SX(10);
        const int right = preview ? preview->PageWidth() - preview->MarginRight() : E.FPageWidth - u.SX(10);
        const int top = u.S(14);
        // Measured in the font the venue is drawn in, so its second line is not cut off.
        E.SetCanvasFont(u.Pt(12), fsBold);
        const int h = E.MeasureWrappedText(KsmRect(left, top, right, top + 1),
                                           QStringLiteral("VENUE:\n") + att.FVenue, kAlignCenter, true);
        if (!att.FVenue.isEmpty()) {
            E.SetCanvasFont(u.Pt(12), fsBold);
            E.DrawWrappedText(KsmRect(left, top, right, top + h), QStringLiteral("VENUE:\n") + att.FVenue,
                              kAlignCenter, true);
        }
        const int lineTop = top + h + u.S(2);
        const int lineBottom = lineTop + u.S(5);
        if (visitors > 0) {
            E.SetCanvasFont(u.Pt(10), fsRegular);
            E.DrawCellText(KsmRect(left, lineTop, right, lineBottom),
                           QStringLiteral("Attendance - Saturday: %1  Sunday: %2  Total: %3")
                               .arg(att.FDay1)
                               .arg(att.FDay2)
                               .arg(visitors),
                           kAlignCenter, false);
        }
        // Replaces the starting position instead of adding to it, so the tables follow the
        // attendance line, whose room is kept even when there are no visitors.
        y = lineBottom + u.S(5);
    }
    // Makes room for the team heading, which DrawTeamStatsTable draws in the 8 mm above the
    // position it is given.
    y += preview ? 2 * preview->mm(5.2) : u.S(10.4);
    int right = x0;
    DrawBdoTeamTotals(*m_teams.FSide1, x0, y, right);
    // The first table's right edge is the second one's left. X0 is passed by value, so using the
    // same variable for the result does not disturb it.
    DrawBdoTeamTotals(*m_teams.FSide2, right, y, right);
}

// Unlike the A and B match pages, this asks for a wider POINTS column and a totals row. Nothing is
// drawn below the table, so the last row's position is not used further.
void TBdoStyleSheet::DrawBdoTeamTotals(TKsmTeamData& Team, int X0, int Y, int& Right) {
    int lastRow = 0;
    Right = DrawTeamStatsTable(E, m_units, Team, m_matchId, X0, Y, TTeamTableStyle{2.2, true}, lastRow);
}

// ---- the faces ------------------------------------------------------------------------------------

namespace {

// The printer turned to `o` at once (the sheet needs that orientation's
// metrics) and refreshed.
void TurnTo(TDartsReport& r, KsmOrientation o) {
    if (r.FPrinter) {
        r.FPrinter->setOrientation(o);
        r.FPrinter->refresh();
    }
    // Set even without a printer, so the engine's own orientation follows in either case. The page
    // measures are not read here; the callers do that after each turn.
    r.FOrientation = o;
}

} // namespace

// Turns the printer to landscape for the job and puts the earlier orientation back afterwards. The
// measures are read after the turn and before RunJob, because DrawPages takes its whole geometry
// from them.
void TDartsReport::PrintBdoStyleSheet(int MatchId, const QVector<TStreamRec>& Legs, const QString& Title) {
    TBdoStyleSheet sheet(*this, MatchId, Legs);
    SetCanvasFont(10, fsRegular);
    sheet.SetScale(CurrentPaperScale());
    FPageNo = 1;
    const KsmOrientation was = FPrinter ? FPrinter->orientation() : kPortrait;
    TurnTo(*this, kLandscape);
    ReadPrintableArea();
    ReadPhysicalOffset();
    ReadPageSize();
    FJobTitle = Title;
    // Turns back first and then reads the measures again, as they depend on the orientation; the
    // content area is worked out last, from the fresh values.
    auto restore = [&] {
        TurnTo(*this, was);
        ReadPrintableArea();
        ReadPhysicalOffset();
        ReadPageSize();
        ComputeContentArea();
    };
    // The orientation is also put back when the job throws, and the exception then goes on to the
    // caller.
    try {
        RunJob([&] {
            if (FCanvas) FCanvas->setBackgroundTransparent(true);
            sheet.DrawPages();
        });
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Shows the same sheet through the same DrawPages as the print path, but only on a preview canvas.
// No paper scale is passed, since the preview's units do not use it, and the orientation is left
// as it is.
void TKsmCanvas::DrawBdoStyleSheet(int MatchId, const QVector<TStreamRec>& Legs, const QString& Title) {
    if (!FPreview) return;
    TBdoStyleSheet sheet(*this, MatchId, Legs);
    ReadPageSize();
    SetContentTop(28);
    FJobTitle = Title;
    RunPages([&] { sheet.DrawPages(); });
}
