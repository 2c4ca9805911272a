/*
 * Draws a knock-out draw sheet as bracket pages, on the printer and in the preview through the
 * same painter. An entry method builds a TSheetJob with the page plan, works out TBracketMetrics
 * from the page size and hands both to TDrawSheetPainter. The painter walks the planned pages in
 * range and draws each column by column, from the one with the most boxes to the single last
 * match, which also brings the title and the winner's box. The caller draws the first header and
 * the last footer; the painter draws those in between. Printing turns the page to landscape for
 * the job and back afterwards, also when drawing throws.
 */
#include "reports/reports_DrawSheet.h"

#include "platform/KsmRound.h"
#include "reports/drtCanvas.h"
#include "reports/reports.h"
#include "tournament/knockout/DrawSheet_Model.h"

#include <map>

namespace {

// For values from zero up: 25 becomes 24 and 24 stays, so that the result halves without a
// remainder.
int evenDown(int x) { return x % 2 == 1 ? x - 1 : x; }

constexpr int kPrintPen = 3;

// The match boxes of a sheet by match number, 1 .. N - 1 only.
class TSheetReader {
public:
    // Each step of the draw type doubles the places: type 0 gives 8, type 3 gives 64 and type 7
    // gives 1024. Only a reference to the sheet is kept, so the sheet must outlive the reader.
    explicit TSheetReader(const TDrawSheetModel& sheet) : m_sheet(sheet), m_places(8 << int(sheet.DrawType())) {}
    int Places() const { return m_places; }
    const TDrawLabel& Match(int number) const {
        // Numbers count from 1 and the sheet's labels from 0. On a draw of 64, match 63 is the
        // last one and reads label 62; 0 and 64 throw.
        if (number < 1 || number > m_places - 1)
            throw TDrawSheetIndexError(
                QStringLiteral("Match %1 is not on a draw of %2.").arg(number).arg(m_places).toStdString());
        return m_sheet.GetMatchLabel(number - 1);
    }
    // The caption of round k counted from the final; empty beyond the sheet's rounds.
    QString RoundCaption(int k) const {
        return k >= 0 && k < m_sheet.RoundCount() ? m_sheet.GetRoundLabel(k).Text : QString();
    }
    int Sessions() const { return m_sheet.Sessions(); }
    int DrawType() const { return int(m_sheet.DrawType()); }

private:
    const TDrawSheetModel& m_sheet;
    int m_places;
};

// What a call draws: the sheet, its plan and the caller's group values.
struct TSheetJob {
    TDrawSheetEntry Entry = TDrawSheetEntry::Print;
    int Groups = 1;
    bool PairedGroups = false;
    int FromPage = 0;
    int ToPage = 0;
    TSheetPlan Plan;
};

TSheetJob MakeJob(TDrawSheetEntry entry, const TDrawSheetModel& sheet, int groups, int halfGroup, bool paired,
                  int fromPage, int toPage) {
    TSheetJob job;
    job.Entry = entry;
    job.Groups = groups;
    job.PairedGroups = paired;
    job.FromPage = fromPage;
    job.ToPage = toPage;
    // The plan depends on the entry, the size and halfGroup only. Groups and paired come in later,
    // when the painter chooses its group layout.
    job.Plan = DrawSheetPlan(entry, TSheetReader(sheet).Places(), halfGroup);
    return job;
}

// Draws the pages of one job on either face of the engine.
class TDrawSheetPainter {
public:
    // Engine, reader and job are held by reference and must live as long as the painter; the
    // metrics are copied.
    TDrawSheetPainter(KsmReportEngine& engine, const TSheetReader& sheet, const TSheetJob& job,
                      const TBracketMetrics& metrics)
        : e(engine), m_sheet(sheet), m_job(job), m_metrics(metrics),
          m_layout(GroupLayoutOf(sheet.Places(), job.Groups, job.PairedGroups, job.Plan.PageWidth)) {}

