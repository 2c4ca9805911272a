#pragma once
// The print command of the statistics lists: the print dialog, then one
// report on the program's printer with the list's title and the product line
// as its footer. A printer that refuses the job is reported in an error box.

#include <QString>

#include <functional>

class TDartsReport;

// False when the dialog was cancelled.
bool PrintListOnReport(const QString& title, const std::function<void(TDartsReport&)>& print);
