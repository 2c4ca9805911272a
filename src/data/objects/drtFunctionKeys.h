#pragma once
// The score presets of the F-keys (table Fkeys): twelve without Shift and
// twelve with Shift, in ID order. The scoring windows take them by order;
// the preferences window shows and edits them by their FKey column.

#include <QSqlDatabase>
#include <QString>
#include <QList>
#include <array>

// The Keyvalue texts of the first twelve rows with Shift off into `plain`
// and of the first twelve with Shift on into `shifted`; rows beyond the
// twelfth are ignored, missing rows leave the preset empty. Throws DbError.
void LoadFunctionKeys(const QSqlDatabase& db, std::array<QString, 12>& plain, std::array<QString, 12>& shifted);

// One row of Fkeys as the preferences window shows it.
struct TFunctionKeyRow {
    int fkey = 0;  // virtual-key code, 112 (F1) .. 123 (F12)
    bool shift = false;
    QString value;  // the Keyvalue text (empty when NULL)
};

// Every row in ID order. Throws DbError.
QList<TFunctionKeyRow> ReadFunctionKeyRows(const QSqlDatabase& db);
// The Keyvalue of the first row (by ID) of the key and Shift state becomes
// `value`; false when the table has no such row. Throws DbError.
bool StoreFunctionKey(const QSqlDatabase& db, int fkey, bool shift, int value);
