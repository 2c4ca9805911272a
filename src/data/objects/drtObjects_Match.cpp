/*
 * Reads match-log rows, play orders and set results from the database, splits a grid's text into
 * visit scores, and names players whose register row is gone. The loads that follow a row by id
 * share one column list and one row reader, whether through TKsmMatchlog::Load or the bulk reader.
 * Play orders and set results are reset before anything is read, so an early exit leaves zeros or
 * an empty text instead of the previous match's values.
 */
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtRecordedPlayers.h"
#include "data/files/KsmTextFile.h"

#include "data/db/KsmNativeStatement.h"
#include "data/db/KsmSql.h"
#include "data/db/drtUtils.h"
#include "data/stats/drtSavedLegs.h"
#include "match/ScGridText.h"
#include "match/drtRules.h"

namespace {
bool connected(const QSqlDatabase& db) { return KsmConnectionReady(db, true); }

// The text as the program stores it, "yyyy-MM-dd HH:mm:ss", read without
// the general parser, which is most of the time of loading a match-log row
// in bulk. Anything else, a date or time that does not exist, or a local
// time the clocks skip (the general parser decides those), is left to it.
QDateTime storedDateTime(QStringView t) {
    // The length is tested first, so the fixed positions used here and in the loop exist. An
    // invalid QDateTime tells the caller to try the slower formats.
    if (t.size() != 19 || t[4] != u'-' || t[7] != u'-' || t[10] != u' ' || t[13] != u':' || t[16] != u':') return {};
    int parts[6] = {};
    const int starts[6] = {0, 5, 8, 11, 14, 17};
    const int lengths[6] = {4, 2, 2, 2, 2, 2};
    for (int i = 0; i < 6; ++i) {
        for (int c = starts[i]; c < starts[i] + lengths[i]; ++c) {
            // Only the digits 0 to 9 pass, because the subtraction below is right for no other
            // digit characters. "2024-03-09 18:05:07" yields 2024, 3, 9, 18, 5 and 7.
            if (t[c] < u'0' || t[c] > u'9') return {};
            parts[i] = parts[i] * 10 + (t[c].unicode() - u'0');
        }
    }
    const QDate date(parts[0], parts[1], parts[2]);
    const QTime time(parts[3], parts[4], parts[5]);
    if (!date.isValid() || !time.isValid()) return {};
    QDateTime dt(date, time);
    // For an hour skipped by a clock change Qt may return a valid but shifted time; comparing both
    // parts with the input catches that.
    if (!dt.isValid() || dt.date() != date || dt.time() != time) return {};
    return dt;
}
} // namespace

// Tries the strict stored format first and the looser ones after it. A null or a text that none of
// them reads gives an invalid QDateTime, which callers must expect.
QDateTime DbDateTimeValue(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.metaType().id() == QMetaType::QDateTime) return value.toDateTime();
    const QString text = value.toString().trimmed();
    QDateTime dt = storedDateTime(text);
    if (!dt.isValid()) dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        // The start of the day is used instead of 00:00, which does not exist on some days in some
        // time zones.
        if (d.isValid()) dt = d.startOfDay();
    }
    return dt;
}

// ---- TKsmMatchlog ------------------------------------------------------------

namespace {
// readMatchlogRow reads these columns by position, so a change to their order or number has to be
// made there too.
const QString kMatchlogRow = QStringLiteral(
    "SELECT Title, TheDate, Matchtype, LegFormat, PlayerType, GameType, LegSetL, LegsetR FROM Matchlog WHERE ID = ?");

// The row of kMatchlogRow that `q` stands on (a KsmQuery or a KsmNativeStatement).
template <class Row> void readMatchlogRow(const Row& q, int id, TKsmMatchlog& log) {
    // The id is not among the selected columns and comes from the caller.
    log.FId = id;
    log.FTitle = q.asString(0);
    log.FTheDate = DbDateTimeValue(q.value(1));
    log.FMatchType = q.asInt(2);
    log.FLegFormat = q.asInt(3);
    log.FPlayerType = q.asInt(4);
    log.FGameType = q.asInt(5);
    log.FLegSetL = q.asInt(6);
    log.FLegSetR = q.asInt(7);
}
} // namespace

