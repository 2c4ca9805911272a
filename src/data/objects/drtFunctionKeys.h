#pragma once
// The score presets of the F-keys (table Fkeys): twelve without Shift and
// twelve with Shift, in ID order; the FKey column is not used.

#include <QSqlDatabase>
#include <QString>
#include <array>

// The Keyvalue texts of the first twelve rows with Shift off into `plain`
// and of the first twelve with Shift on into `shifted`; rows beyond the
// twelfth are ignored, missing rows leave the preset empty. Throws DbError.
void LoadFunctionKeys(const QSqlDatabase& db, std::array<QString, 12>& plain, std::array<QString, 12>& shifted);
