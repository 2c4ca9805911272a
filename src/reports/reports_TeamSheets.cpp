// Team-match sheets: the match sheets of four-player and nations-cup team
// matches, and the blank score sheets and line-ups of a county fixture.

#include "reports/reports.h"

#include "data/objects/drtObjects_Counties.h"
#include "platform/KsmRound.h"

#include <QVector>
#include <algorithm>

namespace {

const QColor kTeamSheetSilver(192, 192, 192);
const QColor kRed(255, 0, 0);

// What a four-player and a nations-cup sheet differ in.
struct TeamSheet {
    QString Team1;
    QString Team2;
    // Ready-made text, already numbered and broken into lines; the sheet draws it as it stands and
    // takes the height of the whole line-up block from Lineup1.
    QString Lineup1;
    QString Lineup2;
    QStringList Order1;  // one name per numbered row that has names
    QStringList Order2;
    int Rows = 0;        // numbered rows (the tie-break row included)
    int MarkedRows = 0;  // rows that can get the START "X"
    // Turns on the order of play and the tie-break note, and moves the managers' lines up to make
    // room for that note.
    bool FourTeam = false;
    QString Board;
    // 1 puts the "X" on the left in odd legs, 2 puts it on the left in even legs, and any other
    // value leaves the START cells empty for marking by hand.
    int XSide = 0;
};

// Sets the printer straight to `o` (the sheets need the metrics of that
// orientation at once) and refreshes it.
void TurnPrinter(TDartsReport& r, KsmOrientation o) {
    // A report without a printer still gets its orientation, because FOrientation is set outside
    // this check.
    if (r.FPrinter) {
        r.FPrinter->setOrientation(o);
        r.FPrinter->refresh();
    }
    r.FOrientation = o;
}

// A dotted line of Width dots along y from x1 to x2.
void DottedLine(TDartsReport& r, int x1, int x2, int y, int Width) {
    // Each dash is twice the line's thickness and is followed by a gap of the same length: Width 4
    // gives 8 dots drawn and 8 left blank. The last dash is shortened so that it ends at x2.
    const int dot = Width * 2;
    for (int x = x1; x < x2; x += 2 * dot) r.DrawHLine(x, y, std::min(dot, x2 - x), Width, Qt::black);
}

// One page. The sheets a command prints through one report (both sides of
// a match, every match of a draw) go out as one job and are numbered on
// from page to page: the report starts at page 1.
void DrawTeamSheet(TDartsReport& r, const TeamSheet& t) {
    r.SetCanvasFont(10, fsRegular);
    // The turn has to come before the page readings below, since width, height and offsets belong
    // to the orientation. The paper scale and the coordinates that follow are all built on those
    // readings.
    TurnPrinter(r, kPortrait);
    r.ReadPageSize();
    r.ReadPrintableArea();
    r.ReadPhysicalOffset();
    r.ComputeContentArea();
    const double s = r.PaperScale(true);
    // Millimetres become dots and are then scaled to the paper, so sx and sy give lengths and not
    // positions. A position measured from the sheet's edge also needs the printer offset taken
    // off, as in L and titleTop.
    auto sx = [&](double mm) { return ksm::RoundToInt(s * r.MmToDotsX(mm)); };
    auto sy = [&](double mm) { return ksm::RoundToInt(s * r.MmToDotsY(mm)); };
    // Sets the style back to regular each time, so code that measures bold text has to call
    // SetFontStyle(fsBold) again after it.
    auto font = [&](double pt) { r.SetCanvasFont(ksm::RoundToInt(pt * s), fsRegular); };
    auto cell = [&](int x1, int y1, int x2, int y2, const QString& text, int align, bool bold) {
        r.DrawCellText(KsmRect(x1, y1, x2, y2), text, align, bold);
    };
    // Texts that hold a team's or a player's name: a long one is drawn
    // smaller (on two lines at the least size) or, in the table's one-line
    // cells, cut at its end, never past its own strip or cell.
    auto fittedBold = [&](int x1, int y1, int x2, int y2, const QString& text, double minSize) {
        r.SetFontStyle(fsBold);
        r.DrawFittedCellText(KsmRect(x1, y1, x2, y2), text, kAlignCenter, 0, ksm::RoundToInt(minSize * s));
    };
    auto nameCell = [&](int x1, int y1, int x2, int y2, const QString& text) {
        r.DrawCutCellText(KsmRect(x1, y1, x2, y2), text, kAlignLeft, true, ksm::RoundToInt(6 * s));
    };

    r.RunJob([&] {
        r.DrawPageHeader();
        // Height of one table row, and the unit from which the notes at the foot of the sheet are
        // spaced too.
        const int d = sy(7);
        // The canvas starts at the printable corner, not at the paper's edge, so the offset is
        // subtracted to bring the table to 10 mm from the edge.
        const int L = ksm::RoundToInt(s * (r.MmToDotsX(10) - r.FOffsetX));
        // Right edge and middle in the canvas' own coordinates (from the
        // printable corner), so the table sits 10 mm inside both sheet edges.
        const int R = ksm::RoundToInt(r.FPhysWidth - 2 * r.FOffsetX - s * (r.MmToDotsX(10) - r.FOffsetX));
        const int M = (r.FPhysWidth - 2 * r.FOffsetX) / 2;

        const int titleTop = sy(30) - r.FOffsetY;
        const int titleBottom = titleTop + sx(6);
        font(16);
        fittedBold(L, titleTop, R, titleBottom, t.Team1.toUpper() + QStringLiteral(" vs ") + t.Team2.toUpper(), 8);
        font(10);

        const int lt = titleBottom + sy(12);
        // The measured height h places what comes below: the lower rule, the table top T and
        // through it each row. A longer line-up therefore pushes the table down the page.
        const int h = r.MeasureWrappedText(KsmRect(L + sx(10), lt, M, lt + 1), t.Lineup1, kAlignLeft, true);
        r.DrawWrappedText(KsmRect(L + sx(10), lt, M, lt + h), t.Lineup1, kAlignLeft, true);
        r.DrawWrappedText(KsmRect(M + sx(4.5), lt, R, lt + h), t.Lineup2, kAlignLeft, true);
        r.DrawHLine(L, lt - d / 2, R - L, 4, Qt::black);
        r.DrawHLine(L, lt + h + d / 2, R - L, 4, Qt::black);

        // The 10 mm leave room for the strip with the board and the WIN and START headings, which
        // is drawn in the row height directly above T.
        const int T = lt + h + sy(10);
        auto rowTop = [&](int row) { return T + row * d; };  // row 0 is leg 1
        auto outline = [&](int x1, int y1, int x2, int y2) { r.DrawBox(x1, y1, x2, y2, 2, Qt::black); };

        // Names and leg numbers.
        font(10);
        for (int row = 0; row < t.Rows; ++row) {
            const int y = rowTop(row);
            outline(L + sx(15) - sx(1), y, M - sx(3.5), y + d);
            outline(M + sx(4.5) - sx(1), y, R, y + d);
            // The 17th row of a four-player sheet has a number and boxes but no names, as Order1
            // holds 16 entries. Order2 is read with value(), so a shorter list gives an empty cell
            // instead of an index error.
            if (row < t.Order1.size()) {
                nameCell(L + sx(15), y, M - sx(3.5), y + d, t.Order1.at(row));
                nameCell(M + sx(4.5), y, R, y + d, t.Order2.value(row));
            }
            outline(M - sx(3.5), y, M + sx(3.5), y + d);
            cell(M - sx(3.5), y, M + sx(3.5), y + d, QString::number(row + 1), kAlignCenter, true);
        }

        // The strip above the table.
        font(6);
        cell(L, T - d + sy(2), L + sx(7), T, QStringLiteral("WIN"), kAlignCenter, false);
        cell(R - sx(7), T - d + sy(2), R, T, QStringLiteral("WIN"), kAlignCenter, false);
        font(9);
        cell(L, T - d, R, T, QStringLiteral("Board: ") + t.Board, kAlignCenter, true);
        font(6);
        cell(L + sx(7), T - d + sy(2), L + sx(14), T, QStringLiteral("START"), kAlignCenter, false);
        cell(R - sx(14), T - d + sy(2), R - sx(7), T, QStringLiteral("START"), kAlignCenter, false);

        // WIN columns and the silver boxes under the last row.
        for (int row = 0; row < t.Rows; ++row) {
            outline(L, rowTop(row), L + sx(7), rowTop(row) + d);
            outline(R - sx(7), rowTop(row), R, rowTop(row) + d);
        }
        // Each box is 14 mm wide, the width of a WIN and a START column together, and two rows
        // high. It starts at rowTop(Rows), the bottom edge of the last numbered row.
        for (const int x : {L, R - sx(14)}) {
            const KsmRect box(x, rowTop(t.Rows), x + sx(14), rowTop(t.Rows + 2));
            r.FillRect(box, kTeamSheetSilver);
            outline(box.Left, box.Top, box.Right, box.Bottom);
        }

        if (t.FourTeam) {
            font(8);
            // Bold is set before the line height is read, so that the strip is sized for the font
            // in which its heading is drawn.
            r.SetFontStyle(fsBold);
            // Row index 17 is the first position under the 17 numbered rows, so this strip lies
            // between the two silver boxes. It has to change together with Rows in
            // PrintFourTeamSheet.
            const int stripTop = rowTop(17);
            const int stripBottom = stripTop + sy(1) + (r.FCanvas ? r.FCanvas->lineHeight() : 0);
            cell(L, stripTop, R, stripBottom, QStringLiteral("Order of play"), kAlignCenter, true);
            font(8);
            // The two lists pair each of four players with each of the other four once, 16 legs in
            // all. They are fixed text: the names in the table come from Order1 and Order2, so a
            // change of the playing order has to be made in both places.
            const QString left = QStringLiteral("1. 1 vs 2\n2. 2 vs 1\n3. 3 vs 4\n4. 4 vs 3\n5. 2 vs 2\n"
                                                "6. 1 vs 4\n7. 4 vs 1\n8. 3 vs 3");
            const QString right = QStringLiteral("9. 4 vs 4\n10. 1 vs 1\n11. 2 vs 3\n12. 3 vs 2\n13. 1 vs 3\n"
                                                 "14. 2 vs 4\n15. 3 vs 1\n16. 4 vs 2");
            r.DrawWrappedText(KsmRect(L, stripBottom, M - sx(3.5), r.FPhysHeight), left, kAlignRight, true);
            font(8);
            r.SetFontStyle(fsBold);
            // The column is just wide enough for its longest kind of line plus 1 mm. With right
            // alignment this lines up the pairings under each other although the leg numbers have
            // one or two digits.
            const int w = r.TextWidth(QStringLiteral("16. 4 vs 2")) + sy(1);
            r.DrawWrappedText(KsmRect(M + sx(3.5), stripBottom, M + sx(3.5) + w, r.FPhysHeight), right,
                              kAlignRight, true);
        }

        // START columns: silver cells, the "X" by XSide.
        for (int row = 0; row < t.Rows; ++row) {
            const int y = rowTop(row);
            const KsmRect c1(L + sx(7), y, L + sx(14), y + d);
            const KsmRect c2(R - sx(14), y, R - sx(7), y + d);
            // The fill has to come before the outline and the "X", or it would paint over them.
            for (const KsmRect& c : {c1, c2}) {
                r.FillRect(c, kTeamSheetSilver);
                outline(c.Left, c.Top, c.Right, c.Bottom);
            }
            // With MarkedRows 16 and Rows 17, row index 16 stops here: the deciding leg of a
            // four-player sheet gets its silver cells but no "X".
            if (row >= t.MarkedRows || (t.XSide != 1 && t.XSide != 2)) continue;
            const bool oddLeg = (row + 1) % 2 == 1;
            // The mark changes sides from leg to leg. With XSide 1, leg 1 is odd and is marked on
            // the left, leg 2 on the right; with XSide 2, leg 1 is marked on the right and leg 2
            // on the left.
            const bool first = t.XSide == 1 ? oddLeg : !oddLeg;
            font(14);
            r.DrawCellText(first ? c1 : c2, QStringLiteral("X"), kAlignCenter, true);
        }

        // Notes and the managers' lines.
        font(9);
        // 18 mm above the sheet's bottom, but never into the page footer's
        // box (which lies a fixed number of dots above the printable bottom).
        const int footerTop = r.FPageHeight - 100 - ksm::RoundToInt(r.MmToDotsY(5) * s);
        // The smaller value is the higher position on the page. Taking footerTop - d as the limit
        // lets the note, which is one row high, end at the footer's box at the latest.
        const int B = std::min(ksm::RoundToInt(s * (r.FPageHeight + r.FOffsetY - r.MmToDotsY(18))), footerTop - d);
        cell(L, B, R, B + d,
             QStringLiteral("THIS MATCH SHEET MUST BE RETURNED IMMEDIATELY TO THE CONTROL DESK BY THE BOARD OFFICIAL"),
             kAlignCenter, true);
        int managers = B - d;
        if (t.FourTeam) {
            font(9);
            cell(L, B - d, R, B, QStringLiteral("The 17th and final leg must be started under the match Tie-Breaker Rule"),
                 kAlignCenter, true);
            // The tie-break note takes the row from B - d to B. The managers' row goes from B - 3d
            // to B - 2d, which leaves one empty row between them.
            managers = B - 3 * d;
        }
        font(9);
        fittedBold(L, managers, M - sx(20), managers + d, QStringLiteral("Team manager ") + t.Team1, 6);
        font(9);
        fittedBold(M + sx(20), managers, R, managers + d, QStringLiteral("Team manager ") + t.Team2, 6);
        // The dotted lines run along the top of the managers' row, so the signature goes above the
        // printed name. They are as wide as the name boxes, with 20 mm free on either side of the
        // middle.
        DottedLine(r, L, M - sx(20), managers, 4);
        DottedLine(r, M + sx(20), R, managers, 4);

        r.DrawPageFooter();
    });
    // Counted up after the job, so that the next sheet printed through the same report carries the
    // next number.
    ++r.FPageNo;
}

// ---- county fixture ----------------------------------------------------------------------------

TCountySide SideOf(const TKsmTeamData* side) {
    TCountySide out;
    // A missing side becomes an empty one with no players; the printing code then has no games or
    // names to draw for it.
    if (!side) return out;
    out.DisplayName = side->FTeam.FDisplayName;
    out.ShortName = side->FTeam.FShortName;
    for (int i = 0; i < side->FCount; ++i) {
        const TKsmPlayer* p = side->GetPlayer(i);
        // A missing player keeps an empty entry. Skipping it would move the later players up and
        // put them beside the wrong game number.
        out.Players << (p ? p->FName : QString());
    }
    return out;
}

// Draws the blank score sheets of one fixture: one strip per game, the home half on the left and
// the away half on the right. Print reads the page measures and fills the fields from which X, Y
// and the drawing methods work, so nothing can be drawn before it has done so. The sides are held
// by reference and must outlive the object.
class CountySheets {
public:
    CountySheets(TDartsReport& r, const TCountySide& home, const TCountySide& away)
        : R(r), Home(home), Away(away) {}

