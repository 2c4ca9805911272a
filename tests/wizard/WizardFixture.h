#pragma once
// A competition database with a small register (players, pairs, team-of-four,
// six-nations and county entries), a stand-in for the main window and a work
// area for the wizard and the scoring windows it opens.

#include "data/base/drtUtils_Program.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "match/KmMessages.h"
#include "match/ui/drtMain.h"
#include "match/ui/drtMatchWiz.h"
#include "support/KsmCompetitionDbTest.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

class WizardMainStandIn : public ksm::MessageTarget {
public:
    QString windowClassName() const override { return QStringLiteral("TfrmMDImain"); }
    // Keeps just the message number, in order of arrival; the message itself is left unchanged for
    // the sender.
    void dispatchMessage(ksm::WindowMessage& m) override { got << m.msg; }
    QList<int> got;
};

class WizardTest : public KsmCompetitionDbTest {
protected:
    void SetUp() override {
        // The base goes first because the addTeam calls below already write to the database.
        KsmCompetitionDbTest::SetUp();
        main = std::make_unique<WizardMainStandIn>();
        MainWindowHandle = main->handle();
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        area->show();
        kent = addTeam(QStringLiteral("Kent"));
        essex = addTeam(QStringLiteral("Essex"));
        prompts().clear();
    }
    void TearDown() override {
        // subWindowList() returns a list by value, so deleting windows does not disturb the loop.
        for (QMdiSubWindow* w : area->subWindowList()) delete w;
        area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowHandle = 0;
        main.reset();
        KsmCompetitionDbTest::TearDown();
    }

    // Builds one placeholder per column, so three columns give "?,?,?"; cols and values must match
    // in length and order.
    int insert(const QString& table, const QStringList& cols, const QVariantList& values) {
        KsmQuery q(db);
        q.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, cols.join(QLatin1Char(',')), QStringList(cols.size(), QStringLiteral("?")).join(',')),
              values);
        return static_cast<int>(q.lastInsertId());
    }
    int addTeam(const QString& name, int div = 0) {
        return insert(QStringLiteral("Teams"), {"Name", "ShortName", "County", "iDiv"}, {name, name.left(3), 1, div});
    }
    // Team 0 means Kent; pass kUnlisted for a player outside the real teams.
    int addPlayer(const QString& first, const QString& last, int type = 0, int team = 0,
                  const QString& sound = {}) {
        return insert(QStringLiteral("Players"),
                      {"Name", "FirstName", "LastName", "Team", "PlayerType", "Soundfile", "Entry"},
                      {first + QLatin1Char(' ') + last, first, last, team ? team : kent, type, sound, 1});
    }
    int addPair(const QString& name, int p1, int p2, int type = 0) {
        return insert(QStringLiteral("Pairs"), {"Player1", "Player2", "PlayerType", "TeamName", "DisplayName", "TeamID"},
                      {p1, p2, type, QStringLiteral("Kent"), name, kent});
    }
    // A team of four (or five with a fifth player) of new players named after the team.
    int addFour(const QString& name, int type = 0, int players = 4) {
        QStringList cols{"PlayerType", "TeamName", "Display", "TeamID"};
        QVariantList values{type, name + QStringLiteral(" Club"), name, kent};
        for (int i = 1; i <= players; ++i) {
            cols << QStringLiteral("Player%1").arg(i);
            // The ids are appended in step with the column names: addFour("Kent A") creates "Kent
            // A P1" to "Kent A P4".
            values << addPlayer(name, QStringLiteral("P%1").arg(i), type, kUnlisted);
        }
        return insert(QStringLiteral("FourPersTeam"), cols, values);
    }
    // A county entry (team type 3) with `games` players.
    int addCounty(const QString& display, int type, int games, int div = 0, int teamType = 3, int match = 0) {
        QStringList cols{"PlayerType", "TeamName", "DisplayName", "TeamID", "Teamtype", "iDiv", "Players", "iMatch"};
        // TeamName is the first word of the display name, so "Kent Ladies" is stored under "Kent".
        QVariantList values{type, display.section(' ', 0, 0), display, kent, teamType, div, games, match};
        // Player columns stop at 13, while the Players column stores games as given.
        for (int i = 1; i <= games && i <= 13; ++i) {
            cols << QStringLiteral("Player%1").arg(i);
            values << addPlayer(display, QStringLiteral("C%1").arg(i), type, kUnlisted);
        }
        return insert(QStringLiteral("CountyTeam"), cols, values);
    }

    TfrmConfigMatch* openWizard() {
        auto* w = new TfrmConfigMatch(area.get());
        w->show();
        // Lets the events queued by show() run before the test touches the window.
        QApplication::processEvents();
        return w;
    }
    QList<TfrmMain*> scoringWindows() const {
        QList<TfrmMain*> r;
        // Wizard and scoring windows share the area, so the cast picks out one kind; the list is
        // in creation order.
        for (QMdiSubWindow* w : area->subWindowList())
            if (auto* m = dynamic_cast<TfrmMain*>(w)) r << m;
        return r;
    }
    QList<TfrmConfigMatch*> wizards() const {
        QList<TfrmConfigMatch*> r;
        for (QMdiSubWindow* w : area->subWindowList())
            if (auto* m = dynamic_cast<TfrmConfigMatch*>(w)) r << m;
        return r;
    }
    static void flush() {
        QApplication::processEvents();
        // processEvents() can leave deferred deletions pending, so they are sent explicitly; raw
        // pointers to windows closed earlier may dangle afterwards.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared before area, so it outlives the area in member destruction too.
    std::unique_ptr<WizardMainStandIn> main;
    std::unique_ptr<QMdiArea> area;
    int kent = 0, essex = 0;
    // A team id without a Teams row: its players stay out of the player lists.
    static constexpr int kUnlisted = 9999;
};