bool TKsmMatchlog::Load(int id, bool withFormat) {
    if (!connected(FConnection)) return false;
    // An id of 0 or below reloads the row this object already stands for. The lambda captures id
    // by reference and so sees the replaced value.
    if (id <= 0) id = FId;
    return TKsmRowReader::ReadOnce(FConnection, kMatchlogRow, id, [&](const KsmQuery& q) {
        readMatchlogRow(q, id, *this);
        if (!withFormat) return;
        // The format as the left side of the first leg stored it, read while
        // the row is open: one read of the file serves both.
        TBackupRec first;
        // When the first leg has no saved left side, the four format fields keep the values they
        // had.
        if (ReadSavedLeg(FConnection, id, 1, ssLeft, first)) {
            FBestOfLegs = first.FBestOfLegs;
            FBestOfSets = first.FBestOfSets;
            FStartedMatch = first.FStartedMatch;
            FIsSetActive = first.FIsSetActive;
        }
    });
}

// ---- TKsmMatchlogReader ------------------------------------------------------

TKsmMatchlogReader::TKsmMatchlogReader(const QSqlDatabase& db) : m_row(db, kMatchlogRow) {}

// Unlike Load, this takes the id as given, with no fallback to the log's own, and leaves the
// format fields of log untouched.
bool TKsmMatchlogReader::Read(int id, TKsmMatchlog& log) {
    return m_row.Read(id, [&](const KsmNativeStatement& q) { readMatchlogRow(q, id, log); });
}

// ---- TKsmTeamOrder -----------------------------------------------------------

TKsmTeamOrder::TKsmTeamOrder(const QSqlDatabase& db) : FConnection(db) {
    for (TKsmPlayer& p : FPlayers) p.SetConnection(db);
}

void TKsmTeamOrder::LoadPlayOrder(int gameNo, int playerType, int orderTable) {
    // Zero in both numbers means no order was found, which covers a closed connection, an unknown
    // order table and a missing row.
    FPlayer1No = FPlayer2No = 0;
    if (!connected(FConnection)) return;
    KsmQuery q(FConnection);
    if (orderTable == TeamOfFourOrder) {
        // The order repeats after 16 games: game 17 uses row 1, while 16 and 32 leave a remainder
        // of 0 and use row 16.
        int game = gameNo % 16;
        if (game == 0) game = 16;
        q.run(QStringLiteral("SELECT Player1, Player2 FROM TeamPlayorder WHERE MatchNo = ? ORDER BY ID LIMIT 1"),
              {game});
    } else if (orderTable == SixNationsOrder) {
        q.run(QStringLiteral("SELECT Player1, Player2 FROM NationPlayorder WHERE MatchNo = ? AND Playertype = ? "
                             "ORDER BY ID LIMIT 1"),
              {gameNo, playerType});
    } else {
        return;
    }
    if (q.next()) {
        FPlayer1No = q.asInt(QStringLiteral("Player1"));
        FPlayer2No = q.asInt(QStringLiteral("Player2"));
    }
}

void TKsmTeamOrder::LoadFromMatchLog(int matchId) {
    FPlayer1No = FPlayer2No = 0;
    if (!connected(FConnection)) return;
    KsmQuery q(FConnection);
    // If a match has several rows, the one with the lowest id counts.
    q.run(QStringLiteral("SELECT Player1, Player2 FROM TeamMatchLog WHERE MatchId = ? ORDER BY ID LIMIT 1"),
          {matchId});
    if (q.next()) {
        FPlayer1No = q.asInt(QStringLiteral("Player1"));
        FPlayer2No = q.asInt(QStringLiteral("Player2"));
    }
}

// ---- TKsmSetResults ----------------------------------------------------------

