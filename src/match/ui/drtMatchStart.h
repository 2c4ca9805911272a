#pragma once
// Opening an X01 scoring window for a new match: from the wizard's set-up,
// and for a round-robin fixture. Each formats both grids, loads the sides,
// asks who starts, logs the match and shows the format line.

#include <QString>

class QMdiArea;
class TAutoplay;
class TAutoplayer;
class TfrmMain;
class TScoreGridRules;
class TKsmSetupGame;

// The window of a set-up started with "Start the match" (the sides, title,
// starter question, match log row and the template opponent). Shown; null
// only when no window could be made.
TfrmMain* StartX01Match(QMdiArea* area, const TKsmSetupGame& setup);

// Mode 5: the replay opponent of a new window loads the won legs of the
// recorded match (or of every player) and goes through a leg file, then
// plays the right side; without legs "Autoplay stopped. No records in
// selected match." and the match goes on without it. True when it plays.
bool PrepareReplay(TfrmMain& w, const TKsmSetupGame& setup);
// The replay opponent of a mode-5 start takes the right grid from the
// score-list opponent and loads the recorded legs the set-up names; its
// title is the two names joined by "-" unless the set-up gives one.
// Without legs "Autoplay stopped. No records in selected match.", the grid
// goes back to the score-list opponent and the result is false.
bool LoadReplayOpponent(TAutoplay& list, TAutoplayer& replay, TScoreGridRules* grid, const TKsmSetupGame& setup,
                        const QString& leftName, const QString& rightName);

// A round-robin fixture as its windows hand it over.
struct TFixtureStart {
    int side1Id = 0;
    int side2Id = 0;
    int bestOfLegs = 0;
    int bestOfSets = 0;
    int playerType = 0;
    int kind = 0;        // 0 singles; 1, 2, 3 pairs; 4 team of four
    int startScore = 501;
    int whoStarts = 0;   // 0 ask, 1 left side, any other the right side
    int drawTournamentId = 0;  // a knock-out draw's match: the draw (its title below)
    QString drawTitle;
};
// Opens the scoring window of a fixture; returns the new match id, and the
// window through `window` when asked.
int StartTournamentMatch(QMdiArea* area, const TFixtureStart& fixture, TfrmMain** window = nullptr);
// Opens the scoring window of a knock-out draw match (whoStarts is not
// read): a set match when sets are given, else a leg match, never premier
// league; "Who starts the match ?" is always asked, and leg play offers the
// tie-break button by Settings\Tiebreaklegs. Returns the new match id.
int StartKnockoutMatch(QMdiArea* area, const TFixtureStart& match, TfrmMain** window = nullptr);

