// The match details print: the details grid on one page, its cells placed
// by grid row and column with hand-set vertical steps (see reports.h).
//
// One cell step: the cell rectangle's top moves down by k steps and its
// height becomes k steps (k x s rounded half to even), then the cell's text
// is drawn in it. A column of cells followed by Up of the same steps puts
// the next column's cells on the same lines. Column runs after the first
// column take the width of the column drawn before them (layout 0 excepted,
// where each column takes its own).

#include "reports/reports.h"

#include "platform/KsmRound.h"
#include "records/MatchDetails_Rules.h"

#include <QColor>

namespace {

class DetailsPrint {
  public:
    DetailsPrint(TDartsReport& r, const TMatchDetailsSheet& g, int layout, int orientation)
        : r(r), g(g), layout(layout) {
        D = orientation == kLandscape ? 2.4 : 3.2;
        h = r.MmToDotsX(4.5);
        L0 = r.MmToDotsX(10) - r.FOffsetX;
        R0 = r.FPageWidth - L0;
        T0 = r.FContentTop;
        B0 = T0 + ksm::RoundToInt(1.5 * h);
        s = layout <= 1 ? h : layout == 4 ? ksm::RoundToInt(0.75 * h) : ksm::RoundToInt(0.8 * h);
        if (layout == 2 || layout == 4) B0 -= r.MmToDotsY(10);
        if (layout == 3) {
            T0 -= r.MmToDotsY(5);
            B0 -= r.MmToDotsY(5);
        }
        rect = Outer();
    }

    void Run() {
        switch (layout) {
        case 0:
            Layout0();
            break;
        case 1:
            Layout1();
            break;
        case 2:
            LayoutTeams(4, false);
            break;
        case 3:
            Layout3();
            break;
        case 4:
            LayoutTeams(NationRows(), true);
            break;
        default:
            break;
        }
    }

  private:
    // ---- building blocks ---------------------------------------------------------------
    KsmRect Outer() const { return KsmRect(L0, T0, R0, B0); }
    int W(int c) const { return r.MmToDotsY(g.ColumnWidth(c) / D); }
    int K(double steps) const { return ksm::RoundToInt(steps * s); }
    void Font(double size, bool bold) { r.SetFont(size, bold ? fsBold : fsRegular); }

    // DrawDetailCell: the cell (c, row) in the next k steps.
    void DrawDetailCell(int c, int row, double k, bool wrapped, int align) {
        const int dy = K(k);
        rect.Top += dy;
        rect.Bottom = rect.Top + dy;
        if (layout == 3 && c == 1 && (row == 1 || row == 2)) return;
        const QString text = g.Text(row, c);
        // A heading or a name wider than its column (the narrower columns of
        // portrait) is drawn smaller, with a little room to its neighbours,
        // rather than run into them or cut.
        if (wrapped)
            r.DrawWrappedText(rect, text, align, false);
        else
            r.DrawFittedCellText(rect, text, align, r.MmToDotsX(0.5));
    }
    void Cell(int c, int row, double k, int align = kAlignLeft) { DrawDetailCell(c, row, k, false, align); }
    void Wrap(int c, int row, double k) { DrawDetailCell(c, row, k, true, kAlignLeft); }
    void Up(double k) {
        rect.Top -= K(k);
        rect.Bottom -= K(k);
    }
    void Down(double k) {
        rect.Top += K(k);
        rect.Bottom += K(k);
    }
    void Full() {
        rect.Left = L0;
        rect.Right = R0;
    }
    void Values() {
        rect.Left = L0 + W(0);
        rect.Right = R0;
    }
    void Rules(int y1, int y2) {
        r.DrawHLine(L0, y1, R0 - L0, 8, Qt::black);
        r.DrawHLine(L0, y2, R0 - L0, 8, Qt::black);
    }
    // Lines(row): the text lines of a grid row.
    int Lines(int row) const { return g.Lines(row); }
    int LastColumn() const { return g.ColumnCount() - 1; }
    double RegularSize() const { return layout == 1 ? 12 : 10; }

