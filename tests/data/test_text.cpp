/*
 * Feeds plain values to the text and colour helpers and compares the exact strings, lists and
 * colours they return. The format and grid tests run through tables and put the inputs in the
 * failure message, so a failing row can be found. The system colour is compared with the
 * application's palette instead of a fixed value.
 */
#include "data/objects/drtObjects_Registry.h"
#include "data/db/drtUtils.h"
#include "match/ScGridText.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

// Legs of 0 or less give an empty text whatever the sets are. Sets of 0 only drop the sets part,
// but negative sets empty the whole text even with 3 legs.
TEST(TextHelpers, BestOfText) {
    struct Case {
        int legs, sets;
        const char* want;
    } cases[] = {
        {0, 3, ""},
        {-2, 0, ""},
        {5, 0, "Best of 5 legs."},
        {3, 5, "Best of 5 sets, 3 legs."},
        // One and many.
        {1, 0, "Best of 1 leg."},
        {1, 1, "Best of 1 set, 1 leg."},
        {3, -1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BestOfText(c.legs, c.sets), QString::fromLatin1(c.want)) << c.legs << "," << c.sets;
}

// Types outside 0 to 7 give an empty text. Type 4 without legs depends on the player type: 25 legs
// for 0, 9 for 3. Type 7 adds the winning post, half the legs rounded down plus one: 12 gives 7
// and 1 gives 1.
TEST(TextHelpers, MatchFormatTextByGameType) {
    struct Case {
        int gameType, legs, sets, playerType;
        const char* want;
    } cases[] = {
        {0, 5, 0, 0, "Best of 5 legs."},
        {0, 0, 0, 0, "Unlimited number of legs"},
        {1, 5, 0, 0, "Best of unlimited. sets, 5 legs."},
        {1, 3, 5, 0, "Best of 5 sets, 3 legs."},
        {2, 0, 0, 0, "Best of 0 legs."},
        {3, 5, 3, 0, "3 sets, 5 legs."},
        {0, 1, 0, 0, "Best of 1 leg."},
        {1, 1, 1, 0, "Best of 1 set, 1 leg."},
        {7, 1, 0, 0, "1 leg, or first to 1 leg"},
        {6, 1, 1, 0, "1 set, 1 leg."},
        {4, 7, 0, 1, "Best of 7 legs."},
        {4, 0, 0, 0, "Playing all 25 legs"},
        {4, 0, 0, 3, "Playing all 9 legs"},
        {5, 3, 1, 0, "1 set, 3 legs."},
        {6, 5, 2, 0, "2 sets, 5 legs."},
        {7, 12, 0, 0, "12 legs, or first to 7 legs"},
        {7, 0, 0, 0, "Unlimited number of legs"},
        {7, -1, 0, 0, "Unlimited number of legs"},
        {8, 5, 0, 0, ""},
        {-1, 5, 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchFormatText(c.gameType, c.legs, c.sets, c.playerType), QString::fromLatin1(c.want))
            << "game type " << c.gameType << ", legs " << c.legs;
}

// Cells alternate between a score and the points left, so the scores sit at even positions. In the
// last row the text splits at both marks into 60, 441, 100, 341 and keeps 60 and 100; the list
// splits at ";" alone into "60,441", 100, 341 and keeps the first and third.
TEST(TextHelpers, GridScoresTakeEveryOtherCell) {
    struct Case {
        const char* grid;
        const char* text;
        QStringList list;
    } cases[] = {
        {"100;401;60;341;;;", "100;60;", {"100", "60"}},
        {"", "", {}},
        // an empty score cell keeps its place: the next score is still found
        {"100;401;;401;26;375;", "100;26;", {"100", "26"}},
        // a score-file line ends in "@" and a dart count
        {"60;441;100;341;@9", "60;100;", {"60", "100"}},
        // "," separates in the text only
        {"60,441;100;341;", "60;100;", {"60,441", "341"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GridScoresText(QString::fromLatin1(c.grid)), QString::fromLatin1(c.text)) << c.grid;
        EXPECT_EQ(GridScoresList(QString::fromLatin1(c.grid)), c.list) << c.grid;
    }
}

TEST(TextHelpers, Colours) {
    EXPECT_EQ(ColorToHtml(QColor(Qt::red)), QStringLiteral("#FF0000"));
    // Each part takes two upper-case digits with a leading zero, so 0x01 becomes "01".
    EXPECT_EQ(ColorToHtml(QColor(0x0A, 0xBC, 0x01)), QStringLiteral("#0ABC01"));
    // stored colours are blue-green-red
    EXPECT_EQ(ColorFromTColor(0x0000FFu), QColor(Qt::red));
    // Red is the lowest byte: 0xF4F8E8 has red E8, green F8 and blue F4.
    EXPECT_EQ(ColorFromTColor(0xF4F8E8u), QColor(0xE8, 0xF8, 0xF4));
    // a system colour comes from the palette: 5 is the window background
    EXPECT_EQ(ColorFromTColor(0x80000005u), QGuiApplication::palette().color(QPalette::Base));
}

TEST(TextHelpers, Names) {
    // Every ampersand is doubled on its own; a pair already in the name is not taken as escaped
    // and becomes four.
    EXPECT_EQ(DoubleAmpersands(QStringLiteral("Tom & Jerry && Co")), QStringLiteral("Tom && Jerry &&&& Co"));
    EXPECT_EQ(AbbreviateFirstName(QStringLiteral("John"), QStringLiteral("Part")), QStringLiteral("J.Part"));
    // Without a first name there is no initial and no dot.
    EXPECT_EQ(AbbreviateFirstName(QString(), QStringLiteral("Part")), QStringLiteral("Part"));
    // Blanks at the ends are trimmed too, including the one left in front of the removed number.
    EXPECT_EQ(RemoveDigits(QStringLiteral(" Team 42 ")), QStringLiteral("Team"));
    EXPECT_EQ(RemoveDigits(QStringLiteral("A1B2")), QStringLiteral("AB"));
}
