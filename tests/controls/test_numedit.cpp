// The numeric edit boxes, driven with key clicks.

#include "ControlsTestUtil.h"
#include "controls/NumEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>

// Drives TNumEdit, TNumberEdit and TRRNumberEdit through their setters and through key clicks,
// then compares the text, the number readers and the SQL copy. A typed suite repeats the key
// handling for the three classes, while the plain tests pin down where TNumEdit and TNumberEdit
// differ. Most tests carry one box from step to step, so a check depends on the bounds, flags and
// text left by the steps before it. Tests that type or read decimals hold a LocaleScope, because
// the separator follows the locale.
class NumEditTest : public KsmTestBase {};

TEST_F(NumEditTest, ANewBoxReadsZero) {
    TNumEdit n;
    EXPECT_EQ(n.text(), "0");
    EXPECT_EQ(n.iValue(), 0);
    EXPECT_EQ(n.eValue(), 0.0);
    EXPECT_EQ(n.eValueSQL(), "0");
    EXPECT_EQ(n.Alignment(), taLeftJustify);
    EXPECT_FALSE(n.AllowDec());
    EXPECT_FALSE(n.AllowNeg());
    EXPECT_EQ(n.MinValue(), 0.0);
    EXPECT_EQ(n.MaxValue(), 0.0);
    TNumberEdit k;
    TRRNumberEdit r;
    EXPECT_EQ(k.text(), "0");
    EXPECT_EQ(r.iValue(), 0);
    // The class name comes from the meta-object, so it reads TRRNumberEdit only while that class
    // has a Q_OBJECT of its own; without one the base's name would be returned.
    EXPECT_STREQ(r.metaObject()->className(), "TRRNumberEdit");
}

TEST_F(NumEditTest, WholeNumbersRoundHalvesToEven) {
    TNumEdit n;
    struct Case { double x; const char* text; };
    // A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. -0.4 must give "0", with no
    // minus left in front of the zero.
    for (const Case& c : {Case{2.5, "2"}, {3.5, "4"}, {-1.5, "-2"}, {-0.4, "0"}, {7.49, "7"}}) {
        n.setEValue(c.x);
        EXPECT_EQ(n.text(), c.text) << c.x;
        EXPECT_EQ(n.eValueSQL(), c.text) << c.x;
    }
}

TEST_F(NumEditTest, DecimalsUnderACommaLocale) {
    LocaleScope german(QLocale::German);
    TNumEdit n;
    n.setAllowDec(true);
    n.setEValue(1.25);
    EXPECT_EQ(n.text(), "1,25");
    EXPECT_EQ(n.eValueSQL(), "1.25");
    EXPECT_DOUBLE_EQ(n.eValue(), 1.25);

    n.clear();
    // The point key types the locale's separator, so "3.5" arrives as "3,5".
    QTest::keyClicks(&n, "3.5");
    EXPECT_EQ(n.text(), "3,5");
    QTest::keyClicks(&n, ",.");  // a second separator is refused
    EXPECT_EQ(n.text(), "3,5");
    EXPECT_DOUBLE_EQ(n.eValue(), 3.5);
    EXPECT_EQ(n.eValueSQL(), "1.25") << "typing does not refresh the SQL copy";

    n.setAllowDec(false);
    n.setText("4");
    // The caret goes behind the 4, where an accepted separator would show as "4," or "4.".
    n.end(false);
    QTest::keyClicks(&n, ".,");
    EXPECT_EQ(n.text(), "4");
}

TEST_F(NumEditTest, CommaTypesThePointUnderAPointLocale) {
    LocaleScope english(QLocale::English);
    TNumEdit n;
    n.setAllowDec(true);
    n.clear();
    QTest::keyClicks(&n, "2,75");
    EXPECT_EQ(n.text(), "2.75");
    EXPECT_DOUBLE_EQ(n.eValue(), 2.75);
}