    // The pages of the range; the first on the page that is open, each
    // further one after a footer, a new page and its header.
    void DrawPages() {
        // With no page in the range nothing is drawn here, and the caller's header and footer
        // still make up one page.
        bool first = true;
        for (const TSheetPage& page : PagesInRange(m_job.Plan, m_job.FromPage, m_job.ToPage)) {
            if (!first) {
                e.DrawPageFooter();
                ++e.FPageNo;
                e.NewPage();
                e.DrawPageHeader();
            }
            first = false;
            // The plan's own number replaces the running count once the header is drawn. After a
            // page numbered 5 the next header is drawn at 6, whatever number that page then takes
            // from the plan.
            e.FPageNo = page.FooterNumber();
            DrawPage(page);
        }
    }

private:
    bool Preview() const { return m_job.Entry == TDrawSheetEntry::Preview; }
    // The preview pen scales with its resolution, while the print pen is a fixed count of dots.
    int Pen() const { return Preview() ? e.MmY(0.2) : kPrintPen; }

    // A print font whose line (ascent plus descent) is `dots` high.
    void SetHeightFont(int dots, bool bold) {
        if (!e.FCanvas) return;
        KsmFont f;
        f.Bold = bold;
        f.PointSize = 0;
        const int ref = 1000;
        // The ratio is measured once per boldness with a font 1000 pixels high. If its line comes
        // out 1250 high, the ratio is 0.8 and a wanted line of 40 dots gets a 32 pixel font. A
        // line height of zero or less falls back to a ratio of 1.
        auto it = m_lineRatio.find(bold);
        if (it == m_lineRatio.end()) {
            f.PixelHeight = ref;
            const int line = e.FCanvas->textMetrics().lineHeight(f, ref);
            it = m_lineRatio.emplace(bold, line > 0 ? double(ref) / line : 1.0).first;
        }
        f.PixelHeight = std::max(1, ksm::RoundToInt(dots * it->second));
        e.FCanvas->setFont(f);
    }
    void SetPointFont(double size, bool bold) { e.SetCanvasFont(size, bold ? fsBold : fsRegular, Qt::black); }
    double OwnOr(double fallback) const { return e.FOwnFontSize ? e.FFontSize : fallback; }

    void DrawPage(const TSheetPage& page) {
        // A page with six rounds has 32 boxes in its first column, their centres 1/32 of the
        // height apart, so rows of 1/16 would overlap there. Half rows apply to this page alone;
        // m_metrics stays as it is for the next.
        const TBracketMetrics m =
            page.HalfRows ? BracketMetrics(m_metrics.Margin, m_metrics.Width, m_metrics.Right, m_metrics.Height,
                                           Preview(), true)
                          : m_metrics;
        const TColumnLayout cols = ColumnLayout(m, page.Rounds);
        // Column c counts back from the page's last match, so four rounds draw 8, 4, 2 and then 1
        // box. The match numbers run on from the first one within a column.
        for (int c = page.Rounds; c >= 1; --c) {
            const int first = BracketMatchNumber(m_job.Plan, page, c);
            const int boxes = 1 << (c - 1);
            for (int k = 1; k <= boxes; ++k) {
                const TDrawLabel& box = m_sheet.Match(first + k - 1);
                const int x = cols.Left(c);
                const int y = BoxCentre(m, e.FContentTop, c, k);
                DrawBox(box, m, cols, x, y);
                if (c > 1) DrawConnector(m, cols, x, y, c, k);
                // One caption per column, above its top box. FirstCaption shifts the index for
                // pages that stop short of the final: with 2, column 1 takes caption 2 and column
                // 2 takes caption 3.
                if (k == 1) DrawRoundCaption(m, cols, x, y, page.FirstCaption + c - 1);
                // Column 1 holds a single box, so the title and the winner are drawn once per
                // page.
                if (c == 1) {
                    DrawTitle(page, m);
                    DrawWinner(page, box, m, cols);
                }
            }
        }
    }

