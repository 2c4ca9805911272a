#pragma once
// Register rows, matches and their statistics written straight into the
// tables the statistics lists read, so each test states its figures.

#include "support/KsmPlayedMatches.h"
#include "support/KsmSeeds.h"

#include "data/db/KsmSql.h"

#include <QString>

class AveragesFixture : public KsmReportMatchTest {
protected:
    int team(const QString& name, const QString& shortName) {
        return SeedTeam(db, name, shortName);
    }
    int player(const QString& name, int teamId = 0, int type = 0) {
        return SeedPlayer(db, {.Name = name, .Team = teamId, .PlayerType = type});
    }
    int match(const QString& title, int matchType = 0, int gameType = 0, int playerType = 0,
              const QString& date = QStringLiteral("2024-03-05 10:00:00"), int left = 3, int right = 2) {
        ExecSql(db,
                QStringLiteral("INSERT INTO Matchlog (Title,TheDate,Matchtype,GameType,PlayerType,LegSetL,LegSetR) "
                               "VALUES (?,?,?,?,?,?,?)"),
                {title, date, matchType, gameType, playerType, left, right});
        return lastId();
    }
    void stats(int matchId, int playerId, int points, int darts, int played = 0, int won = 0, int tons = 0,
               int tonPlus = 0, int maxs = 0, int bestShot = 0) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SingleStats (MatchId,PlayerId,Points,Deror,LegsPlayed,LegsWon,Tons,TonPlus,"
                               "Maxs,BestShot) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                {matchId, playerId, points, darts, played, won, tons, tonPlus, maxs, bestShot});
    }
    // One stored leg row of a side.
    void leg(int matchId, int playerId, int side, int legNum = 1, int matchType = 0, int gameType = 0,
             int setsWon = 0, int bestOfSets = 0, int teamId = 0) {
        ExecSql(db,
                QStringLiteral("INSERT INTO SavedLegs (FMatchId,FPlayerId,FScoreside,FLegNum,FMatchType,FGameType,"
                               "FSetsWon,FBestOfSets,FTeamId,GridText) VALUES (?,?,?,?,?,?,?,?,?,'')"),
                {matchId, playerId, side, legNum, matchType, gameType, setsWon, bestOfSets, teamId});
    }
    void out(int matchId, int playerId, int outshot, int darts, int matchType = 0) {
        ExecSql(db,
                QStringLiteral("INSERT INTO DartsOut (MatchId,PlayerId,Outshot,Deror,MatchType) VALUES (?,?,?,?,?)"),
                {matchId, playerId, outshot, darts, matchType});
    }
    void hits(int matchId, int playerId, int throws, int hit, int legNum = 1) {
        ExecSql(db,
                QStringLiteral("INSERT INTO Hits (MatchId,PlayerId,ThrowsOnDouble,Hits,Legnum) VALUES (?,?,?,?,?)"),
                {matchId, playerId, throws, hit, legNum});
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
        scripted = services.get();
        previous = ksm::setPrintServices(std::move(services));
        ksm::programPrinter().setOutputFormat(QPrinter::PdfFormat);
    }
    ~PdfPrinting() {
        ksm::programPrinter().setOutputFileName(QString());
        ksm::setPrintServices(std::move(previous));
    }
    void to(const QString& file) { ksm::programPrinter().setOutputFileName(file); }
    ksm::ScriptedPrintServices* scripted = nullptr;

private:
    std::unique_ptr<ksm::PrintServices> previous;
};
