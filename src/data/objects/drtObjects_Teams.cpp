/*
 * Stores, renames and deletes team names in Teams, and loads, saves and sums up the line-ups that
 * play under them in CountyTeam, Triples, FourPersTeam and Pairs. A line-up keeps both the team's
 * id and a copy of its name, so a rename has to reach those copies before the Teams row changes.
 * Writes run inside InTransaction, except in TTeamWriter, which reuses prepared statements and
 * opens no transaction itself. TKsmTeamData owns a fixed set of players; FCount says how many are
 * in use, and the statistics are summed from those players.
 */
#include "data/objects/drtObjects_Teams.h"

#include "data/base/KsmNameKey.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/stats/drtSavedLegs.h"
#include "match/ScGridTypes.h"

#include <QStringList>
#include <QVariantList>
#include <algorithm>

namespace {
const QString kTeams = QStringLiteral("Teams");

// Tables that name a team by its id; a team named by any of them stays.
struct TeamUser {
    const char* table;
    const char* column;
};
// TTeam::Delete looks through this list and nothing else, so a new table that stores a team id
// must be added here, or its teams could be deleted while still named there.
constexpr TeamUser kTeamUsers[] = {
    {"Players", "Team"},        {"CountyTeam", "TeamID"}, {"Triples", "TeamID"},
    {"FourPersTeam", "TeamID"}, {"Pairs", "TeamID"},
};

bool teamNameGiven(const QString& name, ksm::WindowHandle owner) {
    if (!name.trimmed().isEmpty()) return true;
    KsmErrorBox(QStringLiteral("Teamname blank !"), owner);
    return false;
}

bool rowExists(const QSqlDatabase& db, const QString& table, int id) {
    return ScalarSql(db, QStringLiteral("SELECT ID FROM %1 WHERE ID = ?").arg(table), {id}).isValid();
}

// Player columns of each entry table.
int playerColumns(TTeamTableKind kind) {
    // The number of PlayerN columns caps the squad size in both Load and Save. An unknown kind
    // gives 0, so no player column is touched.
    switch (kind) {
    case ttCountyTeam:
    case ttCountyTeamNoDiv:
        return TKsmTeamData::MaxPlayers;
    case ttTriples:
        return 3;
    case ttFourPersTeam:
        return 5;
    case ttPairs:
        return 3;
    }
    return 0;
}

QString playerColumn(int i) {
    return QStringLiteral("Player%1").arg(i);
}

// Inserts (id without a row) or updates the row of `table` with the named
// values; returns the row id.
int writeRow(const QSqlDatabase& db, const QString& table, int id, const QStringList& columns,
             const QVariantList& values) {
    // Columns and values must match in number and order. An id above 0 that has no row is not
    // reused: the insert names no ID column, so the new row gets its own id and the caller must go
    // on with the returned one.
    KsmQuery q(db);
    if (id > 0 && rowExists(db, table, id)) {
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        QVariantList v = values;
        // The id goes last because its placeholder stands in the WHERE clause, after those of the
        // SET list.
        v << id;
        q.run(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?").arg(table, sets.join(QLatin1Char(','))), v);
        return id;
    }
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    q.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')), marks),
          values);
    return static_cast<int>(q.lastInsertId());
}
} // namespace

// ---- TTeam -----------------------------------------------------------------

TTeam::TTeam() {
    Clear();
}

void TTeam::Clear() {
    FName.clear();
    FDisplayName.clear();
    FShortName.clear();
    FId = 0;
    FLoadId = 0;
    FCounty = 0;
    FDiv = 0;
    FKind = 0;
}

int TTeam::FindIdByName(const QSqlDatabase& db, const QString& name) {
    return FindIdByNameNoCase(db, kTeams, QStringLiteral("Name"), name);
}

