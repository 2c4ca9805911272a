/*
 * Fills the tables behind the statistics lists and works out the career list a second way, so that
 * a list under test can be compared with it. Tests create a team, then its players, then matches,
 * and pass the returned ids on to the rows for statistics, legs, checkouts and doubles.
 * CareerOfOneStatement reads those rows back into a grid, and GridCells turns a grid into plain
 * strings for the comparison. PdfPrinting stands apart from the data: it swaps the print services
 * and the printer's output for as long as it lives.
 */
#pragma once
// Register rows, matches and their statistics written straight into the
// tables the statistics lists read, so each test states its figures.

#include "support/KsmGridReferenceSort.h"
#include "support/KsmPlayedMatches.h"
#include "support/KsmRecordsRules.h"
#include "support/KsmSeeds.h"

#include "data/db/KsmSql.h"
#include "data/stats/drtAverages.h"
#include "records/Averages_DbStore.h"

#include <QString>

#include <QStringList>
#include <string>
#include <vector>

// Every row of a grid as its cells read, joined, for comparing two lists.
inline std::vector<std::string> GridCells(const TKsmGridModel& g) {
    // Compares what a reader would see, not the stored values, so a number and its formatted text
    // count as equal when they read alike. A grid without rows gives an empty list.
    std::vector<std::string> rows;
    for (int r = 0; r < g.RowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.ColumnCount(); ++c) cells << g.Text(r, c);
        rows.push_back(cells.join(QLatin1Char('|')).toStdString());
    }
    return rows;
}

class AveragesFixture : public KsmReportMatchTest {
protected:
    // Returns the id that player takes as its team.
    int team(const QString& name, const QString& shortName) {
        return SeedTeam(db, name, shortName);
    }
    // A player left at team 0 can have statistics, but CareerOfOneStatement leaves out anyone
    // whose team has no row in Teams.
    int player(const QString& name, int teamId = 0, int type = 0) {
        return SeedPlayer(db, {.Name = name, .Team = teamId, .PlayerType = type});
    }
    int match(const QString& title, int matchType = 0, int gameType = 0, int playerType = 0,
              const QString& date = QStringLiteral("2024-03-05 10:00:00"), int left = 3, int right = 2) {
        ExecSql(db,
                QStringLiteral("INSERT INTO Matchlog (Title,TheDate,Matchtype,GameType,PlayerType,LegSetL,LegSetR) "
                               "VALUES (?,?,?,?,?,?,?)"),
                {title, date, matchType, gameType, playerType, left, right});
        // Has to be read straight after the insert, since the next inserted row would change it.
        return lastId();
    }
    // The figures a list reads, stated row by row apart from any legs: no
    // road stores them so, and the test says so to the records' rules.
    void stats(int matchId, int playerId, int points, int darts, int played = 0, int won = 0, int tons = 0,
               int tonPlus = 0, int maxs = 0, int bestShot = 0) {
        // Announced ahead of the insert, for the statistics do not follow from any stored legs.
        ksmtest::SkipRecordsRulesCheck("statistics rows written apart from the legs, so that each test states the "
                                       "figures a list reads");
        ExecSql(db,
                QStringLiteral("INSERT INTO SingleStats (MatchId,PlayerId,Points,Deror,LegsPlayed,LegsWon,Tons,TonPlus,"
                               "Maxs,BestShot) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                {matchId, playerId, points, darts, played, won, tons, tonPlus, maxs, bestShot});
    }
    // One stored leg row of a side.
    void leg(int matchId, int playerId, int side, int legNum = 1, int matchType = 0, int gameType = 0,
             int setsWon = 0, int bestOfSets = 0, int teamId = 0) {
        ksmtest::SkipRecordsRulesCheck("legs without visits or results, for the players and kinds of match a list "
                                       "reads from them");
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId,FPlayerId,FScoreside,FLegNum,FMatchType,FGameType,"
                               "FSetsWon,FBestOfSets,FTeamId,GridText) VALUES (?,?,?,?,?,?,?,?,?,'')"),
                {matchId, playerId, side, legNum, matchType, gameType, setsWon, bestOfSets, teamId});
    }
    // The darts of a checkout count towards the best leg in CareerOfOneStatement only when above 0
    // and when the match type is 0, 2 or 3.
    void out(int matchId, int playerId, int outshot, int darts, int matchType = 0) {
        ksmtest::SkipRecordsRulesCheck("checkout rows written apart from the legs, so that each test states the "
                                       "checkouts a list reads");
        ExecSql(db,
                QStringLiteral("INSERT INTO DartsOut (MatchId,PlayerId,Outshot,Deror,MatchType) VALUES (?,?,?,?,?)"),
                {matchId, playerId, outshot, darts, matchType});
    }
    // Several rows for one player are allowed; the career list adds up throws and hits over all of
    // them.
    void hits(int matchId, int playerId, int throws, int hit, int legNum = 1) {
        ExecSql(db,
                QStringLiteral("INSERT INTO Hits (MatchId,PlayerId,ThrowsOnDouble,Hits,Legnum) VALUES (?,?,?,?,?)"),
                {matchId, playerId, throws, hit, legNum});
    }

