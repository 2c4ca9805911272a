/*
 * Stores round robins in three tables: RoundRobin holds the settings, RoundRobinLines who stands
 * on which line of a group, RoundRobinPoints the results. A points row comes in two shapes. A
 * cross row is one entrant's view of a match, found by Player, Line and Matchnum; a fixture is the
 * whole match, found by Player, Opponent and Round, with Line as its place in the order of play.
 * Fixture saves that other windows must show queue a notice inside their transaction, and the
 * windows are told after the commit.
 */
#include "tournament/roundrobin/store/RoundRobin_DbStore.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"
#include "tournament/knockout/DrawChangeNotice.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <tuple>
#include <cstdlib>

namespace {

QDateTime ReadDate(const QVariant& v) {
    // The fixed text format is tried first; other stored forms fall back to Qt's own conversion.
    // When both fail the result is an invalid QDateTime, not an error.
    QDateTime dt = QDateTime::fromString(v.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = v.toDateTime();
    return dt;
}

TRoundRobinData ReadRow(const KsmQuery& q) {
    TRoundRobinData d;
    d.Id = q.asInt(QStringLiteral("ID"));
    d.Drawtype = q.asInt(QStringLiteral("DrawType"));
    d.Groups = q.asInt(QStringLiteral("Groups"));
    d.Players = q.asInt(QStringLiteral("Players"));
    d.Playertype = q.asInt(QStringLiteral("Playertype"));
    d.TheDate = ReadDate(q.value(QStringLiteral("TheDate")));
    d.Title = q.asString(QStringLiteral("Title"));
    d.BestOf = q.asInt(QStringLiteral("BestOf"));
    d.PtsWin = q.asInt(QStringLiteral("PtsWin"));
    d.PtsDraw = q.asInt(QStringLiteral("PtsDraw"));
    d.Pointsprleg = q.asInt(QStringLiteral("Pointsprleg")) != 0;
    d.Bolegs = q.asInt(QStringLiteral("Bolegs")) != 0;
    // A WDF kind that was never written reads as 0.
    d.WDFtype = q.asInt(QStringLiteral("WDFtype"));
    d.SetStartfrom(q.asInt(QStringLiteral("StartFrom")));
    d.SetRounds(q.asInt(QStringLiteral("Rounds")));
    return d;
}

const QString kSelectRows = QStringLiteral("SELECT * FROM RoundRobin");

// Table and key column of DeleteRows: fixed, never from outside.
QString DeleteStatement(TRRTable table) {
    switch (table) {
    case TRRTable::RoundRobin: return QStringLiteral("DELETE FROM RoundRobin WHERE ID=?");
    case TRRTable::Lines: return QStringLiteral("DELETE FROM RoundRobinLines WHERE RRid=?");
    case TRRTable::Points: return QStringLiteral("DELETE FROM RoundRobinPoints WHERE RRid=?");
    }
    // Reached only by a value outside the three tables above.
    return {};
}

} // namespace

void TRoundRobinData::Clear() {
    Id = 0;
    Title.clear();
    Playertype = Groups = Players = Drawtype = BestOf = 0;
    TheDate = QDateTime();
    PtsWin = PtsDraw = 0;
    Startfrom = 501;
    Rounds = 1;
    // A cleared record holds -1 here, while ReadRow gives 0 for a kind that was never written.
    WDFtype = -1;
}

QString RoundRobinListPrompt() { return QStringLiteral("<select Round Robin from list>"); }

QList<TRoundRobinData> LoadRoundRobinRows() {
    QList<TRoundRobinData> out;
    // ID breaks ties of one second: the later row is the newer one.
    KsmQuery q(SharedDb(), kSelectRows + QStringLiteral(" ORDER BY TheDate DESC, ID DESC"));
    while (q.next()) out << ReadRow(q);
    return out;
}

TRoundRobinData LoadRoundRobinRow(int id) {
    KsmQuery q(SharedDb(), kSelectRows + QStringLiteral(" WHERE ID=?"), {id});
    // An unknown id gives a default-constructed record instead of an error.
    if (!q.next()) return TRoundRobinData();
    return ReadRow(q);
}

int InsertRoundRobin(const TRoundRobinData& d) {
    // d is const, so a date filled in here reaches the table but not the caller's record.
    const QDateTime when = d.TheDate.isValid() ? d.TheDate : QDateTime::currentDateTime();
    KsmQuery q(SharedDb(),
               QStringLiteral("INSERT INTO RoundRobin (Title, TheDate, DrawType, Playertype, Groups, Players, BestOf, "
                              "PtsWin, PtsDraw, Pointsprleg, Bolegs, StartFrom, Rounds) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {d.Title, DbDateTimeText(when), d.Drawtype, d.Playertype, d.Groups, d.Players, d.BestOf, d.PtsWin,
                d.PtsDraw, d.Pointsprleg ? 1 : 0, d.Bolegs ? 1 : 0, d.Startfrom, d.Rounds});
    return static_cast<int>(q.lastInsertId());
}

// Writes the settings, then removes the rows that no longer fit. The old counts must come from the
// caller as they were before the edit, because the deletes run only when a number has gone down.
// Playertype and TheDate are not written and keep their stored values.
void UpdateRoundRobin(const TRoundRobinData& d, int oldGroups, int oldPlayers, int oldRounds) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        ExecSql(db,
                QStringLiteral("UPDATE RoundRobin SET Title=?, DrawType=?, Groups=?, Players=?, BestOf=?, PtsDraw=?, "
                               "PtsWin=?, Pointsprleg=?, Bolegs=?, StartFrom=?, Rounds=? WHERE ID=?"),
                {d.Title, d.Drawtype, d.Groups, d.Players, d.BestOf, d.PtsDraw, d.PtsWin, d.Pointsprleg ? 1 : 0,
                 d.Bolegs ? 1 : 0, d.Startfrom, d.Rounds, d.Id});
        // Going from 4 groups to 3 deletes the lines and points of group 4; the groups that remain
        // are not touched by this step.
        if (d.Groups < oldGroups) {
            ExecSql(db, QStringLiteral("DELETE FROM RoundRobinLines WHERE Groupnum>? AND RRid=?"), {d.Groups, d.Id});
            ExecSql(db, QStringLiteral("DELETE FROM RoundRobinPoints WHERE Groupnum>? AND RRid=?"), {d.Groups, d.Id});
        }
        if (d.Players < oldPlayers) {
            if (d.Rounds < 2) {
                ExecSql(db, QStringLiteral("DELETE FROM RoundRobinLines WHERE Line>? AND RRid=?"), {d.Players, d.Id});
                ExecSql(db, QStringLiteral("DELETE FROM RoundRobinPoints WHERE Line>? AND RRid=?"),
                        {d.Players, d.Id});
            } else {
                // A fixture's Line is its place in the order of play: the
                // fixtures that go are those of the entrants who go.
                ExecSql(db,
                        QStringLiteral("DELETE FROM RoundRobinPoints WHERE RRid=? AND EXISTS (SELECT 1 FROM "
                                       "RoundRobinLines L WHERE L.RRid=RoundRobinPoints.RRid AND "
                                       "L.Groupnum=RoundRobinPoints.Groupnum AND L.Line>? AND "
                                       "(L.Player=RoundRobinPoints.Player OR L.Player=RoundRobinPoints.Opponent))"),
                        {d.Id, d.Players});
                // Must come after the delete above, whose subquery finds the leaving entrants
                // through these very lines. With the lines gone first it would match no fixture.
                ExecSql(db, QStringLiteral("DELETE FROM RoundRobinLines WHERE Line>? AND RRid=?"), {d.Players, d.Id});
            }
        }
        // Going from 4 rounds to 2 deletes the fixtures of rounds 3 and 4.
        if (d.Rounds >= 2 && d.Rounds < oldRounds)
            ExecSql(db, QStringLiteral("DELETE FROM RoundRobinPoints WHERE Round>? AND RRid=?"), {d.Rounds, d.Id});
    });
}

