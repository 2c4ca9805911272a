/*
 * Holds in memory what a running import would otherwise ask the database for again and again:
 * prepared statements, the ids of names, and the entry numbers taken within each player type. An
 * object registers itself under its connection's name, and code that knows just the connection
 * reaches it through Active. Names and numbers are read in full at their first use and not read
 * again, so each row stored afterwards has to be reported, or be given its number here, to keep
 * them true.
 */
#include "data/objects/drtObjects_ImportLookups.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtPlayerIdentity.h"

#include <algorithm>


namespace {
QHash<QString, TKsmImportLookups*>& activeLookups() {
    // One registry per thread, so an import is found just from the thread that created it. The
    // pointers are not owned; the destructor takes them out.
    static thread_local QHash<QString, TKsmImportLookups*> a;
    return a;
}

QString nameKey(const QString& table, const QString& column) {
    return table.toLower() + QLatin1Char('.') + column.toLower();
}

} // namespace

TKsmImportLookups::TKsmImportLookups(const QSqlDatabase& db) : m_db(db) {
    auto& a = activeLookups();
    // A second object on the same connection stays unregistered: the first one goes on answering,
    // and m_active keeps the second's destructor from removing the first's registration.
    if (!a.contains(db.connectionName())) {
        a.insert(db.connectionName(), this);
        m_active = true;
    }
}

TKsmImportLookups::~TKsmImportLookups() {
    if (m_active) activeLookups().remove(m_db.connectionName());
}

KsmNativeStatement& TKsmImportLookups::Statement(const QString& sql) {
    auto it = m_statements.find(sql);
    // The statement is built before anything is inserted, so SQL that fails to prepare throws and
    // leaves no entry behind. Callers with the same text share one statement, and a new query on
    // it ends the earlier caller's reading.
    if (it == m_statements.end()) it = m_statements.emplace(sql, std::make_unique<KsmNativeStatement>(m_db, sql)).first;
    return *it->second;
}

TKsmImportLookups* TKsmImportLookups::Active(const QSqlDatabase& db) {
    const auto& a = activeLookups();
    if (a.isEmpty()) return nullptr;
    return a.value(db.connectionName(), nullptr);
}

QString TKsmImportLookups::FoldedName(QStringView name) { return KsmNameKey(name); }

// ---- names -------------------------------------------------------------------------

QStringView TKsmImportLookups::NameIndex::NameAt(const Slot& s) const {
    // Slot.start is the offset plus one, as 0 marks a free slot. The length takes two characters,
    // high half first: 70000 is stored as 1 and 4464. The returned view points into m_text and
    // does not outlive its next growth.
    const qsizetype start = qsizetype(s.start) - 1;
    const qsizetype length = qsizetype(m_text.at(start).unicode()) << 16 | m_text.at(start + 1).unicode();
    return QStringView(m_text).mid(start + 2, length);
}

// Returns the slot holding the name, or the free slot where it belongs. The mask needs a table
// size that is a power of two, and the search ends because Grow keeps at least half the slots
// free. The tag, the hash's upper half, spares most text comparisons; the table must not be empty.
qsizetype TKsmImportLookups::NameIndex::SlotOf(QStringView folded, size_t hash) const {
    const size_t mask = m_slots.size() - 1;
    const quint32 tag = quint32(quint64(hash) >> 32);
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.start == 0 || (s.tag == tag && NameAt(s) == folded)) return qsizetype(i);
    }
}

int TKsmImportLookups::NameIndex::Find(QStringView folded) const {
    Place place;
    return Find(folded, place);
}

// Hashes ahead of Find and asks the processor to fetch the slot meanwhile; the result of the
// search does not depend on it.
void TKsmImportLookups::NameIndex::Expect(QStringView folded, Place& place) const {
    place.hash = qHash(folded, QHashSeed::globalSeed());
    place.hashed = true;
    if (!m_slots.empty()) __builtin_prefetch(&m_slots[place.hash & (m_slots.size() - 1)]);
}

int TKsmImportLookups::NameIndex::Find(QStringView folded, Place& place) const {
    // A hash left by Expect is taken as it is, so a Place must be used with one and the same name.
    if (!place.hashed) place.hash = qHash(folded, QHashSeed::globalSeed());
    place.hashed = true;
    place.slot = -1;
    place.used = m_used;
    if (m_slots.empty()) return 0;
    place.slot = SlotOf(folded, place.hash);
    const Slot& s = m_slots[size_t(place.slot)];
    return s.start == 0 ? 0 : s.id;
}