    void Print() {
        R.SetCanvasFont(8, fsRegular);
        DpiX = R.FPixelsX;
        DpiY = R.FPixelsY;
        // The home side sets the number of games. An away side with fewer players gets strips
        // without a name, and one with more has the rest left out.
        const int n = int(Home.Players.size());
        R.FPageNo = 1;
        // Remembered so that the report can be turned back after the job. Without a printer,
        // portrait is what it goes back to.
        const KsmOrientation was = R.FPrinter ? R.FPrinter->orientation() : kPortrait;
        TurnPrinter(R, kLandscape);
        R.ReadPhysicalOffset();
        R.ReadPageSize();
        R.ReadPrintableArea();
        S = R.CurrentPaperScale();
        N = n;
        // Lowest position a strip may reach, 20 mm above the sheet's bottom. The offset is
        // subtracted here as it is in firstTop, so both are in canvas coordinates.
        const int ylim = R.FPhysHeight - Y(20) - R.FOffsetY;
        // The height left after 54 mm of margins is shared by six strips. On a sheet 210 mm high
        // at scale 1 that is (210 - 54) / 6 = 26 mm, and a leg row is about 5.2 mm.
        H = (R.FPhysHeight - Y(20) - Y(34)) / 6;
        Rh = H / 5;
        // A failed job must not leave the report in landscape, so the orientation and content area
        // are restored on this path too before the exception goes on.
        try {
            R.RunJob([&] {
                if (R.FCanvas) R.FCanvas->setBackgroundTransparent(true);
                R.DrawSlimHeader();
                const int firstTop = Y(3) + Y(14) - R.FOffsetY;
                int y = firstTop;
                for (int g = 1; g <= n; ++g) {
                    y = DrawGame(g, y);
                    // Breaks when the next strip would pass ylim, but not after the last game,
                    // which would give an empty page. With 26 mm strips and 3 mm gaps from 17 mm
                    // down, the sixth strip ends at 188 mm, within the limit of 190 mm; a seventh
                    // would end at 217 mm. So six games fit on such a page, which suits the
                    // running score drawn after each sixth game.
                    if (ylim < y + H && g < n) {
                        R.DrawSlimFooter(true);
                        // The old page's footer is drawn before the number goes up and the new
                        // page's header after it, so each belongs to its own page.
                        ++R.FPageNo;
                        R.NewPage();
                        R.DrawSlimHeader();
                        y = firstTop;
                        R.DrawSlimFooter(false);
                    }
                }
                R.DrawSlimFooter(false);
            });
        } catch (...) {
            TurnPrinter(R, was);
            R.ComputeContentArea();
            throw;
        }
        TurnPrinter(R, was);
        R.ComputeContentArea();
    }

private:
    // Both rely on the resolution and scale that Print stores; with the initial zero resolution
    // they have nothing to convert with.
    int X(double mm) const { return ScaledMmToDotsX(DpiX, S, mm); }
    int Y(double mm) const { return ScaledMmToDotsY(DpiY, S, mm); }
    void Font(double pt, int style = fsRegular) { R.SetCanvasFont(pt, style); }

