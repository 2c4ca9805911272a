#pragma once
// Players of the register (table Players): load, save with the name-clash
// question, entry numbers, per-match figures from the stored legs, and the
// player CSV file.

#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_Teams.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class KsmNativeStatement;
class TKsmPlayerWriter;

// Per-match figures of one player, pair or team side.
class TKsmPlayerStats {
public:
    TKsmPlayerStats() { Clear(); }
    void Clear();

    bool FWon = false; // legs won > legs played div 2
    int FLegsPlayed = 0;
    int FPoints = 0;
    int FTons = 0;    // visits of 100 to 139
    int FTonPlus = 0; // visits of 140 to 179
    int FMaxs = 0;    // visits of 180
    int FHighOut = 0;
    int FLegsWon = 0;
    int FBestLeg = 0; // fewest darts in a won leg, 0 when none
    int FDarts = 0;
    float FAverage = 0;   // points per dart
    float FTonPoints = 0; // sum of the visits of 100 to 180, divided by 100
};

// Receives (position, count) while an import runs.
using TKsmProgress = std::function<void(int position, int count)>;

// What a file import read, for its caller to judge before anything of it
// is kept. Every line read that holds a player (pair) is counted once:
// added, updated, skipped as already there or failed.
struct TKsmImportSummary {
    int Imported = 0;      // players (pairs) the import stored: added and updated
    int Added = 0;         // new in the register
    int Updated = 0;       // register players (pairs) the import changed
    int AlreadyThere = 0;  // lines whose player (pair) the register held as they give him
    QStringList AlreadyThereShown;  // "Line n: name" of the first of them, in file order
    QStringList Failures;  // "Line n: why." of each line that failed, in file order
    QString Counts;        // the counts line (SetCounts)
    // Players of the register the file gave another player type: each took
    // the next entry number of his new type.
    int TypeChanges = 0;
    // The lines named in the text: the first ten of each kind.
    static constexpr int kShown = 10;
    void NoteAdded() { ++Added, ++Imported; }
    void NoteUpdated() { ++Updated, ++Imported; }
    // `line` and `name` are asked for only while their text is shown: a
    // season's file names most of the register as it stands.
    template <class Name>
    void NoteAlreadyThere(int line, const Name& name) {
        if (AlreadyThere++ < kShown) AlreadyThereShown << QStringLiteral("Line %1: %2, already there.").arg(line).arg(name());
    }
    // "N players imported (A added, U updated), S skipped as already there,
    // F failed" with the import's nouns; without the updated count for an
    // import that never changes a stored row (`updates` false).
    void SetCounts(const QString& one, const QString& many, bool updates = true);
    // The counts line, the type changes when there are any, the first ten
    // lines already there and the first ten failed lines, one a line.
    QString Text() const;
    // Lines that held a player (pair).
    int LinesRead() const { return Imported + AlreadyThere + int(Failures.size()); }
};

// The one bar of a file import, as (position, kSteps) to a TKsmProgress:
// reading the file (decoding it and finding its records) fills the first
// tenth, reading a large register whole (when the import does) the next
// tenth, storing its records the rest but the last twentieth, which is the
// writing of what the records changed of rows stored earlier (the player
// file's teams), and it ends full. It is told from
// the import's first moment, so that the window shows the run and can paint
// itself while it goes on; it only moves forward, and full it is told again
// between the steps that store the import.
class TKsmImportProgress {
public:
    static constexpr int kSteps = 1000;
    explicit TKsmImportProgress(const TKsmProgress& progress);
    void Reading(qint64 done, qint64 total);
    void Register(qint64 done, qint64 total);
    void Storing(qint64 done, qint64 total);
    void Finishing(qint64 done, qint64 total);
    void Finished();
    // The bar told its place again, for a step that moves it no further
    // (the import stored at its end): the window paints between those too.
    void Again();

private:
    void Report(int step);
    TKsmProgress m_progress;
    int m_step = -1;
    static constexpr int kFinishingFrom = kSteps - kSteps / 20;
    int m_storingFrom = kSteps / 10;
    bool m_storing = false;
};
// Asked once, after every line of a file import is read and before any of
// it is kept, when anything was read (also when no line failed): true keeps
// the import, false takes the whole of it back. No decision keeps it.
using TKsmImportDecision = std::function<bool(const TKsmImportSummary&)>;

