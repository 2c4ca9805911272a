#include "records/Averages_DbStore.h"

#include "data/base/drtUtils_Dates.h"
#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Match.h"
#include "data/stats/drtAverages.h"
#include "match/ScGridTypes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// "AND ..." for a player-type filter on alias P, bound to `type`; empty for none.
QString TypeCondition(bool filtered) { return filtered ? QStringLiteral(" AND P.PlayerType=?") : QString(); }

// A DartsOut match type no scorer of this version writes; the rows older
// versions stored with it count with the singles and team checkouts.
constexpr int kOlderCheckoutMatchType = 3;

QVariant IntOrEmpty(const KsmQuery& q, const QString& column) {
    return q.isNull(column) ? QVariant(QString()) : QVariant(q.asInt(column));
}

// Sums the totals from the columns of a filled by-match list.
void SumListTotals(const TKsmGridModel& grid, int tons, int tonPlus, int maxs, int bshot, int points, int darts,
                   TByMatchTotals& totals) {
    totals = {};
    for (int r = 0; r < grid.RowCount(); ++r) {
        totals.Tons += grid.Cell(r, tons).toLongLong();
        totals.TonPlus += grid.Cell(r, tonPlus).toLongLong();
        totals.Maxs += grid.Cell(r, maxs).toLongLong();
        totals.Points += grid.Cell(r, points).toLongLong();
        totals.Darts += grid.Cell(r, darts).toLongLong();
        totals.HiOut = std::max(totals.HiOut, grid.Cell(r, bshot).toInt());
    }
}

} // namespace

// ---- career averages ----------------------------------------------------------------

QStringList CareerHeaders() {
    return {QStringLiteral("No"),   QStringLiteral("Name"),  QStringLiteral("Team"),  QStringLiteral("Aver."),
            QStringLiteral("Bleg"), QStringLiteral("Hiout"), QStringLiteral("LegsP"), QStringLiteral("LegsW"),
            QStringLiteral("Tons"), QStringLiteral("Ton+"),  QStringLiteral("Max"),   QStringLiteral("Hit%"),
            QStringLiteral("Id")};
}

namespace {

// A SUM as SQLite makes it: no value is NULL, whole numbers stay whole, a
// fraction makes the sum a fraction.
struct TSqlSum {
    qint64 Whole = 0;
    double Fraction = 0;
    bool Any = false, Real = false;
    void Add(const QVariant& v) {
        if (v.isNull()) return;
        Any = true;
        if (v.typeId() == QMetaType::LongLong) {
            Whole += v.toLongLong();
        } else {
            Real = true;
            Fraction += v.toDouble();
        }
    }
    QVariant Value() const {
        if (!Any) return {};
        return Real ? QVariant(double(Whole) + Fraction) : QVariant(Whole);
    }
};

qint64 Int64Value(const QVariant& v) {
    if (v.isNull()) return 0;
    bool ok = false;
    const qint64 r = v.toLongLong(&ok);
    return ok ? r : 0;
}

int IntValue(const QVariant& v) {
    if (v.isNull()) return 0;
    bool ok = false;
    const int r = v.toInt(&ok);
    return ok ? r : 0;
}

// The key a grouped read and a join would give the row's player: none for
// an id that is no whole number (it joins no player).
bool PlayerKey(const QVariant& v, qint64& id) {
    if (v.typeId() != QMetaType::LongLong) return false;
    id = v.toLongLong();
    return true;
}

qint64 LastRowId(const QSqlDatabase& db, const QString& table) {
    return ScalarSql(db, QStringLiteral("SELECT MAX(rowid) FROM %1").arg(table)).toLongLong();
}

} // namespace