    void DrawBox(const TDrawLabel& box, const TBracketMetrics& m, const TColumnLayout& cols, int x, int y) {
        // The centre y is the line between the two players. BracketMetrics makes Box even, so two
        // halves of h fill the frame exactly.
        const int h = m.HalfBox;
        const int t = y - h;
        const int bw = cols.BoxWidth;
        const int pen = Pen();
        e.DrawBox(x, t, x + bw, t + m.Box, pen, Qt::black);
        e.DrawBox(x + cols.C8, t, x + bw - cols.C15, y, pen, Qt::black);
        e.DrawBox(x + cols.C8, y, x + bw - cols.C15, y + h, pen, Qt::black);

        // The left cell: match number, time, "BOARD" and the board.
        const int band = h / 2;
        // The left cell is cut into four bands of h / 2. With h 40 the number takes the top 20,
        // the time the 20 above the centre, the word BOARD the 20 below it and the board itself
        // the last 20.
        const auto cell = [&](int top, int bottom, const QString& text) {
            e.DrawCellText(KsmRect(x, top, x + cols.C8, bottom), text, kAlignCenter, false);
        };
        // The reduction counts in print only; the preview keeps 5 points whatever is passed.
        const auto leftFont = [&](int smaller) {
            if (Preview())
                SetPointFont(5, false);
            else
                SetHeightFont(band - smaller, false);
        };
        leftFont(0);
        cell(t, t + band, QString::number(box.Index + 1));
        // A time of 00:00 counts as not set and leaves its band empty.
        if (box.Time() != QLatin1String("00:00")) cell(y - band, y, box.Time());
        const QString board = box.Board();
        // An empty board, a dash and 0 all mean that no board is given, and then the word BOARD is
        // left out as well.
        if (!board.isEmpty() && board != QLatin1String("-") && board != QLatin1String("0")) {
            leftFont(m_job.Entry == TDrawSheetEntry::GroupPrint ? 2 : 0);
            cell(y, y + band, QStringLiteral("BOARD"));
            // Group printing sets the word two dots smaller, so the full size has to be put back
            // before the board is drawn.
            leftFont(0);
            cell(y + h - band, y + h, board);
        }

        // The names.
        const int nameLeft = x + cols.C8 + 4;
        // Both edges are moved by 4, which keeps the width of the name cell; the width tests below
        // therefore measure against the full cell.
        const int nameRight = x + bw - cols.C15 + 4;
        const int drop = Preview() ? 0 : 6;
        const KsmRect upper(nameLeft, t, nameRight, t + h);
        const KsmRect lower(nameLeft, t + h + drop, nameRight, t + 2 * h + drop);
        // Each name is passed along with the other one, so that both reach the same decision about
        // the smaller font and match in size.
        if (auto* canvas = dynamic_cast<TKsmCanvas*>(&e); canvas && Preview()) {
            canvas->DrawNamePair(box.Player1(), box.Player2(), upper);
            canvas->DrawNamePair(box.Player2(), box.Player1(), lower);
        } else {
            // The user's own size is in points, whatever the printer's
            // resolution, and a point smaller for both names when one of
            // them is too wide, as the preview shows them.
            if (e.FOwnFontSize) {
                SetPointFont(e.FFontSize, true);
                if (e.TextWidth(e.CellText(box.Player1())) > upper.Width() ||
                    e.TextWidth(e.CellText(box.Player2())) > upper.Width())
                    SetPointFont(e.FFontSize - 1, true);
            } else
                SetHeightFont(ksm::RoundToInt(h / 1.3), true);
            e.DrawCellText(upper, box.Player1(), kAlignLeft, true);
            e.DrawCellText(lower, box.Player2(), kAlignLeft, true);
        }

        // The legs and their divider, only once a leg was won.
        if (box.Legs1() != 0 || box.Legs2() != 0) {
            // One leg on either side is enough to draw both numbers, so 3 to 0 shows the 0 too,
            // while 0 to 0 leaves the column blank.
            const int legsLeft = x + bw - cols.C15;
            if (Preview())
                SetPointFont(OwnOr(8), true);
            else
                SetHeightFont(h, false);
            e.DrawCellText(KsmRect(legsLeft, t + drop, x + bw, t + h + drop), QString::number(box.Legs1()),
                           kAlignCenter, Preview());
            e.DrawCellText(KsmRect(legsLeft, t + h + drop, x + bw, t + 2 * h + drop), QString::number(box.Legs2()),
                           kAlignCenter, Preview());
            e.DrawLine(legsLeft, y, x + bw, y, pen, Qt::black);
        }
    }