// The id is the round robin's in each case: RoundRobin holds it as ID, the other two tables as
// RRid.
void DeleteRows(TRRTable table, int id) { ExecSql(SharedDb(), DeleteStatement(table), {id}); }

void DeleteRoundRobin(int id, int what) {
    switch (what) {
    case 1: DeleteRows(TRRTable::RoundRobin, id); break;
    case 2: DeleteRows(TRRTable::Lines, id); break;
    case 3: DeleteRows(TRRTable::Points, id); break;
    default:
        // Every value of what other than 1, 2 or 3 lands here and deletes the round robin from all
        // three tables as one unit.
        InTransaction(SharedDb(), [id] {
            DeleteRows(TRRTable::RoundRobin, id);
            DeleteRows(TRRTable::Lines, id);
            DeleteRows(TRRTable::Points, id);
        });
        break;
    }
}

void DeleteRoundRobinPlayer(int rrId, int entrant) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        ExecSql(db,
                QStringLiteral("DELETE FROM RoundRobinPoints WHERE RRid=? AND (Player=? OR EXISTS (SELECT 1 FROM "
                               "RoundRobinLines L WHERE L.RRid=RoundRobinPoints.RRid AND "
                               "L.Groupnum=RoundRobinPoints.Groupnum AND L.Player=? AND "
                               "L.Line=RoundRobinPoints.Matchnum))"),
                {rrId, entrant, entrant});
        ExecSql(db, QStringLiteral("DELETE FROM RoundRobinLines WHERE RRid=? AND Player=?"), {rrId, entrant});
    });
}

