#include "data/stats/MatchImport_Store.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/db/KsmTempStorage.h"
#include "data/db/drtUpgrade.h"
#include "data/objects/drtObjects_Counties.h"
#include "data/objects/drtObjects_ImportLookups.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/objects/drtPlayerIdentity.h"
#include "data/stats/MatchLog_Store.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"

#include <QAtomicInt>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kSinglesMatch = 0;
constexpr int kPairsMatch = 1;
constexpr int kTeamMatch = 2;

// County, super league and celtic cup games: singles legs of team entries.
bool IsCountyGame(int gameType) { return gameType == 3 || gameType == 5 || gameType == 6; }

QString NextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("ksm_match_import_%1").arg(counter.fetchAndAddRelaxed(1));
}

// The leg columns copied as they are.
const QStringList& CopiedLegColumns() {
    static const QStringList columns{
        QStringLiteral("FRowCount"),     QStringLiteral("FTonColor"),    QStringLiteral("FShowTonColor"),
        QStringLiteral("FAllowEdit"),    QStringLiteral("GridText"),     QStringLiteral("GridTextLen"),
        QStringLiteral("FIsSetActive"),  QStringLiteral("FBestOfLegs"),  QStringLiteral("FTieBreak"),
        QStringLiteral("FBestOfSets"),   QStringLiteral("FTotalPoints"), QStringLiteral("FTotalDarts"),
        QStringLiteral("FLegsWon"),      QStringLiteral("FSetsWon"),     QStringLiteral("FDartsUsed"),
        QStringLiteral("FTotalInLeg"),   QStringLiteral("FGameFormat"),  QStringLiteral("FGameType"),
        QStringLiteral("FMatchType"),    QStringLiteral("FLegStartPoints"), QStringLiteral("FCurrentPos"),
        QStringLiteral("FPointsLeft"),   QStringLiteral("FHighestOutshot"), QStringLiteral("FBestLeg"),
        QStringLiteral("FTonPlus"),      QStringLiteral("FMaximums"),    QStringLiteral("FTons"),
        QStringLiteral("FGameShot"),     QStringLiteral("FSaveStats"),   QStringLiteral("FSide"),
        QStringLiteral("FScoreside"),    QStringLiteral("FLegNum"),      QStringLiteral("FStartedMatch")};
    return columns;
}

// The columns that name a leg's competitor.
struct TLegPlayerColumns {
    int PlayerId = 0;
    QString PlayerName;
    QString Country;
    int TeamId = 0;
    // The two names as they are stored, made once for all the rows of a
    // competitor in a match (Encode): bound as they are, where each row
    // otherwise had its names copied and converted again.
    QByteArray NameBytes, CountryBytes;
    bool Encoded = false;
    void Encode() {
        NameBytes = PlayerName.toUtf8();
        CountryBytes = Country.toUtf8();
        Encoded = true;
    }
};

// The copies a run repeats for every match, each statement prepared once
// on the connections' own engine handles: a match's rows read from the
// source and written to the target. Prepared anew for each match, through
// QtSql's named slots and cached variants, they took most of a large
// import's time. A column the source lacks is left out of the read: the leg
// columns must all be there (a leg naming one that is not fails its match,
// as a read by name does); a statistics column not there is left to its
// default, as before.
class TMatchCopies {
public:
    TMatchCopies(const QSqlDatabase& source, const QSqlDatabase& target) : m_source(source), m_target(target) {}

    // The read of the copied columns of `table` the source has, with the
    // source's PlayerId last, and their inserts (the copied columns,
    // MatchId, PlayerId) of 1 to kRowBatch rows at once, each prepared at
    // its first use. Each is kept once prepared: a statement that fails to
    // prepare fails its match alone.
    struct TTable {
        static constexpr int kRowBatch = 16;
        QStringList Present;  // the copied columns the source has
        std::unique_ptr<KsmNativeStatement> Read;
        QString InsertHead;   // "INSERT INTO table (columns) VALUES "
        QString InsertRow;    // one row's "(?, ...)"
        std::array<std::unique_ptr<KsmNativeStatement>, kRowBatch> Inserts;  // [n - 1]: n rows
        KsmNativeRows Rows;   // the match's rows chosen, read before they are stored
    };
    TTable& Table(const QString& table, const QStringList& copied);
    // The insert of `rows` rows of `t` at once (1 to kRowBatch).
    KsmNativeStatement& Inserts(TTable& t, int rows);

    // The legs of a match, read as CopyLegs wants them, and their insert.
    struct TLegs {
        QStringList Missing;  // copied leg columns the source lacks
        QList<int> At;        // each copied column's place in the read, -1 when missing
        int MatchType = -1, PlayerId = -1, GameType = -1, PlayerName = -1, Country = -1;
        int PairPlayer1 = -1, PairPlayer2 = -1;  // a pairs leg's throwers (none in older files)
        int LegNum = -1, ScoreSide = -1;
        // The legs are read in the order of the index that finds them
        // (Read), which visits the table's rows from the first on, and put
        // in the order they are copied here (Order). Asked for in that
        // order, the engine walked the index backwards, each step a new
        // search of the table, and sorted every leg's sides apart. A match
        // whose legs are not numbered plainly, or that has two rows of one
        // side of a leg, is read again in the engine's order (SortedRead).
        std::unique_ptr<KsmNativeStatement> Read;
        std::unique_ptr<KsmNativeStatement> SortedRead;
        std::vector<int> Order;  // the rows of Rows in the order copied
        // True when Order holds the rows by leg, last leg first, and each
        // leg's rows by their side: every leg number and side a whole
        // number, no two rows with the same.
        bool PutInOrder();
        // The insert of 1 to kLegBatch rows at once, each prepared at its
        // first use: a row stored by a statement of its own spent as long
        // opening and closing the table, its indexes and the table's
        // counter as storing the row. A match's rows go by kLegBatch, the
        // rest by one more statement.
        static constexpr int kLegBatch = 16;
        int Columns = 0;  // values of one row
        QString InsertHead;  // "INSERT INTO SavedLegs (columns) VALUES "
        QString InsertRow;   // one row's "(?, ...)"
        std::array<std::unique_ptr<KsmNativeStatement>, kLegBatch> Inserts;  // [n - 1]: n rows
        // The match's legs, read in one pass before anything of the match
        // is stored: their first two rows name its competitors, their number
        // sets the batches.
        int ReadColumns = 0;
        KsmNativeRows Rows;
    };
    TLegs& Legs();