void TKsmImportLookups::NameIndex::Added(QStringView folded, int id) {
    // Grows first, since growing moves the slots and a slot found earlier would be the wrong one.
    Grow(m_used + 1);
    const size_t hash = qHash(folded, QHashSeed::globalSeed());
    Fill(m_slots[size_t(SlotOf(folded, hash))], hash, folded, id);
}

void TKsmImportLookups::NameIndex::AddedAt(const Place& place, QStringView folded, int id) {
    // A name added since the search may have taken the place, and a table
    // about to grow moves every name: then the place no longer holds.
    if (place.slot < 0 || place.used != m_used || m_slots.size() < size_t(m_used + 1) * 2) {
        Added(folded, id);
        return;
    }
    Fill(m_slots[size_t(place.slot)], place.hash, folded, id);
}

void TKsmImportLookups::NameIndex::Fill(Slot& s, size_t hash, QStringView folded, int id) {
    if (s.start != 0) {
        if (s.id > id) s.id = id;  // the lowest id wins
        return;
    }
    // Each name is stored behind its length (two characters).
    s.tag = quint32(quint64(hash) >> 32);
    // In an empty text "smith" gets start 1 and takes seven characters with its length, so the
    // next name gets start 8.
    s.start = quint32(m_text.size() + 1);
    s.id = id;
    m_text += QChar(char16_t(quint32(folded.size()) >> 16));
    m_text += QChar(char16_t(folded.size() & 0xFFFF));
    m_text += folded;
    ++m_used;
}

void TKsmImportLookups::NameIndex::Reserve(qsizetype more) {
    Grow(m_used + more);
    m_text.reserve(m_text.size() + more * 24);
}

