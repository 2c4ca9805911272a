#pragma once
// The two grids of a round-robin group that meets two or more times: the
// standings (TRoundRobinMulti) and the order of play (TRoundRobinOOP), both
// on TCustomRoundRobin, a grid with a bold title label kept just above it.
// Their rules live in tournament/roundrobin/RoundRobinMultiRules.h and
// tournament/roundrobin/RoundRobinOOPRules.h; these widgets paint the cells, take drops
// and clicks, run the result dialog and the header search.

#include "tournament/roundrobin/RoundRobinOOPRules.h"

#include <QLabel>
#include <QPointer>
#include "tournament/roundrobin/ui/RRResultDialog.h"
#include <QTableView>

class QAction;

class QMenu;


class TCustomRoundRobin : public QTableView {
    Q_OBJECT
public:
    explicit TCustomRoundRobin(QWidget* AParent = nullptr);
    ~TCustomRoundRobin() override;

    // The bold label above the grid that shows the rules' Title.
    QLabel* TitleLabel() const { return m_title; }
    // Pixels by which the text of a normal cell is shrunk on every side.
    int Padding() const { return m_padding; }
    void SetPadding(int p);
    bool HideFocusRect() const { return m_hideFocus; }
    void SetHideFocusRect(bool on);
    int GridLineWidth() const { return 1; }

    virtual bool IsFixedCell(int ACol, int ARow) const { return ACol < 0 || ARow < 1; }
    // The cells, header texts and counts of the grid.
    virtual TCustomRoundRobinRules& Data() = 0;
    virtual const TCustomRoundRobinRules& Data() const = 0;

    int RowAt(const QPoint& p) const { return rowAt(p.y()); }
    int ColAt(const QPoint& p) const { return columnAt(p.x()); }
    QRect CellRect(int ACol, int ARow) const;

    // The title label is shown and hidden with the grid: a grid built on a
    // parent already on the screen shows its title with itself.
    void setVisible(bool visible) override;

protected:
    // Called by the descendants once their rules exist, and before they go.
    void SetUpGrid();
    void ShowTitle(const QString& t);
    void DetachModel();
    // The section sizes of the grid from the rules.
    virtual void ApplySizes();
    void ResetModel();
    void UpdateCells();
    // Paints one cell; the descendants draw every cell themselves.
    virtual void PaintCell(QPainter& p, const QRect& rect, int ACol, int ARow) = 0;
    // The header's gradient and text, or a normal cell's background.
    void PaintBackground(QPainter& p, const QRect& rect, int ACol, int ARow, const QColor& normal);
    void PaintFocus(QPainter& p, const QRect& rect, int ACol, int ARow);

    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    class Model;
    class Delegate;
    void PlaceTitle();

    Model* m_model = nullptr;
    QPointer<QLabel> m_title;
    int m_padding = 1;
    bool m_hideFocus = false;
};

class TRoundRobinOOP;

class TRoundRobinMulti : public TCustomRoundRobin, public TRoundRobinMultiRules {
    Q_OBJECT
public:
    explicit TRoundRobinMulti(QWidget* AParent = nullptr);
    ~TRoundRobinMulti() override;

    TCustomRoundRobinRules& Data() override { return *this; }
    const TCustomRoundRobinRules& Data() const override { return *this; }

    // The linked order-of-play grid, or null.
    TRoundRobinOOP* OrderOfPlay() const;
    // When set to true: Height = (Maxplayers + 1) x (row height + grid line) + 4.
    bool AutoHeight() const { return m_autoHeight; }
    void SetAutoHeight(bool on);

protected:
    void CellsChanged() override { UpdateCells(); }
    void LayoutChanged() override { ResetModel(); }
    void TitleChanged() override { ShowTitle(Title()); }
    void PaintCell(QPainter& p, const QRect& rect, int ACol, int ARow) override;

    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool m_autoHeight = false;
};

class TRoundRobinOOP : public TCustomRoundRobin, public TRoundRobinOOPRules {
    Q_OBJECT
public:
    explicit TRoundRobinOOP(QWidget* AParent = nullptr);
    ~TRoundRobinOOP() override;

    TCustomRoundRobinRules& Data() override { return *this; }
    const TCustomRoundRobinRules& Data() const override { return *this; }

    // The linked standings grid, or null.
    TRoundRobinMulti* RoundRobin() const;
    // Background of rows whose match has a match id.
    QColor PlayedColor = QColor(255, 240, 189);

    // The popup menu and its two items (Tag 1 and 2).
    QMenu* PopupMenu() const { return m_popup; }
    QAction* MoveUpItem() const { return m_moveUp; }
    QAction* StartItem() const { return m_start; }
    // The "Search" button of the header, in viewport coordinates.
    QRect SearchButtonRect() const;
    // Enters a result for row ARow through the "Edit result..." dialog.
    void EditResult(int ARow);
    // The dialog while it shows, else null.
    TfrmRRResult* ResultDialog() const { return m_dialog; }
    // What a drag of the match in ARow carries (a new object for QDrag).
    QMimeData* DragRowMimeData(int ARow) const;

protected:
    void CellsChanged() override { UpdateCells(); }
    void LayoutChanged() override { ResetModel(); }
    void TitleChanged() override { ShowTitle(Title()); }
    void ApplySizes() override;
    void PaintCell(QPainter& p, const QRect& rect, int ACol, int ARow) override;
    void SelectRow(int ARow) override;

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool AcceptsDrag(const QMimeData* data) const;

    QMenu* m_popup = nullptr;
    QAction* m_moveUp = nullptr;
    QAction* m_start = nullptr;
    QPointer<TfrmRRResult> m_dialog;
    int m_dragRow = 0;
    QPoint m_pressAt;
    int m_serial = 0;  // tells this grid's own drags from another's
};

// The MIME type of a match dragged within an order-of-play grid: the grid's
// serial number and the row, as text "serial;row".
QString OrderOfPlayRowMimeType();
