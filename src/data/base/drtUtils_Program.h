#pragma once
// Program-wide values: folders, title, version, the main window's handle and
// the player type in use.

#include "platform/KsmMessages.h"

#include <QString>

// ---- unit variables ---------------------------------------------------------
// The program folder with a trailing separator (see ksm::programDir()).
QString ProgramDir();
QString SoundDir();  // ProgramDir() + "ksmsound"
QString LanguageFile();
extern const QString ProgramTitle;
// The product's web address (shown in product lines and printed footers).
QString ProductWebAddress();
// "Kestrum v.2.7 - " and the web address: the default report title, the
// footer of printed reports and the prefix of some print titles.
QString ProductLine();
// The maker's ownership notice (title bar, about box).
QString OwnershipNotice();
// The maker's contact address and the download page of the latest version.
QString ContactMailAddress();
QString DownloadAddress();
// The notice printed in report footers: "\u00A9 <year> Kestrum".
QString RightsLine(int year);
extern int CurrentPlayerType;
// The program's version, "major.minor.release.build".
QString FileVersionText();

// ---- windows ------------------------------------------------------------------
// The main window's handle in the window registry (0 until it is created):
// the target of the messages the other windows send to the main window.
extern ksm::WindowHandle MainWindowHandle;
