/*
 * Reads a stored match for the editor. The score lines come from exporting the match to a
 * temporary file and reading that back, so the editor sees the same layout as in a score file.
 * Side names and ids come from the saved leg rows, where the match type and game type of the match
 * log decide whether a row's player id or team id counts and which kind of record it points to.
 * The match list is read from the log table first and completed with averages afterwards.
 */
#include "records/MatchEdit_Sides.h"

#include "data/base/drtUtils_Constants.h"
#include "data/db/drtDb.h"
#include "data/files/drtScoreFile.h"
#include "data/files/drtScoreFile_Export.h"
#include "data/objects/drtLists.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtObjects_Teams.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtSavedLegs.h"
#include "data/objects/drtRecordedPlayers.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <array>

// The result reaches up to the highest leg number stored, and a leg without rows stays false: rows
// for legs 1 and 3 with the tie-break on in leg 3 give false, false, true.
QVector<bool> GetLegTieBreaks(int matchId, const QSqlDatabase& db) {
    QVector<bool> legs;
    for (const TBackupRec& r : SavedLegsOfMatch(db, matchId)) {
        // A leg number below 1 would give a negative index further down.
        if (r.FLegNum < 1) continue;
        if (legs.size() < r.FLegNum) legs.resize(r.FLegNum, false);
        // Both sides' grids share the state: either row says it.
        if (r.FTieBreak) legs[r.FLegNum - 1] = true;
    }
    return legs;
}

namespace {

QString playerName(int id, const QSqlDatabase& db) {
    if (id <= 0) return {};
    TKsmPlayer p;
    p.SetConnection(db);
    // The outcome of the load is handed on together with the id, so RecordedPlayerName also
    // decides the text for a player that was not found.
    const bool found = p.LoadById(id, 0, true);
    return RecordedPlayerName(id, found, p.FName);
}

QString pairName(int id, const QSqlDatabase& db) {
    TKsmPairs p;
    p.SetConnection(db);
    return p.Load(id) ? p.NamesText(1) : QString();
}

QString teamEntryName(int id, const QSqlDatabase& db) {
    TKsmTeamData t;
    t.SetConnection(db);
    t.Load(id, ttFourPersTeam, false);
    return t.FTeam.FDisplayName;
}

// Player n (from 1) of a team entry; empty for 0 or a place not filled.
QString entryPlayerName(const TKsmTeamData& entry, int n) {
    // Places in the play order count from 1, GetPlayer counts from 0.
    const TKsmPlayer* p = n >= 1 ? entry.GetPlayer(n - 1) : nullptr;
    return p ? p->FName : QString();
}

// Game type 4 is left out on purpose of the callers' branches: GetMatchSideNames names its sides
// by team entry, although GetMatchSideIds uses team ids for all of 3 to 6.
bool countySingles(int gameType) {
    return gameType == 3 || gameType == 5 || gameType == 6;
}

// The match log row of the match (kind and game type).
TKsmMatchlog logOf(int matchId, const QSqlDatabase& db) {
    TKsmMatchlog log(db);
    log.Load(matchId, false);
    return log;
}

} // namespace

// The caller owns the file through the returned pointer and must keep the object for as long as
// the path is used, since destroying it deletes the file.
std::unique_ptr<QTemporaryFile> NewEditWorkFile(QString& error) {
    QString folder;
    if (!ExportFolder(folder)) {
        error = QStringLiteral("The export folder cannot be created.");
        return nullptr;
    }
    auto work = std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("edit-XXXXXX.sce")));
    // The unique name in place of the X characters exists only once open() has succeeded, so
    // fileName() is of use only after this.
    if (!work->open()) {
        error = QStringLiteral("Cannot create a working file in \"%1\". %2").arg(folder, work->errorString());
        return nullptr;
    }
    work->close();
    return work;
}

// `error` is filled only for Failed; NotFound means that the match has no legs to export, and the
// caller has to word that itself. `lines` is empty unless the result is Loaded.
TEditLoadResult LoadMatchScoreLines(int matchId, QStringList& lines, QString& error, const QSqlDatabase& db) {
    lines.clear();
    const std::unique_ptr<QTemporaryFile> work = NewEditWorkFile(error);
    if (!work) return TEditLoadResult::Failed;
    const QString path = work->fileName();
    QString why;
    switch (WriteMatchScoreFile(db, matchId, path, TScoreFileLayout::B, why)) {
    case TScoreExportResult::NoLegs:
        return TEditLoadResult::NotFound;
    case TScoreExportResult::Failed:
        error = why;
        return TEditLoadResult::Failed;
    case TScoreExportResult::Written:
        break;
    }
    TKsmFileStream f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read the working file \"%1\". %2").arg(path, f.errorString());
        return TEditLoadResult::Failed;
    }
    // The two-character break stands first in the pattern; otherwise "\r\n" would count as two
    // breaks and put an empty line after each real one.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    lines = f.ReadText().split(lineBreak);
    // A final line break leaves an empty last item after the split, which SplitLegLines would take
    // for a leg of the right side.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return TEditLoadResult::Loaded;
}

// The result has two entries in every case, and a side without a stored row keeps an empty name.
// The match type is tested before the game type, so the game type matters only when the match type
// is neither 1 nor 2.
QStringList GetMatchSideNames(int matchId, const QSqlDatabase& db) {
    const QList<TBackupRec> rows = FirstLegSides(db, matchId);
    const TKsmMatchlog log = logOf(matchId, db);
    QStringList names{QString(), QString()};
    for (int i = 0; i < 2 && i < rows.size(); ++i) {
        const TBackupRec& r = rows.at(i);
        QString& name = names[i];
        if (log.FMatchType == 1)
            name = pairName(r.FPlayerId, db);
        else if (log.FMatchType == 2)
            name = teamEntryName(r.FPlayerId, db);
        else if (countySingles(log.FGameType))
            name = GetCountyTeamName(r.FTeamId);
        else if (log.FGameType == 4)
            name = teamEntryName(r.FTeamId, db);
        else
            name = playerName(r.FPlayerId, db);
    }
    return names;
}

