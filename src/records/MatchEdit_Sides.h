#pragma once
// What the match editor reads of a stored match: the match as score-file
// lines (written to a working file of its own in the export folder and read
// back), and the names and ids of its sides, for the whole match and for
// one leg.

#include "data/db/KsmSql.h"

#include <QList>
#include <QPair>
#include <QVector>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryFile;

// A new, closed working score file in the export folder, removed again with
// the object; null with a message when none can be made.
std::unique_ptr<QTemporaryFile> NewEditWorkFile(QString& error);

enum class TEditLoadResult { Loaded, NotFound, Failed };

// The match's score file (nine-tag header) as lines. The working file is a
// temporary file of its own, removed again: two editors never share one.
TEditLoadResult LoadMatchScoreLines(int matchId, QStringList& lines, QString& error,
                                    const QSqlDatabase& db = SharedDb());

// The two side names of a match (left, right) from its first stored leg:
// pair names, the team entry, the county team or the player by the match's
// kind and game type.
QStringList GetMatchSideNames(int matchId, const QSqlDatabase& db = SharedDb());
// The two names of one leg: the players of that leg in a team match (by the
// play order, or for legs above 16 the players recorded for the deciding
// leg); an empty name where the order names nobody.
QStringList GetLegSideNames(int matchId, int legNo, const QSqlDatabase& db = SharedDb());
// The ids that stand for the two sides when the match is stored again: the
// team ids of team matches and of singles of game types 3 to 6, else the
// player (or pair) ids. {0, 0} without stored legs.
QPair<int, int> GetMatchSideIds(int matchId, const QSqlDatabase& db = SharedDb());
// Whether the tie-break was on in each stored leg of the match (FTieBreak
// of its rows), index 0 for leg 1.
QVector<bool> GetLegTieBreaks(int matchId, const QSqlDatabase& db = SharedDb());

// One line of the editor's match list.
struct TEditMatchRow {
    int Id = 0;
    QString Title;
    QString Result;  // "left-right" legs or sets
    QString Average; // "left-right" match averages, "0.00" for none
    QString Date;
    QString MatchType;
    QString GameType;
    int Format = 0;
    QString PlayerType;
};
// Every match, newest first, or match `matchId` alone when above 0.
QList<TEditMatchRow> LoadEditMatchList(int matchId, const QSqlDatabase& db = SharedDb());
