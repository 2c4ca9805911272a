#pragma once
// How the windows look: the score grids, label and area colours, wallpaper,
// statistics panels and the main window's menu colours.

#include "settings/keys/KsmSettingKey.h"

namespace ksm::setting {

inline constexpr int kHeaderGrey = Rgb(241, 241, 237);
inline constexpr int kAreaGrey = Rgb(40, 40, 40);
inline constexpr int kBlack = 0;
inline constexpr int kYellow = Rgb(255, 255, 0);
inline constexpr int kRed = Rgb(255, 0, 0);
inline constexpr int kBlue = Rgb(0, 0, 255);
inline constexpr int kSilver = Rgb(192, 192, 192);
// The system's info background, kept as a system colour.
inline constexpr int kInfoBackground = static_cast<int>(0x80000018u);

// Score grids.
inline constexpr Number GridRows{"Settings", "Rows", 5, 4, 8};
inline constexpr Flag ShowDivider{"Settings", "Divider", true};
inline constexpr Colour DividerColour{"Colours", "clDivider", kSilver};
inline constexpr Colour ScoresColour{"Colours", "clScores", kRed};
// The saved-match viewer's score colour.
inline constexpr Colour ViewerScoresColour{"Settings", "clScores", kRed};
// Read by the scoring windows before clScores, which replaces it.
inline constexpr Colour ScoreColour{"Colours", "ScoreColour", kRed};
inline constexpr Colour PointsLeftColour{"Settings", "clLeft", kBlack};
inline constexpr Colour TonColour{"Colours", "TonColour", kBlue};
inline constexpr Flag ShowTonColour{"Colours", "Toncolor", true};
inline constexpr Colour MaxColour{"Colours", "MaxColour", kBlue};
inline constexpr Number MaxValueFrom{"Settings", "MaxValFrom", 180, 101, 180};
// 0 small, 1 large average labels.
inline constexpr Number AverageSize{"Settings", "AveSize", 1, 0, 1};

// Label colours: legs and sets headers, statistics headers, their values.
inline constexpr Colour LegsHeaderBack{"Colours", "BgroundHS", kHeaderGrey};
inline constexpr Colour LegsHeaderFont{"Colours", "FgroundHS", kBlack};
inline constexpr Colour LegsBack{"Colours", "BgroundS", kBlack};
inline constexpr Colour LegsFont{"Colours", "FgroundS", kYellow};
inline constexpr Colour StatsHeaderBack{"Colours", "Bground", kHeaderGrey};
inline constexpr Colour StatsHeaderFont{"Colours", "Fground", kBlack};
inline constexpr Colour StatsBack{"Colours", "BgroundV", kBlack};
inline constexpr Colour StatsFont{"Colours", "FgroundV", kYellow};

// Area colours of the scoring windows and the viewer, and the turn border.
inline constexpr Colour AreaTop{"Colours", "BgroundMainT", kAreaGrey};
inline constexpr Colour AreaMiddle{"Colours", "BgroundMainM", kAreaGrey};
inline constexpr Colour AreaLeft{"Colours", "BgroundMainL", kAreaGrey};
inline constexpr Colour AreaRight{"Colours", "BgroundMainR", kAreaGrey};
inline constexpr Colour TurnBorder{"Colours", "Bordercolour", kYellow};

// Wallpaper: 0 tiled, 1 centred, 2 stretched. Statistics panels: 0 at the
// window's edges, 1 inside, 2 hidden. Any other number is the first.
inline constexpr Text Wallpaper{"Layout", "WallpaperTop", ""};
inline constexpr Number WallpaperMode{"Layout", "TiledTop", 0, 0, 2, Outside::Default};
inline constexpr Number StatsPanels{"Align", "StatsPanels", 0, 0, 2, Outside::Default};

// The main window's menu colours clM1 .. clM9.
inline constexpr Colour MenuColours[9] = {
    {"Colours", "clM1", kInfoBackground},     {"Colours", "clM2", Rgb(250, 192, 86)},
    {"Colours", "clM3", Rgb(232, 127, 8)},    {"Colours", "clM4", Rgb(121, 66, 4)},
    {"Colours", "clM5", Rgb(216, 197, 222)},  {"Colours", "clM6", Rgb(251, 209, 132)},
    {"Colours", "clM7", Rgb(251, 209, 132)},  {"Colours", "clM8", Rgb(249, 183, 60)},
    {"Colours", "clM9", kInfoBackground},
};

} // namespace ksm::setting
