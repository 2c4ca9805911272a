/*
 * Answers a wrapped label's size questions from one static table that its labels share. Each
 * question builds a key from the label's present state, and Kept returns the size stored under it
 * or runs the QLabel measurement and stores the result. No entry is updated when a label changes:
 * a new text or font simply makes another key, so whatever comes to affect a size has to go into
 * Key as well.
 */
#include "controls/KsmWrapLabel.h"

#include <QHash>
#include <QStyle>

namespace {

// The sizes measured, by key; a few hundred at most in practice, started
// afresh beyond that.
constexpr int kMaxKeptSizes = 1000;

QHash<QString, QSize>& KeptSizes() {
    static QHash<QString, QSize> sizes;
    return sizes;
}

template <class Measure>
QSize Kept(const QString& key, Measure measure) {
    // An empty key marks a label whose sizes are not kept: it is measured on each call.
    if (key.isEmpty()) return measure();
    QHash<QString, QSize>& sizes = KeptSizes();
    const auto it = sizes.constFind(key);
    if (it != sizes.constEnd()) return *it;
    const QSize size = measure();
    if (sizes.size() >= kMaxKeptSizes) sizes.clear();
    sizes.insert(key, size);
    return size;
}

} // namespace

KsmWrapLabel::KsmWrapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
}

QString KsmWrapLabel::Key(QChar what, int width) const {
    ensurePolished();  // as QLabel measures: the style may set the font
    if (!pixmap().isNull() || movie() || text().isEmpty()) return {};
    const auto size = [](QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); };
    const QMargins m = contentsMargins();
    // The separator keeps neighbouring fields apart: width 12 with text "3" and width 1 with text
    // "23" would otherwise both begin "123".
    return QStringList{QString(what),
                       QString::number(width),
                       text(),
                       font().key(),
                       // Text is measured at the screen's resolution.
                       QStringLiteral("%1x%2").arg(logicalDpiX()).arg(logicalDpiY()),
                       style()->name(),
                       QString::number(int(textFormat())),
                       QString::number(int(alignment())),
                       QString::number(wordWrap() ? 1 : 0),
                       QString::number(margin()),
                       QString::number(indent()),
                       QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()),
                       QStringLiteral("%1,%2,%3").arg(frameStyle()).arg(lineWidth()).arg(midLineWidth()),
                       size(minimumSize()),
                       size(maximumSize())}
        .join(QChar(0x1F));
}

QSize KsmWrapLabel::sizeHint() const {
    return Kept(Key(QLatin1Char('s')), [this] { return QLabel::sizeHint(); });
}

QSize KsmWrapLabel::minimumSizeHint() const {
    return Kept(Key(QLatin1Char('m')), [this] { return QLabel::minimumSizeHint(); });
}

int KsmWrapLabel::heightForWidth(int width) const {
    // The height travels in a QSize of width 0, so one table serves all three measures; the first
    // field of the key tells them apart.
    return Kept(Key(QLatin1Char('h'), width), [&] { return QSize(0, QLabel::heightForWidth(width)); }).height();
}