namespace {
// The writes of a row, each in one place: the insert takes insertValues,
// the update of a found row its names, division and key, then the id.
const QString kInsertTeam =
    QStringLiteral("INSERT INTO Teams (Name, ShortName, County, iDiv, NameKey) VALUES (?, ?, ?, ?, ?)");
// County is left out on purpose of the column list: saving a team that exists keeps its stored
// county class, which StoreKind changes instead.
const QString kUpdateTeam = QStringLiteral("UPDATE Teams SET Name = ?, ShortName = ?, iDiv = ?, NameKey = ? WHERE ID = ?");

QVariantList insertValues(const QString& name, const QString& shortName, int county, int division) {
    // NameKey is derived from the name, so each statement that writes Name writes the key with it;
    // otherwise the two would no longer agree.
    return {name, shortName, county, division, KsmNameKeyValue(name)};
}

// readTeamRow takes these columns by position, 0 to 4, so their order here and the indexes there
// must change together.
const QString kTeamRow = QStringLiteral("SELECT Name, ShortName, ID, County, iDiv FROM Teams WHERE ID = ?");

// The row of kTeamRow that `q` stands on (a KsmQuery or a KsmNativeStatement).
template <class Row> void readTeamRow(const Row& q, TTeam& team) {
    // FDisplayName and FKind are not in the row and keep what they held before the read.
    team.FName = q.asString(0);
    team.FShortName = q.asString(1);
    team.FId = q.asInt(2);
    team.FLoadId = team.FId;
    team.FCounty = q.asInt(3);
    team.FDiv = q.asInt(4);
}
} // namespace

bool TTeam::Load(bool byName) {
    if (!CheckConnection()) return false;
    // Reading by id goes by FLoadId, not FId, so a caller sets FLoadId first. Reading by name
    // turns FName into an id and then uses the same query.
    const int id = byName ? FindIdByName(FConnection, FName) : FLoadId;
    return TKsmRowReader::ReadOnce(FConnection, kTeamRow, id, [&](const KsmQuery& q) { readTeamRow(q, *this); });
}

// ---- TTeamReader -----------------------------------------------------------

TTeamReader::TTeamReader(const QSqlDatabase& db) : m_row(db, kTeamRow) {}

bool TTeamReader::Read(int id, TTeam& team) {
    return m_row.Read(id, [&](const KsmNativeStatement& q) { readTeamRow(q, team); });
}

int TTeam::Save(int id, const QString& name, const QString& shortName, bool reload, ksm::WindowHandle owner) {
    // Name and short name come from the arguments, but county and division from the object's own
    // FCounty and FDiv, so these must be set before the call. A blank name shows a message and
    // returns 0.
    if (!CheckConnection() || !teamNameGiven(name, owner)) return 0;
    int result = 0;
    bool inserted = false;
    InTransaction(FConnection, [&] { result = writeRow(id, name, shortName, nullptr, inserted); });
    // Without reload the object's fields stay as they were, even though the row has changed.
    if (reload) {
        FLoadId = result;
        Load(false);
    }
    return result;
}

int TTeam::writeRow(int id, const QString& name, const QString& shortName, TTeamWriter* writer, bool& inserted) {
    // An id above 0 is taken as given: with a row it is updated, without one a new team is
    // inserted, and the name is not looked up. With id 0 the name decides, so saving "lions" where
    // "Lions" is stored updates that row to the new spelling and adds no second team.
    const int found = id > 0 ? (rowExists(FConnection, kTeams, id) ? id : 0) : FindIdByName(FConnection, name);
    inserted = found <= 0;
    if (!inserted) {
        // The order follows the placeholders of kUpdateTeam, with the id last for its WHERE
        // clause.
        const QVariantList values{name, shortName, FDiv, KsmNameKeyValue(name), found};
        if (writer) writer->m_update->run(values);
        else ExecSql(FConnection, kUpdateTeam, values);
        return found;
    }
    int result = 0;
    if (writer) {
        writer->m_insert->run(insertValues(name, shortName, FCounty, FDiv));
        result = static_cast<int>(writer->m_insert->lastInsertId());
    } else {
        result = InsertRow(FConnection, name, shortName, FCounty, FDiv);
    }
    // This follows the insert because it passes on the new row's id, which is known only then.
    NoteNameAdded(FConnection, kTeams, QStringLiteral("Name"), result, name);
    return result;
}

