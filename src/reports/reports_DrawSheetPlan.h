#pragma once
// The page plan of the knock-out draw sheet pages: which slices of the
// bracket a sheet prints as, in which order and under which numbers, and
// the match numbers of every column of a page. Pure arithmetic: no sheet,
// no device.
//
// A group page shows a slice of the bracket 32 players wide (5 rounds) or
// 16 players wide (4 rounds); the largest draws add two group-finals pages
// (the upper and the lower half of the rounds after the group pages); a
// closing page shows the last rounds of the whole draw. Columns are counted
// from the right: c = 1 is the page's rightmost column and holds one box,
// column c holds 2^(c-1) boxes with consecutive match numbers from the top.

#include <QString>

#include <vector>

// Which entry draws the sheet: its plan and its layout differ a little.
enum class TDrawSheetEntry {
    Print,       // TDartsReport::PrintDrawSheet: every page 32 players wide
    GroupPrint,  // TDartsReport::PrintGroupDrawSheet: 32 or 16 players wide
    Preview,     // TKsmCanvas::DrawDrawSheet: 32 or 16 players wide, every size
};

enum class TSheetPageKind {
    Single,       // the one page of a small draw (the whole bracket)
    Group,        // a slice of the first rounds
    GroupFinals,  // half of the rounds between the group pages and the closing page
    Closing,      // the last rounds of the whole draw, ending with the final
};

struct TSheetPage {
    TSheetPageKind Kind = TSheetPageKind::Single;
    int Number = 0;        // the page's number in the plan (0: the single page in print)
    int Rounds = 0;        // columns of the page
    int FirstCaption = 0;  // round caption index of the rightmost column
    int GroupPage = 0;     // Group: p, counted from 1 over the group pages
    int Half = 0;          // GroupFinals: 1 the upper half, 2 the lower half
    bool HalfRows = false; // boxes at half the row unit (a column of 32 boxes)

    // The number the page is asked for by a range and shown in its footer.
    int FooterNumber() const { return Number > 0 ? Number : 1; }
};

struct TSheetPlan {
    int Places = 0;        // N
    int PageWidth = 32;    // players of a group page (32 or 16)
    int GroupPages = 0;
    int ClosingPage = 0;   // number of the closing (or single) page
    std::vector<TSheetPage> Pages;

    bool HasGroupFinals() const { return GroupPages >= 64; }
};

// The plan of a sheet of `places` (8 .. 2048) for `entry`; HalfGroup 16
// gives pages 32 players wide, 8 pages 16 players wide (Print ignores it).
TSheetPlan DrawSheetPlan(TDrawSheetEntry entry, int places, int halfGroup);

// The pages of the plan to draw for a range: every page with FromPage <= 0,
// else those whose footer number lies in FromPage .. ToPage.
std::vector<TSheetPage> PagesInRange(const TSheetPlan& plan, int fromPage, int toPage);

// First match number (1-based) of column c of the page; the column's boxes
// are that number and the next 2^(c-1) - 1.
int BracketMatchNumber(const TSheetPlan& plan, const TSheetPage& page, int c);

// The match a winner of match m goes to (m odd and m + 1 share it).
inline int NextMatchNumber(int places, int m) { return places / 2 + (m + 1) / 2; }

// How the groups of a page are shown.
enum class TGroupLayout {
    Plain,      // one group a page
    Halves,     // a group spans two pages: "A" on odd pages, "B" on even
    TwoGroups,  // two groups on a page
};

// S = places / groups against the page width; Plain when groups are not paired.
TGroupLayout GroupLayoutOf(int places, int groups, bool pairedGroups, int pageWidth);
// The first group shown on group page p.
int FirstGroupOfPage(TGroupLayout layout, int p);

// The session text of a group page ("SESSION 2") or empty: with 2 sessions,
// and with 4 on a 2048 draw (in the preview also on a 1024 draw in 64 groups).
QString SessionTextOf(int places, int groups, int sessions, int firstGroup, bool preview);

// The page title ("FINALS", "GROUP FINALS 1", "GROUP 3 SESSION 1", ...).
QString SheetPageTitle(const TSheetPage& page, TGroupLayout layout, const QString& session);

// The caption over the winner's box of a page ("CHAMPION", "FINALIST 2",
// "GROUP 3 WINNER", "GROUP 2-A WINNER", "GROUP 1-2 WINNER").
QString WinnerCaptionOf(const TSheetPage& page, TGroupLayout layout);
