// The value spin edit, its diagonal button and the standard up-down.

#include "ControlsTestUtil.h"
#include "controls/valuespin.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// A spin edit with counters on its events.
struct Spin {
    // The slots capture this, so a Spin must stay where it was made. The connections end with the
    // edit, which is a member and lives no longer than the counters' owner.
    Spin() {
        QObject::connect(&edit, &TKsmCustomEdit::OnChange, [this] { ++changes; });
        QObject::connect(&edit, &TValueSpinEdit::OnTopClick, [this] { ++tops; });
        QObject::connect(&edit, &TValueSpinEdit::OnBottomClick, [this] { ++bottoms; });
    }
    // Setting up a value can raise OnChange too, so tests call this just before the action they
    // want to count.
    void resetCounts() { changes = tops = bottoms = 0; }
    TValueSpinEdit edit;
    int changes = 0, tops = 0, bottoms = 0;
};

// Mouse actions through the window, as the window system delivers them (the
// application's button state follows them).
QPoint InWindow(QWidget* w, QPoint p) { return w->mapTo(w->window(), p); }
// The event goes to the native window and Qt finds the widget under the point. windowHandle() is
// null until the window has been created, so the host must be shown first.
void Press(QWidget* w, QPoint p) {
    QTest::mousePress(w->window()->windowHandle(), Qt::LeftButton, {}, InWindow(w, p));
}
void Move(QWidget* w, QPoint p) { QTest::mouseMove(w->window()->windowHandle(), InWindow(w, p)); }
void Release(QWidget* w, QPoint p) {
    QTest::mouseRelease(w->window()->windowHandle(), Qt::LeftButton, {}, InWindow(w, p));
}

// Quarter points stay well clear of the diagonal from bottom left to top right. On a 20 x 20
// button they are (5, 5) for the upper half and (15, 15) for the lower.
QPoint UpperPoint(const QWidget* b) { return {b->width() / 4, b->height() / 4}; }
QPoint LowerPoint(const QWidget* b) { return {3 * b->width() / 4, 3 * b->height() / 4}; }

} // namespace

class ValueSpinTest : public KsmTestBase {};

TEST_F(ValueSpinTest, ANewSpinEditHoldsZeroWithTheDiagonalButton) {
    TValueSpinEdit e;
    EXPECT_EQ(e.text(), "0");
    EXPECT_EQ(e.Value(), 0.0);
    EXPECT_EQ(e.Increment(), 1.0);
    EXPECT_EQ(e.Decimal(), 2);
    EXPECT_TRUE(e.EditorEnabled());
    EXPECT_TRUE(e.ArrowKeys());
    EXPECT_EQ(e.ButtonKind(), bkDiagonal);
    EXPECT_EQ(e.ValueType(), vtInteger);
    EXPECT_EQ(e.Int(), 0);
    // Only the control that belongs to the button kind exists; the other accessor returns null.
    // TheStandardKindUsesTheUpDown checks the opposite case.
    ASSERT_NE(e.Button(), nullptr);
    EXPECT_EQ(e.UpDown(), nullptr);
    EXPECT_EQ(e.Button()->FocusControl(), &e);
}

TEST_F(ValueSpinTest, StepsStayWithinTheBoundsAndStillFireTheClickEvents) {
    Spin s;
    s.edit.setMinValue(1);
    s.edit.setMaxValue(20);
    s.edit.setValue(20);
    s.resetCounts();
    // 20 + 1 is limited to 20 again, so the text stays the same and OnChange is silent, but
    // OnTopClick still reports the click.
    s.edit.StepUp();
    EXPECT_EQ(s.edit.text(), "20");
    EXPECT_EQ(s.changes, 0) << "no change at the maximum";
    EXPECT_EQ(s.tops, 1);
    s.edit.StepDown();
    EXPECT_EQ(s.edit.text(), "19");
    EXPECT_EQ(s.changes, 1) << "one change notification per step";
    EXPECT_EQ(s.bottoms, 1);
    EXPECT_TRUE(s.edit.isModified());

    s.edit.setValue(-5);
    EXPECT_EQ(s.edit.text(), "1");
    s.edit.setValue(99);
    EXPECT_EQ(s.edit.text(), "20");
    // setText takes the text as it is. The bounds and the fallback to MinValue come in when
    // Value() reads it.
    s.edit.setText("abc");
    EXPECT_EQ(s.edit.Value(), 1.0) << "a text that is no number reads as MinValue";
}

