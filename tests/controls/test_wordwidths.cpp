// Widths added up from words: the same figure as the text laid out whole.

#include "controls/KsmWordWidths.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

// Lines of a register and texts that take the long way; kerning pairs
// inside words ("AV", "Ty", "Wa", "L'"), spaces doubled, at the ends, and
// letters that are not Latin.
const char* const kTexts[] = {
    "Surname123, First45 - Club 007",
    "Avery, Tyler - AVA Tower Wanderers Jr",
    "L'Estrange, Yves - Wally's  Arms",
    " leading and trailing ",
    "one",
    "",
    "   ",
    "Müller, Jörg - Straße Zwölf",
    "Ωmega Δelta - Club 1",
    "tab\tinside text",
    "To. Ta, Te; Ty: Yo",
};

TEST(WordWidths, AWidthIsTheWholeTextsInEachFont) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont large = QApplication::font();
    large.setPointSize(17);
    QFont italic = QApplication::font();
    italic.setItalic(true);
    for (const QFont& font : {QApplication::font(), bold, large, italic}) {
        const QFontMetricsF metrics(font);
        ksm::TWordWidths widths([&](const QString& t) { return metrics.horizontalAdvance(t); });
        for (int pass = 0; pass < 2; ++pass)  // the second from kept words
            for (const char* text : kTexts) {
                const QString t = QString::fromUtf8(text);
                EXPECT_EQ(widths.Width(t), metrics.horizontalAdvance(t)) << text << " in " << qPrintable(font.toString());
                EXPECT_EQ(qRound(widths.Width(t)), QFontMetrics(font).horizontalAdvance(t)) << text;
            }
    }
}

// A made-up font: 10 a character, but "A" set 3 closer to a space after it
// and "b" 2 closer to a space before it. Lines of words only are added up;
// a word beside such a space sends its line to be measured whole.
TEST(WordWidths, ACharacterSetApartFromASpaceHasItsLineMeasuredWhole) {
    int measured = 0;
    ksm::TWordWidths widths([&](const QString& t) {
        ++measured;
        return 10.0 * t.size() - 3.0 * t.count(QStringLiteral("A ")) - 2.0 * t.count(QStringLiteral(" b"));
    });
    struct Case {
        const char* text;
        qreal width;
    } const cases[] = {
        {"xx yy", 50}, {"xA yy", 47}, {"xx by", 48}, {"A", 10}, {"yy xA", 50}, {"bx yy", 50}, {"xA  by", 55},
    };
    for (const Case& c : cases) EXPECT_EQ(widths.Width(QString::fromLatin1(c.text)), c.width) << c.text;
    // The same words again lay nothing out.
    const int before = measured;
    EXPECT_EQ(widths.Width(QStringLiteral("yy xx")), 50);
    EXPECT_EQ(measured, before);
}

// A made-up font: 10 a character, "AV" 2 closer and "VA" 3 closer. A word
// adds up its characters and what each pair changes alone; where two such
// pairs meet ("AVA") the word is laid out whole, once.
TEST(WordWidths, APairSetCloserChangesTheSumByWhatItChangesAlone) {
    QStringList measured;
    const auto width = [](const QString& t) {
        return 10.0 * t.size() - 2.0 * t.count(QStringLiteral("AV")) - 3.0 * t.count(QStringLiteral("VA")) -
               1.0 * t.count(QStringLiteral("AVA"));  // where the pairs meet, more than the two
    };
    ksm::TWordWidths widths([&](const QString& t) {
        measured << t;
        return width(t);
    });
    struct Case {
        const char* text;
        qreal width;
    } const cases[] = {
        {"xAVx", 38}, {"xVAx yAV", 37 + 10 + 28}, {"AVA", 24}, {"xAVAx", 44}, {"AVxVA", 45},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widths.Width(QString::fromLatin1(c.text)), c.width) << c.text;
        EXPECT_EQ(width(QString::fromLatin1(c.text)), c.width) << c.text;
    }
    // Whole words only where the pairs meet.
    for (const QString& t : measured) EXPECT_LE(t.size(), 5) << qPrintable(t);
    EXPECT_TRUE(measured.contains(QStringLiteral("AVA")));
    EXPECT_FALSE(measured.contains(QStringLiteral("AVxVA")));
    EXPECT_FALSE(measured.contains(QStringLiteral("xAVx")));
}

} // namespace
