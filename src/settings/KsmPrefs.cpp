#include "settings/KsmPrefs.h"

#include "data/base/KsmMainLook.h"
#include "data/base/drtUtils_Program.h"
#include "data/base/drtUtils_Settings.h"
#include "data/base/drtUtils_Text.h"
#include "match/KmMessages.h"
#include "match/ScGridTypes.h"
#include "platform/KsmMessages.h"

#include <algorithm>

namespace ksm::prefs {

namespace {

constexpr int rgb(int r, int g, int b) { return r | g << 8 | b << 16; }
constexpr int kHeaderGrey = rgb(241, 241, 237);
constexpr int kBlack = 0;
constexpr int kYellow = rgb(255, 255, 0);
constexpr int kRed = rgb(255, 0, 0);
constexpr int kBlue = rgb(0, 0, 255);
constexpr int kSilver = rgb(192, 192, 192);
constexpr int kAreaGrey = rgb(40, 40, 40);

Setting flag(const char* control, const char* section, const char* ident, bool def) {
    return {control, section, ident, Kind::Bool, def ? 1 : 0, ""};
}
Setting number(const char* control, const char* section, const char* ident, int def, int min, int max) {
    return {control, section, ident, Kind::Int, def, "", min, max};
}
Setting text(const char* control, const char* section, const char* ident, const char* def, int maxLength = 0) {
    return {control, section, ident, Kind::String, 0, def, 0, 0, maxLength};
}
Setting colour(const char* control, const char* section, const char* ident, int def) {
    return {control, section, ident, Kind::Colour, def, ""};
}

QList<Setting> makeTable() {
    QList<Setting> t = {
        // page "Prefs"
        flag("chkAve3", "Average", "Average3", false),
        flag("chkShowAve", "Average", "ShowAverages", true),
        flag("chkStartmax", "Layout", "ShowMaximized", true),
        flag("cmbSound", "Settings", "Robotic", false),  // true: "Robotic speech (XP only)"
        flag("chkSound", "Settings", "SoundOn", false),
        flag("chkBull", "Settings", "Throwforbull", false),
        flag("chkRegDbl", "Average", "DartsOnDoubles", false),
        flag("chkShowscmax", "Average", "ShowMaximizedScoreSheet", false),
        flag("chkShowTip", "Settings", "ShowOutshotTip", true),
        flag("chkShowStats", "Settings", "ShowStats", true),
        flag("chkTotalwon", "Showlegs", "ShowTL", false),
        flag("chkFloat", "Settings", "float", false),
        number("cmbAlign", "Align", "StatsPanels", 0, 0, 2),
        number("cmbWallpaper", "Layout", "TiledTop", 0, 0, 2),
        text("txtWallpaper", "Layout", "WallpaperTop", ""),
        colour("clLegset", "Colours", "BgroundHS", kHeaderGrey),
        colour("clFontHls", "Colours", "FgroundHS", kBlack),
        colour("clBackLS", "Colours", "BgroundS", kBlack),
        colour("clFontLs", "Colours", "FgroundS", kYellow),
        colour("clHstats", "Colours", "Bground", kHeaderGrey),
        colour("clFontStats", "Colours", "Fground", kBlack),
        colour("clBackStats", "Colours", "BgroundV", kBlack),
        colour("clStatFont", "Colours", "FgroundV", kYellow),
        flag("chkDunk", "Settings", "Dunksound", true),
        flag("chkInd", "Settings", "Indstats", false),
        flag("chk177", "Settings", "Max177", false),
        flag("chkTie", "Settings", "Tiebreaklegs", false),
        flag("chkFloatAlign", "Settings", "LeftFloat", false),
        // page "Shortcuts - Printing" (the function keys live in table Fkeys)
        number("cmbWbdo", "Printing", "WhatToPrint", 1, 0, 1),
        flag("chkAuto", "Printing", "Autowidth", true),
        number("vsMlogBDO", "Printing", "MaxDartsBDOstyle", 39, 30, 63),
        number("spMaxLegs", "Printing", "MaxLegs", 25, 1, 60),
        flag("chkLeft", "Printing", "LeftRight", false),
        // page "Extended settings"
        colour("clDivider", "Colours", "clDivider", kSilver),
        flag("cmbDivider", "Settings", "Divider", false),  // true: "Show"
        colour("clScores", "Colours", "clScores", kRed),
        // Read by the scoring windows from "Settings", not "Colours".
        colour("clLeft", "Settings", "clLeft", kBlack),
        number("spRows", "Settings", "Rows", 5, 4, 8),
        colour("clTons", "Colours", "TonColour", kBlue),
        colour("clBackTop", "Colours", "BgroundMainT", kAreaGrey),
        colour("clBackM", "Colours", "BgroundMainM", kAreaGrey),
        colour("clBackL", "Colours", "BgroundMainL", kAreaGrey),
        colour("clBackR", "Colours", "BgroundMainR", kAreaGrey),
        colour("clBorder", "Colours", "Bordercolour", kYellow),
        colour("clMax", "Colours", "MaxColour", kBlue),
        number("spMax", "Settings", "MaxValFrom", 180, 101, 180),
        number("cmbAveSize", "Settings", "AveSize", 1, 0, 1),
        text("txtScPre", "Settings", "ScorePre", "an_", 8),
        text("txtOpre", "Settings", "RestPre", "yr_"),
        text("txtLeg", "Settings", "Legend", "gl_"),
        text("txtSet", "Settings", "Setend", "gls_"),
        text("txtGsm", "Settings", "Matchend", "gsm"),
        number("cmbNames", "Settings", "Name", 0, 0, 1),
    };
    // page "Menu and background"
    static const char* const menu[] = {"clM1", "clM2", "clM3", "clM4", "clM5", "clM6", "clM7", "clM8", "clM9"};
    for (int n = 1; n <= 9; ++n)
        t.append(colour(menu[n - 1], "Colours", menu[n - 1], static_cast<int>(ksm::MenuColourDefault(n))));
    return t;
}

int clamp(const Setting& s, int v) { return s.min == s.max ? v : std::clamp(v, s.min, s.max); }

QString section(const Setting& s) { return QString::fromLatin1(s.section); }
QString ident(const Setting& s) { return QString::fromLatin1(s.ident); }

void sendChange(const Setting& s, const QVariant& stored) {
    const QByteArray control(s.control);
    if (control == "chkStartmax") {
        SendMessage(MainWindowHandle, KM_SETWINDOWSTATE, 0, stored.toBool() ? 2 : 0);
    } else if (control == "chkFloatAlign") {
        const WindowHandle board = WindowRegistry::findWindow(QStringLiteral("TfrmFloat"), KmFloatCaption());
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
    static const QList<Setting> table = makeTable();
    return table;
}

const Setting* Find(const QString& control) {
    for (const Setting& s : AllSettings())
        if (control == QLatin1String(s.control)) return &s;
    return nullptr;
}

QVariant Read(const Setting& s) {
    switch (s.kind) {
    case Kind::Bool: return RegBool(true, section(s), ident(s), s.def != 0);
    case Kind::Int: return clamp(s, RegInt(true, section(s), ident(s), s.def));
    case Kind::Colour: return RegInt(true, section(s), ident(s), s.def);
    case Kind::String: {
        QString out;
        RegString(true, section(s), ident(s), out, QString::fromLatin1(s.defText));
        return out;
    }
    }
    return {};
}

QColor ReadColour(const Setting& s) { return ColorFromTColor(static_cast<quint32>(Read(s).toInt())); }

QVariant Store(const QString& control, const QVariant& value) {
    const Setting* s = Find(control);
    if (!s) return {};
    QVariant stored;
    switch (s->kind) {
    case Kind::Bool:
        stored = value.toBool();
        WriteRegBool(section(*s), ident(*s), stored.toBool());
        break;
    case Kind::Int:
        stored = clamp(*s, value.toInt());
        WriteRegInt(section(*s), ident(*s), stored.toInt());
        break;
    case Kind::Colour:
        stored = value.metaType().id() == QMetaType::QColor
                     ? QColorToTColor(value.value<QColor>())
                     : value.toInt();
        WriteRegInt(section(*s), ident(*s), stored.toInt());
        break;
    case Kind::String: {
        QString t = value.toString();
        if (s->maxLength > 0) t.truncate(s->maxLength);
        stored = t;
        WriteRegString(section(*s), ident(*s), t);
        break;
    }
    }
    sendChange(*s, stored);
    return stored;
}

bool IsMenuColour(const Setting& s) {
    // clM1 .. clM9, not clMax.
    const QByteArray c(s.control);
    return c.size() == 4 && c.startsWith("clM") && c.at(3) >= '1' && c.at(3) <= '9';
}

int DividerIndex(bool shown) { return shown ? 0 : 1; }

} // namespace ksm::prefs
