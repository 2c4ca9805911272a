/*
 * Writes player and team rows for tests through one small INSERT builder. Each seed function
 * offers its fields to the builder, which keeps those that are set, then writes the row and
 * answers the new id. The shorter overloads fill a row structure and pass it on to the full ones.
 * Apart from these, one function makes a file that has the right table names and nothing else.
 */
#include "support/KsmSeeds.h"

#include "data/db/KsmSql.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace {

// The columns given and their values, for one INSERT.
class TSeedColumns {
public:
    template <typename T>
    void Add(const char* column, const std::optional<T>& value) {
        // An unset field adds neither name nor value, so the two lists stay equally long and in
        // the same order.
        if (!value) return;
        m_names << QLatin1String(column);
        m_values << QVariant::fromValue(*value);
    }

    // Name and County set give "INSERT INTO Teams (Name, County) VALUES (?, ?)". With no field set
    // the DEFAULT VALUES form is used, as SQLite accepts no empty column list. Table and column
    // names go into the text unbound, so they must be plain literals.
    int Insert(const QSqlDatabase& db, const char* table) const {
        const QString sql =
            m_names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(table))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QLatin1String(table), m_names.join(QStringLiteral(", ")),
                           QStringList(m_names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        KsmQuery q(db);
        q.run(sql, m_values);
        return int(q.lastInsertId());
    }

private:
    QStringList m_names;
    QVariantList m_values;
};

} // namespace

int SeedPlayer(const QSqlDatabase& db, const SeedPlayerRow& row) {
    TSeedColumns c;
    c.Add("ID", row.Id);
    c.Add("Name", row.Name);
    c.Add("FirstName", row.FirstName);
    c.Add("LastName", row.LastName);
    c.Add("Team", row.Team);
    c.Add("PlayerType", row.PlayerType);
    c.Add("Entry", row.Entry);
    c.Add("Suf", row.Suf);
    c.Add("BirthDate", row.BirthDate);
    c.Add("Comments", row.Comments);
    c.Add("Player", row.Player);
    c.Add("Soundfile", row.Soundfile);
    c.Add("Paid", row.Paid);
    return c.Insert(db, "Players");
}

int SeedPlayer(const QSqlDatabase& db, const QString& first, const QString& last, SeedPlayerRow more) {
    more.FirstName = first;
    more.LastName = last;
    more.Name = first + QLatin1Char(' ') + last;
    return SeedPlayer(db, more);
}

int SeedTeam(const QSqlDatabase& db, const SeedTeamRow& row) {
    TSeedColumns c;
    c.Add("ID", row.Id);
    c.Add("Name", row.Name);
    c.Add("Shortname", row.Shortname);
    c.Add("County", row.County);
    c.Add("iDiv", row.iDiv);
    return c.Insert(db, "Teams");
}

int SeedTeam(const QSqlDatabase& db, const QString& name, std::optional<QString> shortName) {
    return SeedTeam(db, SeedTeamRow{.Name = name, .Shortname = std::move(shortName)});
}

bool SeedNamesOnlyDatabase(const QString& path) {
    const QString name = QStringLiteral("names-only");
    bool made = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        made = db.open();
        // After the first failure the remaining tables are not tried, and made stays false.
        for (const char* table : {"Teams", "Players", "Matchlog"})
            made = made && QSqlQuery(db).exec(QStringLiteral("CREATE TABLE %1 (x)").arg(QLatin1String(table)));
        db.close();
    }
    // Stands outside the block so that the QSqlDatabase handle is gone first; Qt warns when a
    // connection is removed while a handle still uses it.
    QSqlDatabase::removeDatabase(name);
    return made;
}
