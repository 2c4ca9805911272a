/*
 * Replays the statistics rebuild against the matches a test has stored and fails the test where a
 * row would come out differently; it also looks for register players entered twice. The
 * end-of-test entry point picks the databases and hands each open one to the check of a single
 * connection. That check makes the connection the shared one, since the rebuild takes no
 * connection of its own, and puts the former one back afterwards. A file-wide skip reason, set by
 * the running test and cleared when it ends, turns all of this off.
 */
#include "support/KsmRecordsRules.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtRebuildStats.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QUuid>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Only whether this is empty decides: any text skips the check until the test has ended, and the
// empty text checks again.
QString g_skipReason;

// A table the rebuild must leave as it is. A row written anew (delete and
// insert) takes a new id: those tables are compared without their ids.
// The running figures of a match in play hold the visits of the leg in
// play, which no stored leg holds yet: they are compared once the match
// has no visit in a leg in play (its crash snapshot counts none).
struct CheckedTable {
    const char* Name;
    // True compares the ID column with the rest, so a row that returns under another id counts as
    // changed; false leaves that column out of the row's text.
    bool ById;
    const char* InPlayColumn = nullptr;  // the match id column, for the figures of a match in play
};
// The order is shared with the before and after lists of checkRebuild, which are matched to this
// table by index.
constexpr CheckedTable kTables[] = {
    {"SavedLegs", true},     {"SingleStats", false, "MatchId"}, {"DartsOut", false},  {"Players", true},
    {"Pairs", true},         {"Triples", true},      {"FourPersTeam", true}, {"CountyTeam", true},
    {"TeamMatchLog", true},
};

bool hasTable(const QSqlDatabase& db, const QString& table) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(table);
    return q.exec() && q.next();
}

// Every row of the table as one text (NULL told from 0 and from ''), sorted.
QStringList tableRows(const QSqlDatabase& db, const CheckedTable& t) {
    QStringList rows;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t.Name));
    // Without a Restore table no match is left out. Both NULL tests are needed: a NULL match id
    // would make NOT IN yield NULL and drop the row from the comparison, and one NULL inside the
    // subquery would drop every row whose id is not listed.
    if (t.InPlayColumn && hasTable(db, QStringLiteral("Restore")))
        sql += QStringLiteral(" WHERE %1 IS NULL OR %1 NOT IN (SELECT MatchId FROM Restore WHERE ScoresEntered <> 0 "
                              "AND MatchId IS NOT NULL)")
                   .arg(QLatin1String(t.InPlayColumn));
    if (!q.exec(sql)) return rows;
    const QSqlRecord rec = q.record();
    // A table without an ID column gives -1, which equals no column number, so nothing is left
    // out.
    const int id = rec.indexOf(QStringLiteral("ID"));
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < rec.count(); ++c) {
            if (c == id && !t.ById) continue;
            const QVariant v = q.value(c);
            // A Team cell reads Team=NULL, Team='0' or Team='' for the three cases, and the field
            // name shows in the failure which column moved.
            cells << rec.fieldName(c) + QLatin1Char('=') +
                         (v.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
        }
        rows << cells.join(QLatin1Char(' '));
    }
    // The query states no order, and std::set_difference in onlyIn needs both lists sorted the
    // same way.
    rows.sort();
    return rows;
}

// Both lists must be sorted. Repeated rows are counted: a row held three times in a and once in b
// is answered twice.
QStringList onlyIn(const QStringList& a, const QStringList& b) {
    QStringList r;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(r));
    return r;
}

// Shows six rows at most: eight rows give six lines and "... 2 more".
QString listed(const QStringList& rows, QChar mark) {
    QString s;
    for (qsizetype i = 0; i < rows.size() && i < 6; ++i) s += QStringLiteral("\n  %1 %2").arg(mark, rows[i]);
    if (rows.size() > 6) s += QStringLiteral("\n  ... %1 more").arg(rows.size() - 6);
    return s;
}

