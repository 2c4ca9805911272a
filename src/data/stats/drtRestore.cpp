/*
 * Stores and reloads the state of a running match as one row of the Restore table. columnValues
 * flattens a snapshot into column and value pairs, from which WriteRestorePoint builds either an
 * UPDATE or an INSERT. ReadRestorePoint goes the other way: it takes the packed columns first and
 * then lays the whole columns over them, an order that must stay. The kWhole table drives both the
 * writing and the reading of the per-side whole columns, while the packed layout is spelled out
 * twice, in columnValues and readPacked, and the two must agree.
 */
#include "data/stats/drtRestore.h"

#include "data/db/KsmSql.h"
#include "match/drtRules.h"

#include <QVariantList>

namespace {

const QString kTable = QStringLiteral("Restore");

// The per-side values kept whole: column stem (plus "L" or "R") and field.
struct WholeColumn {
    // The stem is the column name without its side letter; sideColumn appends it, so "LegNum"
    // stands for LegNumL and LegNumR.
    const char* stem;
    qint32 TBackupRec::*field;
};
// An entry added here is written and read back for both sides without further code, but the table
// needs the two columns: the write names them unconditionally, while the read skips columns it
// does not find.
const WholeColumn kWhole[] = {
    {"PlayerId", &TBackupRec::FPlayerId},
    {"TotalDarts", &TBackupRec::FTotalDarts},
    {"BestLeg", &TBackupRec::FBestLeg},
    {"HighestOutshot", &TBackupRec::FHighestOutshot},
    {"RowCount", &TBackupRec::FRowCount},
    {"CurrentPos", &TBackupRec::FCurrentPos},
    {"SetsWon", &TBackupRec::FSetsWon},
    {"LegsWon", &TBackupRec::FLegsWon},
    {"LegNum", &TBackupRec::FLegNum},
    {"Tons", &TBackupRec::FTons},
    {"TonPlus", &TBackupRec::FTonPlus},
    {"TotalInLeg", &TBackupRec::FTotalInLeg},
    {"PairPlayer1", &TBackupRec::FPairPlayer1},
    {"PairPlayer2", &TBackupRec::FPairPlayer2},
    {"TeamPlayer1", &TBackupRec::FTeamPlayer1},
    {"TeamPlayer2", &TBackupRec::FTeamPlayer2},
    {"TeamPlayer3", &TBackupRec::FTeamPlayer3},
    {"TeamPlayer4", &TBackupRec::FTeamPlayer4},
    {"TeamPlayer5", &TBackupRec::FTeamPlayer5},
    {"StartPoints", &TBackupRec::FLegStartPoints},
    {"PointsLeft", &TBackupRec::FPointsLeft},
    {"DartsUsed", &TBackupRec::FDartsUsed},
    {"TeamId", &TBackupRec::FTeamId},
};

// The cast keeps the 32 bits, so a large packed value may be stored as a negative number; high()
// and low() cast back to quint32 before they unpack. By convention the left side, or the first of
// two figures, goes into the first word.
int pair(int high, int low) { return static_cast<int>(PackWords(high, low)); }
// Same idea with four bytes. A figure above 255 does not fit its byte, which is why row counts and
// best legs also have whole columns.
int quad(int b1, int b2, int b3, int b4) { return static_cast<int>(PackBytes(b1, b2, b3, b4)); }

QString sideColumn(const WholeColumn& c, bool left) {
    return QLatin1String(c.stem) + (left ? QLatin1Char('L') : QLatin1Char('R'));
}

// Column -> value of a snapshot, in one list.
QList<QPair<QString, QVariant>> columnValues(const TRestorePoint& p) {
    // Values that hold for the match and not for a side, such as the limits, the game type and the
    // set flag, are taken from the left record; ReadRestorePoint copies them to both sides.
    const TBackupRec& L = p.Left;
    const TBackupRec& R = p.Right;
    QList<QPair<QString, QVariant>> v = {
        {QStringLiteral("Playertype"), p.PlayerType},
        {QStringLiteral("Title"), p.Title},
        {QStringLiteral("MatchDate"), DbDateTimeText(p.MatchDate)},
        {QStringLiteral("ScoreL"), L.GridText},
        {QStringLiteral("ScoreR"), R.GridText},
        {QStringLiteral("Side"), p.LeftThrowsNext},
        {QStringLiteral("PointsL"), L.FTotalPoints},
        {QStringLiteral("PointsR"), R.FTotalPoints},
        {QStringLiteral("PlayerId"), pair(L.FPlayerId, R.FPlayerId)},
        {QStringLiteral("Deror"), pair(L.FTotalDarts, R.FTotalDarts)},
        {QStringLiteral("LegShot"), quad(L.FBestLeg, L.FHighestOutshot, R.FBestLeg, R.FHighestOutshot)},
        {QStringLiteral("RowCountPos"), quad(L.FRowCount, L.FCurrentPos, R.FRowCount, R.FCurrentPos)},
        {QStringLiteral("SetActive"), L.FIsSetActive},
        {QStringLiteral("SetLegsWon"), pair(L.FSetsWon, R.FSetsWon)},
        {QStringLiteral("LegsWon"), pair(L.FLegsWon, R.FLegsWon)},
        {QStringLiteral("MatchId"), L.FMatchId},
        {QStringLiteral("ScoresEntered"), pair(p.ScoresEnteredL, p.ScoresEnteredR)},
        {QStringLiteral("LegNum"), pair(L.FLegNum, R.FLegNum)},
        {QStringLiteral("MaxL"), L.FMaximums},
        {QStringLiteral("MaxR"), R.FMaximums},
        {QStringLiteral("TonTonpMaxL"), pair(L.FTons, L.FTonPlus)},
        {QStringLiteral("TonTonpMaxR"), pair(R.FTons, R.FTonPlus)},
        {QStringLiteral("TonTonpMaxVal"), quad(L.FTonValue, L.FTonPlusValue, L.FMaxValue, 0)},
        {QStringLiteral("TotalInLeg"), pair(L.FTotalInLeg, R.FTotalInLeg)},
        {QStringLiteral("PairPlayerL"), pair(L.FPairPlayer1, L.FPairPlayer2)},
        {QStringLiteral("PairPlayerR"), pair(R.FPairPlayer1, R.FPairPlayer2)},
        {QStringLiteral("TeamPlayer12L"), pair(L.FTeamPlayer1, L.FTeamPlayer2)},
        {QStringLiteral("TeamPlayer34L"), pair(L.FTeamPlayer3, L.FTeamPlayer4)},
        {QStringLiteral("TeamPlayer12R"), pair(R.FTeamPlayer1, R.FTeamPlayer2)},
        {QStringLiteral("TeamPlayer34R"), pair(R.FTeamPlayer3, R.FTeamPlayer4)},
        {QStringLiteral("TeamPlayer5"), pair(L.FTeamPlayer5, R.FTeamPlayer5)},
        {QStringLiteral("StartPoints"), pair(L.FLegStartPoints, R.FLegStartPoints)},
        {QStringLiteral("PointsLeft"), pair(L.FPointsLeft, R.FPointsLeft)},
        {QStringLiteral("BestOfLegSets"), pair(L.FBestOfLegs, L.FBestOfSets)},
        {QStringLiteral("DartsUsed"), pair(L.FDartsUsed, R.FDartsUsed)},
        {QStringLiteral("GameMatchFormat"), pair(static_cast<int>(L.FGameType), static_cast<int>(L.FMatchType))},
        {QStringLiteral("MyTurnStartTie"), quad(L.FSide ? 1 : 0, L.FStartedMatch ? 1 : 0, L.FTieBreak ? 1 : 0, 0)},
        {QStringLiteral("TeamId"), pair(L.FTeamId, R.FTeamId)},
        {QStringLiteral("BestOfLegs"), L.FBestOfLegs},
        {QStringLiteral("BestOfSets"), L.FBestOfSets},
        {QStringLiteral("AutoplayTemplate"), p.AutoplayTemplate},
    };
    // Each entry yields two columns, for example PlayerIdL from the left record and PlayerIdR from
    // the right. These names must not collide with the ones listed above, or the statement would
    // name a column twice.
    for (const WholeColumn& c : kWhole) {
        v.append({sideColumn(c, true), L.*c.field});
        v.append({sideColumn(c, false), R.*c.field});
    }
    return v;
}

// Reads through 64 bits and keeps the low 32, so the same words come out whether the column holds
// the number as negative or as its unsigned equal. Word1 is the first argument of pair(), Word2 in
// low() the second.
int high(const KsmQuery& q, const char* column) {
    TPackedValues v;
    UnpackWords(static_cast<quint32>(q.asInt64(QLatin1String(column))), v);
    return v.Word1;
}
int low(const KsmQuery& q, const char* column) {
    TPackedValues v;
    UnpackWords(static_cast<quint32>(q.asInt64(QLatin1String(column))), v);
    return v.Word2;
}
// Byte1 to Byte4 come back in the argument order of quad().
TPackedValues bytes(const KsmQuery& q, const char* column) {
    TPackedValues v;
    UnpackBytes(static_cast<quint32>(q.asInt64(QLatin1String(column))), v);
    return v;
}

// The packed values into both records (rows of any age have them).
void readPacked(const KsmQuery& q, TBackupRec& L, TBackupRec& R) {
    // From here on the columns and the word order mirror columnValues line by line; a swap on one
    // side alone would exchange the players' figures.
    L.FPlayerId = high(q, "PlayerId");
    R.FPlayerId = low(q, "PlayerId");
    L.FTotalDarts = high(q, "Deror");
    R.FTotalDarts = low(q, "Deror");
    // The bytes run left best leg, left outshot, right best leg, right outshot.
    const TPackedValues shot = bytes(q, "LegShot");
    L.FBestLeg = shot.Byte1;
    L.FHighestOutshot = shot.Byte2;
    R.FBestLeg = shot.Byte3;
    R.FHighestOutshot = shot.Byte4;
    const TPackedValues rows = bytes(q, "RowCountPos");
    L.FRowCount = rows.Byte1;
    L.FCurrentPos = rows.Byte2;
    R.FRowCount = rows.Byte3;
    R.FCurrentPos = rows.Byte4;
    L.FSetsWon = high(q, "SetLegsWon");
    R.FSetsWon = low(q, "SetLegsWon");
    L.FLegsWon = high(q, "LegsWon");
    R.FLegsWon = low(q, "LegsWon");
    L.FLegNum = high(q, "LegNum");
    R.FLegNum = low(q, "LegNum");
    L.FTons = high(q, "TonTonpMaxL");
    L.FTonPlus = low(q, "TonTonpMaxL");
    R.FTons = high(q, "TonTonpMaxR");
    R.FTonPlus = low(q, "TonTonpMaxR");
    L.FTotalInLeg = high(q, "TotalInLeg");
    R.FTotalInLeg = low(q, "TotalInLeg");
    L.FPairPlayer1 = high(q, "PairPlayerL");
    L.FPairPlayer2 = low(q, "PairPlayerL");
    R.FPairPlayer1 = high(q, "PairPlayerR");
    R.FPairPlayer2 = low(q, "PairPlayerR");
    L.FTeamPlayer1 = high(q, "TeamPlayer12L");
    L.FTeamPlayer2 = low(q, "TeamPlayer12L");
    L.FTeamPlayer3 = high(q, "TeamPlayer34L");
    L.FTeamPlayer4 = low(q, "TeamPlayer34L");
    R.FTeamPlayer1 = high(q, "TeamPlayer12R");
    R.FTeamPlayer2 = low(q, "TeamPlayer12R");
    R.FTeamPlayer3 = high(q, "TeamPlayer34R");
    R.FTeamPlayer4 = low(q, "TeamPlayer34R");
    L.FTeamPlayer5 = high(q, "TeamPlayer5");
    R.FTeamPlayer5 = low(q, "TeamPlayer5");
    L.FLegStartPoints = high(q, "StartPoints");
    R.FLegStartPoints = low(q, "StartPoints");
    L.FPointsLeft = high(q, "PointsLeft");
    R.FPointsLeft = low(q, "PointsLeft");
    // One column serves both sides: legs in the first word, sets in the second.
    L.FBestOfLegs = R.FBestOfLegs = high(q, "BestOfLegSets");
    L.FBestOfSets = R.FBestOfSets = low(q, "BestOfLegSets");
    L.FDartsUsed = high(q, "DartsUsed");
    R.FDartsUsed = low(q, "DartsUsed");
    L.FTeamId = high(q, "TeamId");
    R.FTeamId = low(q, "TeamId");
}

// The whole values where the row has them (a null column keeps the packed value).
void readWhole(const KsmQuery& q, TBackupRec& L, TBackupRec& R) {
    // Must run after readPacked, whose values it replaces. A player id of 70000 cannot fit a
    // 16-bit word, so the packed figure is wrong for it and the whole column puts it right.
    for (const WholeColumn& c : kWhole) {
        for (const bool left : {true, false}) {
            const QString name = sideColumn(c, left);
            // The column is looked up before its null test, since a table from before the whole
            // columns may not have it at all. Either way the packed value stays.
            if (q.hasColumn(name) && !q.isNull(name)) (left ? L : R).*c.field = q.asInt(name);
        }
    }
    // These two have a single column without a side letter, so they are not in kWhole and are set
    // in both records here.
    for (const char* column : {"BestOfLegs", "BestOfSets"}) {
        const QString name = QLatin1String(column);
        if (!q.hasColumn(name) || q.isNull(name)) continue;
        qint32 TBackupRec::*field = name == QLatin1String("BestOfLegs") ? &TBackupRec::FBestOfLegs
                                                                         : &TBackupRec::FBestOfSets;
        L.*field = R.*field = q.asInt(name);
    }
}

} // namespace

