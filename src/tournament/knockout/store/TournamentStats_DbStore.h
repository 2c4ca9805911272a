#pragma once
// The reads of the tournament window's "Tournament stats" page: the stored
// knock-out tournaments for its combo box, and for one of them every played
// match of its draw with both sides' names, legs or sets won, average and
// the per-leg darts or per-set averages. It writes nothing.

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <vector>

// One line of the tournament combo box.
struct TStatsTournamentLine {
    QString Text;  // "Name - Description"
    int Id = 0;
};

// The tournaments by date (newest first) and name.
QList<TStatsTournamentLine> ReadStatsTournaments(const QSqlDatabase& db);

// The kinds of a tournament; all 0 when it is missing.
struct TStatsTournamentKinds {
    int MatchType = 0;
    int PlayerType = 0;
    int DrawType = 0;
};
TStatsTournamentKinds ReadStatsTournamentKinds(const QSqlDatabase& db, int tournamentId);

// The logged match kind (Matchlog.Matchtype: 0 singles, 1 every pairs kind,
// 2 team of four) that a tournament's match type plays; -1 for triples,
// which no match start logs.
int LoggedMatchKind(int tournamentMatchType);

// One side of a played match in draw order.
struct TStatsRow {
    int MatchId = 0;
    int MatchNum = 0;
    int PlayerId = 0;
    int GameType = 0;  // 0 leg play, else set play
    int Won = 0;       // legs (sets in set play) won
    double Ave = 0;    // points per dart over the side's legs
    QString Player;    // singles: the name; pairs: "Last/Last"; teams: the display name
};

// Every side of the tournament's logged matches of its player type, by
// match number with the upper side first.
std::vector<TStatsRow> ReadTournamentStats(const QSqlDatabase& db, int tournamentId,
                                           const TStatsTournamentKinds& kinds);

// One stored leg of a side: the darts used and the points left (0: the side won it).
struct TStatsLeg {
    int LegNum = 0;
    int DartsUsed = 0;
    int PointsLeft = 0;
};
std::vector<TStatsLeg> ReadStatsLegs(const QSqlDatabase& db, int matchId, int playerId);
