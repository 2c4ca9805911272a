// Writing a draw exchange file: the tournament's rows copied by column name
// into a new file beside the target, renamed into place once complete.
#include "tournament/publish/store/DrawExchange.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "platform/KsmDurable.h"
#include "tournament/publish/DrawExchange_Rules.h"
#include "tournament/knockout/DrawSheet_Rules.h"
#include "tournament/publish/store/DrawExchange_File.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>

namespace {

// Every row `select` gives on `from` appended to `table` of `to`, value by
// column name.
void CopyRows(const QSqlDatabase& from, const QString& select, const QVariantList& values, const QSqlDatabase& to,
              const char* table, const QStringList& columns) {
    // One placeholder per column, so three columns give "VALUES (?, ?, ?)" and the row's values
    // are bound instead of being written into the statement.
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QLatin1String(table), columns.join(QStringLiteral(", ")),
                                    marks.join(QStringLiteral(", ")));
    KsmQuery q(from);
    q.run(select, values);
    while (q.next()) {
        QVariantList row;
        // Values are picked by name in the order of `columns`, the same order the INSERT names
        // them, so `select` must return each of these names.
        for (const QString& c : columns) row << q.value(c);
        ExecSql(to, insert, row);
    }
}

// Turns a failed table creation into a DbError, which leaves the transaction in ExportDraw and
// ends in its error result.
void Require(bool created, const char* table) {
    if (!created) throw DbError(QStringLiteral("Cannot create the table %1").arg(QLatin1String(table)));
}

QString Canonical(const QString& path) {
    const QFileInfo fi(path);
    // canonicalFilePath resolves links and relative parts but is empty for a path that does not
    // exist; the absolute path serves then.
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? fi.absoluteFilePath() : c;
}

} // namespace

TDrawExchange::TDrawExchange(const QSqlDatabase& db) : m_db(db) {}

// Checks from the plainest fault to the costliest; a target that does not exist yet passes both
// file checks, as there is nothing to overwrite.
QString TDrawExchange::ExportTargetRefusal(const QString& fileName) const {
    if (fileName.trimmed().isEmpty()) return QStringLiteral("No file name was given for the export.");
    const QFileInfo target(fileName);
    // Both sides are made canonical, so the open database is also recognised through a link or a
    // relative path.
    if (target.exists() && Canonical(fileName) == Canonical(m_db.databaseName()))
        return QStringLiteral("%1 is the open database: a draw can not be exported onto it.").arg(fileName);
    if (target.exists() && (target.isDir() || IsFileInUse(fileName)))
        return QStringLiteral("%1 is in use and can not be replaced.").arg(fileName);
    return {};
}

