#pragma once
// Whole matches of 101 played through the entry box of a scoring window on a
// fresh database with match 7.

#include "X01WindowFixture.h"

#include "data/db/KsmSql.h"
#include "data/stats/drtCheckouts.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"

#include <QLineEdit>
#include <QTest>

class X01LegEndTest : public X01WindowTest {
protected:
    void SetUp() override {
        X01WindowTest::SetUp();
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });
        ExecSql(db, QStringLiteral("INSERT INTO Matchlog (ID, Title, LegSetL, LegsetR) VALUES (7, 'A v B', 0, 0)"));
        // The two players of the match stand in the register, as every scored match's do.
        ASSERT_EQ(SeedPlayer(db, QStringLiteral("Ann"), QStringLiteral("A")), 1);
        ASSERT_EQ(SeedPlayer(db, QStringLiteral("Bob"), QStringLiteral("B")), 2);
    }
    void TearDown() override {
        SetMatchEndBoardShow({});
        X01WindowTest::TearDown();
    }

    // A match of 101 between players 1 (left, to throw first) and 2.
    TfrmMain* openMatch(TGameType type, int legs, int sets) {
        TfrmMain* w = open();
        configure(*w, QStringLiteral("Ann"), QStringLiteral("Bob"), 1, 2, legs, msLeft, 7);
        if (type == gtSetMatch) {
            TKsmSetupGame setup;
            setup.SetStartScore(101);
            setup.SetGameType(gtSetMatch);
            setup.SetMatchType(mtSingles);
            setup.SetBestOfLegs(legs);
            setup.SetBestOfSets(sets);
            setup.SetPlayerType(ptMen);
            w->ApplyFormat(setup);
        }
        for (TScoreGrid* g : {w->strScore1, w->strScore2}) g->SetGameFormat(101);
        w->SetTurn(msLeft, false);
        return w;
    }
    // Match 7 logged as the kind the test plays (the rebuild of its
    // statistics goes by the logged kind).
    void logMatchAs(TMatchType matchType, TGameType gameType) {
        ExecSql(db, QStringLiteral("UPDATE Matchlog SET Matchtype=?, GameType=? WHERE ID=7"),
                {static_cast<int>(matchType), static_cast<int>(gameType)});
    }
    static void visit(TfrmMain* w, const QString& score) {
        QTest::keyClicks(w->txtInput, score);
        QTest::keyClick(w->txtInput, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A leg the left side wins with `visits` visits (the right scoring 0).
    static void leftWinsLeg(TfrmMain* w, int visits) {
        if (w->Match().ThrowingSide == msRight) visit(w, QStringLiteral("0"));
        for (int i = 1; i < visits; ++i) {
            visit(w, QStringLiteral("20"));
            visit(w, QStringLiteral("0"));
        }
        visit(w, QString::number(101 - 20 * (visits - 1)));
    }
    // The "-" key: undoes the last entry.
    static void undoKey(TfrmMain* w) {
        QTest::keyClick(w->txtInput, Qt::Key_Minus);
        QApplication::processEvents();
    }
    // A player's SingleStats row of match 7 ("none" without one).
    QString statsRow(int player) {
        KsmQuery q(db);
        q.run(QStringLiteral("SELECT * FROM SingleStats WHERE MatchId=7 AND PlayerId=? ORDER BY ID"), {player});
        if (!q.next()) return QStringLiteral("none");
        auto v = [&q](const char* c) { return QString::number(q.asInt(QLatin1String(c))); };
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
    void stopFailing(const char* what, const char* table) {
        ExecSql(db, QStringLiteral("DROP TRIGGER fail_%1_%2").arg(QLatin1String(what), QLatin1String(table)));
    }
    int count(const QString& sql) { return KsmCompetitionDbTest::count(sql); }
    int stat(int playerId, const char* column) {
        return ScalarSql(db, QStringLiteral("SELECT %1 FROM SingleStats WHERE MatchId=7 AND PlayerId=?")
                                 .arg(QString::fromLatin1(column)),
                         {playerId}, 0)
            .toInt();
    }
    int matchlog(const char* column) {
        return ScalarSql(db, QStringLiteral("SELECT %1 FROM Matchlog WHERE ID=7").arg(QString::fromLatin1(column)))
            .toInt();
    }
};

