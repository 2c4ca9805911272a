// Rows and list picks the tournament window tests share: a register player,
// a Draw row written as the sheet writes it, opening a listed tournament and
// a click on a box of a draw sheet or on its board column.
#pragma once

#include "data/db/KsmSql.h"
#include "support/KsmDrive.h"
#include "support/KsmSeeds.h"
#include "tournament/knockout/DrawSheet_Label.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/ui/drtDraw.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSqlDatabase>
#include <gtest/gtest.h>

inline int AddTestPlayer(const QSqlDatabase& db, const QString& first, const QString& last) {
    return SeedPlayer(db, first, last, {.PlayerType = 0});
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

// Scrolls a sheet so that its point `at` is in sight, as a person scrolls to it.
inline void ScrollDrawSheetTo(TDrawSheet& sheet, const QPoint& at) {
    drive::Reveal(sheet.viewport());
    const QSize port = sheet.viewport()->size();
    const QPoint shown = at - sheet.ScrollOffset();
    if (shown.x() < 0 || shown.x() >= port.width()) sheet.horizontalScrollBar()->setValue(at.x() - port.width() / 2);
    if (shown.y() < 0 || shown.y() >= port.height()) sheet.verticalScrollBar()->setValue(at.y() - port.height() / 2);
}

// A mouse click on the side of box `index` of a sheet where `playerId`
// stands: on the name, or on the legs at the box's right end. The sheet
// is scrolled to the box first, as a person scrolls to it.
inline void ClickDrawBox(TDrawSheet& sheet, int index, int playerId, bool result) {
    const TDrawLabel& box = sheet.GetMatchLabel(index);
    ASSERT_TRUE(playerId != 0 && (box.PlayerId1 == playerId || box.PlayerId2 == playerId))
        << "box " << index << " does not hold " << playerId;
    const int side = box.PlayerId1 == playerId ? 0 : 1;
    const int y = box.Top + (side == 0 ? box.Height / 4 : box.Height * 3 / 4);
    ScrollDrawSheetTo(sheet, QPoint(box.Left + box.Width / 2, y));
    // The box as shown: its legs column is as wide as it was painted.
    (void)sheet.viewport()->grab();
    const int scoreLeft = box.Width - box.Scorewidth() - 1;
    const int x = result ? (scoreLeft + box.Width - 2) / 2 : (TDrawLabel::BoardColumnRight + scoreLeft) / 2;
    const QPoint at(box.Left + x, y);
    drive::ClickAt(sheet.viewport(), at - sheet.ScrollOffset());
}

// A mouse click on the board column at the left end of box `index` of a sheet.
inline void ClickDrawBoard(TDrawSheet& sheet, int index) {
    const TDrawLabel& box = sheet.GetMatchLabel(index);
    const QPoint at(box.Left + TDrawLabel::BoardColumnRight / 2, box.Top + box.Height / 4);
    ScrollDrawSheetTo(sheet, at);
    drive::ClickAt(sheet.viewport(), at - sheet.ScrollOffset());
}
