#pragma once
// TDartsReport: the printed-report engine (print profile of KsmReportEngine).
//
// Units are the device's dots; millimetres from the paper's edge become dots
// by nearest(dpi x mm / 25.4) (half to even) less the printer's unprintable
// offset; A6, A5 and A3 paper scale the page furniture against A4
// (PaperScale). The canvas origin is the printable corner.
//
// Use:
//     auto report = CreateDartsReport(&printer, false);   // or TDartsReport r(&printer)
//     report->FTitle = ...; report->FFooter = ProductLine();
//     report->PrintSomething();        // one report = one whole print job
//
// A report method follows one page loop:
//     PreparePages(kPortrait);                 // orientation, printable area, page size, content area
//     ... lay out the rectangles, FPageNo = 1, choose the font ...
//     RunJob([&] {                             // job title "Kestrum" when empty; begin .. end
//         DrawPageHeader();
//         for each row: draw it; move down; when the page is full:
//             DrawPageFooter(); ++FPageNo; NewPage(); DrawPageHeader(); back to FContentTop
//         DrawPageFooter();
//     });
// A failure inside the loop aborts the document (nothing printed, no file
// left) unless the report asks for EndOnError (the pages so far are
// printed); either way the error goes on to the caller, which shows it.
//
// Created without a device (TDartsReport()) the engine reads no metrics and
// draws nothing: a home for operations that print nothing.

#include "match/ScGridTypes.h"
#include "reports/KsmReportDevice.h"
#include "reports/KsmReportEngine.h"
#include "reports/KsmReportPicture.h"
#include "reports/reports_Cards.h"
#include "reports/reports_TeamSheets.h"

#include <QVector>

class TKsmMatchlog;
class TKsmWorkbook;
struct TWorkbookOutcome;
struct TKsmCellLook;
class QAbstractItemModel;

#include <QSet>
#include <QSqlDatabase>
#include <functional>
#include <memory>

class TKsmCounties;
class TDrawSheetModel;
class TRoundRobinRules;
class TRoundRobinMultiRules;
class TMatchDetailsSheet;

class TDartsReport : public KsmReportEngine {
public:
    // What a job does with its document when the report fails.
    enum JobEnd {
        AbortOnError,  // drop the document (default)
        EndOnError,    // end it: the pages drawn so far are printed
    };

    explicit TDartsReport(KsmReportDevice* Printer = nullptr);
    ~TDartsReport() override;

    // ---- fields ------------------------------------------------------------------------
    KsmReportDevice* FPrinter = nullptr;  // not owned
    int FPaperWidth = 0;                  // 0.1 mm, physical page size
    int FPaperHeight = 0;
    int FOffsetX = 0;                     // unprintable left and top margins, dots
    int FOffsetY = 0;
    int FOrientation = kPortrait;         // last set through SetOrientation

    // ---- set-up -------------------------------------------------------------------------
    // Text and line primitives draw on Canvas from now on; StretchBitmap
    // keeps drawing on the printer's canvas. Null goes back to the printer's.
    void SetCanvas(KsmReportCanvas* Canvas);
    // Nothing when Orientation equals FOrientation; else stores it, turns the
    // printer and refreshes it. Metrics are not read again here.
    void SetOrientation(int Orientation);
    // The printer starts a new page.
    void NewPage() override;

    // ---- metrics (read from the printer into the fields) -----------------------------------
    void ReadResolution();      // FPixelsX, FPixelsY
    void ReadPageSize();        // FPhysWidth, FPhysHeight, FPaperWidth, FPaperHeight
    void ReadPhysicalOffset();  // FOffsetX, FOffsetY
    void ReadPrintableArea();   // FPageWidth, FPageHeight
    void ComputeContentArea();  // FContentTop, FContentBottom

    // ---- conversions (integer dots) ---------------------------------------------------------
    int MmToDotsX(double Mm) const;
    int MmToDotsY(double Mm) const;
    // In landscape by the other axis' resolution.
    int OrientedMmToDotsX(double Mm) const;
    int OrientedMmToDotsY(double Mm) const;
    // A6, A5, A3 against A4 by FPaperWidth; Portrait true when the printer is in portrait.
    float PaperScale(bool Portrait) const;
    // PaperScale for the printer's orientation now.
    float CurrentPaperScale() const;
    bool PrinterIsLandscape() const;
    int MmX(double mm) const override { return MmToDotsX(mm); }
    int MmY(double mm) const override { return MmToDotsY(mm); }
    float Scale() const override { return CurrentPaperScale(); }
    int OffsetX() const override { return FOffsetX; }
    int OffsetY() const override { return FOffsetY; }
    int SheetWidth() const override { return FPhysWidth; }
    int SheetHeight() const override { return FPhysHeight; }

