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

class QPrinter;

// The check of a print job on a QPrinter once its painter has ended. The PDF
// engine says nothing of its failed writes (a full disk leaves an empty or
// a cut file, or only makes it refuse a page), and an engine that failed
// keeps its failure. Made before the painter begins, it notes what stands
// at the output path: only a plain file the print itself made (or rewrote)
// is ever checked by its size or removed, never a device, a pipe or a link
// named as the file.
class KsmPrintCheck {
public:
    explicit KsmPrintCheck(QPrinter& printer);
    // Throws KsmPrintError when the job failed: a page `refused`, the
    // painter not `ended` well, the printer in error, or a PDF it made not
    // written whole (removed then, the reason said in words). The program's
    // printer is then set aside for a new one.
    void finish(bool refused, bool ended);

private:
    QPrinter& m_printer;
    QString m_file;
    bool m_absent = false;  // nothing stood at the output path
    bool m_plain = false;   // a plain file stood there
    quint64 m_device = 0;
    quint64 m_inode = 0;
};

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
