#pragma once
// The running average of a side while a match is played: points per dart,
// or per visit of three darts. The scoring windows' labels and boards and
// the live page show it through this one rule.

#include <QLocale>
#include <QString>
#include <QtGlobal>

// Points per dart; 0 until a side has scored with darts (points or darts 0
// or less). Every average of the program, live or stored, is this rule
// times its factor.
inline double PointsPerDart(double points, double darts) {
    if (points <= 0 || darts <= 0) return 0.0;
    return points / darts;
}

// points / darts, x 3 per visit.
inline double VisitAverage(qint64 points, qint64 darts, bool perVisit) {
    return PointsPerDart(static_cast<double>(points), static_cast<double>(darts)) * (perVisit ? 3 : 1);
}

// The average with two decimals and always a point, whatever the locale
// ("33.40", "0.00"): the published live page's form.
inline QString VisitAverageText(qint64 points, qint64 darts, bool perVisit) {
    return QString::number(VisitAverage(points, darts, perVisit), 'f', 2);
}

// The average as a scoring window and its boards show it: two decimals
// with the user's decimal mark ("33,40" in German), as every list and print.
inline QString VisitAverageShown(qint64 points, qint64 darts, bool perVisit) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(VisitAverage(points, darts, perVisit), 'f', 2);
}
