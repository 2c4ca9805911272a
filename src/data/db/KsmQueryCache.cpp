#include "data/db/KsmQueryCache.h"

#include <QHash>
#include <QSqlDriver>

namespace {
// Enough for every statement of a leg end, an import or a rebuild; the
// least recently used free one goes when a new one would exceed it.
constexpr int kMaxKept = 96;

struct Entry {
    std::shared_ptr<QSqlQuery> query;
    QString prepared;  // the query's own text once prepared (the driver may rewrite its marks)
    bool inUse = false;
    quint64 lastUse = 0;
};

struct ConnectionCache {
    const void* handle = nullptr;  // the engine's connection the statements belong to
    QHash<QString, Entry> entries;
};

struct Caches {
    QHash<QString, ConnectionCache> byConnection;
    quint64 tick = 0;
};

// Connections belong to the thread that made them, so each thread keeps its
// own. Never destroyed: statements must not be finalised after the SQL
// driver is gone at exit.
Caches& caches() {
    static thread_local Caches* c = new Caches;
    return *c;
}

const void* engineHandle(const QSqlDatabase& db) {
    const QSqlDriver* d = db.driver();
    if (!d) return nullptr;
    const QVariant h = d->handle();
    return h.isValid() && h.constData() ? *static_cast<const void* const*>(h.constData()) : nullptr;
}

QStringView firstWord(const QString& sql) {
    qsizetype b = 0;
    while (b < sql.size() && sql[b].isSpace()) ++b;
    qsizetype e = b;
    while (e < sql.size() && sql[e].isLetter()) ++e;
    return QStringView(sql).mid(b, e - b);
}

bool startsWithAny(const QString& sql, std::initializer_list<QLatin1String> words) {
    const QStringView w = firstWord(sql);
    for (QLatin1String k : words)
        if (w.compare(k, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Statements that change the schema, and pragmas, are run as they come:
// they are rare, and a kept one could outlive what it was prepared for.
bool keepable(const QString& sql) {
    return !ChangesSchema(sql) && !startsWithAny(sql, {QLatin1String("PRAGMA")});
}

std::shared_ptr<QSqlQuery> prepareFresh(const QSqlDatabase& db, const QString& sql, bool* prepared) {
    auto q = std::make_shared<QSqlQuery>(db);
    // Rows are read once, front to back: a scrollable result would keep a
    // copy of every row read (ten thousand matches for the match log).
    q->setForwardOnly(true);
    *prepared = q->prepare(sql);
    return q;
}

void evictOne(ConnectionCache& c) {
    auto victim = c.entries.end();
    for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
        if (!it->inUse && (victim == c.entries.end() || it->lastUse < victim->lastUse)) victim = it;
    if (victim != c.entries.end()) c.entries.erase(victim);
}
} // namespace

bool ChangesSchema(const QString& sql) {
    return startsWithAny(sql, {QLatin1String("CREATE"), QLatin1String("ALTER"), QLatin1String("DROP"),
                               QLatin1String("VACUUM"), QLatin1String("ATTACH"), QLatin1String("DETACH"),
                               QLatin1String("REINDEX")});
}

std::shared_ptr<QSqlQuery> AcquirePreparedQuery(const QSqlDatabase& db, const QString& sql, bool* cached,
                                                bool* prepared) {
    *cached = false;
    if (!keepable(sql)) return prepareFresh(db, sql, prepared);
    Caches& all = caches();
    ConnectionCache& c = all.byConnection[db.connectionName()];
    const void* handle = engineHandle(db);
    if (c.handle != handle) {
        // Another engine connection under the same name: its statements are gone.
        c.entries.clear();
        c.handle = handle;
    }
    auto it = c.entries.find(sql);
    if (it != c.entries.end()) {
        if (it->inUse) return prepareFresh(db, sql, prepared);
        it->inUse = true;
        it->lastUse = ++all.tick;
        *cached = true;
        *prepared = true;
        return it->query;
    }
    auto q = prepareFresh(db, sql, prepared);
    if (!*prepared) return q;
    if (c.entries.size() >= kMaxKept) evictOne(c);
    if (c.entries.size() < kMaxKept) {
        c.entries.insert(sql, Entry{q, q->lastQuery(), true, ++all.tick});
        *cached = true;
    }
    return q;
}

void ReleasePreparedQuery(const QString& connectionName, const QString& sql, const std::shared_ptr<QSqlQuery>& q) {
    if (!q) return;
    q->finish();
    Caches& all = caches();
    auto c = all.byConnection.find(connectionName);
    if (c == all.byConnection.end()) return;
    auto it = c->entries.find(sql);
    if (it == c->entries.end() || it->query != q) return;
    // A query prepared anew through raw() holds another statement now.
    if (q->lastQuery() != it->prepared) c->entries.erase(it);
    else it->inUse = false;
}

void ForgetPreparedQueries(const QString& connectionName) { caches().byConnection.remove(connectionName); }

int PreparedQueryCount(const QString& connectionName) {
    auto it = caches().byConnection.constFind(connectionName);
    return it == caches().byConnection.constEnd() ? 0 : static_cast<int>(it->entries.size());
}
