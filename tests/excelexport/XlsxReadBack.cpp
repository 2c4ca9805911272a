/*
 * Reads written workbooks back in two ways and compares one of them with a window's grid. ReadXlsx
 * unpacks the archive and parses its XML in a fixed order, shared strings and styles before the
 * sheet, because cells refer to both by index. ReadWithOpenpyxl hands the file to a Python script
 * instead and turns the JSON it prints into an OpenpyxlSheet, which ExpectSheetShowsGrid checks
 * cell by cell. Both readers report failure through ok and error in the returned struct, so ok has
 * to be tested before the cells mean anything.
 */
#include "XlsxReadBack.h"

#include "data/files/KsmWorkbook.h"
#include "data/objects/drtObjects_Services.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QList>
#include <QXmlStreamReader>

namespace {

// A file that cannot be opened gives an empty array. The XML loops then end at once and leave
// their results empty, so a workbook without shared strings needs no special case.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Font {
    bool bold = false;
    double size = 11;
    QString color;
};
// One cell format of the style sheet. font and border are positions in the lists parsed beside it,
// but numFmt is an id that is looked up in a map.
struct Xf {
    int numFmt = 0;
    int font = 0;
    int border = 0;
    bool wrap = false;
};

// Format ids below the custom range have no numFmt element in the file, so their codes must be
// supplied here. An id not listed yields a text such as "builtin 9", which shows up readably in a
// failed comparison.
QString BuiltInFormat(int id) {
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 14: return QStringLiteral("m/d/yyyy");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("builtin %1").arg(id);
    }
}

} // namespace

// A number cell carries the type "n" or none at all. The value must be filled too, since a cell
// that is only formatted also has no type.
bool XlsxSheet::isNumber(const QString& cell) const {
    const auto it = cells.find(cell);
    return it != cells.end() && (it->type.isEmpty() || it->type == QLatin1String("n")) && !it->value.isEmpty();
}

// A missing cell or a value that does not parse gives 0, so isNumber is what tells a real 0 from
// no number.
double XlsxSheet::number(const QString& cell) const { return cells.value(cell).value.toDouble(); }

QString XlsxSheet::string(const QString& cell) const {
    const XlsxCell c = cells.value(cell);
    return c.type == QLatin1String("s") ? c.text : QString();
}

