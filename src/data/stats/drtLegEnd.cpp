#include "data/stats/drtLegEnd.h"

#include <algorithm>
#include <tuple>

#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"
#include "data/db/drtUtils.h"
#include "match/KmMessages.h"
#include "match/ScGridRules.h"
#include "data/stats/MatchLog_Store.h"
#include "data/stats/drtSavedLegs.h"
#include "data/stats/drtSingleStats.h"
#include "tournament/knockout/store/DrawResult_DbStore.h"

namespace {
// The checkout row's columns, in the order both writers bind them: the leg
// end's single row and the rebuild's prepared statement.
QString InsertDartsOutSql() {
    return QStringLiteral("INSERT INTO DartsOut (Outshot, Deror, TheDate, PlayerId, LegFormat, PlayerType, MatchId, "
                          "MatchType, LegNum) VALUES (?,?,?,?,?,?,?,?,?)");
}
} // namespace

void SaveLegRecord(const TBackupRec& Rec) { InsertSavedLeg(SharedDb(), Rec); }

void InsertDartsOut(int PlayerId, int MatchId, int Deror, int Outshot, int LegFormat, int MatchType,
                    int PlayerType, int LegNum, const QDateTime& TheDate) {
    if (PlayerId <= 0 || MatchId <= 0) return;
    ExecSql(SharedDb(),
            InsertDartsOutSql(),
            {Outshot, Deror, DbDateTimeText(TheDate), PlayerId, LegFormat, PlayerType, MatchId, MatchType,
             LegNum});
}

TMatchCheckouts::TMatchCheckouts(const QSqlDatabase& db)
    : m_read(std::make_unique<KsmNativeStatement>(
          db, QStringLiteral("SELECT PlayerId, Deror, Outshot, LegFormat, MatchType, PlayerType, LegNum, TheDate, "
                             "Comments FROM DartsOut WHERE MatchId = ? AND MatchType IN (?, ?, ?) ORDER BY ID"))),
      m_delete(std::make_unique<KsmNativeStatement>(
          db, QStringLiteral("DELETE FROM DartsOut WHERE MatchId = ? AND MatchType IN (?, ?, ?)"))),
      m_insert(std::make_unique<KsmNativeStatement>(
          db, InsertDartsOutSql())) {}

TMatchCheckouts::~TMatchCheckouts() = default;

QList<std::pair<int, QVariant>> TMatchCheckouts::Read(int MatchId) {
    m_readMatch = MatchId;
    m_stored.clear();
    m_storedClean = true;
    QList<std::pair<int, QVariant>> times;
    KsmNativeStatement& q = m_read->query({MatchId, int(mtSingles), int(mtDoubles), int(mtTeam)});
    while (q.next()) {
        const QVariant when = q.value(7);
        times.append({int(q.integer(6)), when});
        bool whole = q.isNull(8) && when.typeId() == QMetaType::QString;
        for (int c = 0; c <= 6; ++c) whole = whole && q.value(c).typeId() == QMetaType::LongLong;
        m_storedClean = m_storedClean && whole;
        if (whole)
            m_stored.append({int(q.integer(0)), int(q.integer(1)), int(q.integer(2)), int(q.integer(3)),
                             int(q.integer(4)), int(q.integer(5)), int(q.integer(6)), when.toString()});
    }
    return times;
}

void TMatchCheckouts::Store(int MatchId, const QList<TCheckoutRow>& Rows) {
    QList<TCheckoutRow> wanted;
    for (const TCheckoutRow& r : Rows)
        if (r.PlayerId > 0 && MatchId > 0) wanted.append(r);
    // The same rows in another order are left as they stand: the order they
    // were stored in (leg by leg) is truer than the one a rebuild makes
    // (one side's legs, then the other's).
    const auto byFigures = [](const TCheckoutRow& a, const TCheckoutRow& b) {
        return std::tie(a.LegNum, a.PlayerId, a.Deror, a.Outshot, a.LegFormat, a.MatchType, a.PlayerType, a.TheDate) <
               std::tie(b.LegNum, b.PlayerId, b.Deror, b.Outshot, b.LegFormat, b.MatchType, b.PlayerType, b.TheDate);
    };
    if (MatchId == m_readMatch && m_storedClean && wanted.size() == m_stored.size()) {
        QList<TCheckoutRow> a = wanted, b = m_stored;
        std::sort(a.begin(), a.end(), byFigures);
        std::sort(b.begin(), b.end(), byFigures);
        if (a == b) return;
    }
    m_delete->run({MatchId, int(mtSingles), int(mtDoubles), int(mtTeam)});
    for (const TCheckoutRow& r : wanted)
        m_insert->run({r.Outshot, r.Deror, r.TheDate, r.PlayerId, r.LegFormat, r.PlayerType, MatchId, r.MatchType,
                       r.LegNum});
}

void DeleteDartsOutOfType(int MatchType, int MatchId) {
    if (MatchId > 0)
        ExecSql(SharedDb(), QStringLiteral("DELETE FROM DartsOut WHERE MatchId=? AND MatchType=?"),
                {MatchId, MatchType});
    else
        ExecSql(SharedDb(), QStringLiteral("DELETE FROM DartsOut WHERE MatchType=?"), {MatchType});
}

