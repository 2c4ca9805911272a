// The colour box: the value it keeps is the stored $00BBGGRR integer.
#include "data/ui/KsmColorButton.h"
#include "support/KsmDialogScript.h"
#include "support/KsmDrive.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QSignalSpy>

namespace {

class ColorButtonTest : public KsmTestBase {};

TEST_F(ColorButtonTest, ValuesAreBlueGreenRedIntegers) {
    TKsmColorButton b;
    QSignalSpy chosen(&b, &TKsmColorButton::colorChosen);
    // Red is the low byte: 0x0000FF is pure red, where the usual RRGGBB order would make it blue.
    b.SetColorValue(0x0000FF);
    EXPECT_EQ(b.Color(), QColor(255, 0, 0));
    EXPECT_EQ(b.ColorName(), QStringLiteral("Red"));
    EXPECT_EQ(chosen.count(), 0);  // set from code: quiet
    b.ChooseColor(QColor(1, 2, 3));
    // Red 1 stays in the low byte, green 2 goes to the second and blue 3 to the third.
    EXPECT_EQ(b.ColorValue(), 0x030201);
    EXPECT_EQ(b.ColorName(), QStringLiteral("Custom"));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 0x030201);
}

TEST_F(ColorButtonTest, MenuItemsChooseTheirNamedColour) {
    TKsmColorButton b;
    QSignalSpy chosen(&b, &TKsmColorButton::colorChosen);
    for (QAction* a : b.ColourMenu()->actions())
        if (a->text() == QStringLiteral("Navy")) drive::Trigger(a);
    ASSERT_EQ(chosen.count(), 1);
    // Blue 128 is 0x80 in the third byte.
    EXPECT_EQ(b.ColorValue(), 0x800000);
    EXPECT_EQ(b.Color(), QColor(0, 0, 128));
}

TEST_F(ColorButtonTest, SystemColoursKeepTheirValueAndShowThePaletteColour) {
    TKsmColorButton b;
    // The top bit is set, so as an int the value is negative; the cast keeps its 32 bits.
    const int infoBackground = static_cast<int>(0x80000018u);
    b.SetColorValue(infoBackground);
    EXPECT_EQ(b.ColorValue(), infoBackground);
    EXPECT_EQ(b.ColorName(), QStringLiteral("Info background"));
    // Which colour the palette gives differs between machines, so only its validity is checked.
    EXPECT_TRUE(b.Color().isValid());
}

TEST_F(ColorButtonTest, OtherAsksTheDialogAndACancelChangesNothing) {
    TKsmColorButton b;
    b.SetColorValue(0);
    QSignalSpy chosen(&b, &TKsmColorButton::colorChosen);
    QColor offered;
    // A colour picked, then Cancel: nothing changes.
    prompts().answerDialog(AnswerDialog<QColorDialog>([&](QColorDialog& d) {
        offered = d.currentColor();
        d.setCurrentColor(QColor(40, 50, 60));
        d.reject();
    }));
    // The scripted answer runs inside this call, so offered is filled when it returns.
    b.ChooseOther();
    EXPECT_EQ(offered, QColor(0, 0, 0));
    EXPECT_EQ(b.ColorValue(), 0);
    EXPECT_EQ(chosen.count(), 0);
    prompts().answerDialog(AnswerDialog<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(10, 20, 30));
        d.accept();
    }));
    b.ChooseOther();
    // From the low byte up: red 10 is 0x0A, green 20 is 0x14, blue 30 is 0x1E.
    EXPECT_EQ(b.ColorValue(), 0x1E140A);
    EXPECT_EQ(chosen.count(), 1);
}

} // namespace