// ---- TTeamWriter -----------------------------------------------------------

TTeamWriter::TTeamWriter(const QSqlDatabase& db)
    : m_db(db), m_insert(std::make_unique<KsmNativeStatement>(db, kInsertTeam)),
      m_update(std::make_unique<KsmNativeStatement>(db, kUpdateTeam)), m_read(db) {}

// Defined here and not in the class, because deleting the statements held by unique_ptr needs the
// complete KsmNativeStatement type.
TTeamWriter::~TTeamWriter() = default;

int TTeamWriter::Save(TTeam& team, const QString& name, const QString& shortName) {
    if (name.trimmed().isEmpty()) return 0;
    team.SetConnection(m_db);
    bool inserted = false;
    // The id passed is 0, so the team is matched by name even if the object already holds an id.
    // Unlike TTeam::Save, a blank name is refused above without a message.
    const int id = team.writeRow(0, name, shortName, this, inserted);
    if (!inserted) {
        // A found row keeps its county class: read as it now stands.
        if (!m_read.Read(id, team)) throw DbError(QStringLiteral("Team not saved: ") + name);
        return id;
    }
    // As a load reads the new row: the values just written.
    team.FName = name;
    // County and division need no copying: the insert took them from this same object.
    team.FShortName = shortName;
    team.FId = id;
    team.FLoadId = id;
    return id;
}

int TTeam::SaveFromImport(const QString& name, const QString& shortName) {
    if (!CheckConnection()) return 0;
    int result = 0;
    InTransaction(FConnection, [&] {
        // An import has no id to go by, so a known name updates that team and an unknown one adds
        // it. County and division are not passed to the insert, and an existing team keeps its
        // own.
        result = FindIdByName(FConnection, name);
        if (result > 0) {
            StoreNames(FConnection, result, name, shortName);
        } else {
            result = InsertRow(FConnection, name, shortName);
            NoteNameAdded(FConnection, kTeams, QStringLiteral("Name"), result, name);
        }
    });
    FLoadId = result;
    Load(false);
    return result;
}

int TTeam::InsertRow(const QSqlDatabase& db, const QString& name, const QString& shortName, int county,
                     int division) {
    KsmQuery q(db);
    q.run(kInsertTeam, insertValues(name, shortName, county, division));
    return static_cast<int>(q.lastInsertId());
}

void TTeam::StoreNames(const QSqlDatabase& db, int id, const QString& name, const QString& shortName) {
    // An empty short name means none was supplied, so the stored one is kept and not blanked.
    if (shortName.isEmpty())
        ExecSql(db, QStringLiteral("UPDATE Teams SET Name = ?, NameKey = ? WHERE ID = ?"),
                {name, KsmNameKeyValue(name), id});
    else
        ExecSql(db, QStringLiteral("UPDATE Teams SET Name = ?, ShortName = ?, NameKey = ? WHERE ID = ?"),
                {name, shortName, KsmNameKeyValue(name), id});
}

void TTeam::StoreKind(const QSqlDatabase& db, int id, int county) {
    ExecSql(db, QStringLiteral("UPDATE Teams SET County = ? WHERE ID = ?"), {county, id});
}

bool TTeam::Delete(int id, bool quiet) {
    if (!CheckConnection()) return false;
    bool inUse = false;
    // The use check and the delete share one transaction, so that both see the same state of the
    // tables. An id without a row passes the check, deletes nothing and still returns true.
    InTransaction(FConnection, [&] {
        for (const TeamUser& u : kTeamUsers) {
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(QLatin1String(u.table), QLatin1String(u.column));
            if (ScalarSql(FConnection, sql, {id}, 0).toInt() > 0) {
                inUse = true;
                // This leaves only the lambda, with nothing written. The error box comes after the
                // transaction, which is then not held open while the user reads it.
                return;
            }
        }
        ExecSql(FConnection, QStringLiteral("DELETE FROM Teams WHERE ID = ?"), {id});
        // The success message waits for the commit, so the user is not told of a deletion that is
        // later rolled back.
        if (!quiet)
            KsmTransaction::afterCommit(
                FConnection, [] { ShowInfoDialog(QStringLiteral("Team name deleted from database.")); });
    });
    if (inUse) {
        if (!quiet) KsmErrorBox(QStringLiteral("Delete aborted, team in use !"));
        return false;
    }
    return true;
}

