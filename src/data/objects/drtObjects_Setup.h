#pragma once
// What the match set-up wizard decided, carried to the routine that opens
// the scoring window, and the wizard's last-used choices kept in the
// settings. Values only: no database, no checks.

#include <QString>

// The recorded match or player the computer replays in a "play against" match.
class TKsmMatchAgainst {
public:
    TKsmMatchAgainst() { Clear(); }

    // Each game of a county or super-league match stood as its own row of
    // the wizard's list; FOpponentId then holds both sides' player ids.
    bool FAllMatches = false;
    // The replayed player's id; with FAllMatches side 1's id in the low 16
    // bits and side 2's in the high 16 bits.
    int FOpponentId = 0;
    int FSide = 0;  // 0 none, 1 side 1, 2 side 2, 3 both sides, 4 all players of the database
    int FMatchId = 0;
    QString FConnectionString;  // the database holding the recorded match
    QString FOpponentName;

    void Clear();
    void SetConnectionString(const QString& value) { FConnectionString = value; }
    void SetAllMatches(bool value) { FAllMatches = value; }
    void SetSide(int value) { FSide = value; }
    void SetMatchId(int value) { FMatchId = value; }
    void SetOpponentName(const QString& value) { FOpponentName = value; }
    void SetOpponentId(int value) { FOpponentId = value; }

    // Both sides' player ids in one FOpponentId. False, with nothing
    // changed, for an id outside 0 to 65535.
    bool SetOpponentIds(int side1Id, int side2Id);
    int Side1OpponentId() const;  // the low 16 bits
    int Side2OpponentId() const;  // the high 16 bits
};

// A match's set-up as the wizard fills it.
class TKsmSetupGame {
public:
    TKsmSetupGame() { Clear(); }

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
    TKsmMatchAgainst FMatchAgainst;
    int FSide1Id = 0;             // player, pair or team entry id, by format
    int FSide2Id = 0;

    static constexpr int StartMatch = 1;
    static constexpr int StartPlayAgainst = 5;
    static constexpr int StartResume = 6;

    void Clear();
    void SetAutoplayIndex(int value) { FAutoplayIndex = value; }
    void SetAutoplayTemplateId(int value) { FAutoplayTemplateId = value; }
    void SetBestOfLegs(int value) { FBestOfLegs = value; }
    void SetBestOfSets(int value) { FBestOfSets = value; }
    void SetStartScore(int value) { FStartScore = value; }
    void SetGameType(int value) { FGameType = value; }
    void SetTwelveLegs(bool value) { FTwelveLegs = value; }
    void SetTitle(const QString& value) { FTitle = value; }
    void SetMatchType(int value) { FMatchType = value; }
    void SetStartMode(int value) { FStartMode = value; }
    void SetSide1Id(int value) { FSide1Id = value; }
    void SetSide2Id(int value) { FSide2Id = value; }
    void SetPlayerType(int value) { FPlayerType = value; }
};

// The wizard's last-used choices (section "MatchWiz" of "Software\Ksm").
class TKsmLastUsed {
public:
    bool FPlayAll = false;  // cfPlayAll
    int FMatchType = 0;     // cfMatchtype: item of the match-type list
    int FPlayers = 1;       // cfPlayers: item of the players-per-side list
    int FPlayerType = 0;    // cfPlayertype
    int FLegs = 0;          // cfLegs
    int FSets = 0;          // cfSets
    int FGameType = 0;      // cfGameType
    int FStartFrom = 501;   // cfStartFrom

    // Reads the eight values; a missing or unreadable one gives its default.
    void Load(const QString& keyPath, const QString& section);
    void Save(const QString& keyPath, const QString& section) const;

    void SetGameType(int value) { FGameType = value; }
    void SetLegs(int value) { FLegs = value; }
    void SetMatchType(int value) { FMatchType = value; }
    void SetPlayAll(bool value) { FPlayAll = value; }
    void SetPlayers(int value) { FPlayers = value; }
    void SetPlayerType(int value) { FPlayerType = value; }
    void SetSets(int value) { FSets = value; }
    void SetStartFrom(int value) { FStartFrom = value; }
};
