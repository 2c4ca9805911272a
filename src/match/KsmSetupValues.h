#pragma once
// The values of a match's set-up that the wizard decides and the start of a
// scoring window reads: format, sides, title, start mode and computer
// opponent. Plain values; the set-up object of the stores carries them.

#include <QString>

struct TSetupValues {
    bool FTwelveLegs = false;     // the legs value chosen is exactly 12
    int FAutoplayIndex = 0;       // template list index minus 1; -1 no computer opponent
    int FAutoplayTemplateId = 0;  // the chosen template's id; 0 none
    int FMatchType = 0;           // TMatchType order: 0 singles, 1 doubles, 2 team
    int FBestOfLegs = 0;          // per set, or per game in team formats
    int FStartMode = 0;           // 1 start the match, 5 play against a recorded match, 6 resume
    int FGameType = 0;            // TGameType order 0 to 7; 8 cricket
    int FStartScore = 0;
    int FBestOfSets = 0;          // county matches: the number of games
    int FPlayerType = 0;          // TPlayerType order
    QString FTitle;               // the match log title
    int FSide1Id = 0;             // player, pair or team entry id, by format
    int FSide2Id = 0;

    // Every number 0, no title.
    void ClearValues() { *this = TSetupValues(); }
};

// The wizard's last-used choices: item indexes and spin values of its
// controls, kept in the settings between runs.
struct TLastUsedValues {
    bool FPlayAll = false;  // the six-nations play-all box
    int FMatchType = 0;     // item of the match-type list
    int FPlayers = 1;       // item of the players-per-side list
    int FPlayerType = 0;    // item of the player-category list
    int FLegs = 0;          // legs spin
    int FSets = 0;          // sets spin
    int FGameType = 0;      // item of the game-type list
    int FStartFrom = 501;   // start-score spin
};
