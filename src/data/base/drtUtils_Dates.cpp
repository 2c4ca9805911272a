/*
 * Builds date and time texts in two steps: the locale's own format pattern is adjusted first, then
 * the value is formatted with the result. The pattern changes go through mapPatternRuns(), which
 * leaves quoted literals alone, and the text functions build on the format functions.
 * CurrentDateTime() stands apart and answers from g_fixedNow once a valid moment has been set.
 */
#include "data/base/drtUtils_Dates.h"

namespace {

// Starts out invalid, which means the real clock is used.
QDateTime g_fixedNow;

// Applies `change` to every run of one pattern letter outside quoted
// literals; quoted parts are copied as they are.
template <typename Change>
QString mapPatternRuns(const QString& format, QChar letter, Change change) {
    QString out;
    int i = 0;
    const int n = int(format.size());
    while (i < n) {
        const QChar c = format.at(i);
        // A quoted part is copied with its quotes, and one that is never closed runs to the end. A
        // doubled quote inside a literal needs no special case: 'o''clock' is copied as two
        // adjoining quoted parts.
        if (c == QLatin1Char('\'')) {
            const int end = int(format.indexOf(QLatin1Char('\''), i + 1));
            const int stop = end < 0 ? n : end + 1;
            out += format.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == letter) {
            int j = i;
            while (j < n && format.at(j) == letter) ++j;
            // The whole run is replaced in one call, so "yy" arrives as length 2 and not as two
            // single letters.
            out += change(j - i);
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace

QString ShortDateFormat(const QLocale& locale) {
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    return mapPatternRuns(format, QLatin1Char('y'), [](int run) {
        // Only a run of exactly two is widened: "M/d/yy" becomes "M/d/yyyy", while "yyyy" stays as
        // it is.
        return run == 2 ? QStringLiteral("yyyy") : QString(run, QLatin1Char('y'));
    });
}

QString WorkbookDateFormat(bool WithTime, const QLocale& locale) {
    // A workbook's month is "m" (its "M" is nothing); "m" after an hour is a minute.
    const QString date = mapPatternRuns(ShortDateFormat(locale), QLatin1Char('M'),
                                        [](int run) { return QString(run, QLatin1Char('m')); });
    return WithTime ? date + QStringLiteral(" hh:mm") : date;
}

QString LongTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    // The zone runs ("t" .. "tttt") go, with the blanks and brackets around them.
    QString out = mapPatternRuns(format, QLatin1Char('t'), [](int) { return QStringLiteral("\x01"); });
    out.replace(QStringLiteral("(\x01)"), QStringLiteral("\x01"));
    out.replace(QStringLiteral("[\x01]"), QStringLiteral("\x01"));
    const int at = int(out.indexOf(QChar(0x01)));
    if (at < 0) return format;
    int from = at;
    while (from > 0 && out.at(from - 1).isSpace()) --from;
    int to = at + 1;
    // Blanks after the zone go only if none stood before it, so a zone in the middle leaves one
    // gap. "h:mm:ss AP t" has its marker at 11 and loses positions 10 and 11, giving "h:mm:ss AP".
    if (from == at)
        while (to < out.size() && out.at(to).isSpace()) ++to;
    out.remove(from, to - from);
    // Further zone runs lose just their markers here.
    out.remove(QChar(0x01));
    return out.trimmed();
}

QString ShortDateText(const QDate& date, const QLocale& locale) {
    return locale.toString(date, ShortDateFormat(locale));
}

QString LongTimeText(const QTime& time, const QLocale& locale) {
    return locale.toString(time, LongTimeFormat(locale));
}

QString ShortDateLongTimeText(const QDateTime& when, const QLocale& locale) {
    return ShortDateText(when.date(), locale) + QLatin1Char(' ') + LongTimeText(when.time(), locale);
}

QString DayNameDateText(const QDate& date, const QLocale& locale) {
    return QLocale::c().dayName(date.dayOfWeek(), QLocale::LongFormat) + QLatin1Char(' ') + ShortDateText(date, locale);
}

QDateTime CurrentDateTime() {
    return g_fixedNow.isValid() ? g_fixedNow : QDateTime::currentDateTime();
}

void SetCurrentDateTimeForTests(const QDateTime& when) { g_fixedNow = when; }
