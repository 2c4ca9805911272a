/*
 * Gives each test a database handle with all tables created, and wraps the query class so that a
 * test can run SQL and check the result in one call. The reads build on each other: tableCount()
 * and lastId() go through count(), which goes through scalar().
 */
#include "support/KsmCompetitionDbTest.h"

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"

#include <QSqlRecord>

void KsmCompetitionDbTest::SetUp() {
    KsmTestBase::SetUp();
    db = openSharedDatabase();
    CreateAllCompetitionTables(db);
    prompts().clear();
}

void KsmCompetitionDbTest::TearDown() {
    // The handle is dropped before the base class tears down, as Qt wants no copy left when a
    // connection is removed.
    db = QSqlDatabase();
    KsmTestBase::TearDown();
}

QVariant KsmCompetitionDbTest::scalar(const QString& sql, const QVariantList& values, const QVariant& none) const {
    KsmQuery q(db);
    q.run(sql, values);
    // A NULL column still counts as a row, so `none` is not used for it.
    return q.next() ? q.value(0) : none;
}

int KsmCompetitionDbTest::count(const QString& sql, const QVariantList& values) const {
    return scalar(sql, values, 0).toInt();
}

int KsmCompetitionDbTest::tableCount(const QString& table) const {
    return count(QStringLiteral("SELECT COUNT(*) FROM ") + table);
}

QStringList KsmCompetitionDbTest::rows(const QString& sql, const QVariantList& values, QChar between) const {
    QStringList out;
    KsmQuery q(db);
    q.run(sql, values);
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.raw().record().count(); ++i) cols << q.value(i).toString();
        out << cols.join(between);
    }
    return out;
}

int KsmCompetitionDbTest::insert(const QString& sql, const QVariantList& values) const {
    KsmQuery q(db);
    q.run(sql, values);
    return static_cast<int>(q.lastInsertId());
}

int KsmCompetitionDbTest::lastId() const { return count(QStringLiteral("SELECT last_insert_rowid()")); }
