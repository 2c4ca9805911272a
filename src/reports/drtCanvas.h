#pragma once
// TKsmCanvas: the preview page renderer (preview profile of KsmReportEngine).
//
// It draws the pages that can be previewed into a KsmPreviewPages store
// instead of onto the printer. Units are pixels of the preview page (A4 at
// 96 pixels per inch: 794 x 1123 portrait); mm(x) = nearest(p x x) with
// p = resolution / 25.4 in single precision. Differences from TDartsReport:
// paper scale always 1.0, no printer offsets, the preview's margins, a 7 mm
// header box with two 0.7 mm shadow lines, an 8 pt footer on the bottom
// margin, the background picture 2.5 mm below the centre, white as the
// pictures' transparent colour.
//
// Use (the preview window does this):
//     KsmPreviewPages pages;  pages.setMarginsMm(6, 6, 6, 6);
//     auto canvas = CreatePreviewCanvas(true);
//     canvas->AttachPreview(&pages);
//     canvas->FTitle = ...;  canvas->DrawSomePage(...);
// A page method follows one loop:
//     RunPages([&] {                         // no panel attached: nothing drawn
//         SetContentTop(20); DrawPageHeader();
//         for each row: draw it; when full: DrawPageFooter(); ++FPageNo;
//                           back to FContentTop; NewPage(); DrawPageHeader();
//         DrawPageFooter();
//     });
// The pages drawn before a failure stay in the store; the error goes on.

#include "match/ScGridTypes.h"
#include "reports/KsmPreviewPages.h"
#include "reports/KsmReportEngine.h"
#include "reports/KsmReportPicture.h"

#include <QVector>
#include <functional>
#include <memory>

class TDrawSheetModel;
class TRoundRobinRules;
class TRoundRobinMultiRules;

class TKsmCanvas : public KsmReportEngine {
public:
    TKsmCanvas();
    ~TKsmCanvas() override;

    // ---- fields ---------------------------------------------------------------------------
    int FMarginX = 38;                  // margins of the default page, px
    int FMarginY = 38;
    int FPreviewWidth = 0;              // the store's page size when it was attached
    int FPreviewHeight = 0;
    KsmPreviewPages* FPreview = nullptr;  // not owned

    // ---- set-up ---------------------------------------------------------------------------
    // Attaches the store: its page size, ReadPageSize, SetContentTop(28).
    void AttachPreview(KsmPreviewPages* Preview);
    void ReadPageSize();     // FPageWidth, FPhysWidth, FPageHeight, FPhysHeight from the store
    void ReadResolution();   // FPixelsX, FPixelsY: the preview's pixels per inch (96)
    // FContentTop = mm(Mm); FContentBottom = page height - mm(10) - MarginBottom.
    void SetContentTop(float Mm);
    float PaperScale() const { return 1.0f; }

    // Millimetres in preview pixels.
    int mm(double x) const;
    int MmX(double x) const override { return mm(x); }
    int MmY(double x) const override { return mm(x); }
    float Scale() const override { return 1.0f; }
    int OffsetX() const override { return 0; }
    int OffsetY() const override { return 0; }
    int SheetWidth() const override { return PageWidth(); }
    int SheetHeight() const override { return PageHeight(); }

    // "Arial" of Size points, bold or regular, in Color.
    void SetFont(double Size, bool Bold, const QColor& Color = Qt::black);

    // The store's page size and margins now (the default page without one).
    int PageWidth() const;
    int PageHeight() const;
    int MarginLeft() const;
    int MarginTop() const;
    int MarginRight() const;
    int MarginBottom() const;

    // ---- page furniture ------------------------------------------------------------------
    void DrawPageHeader() override;
    void DrawPageFooter() override;
    void DrawSlimHeader() override;
    void DrawSlimFooter(bool Rules) override;

    // ---- page loop ---------------------------------------------------------------------------
    // Nothing (false) without a store. Else begins a page, FPageNo = 1,
    // FJobTitle ("Kestrum" when empty) becomes the store's Title, font
    // "Arial"; runs Pages; ends the last page. A failure ends the page being
    // drawn (the pages so far stay) and goes on to the caller.
    bool RunPages(const std::function<void()>& Pages);
    // Ends the store's current page and begins the next.
    void NewPage() override;

    // ---- page methods -------------------------------------------------------------------------
    // The BDO-style leg score sheet of MatchId (reports_BdoSheetPages.cpp)
    // appended to the attached store in its orientation; Title becomes the
    // store's title. Nothing without a store.
    void DrawBdoStyleSheet(int MatchId, const QVector<TStreamRec>& Legs, const QString& Title);
    // The knock-out draw sheet's pages appended to the attached store
    // (reports_DrawSheet.cpp), as TDartsReport::PrintGroupDrawSheet lays them
    // out; every size, pages 32 (HalfGroup 16) or 16 (8) players wide. An
    // error while drawing ends the page being drawn with its footer; the
    // pages so far stay and the error is not passed on. Nothing without a store.
    void DrawDrawSheet(const TDrawSheetModel& Sheet, int Groups, int HalfGroup, bool PairedGroups, int FromPage,
                       int ToPage);
    // Name left-aligned in Rect, bold, in the own size or 8 pt; one point
    // smaller when Name or OtherName is wider than Rect, so both names of a
    // box share one size.
    void DrawNamePair(const QString& Name, const QString& OtherName, const KsmRect& Rect);

    // ---- draw results and round-robin pages (reports_DrawLists.cpp, reports_RRPages.cpp) ----
    // The placings of a knock-out draw, portrait; an error while drawing
    // ends the page with its footer and goes no further.
    void DrawDrawResults(int TournamentId);
    // The round-robin pages of TDartsReport::PrintRR..., each setting the
    // store's orientation (wide pages landscape).
    void DrawRRGroupTable(const TRoundRobinRules& Grid);
    void DrawRRGroupTableWide(const TRoundRobinRules& Grid);
    void DrawRRGroupTables(const QList<const TRoundRobinRules*>& Grids);
    void DrawRRGroupTablesWide(const QList<const TRoundRobinRules*>& Grids);
    void DrawRRSchedule(const TRoundRobinMultiRules& Grid);
    void DrawRRSchedules(const QList<const TRoundRobinMultiRules*>& Grids);

private:
    void DrawShadowedBox(int L, int T, int R, int B, int height);
};

// The canvas with the user's background picture (settings section
// "Settings", see LoadBackgroundPicture): centred unless Centred is false
// (the draw-sheet preview), where Bgpicposition and Bgpicpositionh place it.
std::unique_ptr<TKsmCanvas> CreatePreviewCanvas(bool Centred, const QSqlDatabase& db);
std::unique_ptr<TKsmCanvas> CreatePreviewCanvas(bool Centred);
