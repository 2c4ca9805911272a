/*
 * Reads the stored rows of each knock-out draw with plain SQL and turns every broken rule into one
 * line of text. DrawRuleFaults() picks the tournaments that have draw rows and hands each to
 * CheckTournament(), which gathers the round formats and the boxes first, then compares each box
 * with itself, its round, its feeding boxes and its linked match. CheckDrawRulesAtTestEnd() runs
 * this on the shared connection, then on the closed files below the folder, and reports each line
 * as a test failure.
 */
#include "support/KsmDrawRules.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// One-shot permission: set by AllowUnsoundDrawInThisTest(), read and cleared by the next check.
bool g_allowed = false;

struct TRow {
    qint64 Id = 0;
    int PlayerId = 0;  // 0 for a row that holds only a board or time
    int Legs = 0;
    int MatchId = 0;
    QString Board, Time;
};

// One box as its rows stand: every row of each side, in the order stored.
struct TBox {
    // Index 0 is the upper side (Playerpos not 0), index 1 the lower.
    std::vector<TRow> Side[2];
    // The side's entry: its last row with an entry (a later row stands over
    // an earlier one, as a sheet is filled).
    const TRow* Entry(int side) const {
        // Searched from the back, so the newest entry is found first. The pointer returned stays
        // good only while no row is added to the side.
        for (auto it = Side[side].rbegin(); it != Side[side].rend(); ++it)
            if (it->PlayerId != 0) return &*it;
        return nullptr;
    }
    int EntryId(int side) const { return Entry(side) ? Entry(side)->PlayerId : 0; }
    int Legs(int side) const { return Entry(side) ? Entry(side)->Legs : 0; }
};

// The name is compared without regard to case, as SQLite itself does for tables. A query that
// fails counts as no table.
bool HasTable(const QSqlDatabase& db, const QString& name) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

QString BoxName(const QString& tournament, int index) {
    return QStringLiteral("%1, box %2 (match %3)").arg(tournament).arg(index).arg(index + 1);
}

// The entrants of the last stored leg of a match (team matches by team);
// empty while the match has no leg.
std::set<int> MatchEntrants(const QSqlDatabase& db, int matchId) {
    // A set, since a leg has several rows and only the distinct ids matter. A failed query gives
    // the same empty set as a match without legs.
    std::set<int> ids;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT FPlayerId, FTeamId, FMatchType FROM SavedLegs WHERE FMatchId = ? AND FLegNum = "
                             "(SELECT MAX(FLegNum) FROM SavedLegs WHERE FMatchId = ?)"));
    // The id is bound twice, once for the outer query and once for the subquery that finds the
    // last leg.
    q.addBindValue(matchId);
    q.addBindValue(matchId);
    if (!q.exec()) return ids;
    while (q.next()) ids.insert(q.value(2).toInt() == 2 ? q.value(1).toInt() : q.value(0).toInt());
    return ids;
}

