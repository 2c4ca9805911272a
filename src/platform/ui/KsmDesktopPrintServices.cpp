#include "platform/ui/KsmDesktopPrintServices.h"

#include "platform/KsmDurable.h"
#include "platform/KsmPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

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

// Qt's print dialog tests the file it is to print to by opening it, before
// it closes. A named pipe's open waits for a program to read it and a
// device's may wait for its line, so the whole program would wait in the
// dialog for good (and a reader that is there would see the test's close as
// the end of its input). Such a file is judged by its kind alone, and the
// dialog tests a new file in a private folder in its place; once the dialog
// is accepted the printer gets the user's file back, which the print's own
// writer opens without waiting (WriteOutputFile).
class StreamFileStandIn {
public:
    explicit StreamFileStandIn(QPrintDialog& dialog) {
        m_name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        if (!m_name || !buttons) return;
        // A button's click is told before its accepted(), which runs the test.
        QObject::connect(buttons, &QDialogButtonBox::clicked, m_name, [this, buttons](QAbstractButton* b) {
            if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole) standIn();
        });
        // After the test the field shows the user's file again, also where
        // the dialog stays open.
        QObject::connect(buttons, &QDialogButtonBox::accepted, m_name, [this] {
            if (!m_named.isEmpty()) m_name->setText(m_named);
        });
    }

    // Puts the file the user named back on an accepted dialog's printer.
    void restore(QPrinter& printer) const {
        if (!m_named.isEmpty() && printer.outputFileName() == m_standIn) printer.setOutputFileName(m_named);
    }

private:
    void standIn() {
        m_named.clear();
        // A disabled field is not the dialog's choice: it prints to a printer.
        if (!m_name->isEnabled() || !IsStreamFile(m_name->text())) return;
        m_named = m_name->text();
        if (!m_folder) m_folder = std::make_unique<QTemporaryDir>();
        // Without a folder of its own the dialog is handed no file, which it
        // refuses in words rather than waiting.
        m_standIn = m_folder->isValid() ? m_folder->filePath(QStringLiteral("print.pdf")) : QString();
        m_name->setText(m_standIn);
    }

    QLineEdit* m_name = nullptr;
    QString m_named;    // the pipe or device the user named
    QString m_standIn;  // the file the dialog tested in its place
    std::unique_ptr<QTemporaryDir> m_folder;
};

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
    const StreamFileStandIn standIn(dialog);
    if (prompter().runDialog(dialog) != QDialog::Accepted) return false;
    standIn.restore(printer);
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
