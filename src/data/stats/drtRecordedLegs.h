#pragma once
// The won legs the replay opponent throws back, read from the stored legs
// (SavedLegs) of another database file on a connection of its own.

#include "match/autoplaybig.h"

#include <QString>

// Which stored legs to replay: the legs won from the full start score,
// of one match (matchId > 0) or of every match at start score `startScore`,
// thrown by anyone (allPlayers), by one player (playerId), or by either of a
// pair of players (pair: playerId and secondPlayerId, either may be 0).
struct TRecordedLegsQuery {
    int matchId = 0;
    bool pair = false;
    bool allPlayers = false;
    int startScore = 501;
    int playerId = 0;
    int secondPlayerId = 0;
};

// The legs found, in leg order, each with its visit scores and the player's
// name. False when the file cannot be opened or read (with the reason in
// `error`).
bool ReadRecordedLegs(const QString& databasePath, const TRecordedLegsQuery& q, TArrLegs& legs,
                      QString* error = nullptr);

// The legs found replace the opponent's and are shuffled. True when at least
// one was found; false (the opponent's legs as they were) when none was or
// the file cannot be read.
bool LoadRecordedLegs(TAutobase& opponent, const QString& databasePath, const TRecordedLegsQuery& q);
