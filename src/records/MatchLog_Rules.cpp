/*
 * Turns the numbers and texts stored for logged matches into what the match log shows, and reads
 * typed dates back. The functions work on their arguments alone; what changes between calls is the
 * per-thread cache in MatchLogDateText and the caller's set of used file names. The code from
 * MatchLogKindCode decides in MatchLogMenuItems which menu items appear, and a token from
 * MatchLogDragToken is undone by MatchIdOfDragToken. FindABMatches reads the rows top down and
 * asks the caller's lookup for the class of each county match it counts.
 */
#include "records/MatchLog_Rules.h"

#include "data/base/drtUtils_Text.h"
#include "data/files/drtScoreFile_Export.h"
#include "data/objects/drtObjects_Util.h"

#include <QHash>
#include <optional>
#include <utility>

namespace {

const QString kStoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

QStringList MatchLogFilterLines() {
    return {QStringLiteral("<all categories>"), QStringLiteral("Mens Singles"),     QStringLiteral("Ladies Singles"),
            QStringLiteral("Boys Singles"),     QStringLiteral("Girls Singles"),    QStringLiteral("Youth Mixed Pairs"),
            QStringLiteral("Mens Pairs"),       QStringLiteral("Ladies Pairs"),     QStringLiteral("Team Match"),
            QStringLiteral("Mixed Pairs")};
}

// An index of -1, which a combo box gives when nothing is chosen, does not reload either.
bool MatchLogFilterReloadsAtOnce(int index) { return index >= 2; }

QString MatchLogMatchTypeName(int matchType) {
    static const QStringList names{QStringLiteral("Singles"), QStringLiteral("Pairs"), QStringLiteral("Team")};
    // value() gives an empty string for a number outside the list, negative ones included, where
    // operator[] would assert or read past the end. The two tables below rely on the same rule.
    return names.value(matchType);
}

QString MatchLogGameTypeName(int gameType) {
    static const QStringList names{QStringLiteral("Legs"),         QStringLiteral("Sets"),
                                   QStringLiteral("Team of 4"),    QStringLiteral("County"),
                                   QStringLiteral("Six Nations"),  QStringLiteral("Super League"),
                                   QStringLiteral("Celtic Cup"),   QStringLiteral("Premier League"),
                                   QStringLiteral("Cricket")};
    return names.value(gameType);
}

QString MatchLogPlayerTypeName(int playerType) {
    static const QStringList names{QStringLiteral("Mens"),  QStringLiteral("Women"),
                                   QStringLiteral("Boys"),  QStringLiteral("Girls"),
                                   QStringLiteral("Mixed Youth"), QStringLiteral("Mixed Pairs")};
    return names.value(playerType);
}

int MatchLogKindCode(int gameType, int playerType) {
    int kind = 0;
    // The four tests exclude each other, so their order is free: game type 3 with player type 1
    // gives 1, with player type 2 it gives 2. The numbers are positions in the name tables above,
    // so a reordered table must be matched here.
    if (gameType == 3 && playerType < 2) kind = 1;
    if (gameType == 3 && playerType > 1) kind = 2;
    if (gameType == 5) kind = 2;
    if (gameType == 2 || gameType == 4) kind = 4;
    return kind;
}

QString MatchLogCountText(int count) {
    return QStringLiteral("%1 Match%2 in log").arg(count).arg(count > 1 ? QStringLiteral("es") : QString());
}

TMatchLogMenuItems MatchLogMenuItems(int kindCode) {
    // The braces fill CountyFile, CountySheets and Resume by position, so a change to the order of
    // the struct's fields would swap menu items without a compile error.
    return {kindCode == 1, kindCode == 1 || kindCode == 2, kindCode == 4};
}

QString CountyFileProposal(const QString& title) {
    // The blank is part of the match and case counts: "Kent MA" gives "MA", while "KentMA" and
    // "Kent ma" give nothing.
    if (title.size() <= 3) return {};
    for (const char* code : {"MA", "MB", "WA", "WB"})
        if (title.endsWith(QLatin1Char(' ') + QLatin1String(code))) return QString::fromLatin1(code);
    return {};
}

int MatchDetailsLayout(int gameType, const QString& matchTypeText) {
    // Tested before the text, so a six nations match whose Type cell reads "Team" gets 3 and not
    // 2.
    if (gameType == 4) return 3;
    if (matchTypeText == QLatin1String("Team")) return 2;
    if (matchTypeText == QLatin1String("Pairs")) return 1;
    return 0;
}

// Match id 25 travels as 10025 and comes back as 25. An id of 0 or below becomes 10000, which the
// reader below turns into 0.
int MatchLogDragToken(int matchId) { return 10000 + (matchId > 0 ? matchId : 0); }

int MatchIdOfDragToken(int token) { return token > 10000 ? token - 10000 : 0; }

namespace {

// The date and time of a stored text "yyyy-MM-dd HH:mm:ss" read digit by
// digit; false when the text has another shape.
bool ReadStoredDateTime(const QString& stored, QDate& date, QTime& time) {
    // A "d" stands for one digit, any other character for itself. sizeof counts the closing null,
    // hence the -1 in the length test.
    static const char kShape[] = "dddd-dd-dd dd:dd:dd";
    if (stored.size() != qsizetype(sizeof kShape - 1)) return false;
    int parts[6] = {0, 0, 0, 0, 0, 0};
    int part = 0;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (kShape[i] != 'd') {
            if (c != QLatin1Char(kShape[i])) return false;
            // A separator closes one number and opens the next. The shape has five of them, so
            // part ends at 5, the last index of parts.
            ++part;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            parts[part] = parts[part] * 10 + (c.unicode() - '0');
        } else {
            return false;
        }
    }
    // Only the shape has been checked so far: month 13 still returns true with an invalid date, so
    // the caller has to test isValid().
    date = QDate(parts[0], parts[1], parts[2]);
    time = QTime(parts[3], parts[4], parts[5]);
    return true;
}

} // namespace

