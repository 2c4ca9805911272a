#pragma once
// The order-of-play prints of a county or six-nations match set up in the
// match wizard, on the program's printer after the print dialog. False when
// the dialog was cancelled; a failing read or printer is reported in an
// error box.

#include <QString>

// The blank score sheets (AsList false) or the line-ups (AsList true) of a
// county match between two county entries, under Title.
bool PrintCountyOrderOfPlay(const QString& Title, int HomeEntryId, int AwayEntryId, bool AsList);

// The two line-up sheets of a six-nations match.
bool PrintNationsCupSheets(const QString& Title, const QString& BoardText, int PlayerType, int HomeEntryId,
                           int AwayEntryId);