int TTeam::RenameCascade(int id) {
    // FName must already hold the new name while the Teams row still holds the old one. The row
    // itself is not changed here, only the copies of the name elsewhere. The result is the id, or
    // 0 if nothing was done.
    if (!IsConnected() || id <= 0 || FName.isEmpty()) return 0;
    int result = 0;
    InTransaction(FConnection, [&] {
        KsmQuery q(FConnection);
        q.run(QStringLiteral("SELECT ID, Name FROM Teams WHERE ID = ?"), {id});
        if (!q.next()) return;
        result = q.asInt(QStringLiteral("ID"));
        const QString oldName = q.asString(QStringLiteral("Name"));
        // Only the exact stored copies: a name that merely contains the old
        // one, or differs in case, is another name.
        RenameTeamInSavedLegs(FConnection, oldName, FName);
        ExecSql(FConnection,
                QStringLiteral("UPDATE CountyTeam SET TeamName = ? WHERE TeamName = ? COLLATE BINARY"),
                {FName, oldName});
        ExecSql(FConnection,
                QStringLiteral("UPDATE CountyTeam SET DisplayName = ? WHERE DisplayName = ? COLLATE BINARY"),
                {FName, oldName});
        RenameTeamInPairs(FConnection, oldName, FName);
    });
    return result;
}

int TTeam::SaveRenamed(int id, const QString& name, const QString& shortName, bool reload,
                       ksm::WindowHandle owner) {
    if (!CheckConnection() || !teamNameGiven(name, owner)) return 0;
    KsmTransaction tx(FConnection);
    FName = name;
    // The cascade must come before Save, since it reads the old name from Teams. Going from
    // "Lions" to "Tigers" after Save, it would read "Tigers" as the old name and leave each copy
    // saying "Lions". For a new team (id 0) it does nothing, so its result is not checked.
    RenameCascade(id);
    const int result = Save(id, name, shortName, reload, owner);
    if (result == 0) return 0; // rolled back with the cascade
    tx.commit();
    return result;
}

// ---- TKsmTeamData ------------------------------------------------------------

QString TeamTableName(TTeamTableKind kind) {
    switch (kind) {
    case ttCountyTeam:
    case ttCountyTeamNoDiv:
        return QStringLiteral("CountyTeam");
    case ttTriples:
        return QStringLiteral("Triples");
    case ttFourPersTeam:
        return QStringLiteral("FourPersTeam");
    case ttPairs:
        return QStringLiteral("Pairs");
    }
    throw DbError(QStringLiteral("Unknown team table kind %1").arg(int(kind)));
}

TKsmTeamData::TKsmTeamData() : FStats(std::make_unique<TKsmPlayerStats>()) {
    // All places get a player at once and keep it for life, so loops up to MaxPlayers can use the
    // pointers without a null test; Clear empties the players but does not remove them.
    for (auto& p : FPlayers)
        p = std::make_unique<TKsmPlayer>();
    FAverageFactor = 1;
}

TKsmTeamData::~TKsmTeamData() = default;

void TKsmTeamData::Clear() {
    for (auto& p : FPlayers)
        p->Clear();
    FCount = 0;
    FId = 0;
    FPlayerType = 0;
    FTeamType = 0;
    FMatchNo = 0;
    FAverageFactor = 1;
    FTeam.Clear();
    FStats->Clear();
}

void TKsmTeamData::SetConnection(const QSqlDatabase& db) {
    TKsmDbObject::SetConnection(db);
    // The team and the players run their own queries, so each needs the connection too.
    FTeam.SetConnection(db);
    for (auto& p : FPlayers)
        p->SetConnection(db);
}

TKsmPlayer* TKsmTeamData::GetPlayer(int index) const {
    // Places count from 0 while the columns count from 1: index 0 is Player1.
    if (index < 0 || index >= MaxPlayers) return nullptr;
    return FPlayers[index].get();
}

