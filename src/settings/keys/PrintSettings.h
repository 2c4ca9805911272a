#pragma once
// Settings of printing: the detailed match sheet and the assignment cards.

#include "settings/keys/KsmSettingKey.h"

namespace ksm::setting {

// Detailed match sheet: 0 scores and points left, 1 scores only, 2 points
// left only (any other number: scores only); visit columns following the longest leg, else MaxDarts darts;
// legs on the first page of county and nations matches; left/right sides.
inline constexpr Number WhatToPrint{"Printing", "WhatToPrint", 1, 0, 2, Outside::Default};
inline constexpr Flag AutoWidth{"Printing", "Autowidth", true};
inline constexpr Number MaxDarts{"Printing", "MaxDartsBDOstyle", 39, 30, 63};
inline constexpr Number MaxLegs{"Printing", "MaxLegs", 25, 1, 60};
inline constexpr Flag LeftRight{"Printing", "LeftRight", false};

// Assignment cards of the player and pair lists and the round-robin order of play.
inline constexpr Flag PrintTwo{"Settings", "PrintTwo", false};
inline constexpr Flag FourCardsPerPlayer{"Settings", "WinmauStyle", false};
inline constexpr Text CardHeaderFont{"Settings", "CardHeaderFont", "Arial"};
inline constexpr Text CardHeaderFontSize{"Settings", "CardHeaderFontSize", "26"};
inline constexpr Text FooterPicture{"Settings", "FooterGfx", ""};

} // namespace ksm::setting
