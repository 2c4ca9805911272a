// Number reading and writing shared by the edit controls.

#include "ControlsTestUtil.h"

#include <QKeyEvent>
#include <climits>
#include <cfloat>
#include <cmath>

using namespace ksm;

// Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4; NaN and infinity have no nearest
// integer and give 0.
TEST(EditNumbers, RoundsHalvesToEven) {
    struct Case { double x; double rounded; };
    // 1e9 + 0.5 is held exactly by a double, so it is a true tie and must fall to the even 1e9.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-1.5, -2}, {-2.5, -2}, {0.5, 0}, {1.4999, 1},
                          {2.6, 3}, {-0.4, 0}, {1e9 + 0.5, 1e9}, {NAN, 0}, {INFINITY, 0}};
    for (const Case& c : cases) {
        const double r = RoundHalfEven(c.x);
        EXPECT_EQ(r, c.rounded) << c.x;
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit is tested apart; -0.4 is the case
        // that could leave a negative zero.
        EXPECT_FALSE(std::signbit(r) && r == 0.0) << "negative zero for " << c.x;
    }
}

TEST(EditNumbers, ValIntReadsAsFarAsItCan) {
    struct Case { const char* text; int value; bool complete; };
    // Leading spaces are skipped, but a trailing one makes the reading incomplete. A digit that
    // would overflow ends the reading: 2147483648 keeps 214748364. Hex may fill all 32 bits, so
    // $FFFFFFFF is -1, while a ninth digit is left unread.
    const Case cases[] = {
        {"1234", 1234, true},      {"  -7", -7, true},         {"+5", 5, true},
        {"12a", 12, false},        {"abc", 0, false},          {"", 0, false},
        {"-", 0, false},           {"7 ", 7, false},           {"1 234", 1, false},
        {"$FF", 255, true},        {"$ff", 255, true},         {"0x1f", 31, true},
        {"X10", 16, true},         {"-$10", -16, true},        {"$FFFFFFFF", -1, true},
        {"$", 0, false},           {"$1G", 1, false},          {"2147483647", INT_MAX, true},
        {"-2147483648", INT_MIN, true}, {"2147483648", 214748364, false}, {"$100000000", 0x10000000, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected flag, so a ValInt that never sets it fails.
        bool complete = !c.complete;
        EXPECT_EQ(ValInt(QString::fromLatin1(c.text), &complete), c.value) << c.text;
        EXPECT_EQ(complete, c.complete) << c.text;
    }
}

TEST(EditNumbers, TextToFloatTakesOnlyTheGivenSeparator) {
    struct Case { const char* text; char sep; bool ok; double value; };
    // Spaces around the number are allowed, but group separators, hex, inf, nan and values too
    // large for a double are refused.
    const Case cases[] = {
        {"1.5", '.', true, 1.5},   {" 2.5 ", '.', true, 2.5}, {"-.5", '.', true, -0.5},
        {"1e3", '.', true, 1000},  {"1,5", '.', false, 0},    {"1.2.3", '.', false, 0},
        {"", '.', false, 0},       {"inf", '.', false, 0},    {"nan", '.', false, 0},
        {"$10", '.', false, 0},    {"1e999", '.', false, 0},  {"1,5", ',', true, 1.5},
        {"1.5", ',', false, 0},    {"1.234,5", ',', false, 0}, {"-2,25E1", ',', true, -22.5},
    };
    for (const Case& c : cases) {
        double v = -99;
        EXPECT_EQ(TextToFloat(QString::fromLatin1(c.text), &v, QLatin1Char(c.sep)), c.ok) << c.text;
        // A refused text promises nothing about the value left in v, so it is compared only on
        // success.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

TEST(EditNumbers, ShortestAndFixedTexts) {
    EXPECT_EQ(FloatToStrG(2.5, QLatin1Char(',')), "2,5");
    EXPECT_EQ(FloatToStrG(-3, QLatin1Char('.')), "-3");
    // The sum is really 0.30000000000000004; fifteen significant digits hide the binary error.
    EXPECT_EQ(FloatToStrG(0.1 + 0.2, QLatin1Char('.')), "0.3");
    EXPECT_EQ(FloatToStrG(1.0 / 3, QLatin1Char('.')), "0.333333333333333");
    EXPECT_EQ(FloatToStrG(1e20, QLatin1Char('.')), "1E20");
    EXPECT_EQ(FloatToStrG(1.5e-7, QLatin1Char(',')), "1,5E-7");
    EXPECT_EQ(FloatToStrG(-0.0, QLatin1Char('.')), "0");

    struct Case { double x; int decimals; const char* text; };
    // Halves here go away from zero, unlike RoundHalfEven: 0.125 gives 0.13 and 2.5 gives 3. The
    // double nearest 1.005 lies slightly below it, yet 1.01 is expected, so the decimal digits
    // decide and not the binary value. A result of zero loses its minus sign.
    const Case fixed[] = {
        {1, 2, "1.00"},     {1.25, 2, "1.25"},   {1.005, 2, "1.01"},  {0.125, 2, "0.13"},
        {-0.001, 2, "0.00"}, {9.995, 2, "10.00"}, {2.5, 0, "3"},      {-1.25, 1, "-1.3"},
        {0.0004, 3, "0.000"}, {123.456, 1, "123.5"}, {1e15, 2, "1E15"}, {NAN, 1, "0.0"},
    };
    for (const Case& c : fixed) EXPECT_EQ(FloatToStrFixed(c.x, c.decimals, QLatin1Char('.')), c.text) << c.x;
    EXPECT_EQ(FloatToStrFixed(1.25, 2, QLatin1Char(',')), "1,25");
}

TEST(EditNumbers, WhatIsShownReadsBack) {
    // Fifteen digits round DBL_MAX up past the largest double: such a text
    // would not read back.
    for (const double x : {DBL_MAX, -DBL_MAX, 1.7976931348623155e308, 1e308, DBL_MIN, 4.9e-324, 1.0 / 3, 2.5}) {
        for (const QChar sep : {QLatin1Char('.'), QLatin1Char(',')}) {
            const QString shown = FloatToStrG(x, sep);
            double back = 0;
            ASSERT_TRUE(TextToFloat(shown, &back, sep)) << shown.toStdString();
            // The texts are compared, not the doubles: 1.0 / 3 shown with fifteen digits reads
            // back as a slightly different double that shows the same.
            EXPECT_EQ(FloatToStrG(back, sep), shown);
        }
    }
    double back = 0;
    ASSERT_TRUE(TextToFloat(FloatToStrG(DBL_MAX, QLatin1Char('.')), &back, QLatin1Char('.')));
    // Here the double itself must return, so a text of some smaller number that merely reads back
    // would fail.
    EXPECT_EQ(back, DBL_MAX);
    EXPECT_EQ(FloatToStrG(1e300, QLatin1Char('.')), "1E300");  // what reads back keeps its short form
}

TEST(EditNumbers, RoundedTextsReadBack) {
    EXPECT_EQ(RoundedDecText(2.5), "2");
    EXPECT_EQ(RoundedDecText(-1.5), "-2");
    EXPECT_EQ(RoundedDecText(-0.2), "0");
    EXPECT_EQ(RoundedHexText(255), "FF");
    EXPECT_EQ(RoundedHexText(0), "0");
    EXPECT_EQ(RoundedHexText(-1), "FFFFFFFF");
    // A negative number is written as its 32-bit two's complement, -300 as FFFFFED4; the "$" makes
    // ValInt read it as hex and wrap it back to -300.
    EXPECT_EQ(ValInt("$" + RoundedHexText(-300)), -300);
    EXPECT_EQ(TruncToInt(2.9), 2);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    // Values beyond int are held at its limit, since a plain cast of them is undefined in C++.
    EXPECT_EQ(TruncToInt(1e12), INT_MAX);
    EXPECT_EQ(TruncToInt(NAN), 0);
}

TEST(EditNumbers, TypedCharactersOfKeyPresses) {
    struct Case { Qt::Key key; Qt::KeyboardModifiers mods; QString text; QChar typed; };
    // Ctrl with a letter gives the letter's place in the alphabet, V being 22, whether the event's
    // text holds the letter or the control character. A null QChar means nothing was typed, as for
    // Delete, although its event carries the text 0x7f.
    const Case cases[] = {
        {Qt::Key_5, Qt::NoModifier, "5", QLatin1Char('5')},
        {Qt::Key_5, Qt::KeypadModifier, "5", QLatin1Char('5')},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", QChar(8)},
        {Qt::Key_Return, Qt::NoModifier, "\r", QChar(13)},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", QChar(13)},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", QChar(27)},
        {Qt::Key_V, Qt::ControlModifier, "v", QChar(22)},      // as QTest sends it
        {Qt::Key_V, Qt::ControlModifier, "\x16", QChar(22)},   // as X11 sends it
        {Qt::Key_Left, Qt::NoModifier, "", QChar()},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", QChar()},
        {Qt::Key_5, Qt::AltModifier, "5", QChar()},
        {Qt::Key_5, Qt::ControlModifier, "5", QChar()},
    };
    for (const Case& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(TypedChar(&e), c.typed) << c.key;
    }
}
