#include "tournament/publish/DrawWebSettings.h"

#include "data/base/drtUtils_Settings.h"
#include "data/base/drtUtils_Text.h"

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("Settings");
const char* const kColorNames[5] = {"PlCl", "PlFontCl", "ResCl", "ResFontCl", "BackCl"};
const QString kRefresh = QStringLiteral("Refresh");
const QString kCharset = QStringLiteral("charset");
const QString kNoGroup = QStringLiteral("NoGroup");

}  // namespace

const QStringList& DrawWebCharsets() {
    static const QStringList sets = {
        QStringLiteral("charset=iso-8859-1"), QStringLiteral("charset=windows-1250"), QStringLiteral("charset=utf-8"),
        QStringLiteral("charset=iso-8859-15"), QStringLiteral("charset=windows-1257"),
    };
    return sets;
}

TDrawWebSettings LoadDrawWebSettings() {
    TDrawWebSettings s;
    for (int i = 0; i < 5; ++i)
        s.Colors[i] = quint32(RegInt(true, kSection, QLatin1String(kColorNames[i]), int(s.Colors[i])));
    s.Refresh = RegInt(true, kSection, kRefresh, s.Refresh);
    if (s.Refresh > 0 && s.Refresh < 60) s.Refresh = 60;
    s.Refresh = std::clamp(s.Refresh, 0, 9999);
    s.Charset = RegInt(true, kSection, kCharset, 0);
    if (s.Charset < 0 || s.Charset >= DrawWebCharsets().size()) s.Charset = 0;
    s.NoGroups = RegBool(true, kSection, kNoGroup, false);
    return s;
}

void StoreDrawWebColor(TDrawWebColor which, quint32 color) {
    RegInt(false, kSection, QLatin1String(kColorNames[which]), int(color));
}
void StoreDrawWebRefresh(int seconds) { RegInt(false, kSection, kRefresh, seconds); }
void StoreDrawWebCharset(int index) { RegInt(false, kSection, kCharset, index); }
void StoreDrawWebNoGroups(bool on) { RegBool(false, kSection, kNoGroup, on); }

TDrawWebOptions DrawWebOptionsOf(const TDrawWebSettings& s, const QDateTime& updated) {
    TDrawWebOptions o;
    o.Colors.PlayerBack = ColorFromTColor(s.Colors[dwcPlayerBack]);
    o.Colors.PlayerFont = ColorFromTColor(s.Colors[dwcPlayerFont]);
    o.Colors.ResultBack = ColorFromTColor(s.Colors[dwcResultBack]);
    o.Colors.ResultFont = ColorFromTColor(s.Colors[dwcResultFont]);
    o.Colors.Background = ColorFromTColor(s.Colors[dwcBackground]);
    o.RefreshSeconds = s.Refresh;
    o.Charset = DrawWebCharsets().value(s.Charset, DrawWebCharsets().first());
    o.NoGroups = s.NoGroups;
    o.Updated = updated;
    return o;
}