// Why the text of an import line cannot be taken (empty when it can): a
// control character (the line breaks of a quoted field aside) or bytes
// that do not decode (KsmDecodeTextLines).
QString ImportTextFault(const QString& raw);

// One player of the register.
class TKsmPlayer : public TKsmDbObject {
public:
    TKsmPlayer();

    QString FName; // display name; saved as first name + " " + last name (RegisterName)
    QString FFirstName;
    QString FLastName;
    QString FBdoId; // Players.Player, the federation id
    QString FSoundFile;
    QString FSuffix;
    int FId = 0; // 0 for a player not yet stored
    int FPlayerType = 0;
    TTeam FTeam;
    bool FPaid = false;
    int FEntry = 0;
    TKsmPlayerStats FStats;

    void Clear();
    void SetConnection(const QSqlDatabase& db) override;

    // Reads the row as TKsmPlayerReader does, through the connection's cache
    // of statements. Without one the player is cleared and, unless quiet,
    // told as deleted.
    bool LoadById(int id, ksm::WindowHandle owner = 0, bool quiet = false);
    // With ask, a player of the same name (any case) gives the choice
    // Overwrite / New / Cancel; without, that player is overwritten.
    bool Save(bool ask);
    void RenumberEntries(int playerType);

    void LoadMatchStats(int playerId, int matchId);
    // Visits of match `matchId` scoring low..high (0..255); player 0 = this player.
    int CountVisitsInRange(int matchId, int low, int high, int playerId = 0) const;
    // Sum of the visits of 100 to 180 in the match, divided by 100; player 0 = this player.
    float CalcTonPoints(int matchId, int playerId = 0) const;

    // The players of a type (all for a negative type) with their team, one
    // line each; returns the number written (no file without players).
    int ExportPlayersCsv(const QString& fileName, int playerType);
    // Reads a player file into the register in one unit of work; returns the
    // number of its lines whose player the register holds now (added,
    // updated, or there already as the line gives him). A line that is no player (a quote never
    // closed, a control character or text that does not decode included)
    // imports nothing and is named with its reason in the summary that
    // `keep` is asked about; the lines after it are read as usual. When
    // `keep` refuses, the whole import is taken back and the result is 0.
    int ImportPlayersCsv(const QString& fileName, ksm::WindowHandle owner = 0,
                         const TKsmProgress& progress = {}, const TKsmImportDecision& keep = {});

private:
    friend class TPlayerFileWriter;
    friend int SaveImportedPlayer(const QSqlDatabase& db, const struct TImportedPlayer& row, bool* added);
    friend class TKsmPlayerWriter;
    // The row's values in the column order of the insert and the update.
    QVariantList rowValues(const QString& name, int entry) const;
    // Save, its statements run through `writer` when one is given.
    bool save(bool ask, TKsmPlayerWriter* writer);
    // The row written, in a unit of work of its own or, through `writer`,
    // in the caller's; named by first and last name, or with `keepName` by
    // FName when it has one (an imported player keeps the name his source
    // gives him: a ranking name without a blank has no first and last name).
    void writeRow(TKsmPlayerWriter* writer = nullptr, bool keepName = false);
};

// The player saves of a run that stores many (the match import), as
// TKsmPlayer::Save(false) makes them, with the same columns, on statements
// prepared once and kept while the writer lives. They run inside the
// caller's unit of work, without a savepoint of their own: the caller takes
// back its whole unit when one fails.
class TKsmPlayerWriter {
public:
    // Prepares the statements on the open connection `db`; throws DbError.
    explicit TKsmPlayerWriter(const QSqlDatabase& db);
    ~TKsmPlayerWriter();
    TKsmPlayerWriter(const TKsmPlayerWriter&) = delete;
    TKsmPlayerWriter& operator=(const TKsmPlayerWriter&) = delete;

