#pragma once
// Settings of the program as a whole: the databases in use, the crash
// recovery flag, the main window's start and its menu switch.

#include "settings/keys/KsmSettingKey.h"

namespace ksm::setting {

// Empty: the default database of the program folder.
inline constexpr Text DatabaseFile{"Database", "Filename", ""};
// The computer opponents' template database; empty: the one of the program folder.
inline constexpr Text AutoplayDatabase{"Database", "Autoplay", ""};
// The schemas the upgrade found complete lately (data/db/drtUpgrade.cpp),
// newest first: a file opened on one of them is not asked about its tables.
inline constexpr Text CheckedSchemas{"Database", "CheckedSchemas", ""};
// Set while a match is being scored, so a crash leaves it set.
inline constexpr Flag Recovery{"Recover", "Recovery", false};
inline constexpr Flag StartMaximized{"Layout", "ShowMaximized", true};
// Menu switch "Register darts on doubles" (also switched in the X01 window).
inline constexpr Flag RegisterOnDoubles{"Settings", "regondoubles", false};

} // namespace ksm::setting
