#pragma once
// Scoring windows on a fresh competition database, with a stand-in for the
// main window that records the messages it gets.

#include "controls/THLabel.h"
#include "data/base/drtUtils_Program.h"
#include "data/db/drtDbTables.h"
#include "data/objects/drtObjects_Setup.h"
#include "match/ui/drtMain.h"
#include "support/KsmCompetitionDbTest.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

class MainStandIn : public ksm::MessageTarget {
public:
    QString windowClassName() const override { return QStringLiteral("TfrmMDImain"); }
    void dispatchMessage(ksm::WindowMessage& m) override {
        got << m.msg;
        lastLParam[m.msg] = m.lParam;
    }
    int count(int msg) const { return static_cast<int>(got.count(msg)); }
    QList<int> got;
    QHash<int, ksm::MsgParam> lastLParam;  // by message
};

class X01WindowTest : public KsmCompetitionDbTest {
protected:
    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        main = std::make_unique<MainStandIn>();
        MainWindowHandle = main->handle();
        prompts().clear();
    }
    void TearDown() override {
        for (const QPointer<TfrmMain>& w : windows) delete w.data();
        // Boards the windows left on screen (county statistics, floating board).
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("TfrmCstats")) delete top;
        windows.clear();
        MainWindowHandle = 0;
        main.reset();
        KsmCompetitionDbTest::TearDown();
    }

    TfrmMain* open(QMdiArea* area = nullptr) {
        auto* w = new TfrmMain(area);
        windows << w;
        return w;
    }

    // A creator's configuration of a best-of-`legs` leg match of two players,
    // in the order the scoring window expects, then shown.
    void configure(TfrmMain& w, const QString& left, const QString& right, int leftId, int rightId, int legs,
                   int startingSide, int matchId) {
        TKsmSetupGame setup;
        setup.SetStartScore(501);
        setup.SetGameType(gtLegMatch);
        setup.SetMatchType(mtSingles);
        setup.SetBestOfLegs(legs);
        setup.SetPlayerType(ptMen);
        w.ResetMatch();
        w.ApplyFormat(setup);
        w.strScore1->SetPlayerName(left);
        w.strScore1->PlayerId = leftId;
        w.strScore2->SetPlayerName(right);
        w.strScore2->PlayerId = rightId;
        w.Match().MatchTitle = left + QStringLiteral(" v ") + right;
        w.ShowMatchTitle();
        w.Match().ThrowingSide = msLeft;
        w.LayoutPlayerLabels();
        w.SetStartingSide(startingSide);
        w.strScore1->MatchId = matchId;
        w.strScore2->MatchId = matchId;
        w.ShowMatchFormat(MatchFormatText(*w.strScore1));
        w.show();
        QApplication::processEvents();
    }

    // Closes the window and runs its deferred deletion.
    static void closeAndFree(TfrmMain* w) {
        ASSERT_TRUE(w->close());
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Gives the window's client exactly this size.
    static void setClientSize(TfrmMain& w, QSize client) {
        const QSize frame = w.size() - w.ClientSize();
        w.resize(client + frame);
        QApplication::processEvents();
    }

    std::unique_ptr<MainStandIn> main;
    QList<QPointer<TfrmMain>> windows;
};
