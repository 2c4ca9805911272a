/*
 * Reads the players of a second database file into a list for the import grid. The file passes two
 * cheap checks, on its suffix and its path, before a copy is made and opened. Two queries then run
 * on that copy: one keeps each player's stored name and suffix by Id, the other gives the sorted
 * list, and the two are joined row by row. Failures after the copy arrive as DbError and end in
 * one handler.
 */
#include "data/objects/drtObjects_PlayerImport.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmSql.h"
#include "data/db/drtUpgrade.h"
#include "data/objects/drtObjects_Util.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <utility>

namespace {
// Qt keeps connections by name, and a reused name would replace the earlier connection, so each
// call takes a new number.
QString NextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("ksm_player_file_%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

QString FilePlayerShownName(int order, const TImportedPlayer& player) {
    const bool oneWord = player.FirstName == QLatin1String("Firstname") &&
                         player.LastName == QLatin1String("Lastname") && !player.Name.isEmpty() &&
                         !player.Name.contains(QLatin1Char(' '));
    // Order 0 with "Anna", "Berg" and suffix " jun. " gives "Berg, Anna jun."; order 1 gives "Anna
    // Berg jun.".
    QString shown = oneWord                      ? player.Name
                    : order == 0 || order == 3 ? QStringLiteral("%1, %2").arg(player.LastName, player.FirstName)
                                               : QStringLiteral("%1 %2").arg(player.FirstName, player.LastName);
    const QString suffix = player.Suffix.trimmed();
    if (!suffix.isEmpty()) shown += QLatin1Char(' ') + suffix;
    return shown;
}

TPlayerFileRead ReadPlayersOfFile(const QString& file, const QString& currentDatabase, int order,
                                  QList<TFilePlayer>& rows, QString* error) {
    rows.clear();
    const QFileInfo info(file);
    if (info.suffix().toUpper() != QLatin1String("KSM")) return TPlayerFileRead::NotKsm;
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist, and two empty paths must not
    // count as the same database.
    if (!canonical.isEmpty() && canonical == QFileInfo(currentDatabase).canonicalFilePath())
        return TPlayerFileRead::SameDatabase;
    // The copy goes whatever happens, after the connection on it.
    const TDatabaseCopy copy = UpgradedCopyOf(file, error);
    if (copy.isEmpty()) return TPlayerFileRead::Failed;
    try {
        KsmConnection conn(NextConnectionName());
        QString openError;
        if (!conn.open(copy.path(), &openError)) throw DbError(openError);
        {
            // The name and suffix as the file stores them: a one-word name
            // (kept with placeholder first and last names) is no first +
            // last, and the list's own columns carry neither.
            QHash<int, std::pair<QString, QString>> stored;
            {
                KsmQuery names(conn.database());
                names.run(QStringLiteral("SELECT Id, Name, Suf FROM Players"));
                while (names.next())
                    stored.insert(names.asInt(QStringLiteral("Id")),
                                  {names.asString(QStringLiteral("Name")), names.asString(QStringLiteral("Suf"))});
            }
            const std::unique_ptr<KsmQuery> q = TKsmUtil::OpenPlayerList(conn.database(), -1, order);
            if (!q) throw DbError(QStringLiteral("Database error !"));
            while (q->next()) {
                TFilePlayer r;
                // An Id without an entry yields two empty texts.
                const auto& [name, suffix] = stored.value(q->asInt(QStringLiteral("Id")));
                r.Player.Name = name;
                // Set even when the suffix is empty, so that SaveImportedPlayer looks the player
                // up by name and suffix.
                r.Player.HasSuffix = true;
                r.Player.Suffix = suffix;
                r.Player.FirstName = q->asString(QStringLiteral("FirstName"));
                r.Player.LastName = q->asString(QStringLiteral("LastName"));
                r.Player.PlayerType = q->asInt(QStringLiteral("Playertype"));
                // In this list "Name" is the team's name, unlike in the query above.
                r.Player.TeamName = q->asString(QStringLiteral("Name"));
                r.Player.TeamShortName = q->asString(QStringLiteral("Shortname"));
                r.Shown = FilePlayerShownName(order, r.Player);
                rows.append(r);
            }
        }
        // Both queries have gone out of scope by now, so none is still active on the connection
        // when it closes.
        conn.close();
    } catch (const DbError& e) {
        // An error midway may leave some rows appended; the caller gets none of them.
        rows.clear();
        if (error) *error = e.text();
        return TPlayerFileRead::Failed;
    }
    return TPlayerFileRead::Read;
}
