#pragma once
// The size of a grid cell that shows a one-line text of Latin letters,
// figures and marks, added up from its words (TWordWidths) instead of a
// layout of the whole text. A match log's titles are player names again and
// again in new pairs; laying out each title whole was most of the time it
// took to fit the column.
//
// A text takes this way only when every character of it is in the view's
// font itself (no fallback font with a line of another height) and it has
// no space at either end (the style leaves a trailing space out of a
// text's width). The first cells are measured by the style and compared
// with the added-up sizes; one that differs leaves every cell to the style
// until the view starts afresh.

#include "controls/KsmWordWidths.h"

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

class QStyleOptionViewItem;

namespace ksm {

class TTextWidths {
public:
    // The size the style gives a cell of the view's own font, with no icon
    // and no check box, showing `text`, given the view's option (not set up
    // for the cell); empty for a text that does not take this way, while the
    // sizes are being checked or once a check failed: the caller then
    // measures through the style and passes the result to Measured.
    std::optional<QSize> KnownSize(const QStyleOptionViewItem& viewOption, const QString& text);
    // The size the style gave such a cell showing `text`, checked against
    // the added-up one while the checks last.
    void Measured(const QStyleOptionViewItem& viewOption, const QString& text, const QSize& styleSize);
    void Reset();

    // Cells compared with the style before the added-up sizes are used.
    static constexpr int kChecks = 32;

private:
    enum class State { Checking, Usable, Unusable };
    bool Takes(const QStyleOptionViewItem& viewOption, const QString& text);
    int Width(const QString& text);

    State m_state = State::Checking;
    int m_checked = 0;
    int m_extra = 0;  // what the style adds to a text's width
    int m_height = 0;
    QFont m_font;  // the font of the words kept
    std::optional<TWordWidths> m_words;
    QHash<QString, qreal> m_overhangs;  // by a text's last word: its layout's width past its advance
    std::array<bool, 256> m_inFont{};  // by character, U+0000 to U+00FF
};

} // namespace ksm
