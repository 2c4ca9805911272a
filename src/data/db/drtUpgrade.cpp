#include "data/db/drtUpgrade.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmConnection.h"
#include "data/db/KsmKindSql.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/db/drtCountyLegRows.h"
#include "data/db/drtDb.h"
#include "data/db/drtDbTables.h"
#include "platform/KsmWaitCursor.h"
#include "platform/KsmWorkFolder.h"
#include "data/db/drtUtils.h"
#include "settings/keys/ProgramSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

// What one upgrade run knows beyond the file itself.
struct UpgradeRun {
    QSqlDatabase db;
    int fileVersion = 0;         // PRAGMA user_version when the run began
    bool countiesAdded = false;  // county rows or their division column are new
};

using Fixup = void (*)(UpgradeRun&);

// The tables of a file and their columns, read in one statement. The
// upgrade of a file that needs nothing asks about some two hundred of
// them at every start, each a statement of its own before. Read again
// (Forget) after anything that may have changed them.
class SchemaSnapshot {
public:
    explicit SchemaSnapshot(const QSqlDatabase& db) : m_db(db) {}
    bool HasTable(const QString& table) {
        read();
        return m_columns.contains(table.toLower());
    }
    bool HasColumn(const QString& table, const QString& column) {
        read();
        const auto it = m_columns.constFind(table.toLower());
        return it != m_columns.constEnd() && it->contains(column.toLower());
    }
    bool HasIndex(const QString& index) {
        read();
        return m_indexes.contains(index.toLower());
    }
    bool HasTrigger(const QString& trigger) {
        read();
        return m_triggers.contains(trigger.toLower());
    }
    void Forget() { m_read = false; }

private:
    void read() {
        if (m_read) return;
        m_columns.clear();
        KsmQuery q(m_db);
        q.run(QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m LEFT JOIN pragma_table_info(m.name) AS p "
                             "WHERE m.type = 'table'"));
        while (q.next()) {
            QSet<QString>& columns = m_columns[q.value(0).toString().toLower()];
            if (!q.value(1).isNull()) columns.insert(q.value(1).toString().toLower());
        }
        m_indexes.clear();
        m_triggers.clear();
        q.run(QStringLiteral("SELECT type, name FROM sqlite_master WHERE type IN ('index', 'trigger')"));
        while (q.next())
            (q.value(0).toString() == QLatin1String("index") ? m_indexes : m_triggers)
                .insert(q.value(1).toString().toLower());
        m_read = true;
    }
    QSqlDatabase m_db;
    bool m_read = false;
    QHash<QString, QSet<QString>> m_columns;  // lower case, as SQLite compares names
    QSet<QString> m_indexes;                  // the same
    QSet<QString> m_triggers;                 // the same
};

constexpr int kTeamKindOfOlderRows = 0;

// One entry of the column step: a column with the statement or routine that
// fills it when it was just added, or (no table) a fix-up that always runs;
// a fix-up changes rows, never the tables or their columns.
struct ColumnStep {
    const char* table;
    const char* column;
    const char* fillSql;
    Fixup fill;
};

void fillTeamDivisions(UpgradeRun& run) {
    ExecSql(run.db, QStringLiteral("UPDATE Teams SET iDiv=0"));
    run.countiesAdded = true;
}

// The Scottish divisions are given once per file (and again whenever the
// county rows are new), so a division the user chose later is kept.
void countyDivisionsOnce(UpgradeRun& run) {
    if (run.fileVersion < 1 || run.countiesAdded) SetCountyDivisions(run.db);
}

// The fix-ups run on files whose tables may be older than their columns
// (the column step alone, on a file the whole upgrade never saw).
bool hasColumns(const QSqlDatabase& db, const QString& table, std::initializer_list<const char*> columns) {
    for (const char* c : columns)
        if (!ColumnExists(db, table, QLatin1String(c))) return false;
    return true;
}

void renumberPlayers(UpgradeRun& run) { RenumberEntries(QStringLiteral("Players"), run.db); }
void renumberPairs(UpgradeRun& run) { RenumberEntries(QStringLiteral("Pairs"), run.db); }
void fillSquadSizes(UpgradeRun& run) { FillCountyTeamPlayers(run.db); }

// The rows older than the column read its default, five a side (0).
void addThreeASideRows(UpgradeRun& run) { CreateNationPlayorderTable(run.db, true); }

// County teams older than their kind column are stored with no kind (0), not
// with the county kind a new row gets.
void clearOldTeamKinds(UpgradeRun& run) {
    ExecSql(run.db, QStringLiteral("UPDATE CountyTeam SET Teamtype=?"), {kTeamKindOfOlderRows});
}

// Names with their key, and names without one (the name lookup and the fill
// of the keys say it in the same words, so that SQLite finds these rows
// through the index of their condition).
constexpr char kKeyed[] = "NameKey IS NOT NULL";
constexpr char kUnkeyed[] = "NameKey IS NULL AND Name IS NOT NULL";

