#pragma once
// What the knock-out draw's player list and result list read of a
// tournament: the first-round rows with their opponents, the players of the
// draw in name order, and each player's (or pair's) place group for the
// placings. Read only; the Draw rows belong to the tournament store.

#include "tournament/lists/DrawPlaces_Rules.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// One Draw row of the first round with the other player of its match.
struct TDrawFirstRoundEntry {
    int MatchNum = 0;   // from 0
    int PlayerId = 0;
    int Opp = 0;        // kByeId = a bye; 0 when the match has no other row
    QString Board;
    QString BTime;
};

// One player listed (pairs draws list both players of every pair).
struct TDrawListPlayer {
    int Id = 0;
    QString Lastname;
    QString Firstname;
    int Entry = 0;
    QString Team;
};

// One line of the placings: name, team (pairs: the pair's display name),
// the number of the player's last match and the places of its group.
struct TDrawResultEntry {
    QString Name;
    QString Team;
    int MatchNum = 0;
    TPlaceGroup Group;
};

// The first-round rows (MatchNum below drawSize / 2), by match number.
QList<TDrawFirstRoundEntry> ReadDrawFirstRound(const QSqlDatabase& db, int tournamentId, int drawSize);
// The players of the first round by last and first name without case,
// then by id; Pairs lists both players of every pair once each.
QList<TDrawListPlayer> ReadDrawListPlayers(const QSqlDatabase& db, int tournamentId, int drawSize, bool Pairs);
// Every player (pair) of the draw placed by the round of its last box
// (DrawPlacings, the draw's size read with the tournament), best place
// first; byes and ids of no player (pair) left out.
QList<TDrawResultEntry> ReadDrawResults(const QSqlDatabase& db, int tournamentId, bool Pairs);