    // Draws both halves of game g from y downwards and returns the top of the next strip, 3 mm
    // below this one. Print uses the returned value for its page break.
    int DrawGame(int g, int y) {
        const int x = X(10) - R.FOffsetX;
        const int mid = (R.FPhysWidth - 2 * R.FOffsetX) / 2;
        const int w = mid - x;
        DrawHalf(KsmRect(x, y, mid, y + H), g, Home, true);
        // The away half repeats the home half's width from the middle, so both have the same
        // columns and meet in one line.
        DrawHalf(KsmRect(mid, y, mid + w, y + H), g, Away, false);
        return y + H + X(3);
    }

    void DrawHalf(const KsmRect& b, int g, const TCountySide& side, bool home) {
        // A half is a grid of 24 equal units, on which headings, lines and texts are placed. The
        // division drops the remainder, and the outer box still ends at b.Right: a half 1500 dots
        // wide has units of 62, which cover 1488, and the last column gets the other 12.
        const int u = (b.Right - b.Left) / 24;
        const int thick = Y(0.45);
        const int thin = Y(0.3);
        const int L0 = b.Left;
        auto col = [&](double units) { return L0 + ksm::RoundToInt(units * u); };

        Font(14, fsBold);
        R.DrawCellText(KsmRect(L0, b.Top, L0 + u, b.Bottom), QString::number(g), kAlignCenter, true);

        struct Head {
            int from, to;
            const char* text;
        };
        static const Head heads[] = {{0, 1, "SET"},  {1, 2, "AVE"},  {2, 6, "PLAYER"}, {6, 7, "LEG"},
                                     {19, 20, "O/S"}, {20, 21, "DU"}, {21, 22, "GS"},    {22, 23, "SL"},
                                     {23, 24, "Tons"}};
        Font(7);
        // The headings stand on top of the box, one line high, in the gap above the strip. The
        // height is read after the 7 point font is set, since it depends on it.
        const int th = R.FCanvas ? R.FCanvas->lineHeight() : 0;
        auto head = [&](int from, int to, const QString& text) {
            Font(text == QLatin1String("Tons") ? 6 : 7);
            R.DrawCellText(KsmRect(L0 + from * u, b.Top - th, L0 + to * u, b.Top), text, kAlignCenter, false);
        };
        for (const Head& h : heads) head(h.from, h.to, QString::fromLatin1(h.text));
        // Numbers the twelve columns between LEG and O/S: k = 1 covers units 7 to 8 and k = 12
        // covers units 18 to 19, next to where O/S starts.
        for (int k = 1; k <= 12; ++k) head(6 + k, 7 + k, QString::number(k));

        R.DrawBox(b.Left, b.Top, b.Right, b.Bottom, thick, Qt::black);
        for (int k = 1; k <= 23; ++k) {
            // PLAYER spans units 2 to 6, so the lines at 3, 4 and 5 would cut through the name.
            if (k >= 3 && k <= 5) continue;
            const bool isThick = k == 6 || k == 20;
            R.DrawVLine(L0 + k * u, b.Top, b.Height(), isThick ? thick : thin, Qt::black);
        }

        for (int leg = 1; leg <= 5; ++leg) {
            const int top = b.Top + (leg - 1) * Rh;
            Font(8, fsBold);
            R.DrawCellText(KsmRect(L0 + 6 * u, top, L0 + 7 * u, top + Rh), QString::number(leg), kAlignCenter, true);
            // The leg lines start at the LEG column, which keeps the SET, AVE and PLAYER columns
            // as one tall cell for the whole game.
            R.DrawHLine(L0 + 6 * u, top + Rh, b.Right - (L0 + 6 * u), thin, Qt::black);
        }

        const int nameLeft = col(2.1);
        const int nameRight = L0 + 11 * u - ksm::RoundToInt(0.1 * u);
        Font(8);
        // Games count from 1 and players from 0. A side with too few players gives an empty name
        // here.
        QString name = side.Players.value(g - 1).toUpper();
        // Puts each word on a line of its own, as the PLAYER columns are narrow. The lines share
        // the third and fourth leg rows; the short team name follows in the fifth.
        name.replace(QLatin1Char(' '), QLatin1Char('\n'));
        // Within the PLAYER columns: a long word would otherwise run over
        // the leg numbers beside them.
        R.DrawFittedLines(KsmRect(nameLeft, b.Top + 2 * Rh, L0 + 6 * u - ksm::RoundToInt(0.1 * u), b.Top + 4 * Rh), name,
                          kAlignLeft, false, 5);
        Font(8);
        R.DrawCellText(KsmRect(nameLeft, b.Top + 4 * Rh, nameRight, b.Top + 5 * Rh), side.ShortName.toUpper(),
                       kAlignLeft, false);

        // Red marks: filled circles of the mark's size. The throw-first mark
        // goes to the away half in odd games and the home half in even ones.
        const bool throwsFirst = home ? g % 2 == 0 : g % 2 == 1;
        if (throwsFirst) {
            const int dia = MarkDiameter(ksm::RoundToInt(11 * double(S)));
            // The mark's right edge is at 5.6 units, inside the PLAYER columns, and its middle is
            // in the first leg row, above the name.
            const int right = col(4.6) + u;
            const int cy = b.Top + Rh / 2;
            Mark(KsmRect(right - dia, cy - dia / 2, right, cy - dia / 2 + dia));
        }
        {
            // This mark appears in both halves of each game, centred in the AVE column at half the
            // height of the five leg rows.
            const int dia = MarkDiameter(ksm::RoundToInt(8 * double(S)));
            const int cx = L0 + u + u / 2;
            const int cy = b.Top + 5 * Rh / 2;
            Mark(KsmRect(cx - dia / 2, cy - dia / 2, cx - dia / 2 + dia, cy - dia / 2 + dia));
        }
        Font(8);

        // The running score goes under each sixth game and under the last one, in the space left
        // below the strip at the foot of a page.
        if (g % 6 == 0 || g == N) DrawRunningScore(b, g, u, thin);
        Font(8);
    }

