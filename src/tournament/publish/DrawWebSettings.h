#pragma once
// The stored look of the draw's web page: the four cell colours and the
// page background (as $00BBGGRR numbers), the refresh rate, the character
// set and whether group captions are left out. The tournament window's
// "HTML output settings" page stores each value the moment it changes.

#include "tournament/publish/DrawWebPage_Rules.h"

#include <QStringList>

enum TDrawWebColor { dwcPlayerBack, dwcPlayerFont, dwcResultBack, dwcResultFont, dwcBackground };

struct TDrawWebSettings {
    quint32 Colors[5] = {0x000000, 0xFFFFFF, 0x00FFFF, 0x0000FF, 0xFFFFFF};  // by TDrawWebColor
    int Refresh = 180;  // seconds; 0: no reloading
    int Charset = 0;    // index into DrawWebCharsets()
    bool NoGroups = false;
};

// "charset=iso-8859-1" .. "charset=windows-1257", by stored index.
const QStringList& DrawWebCharsets();

// A stored refresh of 1 to 59 seconds reads as 60, an index outside the
// character sets as the first.
TDrawWebSettings LoadDrawWebSettings();
void StoreDrawWebColor(TDrawWebColor which, quint32 color);
void StoreDrawWebRefresh(int seconds);
void StoreDrawWebCharset(int index);
void StoreDrawWebNoGroups(bool on);

// The page writer's options from the settings, dated `updated`.
TDrawWebOptions DrawWebOptionsOf(const TDrawWebSettings& s, const QDateTime& updated);
