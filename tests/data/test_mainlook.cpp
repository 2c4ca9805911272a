// The main window's look without widgets: stored menu colours, gradient
// stripes, background links and the plain INI writer.

#include "data/base/KsmMainLook.h"
#include "data/base/drtUtils_Settings.h"
#include "data/base/drtUtils_Text.h"
#include "support/TestEnv.h"

using namespace ksm;

class MainLookTest : public KsmTestBase {};

TEST_F(MainLookTest, ColoursTakeTheirDefaultsAndStoredValues) {
    MenuColours m;
    // Nothing is stored yet, so this first call shows the defaults. The window colour comes back
    // as the return value, while the other colours are written into m.
    const QColor window = LoadMenuColours(m);
    const QColor info = ColorFromTColor(0x80000018u);
    EXPECT_EQ(window, info);
    EXPECT_EQ(m.ItemColor, info);
    EXPECT_EQ(m.SeparatorColor, QColor(250, 192, 86));
    EXPECT_EQ(m.LineColor, QColor(232, 127, 8));
    EXPECT_EQ(m.FontColor, QColor(121, 66, 4));
    EXPECT_EQ(m.DisabledFontColor, QColor(216, 197, 222));
    EXPECT_EQ(m.GutterColor, QColor(251, 209, 132));
    EXPECT_EQ(m.GradientStart, QColor(251, 209, 132));
    EXPECT_EQ(m.GradientEnd, QColor(249, 183, 60));
    // The lower gradient is the upper one turned round: it starts where the upper ends and ends
    // where the upper starts.
    EXPECT_EQ(m.LowerGradientStart, m.GradientEnd);
    EXPECT_EQ(m.LowerGradientEnd, m.GradientStart);

    // Stored as a colour value: red in the low byte.
    RegInt(false, QStringLiteral("Colours"), QStringLiteral("clM9"), 0x0000FF);
    // With red in the low byte, 0xFF0000 is pure blue. clM9 feeds the returned window colour and
    // clM8 feeds GradientEnd, which LowerGradientStart follows.
    RegInt(false, QStringLiteral("Colours"), QStringLiteral("clM8"), 0xFF0000);
    EXPECT_EQ(LoadMenuColours(m), QColor(255, 0, 0));
    EXPECT_EQ(m.GradientEnd, QColor(0, 0, 255));
    EXPECT_EQ(m.LowerGradientStart, QColor(0, 0, 255));
}

TEST_F(MainLookTest, GradientStripesRoundHalvesToEvenAndStartOneStepOn) {
    EXPECT_TRUE(GradientStripes(0, 10, 0, Qt::black, Qt::white).isEmpty());
    const QList<GradientStripe> s = GradientStripes(0, 10, 4, QColor(0, 0, 0), QColor(10, 10, 10));
    ASSERT_EQ(s.size(), 4);
    // Each row holds from, to and the grey level. Ten pixels in four stripes put the edges at 2.5,
    // 5, 7.5 and 10; halves go to the even neighbour, so 2.5 gives 2 and 7.5 gives 8. The colour
    // is worked out the same way from i + 1, so the first stripe is already past the start colour
    // and the last one reaches the end colour.
    const int bounds[4][3] = {{0, 2, 2}, {2, 5, 5}, {5, 8, 8}, {8, 10, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s[i].from, bounds[i][0]) << i;
        EXPECT_EQ(s[i].to, bounds[i][1]) << i;
        EXPECT_EQ(s[i].color, QColor(bounds[i][2], bounds[i][2], bounds[i][2])) << i;
    }
    // Falling colours and an offset start.
    const QList<GradientStripe> down = GradientStripes(20, 4, 2, QColor(100, 50, 0), QColor(0, 0, 0));
    ASSERT_EQ(down.size(), 2);
    EXPECT_EQ(down[0].from, 20);
    // The second argument is a length, not an end position: 20 + 4 = 24.
    EXPECT_EQ(down[1].to, 24);
    EXPECT_EQ(down[0].color, QColor(50, 25, 0));
    EXPECT_EQ(down[1].color, QColor(0, 0, 0));
}

TEST_F(MainLookTest, HotSpots) {
    // The hits span x 10 to 100 and y 10 to 74, both ends included, and link 0 means a miss. New
    // links start at y 10, 26, 42 and 58, and the last still answers at 74. 266 is 10 + 256, so a
    // coordinate cut to one byte would wrongly hit.
    const struct { int x, y, link; } cases[] = {
        {50, 26, 2}, {50, 10, 1}, {10, 42, 3}, {100, 58, 4}, {100, 74, 4}, {50, 75, 0}, {50, 9, 0},
        {101, 20, 0}, {9, 20, 0}, {266, 20, 0}, {50, 266, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HotSpotAt(c.x, c.y), c.link) << c.x << "," << c.y;
}

TEST_F(MainLookTest, PlainIniReplacesKeysAndKeepsTheRest) {
    const QString path = tempPath(QStringLiteral("lang.ini"));
    WriteFileBytes(path, "; words\n[Menu]\nLegs1=Old\nKeep=1\n\n[Other]\nx=y\n");
    // Legs1 is looked up per section: the one in Menu is replaced in place, while Hints is missing
    // and gets appended at the end. New goes after the last key of Menu, before the blank line,
    // and its value keeps its own equals sign.
    ASSERT_TRUE(WritePlainIni(path, {{"Menu", "Legs1", "Legs"},
                                     {"Hints", "Legs1", "All legs, in database<br>sorted"},
                                     {"Menu", "New", "A=B"}}));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("; words\n[Menu]\nLegs1=Legs\nKeep=1\nNew=A=B\n\n[Other]\nx=y\n"
                                              "[Hints]\nLegs1=All legs, in database<br>sorted\n"));
    // A path whose folder does not exist gives false.
    EXPECT_FALSE(WritePlainIni(tempPath(QStringLiteral("no/such/lang.ini")), {{"Menu", "a", "b"}}));
}
