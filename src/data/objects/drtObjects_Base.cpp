#include "data/objects/drtObjects_Base.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_ImportLookups.h"
#include "data/objects/drtObjects_Registry.h"

#include <optional>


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

// The rows of `column` whose name equals `name` but for case, lowest id
// first, among those stored without a key: read in C++ as the name reads.
// Simple case folding keeps the number of characters, so only rows of the
// same length (SQLite counts code points) can match. `below`: an id found
// already, so that only lower ones are asked for.
std::optional<int> firstUnkeyed(const QSqlDatabase& db, const QString& table, const QString& column,
                                const QString& name, const QString& keyless, std::optional<int> below) {
    const qsizetype codePoints = name.toUcs4().size();
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, %2 FROM %1 WHERE %3length(%2) = ? ORDER BY ID").arg(table, column, keyless),
          {QVariant::fromValue<qlonglong>(codePoints)});
    while (q.next()) {
        const int id = q.asInt(0);
        if (below && id >= *below) break;
        if (SameNameNoCase(q.asString(1), name)) return id;
    }
    return std::nullopt;
}

// The key of the row's name is kept beside it in these (NameKey).
bool hasNameKey(const QString& table, const QString& column) {
    return column.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0 &&
           (table.compare(QLatin1String("Players"), Qt::CaseInsensitive) == 0 ||
            table.compare(QLatin1String("Teams"), Qt::CaseInsensitive) == 0);
}

} // namespace

int FindIdByNameNoCase(const QSqlDatabase& db, const QString& table, const QString& column,
                       const QString& name) {
    if (hasNameKey(table, column)) {
        // Through the index of the keys: the register is not read, whatever
        // its size. A file not yet given the column (opened without its
        // upgrade) is read as below.
        std::optional<KsmQuery> keyed;
        try {
            keyed.emplace(db);
            keyed->run(QStringLiteral("SELECT ID FROM %1 WHERE NameKey = ? ORDER BY ID LIMIT 1").arg(table),
                       {KsmNameKey(name)});
        } catch (const DbError&) {
            keyed.reset();
        }
        if (keyed) {
            std::optional<int> found;
            if (keyed->next()) found = keyed->asInt(0);
            // Rows another program stored (or renamed) since the keys were
            // last made have none, nor have names stored as bytes or
            // numbers: they are compared as they read, few as they are (the
            // upgrade's index of the rows of these words holds them).
            if (const std::optional<int> unkeyed =
                    firstUnkeyed(db, table, column, name, QStringLiteral("NameKey IS NULL AND Name IS NOT NULL AND "),
                                 found))
                return *unkeyed;
            return found.value_or(0);
        }
    }
    return firstUnkeyed(db, table, column, name, QString(), std::nullopt).value_or(0);
}

void NoteNameAdded(const QSqlDatabase& db, const QString& table, const QString& column, int id,
                   const QString& name) {
    if (TKsmImportLookups* l = TKsmImportLookups::Active(db)) l->NameAdded(table, column, id, name);
}
