/*
 * Works out a cell's size by adding up character advances that were first proved against the
 * style. Size() counts the cells it is asked for and at the threshold runs Check(), which settles
 * m_state; after that Sum() does the adding. KnownSize() uses the same result but never starts the
 * check. An empty answer sends the caller to the style, and only Reset() leads out of a settled
 * state.
 */
#include "controls/KsmFigureWidths.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>
#include <QtMath>

#include <iterator>

namespace ksm {
namespace {

// The order must match FigureIndex(), whose result indexes m_advance and m_set. The size checked
// below includes the terminating zero.
constexpr char16_t kFigures[] = u"0123456789.,:-/%+";
static_assert(std::size(kFigures) == 17 + 1, "TFigureWidths::kFigureCount");

int FigureIndex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    switch (c) {
    case u'.': return 10;
    case u',': return 11;
    case u':': return 12;
    case u'-': return 13;
    case u'/': return 14;
    case u'%': return 15;
    case u'+': return 16;
    default: return -1;
    }
}

} // namespace

qreal NaturalWidth(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(8388607);  // no bound
    layout.endLayout();
    return line.naturalTextWidth();
}

namespace {

// The option is taken by value, so setting its text leaves the caller's option alone.
QSize StyleSize(QStyleOptionViewItem option, const QString& text) {
    option.text = text;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), option.widget);
}

} // namespace

bool IsPlainCell(const QStyleOptionViewItem& option) {
    if (option.features & (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator))
        return false;
    // A wrapping cell still counts while its rectangle is invalid, as there is no width to wrap
    // into.
    return !(option.features & QStyleOptionViewItem::WrapText) || !option.rect.isValid();
}

bool IsFigureText(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text)
        if (FigureIndex(c.unicode()) < 0) return false;
    return true;
}

std::optional<QSize> TFigureWidths::Size(const QStyleOptionViewItem& option) {
    if (m_state == State::Unusable || !IsPlainCell(option)) return std::nullopt;
    if (m_state == State::Unknown) {
        // The first 63 plain cells get an empty answer; the 64th runs the check.
        if (++m_asked < kAskedBeforeCheck) return std::nullopt;
        Check(option);
        if (m_state != State::Usable) return std::nullopt;
    }
    return Sum(option.text, option.font);
}

std::optional<QSize> TFigureWidths::KnownSize(const QStyleOptionViewItem& viewOption, const QString& text) const {
    if (m_state != State::Usable || !IsPlainCell(viewOption)) return std::nullopt;
    return Sum(text, viewOption.font);
}

std::optional<QSize> TFigureWidths::Sum(const QString& text, const QFont& font) const {
    if (font != m_font) return std::nullopt;
    qreal width = 0;
    for (const QChar c : text) {
        const int i = FigureIndex(c.unicode());
        if (i < 0 || !m_set[size_t(i)]) return std::nullopt;
        width += m_advance[size_t(i)];
    }
    // Rounds up once, after adding: three advances of 7.25 make 21.75 and so 22, where rounding
    // each would give 24.
    return QSize(m_extra + qCeil(width), m_height);
}

void TFigureWidths::Reset() { *this = TFigureWidths(); }

void TFigureWidths::Check(const QStyleOptionViewItem& option) {
    // Stays this way unless a figure passes below, so a failed check is not repeated for each
    // cell.
    m_state = State::Unusable;
    m_font = option.font;
    m_set.fill(false);
    for (int i = 0; i < kFigureCount; ++i) m_advance[size_t(i)] = NaturalWidth(QString(QChar(kFigures[i])), m_font);
    const QSize zero = StyleSize(option, QStringLiteral("0"));
    // If "0" is 7.25 wide and its cell 14, the extra is 14 - 8 = 6. Each other figure must then
    // agree with this extra and height.
    m_extra = zero.width() - qCeil(m_advance[0]);
    m_height = zero.height();
    // Advances in 1/64 pixel add up exactly: a pair set apart from its
    // figures' advances (kerning, a ligature) shows as a difference.
    const auto holds = [&](const QString& text, qreal sum) {
        return NaturalWidth(text, m_font) == sum && StyleSize(option, text) == QSize(m_extra + qCeil(sum), m_height);
    };
    std::array<bool, kFigureCount> kept{};
    for (int i = 0; i < kFigureCount; ++i) kept[size_t(i)] = holds(QString(QChar(kFigures[i])), m_advance[size_t(i)]);
    // A figure that another one is set apart from, in either order, is
    // left to the style: the one of most such pairs first, until the rest
    // all add up ("/" beside a digit often kerns).
    std::array<std::array<bool, kFigureCount>, kFigureCount> apart{};
    for (int i = 0; i < kFigureCount; ++i)
        for (int j = 0; j < kFigureCount; ++j)
            apart[size_t(i)][size_t(j)] =
                kept[size_t(i)] && kept[size_t(j)] &&
                !holds(QString(QChar(kFigures[i])) + QChar(kFigures[j]), m_advance[size_t(i)] + m_advance[size_t(j)]);
    // Each pass drops one figure, so the loop ends. If "/" is set apart from all ten digits, it
    // counts 10 pairs and each digit 1: "/" goes first and the digits stay.
    while (true) {
        int worst = -1, most = 0;
        for (int i = 0; i < kFigureCount; ++i) {
            if (!kept[size_t(i)]) continue;
            int pairs = 0;
            for (int j = 0; j < kFigureCount; ++j)
                if (kept[size_t(j)] && (apart[size_t(i)][size_t(j)] || apart[size_t(j)][size_t(i)])) ++pairs;
            if (pairs > most) {
                worst = i;
                most = pairs;
            }
        }
        if (worst < 0) break;
        kept[size_t(worst)] = false;
    }
    for (int i = 0; i < kFigureCount; ++i) {
        // One kept figure is enough to make the table usable; Sum() refuses texts that hold a
        // dropped one.
        m_set[size_t(i)] = kept[size_t(i)];
        if (kept[size_t(i)]) m_state = State::Usable;
    }
}

} // namespace ksm
