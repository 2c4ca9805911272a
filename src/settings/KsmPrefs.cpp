/*
 * Connects control names of the options window with typed entries of the settings file. One table,
 * built on first use, holds a row for each control, and Find() looks a row up by control name.
 * Read() and Store() use the row's kind to choose the typed accessor for its entry. Store() writes
 * first, checks whether the settings file refused the change, and only then lets sendChange()
 * inform the open windows.
 */
#include "settings/KsmPrefs.h"

#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Text.h"
#include "match/KmMessages.h"
#include "match/ScGridTypes.h"
#include "platform/KsmMessages.h"
#include "platform/KsmSettings.h"
#include "settings/keys/DisplaySettings.h"
#include "settings/keys/MatchSettings.h"
#include "settings/keys/PrintSettings.h"
#include "settings/keys/ProgramSettings.h"

namespace ksm::prefs {

namespace {

Kind kindOf(setting::Kind k) {
    switch (k) {
    case setting::Kind::Flag: return Kind::Bool;
    case setting::Kind::Number: return Kind::Int;
    case setting::Kind::Text: return Kind::String;
    case setting::Kind::Colour: return Kind::Colour;
    }
    // Reached only by a value that is none of the enumerators; it is then treated as a number.
    return Kind::Int;
}

// A control of the window and the setting it shows.
template <typename Key>
Setting row(const char* control, const Key& key) {
    // The row keeps the address of this entry besides copies of its fields. The key must therefore
    // outlive the table; a row made from a temporary key would be left with a dangling pointer.
    const setting::Entry& e = key.entry;
    return {control, e.section, e.ident, kindOf(e.kind), e.def, e.defText, e.min, e.max, e.maxLength, &e};
}

QList<Setting> makeTable() {
    QList<Setting> t = {
        // page "Prefs"
        row("chkAve3", setting::Average3),
        row("chkShowAve", setting::ShowAverages),
        row("chkStartmax", setting::StartMaximized),
        row("cmbSound", setting::RoboticSpeech),  // true: "Robotic speech (XP only)"
        row("chkSound", setting::SoundOn),
        row("chkBull", setting::ThrowForBull),
        row("chkRegDbl", setting::DartsOnDoubles),
        row("chkShowscmax", setting::ShowMaximizedScoreSheet),
        row("chkShowTip", setting::ShowOutshotTip),
        row("chkShowStats", setting::ShowStats),
        row("chkTotalwon", setting::ShowTotalLegs),
        row("chkFloat", setting::FloatBoard),
        row("cmbAlign", setting::StatsPanels),
        row("cmbWallpaper", setting::WallpaperMode),
        row("txtWallpaper", setting::Wallpaper),
        row("clLegset", setting::LegsHeaderBack),
        row("clFontHls", setting::LegsHeaderFont),
        row("clBackLS", setting::LegsBack),
        row("clFontLs", setting::LegsFont),
        row("clHstats", setting::StatsHeaderBack),
        row("clFontStats", setting::StatsHeaderFont),
        row("clBackStats", setting::StatsBack),
        row("clStatFont", setting::StatsFont),
        row("chkDunk", setting::DunkSound),
        row("chkInd", setting::PerSetStats),
        row("chk177", setting::Max177),
        row("chkTie", setting::TieBreakLegs),
        row("chkFloatAlign", setting::FloatLeft),
        // page "Shortcuts - Printing" (the function keys live in table Fkeys)
        row("cmbWbdo", setting::WhatToPrint),
        row("chkAuto", setting::AutoWidth),
        row("vsMlogBDO", setting::MaxDarts),
        row("spMaxLegs", setting::MaxLegs),
        row("chkLeft", setting::LeftRight),
        // page "Extended settings"
        row("clDivider", setting::DividerColour),
        row("cmbDivider", setting::ShowDivider),  // true: "Show"
        row("clScores", setting::ScoresColour),
        row("clLeft", setting::PointsLeftColour),
        row("spRows", setting::GridRows),
        row("clTons", setting::TonColour),
        row("clBackTop", setting::AreaTop),
        row("clBackM", setting::AreaMiddle),
        row("clBackL", setting::AreaLeft),
        row("clBackR", setting::AreaRight),
        row("clBorder", setting::TurnBorder),
        row("clMax", setting::MaxColour),
        row("spMax", setting::MaxValueFrom),
        row("cmbAveSize", setting::AverageSize),
        row("txtScPre", setting::ScorePrefix),
        row("txtOpre", setting::RestPrefix),
        row("txtLeg", setting::LegEndPrefix),
        row("txtSet", setting::SetEndPrefix),
        row("txtGsm", setting::MatchEndPrefix),
        row("cmbNames", setting::LastNames),
    };
    // page "Menu and background"
    static const char* const menu[] = {"clM1", "clM2", "clM3", "clM4", "clM5", "clM6", "clM7", "clM8", "clM9"};
    // Control numbers start at 1 and the array at 0: clM1 belongs to MenuColours[0] and clM9 to
    // MenuColours[8]. Both arrays need nine elements for this loop.
    for (int n = 0; n < 9; ++n) t.append(row(menu[n], setting::MenuColours[n]));
    return t;
}

const setting::Entry& entryOf(const Setting& s) { return *s.key; }

// Tells open windows about a value that has already been written. The control name selects the
// message, so renaming a control in the table without changing it here would silently stop its
// message. Controls without a branch send nothing.
void sendChange(const Setting& s, const QVariant& stored) {
    const QByteArray control(s.control);
    if (control == "chkStartmax") {
        SendMessage(MainWindowHandle, KM_SETWINDOWSTATE, 0, stored.toBool() ? 2 : 0);
    } else if (control == "chkFloatAlign") {
        const WindowHandle board = WindowRegistry::findWindow(QStringLiteral("TfrmFloat"), KmFloatCaption());
        // The floating board may not be open; then there is no window to tell.
        if (board) SendMessage(board, KM_FLOATLAYOUT, 0, stored.toBool() ? 1 : 0);
    } else if (control == "chkShowAve") {
        SendMessageToAll(WindowRegistry::byClass(QStringLiteral("TfrmScore")), KM_SHOWAVERAGES, 0,
                         stored.toBool() ? 1 : 0);
    } else if (IsMenuColour(s)) {
        SendMessage(MainWindowHandle, KM_RECOLOR);
    }
}

} // namespace

const QList<Setting>& AllSettings() {
    // Built once, on the first call, and constant from then on. The pointers that Find() returns
    // into it therefore stay valid until the program ends.
    static const QList<Setting> table = makeTable();
    return table;
}

const Setting* Find(const QString& control) {
    // Compares whole names, case included, from the start of the table; the first match wins.
    for (const Setting& s : AllSettings())
        if (control == QLatin1String(s.control)) return &s;
    return nullptr;
}

QVariant Read(const Setting& s) {
    const setting::Entry& e = entryOf(s);
    switch (s.kind) {
    case Kind::Bool: return setting::Flag(e).read();
    case Kind::Int: return setting::Number(e).read();
    case Kind::Colour: return setting::Colour(e).read();
    case Kind::String: return setting::Text(e).read();
    }
    return {};
}

// Meant for colour rows. The cast keeps the bits of a negative number, so -1 becomes 0xFFFFFFFF
// before it is resolved into a colour.
QColor ReadColour(const Setting& s) { return ColorFromTColor(static_cast<quint32>(Read(s).toInt())); }

QVariant Store(const QString& control, const QVariant& value) {
    const Setting* s = Find(control);
    // An unknown control returns an invalid value before the settings file is touched. A refused
    // write gives the same result, so the caller cannot tell the two apart by it.
    if (!s) return {};
    const setting::Entry& e = entryOf(*s);
    // Each change is its own: a refusal is said again after an earlier one.
    SettingsFile::beginChange();
    // The counter is remembered before the write and compared after it: 3 before and 4 after means
    // that this change was refused.
    const int refused = SettingsFile::refusedChanges();
    QVariant stored;
    switch (s->kind) {
    case Kind::Bool:
        stored = value.toBool();
        setting::Flag(e).write(stored.toBool());
        break;
    // The value returned by the write is kept, not the one passed in, so the message and the
    // caller get the number after its limits were applied. Texts work the same way.
    case Kind::Int: stored = setting::Number(e).write(value.toInt()); break;
    case Kind::Colour:
        // A QColor is converted into the stored byte order, with red lowest: red 255, green 128,
        // blue 0 becomes 0x000080FF. Any other type is taken as a number already in that order.
        stored = value.metaType().id() == QMetaType::QColor
                     ? QColorToTColor(value.value<QColor>())
                     : value.toInt();
        setting::Colour(e).write(stored.toInt());
        break;
    case Kind::String: stored = setting::Text(e).write(value.toString()); break;
    }
    if (SettingsFile::refusedChanges() != refused) return {};  // the settings file said why
    // Sent only after the refusal test, so no window adopts a value that the settings file does
    // not hold.
    sendChange(*s, stored);
    return stored;
}

bool IsMenuColour(const Setting& s) {
    // clM1 .. clM9, not clMax.
    const QByteArray c(s.control);
    // The length is tested first, which makes reading the fourth character valid. clM5 passes; a
    // name such as clM0 or clM10 does not.
    return c.size() == 4 && c.startsWith("clM") && c.at(3) >= '1' && c.at(3) <= '9';
}

// The order is the reverse of a plain bool to int conversion: true gives 0 and false gives 1.
int DividerIndex(bool shown) { return shown ? 0 : 1; }

} // namespace ksm::prefs