// The key of every name stored without one: the names of a file older
// than the key, and those another program stored or renamed since (its
// rename takes the key away, see NameKeyGuardSql). Only where such rows
// are: a file whose names all have their keys, the usual start, is asked
// once through the index of the rows without one. A name stored as bytes
// or as a number keeps no key and is compared as it reads.
void fillNameKeys(const QSqlDatabase& db, const QString& table) {
    if (!hasColumns(db, table, {"Name", "NameKey"})) return;
    const QString unkeyed = QLatin1String(kUnkeyed) + QStringLiteral(" AND typeof(Name) = 'text'");
    if (ScalarSql(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(table, unkeyed), {}, 0)
            .toInt() == 0)
        return;
    ksm::WaitCursor wait;
    InTransaction(db, [&] {
        // A name of ASCII characters alone folds to its lower case, which
        // SQLite's lower() gives as KsmNameKey does (it changes A to Z
        // alone there): most of a register in one statement, a national
        // one's in a fraction of the time a statement a row took.
        ExecSql(db, QStringLiteral("UPDATE %1 SET NameKey = lower(Name) WHERE %2 AND Name NOT GLOB ?")
                        .arg(table, unkeyed),
                {QStringLiteral("*[^") + QChar(1) + QLatin1Char('-') + QChar(0x7F) + QStringLiteral("]*")});
        // The others letter by letter, as the program folds them.
        std::vector<std::pair<qint64, QString>> keys;
        {
            KsmNativeStatement q(db, QStringLiteral("SELECT ID, Name FROM %1 WHERE %2").arg(table, unkeyed));
            q.query();
            while (q.next()) keys.emplace_back(q.integer(0), KsmNameKey(q.textView(1)));
        }
        KsmNativeStatement update(db, QStringLiteral("UPDATE %1 SET NameKey = ? WHERE ID = ?").arg(table));
        for (const auto& [id, key] : keys) update.run({key, id});
    });
}

// Files of version 1 and older may keep county-type figures per set.
void countyRowsOnce(UpgradeRun& run) {
    if (run.fileVersion >= 2) return;
    if (!hasColumns(run.db, QStringLiteral("SavedLegs"),
                    {"FMatchId", "FScoreside", "FLegNum", "FPlayerId", "FGameType", "FMatchType", "FTotalInLeg",
                     "FDartsUsed", "FTotalPoints", "FTotalDarts", "FTons", "FTonPlus", "FMaximums", "FHighestOutshot",
                     "FBestLeg"}))
        return;
    ConvertPerSetCountyRows(run.db);
}

void fillPlayerNameKeys(UpgradeRun& run) { fillNameKeys(run.db, QStringLiteral("Players")); }
void fillTeamNameKeys(UpgradeRun& run) { fillNameKeys(run.db, QStringLiteral("Teams")); }

// Older releases stored in a single round robin's cross row (Matchnum, the
// opponent's line, above 0) the entrant's running count of drawn matches as
// Draws; a cross row says whether its own match was drawn, as a fixture row
// does. Nothing in the program reads the old count, and the right value
// follows from the row's own legs, so a row is mended where they differ
// (rows an older release wrote since included); a file without such rows,
// the usual start, is only asked.
void mendCrossRowDraws(UpgradeRun& run) {
    if (!hasColumns(run.db, QStringLiteral("RoundRobinPoints"), {"Matchnum", "LegFor", "LegAg", "Draws"})) return;
    const QString drawn = QStringLiteral(
        "(CASE WHEN IFNULL(LegFor, 0) = IFNULL(LegAg, 0) AND IFNULL(LegFor, 0) + IFNULL(LegAg, 0) > 0 THEN 1 "
        "ELSE 0 END)");
    const QString wrong = QStringLiteral("Matchnum > 0 AND Draws IS NOT ") + drawn;
    if (ScalarSql(run.db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM RoundRobinPoints WHERE %1)").arg(wrong), {}, 0)
            .toInt() == 0)
        return;
    InTransaction(run.db, [&] {
        ExecSql(run.db, QStringLiteral("UPDATE RoundRobinPoints SET Draws = %1 WHERE %2").arg(drawn, wrong));
    });
}

