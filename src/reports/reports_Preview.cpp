// The previews' contents, the draw sheet's page range and the PDF export.

#include "reports/reports_Preview.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/base/drtUtils_Program.h"
#include "data/objects/drtObjects_Util.h"
#include "data/stats/drtSavedLegs.h"
#include "reports/KsmPaintedDevice.h"
#include "reports/KsmReportPicture.h"
#include "reports/drtCanvas.h"
#include "reports/drtMatchSheets.h"
#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/roundrobin/RRPrintRules.h"
#include "tournament/roundrobin/RoundRobinOOPRules.h"
#include "tournament/roundrobin/RoundRobinRules.h"

#include <QPainter>
#include <QPagedPaintDevice>
#include <QSet>

// The fill functions below call this before they draw, some before and some after attaching the
// canvas. The two margins are each used twice, so opposite sides match.
void SetUpPreviewPages(KsmPreviewPages& Pages, KsmOrientation Orientation, double MarginX, double MarginY) {
    Pages.clear();
    Pages.Resolution = 96;
    Pages.Paper = QPageSize::A4;
    Pages.setOrientation(Orientation);
    Pages.setMarginsMm(MarginX, MarginY, MarginX, MarginY);
}

// ---- BDO-style sheet ---------------------------------------------------------------------------------

namespace {

// Keeps the legs that have saved rows on both sides, as neighbouring records in the order read.
// With left rows for legs 1 to 3 and right rows for legs 1 and 2, leg 3 is dropped. A row counts
// as left unless its side is ssRight.
QVector<TStreamRec> PreviewLegs(const QList<TBackupRec>& Rows, int MatchId) {
    QSet<int> left, right;
    for (const TBackupRec& r : Rows) (r.FScoreside == ssRight ? right : left).insert(r.FLegNum);
    const QVector<TStreamRec> all = ReadMatchSheetLegs(MatchId, mslBdoStyle);
    QVector<TStreamRec> legs;
    // The bound leaves out an unpaired last record, and the leg number of a pair is taken from its
    // first record.
    for (int i = 0; i + 1 < all.size(); i += 2) {
        const int leg = all.at(i).LegNum;
        if (!left.contains(leg) || !right.contains(leg)) continue;
        legs << all.at(i) << all.at(i + 1);
    }
    return legs;
}

} // namespace

QVector<TStreamRec> ReadPreviewLegs(int MatchId) {
    return PreviewLegs(SavedLegsOfMatch(ReportDatabase(), MatchId), MatchId);
}

// False means that no rows are saved for the match and a message has been shown. Rows without a
// leg present on both sides return true and leave Pages untouched.
bool FillBdoStyleSheetPreview(KsmPreviewPages& Pages, int MatchId, const QString& LeftTitle,
                              const QString& RightTitle, int Layout) {
    const QList<TBackupRec> rows = SavedLegsOfMatch(ReportDatabase(), MatchId);
    if (rows.isEmpty()) {
        ShowMessage(QStringLiteral("Match not found in database !"));
        return false;
    }
    const QVector<TStreamRec> legs = PreviewLegs(rows, MatchId);
    if (legs.isEmpty()) return true;
    auto canvas = CreatePreviewCanvas(true);
    SetUpPreviewPages(Pages, kLandscape, 10, 6);
    canvas->AttachPreview(&Pages);
    canvas->FFooter = ProductLine();
    canvas->FTitle = LeftTitle + (Layout > 3 ? QStringLiteral(" * ") : QStringLiteral(" ")) + RightTitle;
    canvas->DrawBdoStyleSheet(MatchId, legs, MatchSheetJobTitle(LeftTitle));
    return true;
}

// ---- draw sheet ---------------------------------------------------------------------------------------