// The entrant comes first here and the round robin second, the reverse of DeleteRoundRobinPlayer.
// All parameters are int, so the compiler does not catch a swap. The points delete needs no lookup
// of lines, as a fixture names both its entrants.
void DeleteRoundRobinGroupPlayer(int entrant, int rrId, int group) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        ExecSql(db,
                QStringLiteral("DELETE FROM RoundRobinPoints WHERE RRid=? AND Groupnum=? AND (Player=? OR Opponent=?)"),
                {rrId, group, entrant, entrant});
        ExecSql(db, QStringLiteral("DELETE FROM RoundRobinLines WHERE RRid=? AND Player=?"), {rrId, entrant});
    });
}

// ---- lines and cross rows --------------------------------------------------------------

QList<TRRLine> LoadGroupLines(int rrId, int group) {
    QList<TRRLine> out;
    KsmQuery q(SharedDb(),
               QStringLiteral("SELECT Player, Line FROM RoundRobinLines WHERE RRid=? AND Groupnum=? ORDER BY Line, ID"),
               {rrId, group});
    while (q.next()) out << TRRLine{q.asInt(QStringLiteral("Player")), q.asInt(QStringLiteral("Line"))};
    return out;
}

// A line is a place, and saving it replaces whoever stood there. The entrant's former line is not
// cleared: when two entrants swap, both lines have to be saved.
void SaveGroupLine(int entrant, int line, int group, int rrId) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        // The lowest ID is edited if a line is stored twice, which is also the one LoadGroupLines
        // lists first for that line.
        const QVariant id = ScalarSql(
            db, QStringLiteral("SELECT ID FROM RoundRobinLines WHERE RRid=? AND Groupnum=? AND Line=? ORDER BY ID"),
            {rrId, group, line});
        if (id.isValid() && !id.isNull())
            ExecSql(db, QStringLiteral("UPDATE RoundRobinLines SET Player=? WHERE ID=?"), {entrant, id});
        else
            ExecSql(db, QStringLiteral("INSERT INTO RoundRobinLines (RRid, Groupnum, Player, Line) VALUES (?, ?, ?, ?)"),
                    {rrId, group, entrant, line});
    });
}

void SaveGroupOrders(int rrId, const QList<QList<int>>& groupEntrants) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        for (int g = 0; g < groupEntrants.size(); ++g) {
            const QList<int>& ids = groupEntrants[g];
            for (int j = 0; j < ids.size(); ++j) SaveGroupLine(ids[j], j + 1, g + 1, rrId);
            // Removes what a longer earlier order left behind. An empty list gives the limit 0,
            // which clears the group's lines from 1 up.
            ExecSql(db, QStringLiteral("DELETE FROM RoundRobinLines WHERE RRid=? AND Groupnum=? AND Line>?"),
                    {rrId, g + 1, static_cast<int>(ids.size())});
        }
    });
}

QList<TRRCrossRow> LoadCrossRows(int rrId, int group, int entrant, int line) {
    QList<TRRCrossRow> out;
    // Entrant and line must both match, so results stored while the entrant stood on another line
    // are not returned.
    KsmQuery q(SharedDb(),
               QStringLiteral("SELECT Matchnum, LegFor FROM RoundRobinPoints WHERE RRid=? AND Groupnum=? AND Player=? "
                              "AND Line=? ORDER BY Matchnum"),
               {rrId, group, entrant, line});
    while (q.next()) out << TRRCrossRow{q.asInt(QStringLiteral("Matchnum")), q.asInt(QStringLiteral("LegFor"))};
    return out;
}

