// Rows and list picks the tournament window tests share: a register player,
// a Draw row written as the sheet writes it, and opening a listed tournament.
#pragma once

#include "data/db/KsmSql.h"
#include "support/KsmDrive.h"
#include "tournament/ui/drtDraw.h"

#include <QListWidget>
#include <QSqlDatabase>
#include <gtest/gtest.h>

inline int AddTestPlayer(const QSqlDatabase& db, const QString& first, const QString& last) {
    ExecSql(db, QStringLiteral("INSERT INTO Players (Name, FirstName, LastName, PlayerType) VALUES (?, ?, ?, 0)"),
            {first + QLatin1Char(' ') + last, first, last});
    return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Players")).toInt();
}

inline void AddTestDrawRow(const QSqlDatabase& db, int tid, int matchNum, bool upper, int playerId,
                           const QString& board, int matchId, int legs) {
    ExecSql(db,
            QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, Board, BTime, MatchId, "
                           "LegsWon) VALUES (?, ?, ?, ?, ?, '10:00', ?, ?)"),
            {tid, matchNum, upper ? 1 : 0, playerId, board, matchId, legs});
}

// Selects the list line of `name` and opens it.
inline void OpenListedTournament(TfrmDraw& w, const QString& name) {
    const QList<QListWidgetItem*> found = w.lstTournaments->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    drive::ClickTab(w.pg1, w.tbTour);
    drive::DoubleClickItem(w.lstTournaments, found.first());
}
