/*
 * Works out the counts and texts of a leg score sheet without drawing anything. The legs won come
 * from stored rows in the database, while the visits come from stream records the caller passes
 * in. Both are read as left and right pairs, and both start a new match when the left player
 * changes, so match numbers agree only while the two sources hold the same legs in the same order.
 * No state is kept between calls.
 */
#include "reports/reports_BdoSheet.h"

#include "data/stats/drtSavedLegs.h"
#include "match/ScGridText.h"

TSetsWon LoadSetsWon(const QSqlDatabase& db, int MatchId) {
    const QList<TBackupRec> rows = SavedLegsOfMatch(db, MatchId);
    TSetsWon out;
    int lastLeft = 0;
    // A last row without a partner is left out.
    for (int i = 0; i + 1 < rows.size(); i += 2) {
        const TBackupRec& left = rows.at(i);
        const TBackupRec& right = rows.at(i + 1);
        // The isEmpty test opens the first entry even when the first player id equals the starting
        // 0. Left players 7, 7, 9 give two entries, of two legs and one.
        if (out.isEmpty() || left.FPlayerId != lastLeft) out.append(TSetsWonEntry());
        lastLeft = left.FPlayerId;
        if (left.FPointsLeft == 0) ++out.last().Left;
        if (right.FPointsLeft == 0) ++out.last().Right;
    }
    return out;
}

namespace {

// The index of the first leg of every match, and the leg count at the end.
QList<int> matchStarts(const QVector<TStreamRec>& Legs) {
    // Left players 7, 7, 9 give 0, 2, 3, so match m runs from entry m - 1 up to entry m. No legs
    // give the single entry 0, hence no matches.
    QList<int> starts;
    const int legs = int(Legs.size()) / 2;
    for (int leg = 0; leg < legs; ++leg)
        if (leg == 0 || Legs.at(2 * leg).PlayerId != Legs.at(2 * leg - 2).PlayerId) starts << leg;
    starts << legs;
    return starts;
}

} // namespace

int BdoMatchCount(const QVector<TStreamRec>& Legs) { return int(matchStarts(Legs).size()) - 1; }

QVector<TBdoLeg> CollectMatchLegs(const QVector<TStreamRec>& Legs, int Match) {
    const QList<int> starts = matchStarts(Legs);
    QVector<TBdoLeg> out;
    if (Match < 1 || Match >= starts.size()) return out;
    for (int leg = starts.at(Match - 1); leg < starts.at(Match); ++leg) {
        TBdoLeg l;
        SplitVisits(l.Left, Legs.at(2 * leg).GridText);
        SplitVisits(l.Right, Legs.at(2 * leg + 1).GridText);
        l.LeftDarts = Legs.at(2 * leg).DartsUsed;
        l.RightDarts = Legs.at(2 * leg + 1).DartsUsed;
        out << l;
    }
    return out;
}

TBdoLegFigures BdoLegFigures(const TFakeGrid& Grid, int DartsUsed, bool Max177) {
    TBdoLegFigures f;
    f.Shown = Grid.Scores.mid(0, kBdoShownVisits);
    int tons = 0, tonPlus = 0, maxima = 0, max180 = 0;
    const int tonPlusTop = Max177 ? 169 : 177;
    for (const QString& s : f.Shown) {
        const int v = s.toInt();
        if (v >= 100 && v <= 139) ++tons;
        else if (v >= 140 && v <= tonPlusTop) ++tonPlus;
        else if (v > tonPlusTop && v <= 179) ++maxima;
        else if (v == 180) ++max180;
        if (v >= 100) f.TonSum += v;
    }
    // Without Max177 the only visits above 177 are 180s; with it the
    // maxima count after the "+" with them.
    if (Max177) max180 += maxima;
    const int n = tons + tonPlus + max180;
    // Visits of 100, 140 and 180 give "3+1"; a further 174 makes it "4+2" with Max177 and "4+1"
    // without.
    if (n > 0) f.Tons = max180 > 0 ? QStringLiteral("%1+%2").arg(n).arg(max180) : QString::number(n);
    f.LastScore = Grid.Scores.isEmpty() ? 0 : Grid.Scores.last().toInt();
    f.Won = !Grid.Lefts.isEmpty() && Grid.Lefts.last() == QLatin1String("0");
    f.DartsUsed = QString::number(DartsUsed);
    if (f.Won) {
        // A leg won with 14 darts went out on the second dart of its last visit; 15 darts leave 0,
        // which stands for all three.
        const int rest = DartsUsed % 3;
        f.OutShot = QString::number(rest == 0 ? 3 : rest);
        f.Checkout = Grid.Scores.isEmpty() ? QString() : Grid.Scores.last();
    } else if (!Grid.Lefts.isEmpty()) {
        f.ScoreLeft = Grid.Lefts.last();
    }
    return f;
}

QStringList BdoAverageParts(const QString& AverageText) {
    QString text = AverageText;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const int dot = int(text.indexOf(QLatin1Char('.')));
    if (dot < 0) return {text};
    return {text.left(dot), text.mid(dot + 1)};
}

QStringList BdoAverageParts(double Average) { return BdoAverageParts(QString::number(Average, 'f', 2)); }

TBdoRunningScore BdoRunningScoreOf(const TSetsWon& Won, int Players, int Match, bool LeftSide) {
    auto sideWon = [&](int match) {
        // A match without an entry counts as not won, so its cell stays blank; equal legs are a
        // win for neither side.
        if (match < 1 || match > Won.size()) return false;
        const TSetsWonEntry& e = Won.at(match - 1);
        return LeftSide ? e.Left > e.Right : e.Right > e.Left;
    };
    const int half = Players / 2;
    // With 12 players, match 6 shows cells 1 to 6 and match 12 shows cells 7 to 12; with 6
    // players, match 6 shows all six.
    const int b = Players > 6 ? half + 1 : Players + 1;
    const bool last = Match == Players;
    const int first = last && Players > 6 ? half + 1 : 1;
    const int lastCell = last ? Players : b - 1;
    TBdoRunningScore r;
    for (int m = first; m <= lastCell; ++m) {
        r.Matches << m;
        r.Marks << (sideWon(m) ? QStringLiteral("X") : QString());
    }
    const int countTo = last ? int(Won.size()) : b - 1;
    for (int m = 1; m <= countTo; ++m)
        if (sideWon(m)) ++r.Won;
    r.ShowOp = Match > half;
    return r;
}
