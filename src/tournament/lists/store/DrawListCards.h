#pragma once
// The data of the assignment cards printed from a draw's player list: names,
// teams and entries from the register, everything else as the list shows it.

#include <QSqlDatabase>
#include <QString>

// The session printed on a row's card: 0 for a tournament without sessions,
// else the session of the row's group.
int CardSession(int sessions, int groups, int group);

// One list row as its card takes it: the ids pick the register records, the
// texts are the list's cells as the user left them (edited boards, times and
// groups reach the card, edited names do not).
struct TCardRowInput {
    int PlayerId = 0;
    int OpponentId = 0;
    QString Board;
    QString Time;
    QString Format;
    int Group = 0;
    QString Start;  // "N", "L" or "R"
};

// What one row's card prints, in the card entries' terms.
struct TSinglesCardData {
    QString PlayerRegName;    // the register's Name (job titles); empty when unknown
    QString OpponentRegName;
    QString PlayerName;  // "Name, Team"
    QString PlayerTeam;
    QString PlayerEntry;
    QString OpponentName;  // "N/A" for an opponent not in the register
    QString OpponentTeam;  // empty then, as is his entry
    QString OpponentEntry;
    QString Board;
    QString Time;
    QString Format;
    int Group = 0;
    int Session = 0;
    int Toss = 0;  // 1 the player throws first, 2 the opponent, 0 undecided
};

TSinglesCardData LoadSinglesCardData(const QSqlDatabase& db, const TCardRowInput& row, int sessions, int groups);