void TKsmSetResults::Calculate() {
    FSetScores.clear();
    FSetsLeft = FSetsRight = 0;
    if (!connected(FConnection) || FMatchId <= 0) return;

    struct LegRow {
        bool left;
        bool won;
        int setsWon;
    };
    QList<LegRow> rows;
    bool setMatch = false;
    for (const TSavedLegOutcome& o : SavedLegOutcomes(FConnection, FMatchId)) {
        // The first row alone decides whether this was a match in sets; otherwise the results stay
        // empty.
        if (rows.isEmpty()) setMatch = o.SetActive;
        rows << LegRow{o.Side == 0, o.Won, o.SetsWon};
    }
    if (rows.isEmpty() || !setMatch) return;

    // Each side's row carries the sets that side has won after the leg: a
    // new count closes the set with the legs each side won in it.
    QStringList sets;
    int legsLeft = 0, legsRight = 0;
    // The marks hold the set count last seen for each side, so a set's end is noticed when a row's
    // count differs from its side's mark.
    int markLeft = 0, markRight = 0;
    for (const LegRow& r : rows) {
        int& legs = r.left ? legsLeft : legsRight;
        int& mark = r.left ? markLeft : markRight;
        // The leg is counted before the set is closed, so the deciding leg is part of the score.
        // If left wins legs 1, 2 and 4 of a set and right leg 3, left's count goes from 0 to 1 at
        // leg 4 and "3-1" is added. Legs of an unfinished set do not appear.
        if (r.won) ++legs;
        if (r.setsWon != mark) {
            mark = r.setsWon;
            sets << QStringLiteral("%1-%2").arg(legsLeft).arg(legsRight);
            legsLeft = legsRight = 0;
        }
        (r.left ? FSetsLeft : FSetsRight) = r.setsWon;
    }
    FSetScores = sets.join(QLatin1Char(','));
}

// ---- visit scores ------------------------------------------------------------

void TKsmScoresplitter::Clear() { FTonPlus = FTons = FMaxs = FLastScore = 0; }

void TKsmScoresplitter::SplitScores(bool count, QString& lines) {
    lines.clear();
    // An empty text leaves the counters and FLastScore unchanged; only lines is emptied.
    if (FGridText.isEmpty()) return;
    const qsizetype at = FGridText.indexOf(QLatin1Char('@'));
    // This shortens the member itself, so whatever followed the "@" is gone for later calls too.
    if (at >= 0) FGridText.truncate(at);
    const QStringList scores = GridTextScores(FGridText);
    // Set whether or not count is given, and 0 when there are no scores.
    FLastScore = scores.isEmpty() ? 0 : scores.last().toInt();
    if (count) {
        // Reset before counting, so splitting the same text twice does not double the counts.
        FTonPlus = FTons = FMaxs = 0;
        for (const QString& s : scores) {
            switch (VisitClassOf(s.toInt())) {
            case vcTon: ++FTons; break;
            case vcTonPlus: ++FTonPlus; break;
            case vcMaximum: ++FMaxs; break;
            case vcNone: break;
            }
        }
    }
    for (const QString& s : scores) lines += s + QStringLiteral("\r\n");
}

// ---- TKsmFileStream ----------------------------------------------------------

bool TKsmFileStream::WriteLine(const QString& text) {
    const QByteArray bytes = text.toUtf8() + QByteArrayLiteral("\r\n");
    // Compared in UTF-8 bytes, not characters, as "ü" takes two; a partial write returns false.
    return write(bytes) == bytes.size();
}

// Reads from the current position to the end, so text already read is not returned again.
QString TKsmFileStream::ReadText() { return KsmDecodeTextFile(readAll()); }

const QString DeletedPlayerName = QStringLiteral("(deleted player)");

QString RecordedPlayerName(int id, bool found, const QString& name) {
    if (found) return name;
    // An id above 0 without a row is a player since deleted; 0 or below means no player was
    // recorded, which shows as empty.
    return id > 0 ? DeletedPlayerName : QString();
}

bool PlayerInRegister(int id, const QSqlDatabase& db) {
    if (id <= 0) return false;
    KsmQuery q(db);
    q.run(QStringLiteral("SELECT ID FROM Players WHERE ID=?"), {id});
    return q.next();
}

// Gives "John Smith (deleted player)" when the match kept the name, else the bare words without
// parentheses, to fit into a sentence.
QString DeletedPlayerInMessage(int matchId, int id, const QSqlDatabase& db) {
    const QString stored = StoredPlayerNameOfMatch(db, matchId, id);
    return stored.isEmpty() ? QStringLiteral("deleted player") : stored + QLatin1Char(' ') + DeletedPlayerName;
}