void SaveGroupResult(int rrId, int entrant, int line, int group, int matchnum, int legFor, int legAg) {
    const QSqlDatabase db = SharedDb();
    // Whether this match was won, lost or drawn, as a fixture row says it.
    const TFixtureFlags f = FixtureFlags(legFor, legAg);
    InTransaction(db, [&] {
        const QVariant id = ScalarSql(db,
                                      QStringLiteral("SELECT ID FROM RoundRobinPoints WHERE RRid=? AND Groupnum=? AND "
                                                     "Player=? AND Line=? AND Matchnum=? ORDER BY ID"),
                                      {rrId, group, entrant, line, matchnum});
        if (id.isValid() && !id.isNull())
            ExecSql(db,
                    QStringLiteral("UPDATE RoundRobinPoints SET LegFor=?, LegAg=?, Won=?, Lost=?, Draws=?, Points=? "
                                   "WHERE ID=?"),
                    {legFor, legAg, f.Won, f.Lost, f.Draws, f.Points, id});
        else
            ExecSql(db,
                    QStringLiteral("INSERT INTO RoundRobinPoints (RRid, Groupnum, Player, Line, Matchnum, LegFor, "
                                   "LegAg, Won, Lost, Draws, Points) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {rrId, group, entrant, line, matchnum, legFor, legAg, f.Won, f.Lost, f.Draws, f.Points});
    });
}

// ---- fixtures ----------------------------------------------------------------------------

TFixtureFlags FixtureFlags(int legFor, int legAg) {
    // A score of 0-0 means not played yet and sets no flag. 3-1 gives Won 1 and Points 1, 1-3
    // gives Lost 1, and 2-2 gives Draws 1 with Points 0. Points only repeats Won; the PtsWin and
    // PtsDraw of the round robin play no part here.
    TFixtureFlags f;
    f.Won = legFor > legAg ? 1 : 0;
    f.Lost = legFor < legAg ? 1 : 0;
    f.Draws = (legFor == legAg && legFor + legAg > 0) ? 1 : 0;
    f.Points = f.Won;
    return f;
}

bool IsOrderOfPlayEmpty(int rrId, int group) {
    // No row gives an invalid QVariant, which is what means empty. Any points row of the group
    // counts, cross rows too.
    return !ScalarSql(SharedDb(), QStringLiteral("SELECT 1 FROM RoundRobinPoints WHERE RRid=? AND Groupnum=? LIMIT 1"),
                      {rrId, group})
                .isValid();
}

namespace {

// Writes the fixture of (player, opponent, round) into the row `id` when it
// is valid, else as a new row; answers the row's id.
qint64 WriteFixture(const QSqlDatabase& db, const QVariant& id, int line, int group, int rrId, int player,
                    int opponent, int legFor, int legAg, int round) {
    const TFixtureFlags f = FixtureFlags(legFor, legAg);
    if (id.isValid() && !id.isNull()) {
        // MatchId is not in the list, so a fixture stays linked to its match when its legs or
        // place are rewritten. Player, Opponent and Round are left out because the caller found
        // the row by them.
        ExecSql(db,
                QStringLiteral("UPDATE RoundRobinPoints SET Line=?, Matchnum=0, LegFor=?, LegAg=?, Won=?, Lost=?, "
                               "Draws=?, Points=? WHERE ID=?"),
                {line, legFor, legAg, f.Won, f.Lost, f.Draws, f.Points, id});
        return id.toLongLong();
    }
    // Run through a KsmQuery of its own, because the new row's id is read from the query
    // afterwards.
    KsmQuery q(db);
    q.run(QStringLiteral("INSERT INTO RoundRobinPoints (RRid, Groupnum, Player, Opponent, Line, Matchnum, "
                         "LegFor, LegAg, Won, Lost, Draws, Points, Round) "
                         "VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
          {rrId, group, player, opponent, line, legFor, legAg, f.Won, f.Lost, f.Draws, f.Points, round});
    return q.lastInsertId();
}

// Stores the legs of the fixture of (player, opponent, round) on `line`;
// true when the legs stored change.
bool StoreFixtureLegs(const QSqlDatabase& db, int line, int group, int rrId, int player, int opponent, int legFor,
                      int legAg, int round) {
    QVariant id;
    // Stays true when no row is found: a new fixture counts as a change even at 0-0.
    bool changed = true;
    {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT ID, LegFor, LegAg FROM RoundRobinPoints WHERE RRid=? AND Groupnum=? AND "
                             "Player=? AND Opponent=? AND Round=? ORDER BY ID LIMIT 1"),
              {rrId, group, player, opponent, round});
        if (q.next()) {
            id = q.value(0);
            changed = q.asInt(1) != legFor || q.asInt(2) != legAg;
        }
    }
    // Written even when the legs are the same, because the line or the flags may still differ:
    // UpdateRoundRobinLegs stores legs without setting Won, Lost, Draws or Points.
    WriteFixture(db, id, line, group, rrId, player, opponent, legFor, legAg, round);
    return changed;
}

// Renumbers the group's lines for the match of (player, opponent) moved from
// line `from` to `to`.
void RenumberLines(const QSqlDatabase& db, int rrId, int group, int from, int to, int player, int opponent) {
    // The match must stand on line `from` when this is called. The other rows are shifted first
    // and the match is placed last; if it is not found there, the others have moved all the same.
    // With `from` equal to `to` no row is shifted and the line is set to itself.
    const QString w = QStringLiteral("UPDATE RoundRobinPoints SET ");
    const QString where = QStringLiteral(" WHERE RRid=? AND Groupnum=? AND ");
    if (std::abs(to - from) == 1) {
        // Neighbours swap: the neighbour takes line From, then the moved
        // match (found by its entrants) line To.
        ExecSql(db, w + QStringLiteral("Line=?") + where + QStringLiteral("Line=?"), {from, rrId, group, to});
    } else if (to > from + 1) {
        ExecSql(db, w + QStringLiteral("Line=Line-1") + where + QStringLiteral("Line<=? AND Line>?"),
                {rrId, group, to, from});
    } else {
        ExecSql(db, w + QStringLiteral("Line=Line+1") + where + QStringLiteral("Line>=? AND Line<?"),
                {rrId, group, to, from});
    }
    // After the shift two rows share line `from`, the moved match and the one shifted onto it, so
    // the line alone is not enough. The entrants alone would not do either, as they can meet again
    // in another round.
    ExecSql(db, w + QStringLiteral("Line=?") + where + QStringLiteral("Line=? AND Player=? AND Opponent=?"),
            {to, rrId, group, from, player, opponent});
}

} // namespace

bool SaveFixtureResult(int line, int group, int rrId, int player, int opponent, int legFor, int legAg, int round,
                       const void* origin) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        // A scorer's leg end has stored these legs already and told every
        // window itself; a result that changes them is news to the others.
        if (StoreFixtureLegs(db, line, group, rrId, player, opponent, legFor, legAg, round))
            NoticeRoundRobinGroup(rrId, group, origin);
    });
    // A write that fails leaves by exception, so a caller that gets an answer gets true.
    return true;
}

