#include "data/drtDb.h"

#include "data/KsmSql.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

QString BuildConnectionString(const QString& path) { return QStringLiteral("Data Source=%1;").arg(path); }

QString DataSourceFromConnectionString(const QString& connectionString) {
    QString collected;
    bool seen = false;
    for (QChar c : connectionString) {
        if (seen && c == QLatin1Char(';')) break;
        collected += c;
        if (collected.contains(QLatin1String("Source="))) {
            collected.clear();
            seen = true;
        }
    }
    return seen ? collected : QString();
}

bool TableExists(const QSqlDatabase& db, const QString& name) {
    if (!db.isValid() || !db.isOpen()) return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

bool ColumnExists(const QSqlDatabase& db, const QString& table, const QString& column) {
    if (!db.isValid() || !db.isOpen()) return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"));
    q.addBindValue(table);
    q.addBindValue(column);
    return q.exec() && q.next();
}

bool TableExistsInFile(const QString& connectionString, const QString& name) {
    const QString path = DataSourceFromConnectionString(connectionString);
    KsmConnection c(QStringLiteral("ksm_tableexists_") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString err;
    if (!c.open(path, &err)) throw DbError(err);
    const bool r = TableExists(c.database(), name);
    c.close();
    return r;
}
