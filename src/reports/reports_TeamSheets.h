#pragma once
// The records of the team line-up sheets the report engine prints.

#include <QString>
#include <array>

// A nations-cup line-up sheet: both teams' display names, their players in
// team order (3 used for teams of three) and each team's player in matches
// 1 to 25 (9 used for teams of three). Index 0 is player or match 1.
struct TSixTeam {
    QString Team1;
    QString Team2;
    std::array<QString, 5> Players1;
    std::array<QString, 5> Players2;
    std::array<QString, 25> Order1;
    std::array<QString, 25> Order2;
};
