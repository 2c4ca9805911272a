#include "match/autoplaybig_Routes.h"

#include <QHash>
#include <algorithm>
#include <climits>

const QString kNoScoreDart = QStringLiteral("NO SCORE.......");
const QString kBounceOutDart = QStringLiteral("BOUNCE OUT !!!!");

namespace {

struct TDart {
    QString text;
    int value = 0;
};

QString Single(int n) { return QStringLiteral("SINGLE %1").arg(n); }
QString Double(int n) { return QStringLiteral("DOUBLE %1").arg(n); }
QString Treble(int n) { return QStringLiteral("TREBLE %1").arg(n); }
const QString kBull = QStringLiteral("BULL");

TDartTexts Misses() { return {kNoScoreDart, kNoScoreDart, kNoScoreDart}; }

// The dart before the finishing double: a single, the outer or inner bull,
// or a treble, in that order.
QString SetupDart(int value) {
    if (value >= 1 && value <= 20) return Single(value);
    if (value == 25) return Single(25);
    if (value == 50) return kBull;
    if (value > 0 && value % 3 == 0 && value / 3 <= 20) return Treble(value / 3);
    return {};
}

// The doubles a player goes for, the favourites first.
const QVector<TDart>& FinishingDarts() {
    static const QVector<TDart> darts = [] {
        QVector<TDart> d;
        for (int n : {16, 20, 18, 12, 10, 8, 19, 17, 15, 14, 13, 11, 9, 7, 6, 5, 4, 3, 2, 1}) d.append({Double(n), 2 * n});
        d.append({kBull, 50});
        return d;
    }();
    return darts;
}

// A finish of `score` in two darts, the first a set-up dart; false when none.
bool TwoDartFinish(int score, QString& setup, QString& finish) {
    for (const TDart& d : FinishingDarts()) {
        const QString s = SetupDart(score - d.value);
        if (s.isEmpty()) continue;
        setup = s;
        finish = d.text;
        return true;
    }
    return false;
}

// The route a checkout is thrown on: two darts where two will do (the
// middle dart misses), else a treble or the bull first.
bool FindCheckout(int score, TDartTexts& route) {
    QString setup, finish;
    if (TwoDartFinish(score, setup, finish)) {
        route = {setup, kNoScoreDart, finish};
        return true;
    }
    QVector<TDart> first;
    for (int n = 20; n >= 1; --n) first.append({Treble(n), 3 * n});
    first.append({kBull, 50});
    first.append({Single(25), 25});
    for (int n = 20; n >= 1; --n) first.append({Single(n), n});
    for (const TDart& f : first) {
        if (TwoDartFinish(score - f.value, setup, finish)) {
            route = {f.text, setup, finish};
            return true;
        }
    }
    return false;
}

// The darts a scoring visit is made of, the most likely first.
const QVector<TDart>& ScoringDarts() {
    static const QVector<TDart> darts = [] {
        QVector<TDart> d{{Treble(20), 60}, {Single(20), 20}, {Single(1), 1},   {Single(5), 5},
                         {Treble(19), 57}, {Single(19), 19}, {Single(3), 3},   {Single(7), 7},
                         {Treble(18), 54}, {Single(18), 18}, {Single(4), 4},   {Treble(17), 51},
                         {Single(17), 17}, {Single(2), 2},   {Treble(16), 48}, {Single(16), 16},
                         {Single(8), 8},   {Single(15), 15}, {Single(10), 10}, {Single(6), 6},
                         {Single(13), 13}, {Single(11), 11}, {Single(14), 14}, {Single(9), 9},
                         {Single(12), 12}, {Single(25), 25}, {kNoScoreDart, 0}, {kBull, 50}};
        for (int n = 15; n >= 1; --n) d.append({Treble(n), 3 * n});
        for (int n = 20; n >= 1; --n) d.append({Double(n), 2 * n});
        return d;
    }();
    return darts;
}

// The likeliest three darts adding up to `score` (the sum of their places
// in ScoringDarts is least); false when three darts cannot make it.
bool FindScoringRoute(int score, TDartTexts& route) {
    const QVector<TDart>& d = ScoringDarts();
    QHash<int, int> firstOfValue;
    for (int i = 0; i < d.size(); ++i)
        if (!firstOfValue.contains(d[i].value)) firstOfValue.insert(d[i].value, i);
    int best = INT_MAX;
    for (int i = 0; i < d.size() && 3 * i < best; ++i) {
        for (int j = i; j < d.size() && i + 2 * j < best; ++j) {
            const auto k = firstOfValue.constFind(score - d[i].value - d[j].value);
            if (k == firstOfValue.cend()) continue;
            // The third dart takes the likeliest dart of that value; the
            // order of the three does not change the sum of their places.
            const int cost = i + j + *k;
            if (cost >= best) continue;
            best = cost;
            // The bigger darts first, misses last.
            QVector<TDart> v{d[i], d[j], d[*k]};
            std::stable_sort(v.begin(), v.end(), [](const TDart& a, const TDart& b) { return a.value > b.value; });
            route = {v[0].text, v[1].text, v[2].text};
        }
    }
    return best != INT_MAX;
}

} // namespace

