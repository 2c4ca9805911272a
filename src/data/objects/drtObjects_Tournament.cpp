#include "data/objects/drtObjects_Tournament.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_Match.h"
#include "tournament/DrawSheet_Rules.h"

#include <algorithm>

namespace {
// The tables that hold rows of a tournament, by the column naming it; the
// tournament's own row goes last.
struct OwnedRows {
    const char* table;
    const char* column;
};
constexpr OwnedRows kTournamentRows[] = {
    {"Tourformat", "TournamentID"},
    {"Draw", "TournamentID"},
    {"WDFPoints", "TournamentID"},
    {"Tournament", "ID"},
};
} // namespace

// ---- TKsmTournaments ---------------------------------------------------------

int TKsmTournaments::DrawSize(int drawType) { return ::DrawSize(drawType); }

bool TKsmTournaments::Load(int id) {
    if (!KsmConnectionReady(FConnection, true)) return false;
    if (id <= 0) id = FId;
    KsmQuery q(FConnection);
    q.run(QStringLiteral("SELECT * FROM Tournament WHERE ID = ?"), {id});
    if (!q.next()) return false;
    FDescription = q.asString(QStringLiteral("Description"));
    FDrawType = q.asInt(QStringLiteral("DrawType"));
    FId = q.asInt(QStringLiteral("ID"));
    FName = q.asString(QStringLiteral("Name"));
    FPlayerType = q.asInt(QStringLiteral("PlayerType"));
    FMatchType = q.asInt(QStringLiteral("MatchType"));
    FTheDate = DbDateTimeValue(q.value(QStringLiteral("TheDate")));
    FGroups = q.asInt(QStringLiteral("Groups"));
    FSessions = q.asInt(QStringLiteral("Sessions"));
    if (FSessions == 0) FSessions = 1;
    if (FGroups == 0) {
        // One group per 32 places from 64 places on; an unknown draw size gets one.
        FGroups = std::max(1, DrawSize(FDrawType) / 32);
        ExecSql(FConnection, QStringLiteral("UPDATE Tournament SET Groups = ? WHERE ID = ?"), {FGroups, FId});
    }
    return true;
}

void TKsmTournaments::Delete(int id) {
    if (!KsmConnectionReady(FConnection, true)) return;
    if (id <= 0) id = FId;
    InTransaction(FConnection, [&] {
        for (const OwnedRows& r : kTournamentRows)
            ExecSql(FConnection,
                    QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QLatin1String(r.table), QLatin1String(r.column)),
                    {id});
    });
}

// ---- TKsmRoundRobin ----------------------------------------------------------

void TKsmRoundRobin::SetDefaults() {
    FPointPerLeg = false;
    FBestOfLegs = true;
    FPointsDraw = 1;
    FDrawType = 0;
    FGroups = 1;
    FStartFrom = 501;
    FMaxPlayers = 8;
    FTitle = QStringLiteral("Round Robin title...");
    FBestOf = 0;
    FPointsWin = 0;
    FModalResult = 0;
    FRounds = 1;
}

void TKsmRoundRobin::SetRounds(int value) { FRounds = std::clamp(value, 1, MaxRounds); }