    // The round mark of a font of `points`: about half its height.
    int MarkDiameter(int points) const { return std::max(1, ksm::RoundToInt(points * DpiY / 72.0 * 0.5)); }
    void Mark(const KsmRect& r) { R.DrawEllipse(r, 1, kRed, kRed); }

    void DrawRunningScore(const KsmRect& b, int g, int u, int thin) {
        const int L0 = b.Left;
        // The column labels are drawn above st, in the 3 mm under the strip. With 26 mm strips a
        // label is half a leg row, about 2.6 mm, and fits there.
        const int st = b.Bottom + Y(3);
        const int sh = Rh / 2;
        Font(7, fsBold);
        R.DrawCellText(KsmRect(L0, st, L0 + ksm::RoundToInt(5.8 * u), st + sh), QStringLiteral("RUNNING SCORE"), kAlignRight,
                       true);
        const int x = L0 + 6 * u;
        // Seven units are the width of six game numbers and the "Sets" column.
        R.DrawHLine(x, st, 7 * u, thin, Qt::black);
        R.DrawHLine(x, st + sh, 7 * u, thin, Qt::black);
        int first = 1, last = N;
        // A longer fixture has its numbers split in halves. With N = 12, the table under game 6
        // shows 1 to 6 and the one under game 12 shows 7 to 12; with six games or fewer, one table
        // shows them all.
        if (N > 6) {
            if (g == N)
                first = N / 2 + 1;
            else
                last = N / 2;
        }
        QStringList labels;
        for (int k = first; k <= last; ++k) labels << QString::number(k);
        labels << QStringLiteral("Sets");
        for (int k = 0; k < labels.size(); ++k) {
            const int cx = x + k * u;
            R.DrawVLine(cx, st, sh, thin, Qt::black);
            Font(7, fsBold);
            R.DrawCellText(KsmRect(cx, st - sh, cx + u, st), labels.at(k), kAlignCenter, true);
        }
        R.DrawVLine(x + int(labels.size()) * u, st, sh, thin, Qt::black);
        // An empty box across the half, one leg row below the top of the score, drawn only in the
        // second half of the fixture: with N = 12 it is missing under game 6 and present under
        // game 12.
        if (g > N / 2) R.DrawBox(L0, st + Rh, b.Right - u, st + Rh + sh, thin, Qt::black);
    }

