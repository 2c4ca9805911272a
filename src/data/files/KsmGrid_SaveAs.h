#pragma once
// "Save as" of the list windows: one dialog whose filter index chooses the
// grid's writer, comma-separated values, HTML, plain text or a document
// for word processors, the extension following the chosen type. Every
// writer leaves the hidden columns out.
//
// Layouts: CSV in UTF-8, fields quoted only when they hold a comma, a quote
// or a line break (data/files/KsmGrid_Files.h); HTML as one table with every
// text escaped; plain text as tab-separated lines (a tab or line break inside
// a cell becomes a blank); the "Word file" as an RTF document holding the
// table (under the chosen ".doc" name, which word processors open), the
// header row bold, the columns as wide as the grid's.

#include "data/base/KsmGrid.h"

#include <QString>

// The filter of the dialog, in "description|pattern" pairs.
extern const QString kGridSaveFilter;

enum TGridFileKind { gfkCsv = 1, gfkHtml = 2, gfkText = 3, gfkWord = 4 };

// The extension (without its point) of a kind: "csv", "htm", "txt", "doc".
QString GridFileSuffix(int kind);

QString GridToText(const TKsmGridModel& grid);
QString GridToRtf(const TKsmGridModel& grid, const QString& title = {});

// Writes the grid as `kind`, whole or not at all; false (and "Cannot write
// file ...: " with the reason) when it cannot be written.
bool SaveGridFile(const TKsmGridModel& grid, const QString& fileName, int kind, const QString& title = {},
                  QString* error = nullptr);

// Asks for the file (the dialog titled Caption) and writes it: a name
// without an extension gets the chosen type's. False when cancelled; a file
// that cannot be written throws std::runtime_error ("Cannot write file ..."),
// which the window's command shows. The written file in *Written.
bool SaveGridAs(const TKsmGridModel& grid, const QString& caption, const QString& title = {},
                QString* written = nullptr);
