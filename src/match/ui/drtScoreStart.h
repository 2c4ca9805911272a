#pragma once
// Opening the test scorer for a new match from the wizard's set-up, and the
// routines that configure it: the format on both grids, a player on a side,
// a county entry.

#include <QString>
#include <memory>

class QMdiArea;
class TfrmScore;
class TKsmLabel;
class TKsmSetupGame;
class TKsmTeamData;
class TScoreGridRules;

// The set-up's format on both grids after the window's ResetMatch: start
// score, game type, match type (0 singles, 1 and 3 doubles, 2 team), no
// tie-break, set play for the set-play types, best-of legs and sets, player
// type; the left grid starts the match until the question says otherwise.
// A play-against start makes the replay opponent the one in use first.
void ApplySetupToGrids(const TKsmSetupGame& setup, TfrmScore& w, bool playAgainst);

// Player `playerId` on a side: the label's caption is the upper-case first
// initial, "." and last name (the last name alone with `lastNameOnly`), its
// Tag the id; the grid takes the caption, the id and the player's team.
// A player that does not load leaves the side empty (caption ".", id 0).
// Out: the last name and the player's sound file (empty when none).
void SetPlayerLabel(TKsmLabel& label, TScoreGridRules& grid, int playerId, QString& soundName, QString& lastName,
                    bool lastNameOnly);

// A county entry with its players, from the shared connection.
std::shared_ptr<TKsmTeamData> LoadCountyEntry(int entryId);

// The window of a set-up started with the wizard's test box ticked (start
// mode 1, or 5 against a recorded match): formatted, sides loaded, the
// starter asked, the match logged, the template or replay opponent started,
// shown. Null for any other start mode.
TfrmScore* StartScoreMatch(QMdiArea* area, const TKsmSetupGame& setup);
