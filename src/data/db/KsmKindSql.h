#pragma once
// Conditions on the kind columns of a row (game, match, player and team
// types: the values of TGameType, TMatchType and TPlayerType in
// match/ScGridTypes.h). SQL never spells a kind as a number: the caller names
// the enum value and it is bound (scripts/check-layers refuses a kind column
// compared with a bare number).

#include <QList>
#include <QString>
#include <QVariantList>

#include <initializer_list>

// "column IN (?,?)" with one placeholder per value, the values appended to
// `bound` in the same order. `column` is always a constant of the caller.
inline QString KindIn(const QString& column, const QList<int>& values, QVariantList& bound) {
    QString marks;
    for (int v : values) {
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(",?");
        bound << v;
    }
    return QStringLiteral("%1 IN (%2)").arg(column, marks);
}
inline QString KindIn(const QString& column, std::initializer_list<int> values, QVariantList& bound) {
    return KindIn(column, QList<int>(values), bound);
}

// A choice of Matchlog rows by their kinds: the player types and the match
// types a row must have, each empty for any. A table of these stands where a
// list offers fixed categories; the reader binds the values.
struct KsmKindFilter {
    QList<int> PlayerTypes;
    QList<int> MatchTypes;

    // "" for every row, else "WHERE PlayerType IN (?) AND MatchType IN (?)"
    // (the columns that are given), its values appended to `bound`.
    QString where(QVariantList& bound) const {
        QString text;
        if (!PlayerTypes.isEmpty()) text = KindIn(QStringLiteral("PlayerType"), PlayerTypes, bound);
        if (!MatchTypes.isEmpty())
            text += (text.isEmpty() ? QString() : QStringLiteral(" AND ")) +
                    KindIn(QStringLiteral("MatchType"), MatchTypes, bound);
        return text.isEmpty() ? QString() : QStringLiteral("WHERE ") + text;
    }
};
