#include "controls/KsmWordWidths.h"

namespace ksm {
namespace {

// Latin script, figures and marks only: no shaping across words, no
// direction of its own, no tab stop.
bool Splittable(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u >= 0x250) return false;
    }
    return true;
}

} // namespace

bool TWordWidths::KernsWithSpace(QChar c) {
    const auto it = m_kerns.constFind(c.unicode());
    if (it != m_kerns.constEnd()) return *it;
    const QString alone(c);
    const qreal width = m_measure(alone);
    const bool kerns = m_measure(alone + QLatin1Char(' ')) != width + m_space ||
                       m_measure(QLatin1Char(' ') + alone) != m_space + width;
    m_kerns.insert(c.unicode(), kerns);
    return kerns;
}

qreal TWordWidths::WordWidth(QStringView word) {
    const QString key = word.toString();
    const auto it = m_words.constFind(key);
    if (it != m_words.constEnd()) return *it;
    if (m_words.size() >= kMaxKeptWords) m_words.clear();
    const qreal width = m_measure(key);
    m_words.insert(key, width);
    return width;
}

qreal TWordWidths::Width(const QString& text) {
    if (!text.contains(QLatin1Char(' ')) || !Splittable(text)) return m_measure(text);
    if (m_space < 0) m_space = m_measure(QStringLiteral(" "));
    // A word beside a space is checked at that end first: a pair with the
    // space sends the whole text to be measured as one.
    qreal sum = 0;
    qsizetype start = 0;
    const qsizetype length = text.size();
    while (start <= length) {
        qsizetype end = text.indexOf(QLatin1Char(' '), start);
        if (end < 0) end = length;
        if (end > start) {
            const QStringView word = QStringView(text).mid(start, end - start);
            if ((start > 0 && KernsWithSpace(word.front())) || (end < length && KernsWithSpace(word.back())))
                return m_measure(text);
            sum += WordWidth(word);
        }
        if (end < length) sum += m_space;
        start = end + 1;
    }
    return sum;
}

} // namespace ksm
