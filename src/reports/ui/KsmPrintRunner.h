#pragma once
// How every print of the program runs: the print dialog, the job on the
// program's printer, and whatever the job throws shown in one error box. A
// job may read the database, write a file and drive the printer; any of
// them failing ends that job only, and the window that asked stays usable.

#include "platform/KsmPrintServices.h"

#include <functional>

class KsmReportDevice;

// Runs `job`. A database, print or file error it throws (or any other
// standard exception) is shown through the prompter. False when it threw.
bool RunPrintJob(const std::function<void()>& job);

// The print dialog for `request` (which carries the choices back); when it
// is accepted, `job` runs through RunPrintJob. False when the dialog was
// cancelled: nothing ran.
bool RunAfterPrintDialog(ksm::PrintRequest& request, const std::function<void()>& job);

// `print` on the program's printer, its print dialog answered before; what
// it throws is shown (RunPrintJob). Every document `print` makes goes to
// the printer as one job when it returns (a PDF file holds them all). False
// when it threw.
bool PrintOnProgramPrinter(const std::function<void(KsmReportDevice&)>& print);

// The print dialog for `request`, then `print` on the program's printer.
// False when the dialog was cancelled.
bool PrintAfterDialog(ksm::PrintRequest& request, const std::function<void(KsmReportDevice&)>& print);
// The same with a request of its own that offers `landscape`.
bool PrintAfterDialog(bool landscape, const std::function<void(KsmReportDevice&)>& print);
