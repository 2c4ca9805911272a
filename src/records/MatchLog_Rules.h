#pragma once
// The rules of the match log window that need no window and no database:
// its filter lines, the kind code of a row, the count text, the file names
// it proposes or writes, the row menu's visible items, the date text, the
// drag token, and the choice of the A and B matches.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The category lines of the filter combo, index = category.
QStringList MatchLogFilterLines();
// Lines 0 and 1 wait for the refresh button or F5; the others reload at once.
bool MatchLogFilterReloadsAtOnce(int index);

// The grid's name tables (index = stored number; empty outside).
QString MatchLogMatchTypeName(int matchType);
QString MatchLogGameTypeName(int gameType);
QString MatchLogPlayerTypeName(int playerType);

// The kind code that drives the row menu: 1 a men's or women's county
// match, 2 a youth county match or a super league match, 4 a team of four
// or six nations match, else 0.
int MatchLogKindCode(int gameType, int playerType);

// "%d Match%s in log": the count, "Match" for 0 and 1, "Matches" from 2.
QString MatchLogCountText(int count);

// Which row-menu items a kind code shows.
struct TMatchLogMenuItems {
    bool CountyFile = false;   // mnuBiccExp: kind 1
    bool CountySheets = false; // mnuBicc, mnuPreview, mnuAmatches: kind 1 or 2
    bool Resume = false;       // mnuTeam: kind 4
};
TMatchLogMenuItems MatchLogMenuItems(int kindCode);

// "MA", "MB", "WA" or "WB" when the title is longer than 3 characters and
// ends in a blank and one of them; else empty.
QString CountyFileProposal(const QString& title);

// The layout of the match details window: 3 six nations (game type 4),
// 2 a team match, 1 pairs, else 0 (by the Type cell's text).
int MatchDetailsLayout(int gameType, const QString& matchTypeText);

// The drag token of a clicked row: 10000 + the match id, 10000 without one.
int MatchLogDragToken(int matchId);
// A drop target takes a match-log drag only above 10000; the match id it
// carries (0 when refused).
int MatchIdOfDragToken(int token);

// The Date column's text of a stored date: the locale's short date and
// time; a text that is no stored date stays as it is.
QString MatchLogDateText(const QString& stored, const QLocale& locale = QLocale());
// The date typed into the date box: the locale's short date and time, or
// the stored form ("2024-03-05 14:05:00"), or either date alone (midnight).
// Invalid when the text reads as none.
QDateTime ReadMatchLogDate(const QString& text, const QLocale& locale = QLocale());

// The score-file name of a title in the export folder for "Export all
// matches": blanks and "&" removed, no path separators, "..", or control
// characters; empty (skip the match) when nothing is left. A name already
// in `used` (compared without case) gets "_<match id>" before ".sce".
// The name returned is added to `used`.
QString ExportAllFileName(const QString& title, int matchId, QSet<QString>& used);

// The A and B title: " vs ", " v ", "-", "&", "+", blanks and digits removed.
QString CleanABTitle(const QString& title);

// One row that the A and B command considers.
struct TABCandidate {
    int MatchId = 0;
    QString Title;
    QString GameTypeText;    // the MT cell
    QString PlayerTypeText;  // the PT cell
};
// The county match class of a match: the first side's match number (0 A,
// 1 B) and player type (0 men, 1 women); false when it cannot be read.
using TABClassLookup = std::function<bool(int matchId, int& matchNo, int& playerType)>;
struct TABMatches {
    // Men's A, women's A, men's B, women's B.
    std::array<int, 4> Ids{0, 0, 0, 0};
    QString Title;
    bool Complete() const { return Ids[0] > 0 && Ids[1] > 0 && Ids[2] > 0 && Ids[3] > 0; }
};
// Scans the rows from the top: rows with a match id whose MT reads
// "County" and PT "Women" or "Mens" count; each takes the slot of its class
// (a later one overwriting an earlier of the same class); the title comes
// from an A match, else from the first B match. Stops after the fourth
// counted row.
TABMatches FindABMatches(const QList<TABCandidate>& rows, const TABClassLookup& classOf);
