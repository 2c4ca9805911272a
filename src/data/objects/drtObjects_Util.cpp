/*
 * Gives the dialogs and stores their fixed name lists, county match formats, name casing, the
 * player list query, a guard for deleting players, and pictures kept in table Gfx. The functions
 * keep no state between calls: they work from the constant tables at the top and from the
 * connection passed in. A list item carries its position as its number, so the order of the tables
 * is part of what callers receive. The picture functions share one rule, that the row with the
 * lowest ID stands for its picture type.
 */
#include "data/objects/drtObjects_Util.h"
#include "data/objects/drtRecordedPlayers.h"

#include "data/db/drtDb.h"
#include "data/db/drtDbTables.h"
#include "data/db/drtUtils.h"
#include "data/objects/drtObjects_Players.h"
#include "data/stats/drtSavedLegs.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QUrl>

namespace TKsmUtil {

namespace {

// The position in this list becomes the item's number in fillFrom, so a new name belongs at the
// end; inserting one would renumber those after it.
const QStringList kPlayerTypeNames = {QStringLiteral("Mens"),  QStringLiteral("Women"),
                                      QStringLiteral("Boys"),  QStringLiteral("Girls"),
                                      QStringLiteral("Mixed Youth"), QStringLiteral("Mixed Pairs"),
                                      QStringLiteral("Triples")};
const QStringList kTriplesNames = {QStringLiteral("Men's triples"), QStringLiteral("Womens triples"),
                                   QStringLiteral("Mixed triples")};
const QStringList kTeamGroupNames = {QStringLiteral("Teams and countries"), QStringLiteral("Counties - BICC"),
                                     QStringLiteral("All")};
const QStringList kDivisionNames = {QStringLiteral("<select division>"), QStringLiteral("Premier Division"),
                                    QStringLiteral("Division 1"),        QStringLiteral("Division 2"),
                                    QStringLiteral("Division 3"),        QStringLiteral("Division 4"),
                                    QStringLiteral("Scotland  North"),   QStringLiteral("Scotland  South")};
// The texts use the aliases P and T of the query in OpenPlayerList, and the connection has to know
// the collation PERSONNAME.
const QStringList kPlayerListOrders = {
    QStringLiteral("P.Lastname COLLATE PERSONNAME,P.Firstname COLLATE PERSONNAME"),
    QStringLiteral("P.Firstname COLLATE PERSONNAME,P.Lastname COLLATE PERSONNAME"),
    QStringLiteral("T.Name COLLATE PERSONNAME,P.Firstname COLLATE PERSONNAME,P.Lastname COLLATE PERSONNAME"),
    QStringLiteral("T.Name COLLATE PERSONNAME,P.Lastname COLLATE PERSONNAME,P.Firstname COLLATE PERSONNAME")};

// County match formats by player type (men, women, boys, girls) and option.
const int kCountyGames[4][3] = {{12, 6, 13}, {6, 4, 7}, {9, 7, 5}, {3, 5, 7}};
// Read with the same indexes as the games above: women (1) with option 1 play 4 games of format 3
// here.
const int kCountyLegs[4][3] = {{5, 5, 5}, {5, 3, 5}, {3, 3, 5}, {3, 3, 3}};

// Both ends are included and cut to the list. Items keep their list position as number: 1 to 2 of
// the team groups gives "Counties - BICC" as 1 and "All" as 2, not 0 and 1. A range that lies
// outside the list leaves `items` empty.
void fillFrom(const QStringList& list, int from, int to, KsmItems& items) {
    items.clear();
    for (int i = qMax(from, 0); i <= to && i < list.size(); ++i) items.append({list[i], i});
}

// Option and player type are checked here because the tables are plain arrays; 0 tells the caller
// that there is no such format.
int countyFormat(const int (&table)[4][3], int playerType, int option) {
    if (playerType < 0 || playerType > 3 || option < 0 || option > 2) return 0;
    return table[playerType][option];
}

QString upperFirst(const QString& s) {
    if (s.isEmpty()) return s;
    QString r = s;
    r[0] = r[0].toUpper();
    return r;
}

// The character after the first `sep` in upper case.
QString upperAfterFirst(const QString& s, QChar sep) {
    // Only the first separator counts, and one at the very end has no character after it to raise.
    const qsizetype i = s.indexOf(sep);
    if (i < 0 || i + 1 >= s.size()) return s;
    QString r = s;
    r[i + 1] = r[i + 1].toUpper();
    return r;
}

// Lower case with the first letter and the letter after the first "-" and
// after the first blank in upper case.
QString properCase(const QString& s) {
    // "ANNA-MARIE VAN DER BERG" becomes "Anna-Marie Van der berg": all is lowered first, then the
    // start, the letter after the first "-" and the one after the first blank are raised.
    return upperAfterFirst(upperAfterFirst(upperFirst(s.toLower()), QLatin1Char('-')), QLatin1Char(' '));
}

// The entries of other tables that name a player, by the columns that hold him.
struct MemberColumns {
    const char* table;
    const char* prefix;
    // The highest column number tried: prefix "Player" and 3 places give Player1, Player2 and
    // Player3.
    int places;
};
const MemberColumns kMemberships[] = {
    {"Pairs", "Player", 3}, {"Triples", "Player", 3}, {"FourPersTeam", "Player", 5}, {"CountyTeam", "Player", 13}};

bool namedInAnEntry(const QSqlDatabase& db, int playerId) {
    for (const MemberColumns& m : kMemberships) {
        const QString table = QLatin1String(m.table);
        // A missing table holds no entries, and a select on it would fail, so it is passed over;
        // absent columns are left out below for the same reason.
        if (!::TableExists(db, table)) continue;
        QStringList columns;
        for (int i = 1; i <= m.places; ++i) {
            const QString c = QLatin1String(m.prefix) + QString::number(i);
            if (ColumnExists(db, table, c)) columns << c;
        }
        if (columns.isEmpty()) continue;
        // Turning the test round, with the id in front of IN and the columns in the list, needs a
        // single bound value however many columns there are. Names cannot be bound, so they go in
        // as text, taken from the constant table above.
        const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE ? IN (%2) LIMIT 1").arg(table, columns.join(','));
        if (ScalarSql(db, sql, {playerId}).isValid()) return true;
    }
    return false;
}

const QString kGfx = QStringLiteral("Gfx");


} // namespace

// ---- fixed lists --------------------------------------------------------------------

void FillPlayerTypeNames(int from, int to, KsmItems& items) { fillFrom(kPlayerTypeNames, from, to, items); }
void FillTriplesNames(int from, int to, KsmItems& items) { fillFrom(kTriplesNames, from, to, items); }
void FillTeamGroupNames(int from, int to, KsmItems& items) { fillFrom(kTeamGroupNames, from, to, items); }
// The "<select division>" line is included as 0, which makes Premier Division 1 and "Division 1"
// number 2.
void FillDivisionNames(KsmItems& items) { fillFrom(kDivisionNames, 0, kDivisionNames.size() - 1, items); }

// "Kent" with player type 1 gives "<select team>", "Kent WA" and "Kent WB", numbered 0 to 2. A
// player type outside 0 to 3 has no letter, giving "Kent A" and "Kent B"; an empty base name
// leaves the list empty.
void FillCountyTeamNames(int playerType, const QString& baseName, KsmItems& items) {
    items.clear();
    if (baseName.isEmpty()) return;
    static const QString letters[] = {QStringLiteral("M"), QStringLiteral("W"), QStringLiteral("B"),
                                      QStringLiteral("G")};
    const QString letter = playerType >= 0 && playerType <= 3 ? letters[playerType] : QString();
    items.append({QStringLiteral("<select team>"), 0});
    items.append({baseName + QLatin1Char(' ') + letter + QLatin1Char('A'), 1});
    items.append({baseName + QLatin1Char(' ') + letter + QLatin1Char('B'), 2});
}

int CountyGames(int playerType, int option) { return countyFormat(kCountyGames, playerType, option); }
int CountyLegs(int playerType, int option) { return countyFormat(kCountyLegs, playerType, option); }

// ---- text and numbers -----------------------------------------------------------------

namespace {

// The ends of words an apostrophe joins on ("King's", "Don't", "We'll"):
// they stay lower case, unlike a name part after one (O'Brien, D'Arcy).
bool IsContractionEnd(const QString& text, qsizetype from) {
    // The whole run of letters is compared, not just its start: in "O'Toole" the run is "toole",
    // which is no ending, while in "Don't" it is "t".
    qsizetype end = from;
    while (end < text.size() && text[end].isLetter()) ++end;
    static const QStringList ends = {QStringLiteral("s"),  QStringLiteral("t"),  QStringLiteral("d"),
                                     QStringLiteral("m"),  QStringLiteral("ll"), QStringLiteral("re"),
                                     QStringLiteral("ve")};
    return ends.contains(text.mid(from, end - from).toLower());
}

} // namespace

// `upper` carries from one character to the next whether a name part starts there. "o'brien" gives
// "O'Brien": the apostrophe sets it, and "brien" is no contraction end. "KING'S" gives "King's",
// as "s" is one.
QString CapitaliseName(const QString& text) {
    QString r;
    r.reserve(text.size());
    bool upper = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (upper) {
            const bool afterApostrophe = i > 0 && text[i - 1] == QLatin1Char('\'');
            r += afterApostrophe && IsContractionEnd(text, i) ? c.toLower() : c.toUpper();
            upper = false;
        } else {
            upper = c == QLatin1Char(' ') || c == QLatin1Char('\'') || c == QLatin1Char('-') || c == QLatin1Char('.');
            r += c.toLower();
        }
    }
    return r;
}