TEST_F(NumEditTest, ReadersAreLenient) {
    LocaleScope english(QLocale::English);
    struct Case { const char* text; int numEditI; double numEditE; int numberEditI; };
    // The integer readers take what they can from the front: "12a" gives 12. eValue wants the
    // whole text to be a number and gives 0 for it. A space between digits is skipped by TNumEdit,
    // so "1 234" is 1234, but it ends the number for TNumberEdit, which reads 1.
    const Case cases[] = {
        {"1 234", 1234, 1234, 1}, {"12a", 12, 0, 12}, {"$FF", 255, 0, 255},
        {"abc", 0, 0, 0},         {"-7", -7, -7, -7}, {"2.5", 2, 2.5, 2},
    };
    TNumEdit n;
    TNumberEdit k;
    for (const Case& c : cases) {
        n.setText(c.text);
        k.setText(c.text);
        EXPECT_EQ(n.iValue(), c.numEditI) << c.text;
        EXPECT_DOUBLE_EQ(n.eValue(), c.numEditE) << c.text;
        EXPECT_EQ(k.iValue(), c.numberEditI) << c.text;
    }
}

TEST_F(NumEditTest, IValueWriteAndTheSqlCopy) {
    LocaleScope english(QLocale::English);
    TNumEdit n;
    n.setIValue(7);
    EXPECT_EQ(n.text(), "7");
    EXPECT_EQ(n.eValueSQL(), "7");

    n.setAllowDec(true);
    n.setText("2.5");
    n.setIValue(9);
    EXPECT_EQ(n.text(), "2.5") << "with decimals the text stays";
    EXPECT_EQ(n.eValueSQL(), "2.5") << "but the SQL copy is refreshed from it";

    // Pasted text may hold anything; the SQL copy stays a number.
    n.setText("1); DROP TABLE Players; --");
    // Decimals are still allowed here, so the 3 does not replace the text; the copy is made from
    // the text, which is no number, and becomes "0".
    n.setIValue(3);
    EXPECT_EQ(n.eValueSQL(), "0");
}

TEST_F(NumEditTest, BoundsPullTheValueInOnlyWhenWritten) {
    TNumEdit n;
    n.setText("50");
    // Bounds limit only when the maximum is above the minimum; 0 and 0, as in a new box, leave 50
    // alone.
    n.setMaxValue(0);  // not above MinValue 0
    EXPECT_EQ(n.text(), "50");
    n.setMaxValue(20);
    EXPECT_EQ(n.text(), "20");
    // The minimum is stored even though it is out of order, but 20 is not raised to 30.
    n.setMinValue(30);  // not below MaxValue 20
    EXPECT_EQ(n.text(), "20");
    EXPECT_EQ(n.MinValue(), 30.0);
    // The maximum goes up first, so that 40 to 100 is a proper range when the minimum is written
    // and 20 is raised to 40.
    n.setMaxValue(100);
    n.setMinValue(40);
    EXPECT_EQ(n.text(), "40");

    n.setEValue(500);
    EXPECT_EQ(n.text(), "500") << "an eValue write is not limited";
    n.end(false);
    QTest::keyClicks(&n, "9");
    EXPECT_EQ(n.text(), "5009") << "typing is not limited";
}

TEST_F(NumEditTest, MinusTogglesTheSignAndKeepsTheCaretByItsDigit) {
    TNumEdit n;
    n.setAllowNeg(true);
    // The caret stands between 2 and 5. The added sign moves it from 1 to 2, and removing the sign
    // moves it back, so it stays between the same digits.
    SetTextAt(n, "25", 1);
    QTest::keyClick(&n, Qt::Key_Minus);
    EXPECT_EQ(n.text(), "-25");
    EXPECT_EQ(n.cursorPosition(), 2);
    QTest::keyClick(&n, Qt::Key_Minus);
    EXPECT_EQ(n.text(), "25");
    EXPECT_EQ(n.cursorPosition(), 1);

    // Zero takes no sign, and the key is swallowed rather than typed behind the 0.
    SetTextAt(n, "0", 1);
    QTest::keyClick(&n, Qt::Key_Minus);
    EXPECT_EQ(n.text(), "0");
    EXPECT_EQ(n.cursorPosition(), 1);

    SetTextAt(n, "25", 0);  // at the start the minus is typed
    QTest::keyClick(&n, Qt::Key_Minus);
    EXPECT_EQ(n.text(), "-25");

    // Without AllowNeg the minus is an ordinary character, typed at the caret; iValue then stops
    // at it and reads 2 from "2-5".
    n.setAllowNeg(false);
    SetTextAt(n, "25", 1);
    QTest::keyClick(&n, Qt::Key_Minus);
    EXPECT_EQ(n.text(), "2-5");
    EXPECT_EQ(n.iValue(), 2);

    // Negatives are allowed again, so that only the read-only state can hold the sign back.
    n.setAllowNeg(true);
    n.setReadOnly(true);
    SetTextAt(n, "25", 1);
    QTest::keyClick(&n, Qt::Key_Minus);
    EXPECT_EQ(n.text(), "25") << "a read-only box keeps its sign";
}