    // The report is borrowed from the caller, and its font, page number and orientation are
    // changed while printing.
    TDartsReport& R;
    const TCountySide& Home;
    const TCountySide& Away;
    int DpiX = 0;
    int DpiY = 0;
    float S = 1.0f;
    int N = 0;
    // Height of one strip and of one leg row in dots; Rh is a fifth of H rounded down, so the
    // fifth row can end a few dots above the strip's bottom.
    int H = 0;
    int Rh = 0;
};

// The team's name, an empty line, then exactly count player lines. Missing players give empty
// lines, so both sides' texts have the same number of lines when called with the same count.
QString LineupText(const TCountySide& side, int count) {
    QString text = side.DisplayName + QStringLiteral("\n\n");
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << side.Players.value(i);
    return text + lines.join(QLatin1Char('\n'));
}

} // namespace

void TDartsReport::PrintFourTeamSheet(const TFourTeam& Team, const QString& Board, int XSide) {
    TeamSheet t;
    t.Team1 = Team.Team1;
    t.Team2 = Team.Team2;
    // The four names go into one arg() call, which replaces the places together. With chained
    // calls, a name containing "%2" would itself be filled in.
    t.Lineup1 = QStringLiteral("1. %1\n2. %2\n3. %3\n4. %4")
                    .arg(Team.Players1[0], Team.Players1[1], Team.Players1[2], Team.Players1[3]);
    t.Lineup2 = QStringLiteral("1. %1\n2. %2\n3. %3\n4. %4")
                    .arg(Team.Players2[0], Team.Players2[1], Team.Players2[2], Team.Players2[3]);
    for (int k = 0; k < 16; ++k) {
        t.Order1 << Team.Order1[k];
        t.Order2 << Team.Order2[k];
    }
    t.Rows = 17;
    // One less than Rows, which keeps the "X" off the tie-break leg.
    t.MarkedRows = 16;
    t.FourTeam = true;
    t.Board = Board;
    t.XSide = XSide;
    DrawTeamSheet(*this, t);
}