int FillCareerAverages(const QSqlDatabase& db, int categoryLine, bool threeDart, bool byTeam, TKsmGridModel& grid,
                       const TKsmProgress& progress) {
    grid.ClearRows();
    if (!ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM SingleStats")).toInt()) return -1;
    const bool filtered = categoryLine >= 1 && categoryLine <= 4;
    // Every figure over the player's rows with darts and points, in any match
    // type; players without a register row or a team are left out. Each
    // table is read once, in four reads that hand their rows over as they
    // come, so that the caller's bar moves all along: one statement grouping
    // and joining them all held the program for seconds on a national
    // register before its first row. The statistics are grouped by player
    // through their player index; the best legs and the doubles are read in
    // their tables' own order and grouped here (walked by the (player,
    // outshot) index, every checkout was a jump into the table for its darts
    // and match type).
    TKsmStagedProgress steps(progress, 5);
    struct Stats {
        qint64 Id = 0;
        QVariant Points, Deror, LegsPlayed, LegsWon, Tons, TonPlus, Maxs, BestShot;
    };
    std::vector<Stats> stats;
    {
        const qint64 lastId = ScalarSql(db, QStringLiteral("SELECT MAX(PlayerId) FROM SingleStats")).toLongLong();
        KsmNativeStatement q(db, QStringLiteral("SELECT PlayerId,SUM(Points),SUM(Deror),SUM(LegsPlayed),SUM(LegsWon),"
                                                "SUM(Tons),SUM(TonPlus),SUM(Maxs),MAX(BestShot) FROM SingleStats "
                                                "WHERE Deror>0 AND Points>0 GROUP BY PlayerId ORDER BY PlayerId"));
        q.query();
        while (q.next()) {
            Stats s;
            if (!PlayerKey(q.value(0), s.Id)) continue;
            s.Points = q.value(1);
            s.Deror = q.value(2);
            s.LegsPlayed = q.value(3);
            s.LegsWon = q.value(4);
            s.Tons = q.value(5);
            s.TonPlus = q.value(6);
            s.Maxs = q.value(7);
            s.BestShot = q.value(8);
            const qint64 id = s.Id;
            stats.push_back(std::move(s));
            steps.Report(0, id, lastId);
        }
    }
    // The best leg counts singles and team checkouts, and those an older
    // version stored as match type 3: the lowest darts above 0 (compared as
    // numbers, as MIN compares them).
    QHash<qint64, QVariant> bestLeg;
    {
        const qint64 last = LastRowId(db, QStringLiteral("DartsOut"));
        KsmNativeStatement q(db, QStringLiteral("SELECT rowid,PlayerId,Deror FROM DartsOut NOT INDEXED "
                                                "WHERE Deror>0 AND MatchType IN (?,?,?)"));
        q.query({mtSingles, mtTeam, kOlderCheckoutMatchType});
        while (q.next()) {
            qint64 id = 0;
            if (PlayerKey(q.value(1), id)) {
                const QVariant darts = q.value(2);
                auto it = bestLeg.find(id);
                if (it == bestLeg.end())
                    bestLeg.insert(id, darts);
                else if (darts.toDouble() < it->toDouble())
                    *it = darts;
            }
            steps.Report(1, q.integer(0), last);
        }
    }
    struct Doubles {
        TSqlSum Throws, Hit;
    };
    QHash<qint64, Doubles> doubles;
    {
        const qint64 last = LastRowId(db, QStringLiteral("Hits"));
        KsmNativeStatement q(db, QStringLiteral("SELECT rowid,PlayerId,ThrowsOnDouble,Hits FROM Hits"));
        q.query();
        while (q.next()) {
            qint64 id = 0;
            if (PlayerKey(q.value(1), id)) {
                Doubles& d = doubles[id];
                d.Throws.Add(q.value(2));
                d.Hit.Add(q.value(3));
            }
            steps.Report(2, q.integer(0), last);
        }
    }
    struct Listed {
        QString Name, Team;
    };
    QHash<qint64, Listed> listed;
    {
        const qint64 last = LastRowId(db, QStringLiteral("Players"));
        KsmNativeStatement q(db, QStringLiteral("SELECT P.ID,P.Name,T.Shortname FROM Players AS P "
                                                "INNER JOIN Teams AS T ON P.Team=T.ID WHERE 1=1") +
                                     TypeCondition(filtered));
        if (filtered)
            q.query({categoryLine - 1});
        else
            q.query();
        while (q.next()) {
            qint64 id = 0;
            if (PlayerKey(q.value(0), id)) listed.insert(id, {q.value(1).toString(), q.value(2).toString()});
            steps.Report(3, id, last);
        }
    }
    const int factor = threeDart ? 3 : 1;
    // The rows are made, put in order and shown in a fifth part: made as
    // values first, put in the order the grid's sort by the list's keys
    // gives them (in steps, where the grid's one sort of the made rows held
    // the program for half a second on a national register), and only then
    // handed to the grid, each average shown with two decimals and the
    // locale's separator.
    std::vector<QVariantList> rows;
    rows.reserve(stats.size());
    TKsmSortValues teams{{}, grid.SortStyle(cacTeam), true}, averages{{}, grid.SortStyle(cacAve), false};
    const qint64 part = std::max<qint64>(qint64(stats.size()), 1);
    qint64 made = 0;
    for (const Stats& s : stats) {
        steps.Report(4, made++, 3 * part);
        const auto player = listed.constFind(s.Id);
        if (player == listed.constEnd()) continue;
        const Doubles d = doubles.value(s.Id);
        const double ave = AverageOf(Int64Value(s.Points), Int64Value(s.Deror), factor);
        const double hit = DoublesPercent(Int64Value(d.Throws.Value()), Int64Value(d.Hit.Value()));
        const auto best = bestLeg.constFind(s.Id);
        rows.push_back({QVariant(), player->Name, player->Team, ave,
                        best == bestLeg.constEnd() ? QVariant(QString()) : QVariant(IntValue(*best)),
                        IntValue(s.BestShot), IntValue(s.LegsPlayed), IntValue(s.LegsWon), IntValue(s.Tons),
                        IntValue(s.TonPlus), IntValue(s.Maxs), hit, static_cast<int>(s.Id)});
        if (byTeam) teams.Values.push_back(rows.back()[cacTeam]);
        averages.Values.push_back(rows.back()[cacAve]);
    }
    std::vector<TKsmSortValues> keys;
    if (byTeam) keys.push_back(std::move(teams));
    keys.push_back(std::move(averages));
    const std::vector<int> order = TKsmGridModel::SortOrder(
        keys, [&](qint64 done, qint64 of) { steps.Report(4, part + done * part / std::max<qint64>(of, 1), 3 * part); });
    const qint64 count = std::max<qint64>(qint64(order.size()), 1);
    for (size_t i = 0; i < order.size(); ++i) {
        steps.Report(4, 2 * part + qint64(i) * part / count, 3 * part);
        QVariantList& row = rows[size_t(order[i])];
        row[cacAve] = AverageText(row[cacAve].toDouble());
        row[cacHit] = AverageText(row[cacHit].toDouble());
        grid.AppendRow(row);
    }
    grid.NumberColumn(cacNo);
    steps.Done();
    return grid.RowCount();
}

// ---- single averages ----------------------------------------------------------------

QStringList SingleAverageHeaders() {
    return {QStringLiteral("No"), QStringLiteral("Player"), QStringLiteral("Team"), QStringLiteral("Average"),
            QStringLiteral("Date")};
}

QString StatsDateText(const QString& stored, const QLocale& locale) {
    const QDateTime when = DbDateTimeValue(stored);
    return when.isValid() ? locale.toString(when, QLocale::ShortFormat) : stored;
}

int FillSingleAverages(const QSqlDatabase& db, int categoryLine, int factor, TKsmGridModel& grid) {
    grid.ClearRows();
    const bool filtered = categoryLine >= 1 && categoryLine <= 4;
    QString sql = QStringLiteral(
        "SELECT S.MatchId,S.Points,S.Deror,P.Name,(SELECT Name FROM Teams WHERE ID=P.Team) AS Team,"
        "(SELECT TheDate FROM MatchLog WHERE Id=S.MatchId) AS Mdate "
        "FROM Singlestats AS S INNER JOIN Players AS P ON S.PlayerId=P.ID "
        "WHERE (S.Points>0) AND (S.Deror>0)");
    if (filtered) sql += QStringLiteral(" AND (S.PlayerId IN (SELECT Id FROM Players WHERE Playertype=?))");
    sql += QStringLiteral(" ORDER BY (1.0*S.Points/S.Deror) DESC,S.ID");
    KsmQuery q(db);
    q.prepare(sql);
    if (filtered) q.bind(categoryLine - 1);
    q.exec();
    while (q.next()) {
        const int r = grid.RowCount();
        grid.AppendRow({QVariant(), q.asString(QStringLiteral("Name")), q.asString(QStringLiteral("Team")),
                        AverageText(AverageOf(q.asInt64(QStringLiteral("Points")),
                                              q.asInt64(QStringLiteral("Deror")), factor)),
                        StatsDateText(q.asString(QStringLiteral("Mdate")))});
        grid.SetInts(r, sacNo, q.asInt(QStringLiteral("MatchId")));
    }
    grid.NumberColumn(sacNo);
    return grid.RowCount();
}

// ---- doubles percentage list --------------------------------------------------------

QStringList DoublesHeaders() {
    return {QStringLiteral("No"),     QStringLiteral("Title"), QStringLiteral("Date"),    QStringLiteral("Result"),
            QStringLiteral("Throws"), QStringLiteral("Hits"),  QStringLiteral("Percent"), QStringLiteral("Id"),
            QStringLiteral("PL"),     QStringLiteral("PR")};
}

double DoublesPercent(qint64 throws, qint64 hits) {
    return throws > 0 && hits > 0 ? 100.0 * double(hits) / double(throws) : 0.0;
}

int FillDoublesMatches(const QSqlDatabase& db, TKsmGridModel& grid) {
    grid.ClearRows();
    struct Match {
        int Id;
        QString Title, Date, Result;
    };
    std::vector<Match> matches;
    {
        KsmQuery q(db, QStringLiteral("SELECT ID,Title,TheDate,LegSetL,LegSetR FROM MatchLog WHERE MatchType=? "
                                      "ORDER BY TheDate DESC,ID DESC"),
                   {mtSingles});
        while (q.next()) {
            const QDateTime when = DbDateTimeValue(q.value(QStringLiteral("TheDate")));
            matches.push_back({q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("Title")),
                               when.isValid() ? ShortDateText(when.date()) : QString(),
                               q.asString(QStringLiteral("LegSetL")) + QLatin1Char('-') +
                                   q.asString(QStringLiteral("LegSetR"))});
        }
    }
    KsmQuery sums(db);
    // The summed values of one player: throws and hits as text (empty without
    // rows) and the percentage with two decimals.
    auto side = [&sums](int matchId, int playerId, QString& throws, QString& hits, QString& percent) {
        sums.run(QStringLiteral("SELECT SUM(ThrowsOnDouble) AS Throws,SUM(Hits) AS Hit FROM Hits "
                                "WHERE MatchId=? AND PlayerId=?"),
                 {matchId, playerId});
        sums.next();
        throws = sums.isNull(QStringLiteral("Throws")) ? QString() : sums.asString(QStringLiteral("Throws"));
        hits = sums.isNull(QStringLiteral("Hit")) ? QString() : sums.asString(QStringLiteral("Hit"));
        percent = AverageText(DoublesPercent(sums.asInt64(QStringLiteral("Throws")), sums.asInt64(QStringLiteral("Hit"))));
    };
    for (const Match& m : matches) {
        TMatchStats players;
        LoadMatchAverages(m.Id, players, db);
        QString t1, h1, p1, t2, h2, p2;
        side(m.Id, players.LeftPlayerId, t1, h1, p1);
        side(m.Id, players.RightPlayerId, t2, h2, p2);
        const QChar dash = QLatin1Char('-');
        grid.AppendRow({QVariant(), m.Title, m.Date, m.Result, t1 + dash + t2, h1 + dash + h2, p1 + dash + p2, m.Id,
                        players.LeftPlayerId, players.RightPlayerId});
    }
    grid.NumberColumn(dbcNo);
    return grid.RowCount();
}

