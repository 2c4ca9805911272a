#include "platform/ui/KsmDesktopPrintServices.h"

#include "platform/KsmPrompter.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>
#include <vector>

namespace ksm {

namespace {

std::unique_ptr<QPrinter> newProgramPrinter() {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setFullPage(false);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
}

std::unique_ptr<QPrinter>& currentPrinter() {
    static std::unique_ptr<QPrinter> printer = newProgramPrinter();
    return printer;
}

// A new printer with the choices the user made on `old`.
std::unique_ptr<QPrinter> sameChoices(const QPrinter& old) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (old.outputFormat() == QPrinter::NativeFormat) printer->setPrinterName(old.printerName());
    printer->setOutputFormat(old.outputFormat());
    if (!old.outputFileName().isEmpty()) printer->setOutputFileName(old.outputFileName());
    printer->setResolution(old.resolution());
    printer->setFullPage(old.fullPage());
    printer->setPageLayout(old.pageLayout());
    printer->setCopyCount(old.copyCount());
    printer->setCollateCopies(old.collateCopies());
    printer->setColorMode(old.colorMode());
    printer->setDuplex(old.duplex());
    printer->setPageOrder(old.pageOrder());
    printer->setPrintRange(old.printRange());
    printer->setFromTo(old.fromPage(), old.toPage());
    printer->setDocName(old.docName());
    printer->setCreator(old.creator());
    printer->setPdfVersion(old.pdfVersion());
    return printer;
}

} // namespace

QPrinter& programPrinter() { return *currentPrinter(); }

void retirePrinter(const QPrinter& printer) {
    std::unique_ptr<QPrinter>& current = currentPrinter();
    if (&printer != current.get()) return;
    // Kept to the end of the run: a print job may still hold the old one.
    static std::vector<std::unique_ptr<QPrinter>> retired;
    std::unique_ptr<QPrinter> fresh = sameChoices(*current);
    retired.push_back(std::move(current));
    current = std::move(fresh);
}

bool DesktopPrintServices::choosePrinter(PrintRequest& request) {
    QPrinter& printer = programPrinter();
    printer.setPageOrientation(request.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    if (!request.caption.isEmpty()) dialog.setWindowTitle(request.caption);
    if (request.maxPage > 0) {
        dialog.setMinMax(request.minPage, request.maxPage);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    } else {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    }
    if (prompter().runDialog(dialog) != QDialog::Accepted) return false;
    request.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    if (printer.printRange() == QPrinter::PageRange) {
        request.fromPage = printer.fromPage();
        request.toPage = printer.toPage();
    } else {
        request.fromPage = request.toPage = 0;
    }
    request.copies = printer.copyCount();
    return true;
}

} // namespace ksm
