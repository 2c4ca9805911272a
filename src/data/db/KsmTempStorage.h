#pragma once
// A connection's temporary storage kept in memory for the length of a long
// unit of work made of many savepoints (the match import, the full
// statistics rebuild).

#include <QSqlDatabase>

// Sets the connection's temporary storage to memory before its transaction
// begins (the engine takes the setting then) and puts the old setting back
// when it goes. A savepoint copies each page it changes that the unit
// changed before it; past a few pages the engine puts that copy in a
// temporary file, which it then writes at every savepoint for the rest of
// the unit: the longer the unit, the more pages each savepoint copies there.
// Left as it is when a transaction is already open (the engine refuses then)
// or when the connection uses memory already.
class TTempStorageInMemory {
public:
    explicit TTempStorageInMemory(const QSqlDatabase& db);
    ~TTempStorageInMemory();
    TTempStorageInMemory(const TTempStorageInMemory&) = delete;
    TTempStorageInMemory& operator=(const TTempStorageInMemory&) = delete;

private:
    QSqlDatabase m_db;
    int m_was = 0;
    bool m_set = false;
};
