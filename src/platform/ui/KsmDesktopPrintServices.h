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
// Sets `printer` aside when it is the program's: its print engine failed (a
// file that could not be written), and Qt's engine keeps a failure, so every
// later print on it would fail too. The next programPrinter() is a new
// printer with the same choices. The one set aside stays valid for whoever
// still holds it until the end of the run; any other printer is left as it is.
void retirePrinter(const QPrinter& printer);

class DesktopPrintServices : public PrintServices {
public:
    bool printerInstalled() override { return true; }
    bool choosePrinter(PrintRequest& request) override;
};

} // namespace ksm
