#pragma once
// Stored grid texts for the sheet's tests.

#include <QList>
#include <QString>

// The grid text of visits Scores from 501 (the points left after each).
inline QString gridOf(const QList<int>& scores) {
    QString text;
    int left = 501;
    for (int s : scores) {
        left -= s;
        text += QStringLiteral("%1;%2;").arg(s).arg(left);
    }
    return text;
}
