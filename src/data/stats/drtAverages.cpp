/*
 * Turns the stored legs of a match into averages, as text or as sums per set, and supplies the
 * small counts shown beside them. Points and darts come from the saved-leg queries, AverageOf
 * divides and scales them by the factor read from the settings, and AverageText writes the result
 * in the locale's form. The two per-set functions find the end of a set by a change of the Sets
 * value between legs of the same player, so they depend on the legs arriving in playing order.
 */
#include "data/stats/drtAverages.h"

#include "data/objects/drtObjects_Util.h"
#include "data/db/drtUtils.h"
#include "data/stats/MatchLog_Store.h"
#include "data/stats/drtSavedLegs.h"
#include "match/KsmVisitAverage.h"
#include "settings/keys/MatchSettings.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
// A stored type number outside the list gives an empty cell instead of an access beyond its end.
QString nameAt(const QStringList& names, int index) {
    return index >= 0 && index < names.size() ? names[index] : QString();
}
} // namespace

int AverageFactor() {
    static constexpr int factors[2] = {1, 3};
    return factors[ksm::setting::Average3.read() ? 1 : 0];
}

namespace {
// The locale's decimal point where it writes its figures as 0 to 9 and
// nothing else differs for a positive number with two decimals; empty
// where the long way must be taken. Kept per thread for the locale it was
// worked out for: a statistics list writes tens of thousands of these.
const QString& PlainDecimalPoint(const QLocale& locale) {
    // The two start as a matching pair, the C locale and its point, and must only change together.
    // The reference handed out is to this thread's string, so a later call with another locale
    // changes what it shows.
    thread_local QLocale known(QLocale::c());
    thread_local QString point = QStringLiteral(".");
    if (locale != known) {
        known = locale;
        point = locale.zeroDigit() == QLatin1String("0") ? locale.decimalPoint() : QString();
    }
    return point;
}

// value rounded to hundredths as the locale rounds it: the exact binary
// value, a half rounded up. False when value is out of the range kept here.
bool Hundredths(double value, quint64& hundredths) {
    // The comparison is negated so that NaN, which fails it, is refused too. The limit also keeps
    // exponent at 50 or less, so shift is at least 3 and shift - 1 below is a valid count.
    if (std::signbit(value) || !(value < 1e15)) return false;  // a minus sign (even of a zero), NaN, too large
    int exponent = 0;
    const double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent
    const auto mantissa = static_cast<quint64>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;  // value = mantissa / 2^shift, shift > 0 below 2^53
    const quint64 scaled = mantissa * 100;  // below 2^60
    // From here on the value is below 2^-8, about 0.0039, and rounds to 0.00 anyway. Leaving early
    // keeps the shifts below within the 64 bits of the type.
    if (shift >= 61) {
        hundredths = 0;  // below a sixteenth of a hundredth
        return true;
    }
    const quint64 half = quint64(1) << (shift - 1);
    // Adds one when the bits shifted out amount to half a hundredth or more. For 0.125 the
    // mantissa is 2^52 and shift is 55: the whole part is 12, the rest equals half, and the result
    // is 13, shown as 0.13.
    hundredths = (scaled >> shift) + ((scaled & ((half << 1) - 1)) >= half ? 1 : 0);
    return true;
}
} // namespace

QString AverageText(double value, const QLocale& shownIn) {
    QLocale locale = shownIn;
    const QString& point = PlainDecimalPoint(locale);
    quint64 hundredths = 0;
    if (!point.isEmpty() && Hundredths(value, hundredths)) {
        QString text = QString::number(hundredths / 100);
        text += point;
        const auto rest = static_cast<char>(hundredths % 100);
        text += QLatin1Char(char('0' + rest / 10));
        text += QLatin1Char(char('0' + rest % 10));
        return text;
    }
    // Keeps both routes alike: the quick one writes 1234.50 without grouping, so the locale must
    // not group the thousands here.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2);
}

double AverageOf(qint64 points, qint64 darts, int factor) {
    return PointsPerDart(double(points), double(darts)) * factor;
}

void LoadMatchAverages(int matchId, TMatchStats& stats, const QSqlDatabase& db) {
    stats = TMatchStats();
    struct Side {
        int id;
        QString average;
    };
    std::vector<Side> sides;
    const int factor = AverageFactor();
    for (const TBackupRec& leg : LatestSavedLegRows(db, matchId))
        sides.push_back({leg.FPlayerId, AverageText(AverageOf(leg.FTotalPoints, leg.FTotalDarts, factor))});
    // stats was reset above, so a match with a single stored side gives two empty sides, not a
    // half-filled result.
    if (sides.size() < 2) return;
    stats.LeftPlayerId = sides[0].id;
    stats.LeftAverage = sides[0].average;
    stats.RightPlayerId = sides[1].id;
    stats.RightAverage = sides[1].average;
}

