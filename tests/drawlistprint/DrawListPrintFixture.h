#pragma once
// A competition database with one knock-out tournament and a recording
// test printer, for the draw's player and result lists.

#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/reports.h"

class DrawListPrintTest : public KsmCompetitionDbTest {
protected:
    KsmRecordingDevice printer{KsmRecordingSetup::testPrinterA4()};

    int team(const QString& name) { return SeedTeam(db, {.Name = name, .Shortname = name.left(3), .County = 0}); }
    int player(const QString& last, const QString& first, int teamId = 0, int entry = 0) {
        return SeedPlayer(db, first, last, {.Team = teamId, .PlayerType = 0, .Entry = entry});
    }
    int pair(int p1, int p2, const QString& display) {
        return insert("INSERT INTO Pairs (Player1, Player2, DisplayName, PlayerType) VALUES (?, ?, ?, 0)", {p1, p2, display});
    }
    // MatchType 0 singles, 1 pairs; DrawType 0 = 8 players.
    int tournament(int matchType, int drawType = 0) {
        return insert("INSERT INTO Tournament (Name, Description, MatchType, DrawType) VALUES ('Open', 'Men', ?, ?)",
                      {matchType, drawType});
    }
    void draw(int tid, int matchNum, bool pos, int playerId, int legs = 0, const QString& board = "0",
              const QString& time = "00:00") {
        insert("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, LegsWon, Board, BTime) "
               "VALUES (?, ?, ?, ?, ?, ?, ?)",
               {tid, matchNum, pos, playerId, legs, board, time});
    }
    // The texts of one printed line: every text whose rectangle shares the top of `text`'s.
    QStringList lineOf(const QString& text) const {
        const KsmDrawOp* op = printer.find(text);
        if (!op) return {};
        const int page = printer.pageOf(text);
        QStringList out;
        for (const KsmDrawOp* t : printer.ops(page, KsmDrawOp::Text))
            if (t->rect.Top == op->rect.Top) out << t->text;
        return out;
    }
};