    // Font size and style (KsmFontStyle bits) of the canvas.
    void SetFont(double Size, int Style);

    // ---- page furniture ------------------------------------------------------------------------
    void DrawPageHeader() override;            // boxed header with title, date, logo (and background)
    void DrawPageFooter() override;            // boxed footer 100 dots above the printable bottom
    void DrawSlimFooter(bool Rules) override;  // unboxed footer, optionally between two rules
    void DrawSlimHeader() override;            // ruled strip at 7 mm
    void DrawDetailHeader();         // ruled strip at 6 mm

    // ---- page loop -------------------------------------------------------------------------------
    // Step 1 of every report: orientation, then ReadPrintableArea,
    // ReadPageSize and ComputeContentArea.
    void PreparePages(int Orientation);
    // Begins the document with FJobTitle ("Kestrum" when empty), runs Pages,
    // ends the document. On failure: see JobEnd; the error is rethrown.
    // Throws KsmPrintError when there is no printer.
    void RunJob(const std::function<void()>& Pages, JobEnd OnError = AbortOnError);

    // ---- match score sheets (reports_ScoreSheets.cpp) -----------------------------------
    // One portrait page per leg of Streams (two records per leg, the left
    // side first), more when a leg runs past the page: both sides' visits
    // and rests, the darts counter, names, teams and legs (sets and legs in
    // set and county matches), the winner's "%d darts" and the leg's
    // statistics block; MatchType 2 (team) ends with the TOTAL STATS page.
    // Logo is accepted and not drawn. The whole job.
    void PrintMatchScoresheets(const QVector<TStreamRec>& Streams, int MatchId, int MatchType,
                               const QImage& Logo = QImage());
    // A one-page job with the TOTAL STATS page of the match, in the
    // orientation and content area the report has now.
    void PrintMatchTotals(int MatchId);
    // The statistics lines of leg LegNo at the foot of the page: singles,
    // pairs (figures up to this leg) or team lines by the leg's match type.
    void PrintLegStatsBlock(int MatchId, int LegNo, bool Bold);
    // The TOTAL STATS page body with its page header and footer.
    void PrintTotalStats(int MatchId);
    // One row of the TOTAL STATS table, one step below the last.
    void DrawTotalsRow(const QString& Player, const QString& Ave, const QString& LP, const QString& LW,
                       const QString& Tons, const QString& TonPlus, const QString& Max180);
    // The visits of a stored leg as the sheets print them (SplitVisits of ScGridText.h).
    static void SplitVisits(TFakeGrid& Grid, const QString& VisitsText);
    // ---- assignment cards (reports_Cards.cpp) ------------------------------------------------
    // Straight to the printer, portrait, no page furniture; the document is
    // ended whatever happens and an error then goes on to the caller.
    // Two card slots a page: one card per match, or with OneCardPerPlayer a
    // card for each side (sides and ThrowFirst 1/2 exchanged on the second).
    void PrintSinglesCards(bool OneCardPerPlayer, const QString& CardTitle, const QString& FooterText,
                           const TCardList& Cards, const TCardHeader& Header, const QImage& FooterPicture);
    // The same with two names a side and no session line.
    void PrintPairsCards(bool OneCardPerPlayer, const QString& CardTitle, const QString& FooterText,
                         const TCardList& Cards, const TCardHeader& Header, const QImage& FooterPicture);
    // "Winmau style": four cards of the player on one page, four of the
    // opponent (when there is one) on the next.
    void PrintFourCardsPerPlayer(const QString& CardTitle, const QString& FooterText, const TCardList& Cards,
                          const TCardHeader& Header, const QImage& FooterPicture);

