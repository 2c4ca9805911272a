/*
 * Handles rows of form controls that are found by object name, a prefix followed by a number, and
 * fills and measures combo box lists. A control carries an integer tag beside its text, with 0
 * standing for no tag; the search functions read the tags that the fill and clear functions set.
 * Range functions pass over numbers without a control, but FindFreeNumberedControl stops at the
 * first gap.
 */
#include "data/ui/KsmUtilUi.h"

#include "data/db/drtUtils.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QStandardItemModel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace TKsmUtil {

namespace {

// Kept as a Qt property on the object; one that was never set reads as an invalid QVariant, which
// toInt turns into 0.
const char* const kTagProperty = "Tag";
const char* const kTextProperty = "text";

QString controlText(const QWidget* w) {
    const QVariant v = w->property(kTextProperty);
    return v.isValid() ? v.toString() : QString();
}

void setControlText(QWidget* w, const QString& text) {
    // Without this test setProperty would add a dynamic "text" property to a widget that has none,
    // and controlText would then read it back as real text.
    if (w->metaObject()->indexOfProperty(kTextProperty) >= 0) w->setProperty(kTextProperty, text);
}

void clearControl(QWidget* w) {
    setControlText(w, QString());
    SetControlTag(w, 0);
}

// Runs `fn` on each existing control from..to.
template <typename Fn>
void forNumbered(const QString& prefix, QWidget* form, int from, int to, Fn fn) {
    // Both ends are included; a range with from greater than to does nothing.
    for (int n = from; n <= to; ++n)
        if (QWidget* w = NumberedControl(prefix, form, n)) fn(w);
}

} // namespace

int ControlTag(const QObject* object) { return object ? object->property(kTagProperty).toInt() : 0; }

void SetControlTag(QObject* object, int tag) {
    if (object) object->setProperty(kTagProperty, tag);
}

QWidget* NumberedControl(const QString& prefix, QWidget* form, int n) {
    // findChild searches nested children too, so a control inside a group box is found. Null when
    // the form is null or no widget has the name.
    return form ? form->findChild<QWidget*>(prefix + QString::number(n)) : nullptr;
}

void ClearNumberedControls(const QString& prefix, QWidget* form, int from, int to) {
    forNumbered(prefix, form, from, to, clearControl);
}

void SetNumberedControlsState(const QString& prefix, QWidget* form, int from, int to, bool enabled, bool clear,
                              bool visible) {
    forNumbered(prefix, form, from, to, [&](QWidget* w) {
        w->setEnabled(enabled);
        QPalette pal = w->palette();
        // The form can be used unchecked here: with a null form no control is found and this
        // lambda never runs.
        const QColor base = enabled ? form->palette().color(QPalette::Active, QPalette::Base) : kDisabledControlColour;
        // A disabled widget paints from the Disabled group, so setting the active group alone
        // would not show the colour.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(g, QPalette::Base, base);
        w->setPalette(pal);
        w->setVisible(visible);
        if (clear) clearControl(w);
    });
}

void ShowNumberedControls(const QString& prefix, QWidget* form, int from, int to, bool enabled, bool visible) {
    forNumbered(prefix, form, from, to, [&](QWidget* w) {
        w->setEnabled(enabled);
        w->setVisible(visible);
    });
}

void MoveNumberedControls(const QString& prefix, QWidget* form, int from, int to, int delta) {
    // Relative to the present position, so calls add up: a control at y 40 moved twice by 25 ends
    // at 90.
    forNumbered(prefix, form, from, to, [&](QWidget* w) { w->move(w->x(), w->y() + delta); });
}

// Returns the control's number, not an offset from `from`. With controls 2 and 5 both tagged 7, a
// search on behalf of control 5 gives 2. A tag of 0 matches untagged controls as well.
int FindDuplicateTag(const QString& prefix, const QString& ownName, QWidget* form, int from, int to, int tag) {
    for (int n = from; n <= to; ++n) {
        const QWidget* w = NumberedControl(prefix, form, n);
        if (w && w->objectName() != ownName && ControlTag(w) == tag) return n;
    }
    return -1;
}

