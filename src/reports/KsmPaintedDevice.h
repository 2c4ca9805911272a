#pragma once
// Devices that paint their pages with QPainter: a PDF file (KsmPdfDevice)
// and images (KsmImageDevice). Both hold a sheet of a paper size at a
// resolution with unprintable offsets (0 unless set), paint the whole sheet
// and put the canvas origin at the printable corner, clipped to it.

#include "reports/KsmReportDevice.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <memory>

class QPaintDevice;
class QPdfWriter;
namespace ksm {
class WholeFileWriter;
}

class KsmPaintedDevice : public KsmReportDevice {
public:
    KsmPaintedDevice(QPageSize::PageSizeId paper, int dpi, const QMargins& portraitOffsets);
    ~KsmPaintedDevice() override;

    KsmPageMetrics metrics() const override;
    KsmOrientation orientation() const override { return m_orientation; }
    void setOrientation(KsmOrientation orientation) override { m_orientation = orientation; }
    void beginDocument(const QString& jobTitle) override;
    void newPage() override;
    void endDocument() override;
    void abortDocument() override;
    bool isPrinting() const override { return m_printing; }
    KsmReportCanvas* canvas() override { return &m_canvas; }

    QString jobTitle() const { return m_jobTitle; }
    // The painter of the current page; null outside a document.
    QPainter* painter() { return m_painter.isActive() ? &m_painter : nullptr; }

protected:
    // The target of the first page; throws KsmPrintError.
    virtual QPaintDevice* openTarget(const QString& jobTitle) = 0;
    // Moves the target on to a fresh page; throws KsmPrintError.
    virtual void nextTarget() = 0;
    // After the painter has ended: keep (commit) or drop what was painted.
    virtual void closeTarget(bool keep) = 0;
    // The painter may switch targets (a new image per page).
    void restartPainter(QPaintDevice* target);
    void endPainter();

private:
    void preparePage();

    QPageSize::PageSizeId m_paper;
    int m_dpi;
    QMargins m_offsets;
    KsmOrientation m_orientation = kPortrait;
    QString m_jobTitle;
    bool m_printing = false;
    QPainter m_painter;
    KsmPainterCanvas m_canvas;
};

// A PDF file written through QPdfWriter into a file written whole or not at
// all (ksm::WholeFileWriter): the file appears (or replaces an older one)
// only when the document ends and every byte of it reached the disk; an
// aborted document, or one the disk refused, leaves no file. The job title becomes the PDF's title, the
// creator "Kestrum" unless one is set before the document begins.
class KsmPdfDevice : public KsmPaintedDevice {
public:
    explicit KsmPdfDevice(const QString& fileName, QPageSize::PageSizeId paper = QPageSize::A4, int dpi = 600,
                          const QMargins& portraitOffsets = {});
    ~KsmPdfDevice() override;
    QString fileName() const { return m_fileName; }
    void setCreator(const QString& creator) { m_creator = creator; }

protected:
    QPaintDevice* openTarget(const QString& jobTitle) override;
    void nextTarget() override;
    void closeTarget(bool keep) override;

private:
    QString m_fileName;
    QString m_creator = QStringLiteral("Kestrum");
    std::unique_ptr<ksm::WholeFileWriter> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
};

// Pages painted on white images of the sheet's size (RGB32, the device's
// resolution in the image's dots per metre).
class KsmImageDevice : public KsmPaintedDevice {
public:
    explicit KsmImageDevice(QPageSize::PageSizeId paper = QPageSize::A4, int dpi = 96,
                            const QMargins& portraitOffsets = {});
    ~KsmImageDevice() override;
    // The pages of the last document that ended (an aborted one leaves none).
    const QList<QImage>& pages() const { return m_pages; }
    // Writes page `index` as a PNG file; false when it cannot.
    bool savePng(int index, const QString& fileName) const;

protected:
    QPaintDevice* openTarget(const QString& jobTitle) override;
    void nextTarget() override;
    void closeTarget(bool keep) override;

private:
    QImage blankPage() const;
    QList<QImage> m_pages;
    QList<QImage> m_done;
    QImage m_current;
};
