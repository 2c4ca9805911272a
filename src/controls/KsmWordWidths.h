#pragma once
// The width of a one-line text in one font, added up from its words, each
// measured once, and the spaces between them. A long list of names repeats
// the same first names, surnames and team names line after line; laying
// out each line whole is most of the time it takes to fit such a list.
//
// It holds where no character is set apart from a space beside it (a
// kerning pair with the space): that is checked once for each character
// found beside a space. A text of other characters than Latin letters,
// figures and marks, or one holding a control character or a tab, is
// measured whole.

#include <QHash>
#include <QString>
#include <functional>

namespace ksm {

class TWordWidths {
public:
    // `measure` gives a text's width laid out whole in the font.
    using Measure = std::function<qreal(const QString&)>;
    explicit TWordWidths(Measure measure) : m_measure(std::move(measure)) {}

    // What `measure` gives for `text`.
    qreal Width(const QString& text);

    // Words kept before the list starts afresh.
    static constexpr int kMaxKeptWords = 200000;

private:
    bool KernsWithSpace(QChar c);
    qreal WordWidth(QStringView word);

    Measure m_measure;
    qreal m_space = -1;
    QHash<QString, qreal> m_words;
    QHash<char16_t, bool> m_kerns;
};

} // namespace ksm
