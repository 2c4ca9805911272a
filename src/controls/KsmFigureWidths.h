#pragma once
// The size of a grid cell that shows figures only (digits and the marks
// between them: "47.11", "14/12/2026", "170,164", "19:58", "-3", "50%"),
// added up from each character's advance instead of a layout of the whole
// text. Statistics lists are mostly such cells, nearly each of another
// value, and laying each one out is most of the time it takes to fit their
// columns.
//
// It holds for the figures a font sets at their own advance whatever stands
// beside them (no kerning or ligature among them). That is checked once, on
// every figure and every pair of figures, against the layout the style
// measures with and against the sizes the style gives; a text holding a
// figure that fails is measured by the style.

#include <QFont>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

class QStyleOptionViewItem;

namespace ksm {

// True when `text` is made of figures only (and is not empty).
bool IsFigureText(const QString& text);

// The width of `text` laid out as the style lays out a cell's text: one
// line as wide as it needs.
qreal NaturalWidth(const QString& text, const QFont& font);

// A cell whose size is its text's alone: no icon, no check box, and a text
// that is not wrapped into a given width.
bool IsPlainCell(const QStyleOptionViewItem& option);

// The figures' advances in one view's font and style. The view starts
// afresh (Reset) whenever its font, style or resolution changes.
class TFigureWidths {
public:
    // The size the style gives a plain cell (no icon, no check box, one
    // line) showing `option.text`, a figure text, with `option` set up for
    // that cell; empty when the cell is not such a one, or while too few
    // cells were asked for the check to pay, or when a figure of the text
    // failed it: the caller then measures through the style.
    std::optional<QSize> Size(const QStyleOptionViewItem& option);
    // The same for `text` in a cell of the view's own font with no icon and
    // no check box, given the view's option (not set up for the cell):
    // empty until the advances are known, so the caller sets up the cell's
    // option and asks Size then.
    std::optional<QSize> KnownSize(const QStyleOptionViewItem& viewOption, const QString& text) const;
    void Reset();

    // Cells measured by the style before the advances are worked out: a
    // short list is done before the check would pay for itself.
    static constexpr int kAskedBeforeCheck = 64;

private:
    enum class State { Unknown, Usable, Unusable };
    static constexpr int kFigureCount = 17;
    void Check(const QStyleOptionViewItem& option);
    std::optional<QSize> Sum(const QString& text, const QFont& font) const;

    State m_state = State::Unknown;
    int m_asked = 0;
    QFont m_font;  // the font the advances were worked out in
    std::array<qreal, kFigureCount> m_advance{};
    std::array<bool, kFigureCount> m_set{};  // the figures that add up
    int m_extra = 0;  // what the style adds to a text's width
    int m_height = 0;
};

} // namespace ksm
