#pragma once
// The printer as a report device: a QPrinter in high-resolution mode with
// full page off, so the canvas origin is the printable corner. The metrics
// are the printer's own: its dots per inch, the full page as the physical
// size, the paint rectangle as the printable area and its corner in the full
// page as the offsets. Every page is clipped to the printable area.
//
// The pages of a document are recorded first and sent to the printer only
// when the document ends: Qt cannot take back a job once its painter has
// begun (a print engine ignores abort and ends the job when the painter
// goes), so an aborted document never reaches the printer or its file.
//
// A command that prints several documents (the two team sheets of a match,
// a pair of line-up sheets) holds them: each document that ends is kept, and
// printHeld() sends them all as one job. Printed as a job each, a PDF file
// would keep only the last of them.

#include "reports/KsmRecordingDevice.h"

#include <memory>

class QPrinter;
namespace ksm {
class WorkFolder;
}

// The check of a print job on a QPrinter once its painter has ended, and
// where a print to a file puts its bytes. The PDF engine says nothing of its
// failed writes (a full disk leaves an empty or a cut file) and writes
// straight into the file it is given (an older PDF gone on a full disk, a
// named pipe waited on for ever). Made before the painter begins, it points
// the printer at a file of its own in a private working folder of the
// temporary folder (swept at the next start when a kill leaves it: a
// partial PDF stayed there for good); once the job ended
// well and that file is a whole PDF, its bytes go to the file the user named
// through ksm::WriteOutputFile: a plain file replaced whole, a named pipe or
// a device written into with every byte checked and never waited on (one
// read slowly is written in steps, the program painted between them, with a
// Cancel: KsmOutputWait). The printer gets its own file name back in every
// case.
class KsmPrintCheck {
public:
    explicit KsmPrintCheck(QPrinter& printer);
    ~KsmPrintCheck();
    KsmPrintCheck(const KsmPrintCheck&) = delete;
    KsmPrintCheck& operator=(const KsmPrintCheck&) = delete;
    // Throws KsmPrintError when the job failed: a page `refused`, the
    // painter not `ended` well, the printer in error, or its PDF not written
    // whole or not taken where it goes (the reason said in words; the named
    // file then stays as it was, or takes what a device took). A printer
    // whose engine failed is set aside for a new one.
    void finish(bool refused, bool ended);

private:
    void restorePrinter();

    QPrinter& m_printer;
    QString m_file;  // the file the user named; empty for a printer
    QString m_staged;
    int m_format = 0;
    std::unique_ptr<ksm::WorkFolder> m_folder;
};

// Removes from the temporary folder what prints killed half way left there
// (their private folders with a part of a PDF), leaving those of prints
// still running. The start calls it.
void RemoveKilledPrintFolders();

class KsmPrinterDevice : public KsmReportDevice, public KsmRecordedPages {
public:
    // The printer is not owned; it must outlive the device.
    explicit KsmPrinterDevice(QPrinter& printer);
    ~KsmPrinterDevice() override;

    KsmPageMetrics metrics() const override;
    KsmOrientation orientation() const override;
    void setOrientation(KsmOrientation orientation) override;
    void beginDocument(const QString& jobTitle) override;
    void newPage() override;
    // Prints the recorded pages; throws KsmPrintError when the printer
    // refuses or its file is not written whole (KsmPrintCheck).
    void endDocument() override;
    void abortDocument() override;
    bool isPrinting() const override { return m_printing; }

    // From now on a document that ends is kept instead of printed.
    void holdDocuments() { m_holding = true; }
    // The kept documents as one job, named by the first of them; nothing
    // when none was kept. Throws as endDocument does.
    void printHeld();
    KsmReportCanvas* canvas() override { return &m_canvas; }

    QPrinter& printer() { return m_printer; }

private:
    void startPage();
    void printPages();
    QPrinter& m_printer;
    KsmRecordingCanvas m_canvas;
    QString m_jobTitle;
    bool m_printing = false;
    bool m_holding = false;
    int m_documentStart = 0;  // the first page of the document being drawn
};
