/*
 * Captures what the tournament window's print and export commands hand over, so that tests can
 * check it without a printer. Two program-wide hooks do this: the scripted print service and the
 * plan runner, both set in SetUp and taken out again in TearDown. The runner turns each plan's
 * grid into text in `plans`, and writtenWorkbook swaps it out for the length of one command. The
 * seeding helpers write straight into the database, so players, pairs and matches are added first
 * and their ids passed to the rows that name them.
 */
#pragma once
// A tournament window on a fresh competition database with a scripted print
// service and a recording plan runner, and helpers that store tournaments,
// register entries, Draw rows, logged matches and their legs.

#include "support/KsmDrive.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmSeeds.h"
#include "excelexport/XlsxReadBack.h"

#include "data/base/KsmGrid.h"
#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "data/objects/drtObjects_Tournament.h"
#include "platform/KsmPrintServices.h"
#include "tournament/knockout/TournamentRecords_Rules.h"
#include "tournament/knockout/store/Tournament_DbStore.h"
#include "tournament/knockout/ui/DrawSheet.h"
#include "tournament/knockout/ui/drtDraw_Knockout.h"
#include "tournament/lists/ui/DrawPrintPlan.h"
#include "tournament/ui/drtDraw.h"
#include "support/KsmRecordsRules.h"

#include <QDesktopServices>
#include <QListWidget>
#include <QMdiArea>

#include <memory>

// A plan as the runner saw it, with the texts of its grid (header row first).
struct TRecordedPlan {
    TDrawPrintPlan Plan;
    // Empty if the plan had no grid; a grid without rows still leaves its header here.
    QList<QStringList> GridRows;
};