bool AllNumberedControlsTagged(const QString& prefix, QWidget* form, int count) {
    bool any = false;
    for (int n = 1; n <= count; ++n) {
        const QWidget* w = NumberedControl(prefix, form, n);
        if (!w) continue;
        if (ControlTag(w) <= 0) return false;
        any = true;
    }
    // Still false when no control was found at all, so an empty row does not count as fully
    // tagged.
    return any;
}

QWidget* FindFreeNumberedControl(const QString& prefix, QWidget* form, int count) {
    for (int n = 1; n <= count; ++n) {
        QWidget* w = NumberedControl(prefix, form, n);
        if (!w) return nullptr;
        // Taken only when it has both a tag and text; a control with just one of them still counts
        // as free. Disabled free controls are passed over.
        if (ControlTag(w) != 0 && !controlText(w).isEmpty()) continue;
        if (w->isEnabled()) return w;
    }
    return nullptr;
}

void ShowTeamPlayers(const KsmItems& players, const QString& prefix, QWidget* form) {
    for (int i = 0; i < players.size(); ++i) {
        // Item 0 goes to control 1. Players without a control are dropped, and controls beyond the
        // end of the list keep what they held.
        if (QWidget* w = NumberedControl(prefix, form, i + 1)) {
            SetControlTag(w, players[i].object);
            setControlText(w, players[i].text);
        }
    }
}

void ClearTaggedEdits(QWidget* form, int firstTag, int lastTag) {
    if (!form) return;
    constexpr int kTagOfZero = 101;
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        // The line edits inside spin and combo boxes are parts of those controls.
        if (qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) || qobject_cast<QComboBox*>(edit->parentWidget()))
            continue;
        const int tag = ControlTag(edit);
        // Untagged edits read as 0, so a range starting at 0 clears them too. Tags outside 0 to
        // 255 are left alone whatever the range: 90 to 300 clears 90 to 255.
        if (tag < 0 || tag > 255 || tag < firstTag || tag > lastTag) continue;
        edit->clear();
        if (tag == kTagOfZero) edit->setText(QStringLiteral("0"));
    }
}

int MaxTextWidth(const QStringList& items, const QFontMetrics& metrics, int minimum, int extra) {
    int width = minimum;
    // The padding is added to each text but not to the minimum: with minimum 60 and extra 10, a
    // text of 50 gives 68, while one of 30 gives 48 and the result stays 60.
    for (const QString& s : items) width = qMax(width, metrics.horizontalAdvance(s) + extra + 8);
    return width;
}

void SetComboItems(QComboBox* combo, const KsmItems& items) {
    if (!combo) return;
    combo->clear();
    // The items made as addItem makes them, and put in at once: a national
    // register's thousands of teams put in one by one, each told to the
    // combo box on its own, held its window's opening for tens of ms.
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    // The bulk path builds single-column rows, so it needs a standard item model shown by its
    // first column; other combo boxes are filled item by item.
    if (!model || model->columnCount() > 1 || combo->modelColumn() != 0) {
        for (const KsmItem& item : items) combo->addItem(item.text, item.object);
        return;
    }
    QList<QStandardItem*> rows;
    rows.reserve(items.size());
    for (const KsmItem& item : items) {
        auto* row = new QStandardItem(item.text);
        // The role in which addItem keeps its user data and from which currentData() reads, as
        // DeleteSelectedTeam does for the team id.
        row->setData(item.object, Qt::UserRole);
        rows << row;
    }
    // The model takes ownership of the row items here.
    if (!rows.isEmpty()) model->invisibleRootItem()->appendRows(rows);
}

void FillDivisionNames(QComboBox* combo) {
    KsmItems items;
    // Calls the overload that fills an item list, not this function again.
    FillDivisionNames(items);
    SetComboItems(combo, items);
    if (combo) combo->setCurrentIndex(0);
}

bool DeleteSelectedTeam(QComboBox* combo, const std::function<bool(int teamId)>& deleteTeam) {
    // Index 0 counts as no selection, just like -1, so the first entry can never be deleted.
    if (!combo || combo->currentIndex() <= 0) {
        ShowError(QStringLiteral("No team selected !"));
        return false;
    }
    const bool deleted = deleteTeam(combo->currentData().toInt());
    // The tag is reset only after a successful deletion; the combo box's items are not changed
    // here.
    if (deleted) SetControlTag(combo, 0);
    return deleted;
}

} // namespace TKsmUtil