    void DrawConnector(const TBracketMetrics& m, const TColumnLayout& cols, int x, int y, int c, int k) {
        const int pen = Pen();
        const int right = x + cols.BoxWidth;
        e.DrawHLine(right, y, cols.Gap, pen, Qt::black);
        // An odd box runs its line down and an even one up, each by half the distance between
        // them, so the two meet at the centre of the next round's box. With HalfHeight 800 and c 3
        // the centres 200 and 600 meet at 400, where BoxCentre puts box 1 of column 2.
        const int drop = m.HalfHeight / (1 << (c - 1));
        e.DrawVLine(right + cols.Gap, y, k % 2 == 1 ? drop : -drop, pen, Qt::black);
    }

    void DrawRoundCaption(const TBracketMetrics& m, const TColumnLayout& cols, int x, int y, int captionIndex) {
        const int t = y - m.HalfBox;
        const int inset = m_job.Entry == TDrawSheetEntry::Print ? 4 : 10;
        const int height = ksm::RoundToInt(m.HalfBox / 1.5);
        if (Preview())
            SetPointFont(8, false);
        else
            SetHeightFont(height, true);
        e.DrawCellText(KsmRect(x + inset, t - height, x + inset + cols.BoxWidth, t), m_sheet.RoundCaption(captionIndex),
                       kAlignLeft, !Preview());
    }

    // The plain print goes by the size of the draw and has a title from 64 places up; group print
    // and preview go by the number of groups.
    bool HasTitle() const {
        if (m_job.Entry == TDrawSheetEntry::Print) return m_sheet.Places() >= 64;
        return m_job.Groups > 1;
    }

    QString SessionText(const TSheetPage& page) const {
        // Closing and group finals pages belong to no single group, so they get no session text.
        if (page.Kind != TSheetPageKind::Group) return QString();
        return SessionTextOf(m_sheet.Places(), m_job.Groups, m_sheet.Sessions(),
                             FirstGroupOfPage(m_layout, page.GroupPage), Preview());
    }

    void DrawTitle(const TSheetPage& page, const TBracketMetrics& m) {
        if (!HasTitle()) return;
        // The title is aligned right, so this edge fixes where it ends. With margin 100 and width
        // 3000 the plain print ends at 3050 and the group print at 3100.
        int right = m.Right;
        if (m_job.Entry == TDrawSheetEntry::Print) right = m.Width + m.Margin / 2;
        if (m_job.Entry == TDrawSheetEntry::GroupPrint) right = m.Width + m.Margin;
        if (Preview())
            SetPointFont(10, true);
        else
            SetHeightFont(m.HalfBox, true);
        e.DrawCellText(KsmRect(100, e.FContentTop, right, e.FContentTop + m.HalfBox),
                       SheetPageTitle(page, m_layout, SessionText(page)), kAlignRight, true);
    }

