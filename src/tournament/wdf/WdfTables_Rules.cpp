/*
 * Computes the values behind the ranking tables without touching a database. A table kind picks
 * the default title and a layout that pairs captions with stored columns. A round-robin event maps
 * to the kind it needs, and that match decides whether its standings have target columns. The
 * bonus and team KO rules then turn the standings into numbers to store, so the rows must arrive
 * best first.
 */
#include "tournament/wdf/WdfTables_Rules.h"

#include <algorithm>
#include <numeric>

QString WdfDefaultTitle(int kind, int year) {
    const char* const words[] = {"Mens", "Womens", "Youth"};
    const QString word = QString::fromLatin1(words[kind >= 0 && kind <= 2 ? kind : 0]);
    // The words carry a trailing blank of their own and the pattern adds another, which gives the
    // two blanks.
    return QStringLiteral("%1 %2 - %3").arg(QStringLiteral("World Cup ")).arg(year).arg(word);
}

TWdfGridLayout WdfGridLayout(int kind) {
    // Captions hold three more entries than Columns (country, total and position), so the two
    // lists must be changed together.
    TWdfGridLayout g;
    const QString nl = QStringLiteral("\r\n");
    const auto cap = [&](const char* a, const char* b) { return QString::fromLatin1(a) + nl + QString::fromLatin1(b); };
    if (kind == wkWomen) {
        g.Captions = {QStringLiteral("Country"), cap("Singles ", "A"), cap("Singles ", "B"), cap("Pairs", "RR"),
                      cap("Pair", "RR Bonus"),   cap("Pair", "KO")};
        g.Columns = {wcS1, wcS2, wcRR, wcRRBonus, wcTKo};
    } else if (kind == wkYouth) {
        g.Captions = {QStringLiteral("Country"), cap("Boy", "RR"),  cap("Boy", "RR Bonus"),  cap("Boy", "KO"),
                      cap("Girl", "RR"),         cap("Girl", "RR Bonus"), cap("Girl", "KO"), cap("Pairs", "RR"),
                      cap("Pair", "RR Bonus"),   cap("Pair", "KO")};
        // Youth tables reuse singles and pair columns: S1 to S3 hold the boys' figures, and S4, P1
        // and P2 the girls'.
        g.Columns = {wcS1, wcS2, wcS3, wcS4, wcP1, wcP2, wcRR, wcRRBonus, wcTKo};
    } else {
        g.Captions = {QStringLiteral("Country"), cap("Singles ", "A"), cap("Singles ", "B"), cap("Singles ", "C"),
                      cap("Singles ", "D"),      cap("Pairs", "A"),    cap("Pairs", "B"),    cap("Team", "RR"),
                      cap("Team", "RR Bonus"),   cap("Team", "KO")};
        g.Columns = {wcS1, wcS2, wcS3, wcS4, wcP1, wcP2, wcRR, wcRRBonus, wcTKo};
    }
    g.Captions << cap("Total", "points") << QStringLiteral("Pos");
    return g;
}

int WdfRowTotal(const std::vector<std::optional<int>>& values) {
    int sum = 0;
    for (const auto& v : values)
        if (v) sum += *v;
    return sum;
}

std::vector<int> WdfPositions(const std::vector<std::optional<int>>& totals) {
    const int n = static_cast<int>(totals.size());
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    const auto total = [&](int i) { return totals[i].value_or(0); };
    // Totals 5, 9, empty, 9 sort as rows 1, 3, 0, 2 and give the places 3, 1, 4, 1 in input order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return total(a) > total(b); });
    std::vector<int> pos(n, 0);
    int place = 1;
    for (int d = 0; d < n; ++d) {
        if (d > 0 && total(order[d]) != total(order[d - 1])) place = d + 1;
        pos[order[d]] = place;
    }
    return pos;
}

int WdfKindOfRoundRobinType(int wdfType) {
    switch (wdfType) {
    case wtMensTeam: return wkMen;
    case wtWomensPairs: return wkWomen;
    case wtBoysSingles:
    case wtGirlsSingles:
    case wtYouthPairs: return wkYouth;
    default: return -1;
    }
}

std::optional<TWdfStandingsTarget> WdfStandingsTarget(int wdfType, int tableKind) {
    if (WdfKindOfRoundRobinType(wdfType) != tableKind) return std::nullopt;
    switch (wdfType) {
    case wtMensTeam: return TWdfStandingsTarget{weFourTeam, wcRR, wcRRBonus};
    case wtWomensPairs: return TWdfStandingsTarget{wePair, wcRR, wcRRBonus};
    case wtBoysSingles: return TWdfStandingsTarget{wePlayer, wcS1, wcS2};
    case wtGirlsSingles: return TWdfStandingsTarget{wePlayer, wcS4, wcP1};
    case wtYouthPairs: return TWdfStandingsTarget{wePair, wcRR, wcRRBonus};
    default: return std::nullopt;
    }
}

std::vector<int> WdfStandingsBonus(const std::vector<int>& won) {
    std::vector<int> bonus(won.size(), 0);
    // Wins of 0, 4, 2 give 0, 3, 0: the second row is the first with a win, and the third is past
    // the limit.
    int next = 3;
    for (size_t i = 0; i < won.size() && i < 2; ++i)
        if (won[i] > 0) bonus[i] = next--;
    return bonus;
}

int WdfStandingsTko(int row, int won, int tko) {
    if (row == 3) return won > 0 ? 2 : tko;
    // Outside row 3 a stored 2 is taken back to 0, while other values pass through unchanged.
    return tko == 2 ? 0 : tko;
}
