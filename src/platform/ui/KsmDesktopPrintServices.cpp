#include "platform/ui/KsmDesktopPrintServices.h"

#include <QApplication>
#include <algorithm>
#include <QDialog>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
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
    if (dialog.exec() != QDialog::Accepted) return false;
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

void DesktopPrintServices::choosePages(PageRangeRequest& request) {
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Pages"));
    auto* form = new QFormLayout(&dialog);
    auto* from = new QSpinBox(&dialog);
    auto* to = new QSpinBox(&dialog);
    for (QSpinBox* box : {from, to}) box->setRange(request.minPage, std::max(request.minPage, request.maxPage));
    from->setValue(request.minPage);
    to->setValue(request.maxPage);
    auto* ok = new QPushButton(QStringLiteral("Ok"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    form->addRow(QStringLiteral("From"), from);
    form->addRow(QStringLiteral("To"), to);
    form->addRow(ok);
    // Only Ok: closing the dialog keeps what it shows.
    dialog.exec();
    request.fromPage = from->value();
    request.toPage = to->value();
    ClampPageRange(request);
}

} // namespace ksm