// An even PlayerType means five players a side and 25 matches, an odd one three players and 9
// matches: each player meets each opponent once. FourTeam stays false, so the sheet has neither
// the order of play nor the tie-break note, and each row can get an "X".
void TDartsReport::PrintSixTeamSheet(const TSixTeam& Team, int PlayerType, const QString& Board, int XSide) {
    const bool five = PlayerType % 2 == 0;
    const int players = five ? 5 : 3;
    const int matches = five ? 25 : 9;
    TeamSheet t;
    t.Team1 = Team.Team1;
    t.Team2 = Team.Team2;
    for (int p = 0; p < players; ++p) {
        // The number is filled in first and the name last, so a percent sign in a name is not
        // taken for a place to fill.
        t.Lineup1 += QStringLiteral("%1. %2\n").arg(p + 1).arg(Team.Players1[p]);
        t.Lineup2 += QStringLiteral("%1. %2\n").arg(p + 1).arg(Team.Players2[p]);
    }
    for (int k = 0; k < matches; ++k) {
        t.Order1 << Team.Order1[k];
        t.Order2 << Team.Order2[k];
    }
    t.Rows = matches;
    t.MarkedRows = matches;
    t.Board = Board;
    t.XSide = XSide;
    DrawTeamSheet(*this, t);
}

