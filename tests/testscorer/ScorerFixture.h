#pragma once
// Test scorers on a fresh competition database, configured as match start
// configures them, with a stand-in for the main window that records the
// messages it gets.

#include "controls/cmpKsmLabel.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "match/ui/drtScore.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmDialogScript.h"
#include "support/KsmSeeds.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

class ScorerMainStandIn : public ksm::MessageTarget {
public:
    QString windowClassName() const override { return QStringLiteral("TfrmMDImain"); }
    void dispatchMessage(ksm::WindowMessage& m) override {
        got << m.msg;
        lastLParam[m.msg] = m.lParam;
    }
    QList<int> got;
    QHash<int, ksm::MsgParam> lastLParam;
};

class ScorerTest : public KsmCompetitionDbTest {
protected:
    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        main = std::make_unique<ScorerMainStandIn>();
        MainWindowHandle = main->handle();
        prompts().clear();
        AnswerEveryDialog<TfrmNumDarts>(prompts(), [](TfrmNumDarts& d) { d.Choose(3); });
    }
    void TearDown() override {
        for (const QPointer<TfrmScore>& w : windows) delete w.data();
        windows.clear();
        MainWindowHandle = 0;
        main.reset();
        KsmCompetitionDbTest::TearDown();
    }

    void addPlayer(int id, const QString& first, const QString& last) {
        SeedPlayer(db, first, last, {.Id = id, .PlayerType = 0});
    }

    // A singles match of Ann (1) and Bob (2) from `start`: best of `legs`
    // legs, or with `sets` above 0 a set match of that many sets; the left
    // side starts.
    TfrmScore* openMatch(int start = 501, int legs = 5, int sets = 0, int matchId = 7) {
        auto* w = new TfrmScore(nullptr);
        windows << w;
        w->ResetMatch();
        for (TScoreGrid* g : {w->sc1, w->sc2}) {
            g->SetGameFormat(start);
            g->GameType = sets > 0 ? gtSetMatch : gtLegMatch;
            g->MatchType = mtSingles;
            g->SetActive = sets > 0;
            g->BestOfLegs = legs;
            g->BestOfSets = sets;
            g->MatchId = matchId;
        }
        w->ShowLegsOrSets(sets > 0);
        w->sc1->SetPlayerName(QStringLiteral("A.ANN"));
        w->sc1->PlayerId = 1;
        w->sc2->SetPlayerName(QStringLiteral("B.BOB"));
        w->sc2->PlayerId = 2;
        w->txtPlayer1->SetCaption(QStringLiteral("A.ANN"));
        w->txtPlayer2->SetCaption(QStringLiteral("B.BOB"));
        w->sc1->StartedMatch = true;
        w->ApplyStartingSide();
        w->sc1->UpdateLabels();
        w->sc2->UpdateLabels();
        w->show();
        QApplication::processEvents();
        return w;
    }

    // Types the text into the entry box and presses Return.
    static void visit(TfrmScore* w, const QString& score) {
        QTest::keyClicks(w->txtInput, score);
        QTest::keyClick(w->txtInput, Qt::Key_Return);
        QApplication::processEvents();
    }
    static void visits(TfrmScore* w, const QStringList& scores) {
        for (const QString& s : scores) visit(w, s);
    }
    static void key(TfrmScore* w, int k) {
        QTest::keyClick(w->txtInput, static_cast<Qt::Key>(k));
        QApplication::processEvents();
    }

    // Gives the window's client exactly this size.
    static void setClientSize(TfrmScore& w, QSize client) {
        const QSize frame = w.size() - w.ClientSize();
        w.resize(client + frame);
        QApplication::processEvents();
    }

    int stat(int playerId, const char* column) {
        return ScalarSql(db, QStringLiteral("SELECT %1 FROM SingleStats WHERE MatchId=7 AND PlayerId=?")
                                 .arg(QString::fromLatin1(column)),
                         {playerId}, 0)
            .toInt();
    }

    std::unique_ptr<ScorerMainStandIn> main;
    QList<QPointer<TfrmScore>> windows;
};