const ColumnStep kColumnSteps[] = {
    {"Restore", "LegsWon", nullptr, nullptr},
    {"Restore", "MaxL", nullptr, nullptr},
    {"Restore", "MaxR", nullptr, nullptr},
    {"Players", "Player", nullptr, nullptr},
    {"Players", "Soundfile", nullptr, nullptr},
    {"Players", "Suf", nullptr, nullptr},
    {"Restore", "TeamPlayer5", nullptr, nullptr},
    {"Restore", "TeamId", nullptr, nullptr},
    {"Restore", "PlayerIdL", nullptr, nullptr},
    {"Restore", "PlayerIdR", nullptr, nullptr},
    {"Restore", "TotalDartsL", nullptr, nullptr},
    {"Restore", "TotalDartsR", nullptr, nullptr},
    {"Restore", "BestLegL", nullptr, nullptr},
    {"Restore", "BestLegR", nullptr, nullptr},
    {"Restore", "HighestOutshotL", nullptr, nullptr},
    {"Restore", "HighestOutshotR", nullptr, nullptr},
    {"Restore", "RowCountL", nullptr, nullptr},
    {"Restore", "RowCountR", nullptr, nullptr},
    {"Restore", "CurrentPosL", nullptr, nullptr},
    {"Restore", "CurrentPosR", nullptr, nullptr},
    {"Restore", "SetsWonL", nullptr, nullptr},
    {"Restore", "SetsWonR", nullptr, nullptr},
    {"Restore", "LegsWonL", nullptr, nullptr},
    {"Restore", "LegsWonR", nullptr, nullptr},
    {"Restore", "LegNumL", nullptr, nullptr},
    {"Restore", "LegNumR", nullptr, nullptr},
    {"Restore", "TonsL", nullptr, nullptr},
    {"Restore", "TonsR", nullptr, nullptr},
    {"Restore", "TonPlusL", nullptr, nullptr},
    {"Restore", "TonPlusR", nullptr, nullptr},
    {"Restore", "TotalInLegL", nullptr, nullptr},
    {"Restore", "TotalInLegR", nullptr, nullptr},
    {"Restore", "PairPlayer1L", nullptr, nullptr},
    {"Restore", "PairPlayer1R", nullptr, nullptr},
    {"Restore", "PairPlayer2L", nullptr, nullptr},
    {"Restore", "PairPlayer2R", nullptr, nullptr},
    {"Restore", "TeamPlayer1L", nullptr, nullptr},
    {"Restore", "TeamPlayer1R", nullptr, nullptr},
    {"Restore", "TeamPlayer2L", nullptr, nullptr},
    {"Restore", "TeamPlayer2R", nullptr, nullptr},
    {"Restore", "TeamPlayer3L", nullptr, nullptr},
    {"Restore", "TeamPlayer3R", nullptr, nullptr},
    {"Restore", "TeamPlayer4L", nullptr, nullptr},
    {"Restore", "TeamPlayer4R", nullptr, nullptr},
    {"Restore", "TeamPlayer5L", nullptr, nullptr},
    {"Restore", "TeamPlayer5R", nullptr, nullptr},
    {"Restore", "StartPointsL", nullptr, nullptr},
    {"Restore", "StartPointsR", nullptr, nullptr},
    {"Restore", "PointsLeftL", nullptr, nullptr},
    {"Restore", "PointsLeftR", nullptr, nullptr},
    {"Restore", "DartsUsedL", nullptr, nullptr},
    {"Restore", "DartsUsedR", nullptr, nullptr},
    {"Restore", "TeamIdL", nullptr, nullptr},
    {"Restore", "TeamIdR", nullptr, nullptr},
    {"Restore", "BestOfLegs", nullptr, nullptr},
    {"Restore", "BestOfSets", nullptr, nullptr},
    {"Restore", "AutoplayTemplate", nullptr, nullptr},
    {"SavedLegs", "FTeamId", nullptr, nullptr},
    // Older pairs legs name no throwers: the pair's first player opened them.
    {"SavedLegs", "FPairPlayer1", nullptr, nullptr},
    {"SavedLegs", "FPairPlayer2", nullptr, nullptr},
    // Rows older than these columns read their defaults ('00:00', '0').
    {"Draw", "BTime", nullptr, nullptr},
    {"Draw", "Board", nullptr, nullptr},
    {"Draw", "Paid", nullptr, nullptr},
    {"Draw", "Start", nullptr, nullptr},
    {"Players", "Paid", nullptr, nullptr},
    {"RoundRobin", "PtsWin", "UPDATE RoundRobin SET PtsWin=1", nullptr},
    {"RoundRobin", "PtsDraw", "UPDATE RoundRobin SET PtsDraw=0", nullptr},
    {"RoundRobin", "Pointsprleg", "UPDATE RoundRobin SET Pointsprleg=0", nullptr},
    {"RoundRobin", "Bolegs", "UPDATE RoundRobin SET Bolegs=1", nullptr},
    {"RoundRobin", "StartFrom", "UPDATE RoundRobin SET StartFrom=501", nullptr},
    {"RoundRobin", "Rounds", "UPDATE RoundRobin SET Rounds=1", nullptr},
    {"Teams", "iDiv", nullptr, fillTeamDivisions},
    {nullptr, nullptr, nullptr, countyDivisionsOnce},
    {"RoundRobin", "Header", nullptr, nullptr},
    {"RoundRobin", "Footer", nullptr, nullptr},
    {"Tournament", "Groups", nullptr, nullptr},
    {"Tournament", "Sessions", nullptr, nullptr},
    {"Tournament", "WDFTable", nullptr, nullptr},
    {"Tournament", "Header", nullptr, nullptr},
    {"Tournament", "Footer", nullptr, nullptr},
    {"Players", "Entry", nullptr, nullptr},
    {nullptr, nullptr, nullptr, renumberPlayers},
    {"Pairs", "Paid", nullptr, nullptr},
    {"Pairs", "Entry", nullptr, nullptr},
    {nullptr, nullptr, nullptr, renumberPairs},
    {"CountyTeam", "DisplayName", "UPDATE CountyTeam SET DisplayName=TeamName", nullptr},
    {"CountyTeam", "Player13", "UPDATE CountyTeam SET Player13=0", nullptr},
    {"CountyTeam", "Teamtype", nullptr, clearOldTeamKinds},
    {"CountyTeam", "iDiv", "UPDATE CountyTeam SET iDiv=1", nullptr},
    {"CountyTeam", "Players", nullptr, fillSquadSizes},
    {"CountyTeam", "iMatch", "UPDATE CountyTeam SET iMatch=0", nullptr},
    {"FourPersTeam", "Display", "UPDATE FourPersTeam SET Display=TeamName", nullptr},
    {"RoundRobin", "BestOf", "UPDATE RoundRobin SET BestOf=5", nullptr},
    {"NationPlayorder", "Playertype", nullptr, addThreeASideRows},
    {"RoundRobin", "WDFtype", nullptr, nullptr},
    {"Toss", "Board", nullptr, nullptr},
    {"Toss", "sTime", nullptr, nullptr},
    {"Toss", "Player", nullptr, nullptr},
    {"Toss", "Opponent", nullptr, nullptr},
    {"Wdf", "RRId", nullptr, nullptr},
    {"RoundRobinPoints", "Draws", nullptr, nullptr},
    {"RoundRobinPoints", "Round", nullptr, nullptr},
    {"RoundRobinPoints", "Opponent", nullptr, nullptr},
    {"RoundRobinPoints", "MatchId", nullptr, nullptr},
    {"FourPersTeam", "Player5", nullptr, nullptr},
    {"Pairs", "Player3", nullptr, nullptr},
    {"Leagues", "County", nullptr, nullptr},
    {"Players", "NameKey", nullptr, nullptr},
    {"Teams", "NameKey", nullptr, nullptr},
    {nullptr, nullptr, nullptr, fillPlayerNameKeys},
    {nullptr, nullptr, nullptr, fillTeamNameKeys},
    {nullptr, nullptr, nullptr, mendCrossRowDraws},
    {nullptr, nullptr, nullptr, countyRowsOnce},
};

