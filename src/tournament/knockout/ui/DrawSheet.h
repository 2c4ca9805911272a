#pragma once
// The knock-out draw sheet window: one scroll area whose viewport paints the
// model of TDrawSheetModel (title, description, captions, boxes, lines). No
// box, caption or line is a widget; a paint touches only the boxes and lines
// that meet the exposed rectangle, found per round by binary search, and a
// change to a box repaints that box (or one score cell) alone.

#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/knockout/ui/DrawSheet_LabelPaint.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QMimeData;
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

    // ---- the dialogs of a match box (nothing without a tournament) ------------
    // The action chosen in "What to do...": 0, 1, 2, 3, 6, 7, or 5 for Cancel
    // and without a tournament.
    int MatchMenu(int matchtype, const QString& matchText, const QString& entryText);
    // The board and time dialog of box `index`: true with both texts on OK;
    // nothing changes (the sheet's owner stores and shows them). Not for a bye.
    bool AskBoardAndTime(int index, QString& board, QString& time);
    // The result dialog alone: true with both typed legs on OK, which the
    // dialog takes only when the box's format makes them possible; nothing
    // changes (the caller applies them).
    bool AskResult(int index, int focusSide, int& legs1, int& legs2);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    void SheetRepaint(const QRect& area) override;
    void SheetExtentChanged() override;
    void SheetMoveToTopLeft() override;
    void BoxRepaint(TDrawLabel& box, TDrawLabelPart part) override;

private:
    struct TDropData {
        TDrawBracket::TDropSource Source;
        int Id = 0, Extra = 0;
        QString Text;
    };
    static std::optional<TDropData> ReadDrop(const QMimeData* data);
    const TDrawLabelPainter& Painter();
    void UpdateScrollBars();
    void PaintCaption(QPainter& p, const TDrawCaption& c, const QRect& area);
    void PaintLines(QPainter& p, const QRect& area);

    std::unique_ptr<TDrawLabelPainter> m_painter;
    QFont m_painterFont;
    int m_lastPaintedBoxes = 0;
};
