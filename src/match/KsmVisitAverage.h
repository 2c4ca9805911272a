#pragma once
// The running average of a side while a match is played: points per dart,
// or per visit of three darts. The scoring windows' labels and boards and
// the live page show it through this one rule.

#include <QString>
#include <QtGlobal>

// points / darts, x 3 per visit; 0 until the side has scored with darts
// (points or darts 0 or less).
inline double VisitAverage(qint64 points, qint64 darts, bool perVisit) {
    if (points <= 0 || darts <= 0) return 0.0;
    return static_cast<double>(points) / static_cast<double>(darts) * (perVisit ? 3 : 1);
}

// The average with two decimals and always a point, whatever the locale
// ("33.40", "0.00").
inline QString VisitAverageText(qint64 points, qint64 darts, bool perVisit) {
    return QString::number(VisitAverage(points, darts, perVisit), 'f', 2);
}