// Tables created when missing, in this order (Teams comes first, on its own).
const char* const kMissingTableOrder[] = {
    "DartsOut",   "Players",         "MatchLog",         "SavedLegs",   "FourPersTeam", "CountyTeam",
    "Pairs",      "Templates",       "Fkeys",            "TeamPlayorder", "NationPlayorder", "TeamMatchLog",
    "Restore",    "Tournament",      "SingleStats",      "Tourformat",  "Draw",         "Hits",
    "Pentlines",  "RoundRobin",      "RoundRobinLines",  "RoundRobinPoints", "Pent",    "Pentpoints",
    "Pics",       "Triples",         "Wdf",              "Wdflines",    "Toss",         "RRpos",
    "WDFPoints",  "Attendance",      "Leagues",
};

struct ReadIndex {
    const char* name;
    const char* table;
    std::vector<const char*> columns;
    // An index of the rows of this condition alone (none: every row), made
    // only when the table has `whereColumn`.
    const char* where = nullptr;
    const char* whereColumn = nullptr;
};

// The rows the entry-number check mends. The text is the same in the check
// and in the index of those rows, so that SQLite finds them through it.
constexpr char kUnnumbered[] = "IFNULL(Entry,0)=0";
// The rows with a number, said the same way by NextEntryNumber.
constexpr char kNumbered[] = "Entry>0";
// Players of a team (the condition of the index the pool's team filter reads).
constexpr char kWithTeam[] = "Team>0";

const ReadIndex kReadIndexes[] = {
    {"IdxSavedLegsMatchLeg", "SavedLegs", {"FMatchId", "FLegNum"}},
    // The sums of the match log and the matches of each player in the
    // averages by match come from these alone, without reading a leg row.
    {"IdxSavedLegsMatchSide", "SavedLegs", {"FMatchId", "FScoreside", "FTotalInLeg", "FDartsUsed"}},
    // A category of the match log (and of the statistics lists) finds its
    // matches without reading every logged match.
    {"IdxMatchlogKind", "Matchlog", {"PlayerType", "MatchType"}},
    {"IdxSavedLegsPlayerGame", "SavedLegs", {"FPlayerId", "FMatchType", "FGameType", "FMatchId", "FSetsWon", "FBestOfSets"}},
    {"IdxDartsOutMatch", "DartsOut", {"MatchId"}},
    // A player's checkouts above a score without reading their rows (the
    // older IdxDartsOutPlayer of a file upgraded before stays beside it).
    {"IdxDartsOutPlayerOutshot", "DartsOut", {"PlayerId", "Outshot"}},
    {"IdxSingleStatsMatchPlayer", "SingleStats", {"MatchId", "PlayerId"}},
    {"IdxSingleStatsPlayer", "SingleStats", {"PlayerId"}},
    {"IdxHitsMatchPlayer", "Hits", {"MatchId", "PlayerId"}},
    {"IdxDrawTournament", "Draw", {"TournamentId"}},
    // A placed entry finds its side's row by match: without it each lookup
    // reads every row of the tournament.
    {"IdxDrawTournamentMatch", "Draw", {"TournamentId", "MatchNum"}},
    {"IdxDrawMatch", "Draw", {"MatchId"}},
    {"IdxTourformatTournament", "Tourformat", {"TournamentId"}},
    {"IdxRoundRobinLinesRR", "RoundRobinLines", {"RRid", "Groupnum"}},
    {"IdxRoundRobinPointsRR", "RoundRobinPoints", {"RRid", "Groupnum"}},
    {"IdxRoundRobinPointsMatch", "RoundRobinPoints", {"MatchId"}},
    // The entry-number check of every open finds the rows without a number
    // (as a rule none) here: it read the whole register before, a wait at
    // every start that grew with the register.
    {"IdxPlayersUnnumbered", "Players", {"PlayerType"}, kUnnumbered, "Entry"},
    // The team filter of a tournament's pool asks each team whether it has
    // a player of the type, instead of reading the whole register. Only a
    // query that says "Team>0" (as that filter does) may use it: as a whole
    // index, SQLite read the register through it for every list that joins
    // players to their teams, a row fetched apart for each player.
    {"IdxPlayersWithTeam", "Players", {"Team", "PlayerType"}, kWithTeam, "Team"},
    {"IdxPairsUnnumbered", "Pairs", {"PlayerType"}, kUnnumbered, "Entry"},
    // A name is found by its key (FindIdByNameNoCase) through the first
    // index; the rows stored without a key are read through the second, on
    // their own (as a rule none): an import's lookups read the register
    // before, and grew with its size.
    {"IdxPlayersNameKey", "Players", {"NameKey"}, kKeyed, "NameKey"},
    {"IdxPlayersUnkeyed", "Players", {"ID"}, kUnkeyed, "NameKey"},
    {"IdxTeamsNameKey", "Teams", {"NameKey"}, kKeyed, "NameKey"},
    {"IdxTeamsUnkeyed", "Teams", {"ID"}, kUnkeyed, "NameKey"},
    // The next entry number of a type is the highest of the type plus one,
    // read at the end of its rows here (NextEntryNumber). Of the rows with a
    // number alone: as an index of every row, SQLite read the rows of a type
    // through it for the check of the rows without a number, instead of the
    // index of those rows.
    {"IdxPlayersTypeEntry", "Players", {"PlayerType", "Entry"}, kNumbered, "Entry"},
    {"IdxPairsTypeEntry", "Pairs", {"PlayerType", "Entry"}, kNumbered, "Entry"},
    {"IdxTriplesTypeEntry", "Triples", {"PlayerType", "Entry"}, kNumbered, "Entry"},
};

