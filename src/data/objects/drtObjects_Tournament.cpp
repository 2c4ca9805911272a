/*
 * Moves single rows of table Tournament between the database and an object's fields, and sets the
 * start values of a round robin. The fields are the working copy: Load fills them from a row, the
 * caller changes them, and Save writes them back, with FId deciding whether a row is updated or
 * appended. The one-column saves write their value straight to the row and then bring their own
 * field in line. Text lengths are checked before a statement runs, so a refused text leaves the
 * row as it was.
 */
#include "data/objects/drtObjects_Tournament.h"

#include "data/db/KsmSql.h"
#include "data/objects/drtObjects_Base.h"
#include "data/objects/drtObjects_Match.h"
#include "tournament/knockout/DrawSheet_Rules.h"

#include <algorithm>


// ---- TKsmTournaments ---------------------------------------------------------

bool TKsmTournaments::SaveWdfTable(const QSqlDatabase& db, int tournamentId, int wdfId) {
    KsmQuery q(db, QStringLiteral("UPDATE Tournament SET WDFTable = ? WHERE ID = ?"), {wdfId, tournamentId});
    return q.rowsAffected() > 0;
}

// The leading :: reaches the free function; without it the member would call itself without end.
int TKsmTournaments::DrawSize(int drawType) { return ::DrawSize(drawType); }

bool TKsmTournaments::Load(int id) {
    if (!KsmConnectionReady(FConnection, true)) return false;
    if (id <= 0) id = FId;
    KsmQuery q(FConnection);
    q.run(QStringLiteral("SELECT * FROM Tournament WHERE ID = ?"), {id});
    if (!q.next()) return false;
    FDescription = q.asString(QStringLiteral("Description"));
    FDrawType = q.asInt(QStringLiteral("DrawType"));
    FId = q.asInt(QStringLiteral("ID"));
    FName = q.asString(QStringLiteral("Name"));
    FPlayerType = q.asInt(QStringLiteral("PlayerType"));
    FMatchType = q.asInt(QStringLiteral("MatchType"));
    FTheDate = DbDateTimeValue(q.value(QStringLiteral("TheDate")));
    FGroups = q.asInt(QStringLiteral("Groups"));
    FSessions = q.asInt(QStringLiteral("Sessions"));
    // This 1 stays in memory; unlike the group count below, it reaches the row only with a later
    // Save.
    if (FSessions == 0) FSessions = 1;
    // Draw type 4 has 128 places and gets 128 / 32 = 4 groups; draw type 1 has 16, where 16 / 32
    // gives 0 and the max lifts it to 1.
    if (FGroups == 0) {
        // One group per 32 places from 64 places on; an unknown draw size gets one.
        FGroups = std::max(1, DrawSize(FDrawType) / 32);
        ExecSql(FConnection, QStringLiteral("UPDATE Tournament SET Groups = ? WHERE ID = ?"), {FGroups, FId});
    }
    return true;
}

namespace {
void checkLength(const QString& text, int maxLength, const char* column) {
    if (text.size() > maxLength)
        throw DbError(QStringLiteral("%1 is longer than %2 characters.").arg(QLatin1String(column)).arg(maxLength));
}
} // namespace

int TKsmTournaments::Save(const QDateTime& date) {
    if (!KsmConnectionReady(FConnection, true)) return FId;
    checkLength(FName, MaxNameLength, "Name");
    checkLength(FDescription, MaxDescriptionLength, "Description");
    // The order matches the placeholders of the three statements below, so a new column has to go
    // in at the same place in each.
    const QVariantList values{FName, FDescription, FPlayerType, FMatchType, FDrawType, FGroups, FSessions};
    // An FId whose row has been deleted counts as not found, and the save goes on to append a new
    // row.
    const bool found = FId > 0 && ScalarSql(FConnection, QStringLiteral("SELECT ID FROM Tournament WHERE ID = ?"),
                                            {FId}).isValid();
    if (found) {
        QVariantList v = values;
        v << FId;
        ExecSql(FConnection,
                QStringLiteral("UPDATE Tournament SET Name = ?, Description = ?, Playertype = ?, MatchType = ?, "
                               "DrawType = ?, Groups = ?, Sessions = ? WHERE ID = ?"),
                v);
        return FId;
    }
    KsmQuery q(FConnection);
    if (date.isValid()) {
        QVariantList v = values;
        v << DbDateTimeText(date);
        q.run(QStringLiteral("INSERT INTO Tournament (Name, Description, Playertype, MatchType, DrawType, Groups, "
                             "Sessions, TheDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              v);
        FTheDate = date;
    } else {
        // TheDate is left out so that the database fills it; the select further down fetches that
        // value into FTheDate.
        q.run(QStringLiteral("INSERT INTO Tournament (Name, Description, Playertype, MatchType, DrawType, Groups, "
                             "Sessions) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              values);
    }
    FId = static_cast<int>(q.lastInsertId());
    if (!date.isValid())
        FTheDate = DbDateTimeValue(ScalarSql(FConnection, QStringLiteral("SELECT TheDate FROM Tournament WHERE ID = ?"),
                                             {FId}));
    return FId;
}

void TKsmTournaments::SaveName(const QString& name) {
    checkLength(name, MaxNameLength, "Name");
    if (!KsmConnectionReady(FConnection, true)) return;
    ExecSql(FConnection, QStringLiteral("UPDATE Tournament SET Name = ? WHERE ID = ?"), {name, FId});
    // Set only after the update went through, so a DbError leaves the field at its old value.
    FName = name;
}

void TKsmTournaments::SaveDescription(const QString& description) {
    checkLength(description, MaxDescriptionLength, "Description");
    if (!KsmConnectionReady(FConnection, true)) return;
    ExecSql(FConnection, QStringLiteral("UPDATE Tournament SET Description = ? WHERE ID = ?"), {description, FId});
    FDescription = description;
}

void TKsmTournaments::SaveDate(const QDateTime& date) {
    if (!date.isValid()) throw DbError(QStringLiteral("The date is not valid."));
    if (!KsmConnectionReady(FConnection, true)) return;
    ExecSql(FConnection, QStringLiteral("UPDATE Tournament SET TheDate = ? WHERE ID = ?"), {DbDateTimeText(date), FId});
    FTheDate = date;
}

void TKsmTournaments::Delete(int id) {
    if (!KsmConnectionReady(FConnection, true)) return;
    if (id <= 0) id = FId;
    // The fields, FId included, stay filled; a Save after deleting row FId finds no row and
    // appends the tournament again.
    ExecSql(FConnection, QStringLiteral("DELETE FROM Tournament WHERE ID = ?"), {id});
}

// ---- TKsmRoundRobin ----------------------------------------------------------

void TKsmRoundRobin::SetDefaults() {
    // The constructor runs this after the initialisers in the class, so these values win; a
    // changed default belongs in both places.
    FPointPerLeg = false;
    FBestOfLegs = true;
    FPointsDraw = 1;
    FDrawType = 0;
    FGroups = 1;
    FStartFrom = 501;
    FMaxPlayers = 8;
    FTitle = QStringLiteral("Round Robin title...");
    FBestOf = 0;
    FPointsWin = 0;
    FModalResult = 0;
    FRounds = 1;
}

void TKsmRoundRobin::SetRounds(int value) { FRounds = std::clamp(value, 1, MaxRounds); }
