/*
 * Switches the connection's temp_store to memory and restores the value read before, but only if
 * the switch was made and succeeded.
 */
#include "data/db/KsmTempStorage.h"

#include <QSqlQuery>
#include <QVariant>

TTempStorageInMemory::TTempStorageInMemory(const QSqlDatabase& db) : m_db(db) {
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("PRAGMA temp_store")) || !q.next()) return;
    m_was = q.value(0).toInt();
    // Already in memory: m_set stays false.
    if (m_was == 2) return;
    m_set = QSqlQuery(m_db).exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
}

TTempStorageInMemory::~TTempStorageInMemory() {
    if (m_set) QSqlQuery(m_db).exec(QStringLiteral("PRAGMA temp_store=%1").arg(m_was));
}