// The bounds are left as they start, equal to each other, which switches the limit off: two steps
// down from 0 reach -2 instead of stopping at a bound.
TEST_F(ValueSpinTest, EqualBoundsMeanNoLimit) {
    Spin s;
    s.edit.StepDown();
    s.edit.StepDown();
    EXPECT_EQ(s.edit.text(), "-2");
    s.edit.setValue(1e6);
    EXPECT_EQ(s.edit.text(), "1000000");
}

TEST_F(ValueSpinTest, LeavingTheBoxLimitsAValueOutsideTheBounds) {
    QWidget host;
    auto* spin = new TValueSpinEdit(&host);
    auto* other = new QLineEdit(&host);
    other->move(0, 60);
    spin->setMinValue(1);
    spin->setMaxValue(20);
    ASSERT_TRUE(ShowActive(host));
    struct Case { const char* typed; const char* after; };
    // Only a value outside 1 to 20 is rewritten on leaving. "007" reads as 7, inside the bounds,
    // and keeps its zeros; "abc" reads as MinValue, also inside, and stays as typed.
    for (const Case& c : {Case{"35", "20"}, {"-3", "1"}, {"007", "007"}, {"abc", "abc"}}) {
        spin->setFocus(Qt::TabFocusReason);
        spin->setText(c.typed);
        other->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(spin->text(), c.after) << c.typed;
    }
}

TEST_F(ValueSpinTest, FloatValuesShowTheirDecimals) {
    {
        // The inner block ends the English locale before the German one is set for the rest of the
        // test.
        LocaleScope english(QLocale::English);
        Spin s;
        s.edit.setValueType(vtFloat);
        s.edit.setIncrement(0.25);
        s.edit.setValue(1);
        EXPECT_EQ(s.edit.text(), "1.00");
        s.edit.StepUp();
        EXPECT_EQ(s.edit.text(), "1.25");
        s.edit.setDecimal(1);
        // The half goes up here, 1.25 to 1.3, unlike the half-to-even rounding of whole types. The
        // value lives in the text, so the dropped digit does not return when three decimals are
        // set next.
        EXPECT_EQ(s.edit.text(), "1.3");
        s.edit.setDecimal(3);
        EXPECT_EQ(s.edit.text(), "1.300");
    }
    LocaleScope german(QLocale::German);
    Spin s;
    s.edit.setValueType(vtFloat);
    s.edit.setIncrement(0.25);
    s.edit.setValue(1);
    s.edit.StepUp();
    EXPECT_EQ(s.edit.text(), "1,25");
    EXPECT_DOUBLE_EQ(s.edit.Value(), 1.25);
    s.edit.setText("1.25");
    // A text that does not read gives MinValue, which is 0 in this edit.
    EXPECT_EQ(s.edit.Value(), 0.0) << "only the locale's separator reads";
}

TEST_F(ValueSpinTest, TypedCharactersFollowTheValueType) {
    LocaleScope german(QLocale::German);
    BeepCounter beeps;
    TValueSpinEdit e;
    e.setValueType(vtFloat);
    e.clear();
    QTest::keyClicks(&e, "-1.");
    EXPECT_EQ(e.text(), "-1");
    EXPECT_EQ(beeps.count, 1) << "the point is no separator here";
    QTest::keyClicks(&e, ",5,");
    EXPECT_EQ(e.text(), "-1,5");
    EXPECT_EQ(beeps.count, 2) << "one separator only";
    QTest::keyClicks(&e, "e2E+x");
    // Of "e2E+x" the second exponent and the x are refused, two more beeps. The plus is accepted
    // although "2+" completes no number: typing is checked by character, and the whole text only
    // when it is read.
    EXPECT_EQ(e.text(), "-1,5e2+");
    EXPECT_EQ(beeps.count, 4) << "one exponent only, no letters";
    // The comma operator sets the text first and then reads it: -1.5 times 100.
    EXPECT_DOUBLE_EQ((e.setText("-1,5e2"), e.Value()), -150.0);

    e.setValueType(vtInteger);
    e.clear();
    QTest::keyClicks(&e, "+12,a");
    EXPECT_EQ(e.text(), "+12");
    // The comma and the letter are refused for an integer, the leading sign is not: 4 + 2 = 6
    // beeps.
    EXPECT_EQ(beeps.count, 6);

    e.setValueType(vtHex);
    e.clear();
    // Hex digits are taken in either case and keep the case they were typed in; only G is refused.
    QTest::keyClicks(&e, "1fAG");
    EXPECT_EQ(e.text(), "1fA");
    EXPECT_EQ(beeps.count, 7);
    EXPECT_EQ(e.Value(), 0x1FA);
}

