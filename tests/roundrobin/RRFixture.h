#pragma once
// Groups for the round-robin tests: a cross table filled with named players
// and a standings grid linked to its order of play.

#include "support/TestEnv.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"
#include "tournament/roundrobin/RoundRobinRules.h"

#include <QStringList>
#include <vector>

struct RRGroupTest : KsmTestBase {
    TRoundRobinRules rr;

    // Players 101, 102, ... named A, B, ... in slots 1, 2, ...
    void fill(int players, int count, int bestOf = 3, int wonPoints = 1) {
        rr.SetPlayers(players);
        rr.BestOf = bestOf;
        rr.SetWonPoints(wonPoints);
        for (int i = 0; i < count; ++i)
            rr.AddPlayer(QString(QChar('A' + i)), 101 + i, i + 1);
    }
    // Slot a won la legs against slot b, b won lb against a.
    void result(int a, int b, int la, int lb) {
        rr.SetLegs(a, b, la);
        rr.SetLegs(b, a, lb);
    }
    void rank() {
        rr.Recalculate();
        rr.UpdatePositions();
    }
    int pos(int slot) const { return rr.GetCellInt(rr.ColPos(), slot); }
    // Names from first to last position.
    QString order() const {
        QStringList names(rr.PlayerCount());
        for (int r = 1; r <= rr.Players(); ++r)
            if (rr.GetPlayerId(r) > 0 && pos(r) >= 1 && pos(r) <= names.size()) names[pos(r) - 1] = rr.GetPlayerName(r);
        return names.join(QChar(' '));
    }
};

struct RRMultiTest : KsmTestBase {
    TRoundRobinMultiRules standings;
    TRoundRobinOOPRules oop;

    void SetUp() override {
        KsmTestBase::SetUp();
        LinkRoundRobin(standings, oop);
    }
    // Players 1..n with the names P1, P2, ...
    void addPlayers(int n, bool force = false) {
        for (int i = 1; i <= n; ++i)
            standings.AddPlayer(QStringLiteral("P%1").arg(i), i, force);
    }
    void fillOrder(int n, int rounds) {
        addPlayers(n);
        oop.SetRounds(rounds);
        oop.FillOrderOfPlay();
    }
    // The matches as "left-right" ids, in row order.
    QStringList pairings() const {
        QStringList out;
        for (int r = 1; r <= oop.MatchCount(); ++r)
            out << QStringLiteral("%1-%2")
                       .arg(oop.LeftList()[r - 1].Match.FPlayerId)
                       .arg(oop.RightList()[r - 1].Match.FPlayerId);
        return out;
    }
    // Sets the result of the first match of round 1 between a and b.
    int play(int a, int b, int la, int lb, int round = 1) { return oop.SetMatchResult(a, b, round, la, lb); }
    QStringList standingIds() const {
        QStringList ids;
        for (const TMultiPlayer& p : standings.PlayersList())
            ids << QString::number(p.Player.FPlayerId);
        return ids;
    }
};
