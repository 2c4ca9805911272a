#pragma once
// The rows a grid report printed, read back from the PDF file the window's
// print command wrote (pdftotext keeps each printed row on one line), set
// against the rows the window lists.

#include "support/KsmPdfTools.h"

#include <QAbstractItemModel>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

// The lines of a PDF file's text in its layout; empty when pdftotext is missing.
inline QStringList PrintedPdfLines(const QString& pdf) {
    return RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
        .split(QLatin1Char('\n'));
}

// A line that holds `texts` in this order (the empty ones left out).
inline QRegularExpression PrintedRowPattern(const QStringList& texts) {
    QStringList parts;
    for (const QString& t : texts)
        if (!t.trimmed().isEmpty()) parts << QRegularExpression::escape(t.trimmed());
    return QRegularExpression(parts.join(QStringLiteral(".*")));
}

// Fails the test unless the one page of `pdf` prints the window's grid as it
// lists it: the heading line, then one line for each row of `grid` in its
// order holding its texts of `columns` (DisplayRole), and no other line up
// to the page's footer line (the one that holds `footer`). A row lost, one
// added (a footer, an empty row) or two rows swapped each fail. A heading
// wrapped onto more lines takes `headingLines` lines.
inline void ExpectPrintedRowsAsListed(const QString& pdf, const QAbstractItemModel& grid, const QList<int>& columns,
                                      const QString& footer, int headingLines = 1) {
    const QStringList lines = PrintedPdfLines(pdf);
    ASSERT_GT(lines.size(), 1) << "no text read from " << pdf.toStdString() << " (is pdftotext installed?)";
    QStringList heading;
    for (int c : columns) heading << grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    qsizetype head = -1, foot = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (head < 0 && PrintedRowPattern(heading).match(lines[i]).hasMatch()) head = i;
        else if (head >= 0 && lines[i].contains(footer)) {
            foot = i;
            break;
        }
    }
    ASSERT_GE(head, 0) << "no heading line: " << lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_GT(foot, head) << "no footer line: " << lines.join(QLatin1Char('\n')).toStdString();
    QStringList printed;
    for (qsizetype i = head + qMax(headingLines, 1); i < foot; ++i)
        if (!lines[i].trimmed().isEmpty()) printed << lines[i];
    ASSERT_EQ(printed.size(), grid.rowCount()) << printed.join(QLatin1Char('\n')).toStdString();
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList texts;
        for (int c : columns) texts << grid.data(grid.index(r, c), Qt::DisplayRole).toString();
        EXPECT_TRUE(PrintedRowPattern(texts).match(printed[r]).hasMatch())
            << "row " << r << " (" << texts.join(QStringLiteral(" | ")).toStdString() << ") printed as "
            << printed[r].toStdString();
    }
}