TEST_F(ValueSpinTest, HexAndIntegerValuesAreRoundedHalfToEven) {
    TValueSpinEdit e;
    struct Case { TValueType type; double x; const char* text; double reads; };
    // A half goes to the even neighbour: 2.5 to 2, 3.5 to 4, -1.5 to -2. A negative hex value is
    // written as 32-bit two's complement, so -1 shows as FFFFFFFF and must read back as -1, not as
    // 4294967295.
    const Case cases[] = {
        {vtHex, 255, "FF", 255},  {vtHex, 2.5, "2", 2},       {vtHex, -1, "FFFFFFFF", -1},
        {vtHex, 4096, "1000", 4096}, {vtInteger, 2.5, "2", 2}, {vtInteger, 3.5, "4", 4},
        {vtInteger, -1.5, "-2", -2},
    };
    for (const Case& c : cases) {
        e.setValueType(c.type);
        e.setValue(c.x);
        EXPECT_EQ(e.text(), c.text) << c.x;
        EXPECT_EQ(e.Value(), c.reads) << c.x;
    }
    e.setValueType(vtHex);
    e.setValue(255);
    e.StepUp();
    EXPECT_EQ(e.text(), "100");
}

TEST_F(ValueSpinTest, IntegerTypesStepByWholeNumbers) {
    struct Case { double increment; double integer; };
    // A whole type rounds the increment half to even, then raises a result of 0 to 1: 2.5 gives 2,
    // while 0.4 and 0.5 both round to 0 and become 1.
    for (const Case& c : {Case{0.4, 1}, {2.6, 3}, {2.5, 2}, {0.5, 1}, {5, 5}}) {
        TValueSpinEdit e;
        e.setValueType(vtFloat);
        // The float type has to be set first, since a whole type would round the increment as soon
        // as it is set.
        e.setIncrement(c.increment);
        EXPECT_EQ(e.Increment(), c.increment);
        e.setValueType(vtInteger);
        EXPECT_EQ(e.Increment(), c.integer) << c.increment;
    }
    // Set while the type is already whole, too: 0.4 would never move the value.
    TValueSpinEdit e;
    e.setIncrement(0.4);
    EXPECT_EQ(e.Increment(), 1.0);
    e.StepUp();
    EXPECT_EQ(e.text(), "1");
}

TEST_F(ValueSpinTest, ChangingTheTypeRereadsTheText) {
    LocaleScope english(QLocale::English);
    TValueSpinEdit e;
    e.setMinValue(-10);
    e.setMaxValue(100);
    e.setValue(26);
    e.setValueType(vtHex);  // "26" read as hex
    EXPECT_EQ(e.text(), "26");
    EXPECT_EQ(e.Value(), 0x26);
    e.setValueType(vtFloat);  // "26" no longer reads: the lower bound
    // The text "26" is read again as decimal 26, not converted from the hex value 38, and gets its
    // two decimals.
    EXPECT_EQ(e.text(), "26.00");
    e.setValueType(vtInteger);  // "26.00" does not read as an integer
    EXPECT_EQ(e.text(), "-10");
}

TEST_F(ValueSpinTest, StepsCompareTextsWithoutCase) {
    Spin s;
    s.edit.setValueType(vtHex);
    s.edit.setMinValue(0);
    s.edit.setMaxValue(255);
    // "ff" is already the maximum, 255. The step writes "FF", which differs only in case, so it
    // does not count as a change, while the click event still fires.
    s.edit.setText("ff");
    s.resetCounts();
    s.edit.StepUp();
    EXPECT_EQ(s.edit.text(), "FF");
    EXPECT_EQ(s.changes, 0);
    EXPECT_EQ(s.tops, 1);
}