// Expects db to belong to the shared connection, because RebuildAllStats works there while the
// rows are read here.
void checkRebuild(const QSqlDatabase& db) {
    QList<QStringList> before;
    // A missing table still adds an empty list, so the indexes stay in step with kTables.
    for (const CheckedTable& t : kTables) before << (hasTable(db, QLatin1String(t.Name)) ? tableRows(db, t) : QStringList());
    QList<QStringList> after;
    try {
        KsmTransaction unit(db);
        RebuildAllStats();
        // Read before the rollback, while the rebuilt rows still exist; the comparison then needs
        // only the two lists in memory.
        for (const CheckedTable& t : kTables) after << (hasTable(db, QLatin1String(t.Name)) ? tableRows(db, t) : QStringList());
        unit.rollback();
    } catch (const DbError& e) {
        // After a failed rebuild the second list may be short, so nothing is compared.
        ADD_FAILURE() << "Records rules: the rebuild of the stored matches failed: " << e.text().toStdString();
        return;
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == after[i]) continue;
        ADD_FAILURE() << "Records rules: a rebuild of the stored matches changes " << kTables[i].Name
                      << " (- as stored, + as rebuilt):"
                      << (listed(onlyIn(before[i], after[i]), QLatin1Char('-')) +
                          listed(onlyIn(after[i], before[i]), QLatin1Char('+')))
                             .toStdString();
    }
}

void checkRegister(const QSqlDatabase& db) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID, Name, Suf, Team, PlayerType FROM Players ORDER BY ID"))) return;
    QHash<QString, int> seen;
    while (q.next()) {
        // The separator keeps neighbouring fields apart: "Ann" with suffix "B" and "AnnB" without
        // one would otherwise give the same key. NULL, empty and blank suffixes count as equal,
        // and a NULL team or type counts as 0.
        const QString key = QStringList{q.value(1).toString().toCaseFolded(), q.value(2).toString().trimmed().toCaseFolded(),
                                        QString::number(q.value(3).toInt()), QString::number(q.value(4).toInt())}
                                .join(QChar(0x1F));
        const int id = q.value(0).toInt();
        // The first id stays in the map, so players 4, 9 and 12 with one key are reported as 4 and
        // 9, then 4 and 12.
        if (const auto it = seen.constFind(key); it != seen.cend())
            ADD_FAILURE() << "Records rules: register players " << *it << " and " << id << " share name \""
                          << q.value(1).toString().toStdString() << "\", suffix \""
                          << q.value(2).toString().toStdString() << "\", team and type";
        else
            seen.insert(key, id);
    }
}

} // namespace

namespace ksmtest {

// An unset variable reads as empty, which is not "0", so the check is on by default.
bool RecordsRulesChecked() { return qgetenv("KSM_RECORDS_RULES") != "0"; }

void SkipRecordsRulesCheck(const char* why) { g_skipReason = QString::fromUtf8(why); }

void RecordsRulesTestEnded() { g_skipReason.clear(); }

void CheckRecordsRules(KsmConnection& conn) {
    if (!RecordsRulesChecked() || !g_skipReason.isEmpty() || !conn.isOpen()) return;
    const QSqlDatabase db = conn.database();
    if (!hasTable(db, QStringLiteral("Matchlog"))) return;
    {
        // The inner block ends this query before the rebuild starts its transaction on the same
        // database.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Matchlog)")) || !q.next() || q.value(0).toInt() == 0)
            return;
    }
    // The rebuild works on the shared connection: this one meanwhile.
    KsmConnection* shared = SharedConnection();
    SetSharedConnection(&conn);
    checkRebuild(db);
    checkRegister(db);
    SetSharedConnection(shared);
}

void CheckRecordsRulesAtTestEnd(const QString& folder, const KsmConnection* own) {
    if (!RecordsRulesChecked() || !g_skipReason.isEmpty()) return;
    // Answers the empty text for a null or closed connection; a file found below the folder has a
    // full path and cannot equal it.
    const auto pathOf = [](const KsmConnection* c) {
        return c && c->isOpen() ? QFileInfo(c->path()).absoluteFilePath() : QString();
    };
    const QString ownPath = pathOf(own);
    KsmConnection* shared = SharedConnection();
    const QString sharedPath = pathOf(shared);
    // The test's own connection is left out here; closeSharedDatabase checks it just before
    // closing it.
    if (shared && shared != own && shared->isOpen()) CheckRecordsRules(*shared);
    if (folder.isEmpty()) return;
    QDirIterator it(folder, {QStringLiteral("*.ksm")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QFileInfo(it.next()).absoluteFilePath();
        if (path == ownPath || path == sharedPath || IsFileInUse(path)) continue;
        // Qt keeps connections by name for the whole process, so each file gets a name of its own.
        KsmConnection conn(QStringLiteral("ksm_records_rules_") + QUuid::createUuid().toString(QUuid::Id128));
        if (!conn.open(path)) continue;
        // Names the file in each failure reported below, since the messages themselves name only
        // the table or the players.
        SCOPED_TRACE("in " + QFileInfo(path).fileName().toStdString());
        CheckRecordsRules(conn);
    }
}

} // namespace ksmtest