// ---- averages by match --------------------------------------------------------------

QStringList TotalsHeaders() {
    return {QStringLiteral("100+"),  QStringLiteral("140+"),  QStringLiteral("180"),    QStringLiteral("Ave"),
            QStringLiteral("3dAve"), QStringLiteral("Darts"), QStringLiteral("Points"), QStringLiteral("HiOut")};
}

QStringList TotalsRow(const TByMatchTotals& t) {
    const bool any = t.Points > 0 && t.Darts > 0;
    return {QString::number(t.Tons),
            QString::number(t.TonPlus),
            QString::number(t.Maxs),
            any ? AverageText(AverageOf(t.Points, t.Darts, 1)) : QString(),
            any ? AverageText(AverageOf(t.Points, t.Darts, 3)) : QString(),
            QString::number(t.Darts),
            QString::number(t.Points),
            QString::number(t.HiOut)};
}

QString TotalsLine(const TByMatchTotals& t) {
    const QStringList row = TotalsRow(t);
    return QStringLiteral("Tons: %1 Ton+: %2 180's: %3 Average: %4 3 dart average: %5 Total darts: %6 "
                          "Total points: %7 Highest outshot: %8")
        .arg(row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7]);
}

QStringList SinglesByMatchHeaders() {
    return {QStringLiteral("Id"),   QStringLiteral("No"),   QStringLiteral("Name"), QString(),
            QStringLiteral("P"),    QStringLiteral("W"),    QStringLiteral("L"),    QStringLiteral("100+"),
            QStringLiteral("140+"), QStringLiteral("180"),  QStringLiteral("SDA"),  QStringLiteral("3DA"),
            QStringLiteral("Points"), QStringLiteral("Darts")};
}