    // A column run over columns first .. last: each column's cells, then
    // Up(back); the next column starts at the previous right edge with the
    // width of the column just drawn. Columns in `skip` keep their place.
    template <typename Cells> void Run(int first, double back, Cells cells, int skip = -1) {
        rect.Left = L0 + W(0);
        rect.Right = rect.Left + W(1);
        for (int c = first; c <= LastColumn(); ++c) {
            if (c != skip) {
                cells(c);
                Up(back);
            }
            const int next = rect.Right;
            rect.Left = next;
            rect.Right = next + W(c);
        }
    }

    // ---- the header block (layouts 1 to 4) ------------------------------------------------
    void HeaderBlock() {
        Font(layout == 1 ? 12 : 10, true);
        Cell(0, 0, 1);
        Rules(rect.Top - r.MmToDotsY(0.5), layout == 4 ? rect.Bottom + r.MmToDotsX(0.5) : rect.Bottom);
        Cell(0, 1, 1.3);
        Cell(0, 2, 1);
        Up(3.3);
        Run(1, 3.3, [&](int c) {
            const int a = layout == 1 && c == 1 ? kAlignLeft : kAlignCenter;
            Font(RegularSize(), layout == 2 || layout == 3);
            Cell(c, 0, 1, a);
            Font(RegularSize(), false);
            Cell(c, 1, 1.3, a);
            Cell(c, 2, 1, a);
        });
    }

    // ---- layout 0: singles --------------------------------------------------------------------
    // A list cell beside the name just drawn: `up` steps back, from column 1's left edge.
    void ListBeside(int row, double up, double k) {
        const KsmRect kept = rect;
        Up(up);
        rect.Left = L0 + W(0);
        Font(11, false);
        Wrap(1, row, k);
        rect = kept;
    }
    void SinglesSection(int heading) {
        Font(12, true);
        Cell(0, heading, 3);
        Rules(rect.Bottom - r.MmToDotsY(9.5), rect.Bottom - r.MmToDotsY(3.5));
    }

    void Layout0() {
        // The heading and the names keep to column 0: the team column follows.
        rect.Right = L0 + W(0);
        Font(12, true);
        Cell(0, 0, 1);
        Rules(B0 - r.MmToDotsY(3), B0 + r.MmToDotsY(3));
        Font(12, false);
        Cell(0, 1, 1.5);
        Cell(0, 2, 1.4);
        rect.Right = R0;

        for (int first : {4, 7}) {
            SinglesSection(first - 1);
            Cell(0, first, 2);
            ListBeside(first, 2, 2.4);
            const int n = Lines(first);
            Font(12, false);
            Cell(0, first + 1, n + 0.4);
            ListBeside(first + 1, n, n + 0.4);
            Font(12, false);
        }

        if (g.RowCount() > 9) {
            SinglesSection(9);
            const int n = Lines(10);
            Cell(0, 10, 2);
            ListBeside(10, 2, 2.4);
            Font(12, false);
            const int before = rect.Top;
            Cell(0, 11, n + 0.4);
            const int k = rect.Top - before;
            const KsmRect kept = rect;
            rect.Top -= k;
            rect.Bottom -= k;
            rect.Left = L0 + W(0);
            Font(11, false);
            Wrap(1, 11, n + 0.6);
            rect = kept;
            SinglesSection(12);
            Cell(0, 13, 2);
        }

        // The statistics columns beside the names, each its own width.
        rect = Outer();
        rect.Left = L0 + W(0);
        rect.Right = rect.Left + W(1);
        Font(12, true);
        Cell(1, 0, 1);
        Font(12, false);
        Cell(1, 1, 1.5);
        Cell(1, 2, 1.4);
        for (int c = 2; c <= LastColumn(); ++c) {
            rect.Top = T0;
            rect.Left = rect.Right;
            rect.Right = rect.Left + W(c);
            Font(12, true);
            Cell(c, 0, 1, kAlignCenter);
            Font(11, false);
            Cell(c, 1, 1.5, kAlignCenter);
            Cell(c, 2, 1.4, kAlignCenter);
        }
    }

