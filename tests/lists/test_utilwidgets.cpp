// The routines of TKsmUtil that work on controls.
#include "data/objects/drtObjects_Util.h"
#include "data/ui/KsmUtilUi.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>

#include <map>

using namespace TKsmUtil;

namespace {
// Base for the one test here that reads prompts(); the others need nothing of it and run as plain
// TEST.
class UtilControlsTest : public KsmTestBase {};
} // namespace

// ---- controls ---------------------------------------------------------------------

namespace {

// A form with numbered edits txtPlayer1..txtPlayer5 and a label in between.
struct NumberedForm {
    QWidget form;
    // Slot 0 stays null so that the index equals the number in the object name. The form owns the
    // edits as their parent.
    QLineEdit* edit[6] = {};
    NumberedForm() {
        for (int n = 1; n <= 5; ++n) {
            edit[n] = new QLineEdit(&form);
            edit[n]->setObjectName(QStringLiteral("txtPlayer%1").arg(n));
            // Edit n starts at y = n * 20, so 1 is at 20 and 3 at 60; the move checks at the end
            // of the test count on this.
            edit[n]->move(0, n * 20);
        }
    }
    void set(int n, int tag, const QString& text) {
        SetControlTag(edit[n], tag);
        edit[n]->setText(text);
    }
};

} // namespace

TEST(UtilControls, NumberedControls) {
    const QString prefix = QStringLiteral("txtPlayer");
    NumberedForm f;
    f.set(1, 11, QStringLiteral("Ann"));
    f.set(2, 0, QString());
    f.set(3, 33, QStringLiteral("Cy"));
    f.edit[2]->setEnabled(false);
    EXPECT_EQ(FindFreeNumberedControl(prefix, &f.form, 5), f.edit[4]);  // 2 is disabled
    EXPECT_FALSE(AllNumberedControlsTagged(prefix, &f.form, 5));
    // Tag 33 sits on edit 3. The second argument names the edit to leave out, so edit 3 is
    // reported to edit 1 but is no duplicate of itself.
    EXPECT_EQ(FindDuplicateTag(prefix, QStringLiteral("txtPlayer1"), &f.form, 1, 5, 33), 3);
    EXPECT_EQ(FindDuplicateTag(prefix, QStringLiteral("txtPlayer3"), &f.form, 1, 5, 33), -1);

    // Six players meet five edits: the sixth finds no edit and is passed over. Edit 2 is filled
    // although it is disabled, as its tag 102 shows below.
    ShowTeamPlayers({{QStringLiteral("P1"), 101}, {QStringLiteral("P2"), 102}, {QStringLiteral("P3"), 103},
                     {QStringLiteral("P4"), 104}, {QStringLiteral("P5"), 105}, {QStringLiteral("P6"), 106}},
                    prefix, &f.form);
    EXPECT_EQ(f.edit[5]->text(), QStringLiteral("P5"));
    EXPECT_EQ(ControlTag(f.edit[2]), 102);
    EXPECT_TRUE(AllNumberedControlsTagged(prefix, &f.form, 9));  // missing 6..9 are passed over
    // Gaps are passed over only if some numbered control exists; a prefix that matches nothing
    // gives false.
    EXPECT_FALSE(AllNumberedControlsTagged(QStringLiteral("nothing"), &f.form, 3));
    EXPECT_EQ(FindFreeNumberedControl(prefix, &f.form, 5), nullptr);

    // Both bounds are inclusive: 2 and 3 lose text and tag, while 4 keeps its player.
    ClearNumberedControls(prefix, &f.form, 2, 3);
    EXPECT_EQ(f.edit[3]->text(), QString());
    EXPECT_EQ(ControlTag(f.edit[3]), 0);
    EXPECT_EQ(f.edit[4]->text(), QStringLiteral("P4"));

    SetNumberedControlsState(prefix, &f.form, 4, 5, false, true, true);
    EXPECT_FALSE(f.edit[4]->isEnabled());
    // A palette holds a colour for each group, so the check reads Disabled while the edit is off
    // and Active once it is on again.
    EXPECT_EQ(f.edit[4]->palette().color(QPalette::Disabled, QPalette::Base), kDisabledControlColour);
    EXPECT_TRUE(f.edit[5]->text().isEmpty());
    SetNumberedControlsState(prefix, &f.form, 4, 4, true, false, true);
    EXPECT_NE(f.edit[4]->palette().color(QPalette::Active, QPalette::Base), kDisabledControlColour);

    MoveNumberedControls(prefix, &f.form, 1, 2, -5);
    EXPECT_EQ(f.edit[1]->y(), 15);
    // Edit 3 lies outside the range 1..2 and stays at 60, while edit 1 went from 20 to 15.
    EXPECT_EQ(f.edit[3]->y(), 60);
}

