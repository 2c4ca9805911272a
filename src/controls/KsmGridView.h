#pragma once
// The view of the shared grid (any table model that answers the roles of
// platform/KsmGridRoles.h): check-box cells with click and mouse-up events,
// button cells with a click event, editors chosen per column (plain text,
// positive whole numbers, a drop-down list), a can-edit hook, edit-done on
// Enter, the always-edit mode that moves on to the next cell, sorting by a
// header click with its arrow, columns sized to their contents, rows moved by
// dragging their header, and the model's hints, colours, fonts and
// alignment. Rows are 18 pixels high unless the model gives a row its own
// height (GridRowHeightRole, multi-line cells); merged ranges (GridSpanRole)
// show as one cell; section-header cells are bold on a white to silver
// gradient. The view follows the model's row shape by itself (inserted rows,
// sorts, resets and the vertical header's change signal). Reports and
// writers read the model, never this view.

#include <QStringList>
#include <QTableView>

#include <functional>

class TKsmGridDelegate;

class TKsmGridView : public QTableView {
    Q_OBJECT
public:
    enum TEditorKind { ekNone, ekText, ekPositiveNumber, ekComboList };

    explicit TKsmGridView(QWidget* parent = nullptr);

    // Widths and hidden columns taken from the model's header roles.
    void SyncColumns();
    void SetEditor(int column, TEditorKind kind, const QStringList& items = {});
    TEditorKind Editor(int column) const;
    QStringList EditorItems(int column) const;
    // Asked before a cell's editor opens; none: every cell with an editor.
    std::function<bool(int row, int column)> CanEdit;
    // Every cell with an editor opens it at once; Enter moves to the next
    // cell (the next row at the end of a row).
    void SetAlwaysEdit(bool on);
    bool AlwaysEdit() const { return m_alwaysEdit; }
    // A header click sorts by that column, a second click the other way;
    // the header shows the sort arrow.
    void SetSortOnHeaderClick(bool on);
    // The first click on a column sorts it descending (ascending unless set).
    void SetFirstSortDescending(bool on) { m_firstDescending = on; }
    // Asked before a header click sorts; none: every column sorts.
    std::function<bool(int column)> CanSort;
    // The column the last header click sorted (-1: none) and its direction.
    int SortColumn() const { return m_sortColumn; }
    bool SortAscending() const { return m_sortAscending; }
    // Each visible column as wide as its contents (its header included) plus
    // `extra` pixels; the widths are written back to the model
    // (GridColumnWidthRole) so prints and exports take them.
    void AutoSizeColumns(int extra = 0);
    // Each visible column at least as wide as its contents and its header
    // need in the view's font: a column whose texts fit keeps its width, a
    // narrower one widens (written back to the model like AutoSizeColumns).
    void WidenColumnsToContents();
    // The width the view needs to show every visible column without a
    // sideways scroll bar: the columns, the row header, the frame, and the
    // upright scroll bar where the rows run past the view's height.
    int WidthForColumns() const;
    // Row heights and merged ranges taken from the model again (the view
    // does this by itself on the model's signals).
    void SyncRows();

    void setModel(QAbstractItemModel* model) override;
    // Rows can be moved by dragging their row header.
    void SetRowMoving(bool on);

    // For the delegate and tests: the events a user causes.
    void ToggleCheck(const QModelIndex& index);
    void PressButton(const QModelIndex& index);

signals:
    void CheckBoxClick(int row, int column, bool checked);
    void CheckBoxMouseUp(int row, int column);
    void ButtonClick(int row, int column);
    void EditCellDone(int row, int column);
    void ComboChange(int row, int column, int itemIndex, const QString& text);
    // After a header click sorted the rows.
    void Sorted(int column, bool ascending);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TKsmGridDelegate;
    struct TEditor {
        TEditorKind Kind = ekNone;
        QStringList Items;
    };
    QList<TEditor> m_editors;
    TKsmGridDelegate* m_delegate = nullptr;
    bool m_alwaysEdit = false;
    bool m_movingRow = false;
    bool m_sortOnClick = false;
    bool m_firstDescending = false;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    QList<QMetaObject::Connection> m_modelConnections;
    // The rows' heights and, with `spans`, their merged ranges.
    void SyncRowRange(int first, int last, bool spans = true);
    void HeaderClicked(int column);
};
