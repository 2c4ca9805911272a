#pragma once
// What the match set-up wizard decided, carried to the routine that opens
// the scoring window, and the wizard's last-used choices kept in the
// settings. Values only: no database, no checks.

#include "match/KsmSetupValues.h"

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
    // The same ids whole, for any id: the replayed player (or side 1's
    // player with FAllMatches) and side 2's player with FAllMatches.
    int FOpponentId1 = 0;
    int FOpponentId2 = 0;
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

// A match's set-up as the wizard fills it: the values of TSetupValues and
// the recorded opponent of a "play against" match.
class TKsmSetupGame : public TSetupValues {
public:
    TKsmSetupGame() { Clear(); }

    TKsmMatchAgainst FMatchAgainst;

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
class TKsmLastUsed : public TLastUsedValues {
public:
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
