#pragma once
// Where the texts of a recorded page are printed, for the tests that a long
// name keeps to its own box: whole, smaller or cut at its end, never over
// another text and never cut off by the edges of its box.

#include "reports/KsmRecordingDevice.h"

#include <QRegularExpression>
#include <QStringList>
#include <functional>

// Each text of the page that `pick` chooses and that prints over another
// text of the page ("<text> over <other>") or runs past the edges of its
// box ("<text> cut by its box"); empty when they all keep to their places.
inline QStringList TextsOutOfPlace(const KsmRecordedPages& rec, int page, const std::function<bool(const QString&)>& pick) {
    const QList<const KsmDrawOp*> texts = rec.ops(page, KsmDrawOp::Text) + rec.ops(page, KsmDrawOp::WrappedText);
    const auto metrics = KsmRealTextMetrics();
    QStringList out;
    for (const KsmDrawOp* a : texts) {
        if (!pick(a->text)) continue;
        // A single line must fit its box; a wrapped text breaks at blanks,
        // so each of its words must.
        const QStringList parts = a->kind == KsmDrawOp::Text
                                      ? QStringList{a->text}
                                      : a->text.split(QRegularExpression(QStringLiteral("[\\s]+")), Qt::SkipEmptyParts);
        for (const QString& part : parts)
            if (metrics->textWidth(a->font, a->font.PixelHeight, part) > a->rect.Width())
                out << QStringLiteral("%1 cut by its box").arg(part);
        const KsmRect x = KsmTextOpExtent(*a);
        for (const KsmDrawOp* b : texts) {
            if (b == a || b->text.trimmed().isEmpty()) continue;
            const KsmRect y = KsmTextOpExtent(*b);
            if (x.Left < y.Right && y.Left < x.Right && x.Top < y.Bottom && y.Top < x.Bottom)
                out << QStringLiteral("%1 over %2").arg(a->text, b->text);
        }
    }
    return out;
}