QStringList GetLegSideNames(int matchId, int legNo, const QSqlDatabase& db) {
    QList<TBackupRec> rows;
    // Keeping only rows of this very leg makes rows 0 and 1 below its two sides.
    for (const TBackupRec& r : SavedLegsOfMatch(db, matchId, legNo))
        if (r.FLegNum == legNo) rows << r;
    QStringList names{QString(), QString()};
    if (rows.isEmpty()) return names;
    const TKsmMatchlog log = logOf(matchId, db);
    if (log.FMatchType == 2) {
        TKsmTeamOrder order(db);
        // Above leg 16 the order object is filled from the match log and its two numbers are
        // player ids. In the other branch the same fields hold places within a team entry, so the
        // two must not be looked up the same way.
        if (legNo > 16 && rows.first().FGameType != gtSixNations) {
            // The deciding leg's players are recorded by their ids.
            order.LoadFromMatchLog(matchId);
            return {playerName(order.FPlayer1No, db), playerName(order.FPlayer2No, db)};
        }
        std::array<TKsmTeamData, 2> entries;
        for (int i = 0; i < 2 && i < rows.size(); ++i) {
            entries[i].SetConnection(db);
            entries[i].Load(rows.at(i).FTeamId, ttFourPersTeam, true);
        }
        const bool nations = rows.first().FGameType == gtSixNations;
        // The entries have to be loaded before this call, because the play order depends on the
        // player type, taken here from the first side's entry for both sides.
        order.LoadPlayOrder(legNo, entries[0].FPlayerType,
                            nations ? TKsmTeamOrder::SixNationsOrder : TKsmTeamOrder::TeamOfFourOrder);
        return {entryPlayerName(entries[0], order.FPlayer1No), entryPlayerName(entries[1], order.FPlayer2No)};
    }
    for (int i = 0; i < 2 && i < rows.size(); ++i)
        names[i] =
            log.FMatchType == 1 ? pairName(rows.at(i).FPlayerId, db) : playerName(rows.at(i).FPlayerId, db);
    return names;
}

// Both sides must have a stored row, otherwise the pair is {0, 0}. Match type 0 with game type 5
// gives team ids and with game type 1 player ids, while match type 1 gives pair ids whatever the
// game type.
QPair<int, int> GetMatchSideIds(int matchId, const QSqlDatabase& db) {
    const QList<TBackupRec> rows = FirstLegSides(db, matchId);
    if (rows.size() < 2) return {0, 0};
    const TKsmMatchlog log = logOf(matchId, db);
    const bool byTeam =
        log.FMatchType == 2 || (log.FMatchType == 0 && log.FGameType >= 3 && log.FGameType <= 6);
    auto id = [&](const TBackupRec& r) {
        return byTeam ? static_cast<int>(r.FTeamId) : static_cast<int>(r.FPlayerId);
    };
    return {id(rows.at(0)), id(rows.at(1))};
}

namespace {

// An index outside the list, such as the -1 used as a default in LoadEditMatchList, gives an empty
// text instead of a failed access.
QString nameAt(const QStringList& names, int i) {
    return i >= 0 && i < names.size() ? names.at(i) : QString();
}

// The zero is built with the locale's decimal sign, so it reads "0,00" where a comma is usual.
QString averageOrZero(const QString& a) {
    return a.isEmpty() ? QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("00") : a;
}

} // namespace

QList<TEditMatchRow> LoadEditMatchList(int matchId, const QSqlDatabase& db) {
    QList<TEditMatchRow> rows;
    KsmQuery q(db);
    // Matches of the same date are ordered by the higher ID first, which keeps the order of the
    // list definite.
    if (matchId < 1)
        q.run(QStringLiteral("SELECT * FROM Matchlog ORDER BY TheDate DESC, ID DESC"));
    else
        q.run(QStringLiteral("SELECT * FROM Matchlog WHERE ID = ?"), {matchId});
    while (q.next()) {
        TEditMatchRow r;
        r.Id = q.asInt(QStringLiteral("ID"));
        r.Title = q.asString(QStringLiteral("Title"));
        r.Result = QStringLiteral("%1-%2")
                       .arg(q.asInt(QStringLiteral("LegSetL")))
                       .arg(q.asInt(QStringLiteral("LegsetR")));
        r.Date = q.asString(QStringLiteral("TheDate"));
        r.MatchType =
            nameAt(GameTypeMatchNames, ScoreFileCompetition(q.asInt(QStringLiteral("Matchtype"), -1),
                                                            q.asInt(QStringLiteral("GameType"), -1)));
        r.GameType = nameAt(GameTypeNames, q.asInt(QStringLiteral("GameType"), -1));
        r.Format = q.asInt(QStringLiteral("LegFormat"));
        r.PlayerType = nameAt(PlayerTypeNames, q.asInt(QStringLiteral("PlayerType"), -1));
        rows << r;
    }
    // The averages are loaded in a second pass, after the list query has been read to its end.
    // Each match gets a fresh TMatchStats, so no average is carried over from the match before.
    for (TEditMatchRow& r : rows) {
        TMatchStats stats;
        LoadMatchAverages(r.Id, stats, db);
        r.Average = averageOrZero(stats.LeftAverage) + QLatin1Char('-') + averageOrZero(stats.RightAverage);
    }
    return rows;
}