TEST_F(ValueSpinTest, ArrowKeysStepUnlessSwitchedOff) {
    Spin s;
    QTest::keyClick(&s.edit, Qt::Key_Up);
    QTest::keyClick(&s.edit, Qt::Key_Up);
    QTest::keyClick(&s.edit, Qt::Key_Down);
    EXPECT_EQ(s.edit.text(), "1");
    EXPECT_EQ(s.tops, 2);
    EXPECT_EQ(s.bottoms, 1);
    s.edit.setArrowKeys(false);
    QTest::keyClick(&s.edit, Qt::Key_Up);
    EXPECT_EQ(s.edit.text(), "1");
    EXPECT_EQ(s.tops, 2);
}

TEST_F(ValueSpinTest, WithoutTheEditorOnlyStepsChangeTheValue) {
    QWidget host;
    auto* e = new TValueSpinEdit(&host);
    e->resize(80, 24);
    ASSERT_TRUE(ShowActive(host));
    e->setFocus();
    // Something to paste must be on the clipboard, or a paste that wrongly got through would leave
    // no trace.
    QGuiApplication::clipboard()->setText("9");
    e->setEditorEnabled(false);
    e->setText("12");
    // The caret, and later the selection, are placed so that each refused key would have something
    // to act on: the end for Backspace, the start for Delete, the whole text for the cut.
    e->end(false);
    BeepCounter beeps;
    QTest::keyClick(e, Qt::Key_A);
    QTest::keyClick(e, Qt::Key_5);
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(beeps.count, 3);
    e->home(false);
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "12");
    // The caller owns the menu. The whole text is still selected, so cut and delete are greyed
    // because the editor is off and not for want of a selection.
    std::unique_ptr<QMenu> menu(e->CreateContextMenu());
    for (const char* name : {"edit-paste", "edit-cut", "edit-delete"})
        EXPECT_FALSE(menu->findChild<QAction*>(name)->isEnabled()) << name;

    QTest::keyClick(e, Qt::Key_Up);
    EXPECT_EQ(e->text(), "13");
    // The button still steps with the editor off, as the arrow key did: 13 becomes 14.
    Press(e->Button(), UpperPoint(e->Button()));
    Release(e->Button(), UpperPoint(e->Button()));
    EXPECT_EQ(e->text(), "14");

    e->setEditorEnabled(true);  // and the same keys edit again
    menu.reset(e->CreateContextMenu());
    EXPECT_TRUE(menu->findChild<QAction*>("edit-paste")->isEnabled());
    e->end(false);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    // The pasted 9 lands after 14. It also shows that the refused cut left the clipboard alone,
    // since otherwise "12" would be pasted.
    EXPECT_EQ(e->text(), "149");
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), "14");
}

TEST_F(ValueSpinTest, ReadOnlyBeepsOnAStepAndChangesNothing) {
    QWidget host;
    Spin s;
    s.edit.setParent(&host);
    s.edit.resize(80, 24);
    ASSERT_TRUE(ShowActive(host));
    s.edit.setValue(5);
    s.edit.setReadOnly(true);
    s.resetCounts();
    BeepCounter beeps;
    TValueSpin* b = s.edit.Button();
    Press(b, UpperPoint(b));
    Release(b, UpperPoint(b));
    QTest::keyClick(&s.edit, Qt::Key_Down);
    // One beep for the press and one for the arrow key; the release adds none.
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(s.edit.text(), "5");
    EXPECT_EQ(s.changes + s.tops + s.bottoms, 0);
    // The edit is a member of s and not a heap object, so it leaves its parent before the two are
    // destroyed; a parent deletes the children it still has.
    s.edit.setParent(nullptr);
}

TEST_F(ValueSpinTest, EnteringSelectsTheTextOnlyWithAutoSelectAndNoMouseButtonDown) {
    QWidget host;
    auto* first = new QLineEdit(&host);
    auto* e = new TValueSpinEdit(&host);
    e->setGeometry(0, 40, 80, 24);
    e->setText("123");
    ASSERT_TRUE(ShowActive(host));
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(e->hasFocus());
    EXPECT_EQ(e->selectedText(), "123");

    first->setFocus();
    e->setAutoSelect(false);
    // Setting the caret also clears the selection left from the first entry, so a selection found
    // below could only come from entering again.
    e->setCursorPosition(1);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(e->hasFocus());
    EXPECT_EQ(e->selectedText(), "");

    first->setFocus();
    e->setAutoSelect(true);
    // Focus arrives here while the mouse button is down, which keeps the text unselected even with
    // AutoSelect on.
    Press(e, QPoint(5, 12));  // a click puts the caret where it lands
    Release(e, QPoint(5, 12));
    ASSERT_TRUE(e->hasFocus());
    EXPECT_EQ(e->selectedText(), "");
}

