/*
 * Gives export and import their connection to an exchange file, the column lists and the select
 * text built from them. Each TExchangeFileDb registers a connection under a fresh name and
 * unregisters it when destroyed, so queries on it must be gone by then.
 */
#include "tournament/publish/store/DrawExchange_File.h"

#include "data/db/KsmConnection.h"
#include "data/db/KsmQueryCache.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>

namespace {

QString UniqueName() {
    static QAtomicInt counter;
    // The counter makes each name unique in the process; addDatabase would replace an existing
    // connection of the same name.
    return QStringLiteral("ksm_drawexchange_%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

TExchangeFileDb::TExchangeFileDb(const QString& path, bool readOnly) : m_name(UniqueName()) {
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(path);
    if (readOnly) m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    // A failure is kept and not thrown, so callers must ask isOpen() before using db().
    if (!m_db.open()) m_error = m_db.lastError().text();
}

TExchangeFileDb::~TExchangeFileDb() {
    ForgetPreparedQueries(m_name);  // their statements die with the connection
    if (m_db.isOpen()) m_db.close();
    // Qt wants no handle left on a connection when it is removed, so the member lets go first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

namespace ExchangeColumns {
const QStringList Tournament{"ID",     "Name",   "Description", "Playertype", "MatchType", "DrawType",
                             "TheDate", "Groups", "Sessions",   "Header",     "Footer",    "WDFTable"};
const QStringList Tourformat{"ID",         "TournamentId", "FormatFrom", "FormatTo",
                             "Startfrom",  "BestOfLegs",   "BestOfSets", "TheDate"};
const QStringList Draw{"ID",      "TournamentId", "MatchId", "MatchNum", "Playerpos", "PlayerId",
                       "LegsWon", "BTime",        "Board",   "TheDate",  "Paid",      "Start"};
const QStringList Teams{"ID", "Name", "Shortname", "County", "iDiv"};
const QStringList Players{"ID",       "Name",   "FirstName", "LastName", "Team", "BirthDate", "PlayerType",
                          "Comments", "Player", "Soundfile", "Suf",      "Paid", "Entry"};
const QStringList Pairs{"ID",          "Player1",  "Player2", "Player3", "PlayerType", "TeamName",
                        "DisplayName", "Comments", "TeamID",  "Paid",    "Entry"};
} // namespace ExchangeColumns

QString ExchangeSelect(const char* table, const QStringList& columns, const char* tail) {
    // All three are filled in one pass, so a %1 inside `tail` survives for the caller's own arg().
    return QStringLiteral("SELECT %1 FROM %2 %3")
        .arg(columns.join(QStringLiteral(", ")), QLatin1String(table), QLatin1String(tail));
}

bool HasSqliteSignature(const QString& path) {
    QFile f(path);
    // A shorter file yields fewer bytes and compares unequal.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray(kSqliteSignature, 16);
}