void CheckTournament(const QSqlDatabase& db, int tid, const QString& name, int drawType, int matchType,
                     QStringList& faults) {
    const int places = DrawSize(drawType);
    // A draw type without a size has no boxes to number, so nothing is checked.
    if (places == 0) return;
    const QString title = QStringLiteral("tournament %1 \"%2\"").arg(tid).arg(name);

    TRoundFormats formats;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT FormatFrom, FormatTo, BestOfLegs, BestOfSets FROM Tourformat "
                                 "WHERE TournamentId = ? ORDER BY ID"));
        q.addBindValue(tid);
        // Format rows are numbered from 1 in ID order; rows beyond MaxDrawRounds are left out.
        int n = 0;
        if (q.exec())
            while (q.next() && n < MaxDrawRounds)
                formats.SetRow(++n, {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt()});
        formats.RowCount = n;
    }

    std::map<int, TBox> boxes;
    {
        QSqlQuery q(db);
        // Ordering by ID within a match makes the last row of a side the newest, which
        // TBox::Entry() relies on. Missing values become 0 or empty text, so an absent link or
        // board compares equal to an empty one.
        q.prepare(QStringLiteral("SELECT ID, MatchNum, Playerpos, IFNULL(PlayerId, 0), IFNULL(LegsWon, 0), "
                                 "IFNULL(MatchId, 0), IFNULL(Board, ''), IFNULL(BTime, '') FROM Draw "
                                 "WHERE TournamentId = ? ORDER BY MatchNum, ID"));
        q.addBindValue(tid);
        if (!q.exec()) return;
        while (q.next()) {
            const int m = q.value(1).toInt();
            // A draw of 8 places has 7 matches, indexes 0 to 6. A row outside is reported and
            // dropped, so the round and feeder sums below see only valid indexes.
            if (m < 0 || m > places - 2) {
                faults << QStringLiteral("%1: a row of match index %2, outside the draw of %3").arg(title).arg(m).arg(places);
                continue;
            }
            TRow r{q.value(0).toLongLong(), q.value(3).toInt(), q.value(4).toInt(), q.value(5).toInt(),
                   q.value(6).toString(), q.value(7).toString()};
            boxes[m].Side[q.value(2).toInt() != 0 ? 0 : 1].push_back(r);
        }
    }

    // Answers 0 for the upper side, 1 for the lower, -1 while no winner can be told.
    const auto winnerSide = [&](int index, const TBox& b) {
        // A box with one bye is a walkover for the other side.
        const int e1 = b.EntryId(0), e2 = b.EntryId(1);
        if (IsBye(e1) && !IsBye(e2) && e2 != 0) return 1;
        if (IsBye(e2) && !IsBye(e1) && e1 != 0) return 0;
        TRoundFormatRow f = GetRoundFormat(formats, index);
        // Changes only the local copy of the format.
        if (matchType == 4 && f.BestOfLegs == 0) f.BestOfLegs = FourPersDefaultLegs;
        if (e1 == 0 || e2 == 0) return -1;
        // Both past the winning number (a box without a format, where one leg
        // wins): the one with more legs won it.
        const int need = WinningThreshold(f.BestOfLegs, f.BestOfSets);
        // With one leg needed, 3-2 goes to the upper side, and 2-2 stays undecided.
        if (b.Legs(0) >= need && b.Legs(1) >= need) return b.Legs(0) == b.Legs(1) ? -1 : b.Legs(0) > b.Legs(1) ? 0 : 1;
        return BoxWinnerSide(f.BestOfLegs, f.BestOfSets, b.Legs(0), b.Legs(1));
    };

    std::map<int, std::map<int, int>> inRound;  // round -> entry -> box it stands in first
    for (const auto& [index, box] : boxes) {
        const QString where = BoxName(title, index);
        // Rows of the box agree on board, time and match.
        const TRow* first = nullptr;
        // Each row is compared with the first one found, upper side before lower; the first row
        // also supplies the match link checked at the end.
        for (int s = 0; s < 2; ++s)
            for (const TRow& r : box.Side[s]) {
                if (!first) {
                    first = &r;
                    continue;
                }
                if (r.Board != first->Board || r.Time != first->Time || r.MatchId != first->MatchId)
                    faults << QStringLiteral("%1: its rows disagree on board, time or match (\"%2\" \"%3\" %4 against "
                                             "\"%5\" \"%6\" %7)")
                                  .arg(where, first->Board, first->Time)
                                  .arg(first->MatchId)
                                  .arg(r.Board, r.Time)
                                  .arg(r.MatchId);
            }
        for (int s = 0; s < 2; ++s) {
            int withEntry = 0;
            for (const TRow& r : box.Side[s]) withEntry += r.PlayerId != 0 ? 1 : 0;
            // The other checks still go on, using the last of these rows as the side's entry.
            if (withEntry > 1)
                faults << QStringLiteral("%1: %2 rows hold its %3 side").arg(where).arg(withEntry).arg(s == 0 ? "upper" : "lower");
        }
        // Nobody twice in one round.
        const int round = RoundOfMatch(places, index);
        for (int s = 0; s < 2; ++s) {
            const int e = box.EntryId(s);
            if (!IsRealEntry(e)) continue;
            // emplace() keeps the box already noted. Boxes come in ascending index, so the fault
            // is reported at the later box and names the earlier one.
            auto [it, isNew] = inRound[round].emplace(e, index);
            if (!isNew)
                faults << QStringLiteral("%1: entry %2 stands in round %3 twice (also in box %4)")
                              .arg(where).arg(e).arg(round).arg(it->second);
        }
        // Every entrant of a later box came from the box that feeds it.
        if (index >= places / 2) {
            // The first places / 2 boxes are the opening round and have no feeder. With 8 places,
            // box 4 is fed by boxes 0 and 1, and box 6 by boxes 4 and 5: (6 - 4) * 2 + s.
            for (int s = 0; s < 2; ++s) {
                const int e = box.EntryId(s);
                if (e == 0) continue;
                const int feeder = (index - places / 2) * 2 + s;
                const auto f = boxes.find(feeder);
                // A side whose earlier match is empty was filled by hand
                // (a draw begun at a later round): nobody was passed over.
                if (f == boxes.end() || (f->second.EntryId(0) == 0 && f->second.EntryId(1) == 0)) continue;
                const int side = f == boxes.end() ? -1
                                 : f->second.EntryId(0) == e ? 0
                                 : f->second.EntryId(1) == e ? 1
                                                             : -1;
                if (side < 0) {
                    faults << QStringLiteral("%1: entry %2 stands there but not in box %3, which feeds that side")
                                  .arg(where).arg(e).arg(feeder);
                    continue;
                }
                const int won = winnerSide(feeder, f->second);
                // An undecided feeder (-1) is no fault, so an entrant may stand further on before
                // a result is stored.
                if (won >= 0 && won != side)
                    faults << QStringLiteral("%1: entry %2 stands there but lost box %3 (%4-%5)")
                                  .arg(where).arg(e).arg(feeder)
                                  .arg(f->second.Legs(0)).arg(f->second.Legs(1));
            }
        }
        // A linked match is played by the box's entrants.
        const int matchId = first ? first->MatchId : 0;
        if (matchId > 0) {
            const std::set<int> played = MatchEntrants(db, matchId);
            const std::set<int> standing{box.EntryId(0), box.EntryId(1)};
            bool holds = true;
            // Checked one way only: each id that played must stand in the box. A match without
            // legs gives an empty set and passes.
            for (int e : played) holds = holds && standing.count(e) > 0;
            if (!holds)
                faults << QStringLiteral("%1: linked to match %2, which entries %3 and %4 did not play")
                              .arg(where).arg(matchId).arg(box.EntryId(0)).arg(box.EntryId(1));
        }
    }
}

} // namespace

