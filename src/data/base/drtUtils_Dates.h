#pragma once
// Dates and times as printed pages, the viewer and the match editor show
// them, and the one clock they read (tests can set it).
//
// Qt's short date formats often carry a two-digit year ("M/d/yy",
// "dd.MM.yy"), which reads back as 19xx, and its long time format carries a
// time-zone name. The texts here widen the year to four digits and leave the
// zone out.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>

// The locale's short date format with its year widened to four digits.
QString ShortDateFormat(const QLocale& locale = QLocale());
// The short date format above as a workbook cell's number format
// ("dd.mm.yyyy", "dd/mm/yyyy", "m/d/yyyy"), with " hh:mm" after it when
// WithTime: every workbook writes its dates in this one form.
QString WorkbookDateFormat(bool WithTime, const QLocale& locale = QLocale());
// The locale's long time format without its time-zone part.
QString LongTimeFormat(const QLocale& locale = QLocale());

// A date in the short date format above ("3/5/2024", "05.03.2024").
QString ShortDateText(const QDate& date, const QLocale& locale = QLocale());
// A time in the long time format above ("2:03:09 PM", "14:03:09").
QString LongTimeText(const QTime& time, const QLocale& locale = QLocale());
// Short date, a blank, long time.
QString ShortDateLongTimeText(const QDateTime& when, const QLocale& locale = QLocale());
// "Tuesday 05.03.2024" ("Tuesday 05/03/2024" under en_GB): the day's name
// in the language of the program's own texts ("Page 1 - ", beside it on
// every page), then the short date above, as the page's header shows it.
QString DayNameDateText(const QDate& date, const QLocale& locale = QLocale());

// The current local date and time, or the moment a test set.
QDateTime CurrentDateTime();
// Makes CurrentDateTime() answer `when`; an invalid value restores the clock.
void SetCurrentDateTimeForTests(const QDateTime& when);