void TKsmImportLookups::NameIndex::Grow(qsizetype names) {
    // Doubles from 64 until there are two slots per name, so 33 names give 128; it does not
    // shrink.
    size_t size = m_slots.empty() ? 64 : m_slots.size();
    while (size < size_t(names) * 2) size *= 2;
    if (size == m_slots.size()) return;
    std::vector<Slot> old(size);
    old.swap(m_slots);
    const size_t mask = size - 1;
    for (const Slot& s : old) {
        if (s.start == 0) continue;
        // The slot keeps just the upper half of the hash, so the place has to be hashed anew from
        // the name. The names differ from each other, so the first free slot will do.
        size_t i = qHash(NameAt(s), QHashSeed::globalSeed()) & mask;
        while (m_slots[i].start != 0) i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

TKsmImportLookups::NameIndex& TKsmImportLookups::Names(const QString& table, const QString& column) {
    const QString key = nameKey(table, column);
    auto it = m_names.find(key);
    if (it != m_names.end()) return it->second;
    // Filled apart and moved in once complete, so a read that throws leaves no half-filled index
    // to be taken for a full one.
    NameIndex index;
    KsmNativeStatement q(m_db, QStringLiteral("SELECT ID, %2 FROM %1 WHERE %2 IS NOT NULL ORDER BY ID").arg(table, column));
    q.query();
    while (q.next()) {
        index.Added(FoldedName(q.textView(1)), int(q.integer(0)));
        RowRead();
    }
    return m_names.emplace(key, std::move(index)).first->second;
}

// Keyed by Name and Suf together, and built at its first use; NameAdded does not enter new players
// here.
TKsmImportLookups::NameIndex& TKsmImportLookups::PlayerIdentities() {
    if (m_identities) return *m_identities;
    auto index = std::make_unique<NameIndex>();
    KsmNativeStatement q(m_db, QStringLiteral("SELECT ID, Name, Suf FROM Players WHERE Name IS NOT NULL ORDER BY ID"));
    q.query();
    while (q.next()) {
        index->Added(PlayerIdentityKey(q.textView(1), q.textView(2)), int(q.integer(0)));
        RowRead();
    }
    m_identities = std::move(index);
    return *m_identities;
}

void TKsmImportLookups::NameAdded(const QString& table, const QString& column, int id, const QString& name) {
    auto it = m_names.find(nameKey(table, column));
    if (it == m_names.end()) return;  // read in full at its first lookup
    it->second.Added(FoldedName(name), id);
}

bool TKsmImportLookups::HoldsEntries(const QString& table) const {
    const auto it = m_entries.constFind(table.toLower());
    // The record is made before its rows are read, so finding it is not enough.
    return it != m_entries.constEnd() && it->loaded;
}

TKsmImportLookups::EntryTable& TKsmImportLookups::entries(const QString& table) {
    if (m_lastEntries && table == m_lastEntryTable) return *m_lastEntries;
    EntryTable& t = m_entries[table.toLower()];
    // A table added may move the others: only the last one asked for is kept.
    m_lastEntryTable = table;
    m_lastEntries = &t;
    if (t.loaded) return t;
    KsmNativeStatement q(
        m_db, QStringLiteral("SELECT PlayerType, Entry FROM %1 WHERE PlayerType IS NOT NULL AND Entry IS NOT NULL").arg(table));
    q.query();
    while (q.next()) {
        t.byType[q.value(0).toInt()].Add(q.value(1).toLongLong());
        RowRead();
    }
    // Stored rows have ids from 1: a row about to be stored (id 0) has no
    // number of its own to ask for, unless a row was put in under id 0 or
    // below.
    t.rowsBelowOne =
        ScalarSql(m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE ID <= 0)").arg(table), {}, 0).toInt() != 0;
    t.loaded = true;
    return t;
}

int TKsmImportLookups::NextEntry(int playerType, int rowId, const QString& table) {
    const EntryTable& t = entries(table);
    KsmQuery own(m_db);
    // A new row with id 0 skips the query; a row that is not found passes null values and is
    // numbered like a new one.
    const bool exists = (rowId > 0 || t.rowsBelowOne) &&
                        own.run(QStringLiteral("SELECT Entry, PlayerType FROM %1 WHERE ID = ?").arg(table), {rowId})
                            .next();
    return EntryFor(table, playerType, exists ? own.value(1) : QVariant(), exists ? own.value(0) : QVariant());
}

// With 1, 2 and 5 held in type 2, a new row gets 6; gaps are not filled. A row moving from number
// 2 of type 2 to an empty type 3 gets 1 there, and its 2 is given up. The number is recorded at
// once, so asking twice for one new row uses up two.
int TKsmImportLookups::EntryFor(const QString& table, int playerType, const QVariant& ownType,
                                const QVariant& ownEntry) {
    EntryTable& t = entries(table);
    // The row's own number stays while it keeps its player type: numbers
    // count within a type, and another type's number may be taken there.
    const bool keeps = !ownEntry.isNull() && ownEntry.toInt() != 0 && !ownType.isNull() &&
                       ownType.toInt() == playerType;
    int result = 0;
    if (keeps) {
        result = ownEntry.toInt();
    } else {
        const Entries& e = t.byType[playerType];
        const int next = e.Empty() ? 1 : static_cast<int>(e.Highest() + 1);
        // A highest number of -1 would give 0, which counts above as having no number.
        result = next == 0 ? 1 : next;
    }
    // The caller stores the row with this type and number; a row that keeps
    // both changes nothing of the numbers held.
    if (keeps && ownEntry.toLongLong() == result) return result;
    if (!ownEntry.isNull() && !ownType.isNull()) t.byType[ownType.toInt()].Remove(ownEntry.toLongLong());
    t.byType[playerType].Add(result);
    return result;
}

// ---- entry numbers ----------------------------------------------------------------

void TKsmImportLookups::Entries::Add(qint64 entry) {
    // Consecutive numbers are held as a range instead of map entries: with 5 the highest in the
    // map, adding 6, 7 and 8 opens a run and extends it twice.
    if (HasRun() && entry == m_runLast + 1) {
        ++m_runLast;
        return;
    }
    // A run opens only above the map's highest number, which EndRun relies on to append.
    if (!HasRun() && (m_counts.empty() || entry > m_counts.rbegin()->first)) {
        m_runFirst = m_runLast = entry;
        return;
    }
    EndRun();
    ++m_counts[entry];
}

void TKsmImportLookups::Entries::Remove(qint64 entry) {
    // A run cannot show a gap, so it goes into the map first. An entry whose count falls to 0 is
    // erased, so the map's last key is a number still held; a number not held is ignored.
    EndRun();
    auto it = m_counts.find(entry);
    if (it != m_counts.end() && --it->second == 0) m_counts.erase(it);
}

void TKsmImportLookups::Entries::EndRun() {
    if (!HasRun()) return;
    // In order, each after the last: the map appends them at its end.
    for (qint64 e = m_runFirst; e <= m_runLast; ++e) m_counts.emplace_hint(m_counts.end(), e, 1);
    m_runFirst = 0;
    m_runLast = -1;
}