void TKsmTeamData::SetPlayerId(int index, int playerId, bool load) {
    TKsmPlayer* p = GetPlayer(index);
    if (!p) return;
    p->FId = playerId;
    // Without load only the id changes, and the place still shows the other values of whoever held
    // it before.
    if (load) p->LoadById(playerId, 0, true);
}

void TKsmTeamData::Load(int id, TTeamTableKind kind, bool loadPlayers) {
    if (!CheckConnection()) return;
    KsmQuery q(FConnection);
    q.run(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(TeamTableName(kind)), {id});
    // An unknown id leaves the whole object as it was, so a caller that reuses one should clear it
    // first.
    if (!q.next()) return;
    FId = q.asInt(QStringLiteral("ID"));
    FTeam.FId = q.asInt(QStringLiteral("TeamID"));
    FTeam.FLoadId = FTeam.FId;
    FTeam.FName = q.asString(QStringLiteral("TeamName"));
    FPlayerType = q.asInt(QStringLiteral("PlayerType"));
    FMatchNo = 0;
    switch (kind) {
    case ttCountyTeam:
        FTeam.FDiv = q.asInt(QStringLiteral("iDiv"));
        FMatchNo = q.asInt(QStringLiteral("iMatch"));
        [[fallthrough]];
    case ttCountyTeamNoDiv:
        FCount = q.asInt(QStringLiteral("Players"));
        FTeamType = q.asInt(QStringLiteral("TeamType"));
        FTeam.FDisplayName = q.asString(QStringLiteral("DisplayName"));
        break;
    case ttTriples:
    case ttPairs:
        FTeam.FDisplayName = q.asString(QStringLiteral("DisplayName"));
        FEntry = q.asInt(QStringLiteral("Entry"));
        FPaid = q.asBool(QStringLiteral("Paid"));
        FCount = kind == ttTriples ? 3 : 2;
        break;
    case ttFourPersTeam:
        FTeam.FDisplayName = q.asString(QStringLiteral("Display"));
        // FourPersTeam has no squad size column; a zero in Player5 means four players, anything
        // else five.
        FCount = q.asInt(QStringLiteral("Player5")) == 0 ? 4 : 5;
        break;
    }
    // A squad size out of range must not reach past the players there are.
    FCount = std::clamp(FCount, 0, playerColumns(kind));
    if (!loadPlayers) return;
    QList<int> ids;
    // Only the places in use are loaded. Those past FCount keep their earlier players, which is
    // why other loops stop at FCount.
    for (int i = 1; i <= FCount; ++i)
        ids << q.asInt(playerColumn(i));
    for (int i = 0; i < ids.size(); ++i)
        SetPlayerId(i, ids[i], true);
}

