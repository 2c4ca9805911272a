#pragma once
// Writing a stored match as a score file (format: drtScoreFile.h) from its
// match log row and its stored legs, and the file names given to matches
// in the export folder.

#include <QSqlDatabase>
#include <QString>

#include "data/db/KsmSql.h"

enum class TScoreFileLayout {
    A, // eight tags: GAMETYPE is the game type (viewer and match log exports)
    B  // nine tags: the match editor's layout
};

enum class TScoreExportResult {
    Written,
    NoLegs,  // the match has no stored legs: no file written, an old one left alone
    Failed   // the database or the file failed; nothing was replaced
};

// Writes the match's score file, replacing an existing one. `error` says
// why for NoLegs and Failed.
TScoreExportResult WriteMatchScoreFile(const QSqlDatabase& db, int matchId, const QString& fileName,
                                       TScoreFileLayout layout, QString& error);

// Layout A. Throws std::runtime_error with why nothing was written (no
// stored legs, the match or the file failed); the command that asked shows it.
void ExportMatchScores(int matchId, const QString& fileName, const QSqlDatabase& db = SharedDb());

// The viewer's export to a file the user picked.
class TKsmExport {
public:
    QString FFileName;
    void SetFileName(const QString& fileName) { FFileName = fileName; }
    // Layout A for the match to FFileName: false without a name, true when
    // written; throws as ExportMatchScores.
    bool ExportScores(int matchId, const QSqlDatabase& db = SharedDb());
};

// The file-name part of a match title: blanks and "&" left out, no
// separators, control characters, ".." or leading dot; empty when nothing is left.
QString MatchTitleFileStem(const QString& title);
// A file in `folder` named after a match title: blanks and "&" left out,
// no separators, control characters or "..", never empty, with `extension`
// (".sce"). The path always lies inside `folder`.
QString MatchTitleFileName(const QString& folder, const QString& title,
                           const QString& extension = QStringLiteral(".sce"));