    // ---- team-match sheets (reports_TeamSheets.cpp) ----------------------------------------------
    // XSide puts the START box's "X": 1 the first team's in odd legs and the
    // second team's in even legs, 2 the reverse, anything else none.
    // One portrait page: 16 legs and the tie-break leg 17 (never marked).
    void PrintFourTeamSheet(const TFourTeam& Team, const QString& Board, int XSide);
    // One portrait page: teams of five and 25 matches (even PlayerType), or
    // of three and 9 matches (odd).
    void PrintSixTeamSheet(const TSixTeam& Team, int PlayerType, const QString& Board, int XSide);
    // Blank score sheets of every game of a county fixture, six games a
    // landscape page; the printer's orientation is restored afterwards.
    void PrintBlankCountySheets(const TCountySide& Home, const TCountySide& Away);
    void PrintBlankCountySheets(const TKsmCounties& Counties);
    // Both line-ups side by side in large letters on one landscape page,
    // each in its own half; long names make both smaller alike.
    void PrintCountyLineups(const TCountySide& Home, const TCountySide& Away);
    void PrintCountyLineups(const TKsmCounties& Counties);

    // ---- BDO-style leg score sheet (reports_BdoSheetPages.cpp) -----------------------------------
    // The recorded county-type fixture MatchId on the BDO-style sheet: six
    // match blocks a landscape page (a card per side with the visits of
    // every leg), the running score after every sixth match and the last,
    // and a last page with venue, attendance and both teams' totals. Legs
    // as ReadMatchSheetLegs gives them (two records per leg, left first);
    // Title becomes the job title, FTitle heads the slim header. The whole
    // job; the printer's orientation is restored afterwards, also when the
    // job fails.
    void PrintBdoStyleSheet(int MatchId, const QVector<TStreamRec>& Legs, const QString& Title);

    // ---- detailed match report (reports_DetailedMatchPrint.cpp) -------------------------------------
    // The logged match MatchId leg by leg (Legs as ReadMatchSheetLegs gives
    // them, two records per leg, the left side first): the result line, the
    // leg table with both sides' visits around the leg box, set header rows,
    // the statistics block of both sides, and the players' tables of both
    // teams (pairs below the statistics; county types and nations on a new
    // page with the statistics). A team table that would pass the bottom
    // starts on a new page. Portrait for nations matches
    // and 13 visit columns or fewer, else landscape; the orientation stays
    // set afterwards. Picture is accepted and not drawn. The whole job; a
    // failure ends the document with the pages so far and goes on.
    void PrintDetailedMatch(int MatchId, const QVector<TStreamRec>& Legs, const QImage& Picture = QImage());

    // ---- A and B match statistics (reports_ABMatchStats.cpp) --------------------------------------
    // The player statistics of a county weekend's four matches on two
    // landscape pages: page 1 the men's and women's A matches, page 2 the
    // men's and women's B matches, each match as its two teams' tables side
    // by side under a heading with both results. Title becomes the job
    // title. The whole job; the printer stays in landscape.
    void PrintABMatchStats(int MenA, int WomenA, const QString& Title, int WomenB, int MenB);

    // ---- grid reports (reports_GridReports.cpp) ---------------------------------------------------
    // A window's grid as a table, one grid row per printed row: printed row
    // 0 is the model's horizontal header (the heading), printed row r > 0 is
    // model row r - 1. The fixed-layout members (leg statistics, averages)
    // start at a left margin, read a cell's stored text (EditRole), make the
    // heading bold (and move 1.3 rows below it) only with BoldHeading and
    // print as many columns as they have widths (7 and 12). The centred members read the text a cell shows
    // (DisplayRole), centre their columns on the paper, fill the heading
    // silver and print only the columns their width table has. The whole job.
    void PrintLegStatsGrid(const QAbstractItemModel& Grid, bool BoldHeading);
    void PrintAveragesGrid(const QAbstractItemModel& Grid, bool BoldHeading);
    // Landscape, ten columns as wide as the grid's (GridColumnWidthRole, in
    // pixels): pixels / 2.4 mm, or / 3.2 when the printer refuses landscape;
    // column 2 starts at column 1's left edge.
    void PrintMatchLogGrid(const QAbstractItemModel& Grid, bool BoldHeading);
    void PrintListViewGrid(const QAbstractItemModel& Grid);
    // Columns 5 mm, 55 mm, then 9 mm each; no gaps; empty data cells skipped.
    void PrintRRStandingsGrid(const QAbstractItemModel& Grid);
    // Grid column 5 is left out.
    void PrintOrderOfPlayGrid(const QAbstractItemModel& Grid);
    // Word-wrapped cells under a 6 mm heading.
    void PrintWdfTableGrid(const QAbstractItemModel& Grid);
    // Word-wrapped cells under a 6 mm heading; the last grid row (the totals) is not printed.
    void PrintSingleAveragesGrid(const QAbstractItemModel& Grid);