// Checks the tournament's kind and the target, fills a temporary database in one transaction, then
// renames it over the target. The target itself is not touched before the rename, so a failure up
// to there leaves an existing file as it was.
TExchangeResult TDrawExchange::ExportDraw(int tournamentId, const QString& fileName, const TExchangeStep& step) {
    const auto failed = [](const QString& text) { return TExchangeResult{TExchangeOutcome::Failed, text, 0}; };
    const auto progress = [&] {
        if (step) step();
    };
    int matchType = 0;
    try {
        // An invalid variant is taken to mean that no tournament has this id.
        const QVariant kind =
            ScalarSql(m_db, QStringLiteral("SELECT MatchType FROM Tournament WHERE ID = ?"), {tournamentId});
        if (!kind.isValid()) return failed(QStringLiteral("Tournament not found !"));
        matchType = kind.toInt();
    } catch (const DbError& e) {
        return failed(e.text());
    }
    // The kind is judged before the target, so a draw that can not travel is reported as Refused
    // even when the file name is bad too.
    if (const QString refusal = ExportRefusal(matchType); !refusal.isEmpty())
        return {TExchangeOutcome::Refused, refusal, 0};
    if (const QString refusal = ExportTargetRefusal(fileName); !refusal.isEmpty()) return failed(refusal);

    const QFileInfo target(fileName);
    // Placed in the target's own directory so that the rename stays within one file system. For
    // "cup.dre" the template is ".cup.dre.XXXXXX.part", where QTemporaryFile replaces the X's with
    // a unique part.
    QTemporaryFile part(target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.part").arg(target.fileName())));
    if (!part.open()) return failed(QStringLiteral("Cannot write the file %1.").arg(fileName));
    // Closing keeps the empty file and its name; SQLite then opens it by path and treats a file of
    // no length as a new database.
    part.close();
    const bool pairs = IsPairMatchType(matchType);
    try {
        // The connection lives only inside this try block, so it is closed before the file is
        // renamed below.
        TExchangeFileDb file(part.fileName(), false);
        if (!file.isOpen()) return failed(QStringLiteral("Cannot write the file %1.\n%2").arg(fileName, file.error()));
        const QSqlDatabase& out = file.db();
        const QVariantList id{tournamentId};
        // The draw's entries but the bye: the tournament id and the bye id bound.
        const QString drawEntries =
            QStringLiteral("SELECT PlayerId FROM Draw WHERE TournamentId = ? AND PlayerId <> ?");
        // Bound in the order of the two question marks in drawEntries; each further use of that
        // subselect needs the two values once more.
        const QVariantList entries{tournamentId, kByeId};
        // On a DbError the function returns early and `part` removes the temporary file as it
        // goes.
        InTransaction(out, [&] {
            Require(CreatePlayersTable(out, false), "Players");
            Require(CreateTeamsTable(out, false), "Teams");
            // All teams are copied, not just those of the entries, hence no condition and no bound
            // values.
            CopyRows(m_db, ExchangeSelect("Teams", ExchangeColumns::Teams, "ORDER BY ID"), {}, out, "Teams",
                     ExchangeColumns::Teams);
            progress();
            Require(CreateDrawTable(out, false), "Draw");
            Require(CreateTournamentTable(out, false), "Tournament");
            Require(CreateTourformatTable(out, false), "Tourformat");
            CopyRows(m_db,
                     ExchangeSelect("Tourformat", ExchangeColumns::Tourformat, "WHERE TournamentId = ? ORDER BY ID"),
                     id, out, "Tourformat", ExchangeColumns::Tourformat);
            CopyRows(m_db, ExchangeSelect("Tournament", ExchangeColumns::Tournament, "WHERE ID = ?"), id, out,
                     "Tournament", ExchangeColumns::Tournament);
            CopyRows(m_db,
                     ExchangeSelect("Draw", ExchangeColumns::Draw,
                                    "WHERE TournamentId = ? ORDER BY MatchNum, Playerpos DESC, ID"),
                     id, out, "Draw", ExchangeColumns::Draw);
            progress();
            if (!pairs) {
                // The %1 in the tail passes through ExchangeSelect unchanged and is filled here
                // with the subselect of the draw's entries.
                CopyRows(m_db,
                         ExchangeSelect("Players", ExchangeColumns::Players, "WHERE ID IN (%1) ORDER BY ID")
                             .arg(drawEntries),
                         entries, out, "Players", ExchangeColumns::Players);
            } else {
                Require(CreatePairsTable(out, false), "Pairs");
                const QString pairIds = QStringLiteral("SELECT ID FROM Pairs WHERE ID IN (%1)").arg(drawEntries);
                // The players of a pair draw are reached through its pairs. pairIds stands in the
                // statement twice and holds two question marks each time, so four values are
                // bound: tournament, bye, tournament, bye.
                CopyRows(m_db,
                         ExchangeSelect("Players", ExchangeColumns::Players,
                                        "WHERE ID IN (SELECT Player1 FROM Pairs WHERE ID IN (%1)) OR ID IN "
                                        "(SELECT Player2 FROM Pairs WHERE ID IN (%1)) ORDER BY ID")
                             .arg(pairIds),
                         entries + entries, out, "Players", ExchangeColumns::Players);
                CopyRows(m_db,
                         ExchangeSelect("Pairs", ExchangeColumns::Pairs, "WHERE ID IN (%1) ORDER BY ID")
                             .arg(drawEntries),
                         entries, out, "Pairs", ExchangeColumns::Pairs);
            }
            progress();
        });
    } catch (const DbError& e) {
        return failed(QStringLiteral("The draw could not be exported.\n%1").arg(e.text()));
    }

    // The complete file takes the target's place in one step.
    std::error_code ec;
    // Replaces an existing target; with `ec` passed, a failure is reported through it and not
    // thrown, and the temporary file is still removed.
    std::filesystem::rename(std::filesystem::path(part.fileName().toStdString()),
                            std::filesystem::path(target.absoluteFilePath().toStdString()), ec);
    if (ec) return failed(QStringLiteral("Cannot write the file %1.").arg(fileName));
    // The temporary name is gone after the rename, so its automatic removal is switched off; every
    // earlier return relies on it.
    part.setAutoRemove(false);
    // The directory is passed and not the file, since the rename is a change to the directory's
    // entries.
    ksm::SyncToDisk(target.absolutePath());
    return {TExchangeOutcome::Done, QStringLiteral("Export done !"), 0};
}