TEST_F(ValueSpinTest, AsIntegerTruncatesTowardsZero) {
    TValueSpinEdit e;
    // With a whole type setValue would already round 2.9 to 3 and leave nothing to truncate. The
    // case of -2.9 tells truncation from rounding down, which would give -3.
    e.setValueType(vtFloat);
    for (auto [x, n] : {std::pair{2.9, 2}, {-2.9, -2}, {0.5, 0}, {7.0, 7}}) {
        e.setValue(x);
        EXPECT_EQ(e.AsInteger(), n) << x;
    }
    e.setAsInteger(4);
    EXPECT_EQ(e.Value(), 4.0);
}

TEST_F(ValueSpinTest, EnterAndEscapeGoToTheDialog) {
    QDialog dlg;
    auto* e = new TValueSpinEdit(&dlg);
    auto* ok = new QPushButton("OK", &dlg);
    ok->setDefault(true);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    dlg.show();
    e->setText("7");
    // The edit lets Return pass on to the dialog, whose default button is clicked, and leaves its
    // own text alone.
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(e->text(), "7");
    bool rejected = false;
    QObject::connect(&dlg, &QDialog::rejected, [&] { rejected = true; });
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_TRUE(rejected);
}

TEST_F(ValueSpinTest, TheStandardKindUsesTheUpDown) {
    QWidget host;
    Spin s;
    s.edit.setParent(&host);
    auto* other = new QLineEdit(&host);
    other->move(0, 60);
    s.edit.resize(80, 24);
    ASSERT_TRUE(ShowActive(host));
    // Focus is put elsewhere first, so that the check after the click proves that clicking the
    // up-down brings it to the edit.
    other->setFocus();
    s.edit.setButtonKind(bkStandard);
    ASSERT_NE(s.edit.UpDown(), nullptr);
    EXPECT_EQ(s.edit.Button(), nullptr);
    EXPECT_LE(s.edit.UpDown()->width(), 15);
    EXPECT_GE(s.edit.UpDown()->geometry().right(), s.edit.width() - 4) << "at the right edge";
    QTest::mouseClick(s.edit.UpDown()->UpButton(), Qt::LeftButton);
    EXPECT_EQ(s.edit.text(), "1");
    EXPECT_EQ(s.tops, 1);
    EXPECT_TRUE(s.edit.hasFocus());
    QTest::mouseClick(s.edit.UpDown()->DownButton(), Qt::LeftButton);
    QTest::mouseClick(s.edit.UpDown()->DownButton(), Qt::LeftButton);
    EXPECT_EQ(s.edit.text(), "-1");
    EXPECT_EQ(s.bottoms, 2);
    // The up-down only passes on its clicks. Its own position stays 0 while the edit's value has
    // gone to -1, so the value must be read from the edit.
    EXPECT_EQ(s.edit.UpDown()->Position(), 0);

    s.edit.setButtonKind(bkDiagonal);
    ASSERT_NE(s.edit.Button(), nullptr);
    EXPECT_EQ(s.edit.UpDown(), nullptr);
    s.edit.setParent(nullptr);
}

TEST_F(ValueSpinTest, TheButtonSitsAtTheRightEdgeBesideTheText) {
    TValueSpinEdit e;
    e.resize(100, 24);
    e.show();
    const QRect b = e.Button()->geometry();
    EXPECT_EQ(b.width(), b.height()) << "a square";
    EXPECT_GE(b.right(), e.width() - 4);
    // The text margin covers the button and 2 pixels more, which keeps the text from running under
    // it.
    EXPECT_GE(e.textMargins().right(), b.width() + 2);
    // Right-to-left layout mirrors both the button and the margin. b still holds the earlier
    // geometry, but only its width is used below.
    e.setLayoutDirection(Qt::RightToLeft);
    EXPECT_LE(e.Button()->x(), 3);
    EXPECT_GE(e.textMargins().left(), b.width() + 2);
    EXPECT_GE(e.minimumHeight(), e.fontMetrics().height());
}

// ---- TValueSpin --------------------------------------------------------------

