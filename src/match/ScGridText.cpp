/*
 * Turns the cells of a score grid into one string and back. SplitGridText does the cutting for
 * both grid builders and, unless commas separate too, for GridTextScores, on which the score-only
 * readers rest. The text does not mark columns, so GridTextScores and SplitVisits go by position,
 * empty pieces counted, while MakeFakeGrid alternates over the non-empty ones.
 */
#include "match/ScGridText.h"

#include <QRegularExpression>

QString MakeGridText(const QVector<QString>& cellsRowMajor) {
    QString out;
    for (const QString& c : cellsRowMajor) {
        out += c;
        out += QLatin1Char(';');
    }
    return out;
}

QStringList SplitGridText(const QString& gridText) {
    QStringList pieces = gridText.split(QLatin1Char(';'));
    // Only the piece after the final separator goes; empty cells before it stay.
    if (gridText.endsWith(QLatin1Char(';'))) pieces.removeLast();
    return pieces;
}

QStringList GridTextScores(const QString& gridText, TGridEmptyCell empty, bool commaSeparates) {
    const QString cells = gridText.left(gridText.indexOf(QLatin1Char('@'))); // whole text without "@"
    static const QRegularExpression semicolonOrComma(QStringLiteral("[,;]"));
    const QStringList pieces = commaSeparates ? cells.split(semicolonOrComma) : SplitGridText(cells);
    QStringList scores;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Tested before the column, so under EndsList an empty points-left cell stops the list
        // too; under Skip, i still advances and keeps the parity right.
        if (pieces[i].isEmpty()) {
            if (empty == TGridEmptyCell::EndsList) break;
            continue;
        }
        if (i % 2 == 0) scores << pieces[i];
    }
    return scores;
}

QList<int> GridTextScoreValues(const QString& gridText) {
    QList<int> values;
    for (const QString& s : GridTextScores(gridText)) {
        bool ok = false;
        const int v = s.toInt(&ok);
        // The 0 holds the place, so values and scores keep the same indexes.
        values << (ok ? v : 0);
    }
    return values;
}

QString GridScoresText(const QString& gridText) {
    QString r;
    for (const QString& s : GridTextScores(gridText, TGridEmptyCell::Skip, true))
        r += s + QLatin1Char(';');
    return r;
}

QStringList GridScoresList(const QString& gridText) {
    return GridTextScores(gridText);
}

TFakeGrid MakeFakeGrid(const QString& gridText) {
    TFakeGrid g;
    bool score = true;
    for (const QString& p : SplitGridText(gridText)) {
        if (p.isEmpty()) continue;
        (score ? g.Scores : g.Lefts).append(p);
        score = !score;
    }
    g.RowCount = static_cast<qint32>(g.Lefts.size());
    return g;
}

void SplitVisits(TFakeGrid& Grid, const QString& VisitsText) {
    Grid = TFakeGrid();
    const QStringList pieces = SplitGridText(VisitsText);
    for (qsizetype p = 0; p < pieces.size(); ++p) {
        if (pieces[p].isEmpty()) continue;
        // "100;;60;341;" puts 60 and 341 in row 1; Lefts is padded first, leaving its row 0 empty.
        const qsizetype row = p / 2;
        QStringList& column = p % 2 == 0 ? Grid.Scores : Grid.Lefts;
        while (column.size() <= row) column.append(QString());
        column[row] = pieces[p];
        if (p % 2 == 1) Grid.RowCount = static_cast<qint32>(row + 1);
    }
}
