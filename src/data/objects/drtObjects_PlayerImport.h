#pragma once
// The players of another database file, read for the register's import
// grid. The file is never written: an upgraded temporary copy of it is read
// on a connection of its own and deleted afterwards.

#include "data/objects/drtObjects_Players.h"

#include <QList>
#include <QString>

// One player of the other file: what an import stores, and the name as the
// grid shows it.
struct TFilePlayer {
    TImportedPlayer Player;
    QString Shown;
};

enum class TPlayerFileRead {
    Read,          // rows filled (possibly none)
    NotKsm,        // not a ".ksm" file: ignored
    SameDatabase,  // the database the program has open
    Failed,        // could not be read (error set)
};

// The four orders of the "Import players from Ksm database" items (0 last,
// first; 1 first, last; 2 team, first, last; 3 team, last, first) and the
// name each shows: "%s, %s" (last, first) for 0 and 3, "%s %s" (first,
// last) for 1 and 2, followed by the player's suffix, so that players the
// file tells apart by it ("sen.", "jun.") are told apart in the list. A
// one-word name (stored with the placeholder first and last names) shows
// as it is stored.
QString FilePlayerShownName(int order, const TImportedPlayer& player);

// The players of every player type in `file`, in the order's sort, each
// with his team's name and short name. `currentDatabase` is the file the
// program has open (compared by canonical path).
TPlayerFileRead ReadPlayersOfFile(const QString& file, const QString& currentDatabase, int order,
                                  QList<TFilePlayer>& rows, QString* error = nullptr);