// The guards of the name keys (NameKeyGuardSql), made where they are missing.
const char* const kNameKeyGuardTables[] = {"Players", "Teams"};

// A column of the schema added to a table that lacks it; a step naming a
// column the schema does not know is a fault of the program.
void addSchemaColumn(const QSqlDatabase& db, const QString& table, const QString& column) {
    ExecSql(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, SchemaColumnType(table, column)));
}

void requireSchemaColumn(const QString& table, const QString& column) {
    if (SchemaColumnType(table, column).isEmpty())
        throw DbError(QStringLiteral("%1.%2 is not a column of the database").arg(table, column));
}

int fileVersion(const QSqlDatabase& db) { return ScalarSql(db, QStringLiteral("PRAGMA user_version"), {}, 0).toInt(); }

void addMissingColumns(UpgradeRun& run, SchemaSnapshot& schema) {
    for (const ColumnStep& s : kColumnSteps) {
        if (s.table) {
            const QString table = QLatin1String(s.table), column = QLatin1String(s.column);
            requireSchemaColumn(table, column);
            if (!schema.HasTable(table) || schema.HasColumn(table, column)) continue;
            addSchemaColumn(run.db, table, column);
            // Filling a new column may make a table too.
            schema.Forget();
        }
        if (s.fillSql) ExecSql(run.db, QLatin1String(s.fillSql));
        if (s.fill) s.fill(run);
    }
    // Text lengths are not kept by SQLite, so the old widening of
    // Matchlog.Title and Players.Player has nothing to do here.
    if (run.fileVersion < kSchemaVersion)
        ExecSql(run.db, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

// An index changes no table: the snapshot holds throughout. An index of that
// name already in the file is left as it is, as CREATE INDEX IF NOT EXISTS
// would leave it; a file that has them all, the usual start, runs nothing.
void createReadIndexes(const QSqlDatabase& db, SchemaSnapshot& schema) {
    const auto missing = [&](const ReadIndex& ix) { return !schema.HasIndex(QLatin1String(ix.name)); };
    const auto unguarded = [&](const char* table) {
        const QString t = QLatin1String(table);
        return !schema.HasTrigger(NameKeyGuardName(t)) && schema.HasColumn(t, QStringLiteral("Name")) &&
               schema.HasColumn(t, QStringLiteral("NameKey"));
    };
    if (std::none_of(std::begin(kReadIndexes), std::end(kReadIndexes), missing) &&
        std::none_of(std::begin(kNameKeyGuardTables), std::end(kNameKeyGuardTables), unguarded))
        return;
    InTransaction(db, [&] {
        for (const char* table : kNameKeyGuardTables)
            if (unguarded(table)) ExecSql(db, NameKeyGuardSql(QLatin1String(table)));
        for (const ReadIndex& ix : kReadIndexes) {
            const QString table = QLatin1String(ix.table);
            if (!missing(ix) || !schema.HasTable(table)) continue;
            QStringList columns;
            for (const char* c : ix.columns) {
                if (!schema.HasColumn(table, QLatin1String(c))) break;
                columns << QLatin1String(c);
            }
            if (columns.size() != static_cast<qsizetype>(ix.columns.size())) continue;
            if (ix.where && !schema.HasColumn(table, QLatin1String(ix.whereColumn))) continue;
            ExecSql(db, QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)%4")
                            .arg(QLatin1String(ix.name), table, columns.join(QLatin1Char(',')),
                                 ix.where ? QStringLiteral(" WHERE ") + QLatin1String(ix.where) : QString()));
        }
    });
}

// ---- files already found complete ------------------------------------------------
//
// Asking a file about its two hundred columns is most of what opening it
// costs when it needs nothing. A file whose tables and indexes are, to the
// letter, those of a file this program's upgrade already found complete is
// not asked again: its fix-ups of rows still run. The mark of a schema is a
// hash of what the upgrade asks of a file and of the text SQLite keeps of
// every table and index; any change of a table, column or index, by this
// program or another, changes the text and so the mark.

constexpr int kCheckedSchemasKept = 4;

// What the upgrade asks of a file: its tables, columns and indexes by name.
const QByteArray& upgradeDemands() {
    static const QByteArray demands = [] {
        QByteArray d = "Teams.County;";
        for (const char* table : kMissingTableOrder) d += QByteArray(table) + ';';
        for (const ColumnStep& s : kColumnSteps)
            if (s.table) d += QByteArray(s.table) + '.' + s.column + ';';
        for (const ReadIndex& ix : kReadIndexes) {
            d += QByteArray(ix.name) + ' ' + ix.table + '(';
            for (const char* c : ix.columns) d += QByteArray(c) + ',';
            d += QByteArray(")") + (ix.where ? ix.where : "") + ';';
        }
        for (const char* table : kNameKeyGuardTables) d += NameKeyGuardSql(QLatin1String(table)).toUtf8() + ';';
        return d;
    }();
    return demands;
}

QByteArray schemaMark(const QSqlDatabase& db) {
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(upgradeDemands());
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT type, name, tbl_name, IFNULL(sql, '') FROM sqlite_master ORDER BY type, name"));
    while (q.next()) {
        for (int i = 0; i < 4; ++i) {
            hash.addData(q.value(i).toString().toUtf8());
            hash.addData(QByteArrayView("\0", 1));
        }
    }
    return hash.result().toHex();
}

bool schemaWasChecked(const QByteArray& mark) {
    return ksm::setting::CheckedSchemas.read().split(QLatin1Char(',')).contains(QString::fromLatin1(mark));
}

// Kept only once the run that found it complete is stored. A setting that
// cannot be written costs the next open the full check, nothing more.
void rememberCheckedSchema(const QByteArray& mark) {
    QStringList marks = ksm::setting::CheckedSchemas.read().split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString m = QString::fromLatin1(mark);
    if (!marks.isEmpty() && marks.first() == m) return;
    marks.removeAll(m);
    marks.prepend(m);
    ksm::setting::CheckedSchemas.write(marks.mid(0, kCheckedSchemasKept).join(QLatin1Char(',')));
}

// How far an upgrade has come, in three parts: the tables, the columns with
// their fills, the indexes. A part's length is not known ahead (an index
// over a national register's legs takes seconds, most take nothing), so the
// engine's ticks inside a part move the bar on less and less as it goes.
class UpgradeSteps {
public:
    static constexpr int kParts = 3;
    UpgradeSteps(const QSqlDatabase& db, const TKsmProgress& progress)
        : m_staged(progress, kParts), m_ticks(db, progress ? std::function<void()>([this] { tick(); }) : nullptr) {}
    void Part(int part) {
        m_part = part;
        m_inPart = 0;
        m_staged.Report(m_part, 0, 1);
    }
    void Done() { m_staged.Done(); }

private:
    void tick() {
        ++m_inPart;
        m_staged.Report(m_part, m_inPart, m_inPart + 200);
    }
    TKsmStagedProgress m_staged;
    KsmEngineTicks m_ticks;
    int m_part = 0;
    qint64 m_inPart = 0;
};

// Returns the mark of the schema the run leaves, to be remembered once the
// run is stored; empty when there is nothing new to remember.
QByteArray upgradeCompetition(const QSqlDatabase& db, const TKsmProgress& progress) {
    UpgradeRun run{db, fileVersion(db), false};
    UpgradeSteps steps(db, progress);
    // A file below this program's version has one-time fix-ups to run.
    if (run.fileVersion >= kSchemaVersion && schemaWasChecked(schemaMark(db))) {
        steps.Part(1);
        for (const ColumnStep& s : kColumnSteps)
            if (!s.table && s.fill) s.fill(run);
        steps.Done();
        return {};
    }
    if (!TableExists(db, QStringLiteral("Teams"))) {
        CreateTeamsTable(db);
        run.countiesAdded = true;
    }
    if (AddColumn(db, QStringLiteral("Teams"), QStringLiteral("County"))) {
        ExecSql(db, QStringLiteral("UPDATE Teams SET County=0"));
        InsertCounties(db);
        run.countiesAdded = true;
    }
    // One reading of the tables serves the whole run while it changes none.
    SchemaSnapshot schema(db);
    for (const char* table : kMissingTableOrder) {
        if (schema.HasTable(QLatin1String(table))) continue;
        CreateCompetitionTable(db, QLatin1String(table));
        schema.Forget();
    }
    steps.Part(1);
    addMissingColumns(run, schema);
    steps.Part(2);
    createReadIndexes(db, schema);
    QByteArray mark = schemaMark(db);
    steps.Done();
    return mark;
}

bool runReported(const std::function<void()>& work, QString* error, DbError::Cause* cause = nullptr) {
    try {
        work();
        return true;
    } catch (const DbError& e) {
        if (error) *error = e.text();
        if (cause) *cause = e.cause();
        return false;
    }
}

} // namespace

