#pragma once
// A fresh competition database with a row writer for the draw list tests.

#include "recovery/CompetitionDbTest.h"

class DrawListDbTest : public CompetitionDbTest {
protected:
    int insert(const char* sql, const QVariantList& values = {}) {
        KsmQuery q(db);
        q.run(QString::fromUtf8(sql), values);
        return static_cast<int>(q.lastInsertId());
    }
};
