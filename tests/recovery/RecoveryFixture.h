#pragma once
// X01 windows of logged matches between registered players, played through
// the entry box, for the crash snapshot, the resume and the score import.

#include "X01WindowFixture.h"

#include "controls/KsmClickLabel.h"
#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Setup.h"
#include "match/ui/drtMatchStart.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"

#include <QLineEdit>
#include <QTest>

class RecoveryTest : public X01WindowTest {
protected:
    void SetUp() override {
        X01WindowTest::SetUp();
        addPlayer(1, QStringLiteral("Ann"), QStringLiteral("Lee"));
        addPlayer(2, QStringLiteral("Bob"), QStringLiteral("Ray"));
        ExecSql(db, QStringLiteral("INSERT INTO Matchlog (ID, Title, LegSetL, LegsetR) VALUES (7, 'Stored title', 0, 0)"));
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [this](TfrmNumDarts& d) {
            ++dartsDialogs;
            d.Choose(3);
        });
    }
    void addPlayer(int id, const QString& first, const QString& last) {
        SeedPlayer(db, first, last, {.Id = id, .Team = 1, .PlayerType = 0});
    }
    // A best-of-`legs` 501 match of players 1 and 2, match 7.
    TfrmMain* openMatch(int legs, int startingSide) {
        TfrmMain* w = open();
        configure(*w, QStringLiteral("Ann Lee"), QStringLiteral("Bob Ray"), 1, 2, legs, startingSide, 7);
        return w;
    }
    static void visit(TfrmMain* w, int score) {
        QTest::keyClicks(w->txtInput, QString::number(score));
        QTest::keyClick(w->txtInput, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A set-up started as the wizard starts it, the left side throwing first.
    TfrmMain* start(const TKsmSetupGame& setup) {
        prompts().answerButton(0);  // "Left side"
        TfrmMain* w = StartX01Match(nullptr, setup);
        windows << w;
        QApplication::processEvents();
        return w;
    }
    // A new window rebuilt from a match's restore row, as the resume opens it.
    TfrmMain* resumed(int matchId = 7) {
        TfrmMain* w = open();
        w->stPanels[2]->clear();
        w->RestoreMatch(matchId);
        w->LayoutPlayerLabels();
        w->show();
        QApplication::processEvents();
        return w;
    }
    int scalar(const QString& sql, std::initializer_list<QVariant> values = {}) {
        return ScalarSql(db, sql, values, 0).toInt();
    }
    int dartsDialogs = 0;
};
