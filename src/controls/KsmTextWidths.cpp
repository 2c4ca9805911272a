#include "controls/KsmTextWidths.h"

#include "controls/KsmFigureWidths.h"

#include <QFontMetricsF>
#include <QStyleOptionViewItem>
#include <QtMath>

namespace ksm {
namespace {

// Printable Latin-1 but the no-break space and the soft hyphen, which a
// layout treats apart from other characters.
bool PlainCharacter(char16_t c) { return c >= 0x20 && c <= 0xFF && !(c >= 0x7F && c <= 0xA0) && c != 0xAD; }

} // namespace

bool TTextWidths::Takes(const QStyleOptionViewItem& viewOption, const QString& text) {
    if (text.isEmpty() || text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' ') ||
        !IsPlainCell(viewOption))
        return false;
    if (!m_words || viewOption.font != m_font || viewOption.font.resolveMask() != m_font.resolveMask()) {
        // Another font: its words and its sizes are checked anew.
        *this = TTextWidths();
        m_font = viewOption.font;
        const QFontMetricsF metrics(m_font);
        m_words.emplace([metrics](const QString& t) { return metrics.horizontalAdvance(t); });
        for (char16_t c = 0x20; c <= 0xFF; ++c) m_inFont[c] = PlainCharacter(c) && metrics.inFontUcs4(c);
        m_inFont[u' '] = true;
    }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xFF || !m_inFont[u]) return false;
    }
    return true;
}

int TTextWidths::Width(const QString& text) {
    const qsizetype space = text.lastIndexOf(QLatin1Char(' '));
    // One word: laid out once, as the style lays it out.
    if (space < 0) return qCeil(NaturalWidth(text, m_font));
    // A line's width takes in how far its last letter reaches past its
    // advance ("V", "W" in many fonts), which a sum of advances leaves out.
    const QString last = text.mid(space + 1);
    auto it = m_overhangs.constFind(last);
    if (it == m_overhangs.constEnd()) {
        if (m_overhangs.size() >= TWordWidths::kMaxKeptWords) m_overhangs.clear();
        it = m_overhangs.insert(last, NaturalWidth(last, m_font) - m_words->Width(last));
    }
    return qCeil(m_words->Width(text) + *it);
}

std::optional<QSize> TTextWidths::KnownSize(const QStyleOptionViewItem& viewOption, const QString& text) {
    if (m_state != State::Usable || !Takes(viewOption, text)) return std::nullopt;
    // Takes may have started afresh on another font.
    if (m_state != State::Usable) return std::nullopt;
    return QSize(m_extra + Width(text), m_height);
}

void TTextWidths::Measured(const QStyleOptionViewItem& viewOption, const QString& text,
                           const QSize& styleSize) {
    if (m_state != State::Checking || !Takes(viewOption, text)) return;
    const int width = Width(text);
    if (m_checked == 0) {
        m_extra = styleSize.width() - width;
        m_height = styleSize.height();
    } else if (styleSize != QSize(m_extra + width, m_height)) {
        m_state = State::Unusable;
        return;
    }
    if (++m_checked >= kChecks) m_state = State::Usable;
}

void TTextWidths::Reset() { *this = TTextWidths(); }

} // namespace ksm
