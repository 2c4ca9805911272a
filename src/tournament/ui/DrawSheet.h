#pragma once
// The knock-out draw sheet window: one scroll area whose viewport paints the
// model of TDrawSheetModel (title, description, captions, boxes, lines). No
// box, caption or line is a widget; a paint touches only the boxes and lines
// that meet the exposed rectangle, found per round by binary search, and a
// change to a box repaints that box (or one score cell) alone.

#include "tournament/DrawSheet_Model.h"
#include "tournament/ui/DrawSheet_LabelPaint.h"

#include <QAbstractScrollArea>

#include <memory>

class QPainter;

class TDrawSheet : public QAbstractScrollArea, public TDrawSheetModel {
    Q_OBJECT
public:
    explicit TDrawSheet(QWidget* parent = nullptr);
    ~TDrawSheet() override;

    // Paints the part `area` (sheet coordinates) of the sheet; the painter's
    // origin is the sheet's origin. The viewport paints through it.
    void PaintSheet(QPainter& p, const QRect& area);
    // Boxes painted by the last PaintSheet.
    int LastPaintedBoxes() const { return m_lastPaintedBoxes; }
    // The sheet point shown at the viewport's top left corner.
    QPoint ScrollOffset() const;
    void ScrollToSheetPoint(const QPoint& p);
    // Where the title and description are drawn (their text's extent).
    QRect CaptionRect(const TDrawCaption& c) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

    void SheetRepaint(const QRect& area) override;
    void SheetExtentChanged() override;
    void SheetMoveToTopLeft() override;
    void BoxRepaint(TDrawLabel& box, TDrawLabelPart part) override;

private:
    const TDrawLabelPainter& Painter();
    void UpdateScrollBars();
    void PaintCaption(QPainter& p, const TDrawCaption& c, const QRect& area);
    void PaintLines(QPainter& p, const QRect& area);

    std::unique_ptr<TDrawLabelPainter> m_painter;
    QFont m_painterFont;
    int m_lastPaintedBoxes = 0;
};
