#pragma once
// Shared routines without state: fixed name lists and county match formats,
// text and number routines, player lists and deletes, name-case repair,
// and the stored pictures of table Gfx. Tables made from column kinds are
// in data/db/drtObjects_Schema.h (same namespace).
// The routines that work on controls are in data/ui/KsmUtilUi.h (same
// namespace).

#include "data/db/KsmSql.h"
#include "data/db/drtObjects_Schema.h"
#include "platform/KsmWaitCursor.h"
#include "platform/KsmMessages.h"

#include <QImage>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

// A text with the integer object attached to it, as list and combo items carry.
struct KsmItem {
    QString text;
    int object = 0;
    bool operator==(const KsmItem&) const = default;
};
using KsmItems = QList<KsmItem>;

namespace TKsmUtil {

// The busy cursor of long database operations.
using WaitCursor = ksm::WaitCursor;

// ---- fixed lists (each item's object is its index in the list) --------------------
// Clear `items` and add the entries from..to of the list (out-of-range
// indexes are left out).
void FillPlayerTypeNames(int from, int to, KsmItems& items);
void FillTriplesNames(int from, int to, KsmItems& items);
void FillTeamGroupNames(int from, int to, KsmItems& items);
// The eight division items ("<select division>" first; index = Teams.iDiv).
void FillDivisionNames(KsmItems& items);
// "<select team>", then base + " " + letter + "A" and "B" (letters M, W, B, G
// for player types 0..3, none otherwise); nothing after clearing for an
// empty base name.
void FillCountyTeamNames(int playerType, const QString& baseName, KsmItems& items);
// Games per county match and best of legs per game by player type (0..3)
// and the option chosen in the wizard (0..2); 0 outside the table.
int CountyGames(int playerType, int option);
int CountyLegs(int playerType, int option);

// ---- text and numbers --------------------------------------------------------------
// First letter and every letter after " ", "'", "-" or "." upper case, the
// rest lower; after "'" only a letter that starts a name part (O'Brien,
// D'Arcy): the end of a word such as "King's", "Don't" or "We'll" stays lower.
QString CapitaliseName(const QString& text);
// Removes every occurrence of each non-empty item of the comma list, in list order.
QString RemoveSubstrings(const QString& text, const QString& commaList);
// a / b; 0 when a or b is 0 or less.
float SafeRatio(double a, double b);
// The session (1..) a group plays in: 0 for fewer than two sessions, never
// above `sessions`.
int SessionOfGroup(int groups, int group, int sessions);

// ---- windows and the shell ---------------------------------------------------------
// Operation 0 opens the file with the desktop's program; 1 (print) also opens
// it, printing being left to that program. False when the desktop refused.
bool ShellOpen(const QString& fileName, int operation);

// ---- database ----------------------------------------------------------------------
// Player-list orders 0..3 (last, first / first, last / team, first, last /
// team, last, first); other values give order 0.
QString PlayerListOrder(int order);
// Players of the type (all for a negative type) with their team: columns
// Id, Playertype, FirstName, LastName, Name, Shortname, Suf. Null without an
// open connection.
std::unique_ptr<KsmQuery> OpenPlayerList(const QSqlDatabase& db, int playerType, int order);
// The players of the first two stored legs sides of a match (0 when missing).
void GetMatchPlayerIds(const QSqlDatabase& db, int matchId, int& player1Id, int& player2Id);
// DeletePlayer: data/stats/drtPlayerDelete.h (it calls the statistics' writers).
// Name case of every player: 0 proper case, 1 all upper case, 2 first name
// capitalised and last name upper case; Name is rebuilt. One transaction.
void NormaliseNameCase(const QSqlDatabase& db, int mode);

// ---- stored pictures (table Gfx, one row per picture type) -------------------------
constexpr int kBackgroundPicture = 1;  // tournament window and its printouts
bool CreateGfxTable(const QSqlDatabase& db);
// Stores the file's bytes, extension and name for the picture type (a new
// row or the type's existing one); the row's id. 0 when the file does not
// exist or cannot be read (nothing is then changed).
qint64 StorePicture(const QString& fileName, int pictureType, const QSqlDatabase& db);
// The stored file name of the type; empty when none.
QString GetPictureName(int pictureType, const QSqlDatabase& db);
void DeletePicture(int pictureType, const QSqlDatabase& db);
// The stored picture drawn on a white bitmap of its size; a null image when
// there is none or its bytes are no picture.
QImage LoadPictureBitmap(int pictureType, const QSqlDatabase& db);

} // namespace TKsmUtil
