#include "match/ScGridTypes.h"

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
    if (gridText.endsWith(QLatin1Char(';'))) pieces.removeLast();
    return pieces;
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

qint32 QColorToTColor(const QColor& c) {
    return static_cast<qint32>((static_cast<quint32>(c.blue()) << 16) | (static_cast<quint32>(c.green()) << 8) |
                               static_cast<quint32>(c.red()));
}

QColor TColorToQColor(qint32 c) {
    const auto u = static_cast<quint32>(c);
    return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}
