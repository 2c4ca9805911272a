// The dates and times printed pages show: four-digit years, no time zone,
// the locale's day names, and the clock tests can set.

#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"

#include <gtest/gtest.h>

namespace {

// Day, month, minute and second have one digit each, so the expected texts show where a form pads
// with zeros (05.03.2024) and where it does not (3/5/2024). Day and month differ, so a swap shows
// too.
const QDate kDay(2024, 3, 5);
const QTime kTime(14, 3, 9);

TEST(ReportDates, ShortDateHasFourDigitsAndReadsBack) {
    const QLocale::Language languages[] = {QLocale::English, QLocale::German, QLocale::French, QLocale::Dutch,
                                           QLocale::Japanese, QLocale::Swedish};
    for (QLocale::Language language : languages) {
        const QLocale locale(language);
        const QString text = ShortDateText(kDay, locale);
        EXPECT_TRUE(text.contains(QStringLiteral("2024"))) << text.toStdString();
        // Qt's own short form has a two-digit year in some locales, such as German. The text is
        // read back with the very format that wrote it, which proves that the four-digit year fits
        // the rest of the pattern.
        EXPECT_EQ(locale.toDate(text, ShortDateFormat(locale)), kDay) << text.toStdString();
    }
    EXPECT_EQ(ShortDateText(kDay, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(ShortDateText(kDay, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("3/5/2024"));
}

TEST(ReportDates, LongTimeHasNoZone) {
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                                  QLocale(QLocale::French), QLocale(QLocale::Japanese)}) {
        const QString format = LongTimeFormat(locale);
        // In a Qt time format the letter t stands for the time zone, which a plain QTime does not
        // have.
        EXPECT_FALSE(format.contains(QLatin1Char('t'))) << format.toStdString();
        // Taking the zone out of a format may leave the space that stood beside it.
        EXPECT_EQ(format, format.trimmed());
        // Reading back proves that nothing else was lost: without its AM/PM mark, an American
        // 2:03:09 PM would come back as 02:03:09.
        EXPECT_EQ(locale.toTime(LongTimeText(kTime, locale), format), kTime) << format.toStdString();
    }
    EXPECT_EQ(LongTimeText(kTime, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("14:03:09"));
    EXPECT_EQ(ShortDateLongTimeText(QDateTime(kDay, kTime), QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("05.03.2024 14:03:09"));
}

// The footer's day name stands beside "Page 1 - " in the program's
// language; its date is in the user's form, the one the page's header shows.
TEST(ReportDates, DayNameDateSpeaksOneLanguageInTheUsersDateForm) {
    struct Case {
        QLocale locale;
        QString text;
    };
    // 5 March 2024 was a Tuesday. The German row shows the split most plainly, since that locale's
    // own name for the day is Dienstag.
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), QStringLiteral("Tuesday 05.03.2024")},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), QStringLiteral("Tuesday 05/03/2024")},
        {QLocale(QLocale::English, QLocale::UnitedStates), QStringLiteral("Tuesday 3/5/2024")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DayNameDateText(kDay, c.locale), c.text) << c.locale.name().toStdString();
        EXPECT_TRUE(DayNameDateText(kDay, c.locale).endsWith(ShortDateText(kDay, c.locale)));
    }
}

// Every workbook writes its dates in the user's short date form, a
// workbook's month "m", the time of day (when there is one) after it.
TEST(ReportDates, WorkbookDateFormatIsTheUsersShortDate) {
    struct Case {
        QLocale locale;
        QString date, dateTime;
    };
    // In a workbook format "mm" means the month within the date but minutes after "hh", so both
    // meanings stand in the German and British date-time forms.
    const Case cases[] = {
        {QLocale(QLocale::German, QLocale::Germany), "dd.mm.yyyy", "dd.mm.yyyy hh:mm"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "dd/mm/yyyy", "dd/mm/yyyy hh:mm"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "m/d/yyyy", "m/d/yyyy hh:mm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorkbookDateFormat(false, c.locale), c.date) << c.locale.name().toStdString();
        EXPECT_EQ(WorkbookDateFormat(true, c.locale), c.dateTime) << c.locale.name().toStdString();
    }
}

TEST(ReportDates, TheClockCanBeSetAndRestored) {
    // The set time would outlast this test, so a null QDateTime takes it off again below. With
    // EXPECT in place of ASSERT, that call is reached even when the comparison fails.
    SetCurrentDateTimeForTests(QDateTime(kDay, kTime));
    EXPECT_EQ(CurrentDateTime(), QDateTime(kDay, kTime));
    SetCurrentDateTimeForTests(QDateTime());
    EXPECT_GT(CurrentDateTime().date().year(), 2023);
}

TEST(ReportDates, ProductAndRightsLines) {
    EXPECT_TRUE(ProductLine().startsWith(QStringLiteral("Kestrum v.2.7 - ")));
    EXPECT_TRUE(ProductLine().endsWith(ProductWebAddress()));
    // The year is passed in, so this line does not depend on the clock.
    EXPECT_EQ(RightsLine(2024), QStringLiteral("\u00A9 2024 Kestrum"));
}

} // namespace
