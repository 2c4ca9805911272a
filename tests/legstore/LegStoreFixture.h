#pragma once
// A fresh competition database with helpers that put match, draw and
// round-robin rows into it and read stored legs back, and a stand-in
// tournament window that records the notices it gets.

#include "support/KsmPrintTo.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "match/ScGridRules.h"
#include "platform/KsmMessages.h"
#include "support/KsmCompetitionDbTest.h"
#include "tournament/knockout/DrawChangeNotice.h"

#include <QList>
#include <functional>
#include <ostream>

// Receives what a tournament window would: it subscribes to the draws'
// notice and takes a result as the two messages.
class TournamentWindowProbe : public ksm::MessageTarget {
  public:
    TournamentWindowProbe()
        : m_notice(TDrawChangeNotice::Subscribe([this](const TDrawChange& c) {
              if (c.Result) SendDrawResultMessages(handle(), c);
          })) {}
    QString windowClassName() const override { return QStringLiteral("TfrmDraw"); }
    void dispatchMessage(ksm::WindowMessage& m) override {
        got.append(m);
        if (onMessage) onMessage(m);
        m.handled = true;
    }
    QList<ksm::WindowMessage> got;
    std::function<void(const ksm::WindowMessage&)> onMessage;

  private:
    TDrawChangeNotice::TSubscription m_notice;
};

// A snapshot with a distinct value in every field.
inline TBackupRec SampleLegRecord() {
    TBackupRec r;
    r.FRowCount = 7;
    r.FTonColor = 0x00FF0000;
    r.FShowTonColor = true;
    r.FTonValue = 95;
    r.FTonPlusValue = 150;
    r.FMaxValue = 170;
    r.FAllowEdit = true;
    r.FPlayerName = QStringLiteral("Ann O'Neil");
    r.FPlayerNameLen = 10;
    r.FCountry = QStringLiteral("Wales");
    r.FCountryLen = 5;
    r.GridText = QStringLiteral("100;401;60;341;;;");
    r.GridTextLen = 17;
    r.FPlayerId = 1234;
    r.FIsSetActive = true;
    r.FBestOfLegs = 5;
    r.FTieBreak = true;
    r.FBestOfSets = 3;
    r.FTotalPoints = 4321;
    r.FTotalDarts = 210;
    r.FLegsWon = 2;
    r.FSetsWon = 1;
    r.FDartsUsed = 17;
    r.FTotalInLeg = 501;
    r.FGameFormat = 501;
    r.FGameType = gtSetMatch;
    r.FMatchType = mtDoubles;
    r.FLegStartPoints = 501;
    r.FCurrentPos = 6;
    r.FPointsLeft = 0;
    r.FHighestOutshot = 121;
    r.FBestLeg = 15;
    r.FTonPlus = 3;
    r.FMaximums = 1;
    r.FTons = 8;
    r.FGameShot = true;
    r.FSaveStats = true;
    r.FSide = true;
    r.FScoreside = ssRight;
    r.FMatchId = 88;
    r.FLegNum = 9;
    r.FStartedMatch = true;
    r.FPairPlayer1 = 501;
    r.FPairPlayer2 = 502;
    r.FTeamPlayer3 = 503;
    r.FPlayerType = ptWomen;
    r.FTeamId = 77;
    return r;
}

class LegStoreTest : public KsmCompetitionDbTest {
  protected:

    int rows(const char* table) { return tableCount(QLatin1String(table)); }