void DeleteUnloggedCheckouts(const std::function<void()>& between) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        for (const auto& [first, last] : ValueRanges(db, QStringLiteral("DartsOut"), QStringLiteral("ID"), 50000)) {
            ExecSql(db,
                    QStringLiteral("DELETE FROM DartsOut WHERE ID BETWEEN ? AND ? AND MatchType IN (?, ?, ?) AND "
                                   "MatchId NOT IN (SELECT ID FROM Matchlog)"),
                    {first, last, int(mtSingles), int(mtDoubles), int(mtTeam)});
            if (between) between();
        }
    });
}

void DeleteDartsOutOfMatch(const QSqlDatabase& db, int MatchId, int FromLeg) {
    if (FromLeg <= 0)
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE MatchId=?"), {MatchId});
    else
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE MatchId=? AND LegNum>=?"), {MatchId, FromLeg});
}

void DeleteDartsOutOfPlayer(const QSqlDatabase& db, int PlayerId) {
    // A pairs checkout carries its pair's id, which may be the same number:
    // that pair's checkouts stay.
    ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE PlayerId=? AND MatchType IS NOT ?"),
            {PlayerId, int(mtDoubles)});
}

void ClearDartsOutFigure(const QSqlDatabase& db, qint64 Id, bool legDarts) {
    const QString sql = legDarts ? QStringLiteral("UPDATE DartsOut SET Deror = 0 WHERE ID = ?")
                                 : QStringLiteral("UPDATE DartsOut SET Outshot = 0 WHERE ID = ?");
    InTransaction(db, [&] {
        ExecSql(db, sql, {Id});
        ExecSql(db, QStringLiteral("DELETE FROM DartsOut WHERE Deror = 0 AND Outshot = 0"));
    });
}

namespace {

// The match score after a leg, written in the transaction the caller holds;
// the tournament windows are told after its commit.
void WriteLegScore(const QSqlDatabase& db, const TScoreGridRules& LeftGrid, const TScoreGridRules& RightGrid) {
    int left = LeftGrid.LegsWon;
    int right = RightGrid.LegsWon;
    const int matchId = LeftGrid.MatchId;
    const TGameType type = LeftGrid.GameType;
    if (IsSetPlayType(type)) {
        left = LeftGrid.SetsWon;
        right = RightGrid.SetsWon;
    }
    // A practice match has no rows; unplayed draw places and fixtures not yet
    // linked to a match hold match id 0 and must stay as they are.
    if (matchId > 0) {
        if (type == gtLegMatch || IsSetPlayType(type))
            // Planned on the stored draw as a typed result is: the winner
            // moves on, a changed winner clears what the old one reached.
            TakeDrawResults(db, matchId, LeftGrid.PlayerId, left, RightGrid.PlayerId, right);
        // Entrants and their values in the same order: left, then right.
        if (type == gtLegMatch || type == gtPremier || IsSetPlayType(type))
            UpdateRoundRobinLegs(matchId, LeftGrid.PlayerId, RightGrid.PlayerId, left, right);
        SetLoggedMatchScore(db, matchId, left, right);
    }
    NoticeDrawResult(db, matchId, left, right);
}

} // namespace

void RecordLegScore(const TScoreGridRules& LeftGrid, const TScoreGridRules& RightGrid) {
    const QSqlDatabase db = SharedDb();
    if (LeftGrid.MatchId <= 0) {
        WriteLegScore(db, LeftGrid, RightGrid);  // nothing to write: the notice alone
        return;
    }
    KsmTransaction tx(db);
    WriteLegScore(db, LeftGrid, RightGrid);
    tx.commit();
}

// ---- the leg end as one unit ------------------------------------------------------

void StoreLegEnd(const TLegEndRecord& Leg, TScoreGridRules& LeftGrid, TScoreGridRules& RightGrid,
                 QVector<TLegStatsEntry>* Stored) {
    QVector<TLegStatsEntry> credited = Leg.Stats;
    try {
        InTransaction(SharedDb(), [&] {
            for (TLegStatsEntry& e : credited) {
                TScoreGridRules& grid = e.Side == ssLeft ? LeftGrid : RightGrid;
                if (e.BestShot > 0) e.BestBefore = StoredBestShot(grid.MatchId, e.PlayerId);
                RecordVisitStats(grid, e.PlayerId, e.Score, e.Deror, e.LegsPlayed, e.LegsWon, e.BestShot, false);
            }
            InsertDartsOut(Leg.OutPlayerId, Leg.MatchId, Leg.Deror, Leg.Outshot, Leg.LegFormat, Leg.MatchType,
                           Leg.PlayerType, Leg.LegNum, Leg.TheDate);
            for (TBackupRec row : {Leg.Winner, Leg.Loser}) {
                // A county side's row holds its running match figures
                // (drtCountyLegRows.h), whether its grid shows the set's
                // figures or the match's.
                if (IsCountyRow(row)) MakeRunningMatchFigures(SharedDb(), row);
                SaveLegRecord(row);
            }
            // Inside this unit already: no savepoint of its own.
            WriteLegScore(SharedDb(), LeftGrid, RightGrid);
        });
    } catch (const DbError& e) {
        // The scorer takes the checkout back: the words end in entering it again.
        if (e.cause() != DbError::Cause::Other) throw e.withNextStep(QStringLiteral("enter the checkout again"));
        throw DbError(QStringLiteral("Error: The leg could not be stored ! The checkout is taken back: enter it "
                                     "again.\r\n%1")
                          .arg(e.text()));
    }
    if (Stored) *Stored = credited;
}
