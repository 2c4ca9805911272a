#pragma once
// A knock-out tournament's records on a competition database: its round
// formats (Tourformat), the ranking points of its places (WDFPoints), and
// creating or editing a tournament as one change together with its row
// (TKsmTournaments owns the Tournament row, TDrawSheetDbStore the Draw rows).

#include "data/objects/drtObjects_Tournament.h"
#include "tournament/knockout/TournamentRecords_Rules.h"

#include <QSqlDatabase>

#include <array>
#include <vector>

// Points of the ranking places; element n - 1 is place n (Winner first).
using TRankingPoints = std::array<int, MaxRankingPlaces>;

// A side of a first-round box filled when the draw is created (its byes).
struct TDrawPlacement {
    int MatchNum = 0;
    bool Upper = true;
    int PlayerId = 0;
};

class TTournamentDbStore {
public:
    explicit TTournamentDbStore(const QSqlDatabase& db);

    // Replaces the format rows of formats.TournamentId with rows 1 to RowCount.
    void SaveTourFormat(const TRoundFormats& formats);
    // The stored formats, round 1 as row 1; empty (TournamentId 0) without rows.
    TRoundFormats LoadTourFormat(int tournamentId);
    // The formats of the finals sheet (see FinalsRoundFormats); empty without rows.
    TRoundFormats LoadFinalsFormat(int tournamentId);

    // Inserts or updates one row per ranking place of the draw type.
    void SaveRankingPoints(int tournamentId, int drawType, const TRankingPoints& points);
    // Each place's stored points; 0 for a place without a row or beyond the draw.
    TRankingPoints LoadRankingPoints(int tournamentId, int drawType);

    // A new tournament: its row (tournament.FId set), ranking points, round
    // formats (tournament id set) and the Draw rows of the placements, all or
    // nothing. A stored date is written when valid. Returns the new id.
    int CreateTournament(TKsmTournaments& tournament, TRoundFormats formats, const TRankingPoints& points,
                         const std::vector<TDrawPlacement>& placements, const QDateTime& date = {});
    // An edited tournament: its row, formats and ranking points, all or nothing.
    void UpdateTournament(TKsmTournaments& tournament, TRoundFormats formats, const TRankingPoints& points);
    // A tournament with every row that belongs to it, all or nothing, each
    // table through the store that writes it: its round formats and ranking
    // points here, its Draw rows by the draw store, its own row by
    // TKsmTournaments.
    void DeleteTournament(int tournamentId);
    // A new date for the tournament's list line.
    void RedateTournament(TKsmTournaments& tournament, const QDateTime& date);

private:
    QSqlDatabase m_db;
};