// The items are taken out one after another, each from what the one before left, so their order
// matters: "abc" with "b,ac" ends empty, with "ac,b" it ends as "ac". Blanks around a comma belong
// to the item.
QString RemoveSubstrings(const QString& text, const QString& commaList) {
    QString r = text;
    for (const QString& item : commaList.split(QLatin1Char(',')))
        if (!item.isEmpty()) r.remove(item, Qt::CaseSensitive);
    return r;
}

float SafeRatio(double a, double b) {
    // A zero or negative value on either side gives 0, so there is no division by zero and a
    // caller can show the result as it is.
    if (a <= 0 || b <= 0) return 0.0f;
    return static_cast<float>(a / b);
}

int SessionOfGroup(int groups, int group, int sessions) {
    if (sessions < 2) return 0;
    // Whole division, with the groups left over going to the last session: 10 groups in 4 sessions
    // give q = 2, so groups 1-2, 3-4 and 5-6 fill three sessions and 7-10 the fourth. With 3
    // sessions q is 3, group 10 comes out as 4 and is cut to 3.
    const int q = groups / sessions;
    int session = 1;
    if (sessions == 2) session = group <= q ? 1 : 2;
    else if (group > 3 * q) session = 4;
    else if (group > 2 * q) session = 3;
    else if (group > q) session = 2;
    // Three sessions, or fewer groups than sessions, would name a session
    // that is not played.
    return qMin(session, sessions);
}

