#pragma once
// The sorted standings of one group of a single-round round robin: the
// group's totals copied out of its cross table and ordered by points, leg
// difference and legs lost, with the players' own match deciding between
// two rows that are level on points and leg difference.

#include "tournament/roundrobin/RoundRobinRules.h"

#include <QString>
#include <QStringList>

#include <vector>

struct TRRStanding {
    QString Name;
    int Id = 0;    // the player's (pair's, team's) id
    int Slot = 0;  // the row of the group's cross table
    int For = 0, Ag = 0, LD = 0, Won = 0, Drw = 0, Lost = 0, Pts = 0, Pos = 0;
    int Mark = 0;  // won the match against the row next to it
};

struct TRRStandings {
    QStringList Headers;     // "Player" then the eight totals headers FOR .. POS
    std::vector<int> Widths; // the group's widths of the totals columns
    std::vector<TRRStanding> Rows;
    bool Compared = false;   // some pair of rows went to their match
};

// The standings of a group, best first.
TRRStandings GroupStandings(const TRoundRobinRules& group);
