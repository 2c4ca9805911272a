#pragma once
// The two sides of a recorded team match (a county match or another team
// format whose legs carry a team-entry id), loaded from the stored legs with
// the players in playing order and their figures for the match; and the
// county match sheet written from them.

#include "data/base/drtUtils_Text.h"
#include "data/objects/drtObjects_Players.h"
#include "data/objects/drtObjects_Teams.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

// The county season a date lies in: its year, one less before 1 July.
int CountySeasonYear(const QDate& date);


class TKsmCounties {
public:
    TKsmCounties();
    ~TKsmCounties();
    TKsmCounties(const TKsmCounties&) = delete;
    TKsmCounties& operator=(const TKsmCounties&) = delete;

    std::unique_ptr<TKsmTeamData> FSide1;  // the side of the first stored leg row
    std::unique_ptr<TKsmTeamData> FSide2;  // the side of the second stored leg row
    QSqlDatabase FConnection;
    int FAverageFactor = 1;  // copied into both sides
    int FMatchId = 0;        // kept for the caller
    // "Today" for the season year of the sheet; invalid: the current date.
    QDate FToday;

    void SetConnection(const QSqlDatabase& db);
    void SetAverageFactor(int factor);
    void SetMatchId(int id) { FMatchId = id; }

    // Both sides with the players of their team-table rows.
    void LoadTeams(int matchId);
    // Both sides with their players in playing order and the players'
    // figures for the match. Each change of player takes the next slot; a
    // side stops at its 13th slot. The progress receives (slots filled,
    // leg rows of the side).
    void LoadMatch(int matchId, const TKsmProgress& progress = {});

    // Writes the county match sheet of the match. With nameFromTeams the file
    // is named from both team names, the second side's player type and
    // match number and the file-name part of `fileName`, in the folder of
    // `fileName`. Returns the file written; empty without an open
    // connection (silently) or when the file cannot be written (after an
    // error box).
    QString ExportMatchSheet(int matchId, const QString& fileName, bool nameFromTeams);

    // The sheet's lines (without line ends) for the sides as loaded.
    QStringList MatchSheetLines() const;
    // The file the sheet of the loaded sides goes to.
    QString MatchSheetFileName(const QString& fileName, bool nameFromTeams) const;

private:
    // The entry ids of side 1 and side 2; false when either is missing or 0.
    bool findSides(int matchId, int& side1, int& side2) const;
    void loadSide(TKsmTeamData& side, int entryId);
    void loadSidePlayers(TKsmTeamData& side, int matchId, const TKsmProgress& progress);
    void clearSides();
};