QString MatchLogDateText(const QString& stored, const QLocale& locale) {
    // A stored date is a wall-clock time: shown without asking the system's
    // time zone about it (UTC has no rules), since that lookup, once per
    // row, was most of the time a large log took to load. A format that
    // shows the zone, or a text of another shape, goes the long way.
    struct Shown {
        QLocale locale;  // the last locale asked
        bool zoneFree = false;
        // The locale writes a date and time as its date, a space and its
        // time: a log repeats its days and its times of day, and each is
        // written once.
        bool split = false;
        QString dateFormat, timeFormat;
        QHash<qint64, QString> dates;  // by Julian day
        QHash<int, QString> times;     // by second of the day
    };
    // One cache per thread, so no lock is needed. It is rebuilt as a whole when another locale is
    // asked for, so texts of two locales never mix.
    static thread_local std::optional<Shown> shown;
    if (!shown || shown->locale != locale) {
        shown.emplace();
        shown->locale = locale;
        const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
        // A "t" inside quoted text of the format counts as a zone too; that only sends the text
        // the slower way.
        shown->zoneFree = !format.contains(QLatin1Char('t'));
        shown->dateFormat = locale.dateFormat(QLocale::ShortFormat);
        shown->timeFormat = locale.timeFormat(QLocale::ShortFormat);
        // A quote left open in the date's part would make the time's a text.
        shown->split = format == shown->dateFormat + QLatin1Char(' ') + shown->timeFormat &&
                       shown->dateFormat.count(QLatin1Char('\'')) % 2 == 0;
    }
    QDate date;
    QTime time;
    if (shown->zoneFree && ReadStoredDateTime(stored, date, time)) {
        // The shape fits but the day or time does not exist, as in 2024-02-30, so the stored text
        // is shown unchanged.
        if (!date.isValid() || !time.isValid()) return stored;
        if (!shown->split) return locale.toString(QDateTime(date, time, Qt::UTC), QLocale::ShortFormat);
        // Bounds the memory for days; times need no bound, as a day has 86400 seconds. The
        // clearing has to come before the lookup, since it would invalidate the iterator d.
        if (shown->dates.size() > 100000) shown->dates.clear();
        auto d = shown->dates.constFind(date.toJulianDay());
        if (d == shown->dates.constEnd())
            d = shown->dates.insert(date.toJulianDay(), locale.toString(date, shown->dateFormat));
        // 14:05:00 gives 50700, the key of its text in times.
        const int second = time.msecsSinceStartOfDay() / 1000;
        auto t = shown->times.constFind(second);
        if (t == shown->times.constEnd()) t = shown->times.insert(second, locale.toString(time, shown->timeFormat));
        // d is still valid here, because the insertion after it went into the other hash.
        return *d + QLatin1Char(' ') + *t;
    }
    const QDateTime when = QDateTime::fromString(stored, kStoredFormat);
    return when.isValid() ? locale.toString(when, QLocale::ShortFormat) : stored;
}

