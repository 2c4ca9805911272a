#pragma once
// The alphabetical list of the people of a knock-out draw, sorted by last
// and first name without case: entry, names and team, and for a singles
// draw the group, board, time and session of each player's first-round
// match (a player drawn against the bye shows his next match, or "BYE"
// while it has no row). Read from the Draw rows and the register.

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

struct TAlphaListRow {
    QString Entry;  // four digits with leading zeros
    QString LastName;
    QString FirstName;
    QString Team;
    int Group = 0;  // 0: no group, board, time or session (pairs, or no first-round row)
    QString Board;
    QString Time;
    int Session = 0;
};

struct TAlphaListDraw {
    int TournamentId = 0;
    int MatchType = 0;  // 0 singles, 1 and 3 pairs; other kinds have no list
    int DrawSize = 0;
    int Groups = 1;
    int Sessions = 1;
};

// The rows; none (no value) for a match type without a list.
std::optional<std::vector<TAlphaListRow>> ReadAlphaListRows(const QSqlDatabase& db, const TAlphaListDraw& draw);
