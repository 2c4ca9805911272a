#pragma once
// The settings of the "Options" window without any widget: each setting's
// control name and its row of the settings table (place in the settings
// file, kind, default, range); reading and
// storing a value; and the messages that carry a stored change to the main
// window, the floating scoreboard and the test scorers. The window only
// fills its controls from here and calls Store() from their handlers.

#include "settings/keys/KsmSettingKey.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

namespace ksm::prefs {

enum class Kind { Bool, Int, String, Colour };

struct Setting {
    const char* control;   // the control that shows it ("chkAve3")
    const char* section;   // settings section ("Average")
    const char* ident;     // value name ("Average3")
    Kind kind;
    int def;               // default: 0/1, number, or colour value ($00BBGGRR or system colour)
    const char* defText;   // default of a text
    int min = 0, max = 0;  // range of a number (min == max: any)
    int maxLength = 0;     // longest text kept (0: any)
    const ksm::setting::Entry* key = nullptr;  // the setting in the settings table
};

// Every setting the window stores, in the order of its pages; the menu
// colours clM1 .. clM9 are last.
const QList<Setting>& AllSettings();
// The setting shown by `control`, or nullptr.
const Setting* Find(const QString& control);

// The stored value (or the default): bool, int, QString, or for a colour
// the stored colour value as int. A stored number out of its range is
// brought into it.
QVariant Read(const Setting& s);
// The colour a colour setting stands for (system colours resolved).
QColor ReadColour(const Setting& s);

// Stores `value` (numbers brought into range, texts cut to their longest
// length, a QColor stored as $00BBGGRR) and sends the message that carries
// the change, where the setting has one:
// - "Start program maximized": KM_SETWINDOWSTATE to the main window, LParam
//   2 when checked, else 0;
// - "Left align floating data": KM_FLOATLAYOUT (WParam 0, LParam 1 or 0) to
//   the floating scoreboard when it is open;
// - "Show averages in score sheet": KM_SHOWAVERAGES (LParam 1 or 0) to every
//   open test scorer;
// - a menu colour: KM_RECOLOR to the main window.
// Returns the value as stored. Unknown control names store nothing; a change
// the settings file refused (it told the user why, in a box for each change)
// returns an invalid value and sends nothing.
QVariant Store(const QString& control, const QVariant& value);

// One of the menu colours clM1 .. clM9 (read when their page shows).
bool IsMenuColour(const Setting& s);

// Index of the divider box: 0 "Show" when the divider is on, else 1 "Hide".
int DividerIndex(bool shown);
// The darts-per-leg box is usable only while "Automatic" is off.
inline bool DartsBoxEnabled(bool automatic) { return !automatic; }

} // namespace ksm::prefs