namespace {
// A piece of a list SQLite wrote from whole numbers: digits with an
// optional minus, short enough for an int. Anything else is read the
// general way.
bool PlainWholeNumber(QStringView piece, int& value) {
    qsizetype i = piece.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (piece.size() <= i || piece.size() - i > 9) return false;
    int n = 0;
    for (; i < piece.size(); ++i) {
        const char16_t c = piece[i].unicode();
        if (c < u'0' || c > u'9') return false;
        n = n * 10 + (c - u'0');
    }
    value = piece.startsWith(QLatin1Char('-')) ? -n : n;
    return true;
}
} // namespace

TSinglesByMatchResult FillSinglesByMatch(const QSqlDatabase& db, int playerType, TKsmGridModel& grid,
                                         const TKsmProgress& progress) {
    TSinglesByMatchResult result;
    // Five reads, each telling how far it has come by the ids of the players
    // it has passed (all but the first read in the order of the ids), and
    // the making of the rows.
    TKsmStagedProgress steps(progress, 6);
    const qint64 lastId =
        ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Players WHERE PlayerType=?"), {playerType}).toLongLong();
    const TKsmGridModel::TBatch batch(grid);
    grid.Reset(sbmFixedCount);
    grid.SetHeaders(SinglesByMatchHeaders());
    // The singles matches of each player, county-type games left out: P
    // counts them (once per game type stored for a match). Each figure below
    // is read for every player of the type at once, grouped by player: one
    // query per figure instead of one per player and figure.
    struct Player {
        int Id = 0;
        QString Name, Team;
        int P = 0, W = 0;
        bool Legs = false;
        int SetsWon = 0;
        std::vector<QVariant> Matches;  // per-dart average or empty, in match-id order
    };
    std::vector<Player> players;
    QHash<int, size_t> index;
    // The players of the type by id, read for a few hundred of them at a
    // time (below), so that the caller's bar moves and the program is
    // painted between the parts: grouped or sorted for all of them at once,
    // SQLite read every row of the type before it gave its first (more than
    // half a second of a national register's). A player's rows all come in
    // his own part.
    std::vector<int> ids;
    {
        KsmQuery q(db, QStringLiteral("SELECT ID FROM Players WHERE PlayerType=? ORDER BY ID"), {playerType});
        while (q.next()) ids.push_back(q.asInt(0));
    }
    constexpr size_t kPlayersAPart = 500;
    {
        // P and the set matches won come from the (player, match type, game
        // type, match) index of the legs alone, in its order: no leg row
        // itself is read.
        std::map<int, Player, std::greater<int>> byId;  // the highest id first
        // Each (player, game type, match) once, in the index's own order,
        // then counted: a count of distinct matches per group would build a
        // set for each. The legs without a match count as one match.
        // The county games (3, 5, 6) are left out by ranges around them: the
        // same rows as NOT IN (3,5,6) for any stored value (NULL, a fraction,
        // a text), but a NOT IN list is looked up for each of the legs and
        // took a third of this read.
        // Read by parts of the players (above): grouped for all of them at
        // once, SQLite counted every leg of the type before it gave its
        // first row (seconds on a national register).
        const QString perPart = QStringLiteral("SELECT FPlayerId,FGameType,COUNT(*) AS Matches FROM "
                                 "(SELECT DISTINCT FPlayerId,FGameType,FMatchId FROM SavedLegs "
                                 "WHERE FMatchType=? AND (FGameType<? OR (FGameType>? AND FGameType<?) "
                                 "OR (FGameType>? AND FGameType<?) OR FGameType>?) "
                                 "AND FPlayerId IN (SELECT ID FROM Players WHERE PlayerType=? AND ID BETWEEN ? AND ?)) "
                                 "GROUP BY FPlayerId,FGameType");
        KsmQuery q(db);
        for (size_t from = 0; from < ids.size(); from += kPlayersAPart) {
            const size_t to = std::min(ids.size(), from + kPlayersAPart) - 1;
            steps.Report(0, qint64(from), qint64(ids.size()));
            q.run(perPart, {mtSingles, gtCounty, gtCounty, gtSuperLeague, gtSuperLeague, gtCelticCup, gtCelticCup,
                            playerType, ids[from], ids[to]});
            while (q.next()) {
                const int id = q.value(0).toInt();
                Player& p = byId[id];
                p.Id = id;
                p.P += q.value(2).toInt();
                const int gameType = q.value(1).toInt();
                if (gameType == gtLegMatch || gameType == gtPremier) p.Legs = true;
            }
        }
        // A set match won: a stored leg that brought his sets to the winning number.
        q.run(QStringLiteral("SELECT FPlayerId,COUNT(DISTINCT FMatchId) FROM SavedLegs WHERE FMatchType=? "
                             "AND FGameType=? AND ((FSetsWon*2)-1)=FBestOfSets "
                             "AND FPlayerId IN (SELECT ID FROM Players WHERE PlayerType=?) GROUP BY FPlayerId"),
              {mtSingles, gtSetMatch, playerType});
        while (q.next()) {
            steps.Report(1, q.value(0).toLongLong(), lastId);
            const auto it = byId.find(q.value(0).toInt());
            if (it != byId.end()) it->second.SetsWon = q.value(1).toInt();
        }
        q.run(QStringLiteral("SELECT P.ID,P.Name,(SELECT Name FROM Teams WHERE ID=P.Team) AS Team FROM Players AS P "
                             "WHERE P.PlayerType=?"),
              {playerType});
        while (q.next()) {
            steps.Report(2, q.asInt64(QStringLiteral("ID")), lastId);
            const auto it = byId.find(q.asInt(QStringLiteral("ID")));
            if (it == byId.end()) continue;
            it->second.Name = q.asString(QStringLiteral("Name"));
            it->second.Team = q.asString(QStringLiteral("Team"));
        }
        for (auto& [id, p] : byId) {
            index.insert(id, players.size());
            players.push_back(std::move(p));
        }
    }
    // Every statistics row of the players in the singles matches (the match
    // log's match type), read once for the three figures it gives: the legs
    // matches won (more than half the legs played, a real half; legs and
    // premier league games), the sums, and the average of each match in
    // match-id order (county games included).
    struct Sums {
        qint64 Points = 0, Darts = 0;
        int Maxs = 0, Tons = 0, TonPlus = 0;
    };
    QHash<int, int> legsWon;
    QHash<int, Sums> sums;
    const QString singlesRows = QStringLiteral(
        "FROM SingleStats AS S INNER JOIN Matchlog AS M ON M.ID=S.MatchId "
        "INNER JOIN Players AS P ON P.ID=S.PlayerId WHERE M.MatchType=? AND P.PlayerType=?");
    KsmQuery q(db);
    try {
        // The win is judged by SQLite as the per-player count judged it
        // (a missing value wins nothing).
        const QString perPart = QStringLiteral("SELECT S.PlayerId,S.Points,S.Deror,S.Tons,S.TonPlus,S.Maxs,"
                                               "(M.GameType IN (?,?) AND S.LegsWon>S.LegsPlayed/2.0) AS LegsMatchWon ") +
                                singlesRows +
                                QStringLiteral(" AND S.PlayerId BETWEEN ? AND ? ORDER BY S.PlayerId,S.MatchId,S.ID");
        for (size_t from = 0; from < ids.size(); from += kPlayersAPart) {
            const size_t to = std::min(ids.size(), from + kPlayersAPart) - 1;
            steps.Report(3, ids[from], lastId);
            q.run(perPart, {gtLegMatch, gtPremier, mtSingles, playerType, ids[from], ids[to]});
            while (q.next()) {
                const int id = q.value(0).toInt();
                steps.Report(3, id, lastId);
                const QVariant points = q.value(1), darts = q.value(2);
                Sums& s = sums[id];
                s.Points += points.toLongLong();
                s.Darts += darts.toLongLong();
                s.Tons += q.value(3).toInt();
                s.TonPlus += q.value(4).toInt();
                s.Maxs += q.value(5).toInt();
                if (q.value(6).toInt() == 1) ++legsWon[id];
                const auto it = index.constFind(id);
                if (it == index.constEnd()) continue;
                const qint64 p = points.toLongLong(), d = darts.toLongLong();
                players[*it].Matches.push_back(p > 0 && d > 0 ? QVariant(AverageText(AverageOf(p, d, 1)))
                                                              : QVariant());
            }
        }
    } catch (const DbError&) {
        // A database that cannot give the match averages: the list goes on
        // without them, with the wins and sums read on their own (whose
        // failure the caller gets).
        result.OldDatabase = true;
        legsWon.clear();
        sums.clear();
        for (Player& p : players) p.Matches.clear();
        q.run(QStringLiteral("SELECT S.PlayerId,COUNT(*) AS Won ") + singlesRows +
                  QStringLiteral(" AND M.GameType IN (?,?) AND S.LegsWon>S.LegsPlayed/2.0 GROUP BY S.PlayerId"),
              {mtSingles, playerType, gtLegMatch, gtPremier});
        while (q.next()) legsWon.insert(q.value(0).toInt(), q.value(1).toInt());
        q.run(QStringLiteral("SELECT S.PlayerId,SUM(S.Points),SUM(S.Deror),SUM(S.Maxs),SUM(S.Tons),SUM(S.TonPlus) ") +
                  singlesRows + QStringLiteral(" GROUP BY S.PlayerId"),
              {mtSingles, playerType});
        while (q.next())
            sums.insert(q.value(0).toInt(), {q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toInt(),
                                             q.value(4).toInt(), q.value(5).toInt()});
    }
    // N match columns and "100+ Checkouts"; values past the N columns have no
    // cell. The rows are made at their full width.
    for (const Player& p : players) result.MatchColumns = std::max(result.MatchColumns, p.P);
    const int n = result.MatchColumns;
    QStringList headers = SinglesByMatchHeaders();
    for (int k = 1; k <= n; ++k) headers << QStringLiteral("Match%1").arg(k);
    headers << QStringLiteral("100+ Checkouts");
    grid.SetColumnCount(sbmFixedCount + n + 1);
    grid.SetHeaders(headers);
    for (Player& p : players) {
        if (p.Legs) p.W += legsWon.value(p.Id);
        p.W += p.SetsWon;
    }
    // The list's order, W then P (both descending), the players otherwise
    // in the order read: sorted here on the two numbers before the rows are
    // made, where the grid's sort of the made rows took half a second on a
    // national register.
    std::stable_sort(players.begin(), players.end(),
                     [](const Player& a, const Player& b) { return a.W != b.W ? a.W > b.W : a.P > b.P; });
    const qint64 made = qint64(players.size());
    // The block of cells taken once at its full size: grown row by row, it
    // was copied whole at each doubling, the last time inside one row's
    // append (half a second of a national register's list, with the old
    // block and the new one held together meanwhile).
    grid.ReserveRows(int(players.size()));
    for (Player& p : players) {
        steps.Report(4, grid.RowCount(), 2 * made);
        const int r = grid.RowCount();
        grid.AppendRow({p.Id, QVariant(), p.Name, p.Team, p.P, p.W, p.P - p.W});
        // A player without statistics rows shows zeros and no averages.
        const Sums s = sums.value(p.Id);
        if (s.Points > 0 && s.Darts > 0) {
            grid.SetCell(r, sbmSda, AverageText(AverageOf(s.Points, s.Darts, 1)));
            grid.SetCell(r, sbm3da, AverageText(AverageOf(s.Points, s.Darts, 3)));
        }
        grid.SetCell(r, sbmTons, s.Tons);
        grid.SetCell(r, sbmTonPlus, s.TonPlus);
        grid.SetCell(r, sbmMax, s.Maxs);
        grid.SetCell(r, sbmPoints, s.Points);
        grid.SetCell(r, sbmDeror, s.Darts);
        result.Totals.Darts += s.Darts;
        result.Totals.Points += s.Points;
        result.Totals.Maxs += s.Maxs;
        result.Totals.Tons += s.Tons;
        result.Totals.TonPlus += s.TonPlus;
    }
    const int checkoutColumn = sbmFixedCount + n;
    for (int r = 0; r < int(players.size()); ++r) {
        const Player& p = players[size_t(r)];
        for (int k = 0; k < n && k < int(p.Matches.size()); ++k) grid.SetCell(r, sbmFixedCount + k, p.Matches[size_t(k)]);
        steps.Report(4, made + r, 2 * made);
    }
    if (!players.empty()) {
        // The checkouts of the players of the type from the (player,
        // outshot) index, one row a player, the listed players' kept, each
        // player's highest first. Sorted here per player: sorting the whole
        // table's rows in SQLite took most of the time of this read.
        QHash<int, std::vector<int>> outshots;
        q.run(QStringLiteral("SELECT PlayerId,group_concat(Outshot) FROM DartsOut WHERE PlayerId IN "
                             "(SELECT ID FROM Players WHERE PlayerType=?) AND Outshot>99 GROUP BY PlayerId"),
              {playerType});
        while (q.next()) {
            const int id = q.value(0).toInt();
            steps.Report(5, id, 2 * lastId);
            if (!index.contains(id)) continue;
            std::vector<int>& shots = outshots[id];
            const QString list = q.value(1).toString();
            for (const QStringView piece : QStringView(list).tokenize(QLatin1Char(','))) {
                int outshot = 0;
                if (!PlainWholeNumber(piece, outshot)) {
                    bool whole = false;
                    outshot = piece.toInt(&whole);
                    if (!whole) outshot = QVariant(piece.toDouble()).toInt();  // a stored fraction, as a single value reads
                }
                shots.push_back(outshot);
                result.Totals.HiOut = std::max(result.Totals.HiOut, outshot);
            }
        }
        QString text;
        for (int r = 0; r < int(players.size()); ++r) {
            steps.Report(5, lastId + qint64(r) * lastId / qint64(players.size()), 2 * lastId);
            const auto found = outshots.find(players[size_t(r)].Id);
            if (found == outshots.end()) {
                grid.SetCell(r, checkoutColumn, QString());
                continue;
            }
            std::vector<int>& shots = *found;
            std::sort(shots.begin(), shots.end(), std::greater<int>());
            text.clear();
            for (int shot : shots) {
                if (!text.isEmpty()) text += QLatin1Char(',');
                text += QString::number(shot);
            }
            grid.SetCell(r, checkoutColumn, text);
        }
    }
    grid.NumberColumn(sbmNo);
    result.Players = grid.RowCount();
    steps.Done();
    return result;
}