const QMap<int, TDartTexts>& CheckoutRoutes() {
    static const QMap<int, TDartTexts> routes = [] {
        QMap<int, TDartTexts> m;
        for (int score = 41; score <= 170; ++score) {
            TDartTexts r;
            if (FindCheckout(score, r)) m.insert(score, r);
        }
        // The routes players throw where the search would take another.
        m[170] = {Treble(20), Treble(20), kBull};
        m[167] = {Treble(20), Treble(19), kBull};
        m[160] = {Treble(20), Treble(20), Double(20)};
        m[141] = {Treble(20), Treble(19), Double(12)};
        m[100] = {Single(20), Treble(20), Double(10)};
        m[41] = {Single(9), kNoScoreDart, Double(16)};
        return m;
    }();
    return routes;
}

const QVector<TScoringRoute>& ScoringRoutes() {
    static const QVector<TScoringRoute> routes = [] {
        QVector<TScoringRoute> v;
        QVector<int> scores;
        for (int s = 1; s <= 162; ++s) scores.append(s);
        scores << 165 << 168 << 170 << 171 << 174 << 177 << 180;
        for (int s : scores) {
            TScoringRoute r;
            r.score = s;
            if (s == 60) r.darts = {Single(20), Single(20), Single(20)};
            else if (!FindScoringRoute(s, r.darts)) continue;
            v.append(r);
            // Close to a finish a player aims elsewhere.
            if (s == 25) v.append({25, 42, {Single(9), Single(16), kBounceOutDart}});
            if (s == 30) v.append({30, 71, {Single(20), Single(10), kNoScoreDart}});
            if (s == 99) v.append({99, 140, {Treble(19), Single(10), Double(16)}});
        }
        return v;
    }();
    return routes;
}

TDartTexts ReplayDartTexts(int S, int L) {
    if (S <= 0) return Misses();
    if (S == L) {
        if (S > 40) return CheckoutRoutes().value(S, Misses());
        if (S % 2 == 0) {
            if (S % 4 == 0 || S == 2) return {kNoScoreDart, kNoScoreDart, Double(S / 2)};
            return {Single(2), kNoScoreDart, Double((S - 2) / 2)};
        }
        int k = 0;
        switch (S) {
        case 3: case 5: case 9: case 17: case 25: case 33: k = 1; break;
        case 7: case 11: case 19: case 27: case 35: k = 3; break;
        case 13: case 21: case 29: case 37: k = 5; break;
        case 15: case 23: case 31: case 39: k = 7; break;
        default: return Misses();  // 1: nothing can finish it
        }
        return {Single(k), kNoScoreDart, Double((S - k) / 2)};
    }
    if (L - S < 1) return Misses();
    const TScoringRoute* general = nullptr;
    for (const TScoringRoute& r : ScoringRoutes()) {
        if (r.score != S) continue;
        if (r.leftBelow == 0) general = &r;
        else if (L < r.leftBelow) return r.darts;
    }
    return general ? general->darts : Misses();
}

int DartTextValue(const QString& text) {
    if (text == kNoScoreDart || text == kBounceOutDart) return 0;
    if (text == kBull) return 50;
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2) return -1;
    bool ok = false;
    const int n = parts[1].toInt(&ok);
    if (!ok) return -1;
    if (parts[0] == QLatin1String("SINGLE") && ((n >= 1 && n <= 20) || n == 25)) return n;
    if (parts[0] == QLatin1String("DOUBLE") && n >= 1 && n <= 20) return 2 * n;
    if (parts[0] == QLatin1String("TREBLE") && n >= 1 && n <= 20) return 3 * n;
    return -1;
}

bool IsFinishingDart(const QString& text) { return text == kBull || text.startsWith(QLatin1String("DOUBLE ")); }
