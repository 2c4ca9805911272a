#pragma once
// What a stored preference changes in the open X01 scoring windows at once,
// by direct calls. The main window, the floating scoreboard and the test
// scorers hear of their changes through the messages the settings model
// sends when it stores (settings/KsmPrefs.h).

#include <QList>
#include <QString>

class TfrmMain;

namespace ksm::prefs {

// The open X01 windows (Tag KM_TAG_X01), first to last.
QList<TfrmMain*> OpenX01Windows();

// Pushes the stored value of the setting shown by `control` into every open
// X01 window; a setting that changes nothing live does nothing.
void ApplyToOpenWindows(const QString& control);

// Every open X01 window reloads its F-key presets from table Fkeys.
void ReloadFunctionKeys();

} // namespace ksm::prefs