void FillDrawSheetPreview(KsmPreviewPages& Pages, const TDrawSheetModel& Sheet, bool UpperCase, bool OwnFontSize,
                          int FontSize, int HalfGroup, bool PairedGroups, int From, int To, const QString& JobTitle) {
    // The sheet's picture keeps the position the settings give it.
    auto canvas = CreatePreviewCanvas(false);
    canvas->AttachPreview(&Pages);
    SetUpPreviewPages(Pages, kLandscape, 6, 6);
    // ExportPdf later writes this title as the PDF's creator. It is set after SetUpPreviewPages,
    // which clears the pages first.
    Pages.Title = JobTitle;
    canvas->FOwnFontSize = OwnFontSize;
    canvas->FFontSize = FontSize;
    canvas->FUpperCase = UpperCase;
    canvas->FTitle = Sheet.Title() + QStringLiteral(" - ") + Sheet.Description();
    canvas->FJobTitle = JobTitle;
    canvas->FFooter = ProductLine();
    canvas->DrawDrawSheet(Sheet, Sheet.Groups(), HalfGroup, PairedGroups, From, To);
}

// ---- draw results ------------------------------------------------------------------------------------

void FillDrawResultsPreview(KsmPreviewPages& Pages, int TournamentId, const QString& Title, const QString& JobTitle) {
    auto canvas = CreatePreviewCanvas(true);
    canvas->AttachPreview(&Pages);
    SetUpPreviewPages(Pages, kPortrait, 6, 6);
    canvas->FTitle = Title;
    canvas->FJobTitle = JobTitle;
    canvas->FFooter = ProductLine();
    canvas->DrawDrawResults(TournamentId);
}

// ---- round robins ------------------------------------------------------------------------------------

QString RRPreviewJobTitle(const QString& Title) {
    return TKsmUtil::RemoveSubstrings(Title, QStringLiteral(" ,',&"));
}

namespace {

// The canvas comes back without FTitle, which the caller sets before drawing. It was given the
// address of Pages, so Pages has to stay alive while the canvas draws.
std::unique_ptr<TKsmCanvas> RRCanvas(KsmPreviewPages& Pages, const QString& Title) {
    auto canvas = CreatePreviewCanvas(true);
    canvas->AttachPreview(&Pages);
    SetUpPreviewPages(Pages, kPortrait, 6, 6);
    canvas->FJobTitle = RRPreviewJobTitle(Title);
    canvas->FFooter = ProductLine();
    return canvas;
}

} // namespace

void FillRRSchedulePreview(KsmPreviewPages& Pages, int GroupNo, const QList<const TRoundRobinMultiRules*>& Grids,
                           const QString& Title, bool OneGroup) {
    if (Grids.isEmpty()) return;
    auto canvas = RRCanvas(Pages, Title);
    if (OneGroup) {
        // GroupNo counts from 1. For a number outside the list value() gives null, and the
        // function ends with the pages set up but nothing drawn.
        const TRoundRobinMultiRules* grid = Grids.value(GroupNo - 1);
        if (!grid) return;
        canvas->FTitle = Grids.size() > 1 ? grid->Title() : Title;
        canvas->DrawRRSchedule(*grid);
    } else {
        canvas->FTitle = canvas->FJobTitle;
        canvas->DrawRRSchedules(Grids);
    }
}

void FillRRGroupTablesPreview(KsmPreviewPages& Pages, int GroupNo, const QList<const TRoundRobinRules*>& Grids,
                              const QString& Title, bool OneGroup) {
    if (Grids.isEmpty()) return;
    auto canvas = RRCanvas(Pages, Title);
    // The first group decides for the whole list: a larger group further down does not switch the
    // tables to the wide form.
    const bool wide = Grids.first()->Players() > RRNormalTableLines;
    if (OneGroup) {
        const TRoundRobinRules* grid = Grids.value(GroupNo - 1);
        if (!grid) return;
        canvas->FTitle = Grids.size() > 1 ? Title + QStringLiteral(" - Group ") + QString::number(GroupNo) : Title;
        if (wide)
            canvas->DrawRRGroupTableWide(*grid);
        else
            canvas->DrawRRGroupTable(*grid);
    } else {
        canvas->FTitle = Title;
        if (wide)
            canvas->DrawRRGroupTablesWide(Grids);
        else
            canvas->DrawRRGroupTables(Grids);
    }
}

// ---- draw sheet range --------------------------------------------------------------------------------