void SaveLoggedFixture(int rrId, int group, int line, int to, int player, int opponent, int round, int legFor,
                       int legAg, int matchId) {
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        // Comes first because it writes Line as `line`, the place from which RenumberLines then
        // picks the match up. The answer is ignored: the link and the move are news to the windows
        // even if the legs are unchanged.
        StoreFixtureLegs(db, line, group, rrId, player, opponent, legFor, legAg, round);
        // The fixture was just written with these entrants and round: the link finds it.
        LinkRoundRobinMatch(matchId, player, opponent, rrId, group, round);
        // A target below 1, or the line it already has, leaves the fixture where it is.
        if (to >= 1 && to != line) RenumberLines(db, rrId, group, line, to, player, opponent);
        NoticeRoundRobinGroup(rrId, group, nullptr);
    });
}

void NoticeRoundRobinGroup(int rrId, int group, const void* origin) {
    // Windows answer a notice by reading the store, so it has to wait until the rows are
    // committed. The values are captured by copy because the lambda can run after this function
    // has returned.
    KsmTransaction::afterCommit(SharedDb(), [rrId, group, origin] {
        TDrawChange change;
        change.RoundRobinId = rrId;
        change.RoundRobinGroup = group;
        change.Origin = origin;
        TDrawChangeNotice::Tell(change);
    });
}

