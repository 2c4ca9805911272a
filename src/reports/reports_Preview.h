#pragma once
// What the print-preview window puts into its pages and how it saves them:
// the five previews (BDO-style sheet, draw sheet range, draw results,
// round-robin schedules and group tables) filled into a KsmPreviewPages
// store with their page set-up and titles, the draw sheet's page range,
// the proposed PDF file name and the PDF export itself. The window
// (src/reports/ui/drtPreview.h) shows the store and runs the dialogs.

#include "match/ScGridTypes.h"
#include "reports/KsmPreviewPages.h"

#include <QList>
#include <QPageSize>
#include <QString>
#include <QVector>

class QPagedPaintDevice;
class TDrawSheetModel;
class TRoundRobinRules;
class TRoundRobinMultiRules;

// The page set-up of every preview: 96 ppi, A4, the orientation and the
// left/right and top/bottom margins in millimetres. Clears the store.
void SetUpPreviewPages(KsmPreviewPages& Pages, KsmOrientation Orientation, double MarginX, double MarginY);

// The BDO-style leg score sheet of a logged match, landscape. False, after
// the message "Match not found in database !", when the match has no
// stored legs. A leg stored for one side only is left out. The store's
// title is LeftTitle without " vs ", " v ", "-", "&", "+", blanks and digits.
// The legs the BDO-style preview shows: two records per leg, the left side
// first, names as the sheet prints them; legs stored for one side only are
// left out.
QVector<TStreamRec> ReadPreviewLegs(int MatchId);
bool FillBdoStyleSheetPreview(KsmPreviewPages& Pages, int MatchId, const QString& LeftTitle,
                              const QString& RightTitle, int Layout);

// A knock-out draw sheet, landscape: the pages From..To of its plan (0 and
// 0: every page) in the sheet's own groups; JobTitle is the panel's title.
void FillDrawSheetPreview(KsmPreviewPages& Pages, const TDrawSheetModel& Sheet, bool UpperCase, bool OwnFontSize,
                          int FontSize, int HalfGroup, bool PairedGroups, int From, int To, const QString& JobTitle);

// The placings of a knock-out draw, portrait.
void FillDrawResultsPreview(KsmPreviewPages& Pages, int TournamentId, const QString& Title, const QString& JobTitle);

// The round-robin previews, portrait (wide tables turn the store to
// landscape). OneGroup shows group GroupNo (from 1) only, else all groups.
// The job title is Title without blanks, apostrophes and ampersands.
void FillRRSchedulePreview(KsmPreviewPages& Pages, int GroupNo, const QList<const TRoundRobinMultiRules*>& Grids,
                           const QString& Title, bool OneGroup);
void FillRRGroupTablesPreview(KsmPreviewPages& Pages, int GroupNo, const QList<const TRoundRobinRules*>& Grids,
                              const QString& Title, bool OneGroup);
QString RRPreviewJobTitle(const QString& Title);

// The pages a draw-sheet preview offers for a draw of DrawSize players in
// Groups groups: the highest page (0 for draws below 32, which offer no
// range) and the first-round matches of a group page.
struct TDrawSheetPreviewRange {
    int To = 0;
    int HalfGroup = 16;
};
TDrawSheetPreviewRange DrawSheetPreviewRange(int DrawSize, int Groups);

// The file name the save dialog proposes: Title without path separators
// and control characters, then ".pdf".
QString PreviewPdfFileName(const QString& Title);
// The PDF page size of a paper: Letter, Legal, Executive, A3, A5, B4, B5,
// Folio and the DL, B4, B5 and Monarch envelopes keep theirs; any other is A4.
QPageSize::PageSizeId MapPdfPageSize(QPageSize::PageSizeId Paper);

// Every page replayed onto Device (begun on Painter), stretched over the
// device's whole page, one page per sheet.
void ReplayPreviewPages(const KsmPreviewPages& Pages, QPagedPaintDevice& Device, QPainter& Painter);
// The program's PDF of preview pages (on KsmPdfDevice, 300 dpi): one PDF
// page per preview page, in order, the mapped page size, landscape when the
// store is, title "Kestrum", the store's title as creator. No pages: no
// file. The file appears only when every page was written; throws
// KsmPrintError when it cannot be.
void ExportPdf(const KsmPreviewPages& Pages, const QString& FileName);
