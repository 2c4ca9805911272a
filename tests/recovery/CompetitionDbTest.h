#pragma once
// A fresh competition database as the shared connection.

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "support/TestEnv.h"

class CompetitionDbTest : public KsmTestBase {
protected:
    QSqlDatabase db;
    void SetUp() override {
        KsmTestBase::SetUp();
        db = openSharedDatabase();
        CreateAllCompetitionTables(db);
    }
    void TearDown() override {
        db = QSqlDatabase();
        KsmTestBase::TearDown();
    }
};
