#pragma once
// Settings of the register of players, pairs and teams and of its import.

#include "settings/keys/KsmSettingKey.h"

namespace ksm::setting {

// New players join the chosen team.
inline constexpr Flag DefaultTeam{"Settings", "DefaultTeam", true};
// The division and team kind chosen last (item indexes).
inline constexpr Number Division{"Settings", "Div", 0};
inline constexpr Number TeamKind{"Settings", "TeamTypeIndex", 0};
// The player list and the import list filtered by team (else by county).
inline constexpr Flag FilterByTeam{"Settings", "Filtertype", true};
inline constexpr Flag ImportFilterByTeam{"Settings", "Impfilter", true};
// The host the ranking list is fetched from; empty: the program's own.
inline constexpr Text RankingHost{"Settings", "RankingHost", ""};

} // namespace ksm::setting