int TKsmTeamData::Save(int id, TTeamTableKind kind) {
    if (!CheckConnection()) return 0;
    const QString table = TeamTableName(kind);
    int result = 0;
    InTransaction(FConnection, [&] {
        // A count of 7 on a triples team is cut to 3, so no column is written that the table does
        // not have.
        const int used = std::clamp(FCount, 0, playerColumns(kind));
        if (kind == ttPairs) {
            // The Pairs table has its own writer; a pair's third player is
            // kept by the pairs themselves.
            QList<int> players;
            for (int i = 1; i <= used; ++i)
                players << FPlayers[i - 1]->FId;
            result = StorePairEntry(FConnection, id, players, FPlayerType, FTeam.FName, FTeam.FId);
            return;
        }
        QStringList columns;
        QVariantList values;
        const auto put = [&](const QString& column, const QVariant& value) {
            columns << column;
            values << value;
        };
        for (int i = 1; i <= used; ++i)
            put(playerColumn(i), FPlayers[i - 1]->FId);
        // Places no longer used are emptied, so a removed player does not
        // come back.
        for (int i = used + 1; i <= playerColumns(kind); ++i)
            put(playerColumn(i), 0);
        put(QStringLiteral("PlayerType"), FPlayerType);
        put(QStringLiteral("TeamName"), FTeam.FName);
        put(QStringLiteral("TeamID"), FTeam.FId);
        int entry = FEntry;
        switch (kind) {
        case ttCountyTeam:
            put(QStringLiteral("TeamType"), FTeamType);
            put(QStringLiteral("iDiv"), FTeam.FDiv);
            put(QStringLiteral("Players"), used);
            put(QStringLiteral("iMatch"), FMatchNo);
            put(QStringLiteral("DisplayName"), FTeam.FDisplayName);
            break;
        case ttCountyTeamNoDiv:
            put(QStringLiteral("TeamType"), FTeamType);
            // This kind has no division or match number, so both are stored as 0 whatever the
            // object holds.
            put(QStringLiteral("iDiv"), 0);
            put(QStringLiteral("Players"), used);
            put(QStringLiteral("iMatch"), 0);
            put(QStringLiteral("DisplayName"), FTeam.FDisplayName);
            break;
        case ttTriples:
            put(QStringLiteral("DisplayName"), FTeam.FDisplayName);
            // Entry 0 means no number given yet. It is drawn inside the transaction that writes
            // the row using it; a number already set is kept.
            if (entry == 0) entry = NextEntryNumber(FPlayerType, id, table, FConnection);
            put(QStringLiteral("Entry"), entry);
            put(QStringLiteral("Paid"), FPaid ? 1 : 0);
            break;
        case ttFourPersTeam:
            put(QStringLiteral("Display"), FTeam.FDisplayName);
            break;
        // Pairs have returned above; the case is there so that the switch names each kind.
        case ttPairs:
            break;
        }
        result = writeRow(FConnection, table, id, columns, values);
        // Set only after the write, so a write that throws leaves the object without a number that
        // was never stored.
        FEntry = entry;
    });
    FId = result;
    return result;
}

bool TKsmTeamData::Delete(int id, TTeamTableKind kind, ksm::WindowHandle owner) {
    if (!CheckConnection()) return false;
    bool deleted = false;
    InTransaction(FConnection, [&] {
        // Saved legs refer to the entry, so one with legs is kept. The return leaves only the
        // lambda, and the message follows once the transaction is over.
        if (CountSavedLegsOfTeam(FConnection, id) > 0) return;
        if (kind == ttPairs)
            DeletePairRow(FConnection, id);
        else
            ExecSql(FConnection, QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(TeamTableName(kind)), {id});
        deleted = true;
    });
    if (!deleted)
        KsmErrorBox(
            QStringLiteral("ERROR: This team could not be deleted because it has data assigned.\n"
                           "If you want to delete this team, you must start by deleting all the matches\n"
                           "this team has played in the \"Match Log\" screen."),
            owner);
    return deleted;
}

void TKsmTeamData::LoadPlayerMatchStats(int index, int playerId, int matchId) {
    if (TKsmPlayer* p = GetPlayer(index)) p->LoadMatchStats(playerId, matchId);
}

void TKsmTeamData::LoadMatchStats(int matchId) {
    // Each player's FId must be set beforehand, by Load or SetPlayerId, as it selects whose
    // figures are read.
    for (int i = 0; i < std::clamp(FCount, 0, MaxPlayers); ++i)
        FPlayers[i]->LoadMatchStats(FPlayers[i]->FId, matchId);
    SumPlayerStats();
}

