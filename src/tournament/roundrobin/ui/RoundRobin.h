#pragma once
// The cross table of one group of a single-round round robin as a widget.
// The rules (tournament/roundrobin/RoundRobinRules.h) keep the group; this grid paints
// its cells, turns left clicks into the rules' click events and the Delete
// key on a name into OnDeletePlayer, and sizes itself to its content when
// Autosize is set.

#include "tournament/roundrobin/RoundRobinRules.h"

#include <QFont>
#include <QTableView>
#include <functional>

enum TVertAlignment { vtaTop, vtaCenter, vtaBottom };

// How one cell is painted; OnGetCellColor may change any of it.
struct TRRCellStyle {
    bool Fixed = false;
    bool Selected = false;
    bool Focused = false;
    QColor Brush;
    QFont Font;
    Qt::Alignment HAlign = Qt::AlignLeft;
    TVertAlignment VAlign = vtaCenter;
};

class TRoundRobin;
using TOnGetCellColor = std::function<void(TRoundRobin& Sender, int ACol, int ARow, TRRCellStyle& AStyle)>;

class TRoundRobin : public QTableView, public TRoundRobinRules {
    Q_OBJECT
public:
    explicit TRoundRobin(QWidget* AParent = nullptr);
    ~TRoundRobin() override;

    // When set to true the grid sizes itself to its content.
    bool Autosize() const { return m_autosize; }
    void SetAutosize(bool on);
    // The cells draw no focus rectangle either way; setting it repaints.
    bool HideFocusRectangle() const { return m_hideFocus; }
    void SetHideFocusRectangle(bool on);
    int GridLineWidth() const { return 1; }

    // Row and column of the cell under a point of the viewport (-1 when none).
    int RowAt(const QPoint& p) const { return rowAt(p.y()); }
    int ColAt(const QPoint& p) const { return columnAt(p.x()); }
    // The cell's rectangle in the viewport.
    QRect CellRect(int ACol, int ARow) const;

    TOnGetCellColor OnGetCellColor;
    // The grid sized itself anew (a longer name widened it).
    std::function<void()> OnResized;

    // On the screen the name column is as wide as its longest name needs,
    // the slot number before it included, and never narrower than the
    // rules' width, which the prints keep.
    int ShownNameWidth() const;

    // Fixed: a cell of the header row (no column is fixed).
    virtual bool IsFixedCell(int ACol, int ARow) const { return ACol < 0 || ARow < 1; }
    virtual void DoGetCellColor(int ACol, int ARow, TRRCellStyle& AStyle);
    // For descendants: the grid's font and colour, left, top.
    virtual void GetDefaultCellColor(int ACol, int ARow, TRRCellStyle& AStyle) const;

protected:
    void CellsChanged() override;
    void LayoutChanged() override;

    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    class Model;
    class Delegate;
    friend class Delegate;
    void ApplySizes();

    Model* m_model = nullptr;
    bool m_autosize = false;
    bool m_hideFocus = false;
    // What the name column's width was last measured from.
    mutable QStringList m_measuredNames;
    mutable int m_measuredRulesWidth = -1;
    mutable QFont m_measuredFont;
    mutable int m_shownNameWidth = 0;
};
