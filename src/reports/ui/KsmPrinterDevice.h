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

#include "reports/KsmRecordingDevice.h"

class QPrinter;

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
    // Prints the recorded pages; throws KsmPrintError when the printer refuses.
    void endDocument() override;
    void abortDocument() override;
    bool isPrinting() const override { return m_printing; }
    KsmReportCanvas* canvas() override { return &m_canvas; }

    QPrinter& printer() { return m_printer; }

private:
    void startPage();
    QPrinter& m_printer;
    KsmRecordingCanvas m_canvas;
    QString m_jobTitle;
    bool m_printing = false;
};