    int addMatch(int matchType = 0, int gameType = 0) {
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO Matchlog (Title, Matchtype, GameType, LegSetL, LegsetR) VALUES "
                             "('match', ?, ?, 0, 0)"),
              {matchType, gameType});
        return static_cast<int>(q.lastInsertId());
    }
    // One place of a knock-out draw of 32 played best of 99 legs (no score
    // here decides a box): each two places in a row are one first-round box,
    // the upper side first. Returns its row id.
    int addDrawPlace(int matchId, int playerId, int legsWon = 0) {
        // Each pair of places is the first match of a draw of its own: the
        // same two entries may play in every case, once in each draw.
        const int tid = m_places / 2 + 1;
        const bool upper = m_places % 2 == 0;
        if (upper) {
            ExecSql(db, QStringLiteral("INSERT INTO Tournament (ID, Name, DrawType) VALUES (?, 'Legs', 2)"), {tid});
            ExecSql(db, QStringLiteral("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo, Startfrom, "
                                       "BestOfLegs, BestOfSets) VALUES (?, 1, 31, 501, 99, 0)"),
                    {tid});
        }
        ++m_places;
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO Draw (TournamentId, MatchId, MatchNum, Playerpos, PlayerId, LegsWon) "
                             "VALUES (?, ?, 0, ?, ?, ?)"),
              {tid, matchId, upper ? 1 : 0, playerId, legsWon});
        return static_cast<int>(q.lastInsertId());
    }
    int m_places = 0;
    // One fixture row of a round robin; returns its row id.
    int addFixture(int matchId, int player, int opponent, int legFor = 0, int legAg = 0) {
        KsmQuery q(db);
        q.run(
            QStringLiteral("INSERT INTO RoundRobinPoints (RRid, Groupnum, Player, Opponent, Line, Matchnum, "
                           "LegFor, LegAg, Round, MatchId) VALUES (1, 1, ?, ?, 1, 0, ?, ?, 1, ?)"),
            {player, opponent, legFor, legAg, matchId});
        return static_cast<int>(q.lastInsertId());
    }
    // One side of one stored leg.
    void addLeg(int matchId, int legNum, int side, int playerId, int pointsLeft, int legsWon = -1,
                int setsWon = -1) {
        ExecSql(
            db,
            QStringLiteral("INSERT INTO SavedLegs (FMatchId, FLegNum, FScoreside, FPlayerId, FPointsLeft, "
                           "FLegsWon, FSetsWon) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {matchId, legNum, side, playerId, pointsLeft, legsWon, setsWon});
    }
    // Both sides of a leg; `winner` 'L' or 'R'.
    void addLegPair(int matchId, int legNum, char winner, int leftId = 1, int rightId = 2) {
        addLeg(matchId, legNum, 0, leftId, winner == 'L' ? 0 : 40);
        addLeg(matchId, legNum, 1, rightId, winner == 'R' ? 0 : 40);
    }
    // "FLegsWon/FSetsWon" of every stored row of a match, left then right per leg.
    QStringList legCounts(int matchId) {
        KsmQuery q(db);
        q.run(QStringLiteral(
                  "SELECT FLegsWon, FSetsWon FROM SavedLegs WHERE FMatchId=? ORDER BY FLegNum, FScoreside"),
              {matchId});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1/%2")
                       .arg(q.asInt(QStringLiteral("FLegsWon")))
                       .arg(q.asInt(QStringLiteral("FSetsWon")));
        return out;
    }
    // A player's SingleStats row of a match ("none" without one; "-" for an empty column).
    QString statsRow(int match, int player) {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT * FROM SingleStats WHERE MatchId=? AND PlayerId=? ORDER BY ID"),
              {match, player});
        if (!q.next()) return QStringLiteral("none");
        auto v = [&q](const char* c) {
            return q.isNull(QLatin1String(c)) ? QStringLiteral("-")
                                              : QString::number(q.asInt(QLatin1String(c)));
        };
        return QStringLiteral("points %1 darts %2 played %3 won %4 tons %5/%6/%7 best %8")
            .arg(v("Points"), v("Deror"), v("LegsPlayed"), v("LegsWon"), v("Tons"), v("TonPlus"), v("Maxs"),
                 v("BestShot"));
    }
    // Makes every statement of `what` ("INSERT", "UPDATE", "DELETE") on a table fail.
    void failOn(const char* what, const char* table) {
        ExecSql(db, QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                   "'refused by test'); END")
                        .arg(QLatin1String(what), QLatin1String(table)));
    }

    // Two grids of one match, linked as opponents, left and right.
    static void linkGrids(TScoreGridRules& left, TScoreGridRules& right, int matchId, TGameType type,
                          int leftId = 11, int rightId = 22) {
        left.SetOpponentGrid(&right);
        right.SetOpponentGrid(&left);
        left.SidePos = ssLeft;
        right.SidePos = ssRight;
        for (TScoreGridRules* g : {&left, &right}) {
            g->MatchId = matchId;
            g->GameType = type;
        }
        left.PlayerId = leftId;
        right.PlayerId = rightId;
    }
};
