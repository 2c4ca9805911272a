#include "data/stats/MatchImport_Store.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtUpgrade.h"
#include "data/objects/drtObjects_Counties.h"
#include "data/objects/drtObjects_ImportLookups.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/MatchLog_Store.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"

#include <QAtomicInt>
#include <QFile>
#include <QStringList>
#include <array>
#include <optional>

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
};

// Inserts one row of named columns (names from constants only).
void InsertRow(const QSqlDatabase& db, const QString& table, const QStringList& columns,
               const QVariantList& values) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    KsmQuery q(db);
    q.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")),
                                                                 marks.join(QStringLiteral(", "))),
          values);
}

// One county player: where he sits and his id in the source.
struct TCountyPlayer {
    TKsmPlayer* Player = nullptr;
    int SourceId = 0;
    int EntryId = 0;  // his side's new CountyTeam id
};

// The working record of one match import.
class TMatchImporter {
public:
    TMatchImporter(const QSqlDatabase& source, const QSqlDatabase& target)
        : m_source(source), m_target(target), m_log(source) {}

    int Run(int sourceMatchId);
    // Why the match was not linked to the draw box of its two entrants; empty
    // when it was, or when no box holds them both.
    const QString& NotLinked() const { return m_notLinked; }

private:
    bool LoadSourceMatch();
    int AppendImportedMatchlog();
    int ImportPlayer(TKsmPlayer& player);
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
    void CopyStats();
    void CopyCheckouts();
    void CopyHits();
    void SetDrawResult();