TDrawSheetPreviewRange DrawSheetPreviewRange(int DrawSize, int Groups) {
    struct Row {
        int N, OneGroupPage, SplitPage;
    };
    // The last two numbers of a row are the To page without and with a split; a draw size not
    // listed here leaves To at its default.
    static constexpr Row table[] = {{32, 1, 3},   {64, 3, 5},    {128, 5, 9},   {256, 9, 17},
                                    {512, 17, 33}, {1024, 33, 67}, {2048, 67, 131}};
    TDrawSheetPreviewRange r;
    // Splits when the groups outnumber the blocks of 32 in the draw. 128 with 8 groups: 4 < 8, so
    // To is 9 and HalfGroup is 128 / 8 / 2 = 8. With 4 groups there is no split and To is 5.
    const bool split = DrawSize / 32 < Groups;
    for (const Row& row : table)
        if (row.N == DrawSize) r.To = split ? row.SplitPage : row.OneGroupPage;
    // Without a split HalfGroup keeps its default; the test on Groups keeps a zero out of the
    // division.
    if (split && Groups > 0) r.HalfGroup = (DrawSize / Groups) / 2;
    return r;
}

// ---- PDF ---------------------------------------------------------------------------------------------

QString PreviewPdfFileName(const QString& Title) {
    QString name;
    // A slash or backslash would be read as a folder separator. "Pairs A/B" gives "Pairs AB.pdf";
    // an empty title gives ".pdf".
    for (const QChar c : Title)
        if (c != QLatin1Char('/') && c != QLatin1Char('\\') && c.category() != QChar::Other_Control) name += c;
    return name + QStringLiteral(".pdf");
}

// The listed sizes pass through unchanged; another one, such as Tabloid, becomes A4, and ExportPdf
// then stretches the pages over that sheet.
QPageSize::PageSizeId MapPdfPageSize(QPageSize::PageSizeId Paper) {
    switch (Paper) {
    case QPageSize::Letter:
    case QPageSize::Legal:
    case QPageSize::Executive:
    case QPageSize::A3:
    case QPageSize::A5:
    case QPageSize::B4:
    case QPageSize::B5:
    case QPageSize::Folio:
    case QPageSize::EnvelopeDL:
    case QPageSize::EnvelopeB4:
    case QPageSize::EnvelopeB5:
    case QPageSize::EnvelopeMonarch: return Paper;
    default: return QPageSize::A4;
    }
}

// Painter must already be active on Device, whose first page is then open; newPage is therefore
// called from the second page on. A refused page throws, with the earlier pages already painted.
void ReplayPreviewPages(const KsmPreviewPages& Pages, QPagedPaintDevice& Device, QPainter& Painter) {
    for (int i = 0; i < Pages.pages(); ++i) {
        if (i > 0 && !Device.newPage()) throw KsmPrintError(QStringLiteral("The printer refused a new page."));
        Pages.replay(i, Painter, QRectF(0, 0, Device.width(), Device.height()));
    }
}

// Without pages it returns before the PDF device is made.
void ExportPdf(const KsmPreviewPages& Pages, const QString& FileName) {
    if (Pages.pages() == 0) return;
    KsmPdfDevice pdf(FileName, MapPdfPageSize(Pages.Paper), 300);
    pdf.setOrientation(Pages.orientation());
    // The writer has no author field: the document's own title goes in as its creator.
    pdf.setCreator(Pages.Title);
    pdf.beginDocument(QStringLiteral("Kestrum"));
    try {
        for (int i = 0; i < Pages.pages(); ++i) {
            // The first preview page goes on the page that beginDocument opens, so a new one is
            // asked for from the second on.
            if (i > 0) pdf.newPage();
            const KsmPageMetrics m = pdf.metrics();
            // Each preview page stretched over the whole sheet.
            Pages.replay(i, *pdf.painter(), QRectF(0, 0, m.PhysWidth, m.PhysHeight));
        }
    } catch (...) {
        // A failed page ends the document through abortDocument instead of endDocument, and the
        // rethrow lets the caller learn of the failure.
        pdf.abortDocument();
        throw;
    }
    pdf.endDocument();
}
