#pragma once
// The tournament side of the register: one tournament row with its group
// repair and its delete across the tables it owns, and the settings of a
// new round robin as its dialog leaves them.
//
// TKsmTournaments shows no connection messages: without an open connection
// its operations do nothing.

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// One row of table Tournament.
class TKsmTournaments {
public:
    explicit TKsmTournaments(const QSqlDatabase& db) : FConnection(db) {}

    QSqlDatabase FConnection;
    int FGroups = 0;    // repaired when stored as 0, see Load
    int FSessions = 0;  // a stored 0 reads as 1
    int FMatchType = 0;
    int FDrawType = 0;  // 0 to 8: 8, 16, 32 ... 2048 places (8 shifted left by it)
    int FPlayerType = 0;
    int FId = 0;
    QString FDescription;
    QString FName;
    QDateTime FTheDate;

    // Reads row `id` (0 or less: FId); without a row nothing changes. A
    // stored group count of 0 is repaired (1; a draw of 64 places or more
    // gets one group per 32 places) and written back. True when found.
    bool Load(int id);
    void SetId(int id) { FId = id; }
    void SetName(const QString& text) { FName = text; }
    void SetTheDate(const QDateTime& date) { FTheDate = date; }
    // Stores the row: updates row FId when it exists, else appends one and
    // takes its id. `date` is written only to a new row and only when valid
    // (a new row otherwise takes the database's now). A name above
    // MaxNameLength or a description above MaxDescriptionLength is refused
    // with DbError and nothing is written. Returns FId.
    int Save(const QDateTime& date = {});
    // Single-column changes of row FId, checked like Save; SaveDate takes
    // the date and stores it, DbError when it is not valid.
    void SaveName(const QString& name);
    void SaveDescription(const QString& description);
    void SaveDate(const QDateTime& date);
    static constexpr int MaxNameLength = 60;
    static constexpr int MaxDescriptionLength = 40;

    // Deletes the row of tournament `id` (0 or less: FId); the rows that
    // belong to it go with it through TTournamentDbStore::DeleteTournament.
    // Throws DbError when it fails.
    void Delete(int id);

    // Places of a draw type (8 shifted left by it); 0 outside 0 to 8.
    static int DrawSize(int drawType);

    // Links tournament `tournamentId` to WDF table `wdfId` (0 unlinks it);
    // false when there is no such tournament. Throws DbError.
    static bool SaveWdfTable(const QSqlDatabase& db, int tournamentId, int wdfId);
};

// The settings of a new round robin.
class TKsmRoundRobin {
public:
    static constexpr int MaxRounds = 8;

    TKsmRoundRobin() { SetDefaults(); }

    bool FPointPerLeg = false;  // "Point pr. leg won"
    bool FBestOfLegs = true;    // "Play best of" (else all legs are played)
    int FPointsDraw = 1;
    int FDrawType = 0;          // 0 singles, 1 pairs, 2 mixed pairs, 3 team of four
    int FGroups = 1;
    int FStartFrom = 501;
    int FMaxPlayers = 8;        // players per group
    QString FTitle;
    int FBestOf = 0;
    int FPointsWin = 0;
    int FModalResult = 0;       // how the dialog closed: 1 OK, 2 Cancel
    int FRounds = 1;            // 1 to 8

    void SetDefaults();
    void SetBestOf(int value) { FBestOf = value; }
    void SetBestOfLegs(bool value) { FBestOfLegs = value; }
    void SetGroups(int value) { FGroups = value; }
    void SetDrawType(int value) { FDrawType = value; }
    void SetModalResult(int value) { FModalResult = value; }
    void SetMaxPlayers(int value) { FMaxPlayers = value; }
    void SetPointPerLeg(bool value) { FPointPerLeg = value; }
    void SetPointsDraw(int value) { FPointsDraw = value; }
    void SetPointsWin(int value) { FPointsWin = value; }
    void SetTitle(const QString& value) { FTitle = value; }
    void SetStartFrom(int value) { FStartFrom = value; }
    // Kept within 1 to 8.
    void SetRounds(int value);
};
