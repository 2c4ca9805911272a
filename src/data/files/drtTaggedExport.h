#pragma once
// Tagged score export (.sce, a layout of its own that nothing reads back):
// per match the two players, the start score and date, one line per leg and
// side with the visit scores, darts and points left, and a result line:
//
//     <PLAYER1><NAME>Ann Archer</NAME><TEAM>Archers</TEAM></PLAYER1>
//     <PLAYER2><NAME>Bob Baker</NAME><TEAM>Bakers</TEAM></PLAYER2>
//     <STARTFROM>501</STARTFROM>
//     <DATESTAMP>3/5/2024 2:05:00 PM</DATESTAMP>
//     <1><SCORES>100;60;...</SCORES><DARTS>14</DARTS><POINTSLEFT>0</POINTSLEFT></1>
//     <2><SCORES>...</SCORES><DARTS>12</DARTS><POINTSLEFT>141</POINTSLEFT></2>
//     <RESULT><LEGS1>1</LEGS1><LEGS2>0</LEGS2></RESULT>
//
// Every stored row of the match takes part; a player since deleted from the
// register is named DeletedPlayerName (his team empty), so his legs and the
// stored result are written as played. When the left player changes within a match (the
// pairings of a county match), a result line closes the pairing and new
// player lines follow. Names and teams are written with "&", "<" and ">" as
// "&amp;", "&lt;" and "&gt;", so no name can break the tags. Files are
// written whole (UTF-8, CR LF) or not at all.

#include "data/db/KsmSql.h"
#include "data/files/drtScoreFile_Export.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The lines of one match; empty when it has no rows that take part. The
// match log's player lines carry the player type (withPlayerType). Throws
// DbError.
QStringList TaggedMatchLines(const QSqlDatabase& db, int matchId, bool withPlayerType);

// The "<DATESTAMP>" text of a match date: the short date with a four-digit
// year and the long time, the time left out at midnight.
QString TaggedDateText(const QDateTime& when);

// The viewer's export of one match. NoLegs leaves an existing file alone.
TScoreExportResult WriteTaggedMatch(const QSqlDatabase& db, int matchId, const QString& fileName, QString& error);
// The same; throws std::runtime_error with why no file was written, which
// the command that asked shows.
void ExportTaggedMatch(int matchId, const QString& fileName, const QSqlDatabase& db = SharedDb());

// One row of the match log's list as the export reads it.
struct TTaggedListRow {
    int MatchId = 0;        // 0 or less: no match on the row
    QString MatchTypeText;  // the list's match-type cell; "Singles" is exported
};
// The match log's export of every singles match of its list into one file
// (player lines with the player type). `progress`, when given, is called
// with the list row number before each exported match. NoLegs (no singles
// match with rows) leaves an existing file alone.
TScoreExportResult WriteTaggedSingles(const QSqlDatabase& db, const QList<TTaggedListRow>& rows,
                                      const QString& fileName, QString& error,
                                      const std::function<void(int row)>& progress = {});
// The name the match log proposes: "ksmexport" + yyyyMMddhh + ".sce".
QString TaggedSinglesFileName(const QDateTime& now);