    void DrawWinner(const TSheetPage& page, const TDrawLabel& box, const TBracketMetrics& m, const TColumnLayout& cols) {
        const int x1 = cols.Left(1);
        const int yb = e.FContentTop + 2 * m.HalfHeight;
        const int b = m.Box;
        const int bw = cols.BoxWidth;
        // The winner's box stands at the foot of the last column. Its frame starts 2 mm above the
        // name's rectangle and ends level with it.
        const KsmRect frame(x1, yb - b - e.MmY(2), x1 + bw, yb);
        if (auto* canvas = dynamic_cast<TKsmCanvas*>(&e); canvas && Preview()) {
            TGroupWinner winner;
            winner.FLeft = x1 + 4;
            winner.FTop = yb - b;
            winner.FHeight = b;
            winner.FWidth = bw;
            winner.FBoxRect = frame;
            winner.FPenWidth = Pen();
            winner.FPenColor = Qt::black;
            winner.FBold = true;
            winner.FDefaultSize = 8;
            winner.FOwnFont = e.FOwnFontSize;
            winner.FOwnSize = e.FFontSize;
            // These two flags carry m_layout over to TGroupWinner::Caption, which rebuilds it: not
            // paired is Plain, paired with letters is Halves, paired without is TwoGroups.
            winner.FPaired = page.Kind == TSheetPageKind::Group && m_layout != TGroupLayout::Plain;
            winner.FUseLetters = m_layout == TGroupLayout::Halves;
            winner.FPairNo = FirstGroupOfPage(m_layout, page.GroupPage);
            winner.FPage = page.FooterNumber();
            // Kept at 1 or more, so that with a ClosingPage of 0 a page numbered 1 is captioned as
            // the closing page.
            winner.FFinalsPage = std::max(1, m_job.Plan.ClosingPage);
            winner.FMatchBox = &box;
            winner.FDrawType = m_sheet.DrawType();
            winner.FNotLargest = m_sheet.Places() < 1024;
            winner.FPageCanvas = canvas;
            // The callbacks hold the bare canvas pointer. That holds good because winner is local
            // and drawn before this block ends.
            winner.FOnDrawText = [canvas](KsmRect r, const QString& text, int align, bool bold) {
                return canvas->DrawCellText(r, text, align, bold);
            };
            winner.FOnDrawBox = [canvas](int x1_, int y1, int x2, int y2, int width, const QColor& color) {
                canvas->DrawBox(x1_, y1, x2, y2, width, color);
            };
            winner.Draw();
            return;
        }
        if (e.FOwnFontSize)
            SetPointFont(e.FFontSize, true);
        else
            SetHeightFont(b / 3, true);
        e.DrawCellText(KsmRect(x1 + 4, yb - b, x1 + 4 + bw, yb), WinnerOf(box), kAlignCenter, true);
        e.DrawFrameRect(frame, kPrintPen, Qt::black);
        const bool halves = page.Kind == TSheetPageKind::Group && m_layout == TGroupLayout::Halves;
        // The caption stands one box height above the name and shares its font. Only group pages
        // laid out in halves align it right.
        e.DrawCellText(KsmRect(x1 + 4, yb - 2 * b, x1 + 4 + bw, yb - b), WinnerCaptionOf(page, m_layout),
                       halves ? kAlignRight : kAlignCenter, true);
    }

    KsmReportEngine& e;
    const TSheetReader& m_sheet;
    const TSheetJob& m_job;
    TBracketMetrics m_metrics;
    TGroupLayout m_layout;
    std::map<bool, double> m_lineRatio;  // em size per dot of line height, by boldness
};

// The printer turned to `o` and refreshed; the report's metrics read again.
void TurnPrinter(TDartsReport& r, KsmOrientation o) {
    if (r.FPrinter) {
        r.FPrinter->setOrientation(o);
        r.FPrinter->refresh();
    }
    // The orientation is set before the page values are read again, so that they are those of the
    // turned page. Without a printer the report's own values are still renewed.
    r.FOrientation = o;
    r.ReadPageSize();
    r.ReadPrintableArea();
    r.ReadPhysicalOffset();
    r.ComputeContentArea();
}

void PrintSheet(TDartsReport& r, const TDrawSheetModel& sheet, const TSheetJob& job) {
    const TSheetReader reader(sheet);
    r.FPageNo = 1;
    r.EnsureJobTitle();
    r.SetCanvasFont(10, fsRegular);
    // Without a printer there is no orientation to remember, and the report goes back to portrait.
    const KsmOrientation was = r.FPrinter ? r.FPrinter->orientation() : kPortrait;
    TurnPrinter(r, kLandscape);
    // The page must be turned back on both ways out. An error, such as a match number outside the
    // draw, goes on to the caller after that.
    try {
        r.RunJob([&] {
            // The metrics are worked out inside the job, after the turn to landscape. The vertical
            // offset comes off the 10 mm margin: 236 dots less an offset of 36 leave 200 on either
            // side of the width.
            const int m = r.MmToDotsY(10) - r.FOffsetY;
            const int w = r.FPageWidth - 2 * m;
            const TBracketMetrics metrics =
                BracketMetrics(m, w, w + m, r.FContentBottom - r.FContentTop, false);
            TDrawSheetPainter painter(r, reader, job, metrics);
            r.DrawPageHeader();
            // The job's first page is open and has its header by now; the footer below closes
            // whichever page was drawn last.
            painter.DrawPages();
            r.DrawPageFooter();
        });
    } catch (...) {
        TurnPrinter(r, was);
        throw;
    }
    TurnPrinter(r, was);
}

} // namespace