QStringList CountyByMatchHeaders() {
    return {QStringLiteral("No"),   QStringLiteral("Name"),  QStringLiteral("Team"),  QStringLiteral("Title"),
            QStringLiteral("Ave"),  QStringLiteral("Ave3"),  QStringLiteral("LP"),    QStringLiteral("LW"),
            QStringLiteral("LL"),   QStringLiteral("W"),     QStringLiteral("Tons"),  QStringLiteral("Ton+"),
            QStringLiteral("180's"), QStringLiteral("Bleg"), QStringLiteral("Bshot"), QStringLiteral("Points"),
            QStringLiteral("Darts")};
}

int FillCountyByMatch(const QSqlDatabase& db, int playerType, int teamId, TKsmGridModel& grid,
                      TByMatchTotals& totals) {
    grid.Reset(cbmColumnCount);
    grid.SetHeaders(CountyByMatchHeaders());
    QString sql = QStringLiteral(
        "SELECT P.Name,T.Shortname AS Team,M.Title,S.Points,S.Deror,S.LegsPlayed,S.LegsWon,S.Tons,S.TonPlus,S.Maxs,"
        "(SELECT MIN(Deror) FROM DartsOut WHERE PlayerId=P.Id AND MatchId=S.MatchId) AS BestLeg,"
        "(SELECT MAX(Outshot) FROM DartsOut WHERE PlayerId=P.Id AND MatchId=S.MatchId) AS BestShot "
        "FROM MatchLog AS M INNER JOIN SingleStats AS S ON M.ID=S.MatchId "
        "INNER JOIN Players AS P ON S.PlayerId=P.ID INNER JOIN Teams AS T ON P.Team=T.ID "
        "WHERE M.Gametype IN (?,?,?) AND P.PlayerType=?");
    if (teamId > 0)
        sql += QStringLiteral(" AND P.Id IN (SELECT DISTINCT FPlayerId FROM Savedlegs WHERE FTeamId=? AND FMatchId=M.Id)");
    sql += QStringLiteral(" ORDER BY CASE WHEN S.Points>0 THEN 1.0*S.Points/NULLIF(S.Deror,0) ELSE M.Id END DESC,"
                          "M.ID DESC,S.PlayerId");
    KsmQuery q(db);
    q.prepare(sql);
    q.bind(gtCounty).bind(gtSuperLeague).bind(gtCelticCup).bind(playerType);
    if (teamId > 0) q.bind(teamId);
    q.exec();
    while (q.next()) {
        const qint64 points = q.asInt64(QStringLiteral("Points")), darts = q.asInt64(QStringLiteral("Deror"));
        const int lp = q.asInt(QStringLiteral("LegsPlayed")), lw = q.asInt(QStringLiteral("LegsWon"));
        grid.AppendRow({QVariant(), q.asString(QStringLiteral("Name")), q.asString(QStringLiteral("Team")),
                        q.asString(QStringLiteral("Title")), AverageText(AverageOf(points, darts, 1)),
                        AverageText(AverageOf(points, darts, 3)), lp, lw, lp - lw,
                        lw > lp - lw ? QStringLiteral("Y") : QStringLiteral("N"), q.asInt(QStringLiteral("Tons")),
                        q.asInt(QStringLiteral("TonPlus")), q.asInt(QStringLiteral("Maxs")),
                        IntOrEmpty(q, QStringLiteral("BestLeg")), IntOrEmpty(q, QStringLiteral("BestShot")), points,
                        darts});
    }
    grid.NumberColumn(cbmNo);
    SumListTotals(grid, cbmTons, cbmTonPlus, cbmMax, cbmBshot, cbmPoints, cbmDeror, totals);
    return grid.RowCount();
}

