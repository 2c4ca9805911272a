#pragma once
// The stored legs (table SavedLegs): one row per side and leg, the snapshot
// of that side's score grid when the leg ended. This unit is the only one
// that writes or reads the table; the schema itself is the database
// layer's (drtDbTables, drtUpgrade). Readers of a whole stored leg (crash
// restore, replay, the match viewer and editor, import, reports) read it
// back here as a TBackupRec or as TStreamRec pairs.
//
// Every routine works on the connection it is given, joins a transaction
// that is already open and lets a DbError reach the caller.

#include "data/base/KsmProgress.h"
#include "match/ScGridTypes.h"
#include "platform/KsmLargeBlock.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

class KsmNativeStatement;

// Table and column names for the report queries that join SavedLegs with
// other tables and so stay beside their reports.
inline const QString kSavedLegsTable = QStringLiteral("SavedLegs");
inline const QString kSavedLegsTeamId = QStringLiteral("FTeamId");
inline const QString kSavedLegsGameType = QStringLiteral("FGameType");
inline const QString kSavedLegsSetsWon = QStringLiteral("FSetsWon");

// ---- whole rows ---------------------------------------------------------------

// Appends one row from a grid's snapshot, every column by name. FTonValue,
// FTonPlusValue and FMaxValue always store 100, 140 and 180; the pair's
// players are stored in the order they threw (FPairPlayer1 the leg's first
// visit), the team players and the player type of the record have no column.
void InsertSavedLeg(const QSqlDatabase& db, const TBackupRec& Rec);

// County-type leg rows (county, Super League, Celtic Cup singles) keep the
// meaning data/db/drtCountyLegRows.h gives them: the leg's own figures and
// the side's running match figures.
bool IsCountyRow(const TBackupRec& Rec);
// Rec, a county-type row about to be stored, gets the side's running match
// figures (FTotalPoints, FTotalDarts, FTons, FTonPlus, FMaximums,
// FHighestOutshot, FBestLeg) from the side's stored legs before Rec's and
// Rec's own leg figures, whatever the earlier rows' figure columns hold.
// Throws DbError.
void MakeRunningMatchFigures(const QSqlDatabase& db, TBackupRec& Rec);
// Row, a stored county-type row shown under its player's name, gets that
// player's own figures in place of the side's: his legs of the match up to
// Row's leg (his rows of Row's side in MatchRows, every stored row of the
// match) summed, his best checkout and his fewest darts in a won leg. Rows
// of other kinds are left as they are.
void ApplyCountyPlayerFigures(const QList<TBackupRec>& MatchRows, TBackupRec& Row);

// The stored side Side of leg LegNum of match MatchId into Rec (the first
// one stored when there are more); fields without a column keep their defaults.
// False, Rec reset, when there is no such row.
bool ReadSavedLeg(const QSqlDatabase& db, int MatchId, int LegNum, TScoreside Side, TBackupRec& Rec);

// Every stored row of a match, in leg order and within a leg the left side
// first, for the match sheets: GameType and MatchType are those of the first
// row (match type 3 read as doubles), SetsWon is kept only for games played
// in sets, PlayerName is the stored FPlayerName and TeamName the stored
// FCountry (the sheets put register names in where they need them).
QVector<TStreamRec> ReadMatchLegs(const QSqlDatabase& db, int MatchId);
// One row as a TStreamRec of a match of game type MatchGameType and match
// type MatchType: SetsWon only for games played in sets, PlayerName the
// stored FPlayerName, TeamName the stored FCountry.
TStreamRec StreamRecordOf(const TBackupRec& Row, TGameType MatchGameType, TMatchType MatchType);

// Every row of a match up to leg LastLeg (every leg when 0 or less), by leg
// number, side and id.
QList<TBackupRec> SavedLegsOfMatch(const QSqlDatabase& db, int MatchId, int LastLeg = 0);