    // ---- register lists (reports_Register.cpp) -----------------------------------------------------
    // The register of one player type as a tick list, two columns a
    // portrait page: a check box (with "X" for a paid entry when ShowPaid),
    // "0003-Adams, Tom" ("Lastname (Suf), Firstname" with a suffix) or
    // "0012-J.Smith/A.Jones" for a pair, and the team. Order 0: name order
    // under the initial letters of the (first) last name (a new letter with
    // no room for its first line starts the next column; a column goes on
    // under the letter it continues); Order 1: entry order without letters,
    // each column still 6 mm down. Pairs without a first player's names are
    // left out. Nothing is printed (no job) when there is no line. The
    // caller sets the orientation back. The whole job.
    // Read from `db`, or from the shared connection. With `Listed`, only the
    // players (pairs) whose ids it holds: the lines a window lists after its
    // filter.
    void PrintRegisterPlayers(int PlayerType, int Order, bool ShowPaid);
    void PrintRegisterPlayers(int PlayerType, int Order, bool ShowPaid, const QSqlDatabase& db,
                              const QSet<int>* Listed = nullptr);
    void PrintRegisterPairs(int PlayerType, int Order, bool ShowPaid);
    void PrintRegisterPairs(int PlayerType, int Order, bool ShowPaid, const QSqlDatabase& db,
                            const QSet<int>* Listed = nullptr);

    // ---- match to workbook (reports_MatchExcel.cpp) ------------------------------------------------
    // The match written to a new workbook in the export folder (named after
    // its title and the time, the product line as its title property) and
    // opened with the desktop's program: the title in B1 and the result in
    // B2 (sets when any were won, else legs; a string), then from row 4 every
    // leg, each side's block (DARTS, SHOT when it finished, the name with
    // SCORE and the visits, REST) framed, a blank row between legs. Scores
    // of 100 and more are red and bold. Draws nothing, needs no printer.
    // Throws std::runtime_error with the reason when the folder or the file
    // cannot be written; the command shows it (GuardWorkbookExport).
    TWorkbookOutcome SendMatchToExcel(int MatchId, const QVector<TStreamRec>& Streams);
    void WriteExcelTitle(TKsmWorkbook& Book, int MatchId);
    // The result of the last leg's records.
    void WriteExcelResult(TKsmWorkbook& Book, const TStreamRec& Left, const TStreamRec& Right);
    // One side's block from Row on; Row ends on the row after it. NameWidth
    // is the longest name so far (column A is sized to it).
    void WriteExcelSide(TKsmWorkbook& Book, int& Row, const TFakeGrid& Visits, const TStreamRec& Rec,
                        int& NameWidth);
    void WriteExcelLabel(TKsmWorkbook& Book, double FontSize, double ColumnWidth, bool Bold, const QString& Text,
                         int Column, int Row);
    // 100 and more: bold and red.
    static void MarkExcelTon(const QString& Score, TKsmCellLook& Look);
    // "A1"-style, column and row counted from 0.
    static QString ExcelCellName(int ColumnIndex, int RowIndex);

    // ---- knock-out draw sheet pages (reports_DrawSheet.cpp) ------------------------------------
    // Landscape brackets of the sheet, one whole job; the printer's
    // orientation is restored afterwards. FromPage 0 (or less) prints every
    // page, else the pages FromPage .. ToPage of the sheet's plan, each
    // footer carrying its page's number. The caller sets FTitle, FFooter,
    // FJobTitle, FUpperCase, FOwnFontSize and FFontSize first. An error
    // (a device that refuses the job) goes on to the caller.
    // Pages 32 players wide: draws of 8, 16, 1024, 2048, a 32 in one group
    // and the finals sheet. PairedGroups: Groups differs from N div 32.
    void PrintDrawSheet(const TDrawSheetModel& Sheet, int Groups, bool PairedGroups, int FromPage, int ToPage);
    // Grouped sheets (32 in two groups, 64 to 512): HalfGroup 16 gives pages
    // 32 players wide, 8 pages 16 players wide.
    void PrintGroupDrawSheet(const TDrawSheetModel& Sheet, int Groups, int HalfGroup, bool PairedGroups,
                             int FromPage, int ToPage);
    // ---- knock-out draw lists (reports_DrawLists.cpp) ------------------------------------------------
    // The alphabetical list of everybody in the first round of the draw
    // (DrawSize players; 0 takes it from the tournament's draw type), under
    // initial letters, with a tick box, entry, name and team and, for
    // singles, group, board, time and session of the first match (a bye's
    // player the next match's). Portrait as the printer is; FTitle, FJobTitle
    // and FFooter set by the caller. No job for an empty draw or a match type
    // other than singles, pairs or mixed pairs. The whole job.
    void PrintDrawPlayerList(int TournamentId, int Groups, int DrawSize, int Sessions);
    // The placings 1, 2, 3-4, 5-8 ... with name and team. No job for an
    // empty result or a match type other than singles or pairs.
    void PrintDrawResults(int TournamentId);

