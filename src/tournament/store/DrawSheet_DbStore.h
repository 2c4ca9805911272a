#pragma once
// The draw sheet's reads and writes on a competition database: the player,
// pair, triple and team-of-four records behind entry texts, the result of a
// played match from its saved legs, and the Draw rows the sheet writes on
// its own (removal, legs of a score-cell click, board and time, a played
// match assigned). Each multi-row write is one transaction that joins one
// the caller has opened.

#include "tournament/DrawSheet_StoreApi.h"

#include <QSqlDatabase>

class TDrawSheetDbStore : public TDrawSheetStore {
public:
    explicit TDrawSheetDbStore(const QSqlDatabase& db);

    bool LoadPlayerRec(int id, TPlayerRec& rec) override;
    bool LoadPairName(int id, TPairNameData& pair) override;
    bool LoadTripleName(int id, TTripleNameData& triple) override;
    bool LoadFourPersTeam(int id, TFourPersTeamData& team) override;
    TMatchResult ReadMatchResult(int matchId) override;

    void DeleteDrawRows(int tournamentId, int entryId, int index, bool sideIsPlayer1) override;
    void StoreClickedLegs(int tournamentId, int matchNum, int playerId1, int legs1, int playerId2,
                          int legs2) override;
    void StoreBoardAndTime(int tournamentId, int matchNum, const QString& board, const QString& time) override;
    void AssignPlayedMatch(int tournamentId, int matchNum, int matchId, const TMatchResult& result) override;

private:
    QSqlDatabase m_db;
};
