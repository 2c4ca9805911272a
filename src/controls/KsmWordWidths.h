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
#include <QStringView>
#include <functional>
#include <vector>

namespace ksm {

class TWordWidths {
public:
    // `measure` gives a text's width laid out whole in the font.
    using Measure = std::function<qreal(const QString&)>;
    explicit TWordWidths(Measure measure) : m_measure(std::move(measure)) {}

    // What `measure` gives for `text`.
    qreal Width(QStringView text);

    // Words kept before the list starts afresh.
    static constexpr int kMaxKeptWords = 200000;

private:
    // The characters a text is added up from (below the first that is not
    // Latin).
    static constexpr char16_t kAddedUp = 0x250;
    bool KernsWithSpace(QChar c);
    // A word's width: the widths of its characters added up with what each
    // pair side by side changes of them (a kerning pair), each character
    // and each pair measured once; a word where such pairs meet is laid out
    // whole, once.
    qreal WordWidth(QStringView word);
    qreal CharWidth(char16_t c);
    // Whether the pair laid out together is wider or narrower than its two
    // characters alone, and by how much (`change`).
    bool PairChanges(char16_t a, char16_t b, qreal& change);

    Measure m_measure;
    qreal m_space = -1;
    QHash<QString, qreal> m_words;
    QHash<char16_t, bool> m_kerns;
    std::vector<qreal> m_chars;              // by character: its width, or -1 until measured
    std::vector<unsigned char> m_pairs;      // by pair: 0 not yet measured, 1 adds up, 2 does not
    QHash<quint32, qreal> m_changes;         // by pair that does not add up: what it changes
};

} // namespace ksm