    // ---- round-robin pages (reports_RRPages.cpp) --------------------------------------------------------
    // Group tables: one group portrait (up to 16 players) or landscape
    // (wide); all groups under "GROUP n" headings. Schedules: a group's
    // standings and order of play; all groups, each from a new page under
    // its own title. The printer keeps the page's orientation afterwards.
    void PrintRRGroupTable(const TRoundRobinRules& Grid);
    void PrintRRGroupTableWide(const TRoundRobinRules& Grid);
    void PrintRRGroupTables(const QList<const TRoundRobinRules*>& Grids);
    void PrintRRGroupTablesWide(const QList<const TRoundRobinRules*>& Grids);
    void PrintRRSchedule(const TRoundRobinMultiRules& Grid);
    void PrintRRSchedules(const QList<const TRoundRobinMultiRules*>& Grids);

    // ---- match details print (reports_MatchDetails.cpp) --------------------------------------------
    // The details sheet of a recorded match on one page, in print layout
    // Layout (0 singles, 1 pairs, 2 team of four, 3 county, 4 nations; any
    // other value prints the header and footer only), its cells placed by
    // grid row and column in hand-set steps; column widths are the grid's
    // pixels / 2.4 mm when Orientation is landscape, / 3.2 in portrait.
    // Content past the page bottom is cut, never carried to a second page.
    // The whole job.
    void PrintMatchDetailsGrid(int Layout, const TMatchDetailsSheet& Grid, int Orientation);
    // The county layout's player rows a side: the rows between the first and
    // the second row from row 3 on whose column 0 reads "Players" (the rows
    // after the first when there is no second); -1 when the grid has fewer
    // than 4 rows or no such row.
    static int FindCountyPlayerRows(const TMatchDetailsSheet& Grid);

protected:
    KsmReportCanvas* PictureCanvas() const override;

private:
    void DrawRuledStrip(double TopMm);

    // The score sheets' rectangles (reports_ScoreSheets.cpp).
    struct SheetBoxes;
    void LayOutSheetHeader(SheetBoxes& b) const;
    void LayOutSheetColumns(SheetBoxes& b) const;
    void DrawLegHeader(SheetBoxes& b, const TStreamRec& Left, const TStreamRec& Right);
    void PrintTeamLegLines(const TKsmMatchlog& Log, int MatchId, int LegNo, bool Bold, KsmRect& Line);
    // The TOTAL STATS table: its left edge, step and current row.
    int m_totalsLeft = 0;
    int m_totalsStep = 0;
    KsmRect m_totalsRow;
};

// nearest(Dpi x Mm / 25.4 x Scale); Scale a PaperScale factor.
int ScaledMmToDotsX(int Dpi, float Scale, double Mm);
int ScaledMmToDotsY(int Dpi, float Scale, double Mm);

// The engine on Printer with the user's background picture (settings
// section "Settings": Bgpicdrawsheet, default on). With ReadPosition (the
// knock-out draw sheets) the picture's place comes from Bgpicposition and
// Bgpicpositionh (defaults 145 and 105); otherwise it is centred. The
// picture is read from `db` (the shared connection when not given).
std::unique_ptr<TDartsReport> CreateDartsReport(KsmReportDevice* Printer, bool ReadPosition, const QSqlDatabase& db);
std::unique_ptr<TDartsReport> CreateDartsReport(KsmReportDevice* Printer, bool ReadPosition);

