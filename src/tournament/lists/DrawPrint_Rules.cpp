/*
 * Turns a draw's size and group count into print decisions, and formats two texts for team sheets
 * and the list view. The functions keep no state and can be called in any order. StandardGroups is
 * the yardstick for GroupSheetPages and GroupMatchesPerPage: both change their answer once a draw
 * has more groups than it returns.
 */
#include "tournament/lists/DrawPrint_Rules.h"

#include <array>

int StandardGroups(int drawSize) { return drawSize >= 32 ? drawSize / 32 : 1; }

TSheetPrintKind MainSheetPrintKind(int drawSize, int groups) {
    switch (drawSize) {
    case 8:
    case 16:
    case 1024:
    case 2048: return TSheetPrintKind::Bracket;
    case 32:
        if (groups == 1) return TSheetPrintKind::Bracket;
        return groups == 2 ? TSheetPrintKind::GroupSheet : TSheetPrintKind::Nothing;
    case 64:
    case 128:
    case 256:
    case 512: return TSheetPrintKind::GroupSheet;
    default: return TSheetPrintKind::Nothing;
    }
}

bool IsMultiGroup(int drawSize, int groups) { return groups != drawSize / 32; }

int BracketPrintPages(int drawSize) {
    switch (drawSize) {
    case 64: return 3;
    case 128: return 5;
    case 256: return 9;
    case 512: return 17;
    case 1024: return 33;
    case 2048: return 67;
    default: return 0;
    }
}

int GroupSheetPages(int drawSize, int groups) {
    struct Row {
        int size, standard, more;
    };
    // Columns are draw size, last page with standard groups, last page with more groups. For 128
    // places the standard is 4 groups, so 4 groups give 5 and 8 groups give 9.
    static constexpr std::array<Row, 5> table{{{32, 1, 3}, {64, 3, 5}, {128, 5, 9}, {256, 9, 17}, {512, 17, 33}}};
    for (const Row& r : table)
        if (r.size == drawSize) return groups > StandardGroups(drawSize) ? r.more : r.standard;
    return 0;
}

int GroupMatchesPerPage(int drawSize, int groups) {
    // With 64 places in 4 groups, above the standard 2, a group holds 16 places and so 8
    // first-round matches.
    if (groups > StandardGroups(drawSize) && groups > 0) return (drawSize / groups) / 2;
    return 16;
}

bool PreviewGroupFlag(int drawSize, int groups) { return drawSize != 32 && groups < drawSize / 32; }

QString TeamSheetBoardText(const QString& board, const QString& time) {
    QString text = board == QLatin1String("0") ? QString() : board;
    if (!time.isEmpty() && time != QLatin1String("00:00")) text += QStringLiteral("  Time: ") + time;
    return text;
}

QString ListRoundName(int matchNumber, int places) {
    static const std::array<QString, 11> names{
        QStringLiteral("Final"),    QStringLiteral("Semi-finals"), QStringLiteral("Quarter-finals"),
        QStringLiteral("Last 16"),  QStringLiteral("Last 32"),     QStringLiteral("Last 64"),
        QStringLiteral("Last 128"), QStringLiteral("Last 256"),    QStringLiteral("Last 512"),
        QStringLiteral("Last 1024"), QStringLiteral("Last 2048")};
    if (matchNumber < 1 || matchNumber > places - 1) return names[0];
    // Ends as the largest power of two that fits: 16 places give 4 rounds.
    int rounds = 0;
    while ((1 << (rounds + 1)) <= places) ++rounds;
    for (int r = 1; r <= rounds; ++r) {
        // Each round takes half of the matches still left. With 16 places, round 2 runs from
        // 16-8+1=9 to 16-4=12, and k=4-2=2 picks "Quarter-finals".
        const int first = places - places / (1 << (r - 1)) + 1;
        const int last = places - places / (1 << r);
        if (matchNumber >= first && matchNumber <= last) {
            const int k = rounds - r;
            return k >= 0 && k < int(names.size()) ? names[size_t(k)] : names[0];
        }
    }
    return names[0];
}
