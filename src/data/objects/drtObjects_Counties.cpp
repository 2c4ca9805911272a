/*
 * Reloads the two sides of a recorded team match from its stored legs and turns them into a
 * semicolon-separated sheet. The entry ids come from the match's first leg rows; each id fills one
 * team object, and a full load then adds the players and their figures for that match. The sheet's
 * name and lines are built from whatever the two team objects hold at that moment, so a load has
 * to come first. When either entry id is missing, both sides stay cleared.
 */
#include "data/objects/drtObjects_Counties.h"

#include "data/db/KsmSql.h"
#include "data/files/KsmTextFile.h"
#include "data/stats/drtAverages.h"
#include "data/stats/drtSavedLegs.h"
#include "data/objects/drtObjects_Base.h"
#include "platform/KsmDurable.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <optional>

namespace {
// A text field of the sheet, quoted when it holds the separator, a quote or
// a line break (which would split the field or the line).
QString sheetText(const QString& text) {
    return KsmQuoteField(text, QStringLiteral(";"));
}

// The county class a side's team gets: 1, or 0 for a team kept as kind 5.
void setCountyClass(TKsmTeamData& side) {
    side.FTeam.FCounty = side.FTeam.FKind == 5 ? 0 : 1;
}
} // namespace

// The season turns on 1 July itself: 30 June 2024 gives 2023, 1 July 2024 gives 2024.
int CountySeasonYear(const QDate& date) {
    return date < QDate(date.year(), 7, 1) ? date.year() - 1 : date.year();
}

TKsmCounties::TKsmCounties()
    : FSide1(std::make_unique<TKsmTeamData>()), FSide2(std::make_unique<TKsmTeamData>()) {
    SetAverageFactor(1);
}

TKsmCounties::~TKsmCounties() = default;

// The entry ids are looked up on FConnection but each side loads through its own connection, so
// all three have to be set together.
void TKsmCounties::SetConnection(const QSqlDatabase& db) {
    FConnection = db;
    FSide1->SetConnection(db);
    FSide2->SetConnection(db);
}

void TKsmCounties::SetAverageFactor(int factor) {
    FAverageFactor = factor;
    FSide1->FAverageFactor = factor;
    FSide2->FAverageFactor = factor;
}

void TKsmCounties::clearSides() {
    // What an earlier load left must not show as this match's.
    FSide1->Clear();
    FSide2->Clear();
    // Put back from this object's own copy, so both sides enter a load with the chosen factor
    // whatever Clear does to theirs.
    SetAverageFactor(FAverageFactor);
}

// Leg rows with team ids 12 and 0 set side1 to 12 but return false, and the callers then load
// neither side.
bool TKsmCounties::findSides(int matchId, int& side1, int& side2) const {
    side1 = side2 = 0;
    const QList<TBackupRec> first = FirstLegSides(FConnection, matchId);
    if (first.size() > 0) side1 = first[0].FTeamId;
    if (first.size() > 1) side2 = first[1].FTeamId;
    return side1 != 0 && side2 != 0;
}

void TKsmCounties::loadSide(TKsmTeamData& side, int entryId) {
    side.Load(entryId, ttCountyTeam, true);
    // Set after Load, because loadSidePlayers finds the side's legs by FId.
    side.FId = entryId;
    setCountyClass(side);
}

void TKsmCounties::LoadTeams(int matchId) {
    clearSides();
    int id1 = 0, id2 = 0;
    if (!findSides(matchId, id1, id2)) return;
    loadSide(*FSide1, id1);
    loadSide(*FSide2, id2);
}

// The ids come one per leg row, and only neighbouring repeats are merged: 7, 7, 9, 7 fills three
// slots with 7, 9 and 7, so a player who comes back takes a second slot. The progress then reports
// 1, 2 and 3 of 4 and does not reach its total.
void TKsmCounties::loadSidePlayers(TKsmTeamData& side, int matchId, const TKsmProgress& progress) {
    const QList<int> ids = SavedLegPlayersOfTeam(FConnection, matchId, side.FId);
    const int total = static_cast<int>(ids.size());
    std::optional<int> previous;
    int slot = 0;
    for (const int id : ids) {
        if (previous && *previous == id) continue;
        // Each change of player takes the next slot; a side has no more
        // than a team entry's 13, later changes are left out.
        if (slot >= TKsmTeamData::MaxPlayers) break;
        previous = id;
        side.SetPlayerId(slot, id, true);
        side.LoadPlayerMatchStats(slot, id, matchId);
        ++slot;
        if (progress) progress(slot, total);
    }
}