// The first two rows by leg number, side and id: both sides of the first
// leg, left side first, unless that leg has one row only.
QList<TBackupRec> FirstLegSides(const QSqlDatabase& db, int MatchId);
// The first two rows by leg number downwards, then side and id: both sides
// of the last leg, left side first, unless that leg has one row only.
QList<TBackupRec> LatestSavedLegRows(const QSqlDatabase& db, int MatchId);
// The name the match's latest leg of the player stored for him
// (FPlayerName); empty when no leg of the match is his.
QString StoredPlayerNameOfMatch(const QSqlDatabase& db, int MatchId, int PlayerId);

// ---- figures of the stored legs ------------------------------------------------

// One stored side of one leg as the recounts walk them.
struct TSavedLegOutcome {
    qint64 Id = 0;
    int LegNum = 0;
    int Side = 0;     // FScoreside: 0 left, 1 right
    bool Won = false; // points left 0 (an empty column is no win)
    int SetsWon = 0;
    bool SetActive = false;
};
// Every row of a match by leg, side and id.
QList<TSavedLegOutcome> SavedLegOutcomes(const QSqlDatabase& db, int MatchId);

// One stored side of one leg with the sets won after it.
struct TSavedLegSets {
    int PlayerId = 0;
    int DartsUsed = 0;
    int TotalInLeg = 0;
    int PointsLeft = 0;
    int Sets = 0;
};
// Every row of a match by leg, side and id; Sets is the sum of the sets of
// every row of that leg (PointsLeft is not read).
QList<TSavedLegSets> SavedLegSetsOfMatch(const QSqlDatabase& db, int MatchId);
// The player's rows of a match by leg and id; Sets is the player's sets plus
// those of the first row of another player in that leg, PointsLeft 1 where
// it is empty.
QList<TSavedLegSets> SavedLegSetsOfPlayer(const QSqlDatabase& db, int MatchId, int PlayerId);

// The visit text of every leg of the player in a match, by leg number.
QStringList SavedLegGridTexts(const QSqlDatabase& db, int MatchId, int PlayerId);
// The players of a side's rows in a match, by leg and id.
QList<int> SavedLegPlayersOfTeam(const QSqlDatabase& db, int MatchId, int TeamId);

// Points and darts summed over the legs of one side.
struct TSavedLegSums {
    qint64 Points = 0;
    qint64 Darts = 0;
};
// The sums of each side of a match that has rows, left side first.
QList<TSavedLegSums> SavedLegSumsBySide(const QSqlDatabase& db, int MatchId);
// The sums of both sides of every match of `matchIds` (a SELECT of one
// column of match ids, made of constants and placeholders for `values`;
// every match when empty) whose stored legs are of exactly two sides, the
// lower side left, in the order of match ids. Read in one pass through the
// legs' (match, side) index; `progress` is told the id reached of the
// highest id stored.
struct TMatchSideSums {
    int MatchId = 0;
    TSavedLegSums Left, Right;
};
// A national federation's list is a block of megabytes: one piece (KsmLargeBlock.h).
using TMatchSideSumsList = std::vector<TMatchSideSums, ksm::LargeBlockAllocator<TMatchSideSums>>;
TMatchSideSumsList SavedLegSideSumsOfMatches(const QSqlDatabase& db, const QString& matchIds = QString(),
                                             const QVariantList& values = {}, const TKsmProgress& progress = {});
// The sums of `matchId` in such a list; null when it has none.
const TMatchSideSums* FindMatchSideSums(const TMatchSideSumsList& sums, int matchId);

