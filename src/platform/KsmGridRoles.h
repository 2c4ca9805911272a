#pragma once
// The item roles the shared grid model answers beyond Qt's own, so the grid
// view (a generic control) can show buttons, attached integers and the sort
// arrow without knowing the model's class.

#include <Qt>

namespace ksm {

enum GridRole {
    GridButtonRole = Qt::UserRole + 100,  // QString: caption of a button cell (invalid: no button)
    GridButtonSizeRole,                   // QSize: the button's size (empty: the whole cell)
    GridIntsRole,                         // int: the integer attached to a cell
    GridHasCheckRole,                     // bool: the cell holds a check box
    GridHiddenValueRole,                  // QVariant: the value the cell keeps out of sight
    GridSpanRole,                         // QSize: columns x rows of a merged range at its first cell, an
                                          // empty size at the other cells of the range, invalid elsewhere
    GridSectionHeaderRole,                // bool: a section-header cell (bold on white to silver)
    // Header (horizontal) roles:
    GridColumnWidthRole,                  // int: the column's width in pixels
    GridColumnHiddenRole,                 // bool: the column is hidden
    GridAnyMergedRole,                    // bool, any section: some cell of the model is merged with others
                                          // (invalid: ask each cell's GridSpanRole)
    // Header (vertical) roles:
    GridRowHeightRole,                    // int: the row's height in pixels
};

} // namespace ksm
