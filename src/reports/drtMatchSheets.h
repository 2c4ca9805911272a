#pragma once
// What every printout or export of a saved match hands to the report
// engine: the match's stored legs as TStreamRec pairs with the names the
// layout shows, and the report texts; and the two line-up sheets of a
// six-nations match. The page layouts themselves are the report engine's.

#include "data/files/KsmWorkbook.h"
#include "match/ScGridTypes.h"
#include "reports/reports_TeamSheets.h"

class KsmReportCanvas;
class KsmReportDevice;

#include <QString>
#include <QVector>
#include <array>

// The layouts of a saved match.
enum TMatchSheetLayout {
    mslScoreSheets = 0,  // leg score sheets of every leg and the totals table
    mslDetailed = 1,     // detailed match report
    mslExcel = 2,        // the match sent to a new workbook
    mslBdoStyle = 3,     // BDO-style leg score sheet
};

// Everything the report of a layout needs of the match.
struct TMatchSheetJob {
    int MatchId = 0;
    int Layout = 0;
    // Two records per leg, in leg order, the left side first.
    QVector<TStreamRec> Legs;
    int FirstMatchType = 0;  // FMatchType of the first stored row
    TGameType GameType = gtLegMatch;
    QString Footer;    // the product line
    QString Title;     // title, a blank and subtitle
    QString JobTitle;  // the cleaned title (also the BDO-style sheet's title)
    int HighIndex() const { return static_cast<int>(Legs.size()) - 1; }
};

// The job title of a title: every " vs ", " v ", "-", "&", "+", blank and
// digit removed ("Team A vs Team B 2" -> "TeamATeamB").
QString MatchSheetJobTitle(const QString& Title);

// The match's stored legs for layout Layout: the rows are paired by leg
// number and side, so a leg stored for one side only gets an empty record
// (leg number, game and match type only) for the other and moves no later
// leg. Names by each row's match type: singles the player's register name
// and his team's name; pairs the two last names joined by "/" and the pair's
// team; team rows the display name of the team entry and, on the score
// sheets (layout 0) only, the player of that leg by the play order (team of
// four: the recorded player for a leg above 16; six nations: the order of
// the entry's player type), else the stored name. Empty without rows.
QVector<TStreamRec> ReadMatchSheetLegs(int MatchId, int Layout);

// The legs and texts of a match for layout Layout; false, after the message
// "Match not found in database !", when the match has no stored legs.
bool PrepareMatchSheets(int MatchId, const QString& Title, const QString& Subtitle, int Layout,
                        TMatchSheetJob& Job);

// Reads the match (PrepareMatchSheets) and prints layout Layout on Printer
// with a report of its own (title, footer and job title from the job);
// with Canvas the pages are drawn there instead of on the printer's canvas.
// Layout 0 prints the score sheets, layout 1 the detailed match report,
// layout 2 writes the workbook (SendMatchSheetsToExcel, the printer
// untouched), layout 3 the BDO-style sheet (the printer's orientation
// restored afterwards). False, after the message "Match not found in database !" and with
// nothing printed, when the match has no stored legs. Printer and database
// errors reach the caller.
bool PrintMatchSheets(int MatchId, const QString& Title, const QString& Subtitle, int Layout,
                      KsmReportDevice& Printer, KsmReportCanvas* Canvas = nullptr);

// Layout 2: the match written to a workbook and opened (SendMatchToExcel of
// the report engine, which throws when the file cannot be written), with no
// printer needed; PrintMatchSheets with layout 2 does the same and leaves
// its printer alone. Nothing written (an empty outcome), after the message
// "Match not found in database !", when the match has no stored legs.
TWorkbookOutcome SendMatchSheetsToExcel(int MatchId, const QString& Title);
TWorkbookOutcome SendMatchSheetsToExcel(const TMatchSheetJob& Job);

// The job title of a match resume: every " vs ", blank, "&", "\" and "/"
// removed ("Team A vs Team B" -> "TeamATeamB").
QString MatchResumeJobTitle(const QString& Title);
// The one-page resume (the TOTAL STATS page) of a match on Printer, with
// Title as the report's title and the product line as its footer.
void PrintMatchResume(int MatchId, const QString& Title, KsmReportDevice& Printer);

// ---- six-nations line-ups -------------------------------------------------------------

// The report title of the line-up sheets.
inline const QString NationsCupTitle = QStringLiteral("NATIONS CUP");

// One line-up sheet and its job title (the title without blanks and the
// sheet number).
struct TNationsCupSheet {
    TSixTeam Team;
    QString JobTitle;
};

// The two sheets of a six-nations match of player type PlayerType: first
// with HomeEntryId at home, then with the teams swapped. Teams of five play
// 25 matches (even player types), teams of three 9; each match's players
// come from the nations play order of the player type. A team entry or
// player that cannot be loaded gives empty names.
std::array<TNationsCupSheet, 2> NationsCupSheets(const QString& Title, int PlayerType, int HomeEntryId,
                                                 int AwayEntryId);

class KsmReportDevice;

// Prints the two line-up sheets of a six-nations match on Printer (the
// print dialog has been answered): one document a sheet, under the title
// "NATIONS CUP", each with the job title of its sheet, BoardText on the
// sheet and the START boxes marked from the home team's first match.
void PrintNationsCupSheets(KsmReportDevice& Printer, const QString& Title, const QString& BoardText, int PlayerType,
                           int HomeEntryId, int AwayEntryId);