QStringList PairsByMatchHeaders() {
    return {QStringLiteral("No"),   QStringLiteral("Name"),  QStringLiteral("Team"),  QStringLiteral("Title"),
            QStringLiteral("Ave"),  QStringLiteral("P"),     QStringLiteral("W"),     QStringLiteral("L"),
            QStringLiteral("Tons"), QStringLiteral("Ton+"),  QStringLiteral("180's"), QStringLiteral("Bleg"),
            QStringLiteral("Bshot"), QStringLiteral("Points"), QStringLiteral("Darts")};
}

namespace {

int FillLegsList(const QSqlDatabase& db, const QString& sql, std::initializer_list<QVariant> values,
                 TKsmGridModel& grid, TByMatchTotals& totals) {
    grid.Reset(pbmColumnCount);
    grid.SetHeaders(PairsByMatchHeaders());
    KsmQuery q(db, sql, values);
    while (q.next()) {
        const qint64 points = q.asInt64(QStringLiteral("Points")), darts = q.asInt64(QStringLiteral("Deror"));
        const int lp = q.asInt(QStringLiteral("LegsPlayed")), lw = q.asInt(QStringLiteral("LegsWon"));
        grid.AppendRow({QVariant(), q.asString(QStringLiteral("Name")), q.asString(QStringLiteral("Team")),
                        q.asString(QStringLiteral("Title")),
                        darts > 0 ? QVariant(AverageText(AverageOf(points, darts, 1))) : QVariant(QString()), lp, lw,
                        lp - lw, q.asInt(QStringLiteral("Tons")), q.asInt(QStringLiteral("TonPlus")),
                        q.asInt(QStringLiteral("Maxs")), IntOrEmpty(q, QStringLiteral("BestLeg")),
                        IntOrEmpty(q, QStringLiteral("BestShot")), points, darts});
    }
    grid.NumberColumn(pbmNo);
    SumListTotals(grid, pbmTons, pbmTonPlus, pbmMax, pbmBshot, pbmPoints, pbmDeror, totals);
    return grid.RowCount();
}

} // namespace

