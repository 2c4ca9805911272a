#pragma once
// The knock-out draw sheet pages: landscape brackets of a draw sheet, one
// column of match boxes per round with connectors, round captions, page
// titles and the winner's box. Written once on the report engine; the entries
// TDartsReport::PrintDrawSheet, TDartsReport::PrintGroupDrawSheet
// (reports.h) and TKsmCanvas::DrawDrawSheet (drtCanvas.h) differ only in
// their plan (reports_DrawSheetPlan.h) and in the preview's listed
// differences (units, pens, fonts in points, content height, name shrink).
//
// The pages read the sheet only through DrawType, Groups, Sessions,
// GetMatchLabel and GetRoundLabel; a match number outside 1 .. N - 1 is
// refused with TDrawSheetIndexError.

#include "reports/KsmReportCanvas.h"
#include "reports/reports_DrawSheetPlan.h"

#include <QColor>
#include <functional>

class TDrawLabel;
class TDrawSheetModel;
class TKsmCanvas;

// The rows of a page in device units.
struct TBracketMetrics {
    int Margin = 0;      // m
    int Width = 0;       // W, the content width
    int Right = 0;       // R, the content's right edge
    int Height = 0;      // H, the content height
    int Row = 0;         // U = H div 16, even
    int Gap = 0;         // V = U div 4, even
    int Box = 0;         // B = U - V
    int HalfBox = 0;     // h = B div 2
    int HalfHeight = 0;  // Hh = H div 2 (a multiple of 5 in the preview)
};

// The rows from the content area; HalfRows halves the row unit (a column of
// 32 boxes).
TBracketMetrics BracketMetrics(int margin, int width, int right, int height, bool preview, bool halfRows = false);

// The columns of a page of `rounds` columns.
struct TColumnLayout {
    int Column = 0;    // C = W div r
    int C8 = 0;        // left cell width
    int C15 = 0;       // legs cell width
    int C32 = 0;
    int BoxWidth = 0;  // Bw = C - C32
    int Gap = 0;       // X = C32 + C32 div r - 1, the connector length
    int Right = 0;     // R
    // Left edge of the boxes of column c (1 = rightmost).
    int Left(int c) const { return Right - BoxWidth - (c - 1) * (BoxWidth + Gap); }
};
TColumnLayout ColumnLayout(const TBracketMetrics& m, int rounds);
// Centre y of box k (1 = top) of column c.
int BoxCentre(const TBracketMetrics& m, int contentTop, int c, int k);

// The winner's box of a preview page, configured field by field, drawn and
// dropped at once.
class TGroupWinner {
public:
    int FLeft = 0;      // the winner's name rectangle
    int FHeight = 0;
    int FTop = 0;
    int FWidth = 0;
    TKsmCanvas* FPageCanvas = nullptr;  // not owned
    bool FBold = true;
    bool FOwnFont = false;
    bool FPaired = false;      // the page is half of a group or holds two groups
    int FDefaultSize = 8;
    int FOwnSize = 10;
    int FPairNo = 0;           // group k of a half-group page
    int FFinalsPage = 0;       // number of the closing page
    int FPage = 0;             // number of the page drawn
    const TDrawLabel* FMatchBox = nullptr;  // the page's last match, not owned
    std::function<int(KsmRect, const QString&, int, bool)> FOnDrawText;
    std::function<void(int, int, int, int, int, const QColor&)> FOnDrawBox;
    KsmRect FBoxRect;
    int FPenWidth = 1;
    QColor FPenColor = Qt::black;
    bool FUseLetters = false;  // half of a group ("A"/"B") rather than two groups
    bool FNotLargest = true;   // fewer than 1024 players
    int FDrawType = 0;         // the sheet's TDrawType

    // Nothing unless both drawing methods are bound: the winner's name, the
    // frame and the caption.
    void Draw();
    // The caption over the box, from the fields.
    QString Caption() const;

private:
    void SetFont();
};

// The name of the side that has won a box by the sheet's winner rule
// (TDrawLabel::WinnerSide); nothing while the match is undecided.
QString WinnerOf(const TDrawLabel& box);
