#pragma once
// The running average of a side while a match is played: points per dart,
// or per visit of three darts. The scoring windows' labels and boards and
// the live page show it through this one rule.

#include <QString>
#include <QtGlobal>

// points / darts, x 3 per visit; 0 until the side has scored with darts
// (points or darts 0 or less).
double VisitAverage(qint64 points, qint64 darts, bool perVisit);
// The average with two decimals and always a point, whatever the locale
// ("33.40", "0.00").
QString VisitAverageText(qint64 points, qint64 darts, bool perVisit);