    // ---- layout 1: pairs ----------------------------------------------------------------------
    void PairsHeading(int a) {
        Full();
        Font(12, true);
        Cell(0, a, 1);
        Rules(rect.Top - r.MmToDotsY(0.5), rect.Bottom);
        Font(12, false);
    }

    void Layout1() {
        HeaderBlock();
        for (int a : {3, 6}) {
            Down(4.3);
            PairsHeading(a);
            Cell(0, a + 1, 1.3);
            Cell(0, a + 2, 1);
            Up(3.3);
            Run(
                1, 3.3,
                [&](int c) {
                    const int al = c == 1 ? kAlignLeft : kAlignCenter;
                    Cell(c, 0, 1, al);
                    Cell(c, a + 1, 1.3, al);
                    Cell(c, a + 2, 1, al);
                },
                2);
        }
        for (int a : {9, 12}) {
            Down(a == 9 ? 4.3 : 1.3);
            PairsHeading(a);
            Cell(0, a + 1, 1.3);
            Cell(0, a + 2, 1);
            Up(2.3);
            Values();
            Cell(1, a + 1, 1);
            Cell(1, a + 2, 1);
        }
        if (g.RowCount() > 14) {
            Down(1.3);
            PairsHeading(15);
            Cell(0, 16, 1.3);
            Cell(0, 17, 1);
        }
    }

    // ---- layouts 2 and 4: team of four and nations -------------------------------------------------
    int NationRows() const {
        // The second team's "LegsW" heading follows the first team's player rows.
        int first = -1;
        for (int row = 3; row < g.RowCount(); ++row)
            if (g.Text(row, 1) == QLatin1String("LegsW")) {
                if (first < 0)
                    first = row;
                else
                    return row - first - 1;
            }
        return 5;
    }

    // The heading of a team block at row `a`: its name and "LegsW" cells,
    // then the column headings beside them.
    void TeamHeading(int a, bool nations) {
        Full();
        Font(10, true);
        Cell(0, a, 1.3);
        Rules(rect.Top, nations ? rect.Bottom : rect.Bottom - r.MmToDotsY(0.5));
        Up(1.3);
        rect.Left = L0 + W(0);
        rect.Right = rect.Left + W(1);
        Font(10, !nations);
        Cell(1, a, 1.3, kAlignCenter);
        Up(1.3);
        int left = rect.Right;
        rect.Left = left;
        rect.Right = left + W(2);
        for (int c = 2; c <= LastColumn(); ++c) {
            Font(10, !nations);
            Cell(c, 0, 1.3, kAlignCenter);
            Up(1.3);
            left = rect.Right;
            rect.Left = left;
            rect.Right = left + W(c);
        }
        Down(1.3);
        Full();
    }

    // The n player rows of a team block from row `first`.
    void TeamRows(int first, int n) {
        const double back = n + 0.3;
        Font(10, false);
        for (int i = 0; i < n; ++i)
            Cell(0, first + i, i == 0 ? 1.3 : 1);
        Up(back);
        Run(1, back, [&](int c) {
            for (int i = 0; i < n; ++i)
                Cell(c, first + i, i == 0 ? 1.3 : 1, kAlignCenter);
        });
        Down(back);
        Full();
    }

    void LayoutTeams(int n, bool nations) {
        HeaderBlock();
        const int block = n + 1;
        Down(3.5);
        TeamHeading(3, nations);
        TeamRows(4, n);
        TeamHeading(3 + block, nations);
        TeamRows(4 + block, n);
        for (int k = 0; k < 4; ++k) {
            const int a = 3 + 2 * block + k * block;
            Full();
            Font(10, true);
            Cell(0, a, 1.3);
            Rules(rect.Top, nations ? rect.Bottom : rect.Bottom - r.MmToDotsY(0.5));
            Up(1.3);
            rect.Left = L0 + W(0);
            rect.Right = rect.Left + (nations ? W(1) : W(0));
            Font(10, false);
            Cell(1, a, 1.3);
            Full();
            for (int i = 1; i <= n; ++i)
                Cell(0, a + i, i == 1 ? 1.3 : 1);
            Up(n + 0.3);
            Values();
            for (int i = 1; i <= n; ++i)
                Cell(1, a + i, i == 1 ? 1.3 : 1);
        }
        for (int side = 0; side < 2; ++side) {
            const int a = 3 + 6 * block + 3 * side;
            Full();
            Font(10, true);
            Cell(0, a, 1.3);
            Rules(rect.Top, nations ? rect.Bottom : rect.Bottom - r.MmToDotsY(0.5));
            Full();
            Font(10, false);
            Cell(0, a + 1, 1.3);
            Cell(0, a + 2, 1);
            Up(2.3);
            Values();
            Cell(1, a + 1, 1.3);
            Cell(1, a + 2, 1);
        }
    }

