/*
 * Exports one stored match as a score file and makes file names out of match titles.
 * WriteMatchScoreFile collects every line from the database before it touches the file, so a
 * failed read leaves an existing file alone. ExportMatchScores fixes layout A and turns any result
 * but a written file into an exception, and TKsmExport adds a remembered file name on top.
 */
#include "data/files/drtScoreFile_Export.h"

#include "data/base/drtUtils_Text.h"
#include "data/files/drtScoreFile.h"
#include "data/objects/drtObjects_Match.h"
#include "data/stats/drtSavedLegs.h"

#include <QDir>
#include <exception>
#include <stdexcept>

TScoreExportResult WriteMatchScoreFile(const QSqlDatabase& db, int matchId, const QString& fileName,
                                       TScoreFileLayout layout, QString& error) {
    QStringList lines;
    try {
        const QList<TBackupRec> rows = SavedLegsOfMatch(db, matchId);
        if (rows.isEmpty()) {
            error = QStringLiteral("The match has no stored legs: nothing was exported.");
            return TScoreExportResult::NoLegs;
        }
        TKsmMatchlog log(db);
        log.Load(matchId, false);
        // The format is that of the first stored leg's left side.
        const TBackupRec& first = rows.first();
        // The header has two sources: legs, sets, the starter and the set flag come from the first
        // stored row, all the rest from the match log.
        TScoreFileHeader h;
        h.BestOfLegs = first.FBestOfLegs;
        h.BestOfSets = first.FBestOfSets;
        h.LeftStarted = first.FStartedMatch;
        h.SetActive = first.FIsSetActive;
        h.Date = log.FTheDate;
        h.GameType = log.FGameType;
        h.MatchType = log.FMatchType;
        h.PlayerType = log.FPlayerType;
        h.StartFrom = log.FLegFormat;
        lines << (layout == TScoreFileLayout::A ? ScoreFileHeaderA(h) : ScoreFileHeaderB(h));
        // Lines keep the order of the rows. ParseScoreFile reads them in pairs, so the two sides
        // of a leg must be neighbours in that order.
        for (const TBackupRec& r : rows)
            lines << ScoreFileLegLine(r.FScoreside == ssLeft, r.GridText, r.FPointsLeft == 0, r.FDartsUsed);
    } catch (const std::exception& e) {
        error = QStringLiteral("The match could not be read. %1").arg(QString::fromUtf8(e.what()));
        return TScoreExportResult::Failed;
    }
    return WriteScoreFile(fileName, lines, error) ? TScoreExportResult::Written : TScoreExportResult::Failed;
}

void ExportMatchScores(int matchId, const QString& fileName, const QSqlDatabase& db) {
    QString error;
    if (WriteMatchScoreFile(db, matchId, fileName, TScoreFileLayout::A, error) != TScoreExportResult::Written)
        throw std::runtime_error(error.toStdString());
}

bool TKsmExport::ExportScores(int matchId, const QSqlDatabase& db) {
    if (FFileName.isEmpty()) return false;
    ExportMatchScores(matchId, FFileName, db);
    return true;
}

QString MatchTitleFileStem(const QString& title) {
    QString name = SafeFileNamePart(title);
    // Blanks and "&" go before the dots are handled, since removing them can bring dots together:
    // "a. .b" becomes "a..b" and then "a.b". The collapse repeats because one pass turns "...."
    // into "..".
    name.remove(QLatin1Char(' '));
    name.remove(QLatin1Char('&'));
    // No "..", and no leading dot that would hide the file.
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("."));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name;
}

QString MatchTitleFileName(const QString& folder, const QString& title, const QString& extension) {
    QString name = MatchTitleFileStem(title);
    if (name.isEmpty()) name = QStringLiteral("match");
    // filePath returns an absolute name as it is, without the folder, so the stem must stay free
    // of separators.
    return QDir(folder).filePath(name + extension);
}
