/*
 * Exports stored matches as tagged lines: the two players, the start score, the date, one line per
 * stored side of a leg, and the result. ReadTaggedRows fetches the rows in playing order, and
 * TaggedMatchLines turns them into lines while it counts the legs won by each side. A list of
 * singles goes into one file, match after match. Exceptions raised while reading become a Failed
 * result before the file is touched, and WriteLines does the writing for both kinds of export.
 */
#include "data/files/drtTaggedExport.h"

#include "data/base/drtUtils_Dates.h"
#include "data/files/drtScoreFile.h"
#include "data/objects/drtObjects_Match.h"
#include "data/stats/drtSavedLegs.h"
#include "data/objects/drtRecordedPlayers.h"
#include "match/ScGridText.h"

#include <exception>
#include <stdexcept>

namespace {

// One stored side of a leg with its player's register name and team.
struct TaggedRow {
    // The defaults reach the file: TaggedMatchLines prints a default row for a missing opponent,
    // which gives an empty name, an empty team and, where it is asked for, player type 0.
    int PlayerId = 0;
    bool Left = true;
    QString GridText;
    int DartsUsed = 0;
    int PointsLeft = 0;
    bool Won = false;  // points left 0; an empty column is no win
    int GameFormat = 0;
    QString Name;
    int PlayerType = 0;
    QString TeamName;
    QDateTime TheDate;
};

// Every stored row of the match takes part: a player deleted from the
// register (or his team) no longer has a row to join, and his legs, and with
// them the result, must still be written, under the stand-in name.
QList<TaggedRow> ReadTaggedRows(const QSqlDatabase& db, int matchId) {
    // The left joins keep rows whose player or team is gone, while the inner join drops rows
    // without a match log entry. The order matters to TaggedMatchLines: within a leg, side 0
    // (left) comes before the right side, so the opponent is found in the next row. The table name
    // is put into the text because SQL cannot bind one; the match id is bound.
    const QString sql =
        QStringLiteral("SELECT S.FPlayerId, S.FScoreside, S.GridText, S.FDartsUsed, S.FPointsLeft, S.FGameFormat, "
                       "P.Id AS PId, P.Name AS PName, P.PlayerType AS PType, T.Name AS Teamname, M.TheDate AS MDate "
                       "FROM ((( %1 AS S "
                       "LEFT JOIN Players AS P ON S.FPlayerId=P.Id) "
                       "LEFT JOIN Teams AS T ON P.Team=T.Id) "
                       "INNER JOIN Matchlog AS M ON S.FMatchId=M.Id) "
                       "WHERE S.FMatchId=? ORDER BY S.FLegNum, S.FScoreside, S.ID")
            .arg(kSavedLegsTable);
    KsmQuery q(db, sql, {matchId});
    QList<TaggedRow> rows;
    while (q.next()) {
        TaggedRow r;
        r.PlayerId = q.asInt(QStringLiteral("FPlayerId"));
        r.Left = q.asInt(QStringLiteral("FScoreside")) == 0;
        r.GridText = q.asString(QStringLiteral("GridText"));
        r.DartsUsed = q.asInt(QStringLiteral("FDartsUsed"));
        r.PointsLeft = q.asInt(QStringLiteral("FPointsLeft"));
        r.Won = !q.isNull(QStringLiteral("FPointsLeft")) && r.PointsLeft == 0;
        r.GameFormat = q.asInt(QStringLiteral("FGameFormat"));
        // A null PId means that the join found no register row. This is passed on apart from the
        // name, so that a missing player can be told from one whose name is empty.
        r.Name = RecordedPlayerName(r.PlayerId, !q.isNull(QStringLiteral("PId")),
                                    q.asString(QStringLiteral("PName")));
        r.PlayerType = q.asInt(QStringLiteral("PType"));
        r.TeamName = q.asString(QStringLiteral("Teamname"));
        r.TheDate = DbDateTimeValue(q.value(QStringLiteral("MDate")));
        rows << r;
    }
    return rows;
}

// A name between tags: "<" and ">" would open or close a tag of their own,
// so they are written as "&lt;" and "&gt;", and "&" as "&amp;" so that a
// name holding "&lt;" still reads back as it was.
QString TagText(const QString& s) {
    // Each character is looked at once, so the "&" of an escape written here is not escaped again.
    // "a&b" comes out as "a&amp;b", and a name that already holds "&lt;" as "&amp;lt;".
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c == QLatin1Char('&')) out += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<')) out += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>')) out += QStringLiteral("&gt;");
        else out += c;
    }
    return out;
}

QString PlayerLine(int no, const TaggedRow& r, bool withPlayerType) {
    // The number goes in first and both names in one arg call, so a "%3" in a player's name stays
    // text. The later parts are formatted apart and appended for the same reason: no further arg
    // may run over a line that holds names.
    QString line = QStringLiteral("<PLAYER%1><NAME>%2</NAME><TEAM>%3</TEAM>")
                       .arg(no)
                       .arg(TagText(r.Name), TagText(r.TeamName));
    if (withPlayerType) line += QStringLiteral("<PLAYERTYPE>%1</PLAYERTYPE>").arg(r.PlayerType);
    return line + QStringLiteral("</PLAYER%1>").arg(no);
}

QString ResultLine(int legs1, int legs2) {
    return QStringLiteral("<RESULT><LEGS1>%1</LEGS1><LEGS2>%2</LEGS2></RESULT>").arg(legs1).arg(legs2);
}