TEST(UtilControls, ClearTaggedEdits) {
    QWidget form;
    std::map<int, QLineEdit*> edits;
    // The tags lie on both sides of the bounds 100 and 102. 356 is 256 + 100, so it would pass for
    // 100 if only its low byte were compared.
    for (int tag : {99, 100, 101, 102, 103, 356}) {
        auto* e = new QLineEdit(QStringLiteral("x"), &form);
        SetControlTag(e, tag);
        edits[tag] = e;
    }
    auto* label = new QLabel(QStringLiteral("keep"), &form);
    // The label's tag is in the range too, which shows that the kind of control counts as well as
    // the tag.
    SetControlTag(label, 100);
    new QSpinBox(&form);  // its inner edit is no edit box of the form
    ClearTaggedEdits(&form, 100, 102);
    EXPECT_EQ(edits[99]->text(), QStringLiteral("x"));
    EXPECT_EQ(edits[100]->text(), QString());
    // A cleared edit does not always end empty: tag 101 gets "0" where 100 and 102 get no text.
    EXPECT_EQ(edits[101]->text(), QStringLiteral("0"));
    EXPECT_EQ(edits[102]->text(), QString());
    EXPECT_EQ(edits[103]->text(), QStringLiteral("x"));
    EXPECT_EQ(label->text(), QStringLiteral("keep"));
    ClearTaggedEdits(&form, 0, 1000);  // tags above 255 never match
    EXPECT_EQ(edits[356]->text(), QStringLiteral("x"));
}

TEST_F(UtilControlsTest, DeleteSelectedTeam) {
    QComboBox combo;
    SetComboItems(&combo, {{QStringLiteral("<select>"), 0}, {QStringLiteral("Kent"), 44}});
    SetControlTag(&combo, 5);
    QList<int> asked;
    auto deleteTeam = [&](int id) {
        // Noting each id lets the test tell a refusal before the callback from a callback that
        // returned false.
        asked << id;
        return id == 44;
    };
    EXPECT_FALSE(DeleteSelectedTeam(&combo, deleteTeam));
    EXPECT_EQ(prompts().lastText(), QStringLiteral("No team selected !"));
    EXPECT_TRUE(asked.isEmpty());
    combo.setCurrentIndex(1);
    EXPECT_TRUE(DeleteSelectedTeam(&combo, deleteTeam));
    EXPECT_EQ(asked, QList<int>{44});
    EXPECT_EQ(ControlTag(&combo), 0);
}

TEST(UtilControls, WidthsAndDivisionCombo) {
    QWidget w;
    const QFontMetrics fm(w.font());
    const QStringList items{QStringLiteral("a"), QStringLiteral("a much longer text")};
    // With a last argument of 4 the widest text gains 12. The third argument is a floor: 5000 wins
    // over the text, and an empty list gives the plain 7.
    EXPECT_EQ(MaxTextWidth(items, fm, 10, 4), fm.horizontalAdvance(items[1]) + 12);
    EXPECT_EQ(MaxTextWidth(items, fm, 5000, 4), 5000);
    EXPECT_EQ(MaxTextWidth({}, fm, 7, 4), 7);

    QComboBox combo;
    // An entry that must go: if it stayed, the count would be 9.
    combo.addItem(QStringLiteral("old"));
    FillDivisionNames(&combo);
    ASSERT_EQ(combo.count(), 8);
    EXPECT_EQ(combo.currentIndex(), 0);
    // The two blanks between the words belong to the expected text.
    EXPECT_EQ(combo.itemText(7), QStringLiteral("Scotland  South"));
    EXPECT_EQ(combo.itemData(7).toInt(), 7);
}
