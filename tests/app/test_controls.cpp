/*
 * Checks a number prompt and the drawing of list items. InputNumberBox gets scripted answers
 * through prompts() and hands the text back in the string passed to it. DrawListItem paints into a
 * small image filled with a marker colour, and the tests read single pixels or search areas for an
 * exact colour.
 */
#include "data/ui/drtUtilsUi.h"
#include "data/db/drtUtils.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

class ControlsTest : public KsmTestBase {};

TEST_F(ControlsTest, InputNumberBoxTakesThreeDigits) {
    // Typing 12a45 gives 124: the letter is dropped and the digits stop at three. The start value
    // 3 differs from every result, so an untouched string would be noticed.
    struct Case {
        bool ok;
        const char* typed;
        int result;
        const char* value;
    } cases[] = {
        {true, "12a45", mrOk, "124"},
        {true, "7", mrOk, "7"},
        {false, "88", mrCancel, "88"},  // Cancel still hands back the text
    };
    for (const auto& c : cases) {
        prompts().answerInput(c.ok, QString::fromLatin1(c.typed));
        QString value = QStringLiteral("3");
        EXPECT_EQ(InputNumberBox(value, QStringLiteral("Legs to play"), QStringLiteral("Legs")), c.result);
        EXPECT_EQ(value, QString::fromLatin1(c.value));
        EXPECT_EQ(prompts().records().last().caption, QStringLiteral("Legs"));
        EXPECT_EQ(prompts().records().last().text, QStringLiteral("Legs to play"));
    }
}

namespace {
// The fill colour 1, 2, 3 marks pixels that nothing was painted on. The font size is fixed in
// pixels because the tests look for the letters at fixed positions.
QImage drawItem(int index, QStyle::State state, int lastPlainIndex, const QString& text = QStringLiteral("Mens")) {
    QImage img(200, 24, QImage::Format_RGB32);
    img.fill(QColor(1, 2, 3));
    QPainter p(&img);
    QFont f = QApplication::font();
    f.setPixelSize(16);
    p.setFont(f);
    DrawListItem(p, img.rect(), state, text, index, lastPlainIndex);
    p.end();
    return img;
}

bool hasColour(const QImage& img, const QRect& area, const QColor& c) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (img.pixelColor(x, y) == c) return true;
    return false;
}
} // namespace

TEST_F(ControlsTest, ListItemColours) {
    const QStyle::State enabled = QStyle::State_Enabled;
    struct Case {
        int index;
        QStyle::State state;
        QColor background;
    } cases[] = {
        {1, enabled, QColor(0xE8, 0xF8, 0xF4)},
        {2, enabled, QApplication::palette().color(QPalette::Base)},
        {3, enabled | QStyle::State_Selected | QStyle::State_HasFocus, QColor(Qt::yellow)},
        {3, enabled | QStyle::State_Selected, QColor(0xE8, 0xF8, 0xF4)},
        {2, QStyle::State_None, QColor(0xB4, 0xBB, 0xC5)},
        {-1, enabled, QColor(1, 2, 3)},  // nothing drawn
    };
    for (const auto& c : cases) {
        // The last plain index 10 lies above each index here, so no item is drawn as marked, and x
        // 190 is right of the short text, where only background shows.
        const QImage img = drawItem(c.index, c.state, 10);
        EXPECT_EQ(img.pixelColor(190, 12), c.background) << c.index;
        EXPECT_EQ(img.pixelColor(199, 12), QColor(1, 2, 3)) << "one pixel is left on the right";
    }
}

TEST_F(ControlsTest, ListItemsAfterThePlainOnesStartInRed) {
    const QImage plain = drawItem(0, QStyle::State_Enabled, 0, QStringLiteral("Wide"));
    const QImage marked = drawItem(1, QStyle::State_Enabled, 0, QStringLiteral("Wide"));
    // The letter is searched in x 0 to 19 and the rest in 25 to 174; the gap is left out, so that
    // the letter's edge decides nothing.
    const QRect firstLetter(0, 0, 20, 24);
    EXPECT_FALSE(hasColour(plain, firstLetter, QColor(Qt::red)));
    EXPECT_TRUE(hasColour(marked, firstLetter, QColor(Qt::red)));
    EXPECT_FALSE(hasColour(marked, QRect(25, 0, 150, 24), QColor(Qt::red)));
    EXPECT_TRUE(hasColour(marked, QRect(25, 0, 150, 24), QColor(Qt::black)));
}
