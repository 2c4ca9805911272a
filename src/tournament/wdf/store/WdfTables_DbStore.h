#pragma once
// The WDF ranking tables on a competition database: the tables (Wdf), their
// lines (WdfLines) with the point columns, and the links that tie a
// knock-out tournament (Tournament.WDFTable) or a round robin (Wdf.RRId with
// RoundRobin.WDFtype) to a table. Every change of several rows is one
// transaction.

#include "tournament/wdf/WdfPoints_Rules.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

struct TWdfTableRow {
    int Id = 0;
    QString Title;
    int Playertype = 0;  // TWdfTableKind
    int RRId = 0;
};

constexpr int WdfColumnCount = wcBonus + 1;

struct TWdfLineRow {
    int Team = 0;
    int Line = 0;
    std::array<int, WdfColumnCount> Points{};  // indexed by TWdfColumn
    int Value(TWdfColumn c) const { return Points[c]; }
};

class TWdfTablesDbStore {
public:
    explicit TWdfTablesDbStore(const QSqlDatabase& db);

    // ---- tables ---------------------------------------------------------------------
    // Newest first.
    std::vector<TWdfTableRow> LoadTables();
    std::optional<TWdfTableRow> LoadTable(int wdfId);
    // A new table; its id.
    int InsertTable(const QString& title, int kind);
    void RenameTable(int wdfId, const QString& title);
    // Only the Wdf row: the lines stay, and no other table reads them.
    void DeleteTable(int wdfId);
    // The first table that holds round robin `rrId`; 0 for none.
    int FindTableOfRoundRobin(int rrId);

    // ---- lines ----------------------------------------------------------------------
    // The lines in their stored order, renumbered 1..n and stored so.
    std::vector<TWdfLineRow> LoadLines(int wdfId);
    // One point column of the team's line; false (nothing written) without a line.
    bool SetLinePoints(int wdfId, int teamId, TWdfColumn column, int points);
    // The team's line, if any.
    std::optional<TWdfLineRow> LoadLine(int wdfId, int teamId);
    // The team onto line `line`: a new line, or the existing line taken over
    // with its points reset to 0. False for team 0 or line below 1.
    bool InsertLine(int wdfId, int teamId, int line);
    // Removes the team's line and moves the lines below it up one, so stored
    // numbers keep matching the grid rows.
    void RemoveLine(int wdfId, int teamId);
    // Countries (Teams with County 0) not yet in the table, by name: id, name.
    std::vector<std::pair<int, QString>> CandidateTeams(int wdfId);

    // ---- links ----------------------------------------------------------------------
    // Tournament.WDFTable of a knock-out tournament; 0 for none or no row.
    int TournamentTable(int tournamentId);
    // Links a tournament to a table; false when the tournament has no row.
    bool SetTournamentTable(int tournamentId, int wdfId);
    // RoundRobin.WDFtype; 0 for none or no row.
    int RoundRobinWdfType(int rrId);
    // Table `wdfId` holds round robin `rrId` (replacing any other) and the
    // round robin remembers its type, as one change.
    void AssignRoundRobin(int wdfId, int rrId, int wdfType);

private:
    QSqlDatabase m_db;
};
