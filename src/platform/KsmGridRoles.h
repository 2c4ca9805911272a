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
    // Header (horizontal) roles:
    GridColumnWidthRole,                  // int: the column's width in pixels
    GridColumnHiddenRole,                 // bool: the column is hidden
};

} // namespace ksm
