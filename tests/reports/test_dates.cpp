// The dates and times printed pages show: four-digit years, no time zone,
// the locale's day names, and the clock tests can set.

#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Program.h"

#include <gtest/gtest.h>

namespace {

const QDate kDay(2024, 3, 5);
const QTime kTime(14, 3, 9);

TEST(ReportDates, ShortDateHasFourDigitsAndReadsBack) {
    const QLocale::Language languages[] = {QLocale::English, QLocale::German, QLocale::French, QLocale::Dutch,
                                           QLocale::Japanese, QLocale::Swedish};
    for (QLocale::Language language : languages) {
        const QLocale locale(language);
        const QString text = ShortDateText(kDay, locale);
        EXPECT_TRUE(text.contains(QStringLiteral("2024"))) << text.toStdString();
        EXPECT_EQ(locale.toDate(text, ShortDateFormat(locale)), kDay) << text.toStdString();
    }
    EXPECT_EQ(ShortDateText(kDay, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("05.03.2024"));
    EXPECT_EQ(ShortDateText(kDay, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("3/5/2024"));
}

TEST(ReportDates, LongTimeHasNoZone) {
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German),
                                  QLocale(QLocale::French), QLocale(QLocale::Japanese)}) {
        const QString format = LongTimeFormat(locale);
        EXPECT_FALSE(format.contains(QLatin1Char('t'))) << format.toStdString();
        EXPECT_EQ(format, format.trimmed());
        EXPECT_EQ(locale.toTime(LongTimeText(kTime, locale), format), kTime) << format.toStdString();
    }
    EXPECT_EQ(LongTimeText(kTime, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("14:03:09"));
    EXPECT_EQ(ShortDateLongTimeText(QDateTime(kDay, kTime), QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("05.03.2024 14:03:09"));
}

TEST(ReportDates, DayNameDateUsesTheLocalesDayName) {
    EXPECT_EQ(DayNameDateText(kDay, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("Dienstag 05.03.2024"));
    EXPECT_EQ(DayNameDateText(kDay, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("Tuesday 05.03.2024"));
}

TEST(ReportDates, TheClockCanBeSetAndRestored) {
    SetCurrentDateTimeForTests(QDateTime(kDay, kTime));
    EXPECT_EQ(CurrentDateTime(), QDateTime(kDay, kTime));
    SetCurrentDateTimeForTests(QDateTime());
    EXPECT_GT(CurrentDateTime().date().year(), 2023);
}

TEST(ReportDates, ProductAndRightsLines) {
    EXPECT_TRUE(ProductLine().startsWith(QStringLiteral("Kestrum v.2.7 - ")));
    EXPECT_TRUE(ProductLine().endsWith(ProductWebAddress()));
    EXPECT_EQ(RightsLine(2024), QStringLiteral("\u00A9 2024 Kestrum"));
}

} // namespace
