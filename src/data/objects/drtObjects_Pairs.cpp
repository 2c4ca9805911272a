#include "data/objects/drtObjects_Pairs.h"
#include "data/objects/drtPlayerIdentity.h"

#include "data/base/drtUtils_Text.h"
#include "data/objects/drtObjects_ImportLookups.h"
#include "data/db/KsmSql.h"
#include "data/files/KsmTextFile.h"
#include "data/objects/drtObjects_Match.h"
#include "data/objects/drtObjects_Registry.h"
#include "data/objects/drtObjects_Services.h"
#include "data/objects/drtObjects_Util.h"
#include "platform/KsmDurable.h"

#include <QFileInfo>
#include <QPair>
#include <QSet>
#include <algorithm>

namespace {
const QString kPairs = QStringLiteral("Pairs");

// ---- the pairs file ---------------------------------------------------------------
// Three lines per pair, fields separated by ";", every line ending with ";".
// A field holding ";", a double quote or a line break is written between
// double quotes (quotes doubled), so that names cannot shift the fields.

QString pairsLine(const QStringList& fields) {
    QString line;
    for (const QString& f : fields) line += KsmQuoteField(f, QStringLiteral(";")) + QLatin1Char(';');
    return line;
}

// One line of a pairs file as fields. The ";" that ends a line makes no
// field of its own; a blank line gives no fields.
struct PairsLine {
    QStringList fields;
    int lineNo = 0;  // the file's line
    QString fault;   // why the line cannot be read (a quote not closed, its text), empty when it can
};

QList<PairsLine> readPairsLines(const QString& text) {
    QList<PairsLine> lines;
    for (const KsmDelimitedLine& l : KsmSplitDelimited(text, QStringLiteral(";"))) {
        PairsLine line{l.fields, l.lineNo, l.brokenQuote ? QStringLiteral("a quote is not closed") : ImportTextFault(l.raw)};
        if (l.raw.isEmpty() || !line.fault.isEmpty()) line.fields.clear();
        else if (l.endsWithSeparator) line.fields.removeLast();
        lines << line;
    }
    return lines;
}

// The line kind: the value of the line's first character, 0 when it is not a digit.
int lineKind(const QStringList& fields) {
    const QString first = fields.value(0);
    if (first.isEmpty() || first[0] < QLatin1Char('0') || first[0] > QLatin1Char('9')) return 0;
    return first[0].digitValue();
}

int fieldNumber(const QString& s) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// A pairs file begins with a team line of player type 0 to 5.
bool isPairsFile(const QStringList& firstLine) {
    static const QStringList types{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                   QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    return firstLine.size() >= 2 && firstLine[0] == QLatin1String("0") && types.contains(firstLine[1]);
}
} // namespace

// ---- TKsmPairs ---------------------------------------------------------------

TKsmPairs::TKsmPairs() { Clear(); }

void TKsmPairs::Clear() {
    FId = FPlayerType = FEntry = FLegsPlayerId = 0;
    FPaid = false;
    FStats.Clear();
    FPlayer1.Clear();
    FPlayer2.Clear();
    FTeam.Clear();
}

void TKsmPairs::SetConnection(const QSqlDatabase& db) {
    TKsmDbObject::SetConnection(db);
    FPlayer1.SetConnection(db);
    FPlayer2.SetConnection(db);
    FTeam.SetConnection(db);
}

TKsmPlayer* TKsmPairs::GetPlayer(int index) {
    if (index == 0) return &FPlayer1;
    if (index == 1) return &FPlayer2;
    return nullptr;
}

void TKsmPairs::SetPlayerId(int index, int playerId, bool load) {
    TKsmPlayer* p = GetPlayer(index);
    if (!p) return;
    p->FId = playerId;
    if (load) p->LoadById(playerId, 0, true);
}

bool TKsmPairs::Load(int id, int idOffset) {
    if (!CheckConnection()) return false;
    Clear();
    KsmQuery q(FConnection);
    q.run(QStringLiteral("SELECT * FROM Pairs WHERE ID = ?"), {id});
    if (!q.next()) return false;
    FPlayer1.LoadById(q.asInt(QStringLiteral("Player1")) - idOffset, 0, true);
    FPlayer2.LoadById(q.asInt(QStringLiteral("Player2")) - idOffset, 0, true);
    FPlayerType = q.asInt(QStringLiteral("PlayerType"));
    FId = q.asInt(QStringLiteral("ID"));
    // The team's own row gives name and short name; the copy kept with the
    // pair stands in when that row is gone.
    FTeam.FName = q.asString(QStringLiteral("TeamName"));
    FTeam.FLoadId = q.asInt(QStringLiteral("TeamID"));
    FTeam.Load(false);
    FTeam.FDisplayName = q.asString(QStringLiteral("DisplayName"));
    FPaid = q.asBool(QStringLiteral("Paid"));
    FEntry = q.asInt(QStringLiteral("Entry"));
    return true;
}

bool TKsmPairs::Save() {
    if (!CheckConnection()) return false;
    int id = FId;
    int entry = FEntry;
    InTransaction(FConnection, [&] {
        if (entry == 0) entry = NextEntryNumber(FPlayerType, id, kPairs, FConnection);
        QVariantList values{FPlayer1.FId,        FPlayer2.FId, FPlayerType, FTeam.FLoadId,
                            FTeam.FDisplayName, FPaid ? 1 : 0, entry,       FTeam.FName};
        const bool exists =
            id > 0 && ScalarSql(FConnection, QStringLiteral("SELECT ID FROM Pairs WHERE ID = ?"), {id}).isValid();
        KsmQuery q(FConnection);
        if (exists) {
            values << id;
            q.run(QStringLiteral("UPDATE Pairs SET Player1 = ?, Player2 = ?, PlayerType = ?, TeamID = ?, "
                                 "DisplayName = ?, Paid = ?, Entry = ?, TeamName = ? WHERE ID = ?"),
                  values);
        } else {
            q.run(QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, DisplayName, Paid, Entry, "
                                 "TeamName) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
            id = static_cast<int>(q.lastInsertId());
        }
    });
    FId = id;
    FEntry = entry;
    return true;
}

int TKsmPairs::FindPair(int player1Id, int player2Id, bool eitherOrder, bool load) {
    if (!CheckConnection()) return 0;
    FId = 0;
    KsmQuery q(FConnection);
    if (eitherOrder)
        q.run(QStringLiteral("SELECT ID FROM Pairs WHERE (Player1 = ? AND Player2 = ?) OR (Player1 = ? AND Player2 = ?) "
                             "ORDER BY ID LIMIT 1"),
              {player1Id, player2Id, player2Id, player1Id});
    else
        q.run(QStringLiteral("SELECT ID FROM Pairs WHERE Player1 = ? AND Player2 = ? ORDER BY ID LIMIT 1"),
              {player1Id, player2Id});
    const int id = q.next() ? q.asInt(QStringLiteral("ID")) : 0;
    if (load && id > 0) Load(id, 0);
    return id;
}

void TKsmPairs::LoadMatchStats(int matchId) {
    FStats.Clear();
    if (FPlayer1.FId == 0 || FPlayer2.FId == 0 || !CheckConnection()) return;
    FPlayer1.LoadMatchStats(FPlayer1.FId, matchId);
    FPlayer2.LoadMatchStats(FPlayer2.FId, matchId);
    const TKsmPlayerStats& a = FPlayer1.FStats;
    const TKsmPlayerStats& b = FPlayer2.FStats;
    TKsmPlayerStats& s = FStats;
    s.FDarts = a.FDarts + b.FDarts;
    s.FPoints = a.FPoints + b.FPoints;
    s.FMaxs = a.FMaxs + b.FMaxs;
    s.FTons = a.FTons + b.FTons;
    s.FTonPlus = a.FTonPlus + b.FTonPlus;
    if (s.FPoints > 0 && s.FDarts > 0) s.FAverage = float(s.FPoints) / float(s.FDarts);
    s.FHighOut = std::max(a.FHighOut, b.FHighOut);
    s.FBestLeg = a.FBestLeg;
    s.FLegsPlayed = a.FLegsPlayed;
    s.FLegsWon = a.FLegsWon;
    s.FWon = a.FWon;
}

void TKsmPairs::NamesText(int style, QString& text) const {
    text.clear();
    for (const TKsmPlayer* p : {&FPlayer1, &FPlayer2})
        if (p->FFirstName.isEmpty() || p->FLastName.isEmpty()) return;
    const auto name = [style](const TKsmPlayer& p) {
        if (style == 0 || style == 1)
            return LeadingChars(p.FFirstName, style + 1) + QLatin1Char('.') + p.FLastName;
        return p.FFirstName + QLatin1Char(' ') + p.FLastName;
    };
    text = name(FPlayer1) + QLatin1Char('/') + name(FPlayer2);
}

QString TKsmPairs::NamesText(int style) const {
    QString text;
    NamesText(style, text);
    return text;
}

// ---- pairs file ------------------------------------------------------------------

void TKsmPairs::writePairLines(QStringList& lines, int playerType) const {
    const QString display = FTeam.FDisplayName.isEmpty() ? FTeam.FName : FTeam.FDisplayName;
    lines << QStringLiteral("0;%1;").arg(playerType) + pairsLine({FTeam.FName, display, FTeam.FShortName});
    int kind = 1;
    for (const TKsmPlayer* p : {&FPlayer1, &FPlayer2})
        lines << QStringLiteral("%1;%2;").arg(kind++).arg(p->FPlayerType) +
                     pairsLine({p->FFirstName, p->FLastName, p->FTeam.FName, p->FTeam.FShortName});
}

int TKsmPairs::ExportPairsCsv(const QString& defaultFileName, const QString& initialFolder,
                              const QList<int>& pairIds, int playerType, const TKsmProgress& progress) {
    if (pairIds.isEmpty()) {
        ShowErrorDialog(QStringLiteral("List empty, nothing to export !"));
        return 0;
    }
    TKsmFileDialogSetup dialog;
    dialog.Title = QStringLiteral("Export pairs to CSV file");
    dialog.Filter = QStringLiteral("CSV file [*.csv]|*.csv|Text file [*.txt]|*.txt");
    dialog.DefaultExt = QStringLiteral("*.csv");
    dialog.InitialDir = initialFolder;
    ksm::FileDialogRequest request = dialog.Request(ksm::FileDialogKind::Save);
    request.fileName = defaultFileName;
    const QString fileName = ksm::prompter().fileDialog(request);
    if (fileName.isEmpty()) return 0;
    return ExportPairsCsvToFile(fileName, pairIds, playerType, progress);
}

int TKsmPairs::ExportPairsCsvToFile(const QString& fileName, const QList<int>& pairIds, int playerType,
                                    const TKsmProgress& progress) {
    if (pairIds.isEmpty()) {
        ShowErrorDialog(QStringLiteral("List empty, nothing to export !"));
        return 0;
    }
    if (!IsConnected()) return 0;
    TKsmUtil::WaitCursor wait;
    const int count = static_cast<int>(pairIds.size());
    QStringList lines;
    int exported = 0;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        try {
            ok = Load(pairIds[i], 0);
        } catch (const DbError&) {
            ok = false;
        }
        if (ok) {
            writePairLines(lines, playerType);
            ++exported;
        } else {
            ShowErrorDialog(QStringLiteral("Error exporting pair %1 (pair number %2)").arg(FTeam.FName).arg(i + 1));
        }
        if (progress) progress(i, count);
    }
    if (progress) progress(0, count);
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    QString why;
    if (!ksm::WriteWholeFile(fileName, text.toUtf8(), &why)) {
        ShowErrorDialog(QStringLiteral("Cannot create file \"%1\": %2.").arg(fileName, why));
        return 0;
    }
    return exported;
}

namespace {
// Why a player line of a pairs file cannot make a player (empty when it can).
QString pairPlayerFault(const QStringList& fields) {
    // kind; player type; first name; last name; team; short name
    if (fields.size() != 6) return QStringLiteral("%1 fields, a player line has 6").arg(fields.size());
    if (fields[2].trimmed().isEmpty() && fields[3].trimmed().isEmpty()) return QStringLiteral("no name");
    return {};
}
} // namespace

namespace {
// A pair as the import's words name it: its two players' lines' names.
QString pairShown(const QStringList& first, const QStringList& second) {
    const auto name = [](const QStringList& f) { return (f[2] + QLatin1Char(' ') + f[3]).trimmed(); };
    return name(first) + QLatin1Char('/') + name(second);
}
} // namespace

int TKsmPairs::importPlayerLine(const QStringList& fields, int& typeChanges) {
    const QString& first = fields[2];
    const QString& last = fields[3];
    TKsmPlayer p;
    p.SetConnection(FConnection);
    // A player of the same name (any case) is updated: what the file does
    // not carry stays as it is.
    const QString name = RegisterName(first, last);
    // The file carries no suffix: its person is the first of the name.
    const int existing = FindRegisterPlayer(FConnection, {name, false, {}}).Id;
    if (existing > 0) p.LoadById(existing, 0, true);
    if (!fields[4].trimmed().isEmpty()) p.FTeam.SaveFromImport(fields[4], fields[5]);
    p.FFirstName = first;
    p.FLastName = last;
    p.FName = name;
    const int type = fieldNumber(fields[1]);
    if (existing > 0 && type != p.FPlayerType) {
        // Entry numbers count within a type: he takes the next of his new one.
        ++typeChanges;
        p.FEntry = 0;
    }
    p.FPlayerType = type;
    p.FId = existing;
    p.Save(false);
    return p.FId;
}

int TKsmPairs::ImportPairsCsv(const QString& fileName, const TKsmProgress& progress, const TKsmImportDecision& keep) {
    if (!QFileInfo(fileName).isFile()) return 0;
    if (!CheckConnection()) return 0;
    TKsmFileStream file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowErrorDialog(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
        return 0;
    }
    TKsmImportProgress bar(progress);
    const QByteArray bytes = file.readAll();
    file.close();
    const QList<PairsLine> lines =
        readPairsLines(KsmDecodeTextLines(bytes, [&](qsizetype done) { bar.Reading(done, bytes.size()); }));
    if (lines.isEmpty()) {
        ShowErrorDialog(QStringLiteral("File is empty !"));
        return 0;
    }
    if (!isPairsFile(lines.first().fields)) {
        ShowErrorDialog(QStringLiteral("The file is not a legal Ksm pairs import file. Import aborted."));
        return 0;
    }

    TKsmUtil::WaitCursor wait;
    const int count = static_cast<int>(lines.size());
    KsmTransaction tx(FConnection);
    TKsmImportLookups lookups(FConnection);
    // Pairs stored before the import, in both orders.
    QSet<QPair<int, int>> stored;
    {
        KsmQuery q(FConnection);
        q.run(QStringLiteral("SELECT Player1, Player2 FROM Pairs"));
        while (q.next()) {
            const int a = q.asInt(QStringLiteral("Player1"));
            const int b = q.asInt(QStringLiteral("Player2"));
            stored << qMakePair(a, b) << qMakePair(b, a);
        }
    }
    TKsmPairs pair;
    pair.SetConnection(FConnection);
    // The pair being read: its team line, and its first player line once
    // read. Nothing of a pair is stored before its second player line is
    // read, so that a pair left out stores none of its lines.
    const QStringList* team = nullptr;
    const QStringList* firstPlayer = nullptr;
    int teamLine = 0, firstPlayerLine = 0;  // the file's lines of the pair being read
    bool teamHasPair = false;               // a pair of the team line was read whole
    TKsmImportSummary summary;
    // A pair cut short (the file goes on with its next team line, or ends)
    // is left out and named like any other failed pair.
    const auto closePair = [&] {
        if (firstPlayer)
            summary.Failures << QStringLiteral("Line %1: no second player line follows; its pair was left out.")
                                    .arg(firstPlayerLine);
        else if (team && !teamHasPair)
            summary.Failures << QStringLiteral("Line %1: no player lines follow; its pair was left out.").arg(teamLine);
    };
    for (int i = 0; i < count; ++i) {
        const QStringList& f = lines[i].fields;
        QString fault = lines[i].fault;
        const int kind = fault.isEmpty() && !f.isEmpty() ? lineKind(f) : -1;
        if (kind == 1 || kind == 2) {
            if (!team) fault = QStringLiteral("a player line outside a pair");
            else if (kind == 2 && !firstPlayer) fault = QStringLiteral("a second player with no first before it");
            else if (kind == 1 && firstPlayer) fault = QStringLiteral("a first player line where the second was due");
            else fault = pairPlayerFault(f);
        }
        if (!fault.isEmpty()) {
            // The pair it belongs to is not stored: the player lines after
            // it, up to the next team line, belong to no pair.
            summary.Failures << (team ? QStringLiteral("Line %1: %2; its pair was left out.")
                                      : QStringLiteral("Line %1: %2."))
                                        .arg(lines[i].lineNo)
                                        .arg(fault);
            team = firstPlayer = nullptr;
        } else if (kind == 0) {
            closePair();
            team = &f;  // a team line begins a pair
            teamLine = lines[i].lineNo;
            teamHasPair = false;
            firstPlayer = nullptr;
        } else if (kind == 1) {
            firstPlayer = &f;
            firstPlayerLine = lines[i].lineNo;
        } else if (kind == 2) {
            // kind; player type; team name; display name; short name
            const QString teamName = team->value(2);
            if (teamName.trimmed().isEmpty()) {
                pair.FTeam.Clear();  // a pair without a team
            } else {
                pair.FTeam.SaveFromImport(teamName, team->value(4));
                pair.FTeam.FDisplayName = team->value(3);
            }
            pair.FPlayerType = fieldNumber(team->value(1));
            pair.FTeam.FKind = pair.FPlayerType;
            const int p1 = importPlayerLine(*firstPlayer, summary.TypeChanges);
            const int p2 = importPlayerLine(f, summary.TypeChanges);
            const QString shown = pairShown(*firstPlayer, f);
            firstPlayer = nullptr;
            teamHasPair = true;
            // A pair of one player (the same name twice, in any case) is no
            // pair; a pair stored already, in either order (also by a line
            // before), is the same pair and stored once.
            if (p1 <= 0 || p2 <= 0 || p1 == p2) {
                summary.Failures << QStringLiteral("Line %1: %2 is one player twice, no pair.").arg(teamLine).arg(shown);
            } else if (stored.contains(qMakePair(p1, p2))) {
                summary.NoteAlreadyThere(teamLine, [&] { return shown; });
            } else {
                pair.FId = 0;
                pair.FEntry = 0;
                pair.SetPlayerId(0, p1, false);
                pair.SetPlayerId(1, p2, false);
                pair.Save();
                summary.NoteAdded();
                stored << qMakePair(p1, p2) << qMakePair(p2, p1);
            }
        }
        bar.Storing(i + 1, count);
    }
    closePair();
    bar.Finished();
    summary.SetCounts(QStringLiteral("pair"), QStringLiteral("pairs"), false);
    // The import stays one open unit of work until the answer comes, so
    // that a refusal takes all of it back.
    if (keep && !keep(summary)) {
        tx.rollback();
        return 0;
    }
    tx.commit();
    return count;
}

// ---- Pairs rows written for the team entries and the team rename ------------

int StorePairEntry(const QSqlDatabase& db, int id, const QList<int>& playerIds, int playerType,
                   const QString& teamName, int teamId) {
    QStringList columns;
    QVariantList values;
    for (qsizetype i = 0; i < playerIds.size(); ++i) {
        columns << QStringLiteral("Player%1").arg(i + 1);
        values << playerIds[i];
    }
    columns << QStringLiteral("PlayerType") << QStringLiteral("TeamName") << QStringLiteral("TeamID");
    values << playerType << teamName << teamId;
    KsmQuery q(db);
    if (id > 0 && ScalarSql(db, QStringLiteral("SELECT ID FROM Pairs WHERE ID = ?"), {id}).isValid()) {
        values << id;
        q.run(QStringLiteral("UPDATE Pairs SET %1 = ? WHERE ID = ?").arg(columns.join(QStringLiteral(" = ?, "))),
              values);
        return id;
    }
    const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
    q.run(QStringLiteral("INSERT INTO Pairs (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), marks), values);
    return static_cast<int>(q.lastInsertId());
}

void DeletePairRow(const QSqlDatabase& db, int id) {
    ExecSql(db, QStringLiteral("DELETE FROM Pairs WHERE ID = ?"), {id});
}

void RenameTeamInPairs(const QSqlDatabase& db, const QString& oldName, const QString& newName) {
    ExecSql(db, QStringLiteral("UPDATE Pairs SET TeamName = ? WHERE TeamName = ? COLLATE BINARY"), {newName, oldName});
}