    QSqlDatabase m_source, m_target;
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

bool TMatchImporter::LoadSourceMatch() {
    if (!m_log.Load(m_sourceMatchId, false)) return false;
    m_newMatchId = AppendImportedMatchlog();
    m_team = m_log.FMatchType == kTeamMatch;
    m_pairs = m_log.FMatchType == kPairsMatch;
    m_county = m_log.FMatchType == kSinglesMatch && IsCountyGame(m_log.FGameType);

    QList<int> firstIds;
    KsmQuery q(m_source);
    q.run(QStringLiteral("SELECT FPlayerId FROM SavedLegs WHERE FMatchId = ? ORDER BY FLegNum DESC, FScoreSide "
                         "LIMIT 2"),
          {m_sourceMatchId});
    while (q.next())
        firstIds << q.asInt(QStringLiteral("FPlayerId"));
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
            player->SetConnection(m_source);
            if (player->LoadById(id, 0, true)) ImportPlayer(*player);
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
    return AddLoggedMatch(m_target, m);
}

int TMatchImporter::ImportPlayer(TKsmPlayer& player) {
    player.SetConnection(m_target);
    // A player without a team stays without one: the team is found or
    // created by its name only when it has one.
    if (player.FTeam.FName.trimmed().isEmpty()) {
        player.FTeam.Clear();
    } else {
        const QString name = player.FTeam.FName;
        const QString shortName = player.FTeam.FShortName;
        player.FTeam.FId = 0;
        if (player.FTeam.Save(0, name, shortName, true) == 0) throw DbError(QStringLiteral("Team not saved: ") + name);
    }
    player.FId = 0;
    player.FEntry = 0;
    if (!player.Save(false)) throw DbError(QStringLiteral("Player not saved: ") + player.FName);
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
    t.SetConnection(m_target);
    const int id = t.Save(0, t.FName, t.FShortName, true);
    if (id == 0) throw DbError(QStringLiteral("Team not saved: ") + t.FName);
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
    const QStringList& copied = CopiedLegColumns();
    QStringList columns = copied;
    columns << QStringLiteral("FMatchId") << QStringLiteral("FPlayerId") << QStringLiteral("FPlayerName")
            << QStringLiteral("FPlayerNameLen") << QStringLiteral("FCountry") << QStringLiteral("FCountryLen")
            << QStringLiteral("FTeamId");
    KsmQuery q(m_source);
    q.run(QStringLiteral("SELECT * FROM SavedLegs WHERE FMatchId = ? ORDER BY FLegNum DESC, FScoreSide"),
          {m_sourceMatchId});
    while (q.next()) {
        QVariantList values;
        for (const QString& c : copied)
            values << q.value(c);
        TLegPlayerColumns cols;
        const int matchType = q.asInt(QStringLiteral("FMatchType"));
        const int playerId = q.asInt(QStringLiteral("FPlayerId"));
        if (matchType == kSinglesMatch && IsCountyGame(q.asInt(QStringLiteral("FGameType")))) {
            if (const TCountyPlayer* cp = FindCountyPlayer(playerId)) SetLegPlayerColumns(*cp->Player, cp->EntryId, cols);
        } else if (matchType == kSinglesMatch && m_competitors) {
            if (playerId == m_sourcePlayer1 && m_player1.FId > 0) SetLegPlayerColumns(m_player1, 0, cols);
            else if (playerId == m_sourcePlayer2 && m_player2.FId > 0) SetLegPlayerColumns(m_player2, 0, cols);
        } else if (matchType == kPairsMatch && m_competitors) {
            if (playerId == m_sourcePair1 && m_pair1.FId > 0) SetLegPairColumns(m_pair1, cols);
            else if (playerId == m_sourcePair2 && m_pair2.FId > 0) SetLegPairColumns(m_pair2, cols);
        } else if (matchType == kTeamMatch) {
            // Team legs keep the names stored in them; their ids mean
            // nothing in the active database.
            cols.PlayerName = q.asString(QStringLiteral("FPlayerName"));
            cols.Country = q.asString(QStringLiteral("FCountry"));
        }
        values << m_newMatchId << cols.PlayerId << cols.PlayerName << static_cast<int>(cols.PlayerName.size())
               << cols.Country << static_cast<int>(cols.Country.size()) << cols.TeamId;
        InsertRow(m_target, QStringLiteral("SavedLegs"), columns, values);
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

int TMatchImporter::MapPair(int sourcePairId) const {
    if (sourcePairId == m_sourcePair1) return m_pair1.FId;
    if (sourcePairId == m_sourcePair2) return m_pair2.FId;
    return 0;
}

// The source rows of a statistics table that belong to the match's
// competitors: all rows for a county match, else those of `ids`.
std::unique_ptr<KsmQuery> ReadMatchRows(const QSqlDatabase& source, const QString& table, int matchId, bool all,
                                        const QList<int>& ids) {
    auto q = std::make_unique<KsmQuery>(source);
    if (all) {
        q->run(QStringLiteral("SELECT * FROM %1 WHERE MatchId = ? ORDER BY ID").arg(table), {matchId});
        return q;
    }
    QStringList marks;
    QVariantList values{matchId};
    for (int id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    q->run(QStringLiteral("SELECT * FROM %1 WHERE MatchId = ? AND PlayerId IN (%2) ORDER BY ID")
               .arg(table, marks.join(QStringLiteral(","))),
           values);
    return q;
}

// Copies the source rows of `table` with the named columns, the new match
// id and the player id `map` gives. A column an older file never had (the
// upgrade adds only what reads rely on) is left to its default.
void CopyMatchRows(KsmQuery& q, const QSqlDatabase& target, const QString& table, const QStringList& copied,
                   int newMatchId, const std::function<int(int)>& map) {
    QStringList present;
    QStringList columns;
    while (q.next()) {
        if (columns.isEmpty()) {
            for (const QString& c : copied)
                if (q.hasColumn(c)) present << c;
            columns = present;
            columns << QStringLiteral("MatchId") << QStringLiteral("PlayerId");
        }
        QVariantList values;
        for (const QString& c : present)
            values << q.value(c);
        values << newMatchId << map(q.asInt(QStringLiteral("PlayerId")));
        InsertRow(target, table, columns, values);
    }
}

void TMatchImporter::CopyStats() {
    const QList<int> ids = m_pairs ? QList<int>{m_pair1Player1, m_pair1Player2, m_pair2Player1, m_pair2Player2}
                                   : QList<int>{m_sourcePlayer1, m_sourcePlayer2};
    auto q = ReadMatchRows(m_source, QStringLiteral("SingleStats"), m_sourceMatchId, m_county, ids);
    CopyMatchRows(*q, m_target, QStringLiteral("SingleStats"),
                  {QStringLiteral("PlayerType"), QStringLiteral("Points"), QStringLiteral("Deror"),
                   QStringLiteral("LegsPlayed"), QStringLiteral("LegsWon"), QStringLiteral("Tons"),
                   QStringLiteral("TonPlus"), QStringLiteral("Maxs"), QStringLiteral("BestShot"),
                   QStringLiteral("MatchType")},
                  m_newMatchId, [this](int id) { return MapPlayer(id); });
}

void TMatchImporter::CopyCheckouts() {
    const QList<int> ids =
        m_pairs ? QList<int>{m_sourcePair1, m_sourcePair2} : QList<int>{m_sourcePlayer1, m_sourcePlayer2};
    auto q = ReadMatchRows(m_source, QStringLiteral("DartsOut"), m_sourceMatchId, m_county, ids);
    CopyMatchRows(*q, m_target, QStringLiteral("DartsOut"),
                  {QStringLiteral("Outshot"), QStringLiteral("Deror"), QStringLiteral("TheDate"),
                   QStringLiteral("LegFormat"), QStringLiteral("PlayerType"), QStringLiteral("MatchType"),
                   QStringLiteral("LegNum")},
                  m_newMatchId, [this](int id) { return m_pairs ? MapPair(id) : MapPlayer(id); });
}

void TMatchImporter::CopyHits() {
    auto q = ReadMatchRows(m_source, QStringLiteral("Hits"), m_sourceMatchId, false,
                           {m_sourcePlayer1, m_sourcePlayer2});
    CopyMatchRows(*q, m_target, QStringLiteral("Hits"),
                  {QStringLiteral("ThrowsOnDouble"), QStringLiteral("Hits"), QStringLiteral("Legnum")},
                  m_newMatchId, [this](int id) { return MapPlayer(id); });
}

void TMatchImporter::SetDrawResult() {
    const int left = m_pairs ? m_pair1.FId : m_player1.FId;
    const int right = m_pairs ? m_pair2.FId : m_player2.FId;
    if (left <= 0 || right <= 0 || left == right) return;
    // Both must be open rows of the same tournament's match; the result is
    // planned there as a scorer's result is.
    LinkImportedMatch(m_target, left, right, m_newMatchId, m_log.FLegSetL, m_log.FLegSetR, &m_notLinked);
}

} // namespace

// ---- TMatchImportSource -----------------------------------------------------------

TMatchImportSource::TMatchImportSource() = default;

TMatchImportSource::~TMatchImportSource() { Close(); }

bool TMatchImportSource::Open(const QString& file, QString* error) {
    Close();
    m_copy = UpgradedCopyOf(file, error);
    if (m_copy.isEmpty()) return false;
    m_conn = std::make_unique<KsmConnection>(NextConnectionName());
    if (!m_conn->open(m_copy, error)) {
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
    if (!m_copy.isEmpty()) {
        QFile::remove(m_copy);
        QFile::remove(DatabaseLockPath(m_copy));
        m_copy.clear();
    }
}

bool TMatchImportSource::IsOpen() const { return m_conn && m_conn->isOpen(); }

QSqlDatabase TMatchImportSource::Database() const { return m_conn ? m_conn->database() : QSqlDatabase(); }

// ---- the import ---------------------------------------------------------------------

int ImportMatch(const QSqlDatabase& source, const QSqlDatabase& target, int sourceMatchId) {
    int result = 0;
    InTransaction(target, [&] {
        TMatchImporter importer(source, target);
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
    try {
        KsmTransaction unit(target);
        // The players and teams the matches name are looked up in memory,
        // each table read once: looking a name up in the database read every
        // row of the same length, so the same matches took longer the larger
        // the register. A match taken back takes its rows back, so the
        // lookups are read afresh after one.
        std::optional<TKsmImportLookups> lookups;
        lookups.emplace(target);
        for (int id : sourceMatchIds) {
            ExecSql(target, QStringLiteral("SAVEPOINT ") + savepoint);
            bool stored = false;
            try {
                // Its own unit too, which takes back the notices of its parts.
                KsmTransaction match(target);
                TMatchImporter importer(source, target);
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
                ExecSql(target, QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
                lookups.reset();
                lookups.emplace(target);
            }
            ExecSql(target, QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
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