// ---- single steps ----------------------------------------------------------------

bool AddColumn(const QSqlDatabase& db, const QString& table, const QString& column) {
    requireSchemaColumn(table, column);
    if (!TableExists(db, table) || ColumnExists(db, table, column)) return false;
    addSchemaColumn(db, table, column);
    return true;
}

void RenumberEntries(const QString& table, const QSqlDatabase& db) {
    if (table.compare(QLatin1String("Players"), Qt::CaseInsensitive) != 0 &&
        table.compare(QLatin1String("Pairs"), Qt::CaseInsensitive) != 0)
        throw DbError(QStringLiteral("Entry numbers are not kept in %1").arg(table));
    if (!hasColumns(db, table, {"Entry", "PlayerType"})) return;
    ksm::WaitCursor wait;
    // Every open of a file comes here. A register whose rows all have their
    // numbers, the usual case, is asked once rather than once per player
    // type, and a file the upgrade has seen answers from its index of the
    // rows without a number (IdxPlayersUnnumbered, IdxPairsUnnumbered): no
    // start reads the register itself, whatever its size.
    const QString unnumbered = QLatin1String(kUnnumbered);
    QVariantList types;
    const QString ofTypes = KindIn(QStringLiteral("Playertype"), {0, 1, 2, 3, 4}, types);
    KsmQuery any(db);
    any.run(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 AND %3)").arg(table, unnumbered, ofTypes), types);
    if (any.next() && any.asInt(0) == 0) return;
    InTransaction(db, [&] {
        for (const QVariant& type : std::as_const(types)) {
            const int count =
                ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND Playertype=?").arg(table, unnumbered),
                          {type}, 0)
                    .toInt();
            if (count == 0) continue;
            int next = ScalarSql(db, QStringLiteral("SELECT IFNULL(MAX(Entry),0)+1 FROM %1 WHERE Playertype=?").arg(table),
                                 {type}, 1)
                           .toInt();
            std::vector<qint64> ids;
            KsmQuery q(db, QStringLiteral("SELECT ID FROM %1 WHERE %2 AND Playertype=? ORDER BY ID").arg(table, unnumbered),
                       {type});
            while (q.next()) ids.push_back(q.value(0).toLongLong());
            for (qint64 id : ids)
                ExecSql(db, QStringLiteral("UPDATE %1 SET Entry=? WHERE ID=?").arg(table), {next++, id});
        }
    });
}