namespace {

// A two-digit year reads as 1900 to 1999; the log's dates run from 1950 to 2049.
QDate CenturyOfShortYear(const QDate& date, const QString& format) {
    // A format with "yyyy" gave the full year, so nothing is moved. Otherwise "24" has been read
    // as 1924 and becomes 2024, while "50" stays 1950.
    if (!date.isValid() || format.contains(QStringLiteral("yyyy")) || date.year() >= 1950) return date;
    return date.addYears(100);
}

} // namespace

QDateTime ReadMatchLogDate(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // The first format that reads the whole text wins, so the locale's own form goes before the
    // stored one.
    for (const QString& format : {locale.dateTimeFormat(QLocale::ShortFormat), kStoredFormat,
                                  QStringLiteral("yyyy-MM-dd HH:mm"), locale.dateTimeFormat(QLocale::LongFormat)}) {
        QDateTime when = QDateTime::fromString(t, format);
        // The second attempt also understands month and day names in the locale's language.
        if (!when.isValid()) when = locale.toDateTime(t, format);
        if (when.isValid()) return QDateTime(CenturyOfShortYear(when.date(), format), when.time());
    }
    // Reached only when no form with a time fitted.
    for (const QString& format : {locale.dateFormat(QLocale::ShortFormat), QStringLiteral("yyyy-MM-dd")}) {
        QDate date = QDate::fromString(t, format);
        if (!date.isValid()) date = locale.toDate(t, format);
        if (date.isValid()) return QDateTime(CenturyOfShortYear(date, format), QTime(0, 0));
    }
    return {};
}

QString ExportAllFileName(const QString& title, int matchId, QSet<QString>& used) {
    const QString name = MatchTitleFileStem(title);
    if (name.isEmpty()) return {};
    QString file = name + QStringLiteral(".sce");
    // The set holds lower-case names, so "KENT.sce" after "Kent.sce" is a repeat and becomes
    // "KENT_12.sce" for match 12. This works across an export only if the caller passes the same
    // set for each match.
    if (used.contains(file.toLower())) file = name + QStringLiteral("_%1.sce").arg(matchId);
    used.insert(file.toLower());
    return file;
}

QString CleanABTitle(const QString& title) {
    return RemoveDigits(TKsmUtil::RemoveSubstrings(title, QStringLiteral(" vs , v ,-,&,+, ,1,2,3,4,5,6,7,8,9,0")));
}

TABMatches FindABMatches(const QList<TABCandidate>& rows, const TABClassLookup& classOf) {
    TABMatches found;
    bool titleTaken = false;
    int counted = 0;
    for (const TABCandidate& row : rows) {
        if (row.MatchId <= 0 || row.GameTypeText != QLatin1String("County")) continue;
        if (row.PlayerTypeText != QLatin1String("Women") && row.PlayerTypeText != QLatin1String("Mens")) continue;
        // Counted before the lookup, so a county row whose class cannot be read still uses up one
        // of the four.
        ++counted;
        // The -1 values fit no class, so a lookup that succeeds without setting them fills no
        // slot.
        int matchNo = -1, playerType = -1;
        if (classOf && classOf(row.MatchId, matchNo, playerType)) {
            if (matchNo == 0 && (playerType == 0 || playerType == 1)) {
                found.Ids[playerType == 0 ? 0 : 1] = row.MatchId;
                if (playerType == 0) {
                    found.Title = row.Title;
                    titleTaken = true;
                }
            } else if (matchNo == 1 && (playerType == 0 || playerType == 1)) {
                found.Ids[playerType == 0 ? 2 : 3] = row.MatchId;
                // A men's B match gives the title only while none is set, whereas a men's A match
                // above replaces it at any time. Women's matches fill their slots but leave the
                // title alone.
                if (playerType == 0 && !titleTaken) {
                    found.Title = row.Title;
                    titleTaken = true;
                }
            }
        }
        if (counted >= 4) break;
    }
    return found;
}
