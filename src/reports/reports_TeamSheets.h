#pragma once
// The records of the team line-up sheets the report engine prints.

#include <QString>
#include <QStringList>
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

// A four-player team match sheet: both teams' display names, their players
// in roster order and each team's player in legs 1 to 16 (index 0 is
// player or leg 1).
struct TFourTeam {
    QString Team1;
    QString Team2;
    std::array<QString, 4> Players1;
    std::array<QString, 4> Players2;
    std::array<QString, 16> Order1;
    std::array<QString, 16> Order2;
};

// One side of a county fixture as its sheets print it: the team's display
// and short names and the players' names in playing order.
struct TCountySide {
    QString DisplayName;
    QString ShortName;
    QStringList Players;
};