QStringList DrawRuleFaults(const QSqlDatabase& db) {
    QStringList faults;
    // A database that is closed or lacks either table has no draws to judge, so it yields no
    // faults.
    if (!db.isOpen() || !HasTable(db, QStringLiteral("Draw")) || !HasTable(db, QStringLiteral("Tournament")))
        return faults;
    QSqlQuery t(db);
    // A missing draw type is read as -1 rather than 0, so it is not taken for draw type 0.
    if (!t.exec(QStringLiteral("SELECT ID, IFNULL(Name, ''), IFNULL(DrawType, -1), IFNULL(MatchType, 0) FROM Tournament "
                               "WHERE ID IN (SELECT DISTINCT TournamentId FROM Draw) ORDER BY ID")))
        return faults;
    while (t.next()) CheckTournament(db, t.value(0).toInt(), t.value(1).toString(), t.value(2).toInt(), t.value(3).toInt(), faults);
    return faults;
}

void AllowUnsoundDrawInThisTest(const char* why) {
    (void)why;  // said where the test calls it
    // Holds until the next CheckDrawRulesAtTestEnd(), so it must be called again in each test that
    // needs it.
    g_allowed = true;
}

void CheckDrawRulesAtTestEnd(const QString& folder) {
    const bool allowed = g_allowed;
    // Cleared before any return, so the permission cannot carry over into the next test.
    g_allowed = false;
    if (allowed) return;
    QString sharedPath;
    if (KsmConnection* c = SharedConnection(); c && c->isOpen()) {
        // Kept in absolute form so that the file search below can recognise this database and not
        // report its faults twice.
        sharedPath = QFileInfo(c->path()).absoluteFilePath();
        for (const QString& f : DrawRuleFaults(c->database())) ADD_FAILURE() << "Unsound draw: " << f.toStdString();
    }
    if (folder.isEmpty()) return;
    // Databases the test left closed (another window's, an import's target).
    QDirIterator it(folder, {QStringLiteral("*.ksm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).absoluteFilePath();
        // Files still in use are passed over; only closed ones are opened here.
        if (path == sharedPath || IsFileInUse(path)) continue;
        // The fresh UUID keeps the connection name from clashing with another one in the process.
        KsmConnection conn(QStringLiteral("ksm_draw_rules_") + QUuid::createUuid().toString(QUuid::Id128));
        // A file that cannot be opened is skipped and does not fail the test.
        if (!conn.open(path)) continue;
        for (const QString& f : DrawRuleFaults(conn.database()))
            ADD_FAILURE() << "Unsound draw in " << QFileInfo(path).fileName().toStdString() << ": " << f.toStdString();
    }
}