    // As player.Save(false) on this connection: the row of his name (any
    // case) overwritten, else a new row; his id, name and entry number
    // set. Throws DbError, also when the player cannot be saved.
    void Save(TKsmPlayer& player);
    // The player written as the row `player.FId` (0: a new row, also beside
    // a namesake), for a caller that found him itself (FindRegisterPlayer),
    // under his own FName (RegisterName of his names when it is empty).
    // Throws DbError.
    void Store(TKsmPlayer& player);

private:
    friend class TKsmPlayer;
    QSqlDatabase m_db;
    std::unique_ptr<KsmNativeStatement> m_insert, m_update, m_exists;
};

// Players rows read with their teams as LoadById reads them (the same
// column list and conversion), on statements prepared once and kept while
// the reader lives (TKsmRowReader, TTeamReader): for a run that reads many.
class TKsmPlayerReader {
public:
    // Prepares the reads on the open connection `db`; throws DbError.
    explicit TKsmPlayerReader(const QSqlDatabase& db);

    // Row `id` into `player`, cleared first (his connection stays), with
    // the team his row names by its number (a number without a row leaves
    // only that number, as the team's load id). False, the player cleared,
    // when there is no such row. Throws DbError.
    bool Read(int id, TKsmPlayer& player);

private:
    TKsmRowReader m_row;
    TTeamReader m_team;
};

// A player read from outside (a CSV line, a ranking page, another database
// file) as the register takes him in.
struct TImportedPlayer {
    QString FirstName;
    QString LastName;
    QString Name;  // empty: first name + " " + last name
    int PlayerType = 0;
    QString TeamName;
    QString TeamShortName;  // empty keeps an existing team's short name
    bool HasSuffix = false; // whether the source carries a suffix at all
    QString Suffix;
};
// The column sizes of what an import writes (Players.Name, FirstName,
// LastName, Teams.Name).
constexpr int kPlayerNameSize = 50;
constexpr int kPlayerFirstNameSize = 20;
constexpr int kPlayerLastNameSize = 30;
constexpr int kTeamNameSize = 40;
// Throws DbError naming the first text that is longer than its column.
void CheckImportedPlayerSizes(const TImportedPlayer& row);
// Stores one imported player in one unit of work: the team is found or
// created by name (TTeam::SaveFromImport: an existing team keeps its
// division and county class). The register player he is: for a source
// that carries suffixes (another database file) the one of the same name
// (any case) and the same suffix, so that a "sen." and a "jun." stay two
// players and a register player's suffix is never changed; for one that
// does not (a ranking page) the first of the same name. That player takes
// the names, player type and team and keeps his federation id, sound file,
// paid flag, suffix and entry number; a new one is stored unpaid with the
// next free entry number. Returns his id; `added` (when given) says whether
// he is new. Throws DbError.
int SaveImportedPlayer(const QSqlDatabase& db, const TImportedPlayer& row, bool* added = nullptr);

// A player's register row deleted (the register's delete, which takes his
// statistics and checkouts with him through their own writers). Throws DbError.
void DeletePlayerRow(const QSqlDatabase& db, int playerId);
// A player's first, last and full name stored as given (NULL stays NULL).
// Throws DbError.
void StorePlayerNames(const QSqlDatabase& db, qint64 playerId, const QVariant& firstName, const QVariant& lastName,
                      const QVariant& name);

// The entry number a row of `table` ("Players", "Pairs" or "Triples")
// receives: its own when set and the row keeps its player type, else one
// above the highest of the type it is stored with.
int NextEntryNumber(int playerType, int rowId, const QString& table, const QSqlDatabase& db);
