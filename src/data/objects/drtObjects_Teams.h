#pragma once
// Teams and countries (table Teams), and the entries of the team tables:
// county teams, triples, teams of four or five, pairs, each with up to 13
// players, its team and its totals for one match.

#include "data/objects/drtObjects_Base.h"

#include <QString>
#include <array>
#include <memory>

class KsmNativeStatement;
class TKsmPlayer;
class TKsmPlayerStats;
class TTeamWriter;

// One row of table Teams.
class TTeam : public TKsmDbObject {
public:
    TTeam();

    QString FName;        // Teams.Name; also the TeamName of an entry or pair
    QString FDisplayName; // display name of an entry or pair
    QString FShortName;   // Teams.ShortName
    int FId = 0;          // the Teams.Id last found or stored
    int FLoadId = 0;      // the id Load reads
    int FCounty = 0;      // 0 team or country, 1 county, 2 super-league club
    int FDiv = 0;         // division (index of the division list)
    int FKind = 0;        // a kind number callers keep with the team

    void Clear();
    // By id (FLoadId) or by name (FName, any case), as TTeamReader reads,
    // through the connection's cache of statements. False, with nothing
    // changed, when there is no such row.
    bool Load(bool byName = false);
    // Finds (id > 0: by id; else by name, any case) or creates the row and
    // writes name, short name and division; a new row also gets FCounty.
    // Returns the row id, 0 on failure. With reload the object is loaded from it.
    int Save(int id, const QString& name, const QString& shortName, bool reload = false,
             ksm::WindowHandle owner = 0);
    // Deletes the row unless a player or a team entry uses it.
    bool Delete(int id, bool quiet = false);
    // Carries a new name (FName) into the stored legs and entries that hold
    // the old name of row `id` as text. Run before the new name is saved.
    int RenameCascade(int id);
    // The rename cascade and the save of the new name, stored together or not at all.
    int SaveRenamed(int id, const QString& name, const QString& shortName, bool reload = false,
                    ksm::WindowHandle owner = 0);

    // The find-or-create of the player import: a row of that name (any case)
    // gets the name and, when one is given, the short name, and keeps its
    // division and county class; a new row gets division and class 0.
    // Returns the row id; the object is loaded from it.
    int SaveFromImport(const QString& name, const QString& shortName);

    // The Id of the team of that name (any case), or 0. Throws DbError.
    static int FindIdByName(const QSqlDatabase& db, const QString& name);

    // ---- the table's single-row writes, for the other stores (the player
    // import, the team dialog's save); each throws DbError.
    // A new row; its id.
    static int InsertRow(const QSqlDatabase& db, const QString& name, const QString& shortName, int county = 0,
                         int division = 0);
    // Row `id`'s name and, unless `shortName` is empty, its short name.
    static void StoreNames(const QSqlDatabase& db, int id, const QString& name, const QString& shortName = {});
    // Row `id`'s class (Teams.County: 0 team or country, 1 county, 2 club).
    static void StoreKind(const QSqlDatabase& db, int id, int county);

private:
    friend class TTeamWriter;
    // Save's find-or-create inside the caller's unit of work, its statements
    // run through `writer` when one is given; `inserted` tells a new row.
    int writeRow(int id, const QString& name, const QString& shortName, TTeamWriter* writer, bool& inserted);
};

// Teams rows read as TTeam::Load reads them (the same column list and
// conversion), on a statement prepared once and kept while the reader lives
// (TKsmRowReader): for a run that reads many.
class TTeamReader {
public:
    // Prepares the read on the open connection `db`; throws DbError.
    explicit TTeamReader(const QSqlDatabase& db);

    // Row `id` into `team` (name, short name, id and load id, county class,
    // division); false, `team` unchanged, when there is no such row. Throws
    // DbError.
    bool Read(int id, TTeam& team);

private:
    TKsmRowReader m_row;
};

// The team saves of a run that stores many (the match import), as
// TTeam::Save(0, name, shortName, true) makes them, with the same columns,
// on statements prepared once and kept while the writer lives. They run
// inside the caller's unit of work (no savepoint of their own: the caller
// takes back its whole unit), and a row just inserted is not read back, as
// its values are those written.
class TTeamWriter {
public:
    // Prepares the statements on the open connection `db`; throws DbError.
    explicit TTeamWriter(const QSqlDatabase& db);
    ~TTeamWriter();
    TTeamWriter(const TTeamWriter&) = delete;
    TTeamWriter& operator=(const TTeamWriter&) = delete;

    // The row of `name` (any case) gets name, short name and `team`'s
    // division, or a new row is made with its county class too; `team`
    // then holds the row as Load reads it. Returns the row id; 0, nothing
    // written, for a blank name. Throws DbError.
    int Save(TTeam& team, const QString& name, const QString& shortName);

private:
    friend class TTeam;
    QSqlDatabase m_db;
    std::unique_ptr<KsmNativeStatement> m_insert, m_update;
    TTeamReader m_read;
};

enum TTeamTableKind : unsigned char {
    ttCountyTeam = 0,
    ttTriples = 1,
    ttFourPersTeam = 2,
    ttCountyTeamNoDiv = 3,
    ttPairs = 4,
};

// The table of a kind: "CountyTeam", "Triples", "FourPersTeam", "Pairs".
QString TeamTableName(TTeamTableKind kind);

// One entry of a team table with up to 13 players.
class TKsmTeamData : public TKsmDbObject {
public:
    static constexpr int MaxPlayers = 13;

    TKsmTeamData();
    ~TKsmTeamData() override;
    TKsmTeamData(const TKsmTeamData&) = delete;
    TKsmTeamData& operator=(const TKsmTeamData&) = delete;

    int FCount = 0;                                               // players in use (0 to 13)
    std::array<std::unique_ptr<TKsmPlayer>, MaxPlayers> FPlayers; // index 0 is player 1
    TTeam FTeam;
    int FId = 0;
    int FPlayerType = 0;
    int FTeamType = 0;                       // CountyTeam.TeamType
    int FMatchNo = 0;                        // CountyTeam.iMatch
    int FAverageFactor = 0;                  // 1 or 3, applied in BestAverageText
    bool FPaid = false;                      // triples and pairs
    int FEntry = 0;                          // triples and pairs
    std::unique_ptr<TKsmPlayerStats> FStats; // the entry's totals

    void Clear();
    void SetConnection(const QSqlDatabase& db) override;
    // The player at index 0 to 12; null outside that range.
    TKsmPlayer* GetPlayer(int index) const;
    void SetPlayerId(int index, int playerId, bool load);

    void Load(int id, TTeamTableKind kind, bool loadPlayers);
    int Save(int id, TTeamTableKind kind);
    bool Delete(int id, TTeamTableKind kind, ksm::WindowHandle owner = 0);

    void LoadPlayerMatchStats(int index, int playerId, int matchId);
    void LoadMatchStats(int matchId);
    void SumPlayerStats();
    void BestAverageText(QString& text) const;
    int SumCountySets() const;
    int CountLegsWonAgainstThrow(int matchId, int upToLeg) const;
};

// CountyTeam.TeamType of a Super League entry.
inline constexpr int kSuperLeagueTeamType = 5;
// The Super League entry other than `exceptEntryId` whose squad holds
// `playerId` (among its first Players places), or 0. Throws DbError.
int SuperLeagueEntryOfPlayer(const QSqlDatabase& db, int playerId, int exceptEntryId);
