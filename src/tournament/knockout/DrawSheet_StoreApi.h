#pragma once
// What a draw sheet reads and writes outside itself: the records behind an
// entry's text, the result of a played match and the few Draw rows the sheet
// writes on its own. A typed result is not among them: the sheet's owner
// stores it with everything it changes, as one unit. The sheet holds one as its connection; without one it
// places texts it cannot read as empty and stores nothing. The database
// implementation lives in tournament/store/.

#include "tournament/knockout/DrawSheet_Names.h"

#include <QString>

// The last leg of a played match: the two sides' entry ids and the legs (or
// sets) each has won; all zero when nothing is stored.
struct TMatchResult {
    int IdA = 0, IdB = 0, WonA = 0, WonB = 0;
};

class TDrawSheetStore {
public:
    virtual ~TDrawSheetStore() = default;

    // ---- reads (false and a cleared record when the row is missing) ------------
    virtual bool LoadPlayerRec(int id, TPlayerRec& rec) = 0;
    virtual bool LoadPairName(int id, TPairNameData& pair) = 0;
    virtual bool LoadTripleName(int id, TTripleNameData& triple) = 0;
    virtual bool LoadFourPersTeam(int id, TFourPersTeamData& team) = 0;
    virtual TMatchResult ReadMatchResult(int matchId) = 0;

    // ---- writes ---------------------------------------------------------------
    // A removal: a real entry's rows from match `index` on; a bye's row of
    // that one side only.
    virtual void DeleteDrawRows(int tournamentId, int entryId, int index, bool sideIsPlayer1) = 0;
    // Board and time into both rows of a match (a missing row is appended).
    virtual void StoreBoardAndTime(int tournamentId, int matchNum, const QString& board, const QString& time) = 0;
    // A played match assigned to a box: its id into both rows and each side's
    // legs by entry id, as one change.
    virtual void AssignPlayedMatch(int tournamentId, int matchNum, int matchId, const TMatchResult& result) = 0;
};
