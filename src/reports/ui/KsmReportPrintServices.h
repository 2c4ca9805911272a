#pragma once
// The print services the program installs at start: the desktop print
// dialog, and the "Pages" dialog when a print asks for a range of pages.
// They live with the reports because the "Pages" dialog is one of theirs;
// the platform's desktop services know no dialog of the program.

#include "platform/ui/KsmDesktopPrintServices.h"

class TReportPrintServices : public ksm::DesktopPrintServices {
public:
    // The "Pages" dialog (TfrmPages).
    void choosePageRange(ksm::PageRangeRequest& request) override;
};