    // ---- layout 3: county ----------------------------------------------------------------------
    // The players' heading at row `a`: "Players", "Team", "LWon", then the column headings.
    void CountyHeading(int a) {
        rect.Left = L0;
        rect.Right = L0 + W(0);
        Font(10, true);
        Cell(0, a, 1.3);
        Rules(rect.Top, rect.Bottom - r.MmToDotsY(0.5));
        Up(1.3);
        Font(10, true);
        rect.Left = rect.Right;
        rect.Right = rect.Left + W(1);
        Cell(1, a, 1.3, kAlignCenter);
        Up(1.3);
        rect.Left = rect.Right;
        rect.Right = rect.Left + W(1);
        Font(10, true);
        Cell(2, 3, 1.3, kAlignCenter);
        Up(1.3);
        rect.Left = rect.Right;
        rect.Right = rect.Left + W(3);
        for (int c = 3; c <= LastColumn(); ++c) {
            Font(10, true);
            Cell(c, 0, 1.3, kAlignCenter);
            Up(1.3);
            const int next = rect.Right;
            rect.Left = next;
            rect.Right = next + W(c);
        }
    }

    void CountyPlayers(int first, int P) {
        Down(1.3);
        Full();
        Font(10, false);
        for (int i = 0; i < P; ++i)
            Cell(0, first + i, i == 0 ? 1.3 : 1);
        Up(P + 0.3);
        Run(1, P + 0.3, [&](int c) {
            for (int i = 0; i < P; ++i)
                Cell(c, first + i, i == 0 ? 1.3 : 1, kAlignCenter);
        });
    }

    void Layout3() {
        HeaderBlock();
        const int P = TDartsReport::FindCountyPlayerRows(g);
        if (P <= 0) return; // no players' heading: the header block alone
        Down(5.5);
        CountyHeading(3);
        CountyPlayers(4, P);
        Down(P + 1.3);
        CountyHeading(P + 4);
        CountyPlayers(P + 5, P);
        const int last = g.RowCount() - 1;
        rect.Left = L0;
        Down(P);
        Font(10, true);
        Cell(0, last - 1, 3);
        Rules(rect.Bottom - r.MmToDotsY(7.5), rect.Bottom - r.MmToDotsY(3.5));
        Font(10, false);
        Cell(0, last, 2);
    }

    TDartsReport& r;
    const TMatchDetailsSheet& g;
    const int layout;
    double D = 3.2;
    int h = 0, s = 0, L0 = 0, R0 = 0, T0 = 0, B0 = 0;
    KsmRect rect;
};

} // namespace

int TDartsReport::FindCountyPlayerRows(const TMatchDetailsSheet& Grid) {
    if (Grid.RowCount() < 4) return -1;
    int first = -1;
    for (int row = 3; row < Grid.RowCount(); ++row) {
        if (Grid.Text(row, 0) != QLatin1String("Players")) continue;
        if (first < 0)
            first = row;
        else
            return row - first - 1;
    }
    return first < 0 ? -1 : Grid.RowCount() - first - 1;
}

void TDartsReport::PrintMatchDetailsGrid(int Layout, const TMatchDetailsSheet& Grid, int Orientation) {
    PreparePages(Orientation);
    FPageNo = 1;
    SetCanvasFont(10, fsRegular);
    RunJob([&] {
        DrawPageHeader();
        DetailsPrint job(*this, Grid, Layout, Orientation);
        job.Run();
        DrawPageFooter();
    });
}
