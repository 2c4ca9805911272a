#pragma once
// Small helpers the report tests share: finding recorded lines and texts,
// storing a background picture, fixing the clock and the locale.

#include "data/base/drtUtils_Dates.h"
#include "reports/KsmRecordingDevice.h"

#include <QLocale>
#include <QSqlDatabase>
#include <gtest/gtest.h>

// The first line of a page from `from` to `to` (either direction); null when none.
inline const KsmDrawOp* FindLine(const KsmRecordedPages& rec, int page, QPoint from, QPoint to) {
    for (const KsmDrawOp* op : rec.lines(page))
        if ((op->from == from && op->to == to) || (op->from == to && op->to == from)) return op;
    return nullptr;
}

// True when the page holds the four lines of a box with that corner pair.
inline bool HasBox(const KsmRecordedPages& rec, int page, int l, int t, int r, int b) {
    return FindLine(rec, page, {l, t}, {r, t}) && FindLine(rec, page, {l, b}, {r, b}) &&
           FindLine(rec, page, {l, t}, {l, b}) && FindLine(rec, page, {r, t}, {r, b});
}

inline QString RectText(const KsmRect& r) {
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

// Sets the clock and the default locale for one test and restores both.
class ClockAndLocale {
public:
    ClockAndLocale(const QDateTime& now, const QLocale& locale) : m_old(QLocale()) {
        SetCurrentDateTimeForTests(now);
        QLocale::setDefault(locale);
    }
    ~ClockAndLocale() {
        SetCurrentDateTimeForTests(QDateTime());
        QLocale::setDefault(m_old);
    }

private:
    QLocale m_old;
};

// A picture of w x h pixels (red with a white border) stored as the user's
// background picture in `db`.
void StoreBackgroundPicture(const QSqlDatabase& db, const QString& folder, int w, int h);