int FillPairsByMatch(const QSqlDatabase& db, int playerType, TKsmGridModel& grid, TByMatchTotals& totals) {
    // The pair of the match: one holding the player among the sides stored
    // in that match's legs.
    const QString pairOfMatch = QStringLiteral(
        "FROM Pairs WHERE (Player1=S.PlayerId OR Player2=S.PlayerId) "
        "AND ID IN (SELECT FPlayerId FROM SavedLegs WHERE FMatchId=M.ID) ORDER BY ID LIMIT 1");
    const QString sql = QStringLiteral("SELECT P.Name,(SELECT DisplayName %1) AS Team,M.Title,S.Points,S.Deror,"
                                       "S.LegsPlayed,S.LegsWon,S.Tons,S.TonPlus,S.Maxs,S.BestShot,"
                                       "(SELECT MIN(Deror) FROM DartsOut WHERE MatchId=M.ID AND "
                                       "PlayerId=(SELECT ID %1)) AS BestLeg "
                                       "FROM SingleStats AS S INNER JOIN MatchLog AS M ON S.MatchId=M.ID "
                                       "INNER JOIN Players AS P ON S.PlayerId=P.ID "
                                       "WHERE M.PlayerType=? AND M.Matchtype=? ORDER BY S.MatchId DESC,S.PlayerId")
                            .arg(pairOfMatch);
    return FillLegsList(db, sql, {playerType, mtDoubles}, grid, totals);
}

