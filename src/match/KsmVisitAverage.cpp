/*
 * Computes a side's average per dart or per visit and formats it with two decimals and a point.
 */
#include "match/KsmVisitAverage.h"

double VisitAverage(qint64 points, qint64 darts, bool perVisit) {
    if (points <= 0 || darts <= 0) return 0.0;
    return static_cast<double>(points) / static_cast<double>(darts) * (perVisit ? 3 : 1);
}

QString VisitAverageText(qint64 points, qint64 darts, bool perVisit) {
    return QString::number(VisitAverage(points, darts, perVisit), 'f', 2);
}