void TDartsReport::PrintBlankCountySheets(const TCountySide& Home, const TCountySide& Away) {
    CountySheets(*this, Home, Away).Print();
}

void TDartsReport::PrintBlankCountySheets(const TKsmCounties& Counties) {
    // The converted sides are temporaries that live until this call returns, which is long enough
    // for the references kept by CountySheets.
    PrintBlankCountySheets(SideOf(Counties.FSide1.get()), SideOf(Counties.FSide2.get()));
}

void TDartsReport::PrintCountyLineups(const TCountySide& Home, const TCountySide& Away) {
    TurnPrinter(*this, kLandscape);
    ReadPrintableArea();
    ReadPageSize();
    ComputeContentArea();
    const float s = CurrentPaperScale();
    FPageNo = 1;
    SetCanvasFont(10, fsRegular);
    // The home side's player count is used for both line-ups.
    const int count = int(Home.Players.size());
    RunJob([&] {
        if (FCanvas) FCanvas->setBackgroundTransparent(true);
        DrawPageHeader();
        const int top = FContentTop + OrientedMmToDotsY(10);
        const int left = OrientedMmToDotsX(30);
        const int awayLeft = left + (FPhysWidth - 2 * FOffsetX) / 2;
        // Each line-up keeps to its half of the page and above the footer:
        // long names make both smaller alike, and what is still too long
        // wraps inside its own half.
        const int gap = OrientedMmToDotsX(5);
        const KsmRect home(left, top, awayLeft - gap, FPhysHeight);
        const KsmRect away(awayLeft, top, FPageWidth - gap, FPhysHeight);
        const QString homeText = LineupText(Home, count);
        const QString awayText = LineupText(Away, count);
        // True if both line-ups suit the font now set on the canvas: no line is wider than its
        // half, and neither text goes below FContentBottom. The rectangles themselves reach
        // further down, so the height has to be tested separately.
        const auto fits = [&] {
            for (const auto& [rect, text] : {std::pair{home, homeText}, std::pair{away, awayText}}) {
                for (const QString& line : CellText(text).split(QLatin1Char('\n')))
                    if (TextWidth(line) > rect.Width()) return false;
                if (FCanvas && top + FCanvas->wrappedHeight(rect.Width(), CellText(text), kAlignLeft) > FContentBottom)
                    return false;
            }
            return true;
        };
        const int largest = ksm::RoundToInt(36 * double(s));
        int size = largest;
        // Steps down one point at a time from 36 to 12, both scaled, and stops at the first size
        // that suits both sides. The font has to be set before each test, because fits measures
        // with the current one. At the least size the test is skipped and the text is drawn as it
        // is, wrapped where needed.
        for (SetCanvasFont(size, fsBold); size > ksm::RoundToInt(12 * double(s)) && !fits();) SetCanvasFont(--size, fsBold);
        DrawWrappedText(home, homeText, kAlignLeft, true);
        SetCanvasFont(size, fsBold);
        DrawWrappedText(away, awayText, kAlignLeft, true);
        DrawPageFooter();
    });
}

void TDartsReport::PrintCountyLineups(const TKsmCounties& Counties) {
    PrintCountyLineups(SideOf(Counties.FSide1.get()), SideOf(Counties.FSide2.get()));
}