void SaveOrderOfPlay(const QList<TMatches>& left, const QList<TMatches>& right, int group, int rrId) {
    // An empty order of play writes nothing; it does not delete the fixtures already stored.
    if (left.isEmpty()) return;
    // The two lists are read in pairs, so entries beyond the shorter one are ignored.
    const qsizetype n = std::min(left.size(), right.size());
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        // The group's rows read once, the first of each pairing and round
        // (as SaveFixtureResult finds it): looking each fixture up on its own
        // read the whole group again for every one of them.
        std::map<std::tuple<int, int, int>, qint64> rows;
        {
            KsmQuery q(db, QStringLiteral("SELECT ID, Player, Opponent, Round FROM RoundRobinPoints "
                                          "WHERE RRid=? AND Groupnum=? ORDER BY ID"),
                       {rrId, group});
            while (q.next()) {
                // Cross rows are inserted without Opponent and Round. A null would turn into 0 in
                // toInt() and could pass for a real key, so such rows are kept out of the map.
                if (q.value(1).isNull() || q.value(2).isNull() || q.value(3).isNull()) continue;
                rows.try_emplace({q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()},
                                 q.value(0).toLongLong());
            }
        }
        for (qsizetype i = 0; i < n; ++i) {
            const TMatches& a = left[i];
            const TMatches& b = right[i];
            const std::tuple<int, int, int> key{a.FPlayerId, b.FPlayerId, a.FRound};
            const auto found = rows.find(key);
            const qint64 id = WriteFixture(db, found != rows.end() ? QVariant(found->second) : QVariant(),
                                           static_cast<int>(i + 1), group, rrId, a.FPlayerId, b.FPlayerId,
                                           a.FResult.FLegsFor, a.FResult.FLegsAgainst, a.FRound);
            // If the same pairing and round comes again later in the lists, it finds this row and
            // updates it instead of inserting a second one.
            rows.try_emplace(key, id);
        }
    });
}

QList<TRRFixtureRow> LoadFixtureRows(int rrId, int group) {
    QList<TRRFixtureRow> out;
    // ID settles the order of rows that share a line, so repeated loads list them alike;
    // ShowStoredFixtures compares by position and depends on that.
    KsmQuery q(SharedDb(),
               QStringLiteral("SELECT Player, Opponent, Round, LegFor, LegAg, MatchId, Line FROM RoundRobinPoints "
                              "WHERE RRid=? AND Groupnum=? ORDER BY Line, ID"),
               {rrId, group});
    while (q.next()) {
        TRRFixtureRow r;
        r.Player = q.asInt(QStringLiteral("Player"));
        r.Opponent = q.asInt(QStringLiteral("Opponent"));
        r.Round = q.asInt(QStringLiteral("Round"));
        r.LegFor = q.asInt(QStringLiteral("LegFor"));
        r.LegAg = q.asInt(QStringLiteral("LegAg"));
        r.MatchId = q.asInt(QStringLiteral("MatchId"));
        r.Line = q.asInt(QStringLiteral("Line"));
        out << r;
    }
    return out;
}

void LoadOrderOfPlay(TRoundRobinOOPRules& grid) {
    if (!grid.StandingsRules()) return;
    const QList<TRRFixtureRow> rows = LoadFixtureRows(grid.RoundRobinId, grid.Group);
    int position = 0;
    for (const TRRFixtureRow& r : rows) {
        ++position;
        TMatches side1, side2;
        side1.FPlayerId = r.Player;
        side1.FRound = r.Round;
        side1.FMatchId = r.MatchId;
        side1.FResult = TMatchresult{r.Opponent, r.LegFor, r.LegAg, position, r.Round};
        side2.FPlayerId = r.Opponent;
        side2.FRound = r.Round;
        side2.FMatchId = r.MatchId;
        // The same result seen from the other side, with opponent and legs turned round: a stored
        // 3-1 is 3-1 for side1 and 1-3 for side2. The position is given to side1 only.
        side2.FResult = TMatchresult{r.Player, r.LegAg, r.LegFor, 0, r.Round};
        grid.AddMatch(side1, side2);
    }
}