TScoreExportResult WriteLines(const QStringList& lines, const QString& fileName, QString& error) {
    // Tested before the write, so an export without lines leaves an existing file as it was.
    if (lines.isEmpty()) {
        error = QStringLiteral("There are no legs of singles matches to export: nothing was exported.");
        return TScoreExportResult::NoLegs;
    }
    return WriteScoreFile(fileName, lines, error) ? TScoreExportResult::Written : TScoreExportResult::Failed;
}

QString ReadFailure(const std::exception& e) {
    return QStringLiteral("The match could not be read. %1").arg(QString::fromUtf8(e.what()));
}

} // namespace

// Milliseconds are left out of the midnight test: half a second past 00:00:00 still gives the date
// alone, whereas the score file header compares the full time.
QString TaggedDateText(const QDateTime& when) {
    if (!when.isValid()) return {};
    const QTime t = when.time();
    if (t.hour() == 0 && t.minute() == 0 && t.second() == 0) return ShortDateText(when.date());
    return ShortDateLongTimeText(when);
}

// Gives no lines for a match without rows. Start score and date are written once, from the first
// row. The player lines and the result are written again whenever the left player changes, as one
// stored match can hold several pairings.
QStringList TaggedMatchLines(const QSqlDatabase& db, int matchId, bool withPlayerType) {
    const QList<TaggedRow> rows = ReadTaggedRows(db, matchId);
    QStringList lines;
    if (rows.isEmpty()) return lines;
    // The second player line names the next row's player, the right side of
    // the same leg. Without one the line names nobody: the left player never
    // stands in for his opponent.
    const auto playerLines = [&](int i) {
        lines << PlayerLine(1, rows[i], withPlayerType);
        const bool opponent = i + 1 < rows.size() && !rows[i + 1].Left;
        lines << PlayerLine(2, opponent ? rows[i + 1] : TaggedRow{}, withPlayerType);
    };
    playerLines(0);
    int leftPlayer = rows[0].PlayerId;
    lines << QStringLiteral("<STARTFROM>%1</STARTFROM>").arg(rows[0].GameFormat);
    lines << QStringLiteral("<DATESTAMP>%1</DATESTAMP>").arg(TaggedDateText(rows[0].TheDate));
    int legs1 = 0, legs2 = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TaggedRow& r = rows[i];
        // With left players 7, 7 and 9 in three legs, the third leg first closes the block of
        // player 7 with its result, then sets both counts to 0 and names the new pair. Right rows
        // are not compared, as their player is not the left one.
        if (r.Left && r.PlayerId != leftPlayer) {
            lines << ResultLine(legs1, legs2);
            legs1 = legs2 = 0;
            playerLines(i);
            leftPlayer = r.PlayerId;
        }
        // Counted after the change of players above, so that a leg won by a new left player goes
        // to his own block and not to the one just closed.
        if (r.Won) ++(r.Left ? legs1 : legs2);
        const QString tag = r.Left ? QStringLiteral("1") : QStringLiteral("2");
        lines << QStringLiteral("<%1><SCORES>%2</SCORES><DARTS>%3</DARTS><POINTSLEFT>%4</POINTSLEFT></%1>")
                     .arg(tag, GridScoresText(r.GridText))
                     .arg(r.DartsUsed)
                     .arg(r.PointsLeft);
    }
    // The last block has no later change of player to close it, so its result is written here. For
    // a match with one left player this is the only result line.
    lines << ResultLine(legs1, legs2);
    return lines;
}

TScoreExportResult WriteTaggedMatch(const QSqlDatabase& db, int matchId, const QString& fileName, QString& error) {
    QStringList lines;
    try {
        // Only the reading can throw into this handler; a failed write is reported by the return
        // value of WriteLines.
        lines = TaggedMatchLines(db, matchId, false);
    } catch (const std::exception& e) {
        error = ReadFailure(e);
        return TScoreExportResult::Failed;
    }
    return WriteLines(lines, fileName, error);
}

void ExportTaggedMatch(int matchId, const QString& fileName, const QSqlDatabase& db) {
    QString error;
    if (WriteTaggedMatch(db, matchId, fileName, error) != TScoreExportResult::Written)
        throw std::runtime_error(error.toStdString());
}

// Puts all singles of the list into one file, with the player type in the player lines. One match
// that cannot be read fails the whole export, and nothing is written.
TScoreExportResult WriteTaggedSingles(const QSqlDatabase& db, const QList<TTaggedListRow>& rows,
                                      const QString& fileName, QString& error,
                                      const std::function<void(int row)>& progress) {
    QStringList lines;
    try {
        for (int i = 0; i < rows.size(); ++i) {
            const TTaggedListRow& row = rows[i];
            // The type is compared as text, exactly and with its case, so the list must supply
            // this very word.
            if (row.MatchId <= 0 || row.MatchTypeText != QStringLiteral("Singles")) continue;
            // Called with the row's place in the list and only for rows that are exported: for
            // Singles, Doubles, Singles it gets 0 and 2. It may be empty.
            if (progress) progress(i);
            // A match without stored legs adds nothing here. Only when no match adds a line does
            // WriteLines answer NoLegs.
            lines << TaggedMatchLines(db, row.MatchId, true);
        }
    } catch (const std::exception& e) {
        error = ReadFailure(e);
        return TScoreExportResult::Failed;
    }
    return WriteLines(lines, fileName, error);
}

// The name is exact to the hour, in 24-hour form: exports at 14:05 and 14:50 of one day get the
// same name, ending in 14 before the extension.
QString TaggedSinglesFileName(const QDateTime& now) {
    return QStringLiteral("ksmexport%1.sce").arg(now.toString(QStringLiteral("yyyyMMddhh")));
}