// ---- geometry ------------------------------------------------------------------------------

TBracketMetrics BracketMetrics(int margin, int width, int right, int height, bool preview, bool halfRows) {
    TBracketMetrics m;
    m.Margin = margin;
    m.Width = width;
    m.Right = right;
    m.Height = height;
    // Row and Gap are both made even, so Box is even and HalfBox loses nothing. A height of 1634
    // gives Row 102, Gap 24, Box 78 and HalfBox 39; half rows give Row 50, Gap 12, Box 38 and
    // HalfBox 19.
    m.Row = evenDown(height / 16);
    if (halfRows) m.Row = evenDown(m.Row / 2);
    m.Gap = evenDown(m.Row / 4);
    m.Box = m.Row - m.Gap;
    m.HalfBox = m.Box / 2;
    m.HalfHeight = height / 2;
    // Only the preview rounds down to a multiple of 5: a height of 1634 gives 817 in print and 815
    // here. Box centres, connectors and the winner's box all build on this value, so they move
    // together.
    if (preview) m.HalfHeight -= m.HalfHeight % 5;
    return m;
}

TColumnLayout ColumnLayout(const TBracketMetrics& m, int rounds) {
    TColumnLayout l;
    // The number of rounds must be at least 1, as it divides. Width 3200 over 5 rounds gives
    // Column 640, C8 80, C15 42, C32 20, BoxWidth 620 and Gap 23, the length of the connector's
    // level part.
    l.Column = m.Width / rounds;
    l.C8 = l.Column / 8;
    l.C15 = l.Column / 15;
    l.C32 = l.Column / 32;
    l.BoxWidth = l.Column - l.C32;
    l.Gap = l.C32 + l.C32 / rounds - 1;
    l.Right = m.Right;
    return l;
}

int BoxCentre(const TBracketMetrics& m, int contentTop, int c, int k) {
    // The last match sits in the middle. It needs its own case because the formula below would
    // shift by c - 2, which is negative for c 1. With HalfHeight 800, column 3 has its centres
    // 200, 600, 1000 and 1400 below the content top.
    if (c == 1) return contentTop + m.HalfHeight;
    return contentTop + m.HalfHeight / (1 << (c - 1)) + (k - 1) * (m.HalfHeight / (1 << (c - 2)));
}

// ---- the preview's winner box ---------------------------------------------------------------------

QString WinnerOf(const TDrawLabel& box) {
    // The sheet's own rule: a leader of a match still played is no winner.
    const int side = box.WinnerSide();
    // A negative side gives an empty name, so the winner's box is drawn but stays blank.
    return side < 0 ? QString() : box.Player(side);
}

QString TGroupWinner::Caption() const {
    TSheetPage page;
    // The last three pages are taken to be two group finals pages and the closing one. With
    // FFinalsPage 67 there are 64 group pages, 65 and 66 become halves 1 and 2, and 67 is the
    // closing page. That one is tested first, since it lies above 64 as well.
    const int groupPages = FFinalsPage - 3;
    if (FPage == FFinalsPage) {
        page.Kind = TSheetPageKind::Closing;
    } else if (!FNotLargest && groupPages >= 64 && FPage > groupPages) {
        page.Kind = TSheetPageKind::GroupFinals;
        page.Half = FPage - groupPages;
    } else {
        page.Kind = TSheetPageKind::Group;
        page.GroupPage = FPage;
    }
    const TGroupLayout layout =
        !FPaired ? TGroupLayout::Plain : (FUseLetters ? TGroupLayout::Halves : TGroupLayout::TwoGroups);
    return WinnerCaptionOf(page, layout);
}

