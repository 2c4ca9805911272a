#include "data/objects/drtObjects_ImportLookups.h"

#include "data/db/KsmSql.h"

#include <algorithm>


namespace {
QHash<QString, TKsmImportLookups*>& activeLookups() {
    static thread_local QHash<QString, TKsmImportLookups*> a;
    return a;
}

QString nameKey(const QString& table, const QString& column) {
    return table.toLower() + QLatin1Char('.') + column.toLower();
}

void addEntry(std::map<qint64, int>& e, qint64 entry) { ++e[entry]; }

void removeEntry(std::map<qint64, int>& e, qint64 entry) {
    auto it = e.find(entry);
    if (it != e.end() && --it->second == 0) e.erase(it);
}
} // namespace

TKsmImportLookups::TKsmImportLookups(const QSqlDatabase& db) : m_db(db) {
    auto& a = activeLookups();
    if (!a.contains(db.connectionName())) {
        a.insert(db.connectionName(), this);
        m_active = true;
    }
}

TKsmImportLookups::~TKsmImportLookups() {
    if (m_active) activeLookups().remove(m_db.connectionName());
}

TKsmImportLookups* TKsmImportLookups::Active(const QSqlDatabase& db) {
    const auto& a = activeLookups();
    if (a.isEmpty()) return nullptr;
    return a.value(db.connectionName(), nullptr);
}

QString TKsmImportLookups::FoldedName(const QString& name) {
    // A name of plain ASCII folds to its lower case: one copy, no detour
    // through code points (most names of a large import are such).
    const auto* const begin = reinterpret_cast<const char16_t*>(name.constData());
    const char16_t* const end = begin + name.size();
    if (std::all_of(begin, end, [](char16_t c) { return c < 0x80; })) {
        QString folded(name.size(), Qt::Uninitialized);
        std::transform(begin, end, reinterpret_cast<char16_t*>(folded.data()),
                       [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; });
        return folded;
    }
    // Code point by code point, as QString::compare folds without case.
    QList<uint> points = name.toUcs4();
    for (uint& c : points) c = QChar::toCaseFolded(static_cast<char32_t>(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.constData()), points.size());
}

void TKsmImportLookups::NameIndex::Added(const QString& folded, int id) {
    auto found = m_ids.find(folded);
    if (found == m_ids.end()) m_ids.insert(folded, id);
    else if (*found > id) *found = id;
}

TKsmImportLookups::NameIndex& TKsmImportLookups::Names(const QString& table, const QString& column) {
    const QString key = nameKey(table, column);
    auto it = m_names.find(key);
    if (it != m_names.end()) return it->second;
    NameIndex index;
    KsmQuery q(m_db);
    q.run(QStringLiteral("SELECT ID, %2 FROM %1 WHERE %2 IS NOT NULL ORDER BY ID").arg(table, column));
    while (q.next()) {
        const QString folded = FoldedName(q.value(1).toString());
        if (!index.m_ids.contains(folded)) index.m_ids.insert(folded, q.value(0).toInt());  // the lowest id wins
    }
    return m_names.emplace(key, std::move(index)).first->second;
}

int TKsmImportLookups::FindId(const QString& table, const QString& column, const QString& name) {
    return Names(table, column).Find(FoldedName(name));
}

void TKsmImportLookups::NameAdded(const QString& table, const QString& column, int id, const QString& name) {
    auto it = m_names.find(nameKey(table, column));
    if (it == m_names.end()) return;  // read in full at its first lookup
    it->second.Added(FoldedName(name), id);
}

TKsmImportLookups::EntryTable& TKsmImportLookups::entries(const QString& table) {
    EntryTable& t = m_entries[table.toLower()];
    if (t.loaded) return t;
    KsmQuery q(m_db);
    q.run(QStringLiteral("SELECT PlayerType, Entry FROM %1 WHERE PlayerType IS NOT NULL AND Entry IS NOT NULL")
              .arg(table));
    while (q.next()) addEntry(t.byType[q.value(0).toInt()], q.value(1).toLongLong());
    // Stored rows have ids from 1: a row about to be stored (id 0) has no
    // number of its own to ask for, unless a row was put in under id 0 or
    // below.
    t.rowsBelowOne =
        ScalarSql(m_db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE ID <= 0)").arg(table), {}, 0).toInt() != 0;
    t.loaded = true;
    return t;
}

int TKsmImportLookups::NextEntry(int playerType, int rowId, const QString& table) {
    EntryTable& t = entries(table);
    // The row's own number stays; a row without one gets the next of its type.
    KsmQuery own(m_db);
    const bool exists = (rowId > 0 || t.rowsBelowOne) &&
                        own.run(QStringLiteral("SELECT Entry, PlayerType FROM %1 WHERE ID = ?").arg(table), {rowId})
                            .next();
    const QVariant ownEntry = exists ? own.value(0) : QVariant();
    const QVariant ownType = exists ? own.value(1) : QVariant();
    int result = 0;
    if (ownEntry.isValid() && !ownEntry.isNull() && ownEntry.toInt() != 0) {
        result = ownEntry.toInt();
    } else {
        const Entries& e = t.byType[playerType];
        const int next = e.empty() ? 1 : static_cast<int>(e.rbegin()->first + 1);
        result = next == 0 ? 1 : next;
    }
    // The caller stores the row with this type and number.
    if (exists && !ownEntry.isNull() && !ownType.isNull()) removeEntry(t.byType[ownType.toInt()], ownEntry.toLongLong());
    addEntry(t.byType[playerType], result);
    return result;
}