XlsxSheet ReadXlsx(const QString& file, const QString& folder) {
    XlsxSheet sheet;
    TKsmZip zip;
    zip.SetArchiveName(file);
    if (!zip.ExtractFiles(QStringLiteral("*.xml"), folder)) {
        sheet.error = zip.ErrorText();
        return sheet;
    }
    // Shared strings.
    QStringList strings;
    {
        // One si element is one string, but formatted text splits it into several t runs, so the
        // runs are joined until the si ends.
        QXmlStreamReader x(Read(folder + QStringLiteral("/sharedStrings.xml")));
        QString current;
        bool in = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                in = true;
                current.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && in) {
                current += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                // Appended even when empty: a cell names its string by position, and a skipped
                // entry would shift those after it.
                strings << current;
                in = false;
            }
        }
    }
    // Styles.
    QMap<int, QString> formats;
    QList<Font> fonts;
    QList<QStringList> borders;
    QList<Xf> xfs;
    {
        QXmlStreamReader x(Read(folder + QStringLiteral("/styles.xml")));
        // The same element names occur under several parents, so the last container seen decides
        // how they are read. cellStyleXfs is tracked only so that its xf entries are not taken for
        // those of cellXfs, which cells index.
        QString section;
        QStringList border;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                const QString n = x.name().toString();
                const auto a = x.attributes();
                if (n == QLatin1String("fonts") || n == QLatin1String("cellXfs") || n == QLatin1String("borders") ||
                    n == QLatin1String("cellStyleXfs"))
                    section = n;
                else if (n == QLatin1String("numFmt"))
                    formats[a.value(QLatin1String("numFmtId")).toInt()] = a.value(QLatin1String("formatCode")).toString();
                else if (n == QLatin1String("font") && section == QLatin1String("fonts"))
                    fonts << Font();
                else if (n == QLatin1String("b") && section == QLatin1String("fonts"))
                    fonts.last().bold = true;
                else if (n == QLatin1String("sz") && section == QLatin1String("fonts"))
                    fonts.last().size = a.value(QLatin1String("val")).toDouble();
                else if (n == QLatin1String("color") && section == QLatin1String("fonts"))
                    fonts.last().color = a.value(QLatin1String("rgb")).toString();
                else if (n == QLatin1String("border") && section == QLatin1String("borders"))
                    border.clear();
                else if (section == QLatin1String("borders") && a.hasAttribute(QLatin1String("style")))
                    border << n;
                else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs"))
                    xfs << Xf{a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("fontId")).toInt(),
                              a.value(QLatin1String("borderId")).toInt()};
                else if (n == QLatin1String("alignment") && section == QLatin1String("cellXfs") && !xfs.isEmpty())
                    xfs.last().wrap = a.value(QLatin1String("wrapText")) == QLatin1String("1");
            } else if (x.isEndElement() && x.name() == QLatin1String("border") && section == QLatin1String("borders")) {
                // Added at the end tag, once the edges are known. A border without styled edges
                // adds an empty list and so keeps borderId matching the position.
                borders << border;
            }
        }
    }
    // The sheet.
    {
        QXmlStreamReader x(Read(folder + QStringLiteral("/sheet1.xml")));
        // Points at the cell opened last, so that the f and v elements that follow are credited to
        // it; it is null until the first c.
        XlsxCell* cell = nullptr;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const QString n = x.name().toString();
            const auto a = x.attributes();
            if (n == QLatin1String("dimension")) {
                sheet.dimension = a.value(QLatin1String("ref")).toString();
            } else if (n == QLatin1String("col")) {
                const int lo = a.value(QLatin1String("min")).toInt(), hi = a.value(QLatin1String("max")).toInt();
                // One col element can cover a run of columns: min 2 and max 4 set the same width
                // and hidden flag for 2, 3 and 4.
                for (int c = lo; c <= hi; ++c) {
                    sheet.widths[c] = a.value(QLatin1String("width")).toDouble();
                    sheet.hiddenColumns[c] = a.value(QLatin1String("hidden")) == QLatin1String("1");
                }
            } else if (n == QLatin1String("row") && a.hasAttribute(QLatin1String("ht"))) {
                sheet.rowHeights[a.value(QLatin1String("r")).toInt()] = a.value(QLatin1String("ht")).toDouble();
            } else if (n == QLatin1String("c")) {
                cell = &sheet.cells[a.value(QLatin1String("r")).toString()];
                cell->type = a.value(QLatin1String("t")).toString();
                cell->style = a.value(QLatin1String("s")).toInt();
                // value() falls back to a default Xf when the index is out of range, and the font
                // and border lookups below fall back in the same way.
                const Xf xf = xfs.value(cell->style);
                // A code defined in the file wins; the built-in table answers only for ids the
                // file does not define.
                cell->numberFormat = formats.value(xf.numFmt, BuiltInFormat(xf.numFmt));
                const Font font = fonts.value(xf.font);
                cell->bold = font.bold;
                cell->fontSize = font.size;
                cell->fontColor = font.color;
                cell->borders = borders.value(xf.border);
                cell->wrap = xf.wrap;
            } else if (n == QLatin1String("f") && cell) {
                cell->formula = true;
                sheet.anyFormula = true;
            } else if (n == QLatin1String("v") && cell) {
                cell->value = x.readElementText();
                // For a shared string the v text is a position counted from 0: "3" fetches the
                // fourth string. The type is already known because attributes arrive with the
                // start of c.
                if (cell->type == QLatin1String("s")) cell->text = strings.value(cell->value.toInt());
            }
        }
    }
    {
        QXmlStreamReader x(Read(folder + QStringLiteral("/core.xml")));
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("title")) sheet.title = x.readElementText();
        }
    }
    // The sheet's own XML decides success; absent strings, styles or title merely leave those
    // fields at their defaults.
    sheet.ok = QFile::exists(folder + QStringLiteral("/sheet1.xml"));
    if (!sheet.ok) sheet.error = QStringLiteral("no sheet1.xml");
    return sheet;
}

namespace {

// Prints one JSON object. Empty cells are left out, so a missing key means an empty cell. bool is
// excluded from the numbers because Python counts it as an int, and repr gives the number as text
// with its full digits. A column entry may stand for a run from min to max, which is spread over
// the single letters.
const char* const kOpenpyxlScript = R"(
import datetime, json, sys
import openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
cells = {}
formats = {}
for row in sheet.iter_rows():
    for c in row:
        v = c.value
        if v is None:
            continue
        formats[c.coordinate] = c.number_format
        if isinstance(v, (datetime.datetime, datetime.date)):
            cells[c.coordinate] = ["d", v.isoformat()]
        elif isinstance(v, (int, float)) and not isinstance(v, bool):
            cells[c.coordinate] = ["n", repr(v)]
        else:
            cells[c.coordinate] = ["s", str(v)]
widths = {}
for letter, d in sheet.column_dimensions.items():
    if d.customWidth and d.width is not None:
        for n in range(d.min or 0, (d.max or 0) + 1):
            if n > 0:
                widths[openpyxl.utils.get_column_letter(n)] = d.width
merged = sorted(str(r) for r in sheet.merged_cells.ranges)
print(json.dumps({"cells": cells, "formats": formats, "widths": widths, "merged": merged}))
)";

