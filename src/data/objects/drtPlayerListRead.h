#pragma once
// The register's player list read with its progress: the lines of
// FillPlayersFiltered (drtLists.h), the same rows in the same order, with
// the caller's bar moved all along. The rows are read in the table's order
// and put in the list's order here (drtPlayerListOrder.h): the engine's sort
// of a national register held the program for a second before its first
// row.

#include "data/base/KsmProgress.h"
#include "data/objects/drtObjects_List.h"

#include <QString>
#include <QVariantList>

// The statement of TKsmList::FillPlayers's rows, without their order: every
// column of the player with wholePlayers, else those of his line, type and
// team. False when a filter is out of range.
bool PlayerListStatement(int playerFilter, int searchField, const QString& searchText, int teamFilter,
                         bool wholePlayers, QString& sql, QVariantList& values);

// TKsmList::FillPlayers (small item objects) on `db`, with progress.
void ReadPlayerList(const QSqlDatabase& db, KsmSmallPlayerItems& items, int playerFilter, int searchField,
                    const QString& searchText, int teamFilter, const TKsmProgress& progress);
// FillPlayersFiltered on the shared connection, with progress.
void ReadPlayersFiltered(KsmSmallPlayerItems& items, int searchField, int listPosition, const QString& searchText,
                         int teamFilter, const TKsmProgress& progress);