class PrintTest : public KsmCompetitionDbTest {
protected:
    std::unique_ptr<QMdiArea> area;
    // Points at the installed service and is not owned here; don't use it after TearDown has
    // removed the service.
    ksm::ScriptedPrintServices* printer = nullptr;
    QList<TRecordedPlan> plans;

    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        area->show();
        printer = &ksm::installScriptedPrintServices();
        RecordPlans();
    }
    // Each plan handed over is recorded in `plans` instead of run.
    void RecordPlans() {
        // The lambda holds `this`, so the runner must be cleared before the fixture is gone, which
        // TearDown does first.
        SetDrawPrintRunner([this](const TDrawPrintPlan& plan) {
            TRecordedPlan r{plan, {}};
            // The grid is read to the end during the call, because the plan only points to it.
            if (plan.Grid) {
                QStringList header;
                for (int c = 0; c < plan.Grid->columnCount(); ++c)
                    header << plan.Grid->headerData(c, Qt::Horizontal).toString();
                r.GridRows << header;
                for (int row = 0; row < plan.Grid->rowCount(); ++row) {
                    QStringList cells;
                    for (int c = 0; c < plan.Grid->columnCount(); ++c)
                        cells << plan.Grid->index(row, c).data().toString();
                    r.GridRows << cells;
                }
            }
            r.Plan.Grid = nullptr;  // not valid after the call
            plans << r;
        });
    }
    void TearDown() override {
        SetDrawPrintRunner({});
        ksm::setPrintServices(nullptr);
        // The windows from newWindow are children of the area and are deleted with it, while the
        // database they work on is still open.
        area.reset();
        KsmCompetitionDbTest::TearDown();
    }
    TfrmDraw* newWindow() {
        auto* w = new TfrmDraw(area.get());
        w->show();
        return w;
    }
    int storeTournament(const QString& name, int drawType, int matchType = 0, int groups = 0, int legs = 5,
                        int sets = 0, int sessions = 1, int playerType = 0) {
        TKsmTournaments t(db);
        t.FName = name;
        t.FDescription = QStringLiteral("Stored");
        t.FDrawType = drawType;
        t.FMatchType = matchType;
        t.FPlayerType = playerType;
        // With no group count given, there is one group per 32 places and at least one: 128 places
        // give 4, while 16 give 0 and are raised to 1.
        t.FGroups = groups > 0 ? groups : std::max(1, DrawSize(drawType) / 32);
        t.FSessions = sessions;
        TRoundBestOf b;
        // All rounds get the same number of legs and sets.
        b.Legs.fill(legs);
        b.Sets.fill(sets);
        TTournamentDbStore store(db);
        return store.CreateTournament(t, BuildRoundFormats(0, drawType, 501, b), {}, {});
    }
    int addPlayer(const QString& first, const QString& last, int team = 0, int entry = 0) {
        return SeedPlayer(db, first, last, {.Team = team, .PlayerType = 0, .Entry = entry});
    }
    int addPair(int p1, int p2) {
        ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, DisplayName) VALUES (?, ?, 0, 'P')"),
                {p1, p2});
        // The highest ID is that of the pair just inserted, as long as nothing else adds pairs in
        // between.
        return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Pairs")).toInt();
    }
    // Playerpos is stored as 1 for the upper place and 0 for the lower. Without a match id the row
    // refers to no logged match.
    void addDrawRow(int tid, int matchNum, bool upper, int playerId, const QString& board = QStringLiteral("0"),
                    const QString& time = QStringLiteral("00:00"), int matchId = 0, int legs = 0) {
        ExecSql(db,
                QStringLiteral("INSERT INTO Draw (TournamentId, MatchNum, Playerpos, PlayerId, Board, BTime, MatchId, "
                               "LegsWon) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {tid, matchNum, upper ? 1 : 0, playerId, board, time, matchId, legs});
    }
    // A logged match of kind `matchtype` (0 singles, 1 pairs, 2 team).
    int addMatch(int matchtype, int gameType = 0, int playerType = 0) {
        ExecSql(db, QStringLiteral("INSERT INTO Matchlog (Title, Matchtype, PlayerType, GameType) VALUES ('M', ?, ?, ?)"),
                {matchtype, playerType, gameType});
        return ScalarSql(db, QStringLiteral("SELECT MAX(ID) FROM Matchlog")).toInt();
    }
    // One stored leg of one side.
    void addLeg(int matchId, int playerId, int legNum, int legsWon, int setsWon, int points, int darts, int left) {
        // Any test that adds a leg gives up the check of the records rules. The leg is always
        // stored as best of five, whatever the tournament's format.
        ksmtest::SkipRecordsRulesCheck("legs written with their points and darts alone, without visits or the "
                                       "statistics rows a stored match has");
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId, FPlayerId, FLegNum, FLegsWon, FSetsWon, FTotalInLeg, "
                               "FDartsUsed, FPointsLeft, FBestOfLegs) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 5)"),
                {matchId, playerId, legNum, legsWon, setsWon, points, darts, left});
    }
    // The workbook a command writes with the program's own runner in place,
    // read back through openpyxl (the recording runner back after it).
    OpenpyxlSheet writtenWorkbook(const std::function<void()>& command) {
        SetDrawPrintRunner({});
        OpenedFiles opened;
        // Files the command asks the desktop to open are passed to `opened` instead, so no
        // spreadsheet program starts. The handler points at a local object and must be unset
        // before this method returns.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        command();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        RecordPlans();
        OpenpyxlSheet none;
        // Returned unless exactly one file was opened, so a failed check can show, for instance,
        // "0 workbooks written".
        none.error = QStringLiteral("%1 workbooks written").arg(opened.files.size());
        return opened.files.size() == 1 ? ReadWithOpenpyxl(opened.files.front()) : none;
    }
    // A recorded grid (header row first) as a model to hold a sheet against.
    static void FillGrid(TKsmGridModel& grid, const QList<QStringList>& rows) {
        grid.Reset(rows.isEmpty() ? 0 : int(rows.front().size()));
        if (rows.isEmpty()) return;
        grid.SetHeaders(rows.front());
        // The first list is the header, so four lists make three rows, and list r goes into row r
        // - 1.
        grid.SetRowCount(int(rows.size()) - 1);
        for (int r = 1; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) grid.SetCell(r - 1, c, rows[r][c]);
    }
    static void open(TfrmDraw& w, const QString& name) {
        const QList<QListWidgetItem*> found = w.lstTournaments->findItems(name, Qt::MatchExactly);
        // A fatal check ends only this helper; the calling test carries on without an opened
        // tournament unless it checks for the failure itself.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        drive::DoubleClickItem(w.lstTournaments, found.first());
    }
};

// A stored colour value ($BBGGRR) as a QColor.
inline QColor Tc(quint32 c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }
