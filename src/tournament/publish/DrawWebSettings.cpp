/*
 * Moves the look of the draw page between the settings store and the options the page writer
 * takes. Loading reads every value and brings the refresh rate and charset index into range. The
 * store functions write what they are given, so an odd value is only corrected at the next load.
 * DrawWebOptionsOf then turns colour numbers into QColor and the charset index into its text.
 */
#include "tournament/publish/DrawWebSettings.h"

#include "data/base/drtUtils_Text.h"
#include "settings/keys/TournamentSettings.h"

#include <algorithm>

namespace {

// The page colours by TDrawWebColor.
const ksm::setting::Colour* const kWebColours[5] = {&ksm::setting::WebPlayerBack, &ksm::setting::WebPlayerFont,
                                                    &ksm::setting::WebResultBack, &ksm::setting::WebResultFont,
                                                    &ksm::setting::WebBack};

}  // namespace

// The stored setting is a position in this list, so a new set belongs at the end: reordering would
// change what saved indexes mean.
const QStringList& DrawWebCharsets() {
    static const QStringList sets = {
        QStringLiteral("charset=iso-8859-1"), QStringLiteral("charset=windows-1250"), QStringLiteral("charset=utf-8"),
        QStringLiteral("charset=iso-8859-15"), QStringLiteral("charset=windows-1257"),
    };
    return sets;
}

TDrawWebSettings LoadDrawWebSettings() {
    TDrawWebSettings s;
    for (int i = 0; i < 5; ++i) s.Colors[i] = quint32(kWebColours[i]->read());
    s.Refresh = ksm::setting::WebRefresh.read();
    // 45 becomes 60 while 0 stays 0 and keeps reloading off; the clamp below turns -5 into 0 and
    // 20000 into 9999.
    if (s.Refresh > 0 && s.Refresh < 60) s.Refresh = 60;
    s.Refresh = std::clamp(s.Refresh, 0, 9999);
    s.Charset = ksm::setting::WebCharset.read();
    if (s.Charset < 0 || s.Charset >= DrawWebCharsets().size()) s.Charset = 0;
    s.NoGroups = ksm::setting::WebNoGroups.read();
    return s;
}

void StoreDrawWebColor(TDrawWebColor which, quint32 color) {
    // The enum value indexes the table directly, so both must keep one order.
    kWebColours[which]->write(int(color));
}
void StoreDrawWebRefresh(int seconds) { ksm::setting::WebRefresh.write(seconds); }
void StoreDrawWebCharset(int index) { ksm::setting::WebCharset.write(index); }
void StoreDrawWebNoGroups(bool on) { ksm::setting::WebNoGroups.write(on); }

TDrawWebOptions DrawWebOptionsOf(const TDrawWebSettings& s, const QDateTime& updated) {
    TDrawWebOptions o;
    o.Colors.PlayerBack = ColorFromTColor(s.Colors[dwcPlayerBack]);
    o.Colors.PlayerFont = ColorFromTColor(s.Colors[dwcPlayerFont]);
    o.Colors.ResultBack = ColorFromTColor(s.Colors[dwcResultBack]);
    o.Colors.ResultFont = ColorFromTColor(s.Colors[dwcResultFont]);
    o.Colors.Background = ColorFromTColor(s.Colors[dwcBackground]);
    o.RefreshSeconds = s.Refresh;
    // Settings not made by LoadDrawWebSettings may hold any index; one outside the list gives the
    // first set.
    o.Charset = DrawWebCharsets().value(s.Charset, DrawWebCharsets().first());
    o.NoGroups = s.NoGroups;
    o.Updated = updated;
    return o;
}
