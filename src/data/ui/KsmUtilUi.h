#pragma once
// The shared routines that work on controls: numbered controls (the
// component named prefix + n on a form, n in decimal: "txtPlayer1" ..
// "txtPlayer13"), tagged edit boxes, text widths and the fixed lists in
// combo boxes. Same namespace as the data routines of data/objects/drtObjects_Util.h.

#include "data/objects/drtObjects_Util.h"

#include <QColor>
#include <functional>
#include <QString>
#include <QStringList>

class QComboBox;
class QFontMetrics;
class QObject;
class QWidget;

namespace TKsmUtil {

// The Tag of a control or window (0 when never set).
int ControlTag(const QObject* object);
void SetControlTag(QObject* object, int tag);
// The background of a disabled numbered control.
inline const QColor kDisabledControlColour{0xB4, 0xBB, 0xC5};

// The control prefix + n on the form, or null.
QWidget* NumberedControl(const QString& prefix, QWidget* form, int n);

// Controls from..to (missing ones are skipped): text cleared and tag 0.
void ClearNumberedControls(const QString& prefix, QWidget* form, int from, int to);
// Enabled or not (grey background when disabled), visible or not; with
// `clear` also text cleared and tag 0.
void SetNumberedControlsState(const QString& prefix, QWidget* form, int from, int to, bool enabled, bool clear,
                              bool visible);
void ShowNumberedControls(const QString& prefix, QWidget* form, int from, int to, bool enabled, bool visible);
// Moves each control down by `delta` pixels (up for a negative delta).
void MoveNumberedControls(const QString& prefix, QWidget* form, int from, int to, int delta);
// The first n from..to whose control exists, is not named `ownName` and
// carries the tag; -1 when none.
int FindDuplicateTag(const QString& prefix, const QString& ownName, QWidget* form, int from, int to, int tag);
// True when every existing control 1..count carries a tag above 0 (and at
// least one exists); stops at the first that does not.
bool AllNumberedControlsTagged(const QString& prefix, QWidget* form, int count);
// The first control 1..count that is free (no tag or no text) and enabled;
// the walk ends at the first missing control. Null when none.
QWidget* FindFreeNumberedControl(const QString& prefix, QWidget* form, int count);
// Player i of the entry (object = id, text = name) goes to control i + 1.
void ShowTeamPlayers(const KsmItems& players, const QString& prefix, QWidget* form);

// Every edit box of the form whose tag lies in firstTag..lastTag (tags 0 to
// 255; higher ones never match) is cleared; the one tagged 101 shows "0".
void ClearTaggedEdits(QWidget* form, int firstTag, int lastTag);
// The largest of `minimum` and each item's text width + extra + 8.
int MaxTextWidth(const QStringList& items, const QFontMetrics& metrics, int minimum, int extra);

// Replaces the combo's items (the object as item data).
void SetComboItems(QComboBox* combo, const KsmItems& items);
// The eight division items, item 0 selected.
void FillDivisionNames(QComboBox* combo);
// Deletes the team whose id is the selected item's data (an index above 0)
// through `deleteTeam` (the team's own delete with its questions); "No team
// selected !" and false otherwise. On success the combo's tag becomes 0.
bool DeleteSelectedTeam(QComboBox* combo, const std::function<bool(int teamId)>& deleteTeam);

} // namespace TKsmUtil