void TGroupWinner::SetFont() {
    if (FPageCanvas) FPageCanvas->SetFont(FOwnFont ? FOwnSize : FDefaultSize, FBold, Qt::black);
}

void TGroupWinner::Draw() {
    // Both callbacks must be set, or nothing is drawn. A missing FMatchBox only leaves the name
    // empty; frame and caption still appear.
    if (!FOnDrawText || !FOnDrawBox) return;
    SetFont();
    FOnDrawText(KsmRect(FLeft, FTop, FLeft + FWidth, FTop + FHeight), FMatchBox ? WinnerOf(*FMatchBox) : QString(),
                kAlignCenter, FBold);
    FOnDrawBox(FBoxRect.Left, FBoxRect.Top, FBoxRect.Right, FBoxRect.Bottom, FPenWidth, FPenColor);
    // Set again so that the caption's font does not rest on what the two callbacks leave behind.
    SetFont();
    FOnDrawText(KsmRect(FLeft, FTop - FHeight, FLeft + FWidth, FTop), Caption(), kAlignCenter, FBold);
}

// ---- the entries -------------------------------------------------------------------------------------

void TDartsReport::PrintDrawSheet(const TDrawSheetModel& Sheet, int Groups, bool PairedGroups, int FromPage,
                                  int ToPage) {
    // This entry takes no half group from its caller and passes 16 to the plan. The temporary job
    // lives until PrintSheet returns, so the painter's reference to it stays valid.
    PrintSheet(*this, Sheet, MakeJob(TDrawSheetEntry::Print, Sheet, Groups, 16, PairedGroups, FromPage, ToPage));
}

void TDartsReport::PrintGroupDrawSheet(const TDrawSheetModel& Sheet, int Groups, int HalfGroup, bool PairedGroups,
                                       int FromPage, int ToPage) {
    PrintSheet(*this, Sheet,
               MakeJob(TDrawSheetEntry::GroupPrint, Sheet, Groups, HalfGroup, PairedGroups, FromPage, ToPage));
}

void TKsmCanvas::DrawNamePair(const QString& Name, const QString& OtherName, const KsmRect& Rect) {
    const double size = FOwnFontSize ? FFontSize : 8;
    SetFont(size, true);
    // Either name being too wide shrinks this one, from 8 to 7 points by default. There is one
    // step only; a name still too wide at the smaller size is not reduced further.
    if (TextWidth(CellText(Name)) > Rect.Width() || TextWidth(CellText(OtherName)) > Rect.Width())
        SetFont(size - 1, true);
    DrawCellText(Rect, Name, kAlignLeft, true);
    // The full size is put back, so the text drawn next does not inherit the smaller one.
    SetFont(size, true);
}

void TKsmCanvas::DrawDrawSheet(const TDrawSheetModel& Sheet, int Groups, int HalfGroup, bool PairedGroups,
                               int FromPage, int ToPage) {
    if (!FPreview) return;
    const TSheetReader reader(Sheet);
    const TSheetJob job = MakeJob(TDrawSheetEntry::Preview, Sheet, Groups, HalfGroup, PairedGroups, FromPage, ToPage);
    ReadPageSize();
    RunPages([&] {
        // The content top has to be set before the height is worked out, because FContentTop is
        // subtracted there.
        SetContentTop(20);
        const int left = MarginLeft();
        const int right = PageWidth() - MarginRight();
        const int height = PageHeight() - (mm(8) + FContentTop + MarginBottom());
        const TBracketMetrics metrics = BracketMetrics(left, right - left, right, height, true);
        TDrawSheetPainter painter(*this, reader, job, metrics);
        DrawPageHeader();
        // Unlike PrintSheet, which passes an error on to its caller, the preview ends quietly at a
        // std::exception, and the footer below is drawn either way.
        try {
            painter.DrawPages();
        } catch (const std::exception&) {
            // The pages drawn so far stay in the preview; the one being drawn
            // is closed with its footer.
        }
        DrawPageFooter();
    });
}