    // The insert of `sql` in `slot`, prepared on the target at its first use.
    KsmNativeStatement& Insert(std::unique_ptr<KsmNativeStatement>& slot, const QString& sql);

    // The source's match-log rows, read as TKsmMatchlog loads them through
    // a statement kept for the run.
    TKsmMatchlogReader& SourceMatchlog();

    // False when no draw box of the target holds both entries, so that no
    // draw can take their match: the ids standing in the boxes are read
    // once, and again after a match was linked (DrawChanged).
    bool MayShareDrawBox(int leftId, int rightId);
    void DrawChanged() { m_drawRead = false; }

    // A source player and his team as TKsmPlayer::LoadById reads them,
    // through statements kept for the run; false, the player cleared, when
    // there is no such player.
    bool ReadSourcePlayer(int sourceId, TKsmPlayer& player);

    // The target's player, team and match-log saves, on statements kept
    // for the run.
    TKsmPlayerWriter& PlayerWriter();
    TTeamWriter& TeamWriter();
    TLoggedMatchWriter& MatchlogWriter();

private:
    QStringList SourceColumns(const QString& table);

    QSqlDatabase m_source, m_target;
    QHash<QString, QStringList> m_columns;
    std::map<QString, TTable> m_tables;
    std::optional<TLegs> m_legs;
    std::unique_ptr<TKsmMatchlogReader> m_matchlog;
    std::unique_ptr<TKsmPlayerReader> m_players;
    std::unique_ptr<TKsmPlayerWriter> m_playerWriter;
    std::unique_ptr<TTeamWriter> m_teamWriter;
    std::unique_ptr<TLoggedMatchWriter> m_matchlogWriter;
    bool m_drawRead = false;
    bool m_drawAnyOther = false;     // a box holds an id not a number: every pair is asked for
    std::vector<int> m_drawEntries;  // the ids standing in boxes, in order
};

TKsmMatchlogReader& TMatchCopies::SourceMatchlog() {
    if (!m_matchlog) m_matchlog = std::make_unique<TKsmMatchlogReader>(m_source);
    return *m_matchlog;
}

bool TMatchCopies::ReadSourcePlayer(int sourceId, TKsmPlayer& player) {
    if (!m_players) m_players = std::make_unique<TKsmPlayerReader>(m_source);
    return m_players->Read(sourceId, player);
}

TKsmPlayerWriter& TMatchCopies::PlayerWriter() {
    if (!m_playerWriter) m_playerWriter = std::make_unique<TKsmPlayerWriter>(m_target);
    return *m_playerWriter;
}

TLoggedMatchWriter& TMatchCopies::MatchlogWriter() {
    if (!m_matchlogWriter) m_matchlogWriter = std::make_unique<TLoggedMatchWriter>(m_target);
    return *m_matchlogWriter;
}

TTeamWriter& TMatchCopies::TeamWriter() {
    if (!m_teamWriter) m_teamWriter = std::make_unique<TTeamWriter>(m_target);
    return *m_teamWriter;
}

bool TMatchCopies::MayShareDrawBox(int leftId, int rightId) {
    if (!m_drawRead) {
        m_drawEntries = TDrawSheetDbStore(m_target).EntryIdsInBoxes(m_drawAnyOther);
        std::sort(m_drawEntries.begin(), m_drawEntries.end());
        m_drawRead = true;
    }
    if (m_drawAnyOther) return true;
    const auto stands = [this](int id) { return std::binary_search(m_drawEntries.begin(), m_drawEntries.end(), id); };
    return stands(leftId) && stands(rightId);
}

