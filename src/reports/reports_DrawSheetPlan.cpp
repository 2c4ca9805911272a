/*
 * Works out how a knock-out bracket is cut into pages and what each page is called. DrawSheetPlan
 * comes first and fixes the page list, with numbers running on from the group pages to the closing
 * page; PagesInRange and BracketMatchNumber then read that plan. The naming functions take the
 * layout from GroupLayoutOf, so a page's title, winner's caption and first group agree only when
 * asked with the same layout. Nothing is kept between calls.
 */
#include "reports/reports_DrawSheetPlan.h"

#include "data/objects/drtObjects_Util.h"

namespace {

// Rounds down: 32 gives 5, 24 gives 4, and anything below 2 gives 0.
int Log2(int n) {
    int r = 0;
    while ((1 << (r + 1)) <= n) ++r;
    return r;
}

TSheetPage SinglePage(TDrawSheetEntry entry, int places) {
    TSheetPage page;
    page.Kind = TSheetPageKind::Single;
    // Print numbers the one page 0 (it has no page count); the preview 1.
    page.Number = entry == TDrawSheetEntry::Preview ? 1 : 0;
    page.Rounds = Log2(places);
    page.FirstCaption = 0;
    return page;
}

} // namespace

TSheetPlan DrawSheetPlan(TDrawSheetEntry entry, int places, int halfGroup) {
    TSheetPlan plan;
    plan.Places = places;
    plan.PageWidth = (entry == TDrawSheetEntry::Print || halfGroup >= 16) ? 32 : 16;
    // A draw of 32 on pages 16 wide does not stop here: it becomes two group pages and a closing
    // page.
    if (places <= 16 || (places == 32 && plan.PageWidth == 32)) {
        plan.Pages.push_back(SinglePage(entry, places));
        plan.ClosingPage = plan.Pages.back().Number;
        return plan;
    }
    const int rounds = Log2(plan.PageWidth);
    plan.GroupPages = places / plan.PageWidth;
    int number = 0;
    for (int p = 1; p <= plan.GroupPages; ++p) {
        TSheetPage page;
        page.Kind = TSheetPageKind::Group;
        page.Number = ++number;
        page.Rounds = rounds;
        // The caption index counts rounds back from the final: 128 places on pages 32 wide give 7
        // - 5 = 2, the round of four matches.
        page.FirstCaption = Log2(places) - rounds;
        page.GroupPage = p;
        plan.Pages.push_back(page);
    }
    if (plan.HasGroupFinals()) {
        // The round after the group pages, split into its upper and lower
        // half: 16 boxes a column (five rounds) after 64 group pages, 32
        // boxes (six rounds, at half the row unit) after 128.
        const int finalsRounds = Log2(plan.GroupPages) - 1;
        for (int half = 1; half <= 2; ++half) {
            TSheetPage page;
            page.Kind = TSheetPageKind::GroupFinals;
            page.Number = ++number;
            page.Rounds = finalsRounds;
            // The rightmost box of either half is a semi-final, one round before the final:
            // matches 2045 and 2046 of a 2048 draw.
            page.FirstCaption = 1;
            page.Half = half;
            page.HalfRows = finalsRounds > 5;
            plan.Pages.push_back(page);
        }
    }
    TSheetPage closing;
    closing.Kind = TSheetPageKind::Closing;
    closing.Number = ++number;
    const int fourRoundsUpTo = entry == TDrawSheetEntry::Print ? 256 : 128;
    // The closing page repeats rounds already shown: in print, 128 places give group pages ending
    // in matches 121 to 124, while its four columns start at match 113.
    closing.Rounds = places <= fourRoundsUpTo ? 4 : 5;
    closing.FirstCaption = 0;
    plan.Pages.push_back(closing);
    plan.ClosingPage = closing.Number;
    return plan;
}

std::vector<TSheetPage> PagesInRange(const TSheetPlan& plan, int fromPage, int toPage) {
    // Here toPage is not looked at.
    if (fromPage <= 0) return plan.Pages;
    std::vector<TSheetPage> out;
    // Comparing the footer number lets the single print page, numbered 0, answer to the range 1 ..
    // 1. A reversed range gives an empty list.
    for (const TSheetPage& page : plan.Pages)
        if (page.FooterNumber() >= fromPage && page.FooterNumber() <= toPage) out.push_back(page);
    return out;
}

