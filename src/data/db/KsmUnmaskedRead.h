#pragma once
// A database file read in place and never written, whether it is open
// (SQLite's signature) or closed (the masked signature): the engine reads it
// through a layer of its own that shows SQLite's signature where the file
// holds the masked one. A look into a file (its tables) then needs no copy
// of it: the file, the folder beside it and their times stay as they were,
// also where the folder is shared, full or read only.

#include <QString>
#include <QStringList>

// The names of the file's tables (those of the engine's own included), read
// only: no lock file, no journal, no byte of the file written. Throws DbError
// with the engine's words when the file cannot be read; `notDatabase` tells
// that it is no database at all.
QStringList ReadTableNamesInPlace(const QString& path, bool* notDatabase = nullptr);