TEST_F(ValueSpinTest, TheDiagonalSplitsTheButton) {
    TValueSpin b;
    struct Case { int w, h; QPointF p; TValueSpin::THalf half; };
    // A point is in the upper half when x / w + y / h is below 1. On 20 x 20, (10, 9) gives 0.95
    // and (10, 11) gives 1.05. On 40 x 20, (30, 12) gives 0.75 + 0.6 = 1.35, so the split follows
    // the button's shape.
    const Case cases[] = {
        {20, 20, {2, 2}, TValueSpin::hUpper},   {20, 20, {17, 17}, TValueSpin::hLower},
        {20, 20, {10, 9}, TValueSpin::hUpper},  {20, 20, {10, 11}, TValueSpin::hLower},
        {20, 20, {18, 1}, TValueSpin::hUpper},  {20, 20, {1, 18}, TValueSpin::hUpper},
        {40, 20, {30, 2}, TValueSpin::hUpper},  {40, 20, {30, 12}, TValueSpin::hLower},
    };
    for (const Case& c : cases) {
        b.resize(c.w, c.h);
        EXPECT_EQ(b.HalfAt(c.p), c.half) << c.w << "x" << c.h << " at " << c.p.x() << "," << c.p.y();
    }
}

// A shown host with a spin button at (10, 10), owned by the host, and a counter for each half. The
// window is shown in SetUp because the mouse helpers need its native handle.
class SpinButtonTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        host.resize(100, 100);
        spin = new TValueSpin(&host);
        spin->move(10, 10);
        QObject::connect(spin, &TValueSpin::OnTopClick, [this] { ++tops; });
        QObject::connect(spin, &TValueSpin::OnBottomClick, [this] { ++bottoms; });
        ASSERT_TRUE(ShowActive(host));
    }
    // Finds the repeat timer among the button's children, or null if there is none, so tests check
    // it before use.
    QTimer* timer() const { return spin->findChild<QTimer*>(); }
    QWidget host;
    TValueSpin* spin = nullptr;
    int tops = 0, bottoms = 0;
};

TEST_F(SpinButtonTest, AHeldHalfRepeatsAfter400ThenEvery100Ms) {
    EXPECT_EQ(spin->size(), QSize(20, 20));
    QElapsedTimer clock;
    clock.start();
    Press(spin, UpperPoint(spin));
    EXPECT_EQ(tops, 1) << "one step at once";
    EXPECT_EQ(spin->PressedHalf(), TValueSpin::hUpper);
    ASSERT_NE(timer(), nullptr);
    EXPECT_EQ(timer()->interval(), 400);
    QTest::qWait(300);
    EXPECT_EQ(tops, 1) << "no repeat before 400 ms";
    ASSERT_TRUE(QTest::qWaitFor([this] { return tops >= 2; }, 2000));
    // The clock was started before the press, and 10 ms are allowed for the timer firing early.
    EXPECT_GE(clock.elapsed(), 390);
    EXPECT_EQ(timer()->interval(), 100);
    clock.restart();
    // From the second step to the fifth are three repeats, about 300 ms; the limit of 250 leaves
    // room for timer inaccuracy.
    ASSERT_TRUE(QTest::qWaitFor([this] { return tops >= 5; }, 3000));
    EXPECT_GE(clock.elapsed(), 250) << "three repeats of 100 ms";

    Release(spin, UpperPoint(spin));
    EXPECT_EQ(spin->PressedHalf(), TValueSpin::hNone);
    const int after = tops;
    // Longer than two repeat intervals, so a timer still running would have added steps.
    QTest::qWait(250);
    EXPECT_EQ(tops, after) << "the release ends the repeat";
    EXPECT_EQ(bottoms, 0);
}

TEST_F(SpinButtonTest, MovingOffTheHalfStopsTheRepeatAndMovingBackResumesIt) {
    Press(spin, LowerPoint(spin));
    EXPECT_EQ(bottoms, 1);
    Move(spin, UpperPoint(spin));  // the other half does not count
    EXPECT_EQ(spin->PressedHalf(), TValueSpin::hNone);
    // 600 ms is longer than the first delay and one repeat together, so a repeat that went on
    // would show up in the counters.
    QTest::qWait(600);
    EXPECT_EQ(bottoms, 1);
    EXPECT_EQ(tops, 0);
    // The point is in the button's coordinates, (70, 70) in the host: still within the window but
    // clear of the 20 x 20 button.
    Move(spin, QPoint(60, 60));  // outside
    EXPECT_EQ(spin->PressedHalf(), TValueSpin::hNone);
    Move(spin, LowerPoint(spin));
    EXPECT_EQ(spin->PressedHalf(), TValueSpin::hLower);
    EXPECT_TRUE(QTest::qWaitFor([this] { return bottoms >= 3; }, 2000));
    Release(spin, LowerPoint(spin));
    EXPECT_EQ(tops, 0);
}

