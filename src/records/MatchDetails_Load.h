#pragma once
// The match details sheet of a recorded match, read from the match
// statistics records, the county sides, the set results and the averages
// per set (records/MatchDetails_Rules.h builds it). Reads the shared
// connection; database errors reach the caller. A match without saved legs
// gives a sheet of empty names and lists with zero counts.

#include "records/MatchDetails_Rules.h"

#include <functional>

// Receives (position, count) while the county sides are read.
using TDetailsProgress = std::function<void(int position, int count)>;

// The sheet of layout kind `kind` (TDetailsLayoutKind): kind 0 is the
// county layout when the match's game type is county, super league or
// celtic cup, else the singles layout.
TMatchDetailsSheet LoadMatchDetails(int kind, int matchId, const TDetailsMeasure& measure,
                                    const TDetailsProgress& progress = {});

// The county layout's figures of a county-type match.
TDetailsCounty LoadCountyDetails(int matchId, const TDetailsProgress& progress = {});
