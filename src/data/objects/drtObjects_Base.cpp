#include "data/objects/drtObjects_Base.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_ImportLookups.h"
#include "data/objects/drtObjects_Registry.h"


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

int FindIdByNameNoCase(const QSqlDatabase& db, const QString& table, const QString& column,
                       const QString& name) {
    if (TKsmImportLookups* l = TKsmImportLookups::Active(db)) return l->FindId(table, column, name);
    // Simple case folding keeps the number of characters, so only rows of
    // the same length (SQLite counts code points) can match.
    const qsizetype codePoints = name.toUcs4().size();
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID, %2 FROM %1 WHERE length(%2) = ? ORDER BY ID").arg(table, column),
          {QVariant::fromValue<qlonglong>(codePoints)});
    while (q.next())
        if (SameNameNoCase(q.asString(column), name)) return q.asInt(QStringLiteral("ID"));
    return 0;
}

void NoteNameAdded(const QSqlDatabase& db, const QString& table, const QString& column, int id,
                   const QString& name) {
    if (TKsmImportLookups* l = TKsmImportLookups::Active(db)) l->NameAdded(table, column, id, name);
}