void PerSetAveragesText(int matchId, int playerId, QString& text, const QSqlDatabase& db) {
    text.clear();
    const int factor = AverageFactor();
    int lastSets = 0;
    qint64 points = 0, darts = 0;
    for (const TSavedLegSets& leg : SavedLegSetsOfMatch(db, matchId)) {
        if (leg.PlayerId != playerId) continue;
        points += leg.TotalInLeg;
        darts += leg.DartsUsed;
        // The leg on which Sets changes still belongs to the set it ends, so it is added before
        // this test. With Sets 0, 0, 1, 1 the first three legs make one entry and the fourth stays
        // in the sums unwritten.
        if (leg.Sets == lastSets) continue;
        lastSets = leg.Sets;
        if (!text.isEmpty()) text += QLatin1Char('-');
        text += AverageText(AverageOf(points, darts, factor));
        points = darts = 0;
    }
}

void LoadSetAverages(int matchId, int playerId, TSetAverages& averages, const QSqlDatabase& db) {
    averages.Sets.clear();
    const QList<TSavedLegSets> legs = SavedLegSetsOfPlayer(db.isValid() ? db : SharedDb(), matchId, playerId);
    if (legs.isEmpty()) return;
    averages.Sets.emplace_back();
    int lastSets = 0;
    for (qsizetype i = 0; i < legs.size(); ++i) {
        TSetAverage& set = averages.Sets.back();
        set.Points += legs[i].TotalInLeg;
        set.Darts += legs[i].DartsUsed;
        set.Won = legs[i].PointsLeft == 0 ? 1 : 0;
        // Opens the next element only when another leg follows, so the last one is never left
        // empty: Sets 0, 0, 1 give one element of three legs.
        if (legs[i].Sets != lastSets && i + 1 < legs.size()) {
            lastSets = legs[i].Sets;
            averages.Sets.emplace_back();
        }
    }
}

void LoadDoubleHitPercent(int matchId, int player1Id, int player2Id, float& percent1, float& percent2,
                          const QSqlDatabase& db) {
    const auto percent = [&](int playerId) {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT SUM(ThrowsOnDouble) AS Throws, SUM(Hits) AS Hit FROM Hits "
                             "WHERE MatchId = ? AND PlayerId = ?"),
              {matchId, playerId});
        if (!q.next()) return 0.0f;
        const qint64 throws = q.asInt64(QStringLiteral("Throws"));
        const qint64 hits = q.asInt64(QStringLiteral("Hit"));
        // A sum without GROUP BY returns a row even when the player has no Hits rows, so this
        // test, not next(), guards the division.
        if (throws <= 0) return 0.0f;
        return float(100.0 * double(hits) / double(throws));
    };
    percent1 = percent(player1Id);
    percent2 = percent(player2Id);
}

void CountLegsWonBySide(int matchId, int& legsLeft, int& legsRight, const QSqlDatabase& db) {
    CountSavedLegsWonBySide(db, matchId, legsLeft, legsRight);
}

int CountLegsWonAgainstThrow(int matchId, int playerId, int lastLeg, const QSqlDatabase& db) {
    return CountSavedLegsWonAgainstThrow(db, matchId, playerId, lastLeg);
}

// ---- match list with averages ---------------------------------------------------

void FillMatchLogAverageGrid(const QSqlDatabase& db, int category, TKsmGridModel& grid) {
    grid.Reset(malColumnCount);
    grid.SetCheckColumn(malCheck);
    grid.SetColumnHidden(malMatchId, true);
    // Tested after the reset, so a wrong category still leaves a grid with its columns set up and
    // the old rows gone.
    if (category < 0 || category >= StatisticsFilterCount) return;
    TKsmUtil::WaitCursor wait;
    const int factor = AverageFactor();
    int n = 0;
    for (const TMatchLogRow& r : MatchLogRowsOfStatisticsFilter(db, category)) {
        const double left = AverageOf(r.Sums.PointsLeft, r.Sums.DartsLeft, factor);
        const double right = AverageOf(r.Sums.PointsRight, r.Sums.DartsRight, factor);
        grid.AppendRow({++n, QVariant(), r.Title, QStringLiteral("%1-%2").arg(r.LegSetL).arg(r.LegSetR),
                        AverageText(left) + QLatin1Char('-') + AverageText(right), r.TheDate,
                        nameAt(MatchTypeNames, r.MatchType), nameAt(GameTypeNames, r.GameType), r.LegFormat,
                        nameAt(PlayerTypeNames, r.PlayerType), r.Id});
    }
}