void TKsmTeamData::SumPlayerStats() {
    TKsmPlayerStats& s = *FStats;
    s.Clear();
    int best = 0; // the fewest darts of a won leg; players without one do not count
    for (int i = 0; i < std::clamp(FCount, 0, MaxPlayers); ++i) {
        const TKsmPlayerStats& p = FPlayers[i]->FStats;
        // Zero means no won leg, not a leg of no darts: best legs of 15, 0 and 12 give 12.
        if (p.FBestLeg > 0 && (best == 0 || p.FBestLeg < best)) best = p.FBestLeg;
        s.FDarts += p.FDarts;
        s.FPoints += p.FPoints;
        s.FTons += p.FTons;
        s.FTonPlus += p.FTonPlus;
        s.FMaxs += p.FMaxs;
        s.FLegsWon += p.FLegsWon;
        s.FLegsPlayed += p.FLegsPlayed;
        s.FHighOut = std::max(s.FHighOut, p.FHighOut);
    }
    s.FBestLeg = best;
    // The team average comes from the totals, not from the players' averages: 500 points in 30
    // darts and 100 in 12 give 600 / 42 = 14.29, where the mean of the two averages would be 12.5.
    // It is points per dart; FAverageFactor is applied only when text is made.
    if (s.FPoints > 0 && s.FDarts > 0) s.FAverage = float(s.FPoints) / float(s.FDarts);
}

void TKsmTeamData::BestAverageText(QString& text) const {
    text.clear();
    float best = 0;
    for (int i = 0; i < std::clamp(FCount, 0, MaxPlayers); ++i) {
        const TKsmPlayer& p = *FPlayers[i];
        if (!p.FStats.FWon) continue;
        const QString item =
            QStringLiteral("%1 %2 * ")
                .arg(p.FName, QString::number(double(p.FStats.FAverage) * FAverageFactor, 'f', 2));
        // A higher average replaces the text and an equal one is added to it. With a factor of 3,
        // winners at 20, 25 and 25 leave the last two, each shown as 75.00. The comparison uses
        // the unscaled, unrounded averages.
        if (p.FStats.FAverage > best) {
            best = p.FStats.FAverage;
            text = item;
        } else if (p.FStats.FAverage == best) {
            text += item;
        }
    }
    text = QStringLiteral(" %1 - %2").arg(FTeam.FDisplayName, text.isEmpty() ? QStringLiteral("None") : text);
}

int TKsmTeamData::SumCountySets() const {
    if (FTeam.FLoadId <= 0 || !CheckConnection()) return 0;
    KsmQuery q(FConnection);
    // The stored legs joined with the county entries of the team.
    q.run(QStringLiteral("SELECT MAX(%2) AS Sets FROM %1 WHERE %3 = ? "
                         "AND %4 IN (SELECT ID FROM CountyTeam WHERE TeamID = ? AND TeamType = ?) "
                         "AND %2 > 0 GROUP BY %4 ORDER BY %4 LIMIT 4")
              .arg(kSavedLegsTable, kSavedLegsSetsWon, kSavedLegsGameType, kSavedLegsTeamId),
          {gtCounty, FTeam.FLoadId, gtCounty});
    int sum = 0;
    while (q.next())
        sum += q.asInt(QStringLiteral("Sets"));
    return sum;
}

int TKsmTeamData::CountLegsWonAgainstThrow(int matchId, int upToLeg) const {
    if (FTeam.FLoadId <= 0 || !CheckConnection()) return 0;
    return CountTeamLegsWonAgainstThrow(FConnection, matchId, FId, upToLeg);
}

int SuperLeagueEntryOfPlayer(const QSqlDatabase& db, int playerId, int exceptEntryId) {
    if (playerId <= 0) return 0;
    // A place beyond the squad's size may still hold an id an older save left.
    QStringList places;
    // Each place counts only if the squad reaches it: with Players at 4, an id left in Player6 is
    // no match.
    for (int i = 1; i <= TKsmTeamData::MaxPlayers; ++i)
        places << QStringLiteral("(%1 = ? AND Players >= %2)").arg(playerColumn(i)).arg(i);
    QVariantList values{kSuperLeagueTeamType, exceptEntryId};
    // The same id is bound once per place, after the team type and the excepted entry, in the
    // order the placeholders appear. The excepted entry lets a caller ask about other entries than
    // the one at hand.
    for (int i = 1; i <= TKsmTeamData::MaxPlayers; ++i) values << playerId;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID FROM CountyTeam WHERE TeamType = ? AND ID <> ? AND (%1) ORDER BY ID LIMIT 1")
              .arg(places.join(QStringLiteral(" OR "))),
          values);
    return q.next() ? q.asInt(QStringLiteral("ID")) : 0;
}