int BracketMatchNumber(const TSheetPlan& plan, const TSheetPage& page, int c) {
    const int n = plan.Places;
    switch (page.Kind) {
    case TSheetPageKind::Single:
    case TSheetPageKind::Closing:
        // Column 1 gives N - 1, the final; with 128 places column 4 starts at 129 - 16 = 113.
        return n + 1 - (1 << c);
    // With 2048 places column 5 starts at match 1985 on the upper half and at 2001 on the lower.
    case TSheetPageKind::GroupFinals:
        // The round of 2^c boxes starts at N + 1 - 2^(c+1); its lower half 2^(c-1) later.
        return n + 1 - (1 << (c + 1)) + (page.Half == 2 ? (1 << (c - 1)) : 0);
    // With 128 places in five rounds, page 2 starts column 5 at match 17 and column 4 at 128 - 64
    // + 8 + 1 = 73.
    case TSheetPageKind::Group:
        break;
    }
    // The round whose slice is column c starts after N - N / 2^(r-c) matches;
    // page p shows its p-th run of 2^(c-1) boxes.
    return n - n / (1 << (page.Rounds - c)) + (1 << (c - 1)) * (page.GroupPage - 1) + 1;
}

TGroupLayout GroupLayoutOf(int places, int groups, bool pairedGroups, int pageWidth) {
    // The test on groups also keeps the division below from dividing by zero.
    if (!pairedGroups || groups <= 0) return TGroupLayout::Plain;
    const int size = places / groups;
    if (size == pageWidth) return TGroupLayout::Plain;
    return size > pageWidth ? TGroupLayout::Halves : TGroupLayout::TwoGroups;
}

// Page 3 shows group 2 under Halves, group 5 (with 6) under TwoGroups and group 3 under Plain.
int FirstGroupOfPage(TGroupLayout layout, int p) {
    switch (layout) {
    case TGroupLayout::Halves:
        return (p + 1) / 2;
    case TGroupLayout::TwoGroups:
        return 2 * p - 1;
    case TGroupLayout::Plain:
        break;
    }
    return p;
}

QString SessionTextOf(int places, int groups, int sessions, int firstGroup, bool preview) {
    const bool shown =
        sessions == 2 || (sessions == 4 && (places == 2048 || (preview && places == 1024 && groups == 64)));
    if (!shown) return QString();
    return QStringLiteral("SESSION %1").arg(TKsmUtil::SessionOfGroup(groups, firstGroup, sessions));
}

namespace {

QString HalfLetter(int p) { return p % 2 == 1 ? QStringLiteral("A") : QStringLiteral("B"); }

} // namespace

QString SheetPageTitle(const TSheetPage& page, TGroupLayout layout, const QString& session) {
    const int p = page.GroupPage;
    switch (page.Kind) {
    case TSheetPageKind::Single:
    case TSheetPageKind::Closing:
        return QStringLiteral("FINALS");
    case TSheetPageKind::GroupFinals:
        return QStringLiteral("GROUP FINALS %1").arg(page.Half);
    case TSheetPageKind::Group:
        break;
    }
    switch (layout) {
    case TGroupLayout::Halves:
        return QStringLiteral("GROUP %1-%2 %3").arg((p + 1) / 2).arg(HalfLetter(p), session);
    case TGroupLayout::TwoGroups:
        return QStringLiteral("GROUP %1-%2 %3").arg(2 * p - 1).arg(2 * p).arg(session);
    case TGroupLayout::Plain:
        break;
    }
    return QStringLiteral("GROUP %1 %2").arg(p).arg(session);
}

// The group arithmetic must stay the same as in SheetPageTitle, or a page's title and its winner's
// box would name different groups.
QString WinnerCaptionOf(const TSheetPage& page, TGroupLayout layout) {
    const int p = page.GroupPage;
    switch (page.Kind) {
    case TSheetPageKind::Single:
    case TSheetPageKind::Closing:
        return QStringLiteral("CHAMPION");
    case TSheetPageKind::GroupFinals:
        return QStringLiteral("FINALIST %1").arg(page.Half);
    case TSheetPageKind::Group:
        break;
    }
    switch (layout) {
    case TGroupLayout::Halves:
        return QStringLiteral("GROUP %1-%2 WINNER").arg((p + 1) / 2).arg(HalfLetter(p));
    case TGroupLayout::TwoGroups:
        return QStringLiteral("GROUP %1-%2 WINNER").arg(2 * p - 1).arg(2 * p);
    case TGroupLayout::Plain:
        break;
    }
    return QStringLiteral("GROUP %1 WINNER").arg(p);
}
