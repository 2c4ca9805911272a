#pragma once
// A fresh competition database (every table, made by the program's own create
// path) as the shared connection, an empty prompter record, and the reads a
// test checks stored rows with. Values always go in as bound parameters.

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "support/TestEnv.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

class KsmCompetitionDbTest : public KsmTestBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // The first column of the first row, or `none` when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {}, const QVariant& none = {}) const;
    // scalar() as a number (0 when there is no row): a COUNT(*), a MAX(ID).
    int count(const QString& sql, const QVariantList& values = {}) const;
    // The number of rows of a table.
    int tableCount(const QString& table) const;
    // Every row of the result, its columns as text joined by `between`.
    QStringList rows(const QString& sql, const QVariantList& values = {}, QChar between = QLatin1Char(' ')) const;
    // Runs one insert; answers the id of its row.
    int insert(const QString& sql, const QVariantList& values = {}) const;
    // The id of the row the connection inserted last.
    int lastId() const;

    QSqlDatabase db;
};
