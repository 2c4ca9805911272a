#pragma once
// The lookups an import repeats for every line, answered from memory while
// the import runs: the lowest id of each name (folded the way
// SameNameNoCase compares, so "MÜLLER" finds "Müller") and the entry
// numbers stored per player type. Each table is read once, at its first
// lookup; the writers report what they add, so the answers stay those the
// database would give. Outside an import every lookup goes to the database.

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <map>

class TKsmImportLookups {
public:
    // Active on `db` until destroyed (a second one on the same connection
    // leaves the first in charge).
    explicit TKsmImportLookups(const QSqlDatabase& db);
    ~TKsmImportLookups();
    TKsmImportLookups(const TKsmImportLookups&) = delete;
    TKsmImportLookups& operator=(const TKsmImportLookups&) = delete;

    // The lookups of the connection's running import, or null.
    static TKsmImportLookups* Active(const QSqlDatabase& db);

    // The lowest id of a row of `table` whose `column` equals `name` but for
    // case, or 0.
    int FindId(const QString& table, const QString& column, const QString& name);
    // A row just inserted into `table`.
    void NameAdded(const QString& table, const QString& column, int id, const QString& name);

    // NextEntryNumber for a row about to be stored with `playerType` and
    // the entry returned; the stored numbers follow that write.
    int NextEntry(int playerType, int rowId, const QString& table);

    // The key two names share when SameNameNoCase finds them equal.
    static QString FoldedName(const QString& name);

    // One column's names, for a writer that looks up and adds a name for
    // every line: FindId and NameAdded on a name folded once.
    class NameIndex {
    public:
        int Find(const QString& folded) const { return m_ids.value(folded, 0); }
        void Added(const QString& folded, int id);
        // Room for `more` names, so a large import does not grow the index
        // step by step.
        void Reserve(qsizetype more) { m_ids.reserve(m_ids.size() + more); }

    private:
        friend class TKsmImportLookups;
        QHash<QString, int> m_ids;  // folded name -> lowest id
    };
    // Read in full at its first call; the reference holds while these
    // lookups live.
    NameIndex& Names(const QString& table, const QString& column);

private:
    using Entries = std::map<qint64, int>;  // entry number -> rows holding it
    struct EntryTable {
        bool loaded = false;
        bool rowsBelowOne = false;  // a row of id 0 or below is stored
        QHash<int, Entries> byType;
    };
    EntryTable& entries(const QString& table);

    QSqlDatabase m_db;
    bool m_active = false;
    std::map<QString, NameIndex> m_names;  // "table.column" -> its names (a node map: references hold)
    QHash<QString, EntryTable> m_entries;        // table -> player type -> entries
};
