#pragma once
// The register rows tests stand on (players and teams), written in one place
// so that a change of the table touches this file alone. A field left unset
// keeps the column's own default (NULL where the table has none), exactly as
// an INSERT that leaves the column out; every value is bound.

#include <QSqlDatabase>
#include <QString>

#include <optional>

struct SeedPlayerRow {
    std::optional<int> Id{};  // unset: the table's next id
    std::optional<QString> Name{}, FirstName{}, LastName{};
    std::optional<int> Team{}, PlayerType{}, Entry{};
    std::optional<QString> Suf{}, BirthDate{}, Comments{}, Player{}, Soundfile{};
    std::optional<int> Paid{};
};

// One Players row; answers its id.
int SeedPlayer(const QSqlDatabase& db, const SeedPlayerRow& row);
// The usual register player: FirstName, LastName and Name "first last",
// with the other fields of `more` (its names are overwritten).
int SeedPlayer(const QSqlDatabase& db, const QString& first, const QString& last, SeedPlayerRow more = {});

struct SeedTeamRow {
    std::optional<int> Id{};  // unset: the table's next id
    std::optional<QString> Name{}, Shortname{};
    std::optional<int> County{}, iDiv{};
};

// One Teams row; answers its id.
int SeedTeam(const QSqlDatabase& db, const SeedTeamRow& row);
// A team by its name and short name (unset: NULL).
int SeedTeam(const QSqlDatabase& db, const QString& name, std::optional<QString> shortName = std::nullopt);

// A file that only looks like a database by its table names: empty tables
// Teams, Players and Matchlog of one column each, as a download or an
// archive must refuse; written at `path` on a connection of its own.
bool SeedNamesOnlyDatabase(const QString& path);
