#include "controls/KsmWordWidths.h"

namespace ksm {
namespace {

// Latin script, figures and marks only: no shaping across words, no
// direction of its own, no tab stop.
bool Splittable(QStringView text) {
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

qreal TWordWidths::CharWidth(char16_t c) {
    if (m_chars.empty()) m_chars.assign(kAddedUp, -1);
    qreal& width = m_chars[c];
    if (width < 0) width = m_measure(QString(QChar(c)));
    return width;
}

bool TWordWidths::PairChanges(char16_t a, char16_t b, qreal& change) {
    if (m_pairs.empty()) m_pairs.assign(size_t(kAddedUp) * kAddedUp, 0);
    const size_t at = size_t(a) * kAddedUp + b;
    unsigned char& state = m_pairs[at];
    if (state == 0) {
        const QChar pair[2] = {QChar(a), QChar(b)};
        const qreal by = m_measure(QString(pair, 2)) - (CharWidth(a) + CharWidth(b));
        state = by == 0 ? 1 : 2;
        if (by != 0) m_changes.insert(quint32(at), by);
    }
    change = state == 2 ? m_changes.value(quint32(at)) : 0;
    return state == 2;
}

qreal TWordWidths::WordWidth(QStringView word) {
    // Width() hands on words of characters below kAddedUp only. A pair set
    // closer or apart (a kerning pair) changes the sum by what it changes
    // alone; two such pairs that share a character (a ligature of three,
    // a pair beside a ligature) send the word to be laid out whole.
    qreal sum = 0;
    bool addsUp = true;
    qsizetype lastChanged = -2;
    for (qsizetype i = 0; i < word.size() && addsUp; ++i) {
        const char16_t c = word[i].unicode();
        qreal change = 0;
        if (i > 0 && PairChanges(word[i - 1].unicode(), c, change)) {
            addsUp = lastChanged != i - 1;
            lastChanged = i;
        }
        sum += CharWidth(c) + change;
    }
    if (addsUp) return sum;
    const QString key = word.toString();
    const auto it = m_words.constFind(key);
    if (it != m_words.constEnd()) return *it;
    if (m_words.size() >= kMaxKeptWords) m_words.clear();
    const qreal width = m_measure(key);
    m_words.insert(key, width);
    return width;
}

qreal TWordWidths::Width(QStringView text) {
    if (!Splittable(text)) return m_measure(text.toString());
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
            const QStringView word = text.mid(start, end - start);
            if ((start > 0 && KernsWithSpace(word.front())) || (end < length && KernsWithSpace(word.back())))
                return m_measure(text.toString());
            sum += WordWidth(word);
        }
        if (end < length) sum += m_space;
        start = end + 1;
    }
    return sum;
}

} // namespace ksm