void TKsmCounties::LoadMatch(int matchId, const TKsmProgress& progress) {
    clearSides();
    int id1 = 0, id2 = 0;
    if (!findSides(matchId, id1, id2)) return;
    loadSide(*FSide1, id1);
    loadSidePlayers(*FSide1, matchId, progress);
    loadSide(*FSide2, id2);
    loadSidePlayers(*FSide2, matchId, progress);
}

QStringList TKsmCounties::MatchSheetLines() const {
    const int season = CountySeasonYear(FToday.isValid() ? FToday : QDate::currentDate());
    const QString header = QString::number(season) + QLatin1Char(';') + sheetText(FSide1->FTeam.FName) +
                           QLatin1Char(';') + sheetText(FSide2->FTeam.FName) + QLatin1Char(';');
    const auto playerLines = [](const TKsmTeamData& side, QStringList& lines) {
        // The clamp keeps k - 1 within the side's slots whatever FCount holds; the sheet numbers
        // players from 1, the slots count from 0.
        const int count = std::clamp(side.FCount, 0, TKsmTeamData::MaxPlayers);
        for (int k = 1; k <= count; ++k) {
            const TKsmPlayer& p = *side.GetPlayer(k - 1);
            const TKsmPlayerStats& s = p.FStats;
            // Each field followed by ";".
            const QStringList fields{QString::number(side.FTeam.FDiv),
                                     QString::number(side.FPlayerType),
                                     QString::number(side.FMatchNo),
                                     sheetText(side.FTeam.FName),
                                     QString::number(k),
                                     sheetText(p.FName),
                                     s.FWon ? QStringLiteral("W") : QStringLiteral("L"),
                                     QString::number(s.FLegsPlayed),
                                     AverageText(double(s.FAverage)),
                                     AverageText(double(s.FTonPoints)),
                                     QString::number(s.FDarts),
                                     QString::number(s.FPoints),
                                     sheetText(p.FBdoId)};
            lines << fields.join(QLatin1Char(';')) + QLatin1Char(';');
        }
    };
    QStringList lines{header};
    playerLines(*FSide1, lines);
    // The second side forms a block of its own, opened by the marker and the same header line.
    lines << QStringLiteral("<NEW>") << header;
    playerLines(*FSide2, lines);
    return lines;
}

// With teams Kent and Essex, player type 1 and match number 4, "out/sheet.csv" becomes
// "out/KentEssex14sheet.csv", provided SafeFileNamePart changes none of these characters.
QString TKsmCounties::MatchSheetFileName(const QString& fileName, bool nameFromTeams) const {
    if (!nameFromTeams) return fileName;
    const QFileInfo given(fileName);
    const QString name = SafeFileNamePart(FSide1->FTeam.FName + FSide2->FTeam.FName +
                                          QString::number(FSide2->FPlayerType) +
                                          QString::number(FSide2->FMatchNo) + given.fileName());
    // The name holds no separator, so the file stays in the chosen folder.
    return QDir(given.path()).filePath(name);
}

QString TKsmCounties::ExportMatchSheet(int matchId, const QString& fileName, bool nameFromTeams) {
    if (!KsmConnectionReady(FConnection, true)) return {};
    // Replaces whatever the sides held, and has to precede the file name, which is made from the
    // loaded team names.
    LoadMatch(matchId);
    const QString target = MatchSheetFileName(fileName, nameFromTeams);
    QByteArray bytes;
    for (const QString& line : MatchSheetLines())
        bytes += line.toUtf8() + QByteArrayLiteral("\r\n");
    QString why;
    if (!ksm::WriteWholeFile(target, bytes, &why)) {
        KsmErrorBox(QStringLiteral("Cannot create file \"%1\": %2.").arg(target, why));
        return {};
    }
    return target;
}
