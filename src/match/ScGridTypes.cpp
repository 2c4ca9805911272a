/*
 * Converts between QColor and an integer with red in the low byte: pure red is 255, pure blue
 * 16711680; alpha is dropped.
 */
#include "match/ScGridTypes.h"

qint32 QColorToTColor(const QColor& c) {
    return static_cast<qint32>((static_cast<quint32>(c.blue()) << 16) | (static_cast<quint32>(c.green()) << 8) |
                               static_cast<quint32>(c.red()));
}

QColor TColorToQColor(qint32 c) {
    const auto u = static_cast<quint32>(c);
    return QColor(static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF), static_cast<int>((u >> 16) & 0xFF));
}
