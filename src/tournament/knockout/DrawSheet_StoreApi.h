#pragma once
// What a draw's bracket reads outside itself, and what its draw-play owner
// writes. The bracket holds a reader only: the records behind an entry's
// text and the result of a played match. The Draw rows are written by the
// owner (TDrawPlayOwner) through the store, each change as one unit. The
// database implementation lives in tournament/knockout/store/.

#include "tournament/knockout/DrawSheet_Names.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One stored Draw row as a bracket is filled from it. Player holds the
// joined register record when the rows were read for a singles draw.
struct TDrawRow {
    int MatchNum = 0;
    bool Upper = true;  // Playerpos: the first, upper side of the box
    int PlayerId = 0;
    int LegsWon = 0;
    int MatchId = 0;
    QString Board;
    QString BTime;
    TPlayerRec Player;
};

// A stored draw as plain values: the tournament's size, groups, kinds and
// round formats, and every Draw row (by match, the upper side first).
struct TStoredDrawRows {
    int TournamentId = 0;
    QString Title;
    TDrawType DrawType = dr32;
    int Groups = 1;
    int Matchtype = 0;
    int Playertype = 0;
    TRoundFormats RoundFormats;
    std::vector<TDrawRow> Rows;
};

// A Draw row brought in from another database (a draw exchange file): the
// entry already mapped onto this database, no match and no toss of its own.
struct TImportedDrawRow {
    int MatchNum = 0;
    bool Upper = true;
    QVariant PlayerId;  // NULL for a side that holds only a board or time
    int LegsWon = 0;
    QString BTime;
    QString Board;
    QString TheDate;  // stored as given when not empty, else the database's now
    bool Paid = false;
};

// The last leg of a played match: the two sides' entry ids and the legs (or
// sets) each has won; all zero when nothing is stored.
struct TMatchResult {
    int IdA = 0, IdB = 0, WonA = 0, WonB = 0;
};

class TDrawEntryReader {
public:
    virtual ~TDrawEntryReader() = default;

    // ---- reads (false and a cleared record when the row is missing) ------------
    virtual bool LoadPlayerRec(int id, TPlayerRec& rec) = 0;
    virtual bool LoadPairName(int id, TPairNameData& pair) = 0;
    virtual bool LoadTripleName(int id, TTripleNameData& triple) = 0;
    virtual bool LoadFourPersTeam(int id, TFourPersTeamData& team) = 0;
    virtual TMatchResult ReadMatchResult(int matchId) = 0;
};

// One side of a stored box as it stands in the rows: its entry (0 none),
// legs and match id.
struct TStoredSide {
    int MatchNum = 0;
    bool Upper = true;
    int EntryId = 0;
    int Legs = 0;
    int MatchId = 0;
};

class TDrawSheetStore : public TDrawEntryReader {
public:
    // The stored sides of matches `matchNums` (by match, the upper side
    // first, then in the order stored), read inside the unit that changes
    // them; none when this store cannot read them back (nothing is checked).
    virtual std::optional<std::vector<TStoredSide>> LoadStoredSides(int tournamentId,
                                                                     const std::vector<int>& matchNums) {
        (void)tournamentId;
        (void)matchNums;
        return std::nullopt;
    }

    // The draw of `tournamentId` as stored now, read inside the unit that
    // changes it: what the draw's owner loads its bracket from and plans
    // every change on. None when this store cannot read a draw back; the
    // owner plans on the bracket it was given then.
    virtual std::optional<TStoredDrawRows> ReadStoredDraw(int tournamentId) {
        (void)tournamentId;
        return std::nullopt;
    }

    // Runs `work` as one unit: all it writes is stored, or nothing when it
    // throws (the error goes on to the caller). Joins a unit already open.
    virtual void InOneUnit(const std::function<void()>& work) = 0;

    // The records of these singles entries read in one pass for the rest
    // of the unit under way: a pool's "Add to draw" places up to 2,048
    // entries, each of which would read its own. Outside a unit it reads
    // nothing.
    virtual void ReadPlayersAhead(const std::vector<int>& ids) { (void)ids; }

    // ---- writes ---------------------------------------------------------------
    // A removal: a real entry's rows from match `index` on; a bye's row of
    // that one side only.
    virtual void DeleteDrawRows(int tournamentId, int entryId, int index, bool sideIsPlayer1) = 0;
    // Board and time into both rows of a match (a missing row is appended).
    virtual void StoreBoardAndTime(int tournamentId, int matchNum, const QString& board, const QString& time) = 0;
    // A played match assigned to a box: its id into both rows and each side's
    // legs by entry id, as one change.
    virtual void StoreAssignedMatch(int tournamentId, int matchNum, int matchId, const TMatchResult& result) = 0;
    // An entry placed on one side of a box: that side's row takes the entry
    // (with no legs when it held another one), or a row is appended.
    virtual void StorePlacedEntry(int tournamentId, int matchNum, bool upper, int playerId) = 0;
    // The legs of both sides of a match, each row found by its entry.
    virtual void StoreClickedLegs(int tournamentId, int matchNum, int playerId1, int legs1, int playerId2,
                                  int legs2) = 0;
    // A later match that a corrected result voids: both its rows lose their
    // legs and match id, and the row of `entryId` on side `upper` goes; with
    // a newEntryId that row stays for the new entry instead, keeping its
    // board and time.
    virtual void ClearMatchSide(int tournamentId, int matchNum, bool upper, int entryId, int newEntryId) = 0;
    // A started match: its id into both rows of match `matchNum`.
    virtual void StoreMatchId(int tournamentId, int matchNum, int matchId) = 0;
    // The board or the start time of match `matchNum` into both its rows
    // (upper first), each appended when missing.
    enum TMatchText { mtBoard, mtTime };
    virtual void StoreMatchText(int tournamentId, int matchNum, TMatchText column, const QString& text) = 0;
    // Every row of a tournament (later rounds, boards and times included).
    virtual void DeleteTournamentRows(int tournamentId) = 0;
    // The rows of an imported draw appended to tournament `tournamentId`,
    // each with no match and no toss; all or none. A store that cannot take
    // them refuses (throws).
    virtual void AppendImportedRows(int tournamentId, const std::vector<TImportedDrawRow>& rows);
    // A deleted match's rows that no draw's plan reached (a row outside its
    // draw's boxes, a tournament gone) let go of it and of their legs.
    virtual void ReleaseDeletedMatch(int matchId);

    // Whoever shows draw `tournamentId` is told of its change once the unit
    // open now commits (at once outside one; never after a rollback).
    // `origin` names who made it (the draw's owner); `boxes` the match
    // indices whose rows it wrote (empty: any of them).
    virtual void NoticeChanged(int tournamentId, const void* origin, const std::vector<int>& boxes) {
        (void)tournamentId;
        (void)origin;
        (void)boxes;
    }
};