int FillTeamsByMatch(const QSqlDatabase& db, int playerType, TKsmGridModel& grid, TByMatchTotals& totals) {
    const QString sql = QStringLiteral(
        "SELECT P.Name,T.Shortname AS Team,M.Title,S.Points,S.Deror,S.LegsPlayed,S.LegsWon,S.Tons,S.TonPlus,S.Maxs,"
        "(SELECT MIN(Deror) FROM DartsOut WHERE PlayerId=P.Id AND MatchId=S.MatchId) AS BestLeg,"
        "(SELECT MAX(Outshot) FROM DartsOut WHERE PlayerId=P.Id AND MatchId=S.MatchId) AS BestShot "
        "FROM MatchLog AS M INNER JOIN SingleStats AS S ON (M.ID=S.MatchId AND S.Points>0 AND S.Deror>0) "
        "INNER JOIN Players AS P ON S.PlayerId=P.ID INNER JOIN Teams AS T ON P.Team=T.ID "
        "WHERE M.Matchtype=? AND P.PlayerType=? ORDER BY M.ID DESC,S.PlayerId");
    return FillLegsList(db, sql, {mtTeam, playerType}, grid, totals);
}

QList<QPair<int, QString>> CountyTeamsOfType(const QSqlDatabase& db, int playerType) {
    QList<QPair<int, QString>> teams;
    KsmQuery q(db, QStringLiteral("SELECT ID,DisplayName FROM CountyTeam WHERE PlayerType=? ORDER BY DisplayName COLLATE PERSONNAME, ID"),
               {playerType});
    while (q.next()) teams.append({q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("DisplayName"))});
    return teams;
}
