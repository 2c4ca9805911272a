#pragma once
// Settings of the tournament window: draw sheets, name styles, WDF tables,
// the draw set-up and the published draw pages.

#include "settings/keys/KsmSettingKey.h"

namespace ksm::setting {

// Draw-sheet printing: upper case, own font size, box width, background picture.
inline constexpr Flag DrawUpperCase{"Settings", "Upper", false};
inline constexpr Flag DrawOwnFont{"Settings", "Ownfont", false};
inline constexpr Number DrawFontSize{"Settings", "Printfontsize", 10};
inline constexpr Number DrawBoxWidth{"Settings", "Bwidth", 200};
inline constexpr Number DrawPictureLeft{"Settings", "Bgpicposition", 145};
inline constexpr Number DrawPictureTop{"Settings", "Bgpicpositionh", 105};
inline constexpr Flag DrawPrintPicture{"Settings", "Bgpicdrawsheet", true};

// Name formats of the draw sheets and list views, and the round-robin styles.
inline constexpr Number SinglesDisplay{"Settings", "SinglesDisplay", 0};
inline constexpr Number PairsDisplay{"Settings", "PairsDisplay", 0};
inline constexpr Number RoundRobinSinglesStyle{"Settings", "Singlesname", 1};
inline constexpr Number RoundRobinPairsStyle{"Settings", "Pairssname", 1};

// WDF draw: groups, teams, players per team, the draw's size tag, and the
// tables' own refresh switch ("Refresh" is the web pages' interval).
inline constexpr Number WdfGroups{"Settings", "WdfGroups", 4};
inline constexpr Number WdfTeams{"Settings", "WdfTeams", 25};
inline constexpr Number WdfPlayersPerTeam{"Settings", "WdfPteam", 4};
inline constexpr Number WdfDraw{"Settings", "WdfDraw", 128};
inline constexpr Flag WdfAutoRefresh{"Settings", "WdfAutoRefresh", false};

// Byes of a new draw.
inline constexpr Flag ByesEvenly{"Settings", "ByesEvenly", true};
inline constexpr Flag ByesOnTop{"Settings", "ByesOnTop", false};

// The published draw pages: colours by TDrawWebColor, reload interval in
// seconds (0: none), character set (item index), groups left out.
inline constexpr Colour WebPlayerBack{"Settings", "PlCl", 0x000000};
inline constexpr Colour WebPlayerFont{"Settings", "PlFontCl", 0xFFFFFF};
inline constexpr Colour WebResultBack{"Settings", "ResCl", 0x00FFFF};
inline constexpr Colour WebResultFont{"Settings", "ResFontCl", 0x0000FF};
inline constexpr Colour WebBack{"Settings", "BackCl", 0xFFFFFF};
inline constexpr Number WebRefresh{"Settings", "Refresh", 180};
inline constexpr Number WebCharset{"Settings", "charset", 0};
inline constexpr Flag WebNoGroups{"Settings", "NoGroup", false};

} // namespace ksm::setting