// Each typed test runs once per listed class. The classes must derive from TNumEditBase, through
// which the tests connect OnEnterPressed.
template <typename T>
class NumericBoxKeys : public KsmTestBase {};
using NumericBoxes = ::testing::Types<TNumEdit, TNumberEdit, TRRNumberEdit>;
TYPED_TEST_SUITE(NumericBoxKeys, NumericBoxes);

TYPED_TEST(NumericBoxKeys, EnterFiresOnceAndOnlyDigitsAreTyped) {
    TypeParam box;
    int entered = 0;
    QObject::connect(&box, &TNumEditBase::OnEnterPressed, [&](QObject* s) {
        EXPECT_EQ(s, &box);
        ++entered;
    });
    box.clear();
    QTest::keyClicks(&box, "1a2 x.,3");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(box.text(), "123");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "12");
    // The keypad's Enter is a different key code from Return and must fire the signal as well.
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(entered, 2);

    // Ctrl+V is a control character and refused; the context menu's paste is not.
    QGuiApplication::clipboard()->setText("x9");
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "12");
    // paste() does not pass through the key filter, so the letter gets in, at the caret behind
    // "12".
    box.paste();
    EXPECT_EQ(box.text(), "12x9");
}

TYPED_TEST(NumericBoxKeys, EnterWithoutAReceiverReachesTheDefaultButton) {
    QDialog dlg;
    auto* box = new TypeParam(&dlg);
    auto* ok = new QPushButton("OK", &dlg);
    ok->setDefault(true);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    dlg.show();
    // Nothing is connected yet, so the box lets the key go on to the dialog, which clicks its
    // default button.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);

    int entered = 0;
    QObject::connect(box, &TNumEditBase::OnEnterPressed, [&] { ++entered; });
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(clicks, 1) << "a handled Enter stays in the box";
}

TYPED_TEST(NumericBoxKeys, EnteringSelectsTheWholeText) {
    QWidget host;
    auto* first = new QLineEdit(&host);
    auto* box = new TypeParam(&host);
    // The boxes must not overlap, or the mouse click below could land on the other one.
    box->move(0, 40);
    box->setText("123");
    ASSERT_TRUE(ShowActive(host));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "123");

    first->setFocus();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    // A mouse press normally sets the caret and drops a selection; pending events run before the
    // check, so the selection must hold once the click is fully handled.
    QCoreApplication::processEvents();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(box->selectedText(), "123");
}

TEST_F(NumEditTest, NumberEditBoundsAreStoredOnlyInOrder) {
    TNumberEdit k;
    // Unlike TNumEdit, which stores a minimum above its maximum, this box drops the write; the
    // same call succeeds once the maximum is 10.
    k.setMinValue(5);  // MaxValue is still 0
    EXPECT_EQ(k.MinValue(), 0.0);
    k.setMaxValue(10);
    k.setMinValue(5);
    EXPECT_EQ(k.MinValue(), 5.0);
    k.setMaxValue(3);  // not above MinValue
    EXPECT_EQ(k.MaxValue(), 10.0);
    k.setIValue(99);
    EXPECT_EQ(k.text(), "99") << "the bounds are never applied";
}

TEST_F(NumEditTest, AlignmentSetsTheTextAlignment) {
    TNumEdit n;
    n.setAlignment(taRightJustify);
    EXPECT_EQ(n.Alignment(), taRightJustify);
    // Alignment() is the box's own property and alignment() is QLineEdit's; they differ only in
    // case, and a write must reach both.
    EXPECT_TRUE(n.alignment() & Qt::AlignRight);
    n.setAlignment(taCenter);
    EXPECT_TRUE(n.alignment() & Qt::AlignHCenter);
}