void WriteRestorePoint(const QSqlDatabase& db, const TRestorePoint& p) {
    const auto values = columnValues(p);
    // The test for an existing row and the write share one transaction, so a failure between them
    // leaves the earlier snapshot in place.
    InTransaction(db, [&] {
        QStringList names, marks, sets;
        QVariantList binds;
        // Names, marks, assignments and binds grow together, so the nth placeholder belongs to the
        // nth value in both statements.
        for (const auto& [name, value] : values) {
            names << name;
            marks << QStringLiteral("?");
            sets << name + QStringLiteral("=?");
            binds << value;
        }
        const bool exists =
            ScalarSql(db, QStringLiteral("SELECT COUNT(*) FROM Restore WHERE MatchId=?"), {p.Left.FMatchId}, 0)
                .toInt() > 0;
        if (exists) {
            // The key of the WHERE clause is the last placeholder of the UPDATE and so must be
            // bound after all the assigned values.
            binds << p.Left.FMatchId;
            ExecSql(db, QStringLiteral("UPDATE %1 SET %2 WHERE MatchId=?").arg(kTable, sets.join(QLatin1Char(','))),
                    binds);
        } else {
            ExecSql(db,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(kTable, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                    binds);
        }
    });
}

bool ReadRestorePoint(const QSqlDatabase& db, int matchId, TRestorePoint& p) {
    KsmQuery q(db);
    // Should a match have several rows, the one with the lowest ID is read.
    q.run(QStringLiteral("SELECT * FROM Restore WHERE MatchId=? ORDER BY ID LIMIT 1"), {matchId});
    if (!q.next()) return false;
    // Work is done on a copy of p: fields without a column keep the caller's values, and p stays
    // as it was if a read throws before the end.
    TRestorePoint r = p;
    TBackupRec& L = r.Left;
    TBackupRec& R = r.Right;
    r.Title = q.asString(QStringLiteral("Title"));
    // The format has to match the text that DbDateTimeText wrote; text in another form gives an
    // invalid QDateTime, not a failure of the read.
    r.MatchDate = QDateTime::fromString(q.asString(QStringLiteral("MatchDate")), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    r.PlayerType = q.asInt(QStringLiteral("Playertype"));
    r.LeftThrowsNext = q.asBool(QStringLiteral("Side"));
    r.ScoresEnteredL = high(q, "ScoresEntered");
    r.ScoresEnteredR = low(q, "ScoresEntered");
    r.AutoplayTemplate = q.asInt(QStringLiteral("AutoplayTemplate"));
    L.GridText = q.asString(QStringLiteral("ScoreL"));
    R.GridText = q.asString(QStringLiteral("ScoreR"));
    // The lengths have no column and are derived from the texts just read.
    L.GridTextLen = static_cast<qint32>(L.GridText.size());
    R.GridTextLen = static_cast<qint32>(R.GridText.size());
    L.FTotalPoints = q.asInt(QStringLiteral("PointsL"));
    R.FTotalPoints = q.asInt(QStringLiteral("PointsR"));
    L.FMaximums = q.asInt(QStringLiteral("MaxL"));
    R.FMaximums = q.asInt(QStringLiteral("MaxR"));
    // Both grids get the key that was asked for; the row is not consulted for it.
    L.FMatchId = R.FMatchId = matchId;
    L.FIsSetActive = R.FIsSetActive = q.asBool(QStringLiteral("SetActive"));
    // Packed first, whole second: in the other order the narrow values would overwrite the full
    // ones.
    readPacked(q, L, R);
    readWhole(q, L, R);
    // The three class limits share one column, and standard limits such as 180 fit a byte; the
    // fourth byte is written as 0.
    const TPackedValues limits = bytes(q, "TonTonpMaxVal");
    L.FTonValue = R.FTonValue = limits.Byte1;
    L.FTonPlusValue = R.FTonPlusValue = limits.Byte2;
    L.FMaxValue = R.FMaxValue = limits.Byte3;
    L.FGameType = R.FGameType = static_cast<TGameType>(high(q, "GameMatchFormat"));
    L.FMatchType = R.FMatchType = static_cast<TMatchType>(low(q, "GameMatchFormat"));
    const TPackedValues flags = bytes(q, "MyTurnStartTie");
    L.FStartedMatch = flags.Byte2 != 0;
    // The row holds the left side's flag alone. One side starts the match, so the right side is
    // its opposite.
    R.FStartedMatch = !L.FStartedMatch;
    L.FTieBreak = R.FTieBreak = flags.Byte3 != 0;
    // Both grids take the window's player type, which has to be read into r before this.
    L.FPlayerType = R.FPlayerType = static_cast<TPlayerType>(r.PlayerType);
    p = r;
    return true;
}

QList<TRestoreListItem> RestoreList(const QSqlDatabase& db) {
    QList<TRestoreListItem> items;
    KsmQuery q(db);
    // The dates are stored year first with fixed widths, so sorting the text sorts by time.
    q.run(QStringLiteral("SELECT MatchId, MatchDate, Title FROM Restore ORDER BY MatchDate DESC, Title"));
    while (q.next())
        items.append({q.asInt(QStringLiteral("MatchId")), q.asString(QStringLiteral("MatchDate")),
                      q.asString(QStringLiteral("Title"))});
    return items;
}

void DeleteRestorePoint(const QSqlDatabase& db, int matchId) {
    // With no row for the match the statement simply deletes nothing.
    ExecSql(db, QStringLiteral("DELETE FROM Restore WHERE MatchId=?"), {matchId});
}