// The statement (text) that gives, for every match of `matchIds` (a SELECT
// of one column of match ids, made of constants), the statistics row of each
// side of a match: both sides of the last stored leg (the first two rows
// by side and id) with columns MatchId, PlayerId, Points, Darts,
// LegsPlayed (the leg number), LegsWon (the legs the player finished in
// the match), Tons, TonPlus, Maxs, BestShot; an empty column gives 0, a row
// without a player counts the legs of player 0. By match id, left side first.
QString LastLegFiguresSql(const QString& matchIds);
// Legs each side won (points left 0).
void CountSavedLegsWonBySide(const QSqlDatabase& db, int MatchId, int& LegsLeft, int& LegsRight);
// Legs of the match the player won with no more darts than the other player
// of that leg, up to leg LastLeg (every leg when 0 or less).
int CountSavedLegsWonAgainstThrow(const QSqlDatabase& db, int MatchId, int PlayerId, int LastLeg);
// The same for a team side (team id, the other side of the leg), up to leg UpToLeg.
int CountTeamLegsWonAgainstThrow(const QSqlDatabase& db, int MatchId, int TeamId, int UpToLeg);
// Rows stored for the team.
int CountSavedLegsOfTeam(const QSqlDatabase& db, int TeamId);

// The match ids that have stored rows, in order (read through the match
// index), a range of ids at a time with `between` called after each (the
// caller's window painted: see ValueRanges).
QList<int> SavedLegMatchIds(const QSqlDatabase& db, const std::function<void()>& between = {});

// The most darts any stored leg of the match took; 0 without legs.
int MaxSavedLegDarts(const QSqlDatabase& db, int MatchId);

// ---- changes ----------------------------------------------------------------------

// Rewrites FTons, FTonPlus and FMaximums of every row as the running counts
// of its side in its match (visits of 100 to 139, 140 to 179 and 180 from
// the grid text, legs in order). Throws DbError.
void RecountVisitClasses(const QSqlDatabase& db);

// The running visit classes of one match after another, as the statistics
// rebuild walks the matches: its two statements are prepared once for the
// run, and only the figures the rebuild uses are read, by their place.
class TSavedLegsRecount {
public:
    explicit TSavedLegsRecount(const QSqlDatabase& db);
    ~TSavedLegsRecount();
    TSavedLegsRecount(const TSavedLegsRecount&) = delete;
    TSavedLegsRecount& operator=(const TSavedLegsRecount&) = delete;

    // The rows of the match in leg order (FLegNum, FScoreside, ID) with
    // FMatchId, FLegNum, FScoreside, FPlayerId, GridText, FPointsLeft,
    // FDartsUsed, FTotalInLeg, FHighestOutshot and FGameFormat as stored and
    // FTons, FTonPlus and FMaximums recounted as RecountVisitClasses counts
    // them; a row whose stored counts differ (or are empty) is written, the
    // others are left alone. Throws DbError.
    QList<TBackupRec> RecountMatch(int MatchId);

private:
    std::unique_ptr<KsmNativeStatement> m_read, m_write;
};

// Legs and sets won after the leg of one row.
void SetSavedLegCounts(const QSqlDatabase& db, qint64 Id, int LegsWon, int SetsWon);
// Turns every row of a match into one of a legs match of "best of" BestOfLegs
// (no set active, no sets, legs won 0).
void MakeSavedLegsLegPlay(const QSqlDatabase& db, int MatchId, int BestOfLegs);
// "Best of" BestOfLegs on every row of a match.
void SetSavedLegsBestOfLegs(const QSqlDatabase& db, int MatchId, int BestOfLegs);
// Every stored leg of the match becomes one of a set match of these best-ofs.
void MakeSavedLegsSetPlay(const QSqlDatabase& db, int MatchId, int BestOfLegs, int BestOfSets);
// Deletes the rows of leg LegNum and every later leg of a match.
void DeleteSavedLegsFrom(const QSqlDatabase& db, int MatchId, int LegNum);
// Deletes every row of a match, numbered or not.
void DeleteSavedLegsOfMatch(const QSqlDatabase& db, int MatchId);
// The exact stored copies (case counts) of a team name in FCountry and in
// FPlayerName get the new name and its length.
void RenameTeamInSavedLegs(const QSqlDatabase& db, const QString& OldName, const QString& NewName);