// Updates the results of a grid that already lists the stored fixtures. False means the grid has
// no standings rules or differs from the store in number, order, entrants or round, so its rows
// cannot be updated in place.
bool ShowStoredFixtures(TRoundRobinOOPRules& grid) {
    if (!grid.StandingsRules()) return false;
    const QList<TRRFixtureRow> rows = LoadFixtureRows(grid.RoundRobinId, grid.Group);
    if (rows.size() != grid.MatchCount()) return false;
    // All rows are checked before the first one is shown, so an answer of false leaves the grid as
    // it was and never half updated.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TMatches& left = grid.LeftList()[i].Match;
        const TMatches& right = grid.RightList()[i].Match;
        if (left.FPlayerId != rows[i].Player || right.FPlayerId != rows[i].Opponent || left.FRound != rows[i].Round)
            return false;
    }
    // The lists count from 0 but ShowStoredResult takes rows from 1. The standings are refreshed
    // once, after the last row.
    for (qsizetype i = 0; i < rows.size(); ++i)
        grid.ShowStoredResult(static_cast<int>(i + 1), rows[i].LegFor, rows[i].LegAg, rows[i].MatchId);
    grid.StandingsRules()->RefreshStandings();
    return true;
}

void MoveOrderOfPlayLine(int rrId, int group, int from, int to, int player, int opponent, const void* origin) {
    // Lines count from 1. There is no check against the last line, so the caller must pass a
    // target inside the order of play.
    if (from < 1 || to < 1) return;
    const QSqlDatabase db = SharedDb();
    InTransaction(db, [&] {
        RenumberLines(db, rrId, group, from, to, player, opponent);
        NoticeRoundRobinGroup(rrId, group, origin);
    });
}

void UpdateRoundRobinLegs(int MatchId, int LeftEntrantId, int RightEntrantId, int LeftValue, int RightValue) {
    // Ends here for ids of 0 or below, which would otherwise pick up whatever fixture has that
    // number stored as its MatchId.
    if (MatchId <= 0) return;
    const QSqlDatabase db = SharedDb();
    KsmQuery q(db);
    q.run(QStringLiteral(
              "SELECT ID, Player, Opponent FROM RoundRobinPoints WHERE MatchId=? ORDER BY ID LIMIT 1"),
          {MatchId});
    if (!q.next()) return;
    const qint64 id = q.asInt64(QStringLiteral("ID"));
    const int player = q.asInt(QStringLiteral("Player"));
    const int opponent = q.asInt(QStringLiteral("Opponent"));

    int legFor = 0, legAg = 0;
    // The match may have its sides the other way round from the fixture. For a fixture of Player 8
    // against Opponent 5, a call with left 5, right 8 and values 3 and 1 stores LegFor 1 and LegAg
    // 3.
    if (player == LeftEntrantId && opponent == RightEntrantId) {
        legFor = LeftValue;
        legAg = RightValue;
    } else if (player == RightEntrantId && opponent == LeftEntrantId) {
        legFor = RightValue;
        legAg = LeftValue;
    } else {
        // The linked fixture belongs to other entrants, so its legs are left alone.
        return;
    }
    // Only the legs are stored. Won, Lost, Draws and Points keep their values until WriteFixture
    // next writes the fixture, and no notice is queued here.
    ExecSql(db, QStringLiteral("UPDATE RoundRobinPoints SET LegFor=?, LegAg=? WHERE ID=?"),
            {legFor, legAg, id});
}

bool LinkRoundRobinMatch(int matchId, int player, int opponent, int rrId, int group, int round) {
    const QSqlDatabase db = SharedDb();
    // Finds the fixture with the entrants either way round, while StoreFixtureLegs needs them as
    // stored. False means there is no such fixture and nothing was linked; an earlier link on the
    // fixture is replaced.
    const QVariant id = ScalarSql(db,
                                  QStringLiteral("SELECT ID FROM RoundRobinPoints WHERE RRid=? AND Round=? AND Groupnum=? "
                                                 "AND ((Player=? AND Opponent=?) OR (Player=? AND Opponent=?)) ORDER BY ID"),
                                  {rrId, round, group, player, opponent, opponent, player});
    if (!id.isValid() || id.isNull()) return false;
    ExecSql(db, QStringLiteral("UPDATE RoundRobinPoints SET MatchId=? WHERE ID=?"), {matchId, id});
    return true;
}

