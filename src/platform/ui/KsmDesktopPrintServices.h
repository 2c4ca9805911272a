#pragma once
// The desktop print services: Qt's print dialog on the program's printer.
// The page range keeps the base's answer (every page); the program installs
// TReportPrintServices (reports/ui), which asks with its "Pages" dialog.

#include "platform/KsmPrintServices.h"

class QPrinter;

namespace ksm {

// The program's printer (high resolution, full page off), kept for the whole
// run so the choices of one print dialog stay for the next.
QPrinter& programPrinter();

class DesktopPrintServices : public PrintServices {
public:
    bool printerInstalled() override { return true; }
    bool choosePrinter(PrintRequest& request) override;
};

} // namespace ksm