TEST_F(SpinButtonTest, ARepeatEndsWhenAHandlerTookTheMouse) {
    // A handler that opens a dialog: the button comes up over that window,
    // and the spin button never sees the release.
    QDialog dialog;
    dialog.setModal(true);
    dialog.resize(50, 50);
    QObject::connect(spin, &TValueSpin::OnTopClick, [&] {
        // The fixture's counter was connected first and slots run in connection order, so tops is
        // already 1 on the first step. Later steps would leave the dialog alone.
        if (tops != 1) return;
        dialog.show();
        // This runs inside the press, before the spin button has finished handling it. The release
        // updates the application's button state only, so the spin button has to check that state
        // after the signal instead of waiting for a release event.
        Release(&dialog, QPoint(10, 10));
        dialog.hide();
    });
    Press(spin, UpperPoint(spin));
    EXPECT_EQ(tops, 1);
    EXPECT_EQ(spin->PressedHalf(), TValueSpin::hNone);
    QTest::qWait(600);
    EXPECT_EQ(tops, 1);
}

TEST_F(SpinButtonTest, PressingFocusesTheFocusControl) {
    auto* edit = new QLineEdit(&host);
    edit->move(40, 40);
    // A child added after its parent was shown stays hidden until it is shown itself, and a hidden
    // widget cannot take the focus.
    edit->show();
    spin->setFocusControl(edit);
    Press(spin, UpperPoint(spin));
    Release(spin, UpperPoint(spin));
    EXPECT_TRUE(edit->hasFocus());
    delete edit;
    // The button must notice that the edit is gone, because the next press would otherwise focus a
    // deleted widget. That press still steps, which makes two in all.
    EXPECT_EQ(spin->FocusControl(), nullptr);
    Press(spin, UpperPoint(spin));  // no control left to focus
    Release(spin, UpperPoint(spin));
    EXPECT_EQ(tops, 2);
}

TEST_F(SpinButtonTest, ArrowsAreDrawnAndThePressedHalfLooksPressed) {
    const QPixmap builtIn = spin->UpGlyph();
    ASSERT_EQ(builtIn.size(), QSize(6, 6));
    const QImage idle = spin->grab().toImage();
    // The up arrow's widest row: glyph row 3 at 20/4 - 3 + 1 = 3, so y 6, x 3..8.
    EXPECT_EQ(QColor(idle.pixel(5, 6)), QColor(Qt::black));
    EXPECT_NE(QColor(idle.pixel(5, 7)), QColor(Qt::black));
    Press(spin, UpperPoint(spin));
    const QImage pressed = spin->grab().toImage();
    // Pressing moves the arrow one pixel right and down, so its widest row goes from y 6 to y 7, a
    // row that was not black at x 5 when idle.
    EXPECT_EQ(QColor(pressed.pixel(6, 7)), QColor(Qt::black)) << "the arrow moves one pixel further";
    EXPECT_NE(idle, pressed);
    Release(spin, UpperPoint(spin));

    QPixmap red(6, 6);
    red.fill(Qt::red);
    spin->setUpGlyph(red);
    EXPECT_EQ(QColor(spin->grab().toImage().pixel(4, 4)), QColor(Qt::red));
    // A null pixmap does not leave the half without an arrow but brings the built-in glyph back.
    spin->setUpGlyph(QPixmap());
    EXPECT_EQ(spin->UpGlyph().toImage(), builtIn.toImage());

    spin->setEnabled(false);
    EXPECT_NE(QColor(spin->grab().toImage().pixel(5, 6)), QColor(Qt::black)) << "greyed when disabled";
    Press(spin, UpperPoint(spin));
    // The one step counted is from the earlier press, when the button was still enabled.
    EXPECT_EQ(tops, 1) << "a disabled button does not step";
}
