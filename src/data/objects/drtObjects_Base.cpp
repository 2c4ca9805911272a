#include "data/objects/drtObjects_Base.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_ImportLookups.h"
#include "data/objects/drtObjects_Registry.h"

#include <optional>



TKsmRowReader::TKsmRowReader(const QSqlDatabase& db, const QString& sql)
    : m_row(std::make_unique<KsmNativeStatement>(db, sql)) {}

TKsmRowReader::~TKsmRowReader() = default;

bool TKsmRowReader::Read(int id, const std::function<void(const KsmNativeStatement&)>& convert) {
    KsmNativeStatement& q = m_row->query({id});
    if (!q.next()) return false;
    convert(q);
    while (q.next()) {
    }
    return true;
}

bool TKsmRowReader::ReadOnce(const QSqlDatabase& db, const QString& sql, int id,
                             const std::function<void(const KsmQuery&)>& convert) {
    KsmQuery q(db);
    q.run(sql, {id});
    if (!q.next()) return false;
    convert(q);
    return true;
}

bool KsmConnectionReady(const QSqlDatabase& db, bool quiet) {
    if (!db.isValid()) {
        if (!quiet) ShowErrorDialog(QStringLiteral("Connection not assigned !"));
        return false;
    }
    if (!db.isOpen()) {
        if (!quiet) ShowErrorDialog(QStringLiteral("Connection not connected !"));
        return false;
    }
    return true;
}

void KsmErrorBox(const QString& text, ksm::WindowHandle owner) {
    if (owner != 0)
        ErrorMessageBox(text, QStringLiteral("Kestrum"), owner);
    else
        ShowErrorDialog(text);
}

bool SameNameNoCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

namespace {

// The lowest id of a row of `table` whose `column` equals `name` but for
// case, read in C++ as the name reads (`where`: which rows). Simple case
// folding keeps the number of characters, so only rows of the same length
// (SQLite counts code points) can match.
int firstOfTheName(const QSqlDatabase& db, const QString& table, const QString& column, const QString& name) {
    const qsizetype codePoints = name.toUcs4().size();
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, %2 FROM %1 WHERE length(%2) = ? ORDER BY ID").arg(table, column),
          {QVariant::fromValue<qlonglong>(codePoints)});
    while (q.next())
        if (SameNameNoCase(q.asString(1), name)) return q.asInt(0);
    return 0;
}

// The key of the row's name is kept beside it in these (NameKey).
bool hasNameKey(const QString& table, const QString& column) {
    return column.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 &&
           (table.compare(QLatin1String("Players"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("Teams"), Qt::CaseInsensitive) == 0);
}

} // namespace

// The first row of `q` (id, 0 for a row found by its key or 1 for one
// without a key, its name) that holds the name: a row found by its key does.
// The rows are read to their end, so that a statement kept for the next
// lookup holds no read open meanwhile.
template <class Query>
int firstHolding(Query& q, const QString& name) {
    std::optional<int> found;
    while (q.next())
        if (!found && (q.value(1).toInt() == 0 || SameNameNoCase(q.value(2).toString(), name)))
            found = q.value(0).toInt();
    return found.value_or(0);
}

int FindIdByNameNoCase(const QSqlDatabase& db, const QString& table, const QString& column,
                       const QString& name) {
    if (!hasNameKey(table, column)) return firstOfTheName(db, table, column, name);
    // In one statement, by id: the lowest row of the name's key (through
    // the index of the keys, the register is not read, whatever its size),
    // and the rows without a key of the name's length. Rows another program
    // stored (or renamed) since the keys were last made have none, nor have
    // names stored as bytes or numbers: they are compared as they read, few
    // as they are (the upgrade's index of the rows of these words holds
    // them). A running import asks through the statement it keeps.
    const QString sql = QStringLiteral("SELECT ID, 0, NULL FROM (SELECT ID FROM %1 WHERE NameKey = ? ORDER BY ID LIMIT 1) "
                                       "UNION ALL SELECT ID, 1, Name FROM %1 "
                                       "WHERE NameKey IS NULL AND Name IS NOT NULL AND length(Name) = ? ORDER BY 1")
                            .arg(table);
    const QVariantList values{KsmNameKey(name), QVariant::fromValue<qlonglong>(name.toUcs4().size())};
    if (TKsmImportLookups* l = TKsmImportLookups::Active(db)) {
        KsmNativeStatement* q = nullptr;
        try {
            q = &l->Statement(sql);
        } catch (const DbError&) {
            // A file not yet given the key (opened without its upgrade).
            return firstOfTheName(db, table, column, name);
        }
        return firstHolding(q->query(values), name);
    }
    KsmQuery q(db);
    try {
        q.prepare(sql);
    } catch (const DbError&) {
        return firstOfTheName(db, table, column, name);
    }
    for (const QVariant& v : values) q.bind(v);
    return firstHolding(q.exec(), name);
}

void NoteNameAdded(const QSqlDatabase& db, const QString& table, const QString& column, int id,
                   const QString& name) {
    if (TKsmImportLookups* l = TKsmImportLookups::Active(db)) l->NameAdded(table, column, id, name);
}
