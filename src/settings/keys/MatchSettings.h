#pragma once
// Settings of the scoring windows, the floating board and the statistics
// board: what they show, the sounds, and their own sizes.

#include "settings/keys/KsmSettingKey.h"

namespace ksm::setting {

inline constexpr Flag Average3{"Average", "Average3", false};
inline constexpr Flag ShowAverages{"Average", "ShowAverages", true};
inline constexpr Flag DartsOnDoubles{"Average", "DartsOnDoubles", false};
inline constexpr Flag ShowMaximizedScoreSheet{"Average", "ShowMaximizedScoreSheet", false};
inline constexpr Flag RoboticSpeech{"Settings", "Robotic", false};
inline constexpr Flag SoundOn{"Settings", "SoundOn", false};
inline constexpr Flag ThrowForBull{"Settings", "Throwforbull", false};
inline constexpr Flag ShowOutshotTip{"Settings", "ShowOutshotTip", true};
inline constexpr Flag ShowStats{"Settings", "ShowStats", true};
inline constexpr Flag ShowTotalLegs{"Showlegs", "ShowTL", false};
inline constexpr Flag DunkSound{"Settings", "Dunksound", true};
inline constexpr Flag PerSetStats{"Settings", "Indstats", false};
inline constexpr Flag Max177{"Settings", "Max177", false};
inline constexpr Flag TieBreakLegs{"Settings", "Tiebreaklegs", false};
// 0 full names, 1 last names.
inline constexpr Number LastNames{"Settings", "Name", 0, 0, 1};
inline constexpr Flag TopPanelAtTop{"Settings", "toppanel", true};

// Sound file prefixes.
inline constexpr Text ScorePrefix{"Settings", "ScorePre", "an_", 8};
inline constexpr Text RestPrefix{"Settings", "RestPre", "yr_"};
inline constexpr Text LegEndPrefix{"Settings", "Legend", "gl_"};
inline constexpr Text SetEndPrefix{"Settings", "Setend", "gls_"};
inline constexpr Text MatchEndPrefix{"Settings", "Matchend", "gsm"};

// The floating board: shown with the X01 window, left aligned, its columns.
inline constexpr Flag FloatBoard{"Settings", "float", false};
inline constexpr Flag FloatLeft{"Settings", "LeftFloat", false};
inline constexpr Flag FloatHideDarts{"Settings", "WDarts", true};
inline constexpr Flag FloatHideAverage{"Settings", "WAve", true};

// The scoring windows' sizes when last closed; read with stored(), a missing
// value keeps the window's own size. State: 0 normal, 1 minimised, 2 maximised.
inline constexpr Number ScoreWindowWidth{"Settings", "SCwidth", 0};
inline constexpr Number ScoreWindowHeight{"Settings", "SCheight", 0};
inline constexpr Number ScoreWindowState{"Settings", "WMs", 0};
inline constexpr Number ScorerWidth{"Settings", "SCWidthEx", 0};
inline constexpr Number ScorerHeight{"Settings", "SCheightEx", 0};

// The statistics board's scrolling interval in milliseconds (0 or less: 20).
inline constexpr Number BoardScrollSpeed{"Layout", "Tspeed", 20};

} // namespace ksm::setting
