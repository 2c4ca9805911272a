#pragma once
// "Save points" of a round-robin group's sorted standings: each row's wins,
// bonus and (men's team event) team KO mark into the line of the entry's
// country in the WDF table assigned to the round robin, as one change.

#include <QSqlDatabase>
#include <QString>

#include <vector>

struct TWdfStandingsEntry {
    int Id = 0;   // the player's, pair's or team's id
    int Won = 0;  // matches won
};

struct TWdfStandingsSave {
    bool TableFound = false;
    bool Saved = false;  // at least one line was written
    QString Title;       // the table's title
};

// Rows best first. Database errors throw DbError and store nothing.
TWdfStandingsSave SaveWdfStandingsPoints(const QSqlDatabase& db, int wdfId, int wdfType,
                                         const std::vector<TWdfStandingsEntry>& rows);