void SetCountyDivisions(const QSqlDatabase& db) {
    if (!hasColumns(db, QStringLiteral("Teams"), {"County", "Shortname", "iDiv"})) return;
    InTransaction(db, [&] {
        ExecSql(db, QStringLiteral("UPDATE Teams SET iDiv=6 WHERE County=1 AND Shortname IN "
                                   "('EST','TV','FIF','GRA','HIG','CEN','PER','ANG')"));
        ExecSql(db, QStringLiteral("UPDATE Teams SET iDiv=7 WHERE County=1 AND Shortname IN "
                                   "('BOR','AYR','ERN','LNK','LOT','WL','REN','WAY')"));
        ExecSql(db, QStringLiteral("UPDATE Teams SET iDiv=0 WHERE County=1 AND Shortname='LAN'"));
    });
}

void FillCountyTeamPlayers(const QSqlDatabase& db) {
    QString cases;
    for (int place = 13; place >= 1; --place) cases += QStringLiteral(" WHEN Player%1>0 THEN %1").arg(place);
    ExecSql(db, QStringLiteral("UPDATE CountyTeam SET Players=CASE%1 ELSE 0 END").arg(cases));
}

void CreateReadIndexes(const QSqlDatabase& db) {
    SchemaSnapshot schema(db);
    createReadIndexes(db, schema);
}

// ---- whole runs ------------------------------------------------------------------

bool AddMissingColumns(const QSqlDatabase& db, QString* error) {
    return runReported(
        [&] {
            InTransaction(db, [&] {
                UpgradeRun run{db, fileVersion(db), false};
                SchemaSnapshot schema(db);
                addMissingColumns(run, schema);
            });
        },
        error);
}

namespace {
bool upgradeCompetitionReported(const QSqlDatabase& db, QString* error, DbError::Cause* cause,
                                const TKsmProgress& progress = {}) {
    ksm::WaitCursor wait;
    QByteArray complete;
    if (!runReported([&] { InTransaction(db, [&] { complete = upgradeCompetition(db, progress); }); }, error, cause))
        return false;
    if (!complete.isEmpty()) rememberCheckedSchema(complete);
    return true;
}
} // namespace

bool UpgradeCompetitionDatabase(const QSqlDatabase& db, QString* error) {
    return upgradeCompetitionReported(db, error, nullptr);
}

bool UpgradeTemplateDatabase(const QString& path, QString* error) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return true;
    // A template that has its tables is only read, so a start that finds
    // nothing to change leaves the file as it was.
    try {
        if (TablesExistInFile(BuildConnectionString(path), {QStringLiteral("Autoplay"), QStringLiteral("AutoplaySc")}))
            return true;
    } catch (const DbError&) {
        // The open below reports why the file cannot be used.
    }
    KsmConnection conn(QStringLiteral("ksm_template_upgrade_") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString why;
    if (!conn.open(path, &why)) {
        if (error) *error = why;
        return false;
    }
    const QSqlDatabase db = conn.database();
    return runReported(
        [&] {
            InTransaction(db, [&] {
                if (!TableExists(db, QStringLiteral("Autoplay"))) CreateAutoplayTable(db);
                if (!TableExists(db, QStringLiteral("AutoplaySc"))) CreateAutoplayScTable(db);
            });
        },
        error);
}

// New empty files are made with the smallest page so that they stay under
// the size that marks a file as empty; a file that grows into a real
// database gets the ordinary page size once, before its tables are added.
static void UseOrdinaryPageSize(const QSqlDatabase& db) {
    if (KsmTransaction::inTransaction(db)) return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next() || q.value(0).toInt() >= 4096) return;
    q.exec(QStringLiteral("PRAGMA page_size=4096"));
    q.exec(QStringLiteral("VACUUM"));
}

