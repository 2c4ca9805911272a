#pragma once
// The lookups an import repeats for every line, answered from memory while
// the import runs, for a writer that reads a table whole because its file
// names most of it (the player file): the lowest id of each name (folded
// the way SameNameNoCase compares, so "MÜLLER" finds "Müller") and the
// entry numbers stored per player type. Each table is read once, at its
// first lookup; the writers report what they add, so the answers stay those
// the database would give. Other lookups, and every lookup outside an
// import, go to the database, which answers them through its indexes
// (FindIdByNameNoCase, NextEntryNumber).

class KsmNativeStatement;

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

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

    // Called after every kRowsPerTick rows a whole-table read takes in (the
    // names, the entry numbers, a writer's own read of the rows), so that
    // the import's bar moves while a national register is read.
    static constexpr int kRowsPerTick = 1024;
    void SetReadTick(std::function<void()> tick) { m_readTick = std::move(tick); }
    // One more row of a whole-table read taken in.
    void RowRead() {
        if (++m_rowsRead % kRowsPerTick == 0 && m_readTick) m_readTick();
    }

    // A row just inserted into `table`: a name index read already takes it.
    void NameAdded(const QString& table, const QString& column, int id, const QString& name);

    // NextEntryNumber for a row about to be stored with `playerType` and
    // the entry returned; the stored numbers follow that write. The first
    // call reads the table's numbers.
    int NextEntry(int playerType, int rowId, const QString& table);
    // The numbers of `table` are held here (read by NextEntry or EntryFor):
    // every number handed out for it must then come from here.
    bool HoldsEntries(const QString& table) const;
    // The same for a stored row whose type and entry the caller has read
    // (null for a row not stored): its own number while it keeps its type,
    // else the next of the type it takes.
    int EntryFor(const QString& table, int playerType, const QVariant& ownType, const QVariant& ownEntry);

    // The key two names share when SameNameNoCase finds them equal
    // (KsmNameKey).
    static QString FoldedName(QStringView name);

    // A statement of the lookups the database answers (FindIdByNameNoCase,
    // NextEntryNumber), prepared at its first use in the run: an import
    // asks them for every line, and each run through QtSql anew cost more
    // than the lookup itself. Throws DbError as its preparation does.
    KsmNativeStatement& Statement(const QString& sql);

    // One column's names, for a writer that looks up and adds a name for
    // every line: Find and Added on a name folded once. The names lie
    // end to end in one text and the index holds a slot of three numbers
    // each, so a national register's names are a few large blocks rather
    // than a small block each, and a name not yet stored is found missing
    // without reading another name.
    class NameIndex {
    public:
        // The lowest id of the folded name, or 0.
        int Find(QStringView folded) const;
        // A row of this id holds the folded name.
        void Added(QStringView folded, int id);
        // Where a name searched for is, or goes: a name added right after
        // its search (nothing else added between) takes its place without
        // a second search, which at a national register's size is a second
        // read from memory the processor's caches no longer hold.
        struct Place {
            size_t hash = 0;
            bool hashed = false;  // hash holds the name's
            qsizetype slot = -1;
            qsizetype used = -1;  // the names held at the search
        };
        int Find(QStringView folded, Place& place) const;
        // Starts reading the memory where the name's search begins, so that
        // a Find with the same place a little later, after other work, does
        // not wait for it.
        void Expect(QStringView folded, Place& place) const;
        void AddedAt(const Place& place, QStringView folded, int id);
        // Room for `more` names, so a large import does not grow the index
        // step by step.
        void Reserve(qsizetype more);
        // The names held.
        qsizetype Size() const { return m_used; }

    private:
        struct Slot {
            quint32 tag = 0;    // the name's hash, high half
            quint32 start = 0;  // where the name begins in m_text, plus 1 (0: an empty slot)
            qint32 id = 0;
        };
        qsizetype SlotOf(QStringView folded, size_t hash) const;
        void Fill(Slot& s, size_t hash, QStringView folded, int id);
        QStringView NameAt(const Slot& s) const;
        void Grow(qsizetype names);

        std::vector<Slot> m_slots;  // a power of two of them, at most half in use
        qsizetype m_used = 0;
        QString m_text;             // every name, each behind its length
    };
    // Read in full at its first call; the reference holds while these
    // lookups live.
    NameIndex& Names(const QString& table, const QString& column);
    // The register's players by name and suffix (PlayerIdentityKey), each
    // key with its lowest id; read in full at its first call. Only its
    // reader's writes are added to it: the player file's writer, which
    // tells namesakes apart by the suffix its lines carry.
    NameIndex& PlayerIdentities();

private:
    // The rows holding each entry number of one player type. The numbers a
    // large import hands out one above the other are kept as a run instead
    // of a node each.
    class Entries {
    public:
        bool Empty() const { return m_counts.empty() && !HasRun(); }
        qint64 Highest() const { return HasRun() ? m_runLast : m_counts.rbegin()->first; }
        void Add(qint64 entry);
        void Remove(qint64 entry);

    private:
        bool HasRun() const { return m_runLast >= m_runFirst; }
        void EndRun();

        std::map<qint64, int> m_counts;  // entry number -> rows holding it
        // One row each holds m_runFirst..m_runLast, all above m_counts.
        qint64 m_runFirst = 0, m_runLast = -1;
    };
    struct EntryTable {
        bool loaded = false;
        bool rowsBelowOne = false;  // a row of id 0 or below is stored
        QHash<int, Entries> byType;
    };
    EntryTable& entries(const QString& table);
    // The table the last lookup asked for, as it was named: an import asks
    // for the same one every line.
    QString m_lastEntryTable;
    EntryTable* m_lastEntries = nullptr;

    QSqlDatabase m_db;
    bool m_active = false;
    std::function<void()> m_readTick;
    qint64 m_rowsRead = 0;
    std::map<QString, std::unique_ptr<KsmNativeStatement>> m_statements;
    std::map<QString, NameIndex> m_names;  // "table.column" -> its names (a node map: references hold)
    std::unique_ptr<NameIndex> m_identities;
    QHash<QString, EntryTable> m_entries;        // table -> player type -> entries
};
