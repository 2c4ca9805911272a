/*
 * Converts between the text of a score file and the values the match editor works with.
 * GetTagValue cuts a header line into tag texts, which ParseScoreHeader turns into a TMdata; only
 * an unreadable date makes it fail. Leg lines are parted by side and read by ParseLegLine into
 * visits and a dart count, and EditLegLine writes such a line out again. No state is kept here
 * between calls.
 */
#include "records/MatchEdit_Rules.h"

#include "data/base/drtUtils_Constants.h"
#include "data/base/drtUtils_Dates.h"
#include "data/files/drtScoreFile_Export.h"
#include "data/objects/drtObjects_Util.h"
#include "match/ScGridRules.h"
#include "match/drtRules.h"

#include <QFileInfo>

namespace {

int numberOr0(const QString& s) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

int indexOfName(const QString& word, const QStringList& names, int count) {
    for (int i = 0; i < count && i < names.size(); ++i)
        if (names.at(i).compare(word.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return 0;
}

// A date read with a four-digit-year format, or with its two-digit form
// moved from 19yy to 20yy.
QDateTime readWith(const QString& text, const QString& format, const QLocale& locale, bool dateOnly) {
    auto read = [&](const QString& f) {
        return dateOnly ? QDateTime(locale.toDate(text, f), QTime(0, 0)) : locale.toDateTime(text, f);
    };
    QDateTime when = read(format);
    if (when.isValid()) return when;
    QString shortYear = format;
    shortYear.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    // Without "yyyy" in the format the replacement changes nothing, and a second read would only
    // repeat the first.
    if (shortYear == format) return {};
    when = read(shortYear);
    // A two-digit year is read as 19yy, so 24 comes back as 1924 and is moved to 2024. A date that
    // the four-digit format could read has already been returned unchanged.
    if (when.isValid() && when.date().year() < 2000) when = when.addYears(100);
    return when;
}

} // namespace

// With an opening and a closing tag around each value, the first ">" ends the opening tag and the
// second the closing one. The values therefore stand at odd n, which is why ParseScoreHeader asks
// for 1, 3, 5 and so on up to 17.
QString GetTagValue(const QString& line, int n) {
    qsizetype pos = -1;
    for (int i = 0; i < n; ++i) {
        pos = line.indexOf(QLatin1Char('>'), pos + 1);
        if (pos < 0) return {};
    }
    const qsizetype end = line.indexOf(QLatin1Char('<'), pos + 1);
    return end < 0 ? line.mid(pos + 1) : line.mid(pos + 1, end - pos - 1);
}

QDateTime ParseScoreDate(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const QString date = ShortDateFormat(locale);
    // The format with a time is tried first; a date alone is the fallback and gets midnight as its
    // time.
    for (const bool dateOnly : {false, true}) {
        const QString format = dateOnly ? date : date + QLatin1Char(' ') + LongTimeFormat(locale);
        const QDateTime when = readWith(t, format, locale, dateOnly);
        if (when.isValid()) return when;
    }
    // Files moved between machines may carry the stored form.
    for (const QString& f : {QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")}) {
        QDateTime when = QDateTime::fromString(t, f);
        if (when.isValid()) return when;
    }
    return {};
}

bool ParseScoreHeader(const QString& line, TMdata& data, QString& error) {
    // The fields are collected in a local copy, so the caller's data stays as it was when the date
    // is refused.
    TMdata d;
    d.BestOfLegs = numberOr0(GetTagValue(line, 1));
    d.BestOfSets = numberOr0(GetTagValue(line, 3));
    const QString dateText = GetTagValue(line, 5);
    d.Date = ParseScoreDate(dateText);
    if (!d.Date.isValid()) {
        error = QStringLiteral("\"%1\" is not a valid date and time.").arg(dateText);
        return false;
    }
    d.Competition = indexOfName(GetTagValue(line, 7), GameTypeMatchNames, 8);
    d.LegsOrSets = indexOfName(GetTagValue(line, 9), GameTypeNames, 8);
    d.SideKind = indexOfName(GetTagValue(line, 11), MatchTypeNames, 3);
    d.PlayerType = indexOfName(GetTagValue(line, 13), PlayerTypeNames, 6);
    d.StartScore = numberOr0(GetTagValue(line, 15));
    d.ThrowFirst = GetTagValue(line, 17);
    data = d;
    return true;
}

void SplitLegLines(const QStringList& lines, QStringList& left, QStringList& right) {
    left.clear();
    right.clear();
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        (line.startsWith(QStringLiteral("L,")) ? left : right) << line.mid(2);
    }
}

// Example: "L,60,100,41,@2 darts" gives 60, 100, 41 and then 2 + 3 * 2 = 8 darts; without the "@"
// part the same visits give 9. The text from "@" on is cut off before the split so that it is not
// counted as a visit.
QStringList ParseLegLine(const QString& line) {
    QString body = line;
    if (body.startsWith(QStringLiteral("L,")) || body.startsWith(QStringLiteral("R,"))) body.remove(0, 2);
    int checkoutDarts = 0;
    const qsizetype at = body.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        const QString tail = body.mid(at + 1);
        const qsizetype end = tail.indexOf(QStringLiteral(" darts"));
        checkoutDarts = numberOr0(end >= 0 ? tail.left(end) : tail);
        body.truncate(at);
    }
    QStringList items = body.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const int visits = static_cast<int>(items.size());
    const int darts = checkoutDarts != 0 ? checkoutDarts + 3 * (visits - 1) : 3 * visits;
    items << QString::number(darts);
    return items;
}

bool IsLegalVisit(int score) {
    return score >= 0 && score <= 180 && !ImpossibleVisit(score);
}

bool IsLegalCheckout(int score) {
    return IsValidOutshot(score, false) && score <= 170;
}

int CheckoutMinDarts(int score) {
    return qMin(3, TScoreGridRules::MinCheckoutDarts(score));
}

int EditGameType(int competition, int legsOrSets) {
    return competition >= 2 && competition <= 7 ? competition : legsOrSets;
}

// The corrections after the step skip 1 and 2: 0 up gives 2 and so 3, and 3 down gives 1 and so 0.
// The bounds hold 0 on a further step down and 99 on a further step up.
int StepBestOf(int value, int steps) {
    int v = value + 2 * steps;
    if (v == 2) v = 3;
    if (v == 1) v = 0;
    return qBound(0, v, 99);
}

QString EditLegLine(const QString& side, const QStringList& visits, bool won, int darts) {
    QString line = side + QLatin1Char(',');
    for (const QString& v : visits)
        if (!v.isEmpty()) line += v + QLatin1Char(',');
    if (won) {
        // Only the last visit can be shorter than three darts, so the remainder is its length: 8
        // darts give "@2 darts", and 9 leave 0, which stands for a full visit of 3.
        const int last = darts % 3;
        line += QStringLiteral("@%1 darts").arg(last == 0 ? 3 : last);
    }
    return line;
}

QString ProposedScoreFileName(const QString& folder, const QString& title) {
    return MatchTitleFileName(folder, TKsmUtil::RemoveSubstrings(title, QStringLiteral(" ,&,.")));
}