bool UpgradeDatabase(const QSqlDatabase& db, const TKsmProgress& progress) {
    QString error;
    UseOrdinaryPageSize(db);
    if (!upgradeCompetitionReported(db, &error, nullptr, progress)) {
        ShowError(QStringLiteral("The database could not be brought up to date and was left as it was.\r\n") + error);
        return false;
    }
    // The templates live in a file of their own: trouble there is told but
    // does not undo the competition database's upgrade.
    QString templatePath;
    const bool ok = runReported([&] { templatePath = AutoplayDatabasePath(); }, &error) &&
                    UpgradeTemplateDatabase(templatePath, &error);
    if (!ok) ShowError(QStringLiteral("The computer-opponent templates could not be brought up to date.\r\n") + error);
    return true;
}

namespace {

// UpgradedCopyOf, also telling whether what failed was the working folder
// (full, or not to be made) rather than the file copied.
TDatabaseCopy upgradedCopy(const QString& path, QString* error, bool* folderFault) {
    auto fail = [&](const QString& why, bool folder) {
        if (error) *error = why;
        if (folderFault) *folderFault = folder;
        return TDatabaseCopy();
    };
    if (const QString why = NoDatabaseFileReason(path); !why.isEmpty()) return fail(why, false);
    QString why;
    bool copyFolderFault = false;
    TDatabaseCopy copy = TDatabaseCopy::Make(path, false, &why, &copyFolderFault);
    if (copy.isEmpty()) return fail(why, copyFolderFault);
    bool ok = false;
    DbError::Cause cause = DbError::Cause::Other;
    {
        KsmConnection conn(QStringLiteral("ksm_copy_upgrade_") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        ok = conn.open(copy.path(), &why) && upgradeCompetitionReported(conn.database(), &why, &cause);
    }
    if (!ok) {
        // The upgrade of the copy grows it in the working folder: a full
        // disk there is no fault of the file.
        if (cause == DbError::Cause::DiskFull) {
            const QString folder = QFileInfo(copy.folder()).absolutePath();
            return fail(ksm::FullFolderText(QStringLiteral("working folder"), folder, ENOSPC) +
                            QStringLiteral(": the copy of %1 cannot be brought up to date there")
                                .arg(QDir::toNativeSeparators(path)),
                        true);
        }
        return fail(why, false);
    }
    return copy;
}

} // namespace

TDatabaseCopy UpgradedCopyOf(const QString& path, QString* error) { return upgradedCopy(path, error, nullptr); }

namespace {

// Why the upgraded file at `path` lacks something the program reads: every
// table of the schema with every column. Empty when nothing is missing.
QString missingSchemaReason(const QString& path) {
    KsmConnection conn(QStringLiteral("ksm_usable_check_") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString why;
    if (!conn.open(path, &why)) return why.isEmpty() ? QStringLiteral("it is not a database") : why;
    QHash<QString, QSet<QString>> columns;  // lower case, as SQLite compares names
    {
        KsmQuery q(conn.database());
        q.run(QStringLiteral("SELECT m.name, p.name FROM sqlite_master AS m LEFT JOIN pragma_table_info(m.name) AS p "
                             "WHERE m.type = 'table'"));
        while (q.next()) {
            QSet<QString>& c = columns[q.value(0).toString().toLower()];
            if (!q.value(1).isNull()) c.insert(q.value(1).toString().toLower());
        }
    }
    QStringList tablesMissing;
    QStringList lines;
    for (const QString& table : CompetitionTableNames()) {
        const auto it = columns.constFind(table.toLower());
        if (it == columns.constEnd()) {
            tablesMissing << table;
            continue;
        }
        QStringList lacking;
        for (const QString& column : SchemaColumnNames(table))
            if (!it->contains(column.toLower())) lacking << column;
        if (lacking.isEmpty()) continue;
        lines << (lacking.size() == 1 ? QStringLiteral("the table %1 lacks the column %2")
                                      : QStringLiteral("the table %1 lacks the columns %2"))
                     .arg(table, lacking.join(QStringLiteral(", ")));
    }
    if (!tablesMissing.isEmpty())
        lines.prepend((tablesMissing.size() == 1 ? QStringLiteral("it lacks the table %1")
                                                 : QStringLiteral("it lacks the tables %1"))
                          .arg(tablesMissing.join(QStringLiteral(", "))));
    if (lines.isEmpty()) return {};
    return QStringLiteral("it is not a Kestrum database: ") + lines.join(QStringLiteral("; "));
}

} // namespace

TDatabaseCopy UsableCopyOf(const QString& path, QString* why) {
    auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        return TDatabaseCopy();
    };
    // The tables every database of ours has, in the words the user knows
    // (an empty file or another program's opens as a database all the same).
    if (const QString missing = MissingCoreTablesReason(path); !missing.isEmpty()) return fail(missing);
    if (const QString pending = PendingLogReason(path); !pending.isEmpty()) return fail(pending);
    QString error;
    bool folderFault = false;
    TDatabaseCopy copy = upgradedCopy(path, &error, &folderFault);
    if (copy.isEmpty()) {
        if (folderFault) return fail(error);
        return fail(QStringLiteral("it is not a Kestrum database the program can use: it could not be brought up "
                                   "to date (%1)")
                        .arg(error.trimmed()));
    }
    QString missing;
    try {
        missing = missingSchemaReason(copy.path());
    } catch (const DbError& e) {
        missing = QStringLiteral("it is not a database the program can read: %1").arg(e.text());
    }
    if (!missing.isEmpty()) return fail(missing);
    return copy;
}

QString UnusableDatabaseReason(const QString& path) {
    QString why;
    const TDatabaseCopy copy = UsableCopyOf(path, &why);
    if (copy.isEmpty()) return why.isEmpty() ? QStringLiteral("it is not a database") : why;
    return {};
}
