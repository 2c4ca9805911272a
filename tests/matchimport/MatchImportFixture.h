#pragma once
// Matches played into "source.ksm", then the shared connection moved to a
// fresh "target.ksm" with the same tables, and small counting helpers.

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/stats/MatchImport_Store.h"
#include "support/KsmPlayedMatches.h"

#include <memory>

namespace matchimport {

inline int Count(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {}) {
    return ScalarSql(db, sql, values, 0).toInt();
}

inline QList<int> Ints(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values = {}) {
    QList<int> out;
    KsmQuery q(db);
    q.run(sql, values);
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

inline QStringList Strings(const QSqlDatabase& db, const QString& sql,
                           std::initializer_list<QVariant> values = {}) {
    QStringList out;
    KsmQuery q(db);
    q.run(sql, values);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

inline int PlayerIdByName(const QSqlDatabase& db, const QString& name) {
    return Count(db, QStringLiteral("SELECT ID FROM Players WHERE UPPER(Name) = UPPER(?)"), {name});
}

class MatchImportTest : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        CreateAllCompetitionTables(openSharedDatabase(QStringLiteral("source.ksm")));
    }
    void TearDown() override {
        source.reset();
        target = QSqlDatabase();
        KsmTestBase::TearDown();
    }
    // Closes the source and opens the target; the source is read through
    // its upgraded copy from then on.
    void SwitchToTarget() {
        closeSharedDatabase();
        sourcePath = tempPath(QStringLiteral("source.ksm"));
        sourceBytes = ReadFileBytes(sourcePath);
        target = openSharedDatabase(QStringLiteral("target.ksm"));
        CreateAllCompetitionTables(target);
        source = std::make_unique<TMatchImportSource>();
        QString error;
        ASSERT_TRUE(source->Open(sourcePath, &error)) << error.toStdString();
    }
    QSqlDatabase src() const { return source->Database(); }

    QString sourcePath;
    QByteArray sourceBytes;
    QSqlDatabase target;
    std::unique_ptr<TMatchImportSource> source;
};

} // namespace matchimport
