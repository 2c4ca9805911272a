#pragma once
// What the order-of-play window of a single-round group keeps: the row order
// (RRpos: line Line of group RRGroup shows Player v Opponent) and, per match,
// who throws first, board and time (Toss: Tossval 0 "N", 1 "L", 2 "R").
// A match is addressed by (round robin, group, Player, Opponent) with Player
// the first entrant of its row. Works on the shared connection; each save of
// several rows is stored whole or not at all. Database errors throw DbError.

#include "tournament/roundrobin/RRschedRules.h"

#include <QList>
#include <QString>
#include <optional>

// Board and time are TEXT(20): longer texts are cut to this length.
constexpr int RRBoardTimeLength = 20;

// The stored row order of a group, by line.
QList<TRRposEntry> LoadRowOrder(int rrId, int group);
// Writes every row's position, editing the row of each line or adding it.
void SaveRowOrder(int rrId, int group, const QList<TRRposEntry>& rows);

struct TTossRow {
    int Tossval = rtNone;
    QString Board;
    QString Time;
};
// The stored start, board and time of a match; none when nothing is stored.
std::optional<TTossRow> LoadToss(int rrId, int group, int player, int opponent);
// Each edits the match's Toss row or adds it.
void SaveTossValue(int rrId, int group, int player, int opponent, int tossval);
void SaveBoardTime(int rrId, int group, int player, int opponent, const QString& board, const QString& time);
// The start of every match row (bye rows and rows with an empty line skipped).
void SaveTossValues(int rrId, int group, const QList<TRRschedRow>& rows);
// Start, board and time of each match row from the store; rows with nothing
// stored keep theirs.
void LoadTossValues(int rrId, int group, QList<TRRschedRow>& rows);