    // The career list as one grouped statement gives it, in the order of
    // the grid's sort by the list's keys (stated pair by pair) and numbered.
    void CareerOfOneStatement(int categoryLine, bool threeDart, bool byTeam, TKsmGridModel& grid) {
        grid.Reset(cacColumnCount);
        const bool filtered = categoryLine >= 1 && categoryLine <= 4;
        KsmQuery q(db);
        // Each table is grouped down to one row per player before the joins. Joined row by row,
        // two statistics rows and three doubles rows would make six, and the points would count
        // three times. The left joins keep players who have no checkouts or doubles. The condition
        // 1=1 lets the optional filter follow as a plain AND.
        q.prepare(QStringLiteral(
                      "SELECT S.PlayerId,P.Name,T.Shortname,S.Points,S.Deror,S.LegsPlayed,S.LegsWon,S.Tons,"
                      "S.TonPlus,S.Maxs,S.BestShot,D.BestLeg,H.Throws,H.Hit "
                      "FROM (SELECT PlayerId,SUM(Points) AS Points,SUM(Deror) AS Deror,"
                      "SUM(LegsPlayed) AS LegsPlayed,SUM(LegsWon) AS LegsWon,SUM(Tons) AS Tons,"
                      "SUM(TonPlus) AS TonPlus,SUM(Maxs) AS Maxs,MAX(BestShot) AS BestShot FROM SingleStats "
                      "WHERE Deror>0 AND Points>0 GROUP BY PlayerId) AS S "
                      "INNER JOIN Players AS P ON S.PlayerId=P.ID INNER JOIN Teams AS T ON P.Team=T.ID "
                      "LEFT JOIN (SELECT PlayerId,MIN(Deror) AS BestLeg FROM DartsOut "
                      "WHERE Deror>0 AND MatchType IN (0,2,3) GROUP BY PlayerId) AS D ON D.PlayerId=S.PlayerId "
                      "LEFT JOIN (SELECT PlayerId,SUM(ThrowsOnDouble) AS Throws,SUM(Hits) AS Hit FROM Hits "
                      "GROUP BY PlayerId) AS H ON H.PlayerId=S.PlayerId WHERE 1=1") +
                  (filtered ? QStringLiteral(" AND P.PlayerType=?") : QString()) +
                  QStringLiteral(" ORDER BY S.PlayerId"));
        if (filtered) q.bind(categoryLine - 1);
        q.exec();
        const int factor = threeDart ? 3 : 1;
        while (q.next()) {
            // A player without a counted checkout gets an empty cell, not a 0 that would read as a
            // leg of no darts.
            const QVariant best = q.isNull(QStringLiteral("BestLeg")) ? QVariant(QString())
                                                                       : QVariant(q.asInt(QStringLiteral("BestLeg")));
            // The cells must follow the order of the grid's column constants. The first stays
            // empty until the rows are numbered at the end.
            grid.AppendRow({QVariant(), q.asString(QStringLiteral("Name")), q.asString(QStringLiteral("Shortname")),
                            AverageOf(q.asInt64(QStringLiteral("Points")), q.asInt64(QStringLiteral("Deror")), factor),
                            best, q.asInt(QStringLiteral("BestShot")), q.asInt(QStringLiteral("LegsPlayed")),
                            q.asInt(QStringLiteral("LegsWon")), q.asInt(QStringLiteral("Tons")),
                            q.asInt(QStringLiteral("TonPlus")), q.asInt(QStringLiteral("Maxs")),
                            DoublesPercent(q.asInt64(QStringLiteral("Throws")), q.asInt64(QStringLiteral("Hit"))),
                            q.asInt(QStringLiteral("PlayerId"))});
        }
        QList<TKsmSortKey> keys;
        // The team key goes in first, so the average only ranks players within the same team.
        if (byTeam) keys << TKsmSortKey{cacTeam, true};
        keys << TKsmSortKey{cacAve, false};
        // The sort works on the numeric averages. Equal keys meet in PlayerId order, because the
        // statement delivers the rows that way.
        const std::vector<int> order = ksmtest::ReferenceOrder(ksmtest::GridKeys(grid, keys));
        // The order refers to row positions in the unsorted grid, so all rows are copied out
        // before the grid is cleared.
        std::vector<QVariantList> rows;
        for (const int r : order) {
            QVariantList cells;
            for (int c = 0; c < cacColumnCount; ++c) cells << grid.Cell(r, c);
            rows.push_back(cells);
        }
        grid.ClearRows();
        for (const QVariantList& cells : rows) grid.AppendRow(cells);
        for (int r = 0; r < grid.RowCount(); ++r) {
            // Formatted only after sorting: as text, 9.50 would rank above 10.00.
            grid.SetCell(r, cacAve, AverageText(grid.Cell(r, cacAve).toDouble()));
            grid.SetCell(r, cacHit, AverageText(grid.Cell(r, cacHit).toDouble()));
        }
        // Numbered last, so the numbers follow the final order and not the order of the query.
        grid.NumberColumn(cacNo);
    }
};

#include "platform/KsmPrintServices.h"
#include "platform/ui/KsmDesktopPrintServices.h"

#include <QFileInfo>
#include <QPrinter>
#include <memory>

// Print dialogs answered by script and the program's printer writing a PDF
// file, for the life of the object.
class PdfPrinting {
public:
    PdfPrinting() {
        auto services = std::make_unique<ksm::ScriptedPrintServices>();
        // Taken before the move, which leaves the local pointer empty.
        scripted = services.get();
        // The services in use until now are kept, so that the destructor can put them back.
        previous = ksm::setPrintServices(std::move(services));
        ksm::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    }
    ~PdfPrinting() {
        // The printer is shared by the whole program, so the file name must not outlast this
        // object.
        ksm::programPrinter().setOutputFileName(QString());
        ksm::setPrintServices(std::move(previous));
    }
    // Call before printing; the name holds for later jobs until the next call or the end of the
    // object.
    void to(const QString& file) { ksm::programPrinter().setOutputFileName(file); }
    // Not owned here: the installed services own it, so it must not be used once they have been
    // replaced.
    ksm::ScriptedPrintServices* scripted = nullptr;

private:
    std::unique_ptr<ksm::PrintServices> previous;
};