// The first python3 that can import openpyxl: the system's, then the one on
// the path (a per-user interpreter may lack the system's modules).
QString OpenpyxlPython() {
    // A static initialised by a lambda, so the interpreters are probed once per process and an
    // empty result is remembered as well.
    static const QString found = [] {
        QStringList candidates{QStringLiteral("/usr/bin/python3")};
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty()) candidates << onPath;
        for (const QString& python : candidates) {
            QProcess p;
            p.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
            // A candidate that cannot start, runs past 30 seconds, crashes or fails the import is
            // passed over for the next one.
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return python;
        }
        return QString();
    }();
    return found;
}

} // namespace

OpenpyxlSheet ReadWithOpenpyxl(const QString& file) {
    OpenpyxlSheet sheet;
    const QString python = OpenpyxlPython();
    if (python.isEmpty()) {
        sheet.error = QStringLiteral("no python3 with openpyxl (scripts/deps.sh installs python3-openpyxl)");
        return sheet;
    }
    QProcess p;
    // With -c, sys.argv[0] is "-c" itself and the file becomes sys.argv[1]. No shell is involved,
    // so a path with spaces stays one argument.
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kOpenpyxlScript), file});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Python writes its traceback to standard error, which makes it the reason reported to the
        // test.
        sheet.error = QString::fromUtf8(p.readAllStandardError());
        return sheet;
    }
    const QJsonObject read = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const QJsonObject cells = read.value(QStringLiteral("cells")).toObject();
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        // Each entry is a pair of kind and text, for example "n" and "27.83"; numbers travel as
        // text so that tests can compare what Python printed.
        const QJsonArray pair = it.value().toArray();
        sheet.cells.insert(it.key(), {pair.at(0).toString(), pair.at(1).toString()});
    }
    const QJsonObject formats = read.value(QStringLiteral("formats")).toObject();
    for (auto it = formats.begin(); it != formats.end(); ++it) sheet.formats.insert(it.key(), it.value().toString());
    const QJsonObject widths = read.value(QStringLiteral("widths")).toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it) sheet.widths.insert(it.key(), it.value().toDouble());
    for (const QJsonValue& range : read.value(QStringLiteral("merged")).toArray()) sheet.merged << range.toString();
    sheet.ok = true;
    return sheet;
}

void ExpectSheetShowsGrid(const OpenpyxlSheet& sheet, const QAbstractItemModel& grid, int top, const QString& kinds) {
    // ASSERT leaves only this function; the calling test runs on after it.
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    const auto reads = [&](const QString& cell) {
        return (sheet.kind(cell) + QLatin1Char(' ') + sheet.value(cell)).toStdString();
    };
    for (int col = 0; col < kinds.size(); ++col) {
        const QChar kind = kinds[col];
        // A blank kind skips the heading of the column as well as its cells.
        if (kind == QLatin1Char(' ')) continue;
        const QString heading = grid.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
        // Rows are counted from 0 here and from 1 in cell names: with top 1, column 0 has its
        // heading in A2 and its first grid row in A3.
        const QString head = ExcelCellName(col, top);
        if (heading.isEmpty())
            EXPECT_FALSE(sheet.cells.contains(head)) << head.toStdString() << " reads " << reads(head);
        else
            EXPECT_TRUE(sheet.isText(head, heading)) << head.toStdString() << " reads " << reads(head);
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QString shown = grid.data(grid.index(row, col), Qt::DisplayRole).toString();
            const QString cell = ExcelCellName(col, top + 1 + row);
            // Names the cell, its shown text and its read value in each failure of this pass,
            // including those that print no message of their own.
            SCOPED_TRACE(cell.toStdString() + " shows \"" + shown.toStdString() + "\", reads " + reads(cell));
            if (shown.isEmpty()) {
                EXPECT_FALSE(sheet.cells.contains(cell));
            } else if (kind == QLatin1Char('s')) {
                EXPECT_TRUE(sheet.isText(cell, shown));
            } else if (kind == QLatin1Char('n')) {
                bool figure = false;
                // Works on a copy because replace changes the string in place. "27,83" becomes
                // 27.83, while "1,234.50" would hold two points and fail to parse.
                const double value = QString(shown).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&figure);
                // A text that is no figure ends the whole comparison, so later cells and columns
                // go unchecked.
                ASSERT_TRUE(figure) << "the grid shows no figure";
                EXPECT_EQ(sheet.kind(cell), QStringLiteral("n"));
                EXPECT_DOUBLE_EQ(sheet.value(cell).toDouble(), value);
            } else {
                // Reached by 'd' and by any other letter. Only the kind is compared, not which
                // date the cell holds.
                EXPECT_EQ(sheet.kind(cell), QStringLiteral("d"));
            }
        }
    }
}
