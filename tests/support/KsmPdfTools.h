#pragma once
// Reading back the PDF files the prints write, through the poppler tools
// (pdfinfo, pdftotext) where they are installed.

#include <QString>
#include <QStringList>

// The standard output of a poppler tool run on `args`; empty when the tool
// is missing or does not finish.
QString RunPdfTool(const QString& tool, const QStringList& args);
// The value of a "Key: value" line of pdfinfo's output; empty when absent.
QString PdfInfoValue(const QString& info, const QString& key);
