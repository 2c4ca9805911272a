#include "platform/ui/KsmDesktopPrintServices.h"

#include "platform/KsmPrompter.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

namespace ksm {

QPrinter& programPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    static const bool ready = [] {
        printer.setFullPage(false);
        printer.setPageSize(QPageSize(QPageSize::A4));
        return true;
    }();
    (void)ready;
    return printer;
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