// ---- windows and the shell ------------------------------------------------------------

bool ShellOpen(const QString& fileName, int operation) {
    Q_UNUSED(operation);  // no portable "print" verb: the opened program prints
    // True means that the desktop accepted the request; the program it starts may still fail to
    // open the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

// ---- database ---------------------------------------------------------------------

QString PlayerListOrder(int order) {
    // A number outside the list, negative ones too, falls back to the first order, so what goes
    // into the SQL text is one of the constants above.
    return kPlayerListOrders.value(order, kPlayerListOrders.first());
}

// Returns null without an open connection, so test the result before use. The caller owns the
// query, already executed, and steps through its rows. A negative player type lists all types.
std::unique_ptr<KsmQuery> OpenPlayerList(const QSqlDatabase& db, int playerType, int order) {
    if (!db.isValid() || !db.isOpen()) return nullptr;
    // The inner join leaves out a player whose Team matches no row of Teams. The condition 0=0 is
    // there so that the type filter can be added with AND or left away.
    const QString sql = QStringLiteral(
                            "SELECT P.Id,P.Playertype,P.FirstName,P.LastName,T.Name,T.Shortname,P.Suf \r\n"
                            "FROM Players AS P \r\nINNER JOIN Teams AS T \r\nON P.Team=T.Id \r\n"
                            " WHERE 0=0 %1 \r\nORDER BY %2")
                            .arg(playerType >= 0 ? QStringLiteral("AND P.Playertype=?") : QString(),
                                 PlayerListOrder(order));
    auto q = std::make_unique<KsmQuery>(db);
    q->prepare(sql);
    // The placeholder is in the text only under this same condition; the two tests have to stay
    // alike.
    if (playerType >= 0) q->bind(playerType);
    q->exec();
    return q;
}

void GetMatchPlayerIds(const QSqlDatabase& db, int matchId, int& player1Id, int& player2Id) {
    // Zeroed first, so a side that has no record comes back as 0 and not as the caller's old
    // value.
    player1Id = 0;
    player2Id = 0;
    const QList<TBackupRec> first = FirstLegSides(db, matchId);
    if (first.size() > 0) player1Id = first[0].FPlayerId;
    if (first.size() > 1) player2Id = first[1].FPlayerId;
}

// Returns silently when the delete may go on and throws otherwise, so it has to be called before
// the player's row is removed.
void RefuseDeletingEntryMember(int playerId, const QSqlDatabase& db) {
    if (playerId <= 0 || !namedInAnEntry(db, playerId)) return;
    throw DbError(QStringLiteral("This player is still a member of a pair, triple or team and cannot be deleted !\r\n"
                                 "Remove the player from every pair, triple and team first."));
}

// Mode 0 gives both names proper case, 1 puts everything in upper case, 2 raises the first letter
// of the first name and the whole last name. Another mode changes nothing.
void NormaliseNameCase(const QSqlDatabase& db, int mode) {
    if (mode < 0 || mode > 2) return;
    WaitCursor wait;
    InTransaction(db, [&] {
        struct Row {
            qint64 id;
            QVariant first, last, name;
        };
        // The rows are all read before the first one is stored, so the select is not stepping
        // through a table that is being changed.
        std::vector<Row> rows;
        KsmQuery q(db, QStringLiteral("SELECT ID,FirstName,LastName,Name FROM Players ORDER BY ID"));
        while (q.next()) rows.push_back({q.value(0).toLongLong(), q.value(1), q.value(2), q.value(3)});

        // An empty (NULL) name stays empty; the full name is built from the texts.
        auto apply = [](const QVariant& v, auto fn) { return v.isNull() ? v : QVariant(fn(v.toString())); };
        for (const Row& r : rows) {
            QVariant first, last, name;
            if (mode == 0) {
                first = apply(r.first, properCase);
                last = apply(r.last, properCase);
            } else if (mode == 1) {
                first = apply(r.first, [](const QString& s) { return s.toUpper(); });
                last = apply(r.last, [](const QString& s) { return s.toUpper(); });
                name = apply(r.name, [](const QString& s) { return s.toUpper(); });
            } else {
                // Only the first letter is touched and the rest stays as typed: "mcDonald" gives
                // "McDonald", where mode 0 would give "Mcdonald".
                first = apply(r.first, upperFirst);
                last = apply(r.last, [](const QString& s) { return s.toUpper(); });
            }
            // Mode 1 has converted the stored full name itself; the other two modes build it anew
            // from the converted parts, replacing what was stored.
            if (mode != 1) name = first.toString() + QLatin1Char(' ') + last.toString();
            // Rows that already have the wanted form are not written again.
            if (first == r.first && last == r.last && name == r.name) continue;
            StorePlayerNames(db, r.id, first, last, name);
        }
    });
}

// ---- stored pictures ----------------------------------------------------------------

bool CreateGfxTable(const QSqlDatabase& db) {
    // ID is not listed although the statements below select and order by it; CreateTable has to
    // supply it.
    return CreateTable(db, kGfx,
                       {{QStringLiteral("Pict"), ckBlob, 0},
                        {QStringLiteral("Picext"), ckText, 10},
                        {QStringLiteral("Pictype"), ckInteger, 0},
                        {QStringLiteral("Picname"), ckText, 50}});
}

qint64 StorePicture(const QString& fileName, int pictureType, const QSqlDatabase& db) {
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile() || !file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = file.readAll();
    // readAll does not report a failure itself; without this test a file read in part would
    // replace a good picture.
    if (file.error() != QFileDevice::NoError) return 0;
    const QFileInfo info(fileName);
    // The extension is stored with its dot and is what follows the last one: "logo.final.png"
    // gives ".png".
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    qint64 id = 0;
    InTransaction(db, [&] {
        if (!::TableExists(db, kGfx)) CreateGfxTable(db);
        // 0 stands for no row of this type yet. An existing row is overwritten in place and so
        // keeps its ID.
        id = ScalarSql(db, QStringLiteral("SELECT ID FROM Gfx WHERE Pictype=? ORDER BY ID LIMIT 1"), {pictureType}, 0)
                 .toLongLong();
        if (id == 0) {
            KsmQuery q(db, QStringLiteral("INSERT INTO Gfx (Pict,Picext,Pictype,Picname) VALUES (?,?,?,?)"),
                       {bytes, ext, pictureType, info.fileName()});
            id = q.lastInsertId();
        } else {
            ExecSql(db, QStringLiteral("UPDATE Gfx SET Pict=?,Picext=?,Picname=? WHERE ID=?"),
                    {bytes, ext, info.fileName(), id});
        }
    });
    return id;
}

QString GetPictureName(int pictureType, const QSqlDatabase& db) {
    if (!::TableExists(db, kGfx)) return {};
    return ScalarSql(db, QStringLiteral("SELECT Picname FROM Gfx WHERE Pictype=? ORDER BY ID LIMIT 1"), {pictureType})
        .toString();
}

void DeletePicture(int pictureType, const QSqlDatabase& db) {
    if (!::TableExists(db, kGfx)) return;
    // Removes every row of the type, not just the lowest ID the readers take, so no other row can
    // show up in its place.
    ExecSql(db, QStringLiteral("DELETE FROM Gfx WHERE Pictype=?"), {pictureType});
}

QImage LoadPictureBitmap(int pictureType, const QSqlDatabase& db) {
    if (!::TableExists(db, kGfx)) return {};
    const QByteArray bytes =
        ScalarSql(db, QStringLiteral("SELECT Pict FROM Gfx WHERE Pictype=? ORDER BY ID LIMIT 1"), {pictureType})
            .toByteArray();
    QImage picture;
    // The format is recognised from the bytes, not from Picext; missing, empty or unreadable data
    // gives a null image.
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) return {};
    // Format_RGB32 has no transparency and a new QImage starts with undefined pixels, so the white
    // fill is what shows through the clear parts of a picture.
    QImage bitmap(picture.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, picture);
    // Ended by hand because the return may move the image away while the painter, destroyed later,
    // would still be active on it.
    painter.end();
    return bitmap;
}

} // namespace TKsmUtil
