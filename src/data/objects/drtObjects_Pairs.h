#pragma once
// Pairs of the register (table Pairs): two players, the pair's team and its
// totals for one match; load, save, lookup, the pair's name, and the pairs
// CSV file of the player register.

#include "data/objects/drtObjects_Players.h"

#include <QList>
#include <QString>

// One pair.
class TKsmPairs : public TKsmDbObject {
public:
    TKsmPairs();

    TKsmPlayer FPlayer1;  // Pairs.Player1
    TKsmPlayer FPlayer2;  // Pairs.Player2
    TTeam FTeam;          // FLoadId = TeamID, FName = TeamName, FDisplayName = DisplayName
    int FId = 0;          // 0 for a pair not yet stored
    int FPlayerType = 0;  // TPlayerType order
    bool FPaid = false;
    int FEntry = 0;       // entry number within the player type
    TKsmPlayerStats FStats;  // the pair's totals for one match
    int FLegsPlayerId = 0;   // the id the scoring windows store the pair's legs under; callers keep it

    void Clear();
    void SetConnection(const QSqlDatabase& db) override;
    // Player 1 for 0, player 2 for 1, null otherwise.
    TKsmPlayer* GetPlayer(int index);
    // Sets that player's id; with load the player is loaded quietly.
    void SetPlayerId(int index, int playerId, bool load);

    // Reads pair `id`; the stored player ids less `idOffset` are loaded (the
    // draw files keep their players 100000 higher). Without a row the pair
    // stays cleared and the result is false.
    bool Load(int id, int idOffset = 0);
    // Inserts or updates the row; a pair without an entry number gets the next one.
    bool Save();
    // The id of the pair (a, b), with eitherOrder also (b, a); 0 when none.
    // With load a found pair is loaded.
    int FindPair(int player1Id, int player2Id, bool eitherOrder, bool load);
    // The totals of both players in match `matchId`.
    void LoadMatchStats(int matchId);

    // The pair's name: style 0 "J.Smith/A.Brown", style 1 "Jo.Smith/Al.Brown",
    // any other "John Smith/Alan Brown". Empty unless both players have a
    // first and a last name.
    void NamesText(int style, QString& text) const;
    QString NamesText(int style) const;

    // Asks for a file ("Export pairs to CSV file") and writes the pairs of
    // `pairIds` to it. Returns the number of pairs written: 0 when the list
    // is empty, the dialog was cancelled or the file could not be written.
    // A pair that cannot be read is reported and left out.
    int ExportPairsCsv(const QString& defaultFileName, const QString& initialFolder, const QList<int>& pairIds,
                       int playerType, const TKsmProgress& progress = {});
    // The same into a file the caller chose.
    int ExportPairsCsvToFile(const QString& fileName, const QList<int>& pairIds, int playerType,
                             const TKsmProgress& progress = {});
    // Reads a pairs file into the register in one unit of work. Returns the
    // number of lines of the file; 0 when the file is missing, empty or not
    // a pairs file, or when `keep` refuses the import, which takes all of it
    // back. A line that cannot be read (a quote never closed, a control
    // character, text that does not decode, a player line of the wrong
    // shape or one outside a pair) imports nothing, nor does its pair; it is
    // named in the summary `keep` is asked about, and the lines after it are
    // read as usual. A pair is stored whole (team, players, pair) once its
    // second player line is read; one whose player lines stop short (the
    // next team line or the end of the file comes first) fails the same
    // way, named by its last line.
    int ImportPairsCsv(const QString& fileName, const TKsmProgress& progress = {},
                       const TKsmImportDecision& keep = {});

private:
    void writePairLines(QStringList& lines, int playerType) const;
    // Stores the player of a valid player line and returns his id; a
    // player of the register the line gives another type is counted.
    int importPlayerLine(const QStringList& fields, int& typeChanges);
};

// ---- Pairs rows written for the team entries and the team rename ------------
// The table's one writer: TKsmTeamData stores and deletes a pair through
// these, and a renamed team's cascade renames the pairs' copies here.

// A pair as a team entry stores it: its players into Player1, Player2 ...,
// its player type, team name and team id; the row's display name, entry
// number and paid flag stay as they are. Row `id` when it exists, else a
// new row. Returns the row id. Throws DbError.
int StorePairEntry(const QSqlDatabase& db, int id, const QList<int>& playerIds, int playerType,
                   const QString& teamName, int teamId);
// Deletes pair row `id`. Throws DbError.
void DeletePairRow(const QSqlDatabase& db, int id);
// Every pair whose stored team name is exactly `oldName` gets `newName`.
// Throws DbError.
void RenameTeamInPairs(const QSqlDatabase& db, const QString& oldName, const QString& newName);