QStringList TMatchCopies::SourceColumns(const QString& table) {
    auto it = m_columns.find(table);
    if (it != m_columns.end()) return *it;
    QStringList names;
    KsmQuery q(m_source);
    q.run(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    while (q.next())
        names << q.asString(QStringLiteral("name"));
    return *m_columns.insert(table, names);
}

TMatchCopies::TTable& TMatchCopies::Table(const QString& table, const QStringList& copied) {
    auto it = m_tables.find(table);
    if (it != m_tables.end()) return it->second;
    TTable t;
    const QStringList have = SourceColumns(table);
    for (const QString& c : copied)
        if (have.contains(c, Qt::CaseInsensitive)) t.Present << c;
    QStringList read = t.Present;
    read << QStringLiteral("PlayerId");
    t.Read = std::make_unique<KsmNativeStatement>(
        m_source, QStringLiteral("SELECT %1 FROM %2 WHERE MatchId = ? ORDER BY ID").arg(read.join(QStringLiteral(", ")), table));
    QStringList columns = t.Present;
    columns << QStringLiteral("MatchId") << QStringLiteral("PlayerId");
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    t.InsertHead = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    t.InsertRow = QStringLiteral("(%1)").arg(marks.join(QStringLiteral(", ")));
    return m_tables.emplace(table, std::move(t)).first->second;
}

KsmNativeStatement& TMatchCopies::Inserts(TTable& t, int rows) {
    Q_ASSERT(rows >= 1 && rows <= TTable::kRowBatch);
    std::unique_ptr<KsmNativeStatement>& slot = t.Inserts[size_t(rows - 1)];
    if (!slot)
        slot = std::make_unique<KsmNativeStatement>(
            m_target, t.InsertHead + QStringList(rows, t.InsertRow).join(QStringLiteral(", ")));
    return *slot;
}

KsmNativeStatement& TMatchCopies::Insert(std::unique_ptr<KsmNativeStatement>& slot, const QString& sql) {
    if (!slot) slot = std::make_unique<KsmNativeStatement>(m_target, sql);
    return *slot;
}

TMatchCopies::TLegs& TMatchCopies::Legs() {
    if (m_legs) return *m_legs;
    TLegs l;
    const QStringList have = SourceColumns(QStringLiteral("SavedLegs"));
    QStringList read;
    const auto place = [&](const QString& c) {
        if (!have.contains(c, Qt::CaseInsensitive)) return -1;
        read << c;
        return int(read.size()) - 1;
    };
    for (const QString& c : CopiedLegColumns()) {
        l.At << place(c);
        if (l.At.last() < 0) l.Missing << c;
    }
    l.MatchType = l.At[CopiedLegColumns().indexOf(QStringLiteral("FMatchType"))];
    l.GameType = l.At[CopiedLegColumns().indexOf(QStringLiteral("FGameType"))];
    l.PlayerId = place(QStringLiteral("FPlayerId"));
    l.PlayerName = place(QStringLiteral("FPlayerName"));
    l.Country = place(QStringLiteral("FCountry"));
    l.PairPlayer1 = place(QStringLiteral("FPairPlayer1"));
    l.PairPlayer2 = place(QStringLiteral("FPairPlayer2"));
    if (l.PlayerId < 0) l.Missing << QStringLiteral("FPlayerId");
    l.LegNum = l.At[CopiedLegColumns().indexOf(QStringLiteral("FLegNum"))];
    l.ScoreSide = l.At[CopiedLegColumns().indexOf(QStringLiteral("FScoreside"))];
    l.ReadColumns = int(read.size());
    // The engine's order first: a file without the columns of the order
    // fails its matches with the words it always did.
    l.SortedRead = std::make_unique<KsmNativeStatement>(
        m_source, QStringLiteral("SELECT %1 FROM SavedLegs WHERE FMatchId = ? ORDER BY FLegNum DESC, FScoreSide")
                      .arg(read.join(QStringLiteral(", "))));
    l.Read = std::make_unique<KsmNativeStatement>(
        m_source, QStringLiteral("SELECT %1 FROM SavedLegs WHERE FMatchId = ? ORDER BY FLegNum")
                      .arg(read.join(QStringLiteral(", "))));
    QStringList columns = CopiedLegColumns();
    columns << QStringLiteral("FMatchId") << QStringLiteral("FPlayerId") << QStringLiteral("FPlayerName")
            << QStringLiteral("FPlayerNameLen") << QStringLiteral("FCountry") << QStringLiteral("FCountryLen")
            << QStringLiteral("FTeamId") << QStringLiteral("FPairPlayer1") << QStringLiteral("FPairPlayer2");
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString row = QStringLiteral("(%1)").arg(marks.join(QStringLiteral(", ")));
    l.Columns = int(columns.size());
    l.InsertHead = QStringLiteral("INSERT INTO SavedLegs (%1) VALUES ").arg(columns.join(QStringLiteral(", ")));
    l.InsertRow = row;
    return m_legs.emplace(std::move(l));
}

bool TMatchCopies::TLegs::PutInOrder() {
    const int rows = Rows.size();
    Order.resize(size_t(rows));
    if (LegNum < 0 || ScoreSide < 0) return false;
    struct TKey {
        qint64 Leg = 0, Side = 0;
    };
    std::vector<TKey> keys(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        TKey& k = keys[size_t(row)];
        if (!Rows.wholeNumber(row, LegNum, k.Leg) || !Rows.wholeNumber(row, ScoreSide, k.Side)) return false;
        Order[size_t(row)] = row;
    }
    const auto before = [&keys](int a, int b) {
        const TKey& x = keys[size_t(a)];
        const TKey& y = keys[size_t(b)];
        return x.Leg != y.Leg ? x.Leg > y.Leg : x.Side < y.Side;
    };
    std::sort(Order.begin(), Order.end(), before);
    for (int i = 1; i < rows; ++i)
        if (!before(Order[size_t(i - 1)], Order[size_t(i)])) return false;
    return true;
}

// The players a run has imported, so that a player a later match names
// again is neither read from the source nor stored again while what his
// import wrote is still what the rows hold: storing him again would write
// the same values to the same rows. Every write of a run to a player or
// team row is noted here with the values written; a player named again
// after another import wrote his row or his team's (a namesake, a team of
// the same name with other details) is imported again, as each match's
// import always did. A match taken back takes its writes with it, and so
// the run forgets everything then.
class TImportedPlayers {
public:
    // The source player `sourceId` as the run imported him, while that
    // import is still what is stored; null otherwise.
    const TKsmPlayer* Reusable(int sourceId) const {
        const auto it = m_players.find(sourceId);
        if (it == m_players.end()) return nullptr;
        const TKsmPlayer& p = it->second;
        const auto row = m_playerRows.find(p.FId);
        if (row == m_playerRows.end() || row->second != PlayerValues(p)) return nullptr;
        if (p.FTeam.FId > 0) {
            const auto team = m_teamRows.find(p.FTeam.FId);
            if (team == m_teamRows.end() || team->second != m_teamsOfPlayers.at(sourceId)) return nullptr;
        }
        return &p;
    }
    // Player row `p.FId` now holds `p`, written by the import of source
    // player `sourceId` (0: one the run does not keep, a county or pair
    // player), whose team was stored with `team` (none when empty).
    void PlayerStored(int sourceId, const TKsmPlayer& p, const QStringList& team) {
        m_playerRows[p.FId] = PlayerValues(p);
        if (sourceId <= 0) return;
        m_players[sourceId] = p;
        m_teamsOfPlayers[sourceId] = team;
    }
    // A team save of `name` with `values` that would find a row the run
    // stored under that name and write to it what it holds: `team` takes
    // the row as a save reads it back, and true. False when the save must
    // be made.
    bool TeamAsStored(const QString& name, const QStringList& values, TTeam& team) const {
        const auto id = m_teamOfName.find(name);
        if (id == m_teamOfName.end()) return false;
        const auto row = m_teamRows.find(id->second);
        const auto read = m_teamsRead.find(id->second);
        if (row == m_teamRows.end() || row->second != values || read == m_teamsRead.end()) return false;
        const TTeam& t = read->second;
        team.FName = t.FName;
        team.FShortName = t.FShortName;
        team.FId = t.FId;
        team.FLoadId = t.FLoadId;
        team.FCounty = t.FCounty;
        team.FDiv = t.FDiv;
        return true;
    }
    // `team` was saved under `name` with `values` and read back.
    void TeamStored(const QString& name, const QStringList& values, const TTeam& team) {
        m_teamRows[team.FId] = values;
        m_teamOfName[name] = team.FId;
        m_teamsRead[team.FId] = team;
    }
    void Forget() {
        m_players.clear();
        m_teamsOfPlayers.clear();
        m_playerRows.clear();
        m_teamRows.clear();
        m_teamOfName.clear();
        m_teamsRead.clear();
    }
    // What a team save writes to a row it finds.
    static QStringList TeamValues(const QString& name, const QString& shortName, int division) {
        return {name, shortName, QString::number(division)};
    }

private:
    static QStringList PlayerValues(const TKsmPlayer& p) {
        return {p.FName,        p.FFirstName,  p.FLastName, QString::number(p.FTeam.FId),
                QString::number(p.FPlayerType), p.FBdoId,   p.FSoundFile, p.FSuffix,
                QString::number(p.FPaid ? 1 : 0), QString::number(p.FEntry)};
    }

    std::map<int, TKsmPlayer> m_players;         // source id -> as imported
    std::map<int, QStringList> m_teamsOfPlayers; // source id -> what his import wrote to his team
    std::map<int, QStringList> m_playerRows;     // player row -> the values last written
    std::map<int, QStringList> m_teamRows;       // team row -> the values last written
    std::map<QString, int> m_teamOfName;         // a name a team was saved under -> its row
    std::map<int, TTeam> m_teamsRead;            // team row -> as read back after its last save
};

// One county player: where he sits and his id in the source.
struct TCountyPlayer {
    TKsmPlayer* Player = nullptr;
    int SourceId = 0;
    int EntryId = 0;  // his side's new CountyTeam id
};

// The working record of one match import.
class TMatchImporter {
public:
    TMatchImporter(const QSqlDatabase& source, const QSqlDatabase& target, TMatchCopies& copies,
                   TImportedPlayers& imported)
        : m_source(source), m_target(target), m_copies(copies), m_imported(imported), m_log(source) {}

    int Run(int sourceMatchId);
    // Why the match was not linked to the draw box of its two entrants; empty
    // when it was, or when no box holds them both.
    const QString& NotLinked() const { return m_notLinked; }

private:
    bool LoadSourceMatch();
    bool ReadSourceMatchlog();
    void ReadSourceLegs();
    int AppendImportedMatchlog();
    int ImportPlayer(TKsmPlayer& player, int sourceId = 0);
    int ImportTeam(const TTeam& team);
    int ImportPair(TKsmPairs& pair);
    void LoadPairSide(int sourcePairId, TKsmPairs& pair, int& player1Source, int& player2Source);
    void LoadCountySides();
    const TCountyPlayer* FindCountyPlayer(int sourcePlayerId) const;
    void CopyLegs();
    void SetLegPlayerColumns(const TKsmPlayer& player, int teamId, TLegPlayerColumns& cols) const;
    void SetLegPairColumns(const TKsmPairs& pair, TLegPlayerColumns& cols) const;
    int MapPlayer(int sourcePlayerId) const;
    int MapPair(int sourcePairId) const;
    // The throwers of a leg of pair side 0 or 1 as ids of this database,
    // from the source row's own (none: the source pair's order).
    std::pair<int, int> PairThrowers(int side, int sourceFirst, int sourceSecond) const;
    void CopyStats();
    void CopyCheckouts();
    void CopyHits();
    void SetDrawResult();

    void CopyRows(const QString& table, const QStringList& copied, bool all, const QList<int>& ids,
                  const std::function<int(int)>& map);

    QSqlDatabase m_source, m_target;
    TMatchCopies& m_copies;
    TImportedPlayers& m_imported;
    TKsmMatchlog m_log;
    int m_sourceMatchId = 0;
    int m_newMatchId = 0;
    TKsmPlayer m_player1, m_player2;
    int m_sourcePlayer1 = 0, m_sourcePlayer2 = 0;
    TKsmPairs m_pair1, m_pair2;
    int m_sourcePair1 = 0, m_sourcePair2 = 0;
    int m_pair1Player1 = 0, m_pair1Player2 = 0, m_pair2Player1 = 0, m_pair2Player2 = 0;
    TKsmCounties m_counties;
    QList<TCountyPlayer> m_countyPlayers;
    bool m_county = false, m_pairs = false, m_team = false;
    bool m_competitors = false;  // the last leg named two competitors
    int m_legRows = 0;           // the match's leg rows in the source
    QString m_notLinked;
};

int TMatchImporter::Run(int sourceMatchId) {
    m_sourceMatchId = sourceMatchId;
    if (!LoadSourceMatch()) return 0;
    CopyLegs();
    if (!m_team && m_competitors) {
        CopyStats();
        CopyCheckouts();
        if (!m_pairs && !m_county) CopyHits();
        if (!m_county) SetDrawResult();
    }
    return m_newMatchId;
}

// The source's match-log row into m_log as TKsmMatchlog::Load reads it;
// false when there is none.
bool TMatchImporter::ReadSourceMatchlog() { return m_copies.SourceMatchlog().Read(m_sourceMatchId, m_log); }

// The match's leg rows, in the order they are copied, into the legs' rows.
void TMatchImporter::ReadSourceLegs() {
    TMatchCopies::TLegs& legs = m_copies.Legs();
    // The competitors are found by the legs' players.
    if (legs.PlayerId < 0) throw DbError(QStringLiteral("Field 'FPlayerId' not found"));
    legs.Rows.clear();
    KsmNativeStatement& q = legs.Read->query({m_sourceMatchId});
    while (q.next())
        legs.Rows.append(q, legs.ReadColumns);
    if (!legs.PutInOrder()) {
        legs.Rows.clear();
        KsmNativeStatement& sorted = legs.SortedRead->query({m_sourceMatchId});
        while (sorted.next())
            legs.Rows.append(sorted, legs.ReadColumns);
        legs.Order.resize(size_t(legs.Rows.size()));
        for (int row = 0; row < legs.Rows.size(); ++row)
            legs.Order[size_t(row)] = row;
    }
    m_legRows = legs.Rows.size();
}

bool TMatchImporter::LoadSourceMatch() {
    if (!ReadSourceMatchlog()) return false;
    m_newMatchId = AppendImportedMatchlog();
    m_team = m_log.FMatchType == kTeamMatch;
    m_pairs = m_log.FMatchType == kPairsMatch;
    m_county = m_log.FMatchType == kSinglesMatch && IsCountyGame(m_log.FGameType);

    ReadSourceLegs();
    // The competitors of the match's last leg: its first two rows.
    const TMatchCopies::TLegs& legs = m_copies.Legs();
    QList<int> firstIds;
    for (int row = 0; row < std::min(2, m_legRows); ++row) {
        // A whole number as a read by name gives it: 0 for no value.
        bool ok = false;
        const int id = legs.Rows.value(legs.Order[size_t(row)], legs.PlayerId).toInt(&ok);
        firstIds << (ok ? id : 0);
    }
    if (firstIds.isEmpty() || m_team) return true;
    const int second = firstIds.value(1);
    m_competitors = true;
    if (m_county) {
        LoadCountySides();
    } else if (m_pairs) {
        m_sourcePair1 = firstIds[0];
        m_sourcePair2 = second;
        LoadPairSide(m_sourcePair1, m_pair1, m_pair1Player1, m_pair1Player2);
        LoadPairSide(m_sourcePair2, m_pair2, m_pair2Player1, m_pair2Player2);
    } else {
        m_sourcePlayer1 = firstIds[0];
        m_sourcePlayer2 = second;
        for (auto [player, id] : {std::pair{&m_player1, m_sourcePlayer1}, std::pair{&m_player2, m_sourcePlayer2}}) {
            if (const TKsmPlayer* imported = m_imported.Reusable(id)) {
                *player = *imported;
                continue;
            }
            if (m_copies.ReadSourcePlayer(id, *player)) ImportPlayer(*player, id);
            else player->Clear();
        }
    }
    return true;
}

int TMatchImporter::AppendImportedMatchlog() {
    TNewLoggedMatch m;
    m.Title = m_log.FTitle;
    if (m_log.FTheDate.isValid()) m.TheDate = DbDateTimeText(m_log.FTheDate);
    m.MatchType = m_log.FMatchType;
    m.LegFormat = m_log.FLegFormat;
    m.PlayerType = m_log.FPlayerType;
    m.GameType = m_log.FGameType;
    m.LegSetL = m_log.FLegSetL;
    m.LegSetR = m_log.FLegSetR;
    return m_copies.MatchlogWriter().Add(m);
}

int TMatchImporter::ImportPlayer(TKsmPlayer& player, int sourceId) {
    player.SetConnection(m_target);
    // A player without a team stays without one: the team is found or
    // created by its name only when it has one.
    QStringList team;
    if (player.FTeam.FName.trimmed().isEmpty()) {
        player.FTeam.Clear();
    } else {
        const QString name = player.FTeam.FName;
        const QString shortName = player.FTeam.FShortName;
        team = TImportedPlayers::TeamValues(name, shortName, player.FTeam.FDiv);
        // A team a player before him brought in, unchanged since: saving
        // it again would find the same row and write what it holds.
        if (!m_imported.TeamAsStored(name, team, player.FTeam)) {
            player.FTeam.FId = 0;
            if (m_copies.TeamWriter().Save(player.FTeam, name, shortName) == 0)
                throw DbError(QStringLiteral("Team not saved: ") + name);
            m_imported.TeamStored(name, team, player.FTeam);
        }
    }
    // The register player he is by name and suffix: a namesake with another
    // suffix is another man, and a found player keeps his own suffix.
    // He is known by the name his own register gives him: a one-word name
    // stored from a ranking page has no first and last name.
    if (player.FName.trimmed().isEmpty()) player.FName = RegisterName(player.FFirstName, player.FLastName);
    const TRegisterMatch found = FindRegisterPlayer(m_target, {player.FName, true, player.FSuffix});
    player.FId = found.Id;
    if (found.Id > 0) player.FSuffix = found.Suffix;
    player.FEntry = 0;
    m_copies.PlayerWriter().Store(player);
    m_imported.PlayerStored(sourceId, player, team);
    return player.FId;
}

int TMatchImporter::ImportTeam(const TTeam& team) {
    TTeam t;
    t.SetConnection(m_source);
    t.FLoadId = team.FId > 0 ? team.FId : team.FLoadId;
    if (t.FLoadId <= 0 || !t.Load(false)) t.FName = team.FName;
    if (t.FName.trimmed().isEmpty()) return 0;
    t.FDisplayName = team.FDisplayName;
    t.FDiv = team.FDiv;
    t.FCounty = team.FCounty;
    const QString name = t.FName;
    const QStringList written = TImportedPlayers::TeamValues(name, t.FShortName, t.FDiv);
    const int id = m_copies.TeamWriter().Save(t, name, t.FShortName);
    if (id == 0) throw DbError(QStringLiteral("Team not saved: ") + name);
    m_imported.TeamStored(name, written, t);
    return id;
}

void TMatchImporter::LoadPairSide(int sourcePairId, TKsmPairs& pair, int& player1Source, int& player2Source) {
    pair.SetConnection(m_source);
    if (!pair.Load(sourcePairId)) {
        pair.Clear();
        return;
    }
    pair.FLegsPlayerId = sourcePairId;
    player1Source = pair.FPlayer1.FId;
    player2Source = pair.FPlayer2.FId;
    const int teamId = ImportTeam(pair.FTeam);
    for (TKsmPlayer* p : {&pair.FPlayer1, &pair.FPlayer2})
        if (p->FId > 0) ImportPlayer(*p);
    pair.FTeam.FLoadId = teamId;
    pair.FTeam.FId = teamId;
    pair.FId = ImportPair(pair);
}

int TMatchImporter::ImportPair(TKsmPairs& pair) {
    TKsmPairs found;
    found.SetConnection(m_target);
    const int existing = found.FindPair(pair.FPlayer1.FId, pair.FPlayer2.FId, true, false);
    if (existing > 0) return existing;
    TKsmPairs added;
    added.SetConnection(m_target);
    added.FPlayerType = pair.FPlayerType;
    added.FTeam.FLoadId = pair.FTeam.FLoadId;
    if (added.FTeam.FLoadId > 0) added.FTeam.Load(false);
    added.FTeam.FDisplayName = pair.FTeam.FDisplayName;
    added.FPlayer1.FId = pair.FPlayer1.FId;
    added.FPlayer2.FId = pair.FPlayer2.FId;
    if (!added.Save()) throw DbError(QStringLiteral("Pair not saved: ") + pair.FTeam.FDisplayName);
    return added.FId;
}

void TMatchImporter::LoadCountySides() {
    m_counties.SetConnection(m_source);
    m_counties.LoadMatch(m_sourceMatchId);
    for (TKsmTeamData* side : {m_counties.FSide1.get(), m_counties.FSide2.get()}) {
        if (!side) continue;
        QList<TCountyPlayer> players;
        // Each side is walked with its own player count.
        for (int i = 0; i < side->FCount; ++i) {
            TKsmPlayer* p = side->GetPlayer(i);
            if (!p || p->FId <= 0) continue;
            const int sourceId = p->FId;
            ImportPlayer(*p);
            players << TCountyPlayer{p, sourceId, 0};
        }
        const int teamId = ImportTeam(side->FTeam);
        side->SetConnection(m_target);
        side->FTeam.FId = teamId;
        side->FTeam.FLoadId = teamId;
        const int entryId = side->Save(0, ttCountyTeam);
        if (entryId == 0) throw DbError(QStringLiteral("County team not saved: ") + side->FTeam.FName);
        for (TCountyPlayer& cp : players)
            cp.EntryId = entryId;
        m_countyPlayers << players;
    }
}

const TCountyPlayer* TMatchImporter::FindCountyPlayer(int sourcePlayerId) const {
    for (const TCountyPlayer& cp : m_countyPlayers)
        if (cp.SourceId == sourcePlayerId) return &cp;
    return nullptr;
}

void TMatchImporter::SetLegPlayerColumns(const TKsmPlayer& player, int teamId, TLegPlayerColumns& cols) const {
    cols.PlayerId = player.FId;
    cols.PlayerName = player.FFirstName + QLatin1Char(' ') + player.FLastName;
    cols.Country = player.FTeam.FName;
    cols.TeamId = teamId > 0 ? teamId : player.FTeam.FId;
}

void TMatchImporter::SetLegPairColumns(const TKsmPairs& pair, TLegPlayerColumns& cols) const {
    cols.PlayerId = pair.FId;
    cols.PlayerName = pair.FTeam.FDisplayName;
    cols.Country = pair.FTeam.FName;
    cols.TeamId = pair.FId;
}

void TMatchImporter::CopyLegs() {
    TMatchCopies::TLegs& legs = m_copies.Legs();
    const KsmNativeRows& rows = legs.Rows;  // read by ReadSourceLegs
    int row = 0;     // in the order copied
    int source = 0;  // the same row's place in rows
    // A whole number as a read by name gives it: 0 for no value.
    const auto number = [&rows, &source](int at) {
        bool ok = false;
        const int v = at < 0 ? 0 : rows.value(source, at).toInt(&ok);
        return ok ? v : 0;
    };
    const auto text = [&rows, &source](int at) { return at < 0 ? QString() : rows.value(source, at).toString(); };
    // The rows go in batches of kLegBatch, the rest by one statement, in
    // the order copied.
    constexpr int kBatch = TMatchCopies::TLegs::kLegBatch;
    // The competitors' columns of the match, each made once for all their rows.
    TLegPlayerColumns single1, single2, pair1, pair2;
    if (m_player1.FId > 0) SetLegPlayerColumns(m_player1, 0, single1);
    if (m_player2.FId > 0) SetLegPlayerColumns(m_player2, 0, single2);
    if (m_pair1.FId > 0) SetLegPairColumns(m_pair1, pair1);
    if (m_pair2.FId > 0) SetLegPairColumns(m_pair2, pair2);
    for (TLegPlayerColumns* c : {&single1, &single2, &pair1, &pair2})
        c->Encode();
    for (; row < m_legRows; ++row) {
        if (!legs.Missing.isEmpty()) throw DbError(QStringLiteral("Field '%1' not found").arg(legs.Missing.first()));
        source = legs.Order[size_t(row)];
        const int first = row / kBatch * kBatch;  // the batch's first row
        const int count = std::min(kBatch, m_legRows - first);
        std::unique_ptr<KsmNativeStatement>& slot = legs.Inserts[size_t(count - 1)];
        KsmNativeStatement& insert =
            slot ? *slot
                 : m_copies.Insert(slot, legs.InsertHead + QStringList(count, legs.InsertRow).join(QStringLiteral(", ")));
        int place = (row - first) * legs.Columns;
        for (int at : legs.At)
            insert.bindCell(place++, rows, source, at);
        TLegPlayerColumns own;  // a row's own columns, none of a competitor's
        const TLegPlayerColumns* cols = &own;
        const int matchType = number(legs.MatchType);
        const int playerId = number(legs.PlayerId);
        if (matchType == kSinglesMatch && IsCountyGame(number(legs.GameType))) {
            if (const TCountyPlayer* cp = FindCountyPlayer(playerId)) SetLegPlayerColumns(*cp->Player, cp->EntryId, own);
        } else if (matchType == kSinglesMatch && m_competitors) {
            if (playerId == m_sourcePlayer1 && m_player1.FId > 0) cols = &single1;
            else if (playerId == m_sourcePlayer2 && m_player2.FId > 0) cols = &single2;
        } else if (matchType == kPairsMatch && m_competitors) {
            if (playerId == m_sourcePair1 && m_pair1.FId > 0) cols = &pair1;
            else if (playerId == m_sourcePair2 && m_pair2.FId > 0) cols = &pair2;
        } else if (matchType == kTeamMatch) {
            // Team legs keep the names stored in them; their ids mean
            // nothing in the active database.
            own.PlayerName = text(legs.PlayerName);
            own.Country = text(legs.Country);
        }
        // A competitor's names are read where the match keeps them at the
        // execute below; a row's own are copied as they are bound.
        const auto bindName = [&](const QString& name, const QByteArray& bytes) {
            if (cols->Encoded && !name.isNull()) insert.bindUtf8(place++, bytes);
            else insert.bindText(place++, name);
        };
        insert.bindInteger(place++, m_newMatchId);
        insert.bindInteger(place++, cols->PlayerId);
        bindName(cols->PlayerName, cols->NameBytes);
        insert.bindInteger(place++, cols->PlayerName.size());
        bindName(cols->Country, cols->CountryBytes);
        insert.bindInteger(place++, cols->Country.size());
        insert.bindInteger(place++, cols->TeamId);
        // A pairs leg names its throwers by the players of this database: a
        // pair found here in the other order keeps each player's own visits.
        const std::pair<int, int> throwers =
            cols == &pair1 || cols == &pair2
                ? PairThrowers(cols == &pair1 ? 0 : 1, number(legs.PairPlayer1), number(legs.PairPlayer2))
                : std::pair<int, int>{0, 0};
        insert.bindInteger(place++, throwers.first);
        insert.bindInteger(place++, throwers.second);
        if (row == first + count - 1) insert.execute();
    }
}

int TMatchImporter::MapPlayer(int sourcePlayerId) const {
    if (m_county) {
        const TCountyPlayer* cp = FindCountyPlayer(sourcePlayerId);
        return cp ? cp->Player->FId : 0;
    }
    if (m_pairs) {
        if (sourcePlayerId == m_pair1Player1) return m_pair1.FPlayer1.FId;
        if (sourcePlayerId == m_pair1Player2) return m_pair1.FPlayer2.FId;
        if (sourcePlayerId == m_pair2Player1) return m_pair2.FPlayer1.FId;
        if (sourcePlayerId == m_pair2Player2) return m_pair2.FPlayer2.FId;
        return 0;
    }
    return sourcePlayerId == m_sourcePlayer2 ? m_player2.FId : m_player1.FId;
}

std::pair<int, int> TMatchImporter::PairThrowers(int side, int sourceFirst, int sourceSecond) const {
    // A leg that names no throwers was opened by the source pair's first player.
    if (sourceFirst <= 0 || sourceSecond <= 0) {
        sourceFirst = side == 0 ? m_pair1Player1 : m_pair2Player1;
        sourceSecond = side == 0 ? m_pair1Player2 : m_pair2Player2;
    }
    return {MapPlayer(sourceFirst), MapPlayer(sourceSecond)};
}

int TMatchImporter::MapPair(int sourcePairId) const {
    if (sourcePairId == m_sourcePair1) return m_pair1.FId;
    if (sourcePairId == m_sourcePair2) return m_pair2.FId;
    return 0;
}

// Copies the source rows of `table` of the match that belong to its
// competitors (all rows for a county match, else those of `ids`), in the
// order stored, with the copied columns the source has, the new match id
// and the player id `map` gives. A column an older file never had (the
// upgrade adds only what reads rely on) is left to its default.
void TMatchImporter::CopyRows(const QString& table, const QStringList& copied, bool all, const QList<int>& ids,
                              const std::function<int(int)>& map) {
    TMatchCopies::TTable& t = m_copies.Table(table, copied);
    const int player = int(t.Present.size());
    KsmNativeRows& rows = t.Rows;
    rows.clear();
    QList<int> players;  // each row's new player id
    KsmNativeStatement& q = t.Read->query({m_sourceMatchId});
    while (q.next()) {
        bool ok = false;
        int playerId = q.value(player).toInt(&ok);
        // A row of no player (or none a number) matches no competitor's id.
        if (!all && (!ok || !ids.contains(playerId))) continue;
        if (!ok) playerId = 0;
        if (player > 0) rows.append(q, player);
        players << map(playerId);
    }
    // Stored in the order read, up to kRowBatch rows by one statement.
    for (int first = 0; first < players.size(); first += TMatchCopies::TTable::kRowBatch) {
        const int count = std::min<int>(TMatchCopies::TTable::kRowBatch, int(players.size()) - first);
        KsmNativeStatement& insert = m_copies.Inserts(t, count);
        int place = 0;
        for (int row = first; row < first + count; ++row) {
            for (int i = 0; i < player; ++i)
                insert.bindCell(place++, rows, row, i);
            insert.bindInteger(place++, m_newMatchId);
            insert.bindInteger(place++, players[row]);
        }
        insert.execute();
    }
    rows.clear();
}

void TMatchImporter::CopyStats() {
    const QList<int> ids = m_pairs ? QList<int>{m_pair1Player1, m_pair1Player2, m_pair2Player1, m_pair2Player2}
                                   : QList<int>{m_sourcePlayer1, m_sourcePlayer2};
    CopyRows(QStringLiteral("SingleStats"),
                  {QStringLiteral("PlayerType"), QStringLiteral("Points"), QStringLiteral("Deror"),
                   QStringLiteral("LegsPlayed"), QStringLiteral("LegsWon"), QStringLiteral("Tons"),
                   QStringLiteral("TonPlus"), QStringLiteral("Maxs"), QStringLiteral("BestShot"),
                   QStringLiteral("MatchType")},
                  m_county, ids, [this](int id) { return MapPlayer(id); });
}

void TMatchImporter::CopyCheckouts() {
    const QList<int> ids =
        m_pairs ? QList<int>{m_sourcePair1, m_sourcePair2} : QList<int>{m_sourcePlayer1, m_sourcePlayer2};
    CopyRows(QStringLiteral("DartsOut"),
                  {QStringLiteral("Outshot"), QStringLiteral("Deror"), QStringLiteral("TheDate"),
                   QStringLiteral("LegFormat"), QStringLiteral("PlayerType"), QStringLiteral("MatchType"),
                   QStringLiteral("LegNum")},
                  m_county, ids, [this](int id) { return m_pairs ? MapPair(id) : MapPlayer(id); });
}

void TMatchImporter::CopyHits() {
    CopyRows(QStringLiteral("Hits"), {QStringLiteral("ThrowsOnDouble"), QStringLiteral("Hits"), QStringLiteral("Legnum")},
             false, {m_sourcePlayer1, m_sourcePlayer2}, [this](int id) { return MapPlayer(id); });
}

void TMatchImporter::SetDrawResult() {
    const int left = m_pairs ? m_pair1.FId : m_player1.FId;
    const int right = m_pairs ? m_pair2.FId : m_player2.FId;
    if (left <= 0 || right <= 0 || left == right) return;
    // Most imports meet no draw of their entrants: asking for their boxes
    // match by match read the draw rows each time.
    if (!m_copies.MayShareDrawBox(left, right)) return;
    // Both must be open rows of the same tournament's match; the result is
    // planned there as a scorer's result is.
    if (LinkImportedMatch(m_target, m_pairs ? 1 : 0, left, right, m_newMatchId, m_log.FLegSetL, m_log.FLegSetR, &m_notLinked))
        m_copies.DrawChanged();
}

// A read transaction on the source for the length of a run; none when the
// connection already has one open (it is then the caller's).
class TSourceRead {
public:
    explicit TSourceRead(const QSqlDatabase& source) : m_source(source) {
        QSqlQuery q(m_source);
        m_open = q.exec(QStringLiteral("BEGIN"));
    }
    ~TSourceRead() {
        if (m_open) QSqlQuery(m_source).exec(QStringLiteral("COMMIT"));
    }
    TSourceRead(const TSourceRead&) = delete;
    TSourceRead& operator=(const TSourceRead&) = delete;

private:
    QSqlDatabase m_source;
    bool m_open = false;
};

} // namespace

