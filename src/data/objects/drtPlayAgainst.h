#pragma once
// The recorded matches of another competition database that a user can play
// against: the singles matches of men to girls at a start score, their
// results and averages, each game of a county or super-league match as its
// own row, and the players of a chosen row. The other file is never
// written: callers read an upgraded copy (UpgradedCopyOf) on a connection
// of their own.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

struct TRecordedMatch {
    int id = 0;
    QString title;
    int gameType = 0;
    int legSetL = 0;
    int legSetR = 0;
};

// Newest first; empty when the file has no match log.
QList<TRecordedMatch> RecordedMatches(const QSqlDatabase& db, int startScore);
// Whether the list is split game by game when this match is at its top.
bool OffersSplit(const TRecordedMatch& first);

// One row of the list. Normal mode: the match, its sides' legs won (columns
// 4 and 5 refuse a side that won none). Split mode: one game of a county
// match, its two players (whole ids) and their legs won.
struct TRecordedMatchRow {
    int matchId = 0;
    QString title;
    QString result;
    QString averages;
    int legsLeft = 0;
    int legsRight = 0;
    int leftId = 0;
    int rightId = 0;
};

// The row of a match in normal mode; the averages come from its stored legs
// (points per dart of each side, "0.00" without darts).
TRecordedMatchRow NormalRow(const QSqlDatabase& db, const TRecordedMatch& match);
// The games of a county-type match; false when its left side has no players.
bool SplitRows(const QSqlDatabase& db, const TRecordedMatch& match, QList<TRecordedMatchRow>& rows);

// A player of the other database as the panel names him.
struct TRecordedPlayer {
    int id = 0;
    QString name;      // display name
    QString lastName;
};
// Normal mode: the two players of a singles match (their teams are found or
// added in the current database). Split mode: two players by id. False when
// either is missing.
bool MatchPlayers(const QSqlDatabase& db, int matchId, TRecordedPlayer& left, TRecordedPlayer& right);
bool PlayersById(const QSqlDatabase& db, int leftId, int rightId, TRecordedPlayer& left, TRecordedPlayer& right);
