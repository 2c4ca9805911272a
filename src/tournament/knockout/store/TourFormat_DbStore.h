#pragma once
// The round formats of a knock-out tournament (Tourformat): their one writer
// and reader. Kept apart from the tournament's other records so that the
// draw store reads a draw's formats without the tournament store, which
// itself goes through the draw store for the Draw rows.

#include "tournament/knockout/DrawSheet_Rules.h"

#include <QSqlDatabase>

// Replaces the format rows of formats.TournamentId with rows 1 to RowCount,
// all or nothing.
void SaveTourFormatRows(const QSqlDatabase& db, const TRoundFormats& formats);
// The stored formats, round 1 as row 1; empty (TournamentId 0) without rows.
TRoundFormats LoadTourFormatRows(const QSqlDatabase& db, int tournamentId);