// ---- TMatchImportSource -----------------------------------------------------------

TMatchImportSource::TMatchImportSource() = default;

TMatchImportSource::~TMatchImportSource() { Close(); }

bool TMatchImportSource::Open(const QString& file, QString* error) {
    Close();
    m_copy = UpgradedCopyOf(file, error);
    if (m_copy.isEmpty()) return false;
    m_conn = std::make_unique<KsmConnection>(NextConnectionName());
    if (!m_conn->open(m_copy.path(), error)) {
        Close();
        return false;
    }
    return true;
}

void TMatchImportSource::Close() {
    if (m_conn) {
        m_conn->close();
        m_conn.reset();
    }
    m_copy.reset();
}

bool TMatchImportSource::IsOpen() const { return m_conn && m_conn->isOpen(); }

QSqlDatabase TMatchImportSource::Database() const { return m_conn ? m_conn->database() : QSqlDatabase(); }

// ---- the import ---------------------------------------------------------------------

int ImportMatch(const QSqlDatabase& source, const QSqlDatabase& target, int sourceMatchId) {
    int result = 0;
    InTransaction(target, [&] {
        TMatchCopies copies(source, target);
        TImportedPlayers imported;
        TMatchImporter importer(source, target, copies, imported);
        result = importer.Run(sourceMatchId);
    });
    return result;
}