void RefreshOrderOfPlayMatch(TRoundRobinOOPRules& grid, int matchId) {
    if (!grid.StandingsRules()) return;
    KsmQuery q(SharedDb(),
               QStringLiteral("SELECT Player, Opponent, Round, LegFor, LegAg FROM RoundRobinPoints WHERE MatchId=? "
                              "ORDER BY ID LIMIT 1"),
               {matchId});
    // The fixture is found by its MatchId, so the match must have been linked first; without a
    // link neither the grid nor the standings change.
    if (!q.next()) return;
    int player = q.asInt(QStringLiteral("Player"));
    int opponent = q.asInt(QStringLiteral("Opponent"));
    // The legs are passed as Player's and Opponent's in the stored order, not as the sides of the
    // match.
    grid.SetMatchResult(player, opponent, q.asInt(QStringLiteral("Round")), q.asInt(QStringLiteral("LegFor")),
                        q.asInt(QStringLiteral("LegAg")));
    grid.StandingsRules()->RefreshStandings();
}

// ---- entrants ----------------------------------------------------------------------------

int GetEntrantPlayerType(int rrType, int entrant, int& kind) {
    // Set before the switch, so singles and unknown types answer kind 0. Types 1 and 2 both load a
    // pair and differ only in kind, 1 or 3; a team gives 4.
    kind = 0;
    switch (rrType) {
    case 0: {
        TKsmPlayer p;
        p.SetConnection(SharedDb());
        p.LoadById(entrant, 0, true);
        return p.FPlayerType;
    }
    case 1:
    case 2: {
        TKsmPairs p;
        p.SetConnection(SharedDb());
        p.Load(entrant);
        kind = rrType == 1 ? 1 : 3;
        return p.FPlayerType;
    }
    case 3: {
        TKsmTeamData t;
        t.SetConnection(SharedDb());
        t.Load(entrant, ttFourPersTeam, true);
        kind = 4;
        return t.FPlayerType;
    }
    default: return 0;
    }
}

namespace {

QString WithSuffix(const QString& text, const QString& suffix) {
    return suffix.isEmpty() ? text : text + QLatin1Char(' ') + suffix;
}

// First name Anna and last name Berg give "A.Berg". An empty first name would give ".Berg", which
// is why RoundRobinEntryName tests both first names before it calls this.
QString Initialled(const TKsmPlayer& p) { return p.FFirstName.left(1) + QLatin1Char('.') + p.FLastName; }

} // namespace

QString RoundRobinEntryName(int rrType, int entrant, int singlesStyle, int pairsStyle) {
    // The answer whenever nothing better is found: entrant 0, an unknown type or style, a player
    // or pair that does not load, or a team without a display name.
    QString result = QStringLiteral("NOT FOUND");
    if (entrant == 0) return result;
    switch (rrType) {
    case 0: {
        TKsmPlayer p;
        p.SetConnection(SharedDb());
        // A player who loads but has no first name counts as not found. The break leaves the outer
        // switch, so the text set at the top is returned.
        if (!p.LoadById(entrant, 0, true) || p.FFirstName.isEmpty()) break;
        switch (singlesStyle) {
        case 1: result = WithSuffix(p.FName, p.FSuffix); break;
        case 2: result = WithSuffix(p.FName + QStringLiteral(" - ") + p.FTeam.FName, p.FSuffix); break;
        case 3: result = WithSuffix(p.FName + QLatin1Char(' ') + p.FTeam.FShortName, p.FSuffix); break;
        default: break;
        }
        break;
    }
    case 1:
    case 2: {
        TKsmPairs p;
        p.SetConnection(SharedDb());
        // Both players need a first name whatever the style, even for style 5, which shows only
        // the team.
        if (!p.Load(entrant) || p.FPlayer1.FFirstName.isEmpty() || p.FPlayer2.FFirstName.isEmpty()) break;
        const QString names = Initialled(p.FPlayer1) + QLatin1Char('/') + Initialled(p.FPlayer2);
        switch (pairsStyle) {
        case 1: result = names; break;
        case 2: result = names + QLatin1Char(' ') + p.FTeam.FDisplayName; break;
        case 3: result = names + QLatin1Char(' ') + p.FTeam.FShortName; break;
        case 4: result = names + QLatin1Char(' ') + p.FTeam.FName; break;
        case 5: result = p.FTeam.FDisplayName; break;
        default: break;
        }
        break;
    }
    case 3: {
        TKsmTeamData t;
        t.SetConnection(SharedDb());
        t.Load(entrant, ttFourPersTeam, false);
        // The result of Load is not used; the display name alone decides whether the team was
        // found.
        if (!t.FTeam.FDisplayName.isEmpty()) result = t.FTeam.FDisplayName;
        break;
    }
    default: break;
    }
    return result;
}
