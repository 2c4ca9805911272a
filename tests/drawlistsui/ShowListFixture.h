#pragma once
// The player list window on a fresh competition database: a tournament with
// its round formats, register players, Draw rows, a scripted print dialog
// and a card sink that keeps every card job instead of printing it.

#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"

#include "controls/KsmGridView.h"
#include "platform/KsmPrintServices.h"
#include "platform/KsmScriptedPrompter.h"
#include "tournament/lists/store/DrawPlayerList_DbStore.h"
#include "tournament/lists/ui/DrawListCards_Print.h"
#include "tournament/lists/ui/drtShowp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolButton>

#include <memory>
#include <vector>

class ShowListTest : public KsmCompetitionDbTest {
protected:
    std::unique_ptr<QMdiArea> area;
    std::vector<TCardJob> jobs;
    ksm::ScriptedPrintServices* printing = nullptr;
    int team = 0;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 800);
        area->show();
        printing = &ksm::installScriptedPrintServices();
        SetCardSink([this](const TCardJob& job) { jobs.push_back(job); });
        team = SeedTeam(db, {.Name = "England", .Shortname = "ENG", .County = 0});
    }
    void TearDown() override {
        SetCardSink({});
        // Each "Pages" dialog offered the list's page count.
        QList<int> offered;
        for (const ksm::PageRangeRequest& r : printing->pageRequests()) offered << r.pages;
        EXPECT_EQ(offered, expectedPages);
        area.reset();
        KsmCompetitionDbTest::TearDown();
    }
    // A tournament of `drawType` with a best-of-3 first round and best-of-5
    // later rounds.
    int tournament(int drawType, int groups = 1, int sessions = 1, int matchType = 0) {
        const int tid = insert("INSERT INTO Tournament (Name, Description, Playertype, MatchType, DrawType, Groups, "
                               "Sessions) VALUES ('Open', 'Men', 0, ?, ?, ?, ?)",
                               {matchType, drawType, groups, sessions});
        const int firstRound = DrawSize(drawType) / 2;
        insert("INSERT INTO Tourformat (TournamentId, FormatFrom, FormatTo, BestOfLegs, BestOfSets) VALUES "
               "(?, 1, ?, 3, 0), (?, ?, ?, 5, 0)",
               {tid, firstRound, tid, firstRound + 1, DrawSize(drawType) - 1});
        return tid;
    }
    int player(const QString& first, const QString& last, int entry = 0, bool paid = false, int teamId = -1) {
        return SeedPlayer(db, first, last,
                          {.Team = teamId < 0 ? team : teamId, .PlayerType = 0, .Entry = entry, .Paid = paid ? 1 : 0});
    }
    void drawRow(int tid, int matchNum, bool upper, int playerId, const QString& board = "0",
                 const QString& time = "00:00") {
        insert("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, Board, BTime) VALUES (?, ?, ?, ?, ?, ?)",
               {tid, matchNum, upper ? 1 : 0, playerId, board, time});
    }
    // A first-round match of two new players.
    void match(int tid, int matchNum, const QString& upper, const QString& lower, const QString& board = "1",
               const QString& time = "19:00") {
        drawRow(tid, matchNum, true, player(upper, "Up"), board, time);
        drawRow(tid, matchNum, false, player(lower, "Low"), board, time);
    }
    TfrmShowp* openList(int tid, TDrawType drawType, int groups = 1, int sessions = 1) {
        auto* w = new TfrmShowp(area.get());
        w->SetMatchesPerGroup(DrawSize(drawType) / groups / 2);
        w->setWindowTitle(QStringLiteral("Open - Men"));
        w->show();
        w->OpenList(tid, sessions, groups, drawType, QStringLiteral("Open"));
        return w;
    }
    QList<int> starts(int tid, int matchNum) {
        QList<int> out;
        KsmQuery q(db);
        q.run("SELECT Start FROM Draw WHERE TournamentId=? AND MatchNum=? ORDER BY Playerpos DESC", {tid, matchNum});
        while (q.next()) out << q.value(0).toInt();
        return out;
    }
    // A missing row reads -1, told apart from a stored 0.
    int count(const char* sql, const QVariantList& values = {}) {
        return scalar(QString::fromUtf8(sql), values, -1).toInt();
    }
    // The next "Pages" dialog answers from..to; TearDown checks that it offered `pages`.
    QList<int> expectedPages;
    void answerPages(int pages, int from, int to) {
        expectedPages << pages;
        printing->answerPages(from, to);
    }
};