TMatchImportRun ImportMatches(const QSqlDatabase& source, const QSqlDatabase& target,
                              const QList<int>& sourceMatchIds, const std::function<void(int)>& progress) {
    TMatchImportRun run;
    // One transaction for the run (a commit syncs the file several times;
    // one per match made a large import wait on the disk), a savepoint for
    // each match so that a failing one is taken back alone. The savepoint is
    // named here: taking it back fails when SQLite has ended the whole
    // transaction on an error, and the matches after it must then not be
    // stored one by one outside the unit.
    const QString savepoint = QStringLiteral("ksm_import_match");
    const TTempStorageInMemory memory(target);
    // The source's too: each read of a match's legs in their order sorts
    // them in a temporary table, which on file storage opened a file for
    // every match.
    const TTempStorageInMemory sourceMemory(source);
    try {
        KsmTransaction unit(target);
        // The players and teams the matches name are looked up in memory,
        // each table read once: looking a name up in the database read every
        // row of the same length, so the same matches took longer the larger
        // the register. A match taken back takes its rows back, so the
        // lookups are read afresh after one.
        std::optional<TKsmImportLookups> lookups;
        lookups.emplace(target);
        // The source is read through one read transaction: a statement
        // outside one takes and leaves the file's lock and checks the file
        // again each time. The source is a copy of the import's own.
        TSourceRead read(source);
        TMatchCopies copies(source, target);
        TImportedPlayers imported;
        // Each kept for the run, as the copies are.
        KsmNativeStatement begin(target, QStringLiteral("SAVEPOINT ") + savepoint);
        KsmNativeStatement takeBack(target, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
        KsmNativeStatement release(target, QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        for (int id : sourceMatchIds) {
            begin.execute();
            bool stored = false;
            try {
                // Its own unit too, which takes back the notices of its parts.
                KsmTransaction match(target);
                TMatchImporter importer(source, target, copies, imported);
                importer.Run(id);
                match.commit();
                stored = true;
                if (!importer.NotLinked().isEmpty()) run.NotLinked << TMatchNotLinked{id, importer.NotLinked()};
            } catch (const DbError& e) {
                run.Failures << TMatchImportFailure{id, e.text()};
            }
            if (stored) {
                run.ImportedIds << id;
            } else {
                takeBack.execute();
                lookups.reset();
                lookups.emplace(target);
                imported.Forget();
            }
            release.execute();
            if (progress) progress(id);
        }
        unit.commit();
    } catch (const DbError& e) {
        run.ImportedIds.clear();
        run.NotLinked.clear();
        run.Failures << TMatchImportFailure{0, e.text()};
    }
    run.Imported = static_cast<int>(run.ImportedIds.size());
    return run;
}

QString ImportedMatchesText(int count) {
    return QStringLiteral("%1 %2 successfylly imported")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("match") : QStringLiteral("matches"));
}

QString NotLinkedText(const QList<TMatchNotLinked>& notLinked, const std::function<QString(int)>& titleOf) {
    QStringList lines;
    for (const TMatchNotLinked& n : notLinked)
        lines << QStringLiteral("\"%1\" was %2").arg(titleOf(n.SourceMatchId), n.Reason);
    return lines.join(QLatin1Char('\n'));
}

QString ImportFailedText(const QList<TMatchImportFailure>& failures, const std::function<QString(int)>& titleOf,
                         int imported) {
    QStringList lines;
    for (const TMatchImportFailure& f : failures)
        lines << (f.SourceMatchId > 0 ? QStringLiteral("Import of \"%1\" failed: %2").arg(titleOf(f.SourceMatchId), f.Error)
                                      : QStringLiteral("Nothing was imported: %1").arg(f.Error));
    lines << QStringLiteral("%1 %2 imported.").arg(imported).arg(imported == 1 ? QStringLiteral("match")
                                                                                 : QStringLiteral("matches"));
    return lines.join(QLatin1Char('\n'));
}
