/*
 * Saves a grid in the format picked in a save dialog: CSV, HTML, tab-separated text or RTF under a
 * .doc name. SaveGridAs asks for the name, settles the kind and passes both to SaveGridFile, which
 * chooses the writer. Text and RTF are built here from ForEachLine, which supplies the shown
 * columns line by line; CSV and HTML come from the shared grid writers. Failures travel up as
 * false with an error text until SaveGridAs turns them into an exception.
 */
#include "data/files/KsmGrid_SaveAs.h"

#include "data/base/drtUtils_Boxes.h"
#include "data/files/KsmGrid_Files.h"
#include "data/objects/drtObjects_Services.h"
#include "platform/KsmPrompter.h"
#include "platform/KsmDurable.h"

#include <QFileInfo>

#include <functional>
#include <stdexcept>

// The entries must stand in the order of the gfk kinds, because SaveGridAs takes the number of the
// chosen entry as the kind. A new format also needs a suffix, a case in SaveGridFile and a wider
// range check in SaveGridAs.
const QString kGridSaveFilter = QStringLiteral(
    "Comma separated  (*.csv)|*.csv|HTML (*.htm)|*.htm|Text file (*.txt)|*.txt|Word file (*.doc)|*.doc");

namespace {

QList<int> ShownColumns(const TKsmGridModel& grid) {
    QList<int> shown;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        if (!grid.IsColumnHidden(c)) shown << c;
    return shown;
}

// Header, rows and footer, each as the texts of the shown columns.
void ForEachLine(const TKsmGridModel& grid, const std::function<void(const QStringList&, bool head)>& line) {
    const QList<int> shown = ShownColumns(grid);
    const auto take = [&](const std::function<QString(int)>& text) {
        QStringList cells;
        for (int c : shown) cells << text(c);
        return cells;
    };
    // head is true for the header and the footer, which GridToRtf sets in bold; GridToText ignores
    // it.
    line(take([&](int c) { return grid.Header(c); }), true);
    for (int r = 0; r < grid.RowCount(); ++r) line(take([&](int c) { return grid.Text(r, c); }), false);
    if (grid.HasFooter()) line(take([&](int c) { return grid.Footer(c); }), true);
}

QString RtfEscape(const QString& text) {
    QString out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}')
            out += QLatin1Char('\\') + ch;
        else if (u == '\n')
            out += QStringLiteral("\\line ");
        else if (u == '\r')
            continue;
        else if (u == '\t')
            out += QStringLiteral("\\tab ");
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += ch;
        else
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
    }
    return out;
}

// Takes bytes because the callers encode differently, UTF-8 for the text file and Latin-1 for RTF.
bool WriteFile(const QString& fileName, const QByteArray& bytes, QString* error) {
    QString why;
    if (ksm::WriteWholeFile(fileName, bytes, &why)) return true;
    if (error) *error = QStringLiteral("Cannot write file \"%1\": %2").arg(fileName, why);
    return false;
}

} // namespace

QString GridFileSuffix(int kind) {
    switch (kind) {
    case gfkHtml: return QStringLiteral("htm");
    case gfkText: return QStringLiteral("txt");
    case gfkWord: return QStringLiteral("doc");
    // An unknown kind counts as CSV, as it does in SaveGridFile, so suffix and content agree.
    default: return QStringLiteral("csv");
    }
}

QString GridToText(const TKsmGridModel& grid) {
    QString text;
    ForEachLine(grid, [&](const QStringList& cells, bool) {
        QStringList flat;
        for (QString c : cells) {
            // This format has no quoting, so a tab or line break inside a cell would split it.
            // Removing "\r" first makes "a\r\nb" into "a b" with a single space.
            c.remove(QLatin1Char('\r'));
            c.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            flat << c;
        }
        text += flat.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    });
    return text;
}

QString GridToRtf(const TKsmGridModel& grid, const QString& title) {
    // Column edges in twips: 15 a pixel of the grid's widths.
    QString row = QStringLiteral("\\trowd\\trgaph70");
    int edge = 0;
    for (int c : ShownColumns(grid)) {
        // \cellx wants the right edge of a cell, not its width, so the widths add up: 100 and 60
        // pixels give 1500 and 2400. The minimum of 8 pixels keeps each edge beyond the one
        // before, even at width 0.
        edge += std::max(grid.ColumnWidth(c), 8) * 15;
        row += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1").arg(edge);
    }
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\r\n");
    if (!title.isEmpty()) rtf += QStringLiteral("{\\b\\fs28 %1}\\par\\par\r\n").arg(RtfEscape(title));
    ForEachLine(grid, [&](const QStringList& cells, bool head) {
        // RTF defines the cells anew for each row, so the definition is repeated. It has as many
        // \cellx as the row has \cell, since both come from ShownColumns.
        rtf += row + QStringLiteral("\r\n");
        for (const QString& c : cells)
            rtf += (head ? QStringLiteral("\\intbl{\\b %1}\\cell ") : QStringLiteral("\\intbl %1\\cell ")).arg(RtfEscape(c));
        rtf += QStringLiteral("\\row\r\n");
    });
    return rtf + QStringLiteral("}\r\n");
}

bool SaveGridFile(const TKsmGridModel& grid, const QString& fileName, int kind, const QString& title,
                  QString* error) {
    switch (kind) {
    case gfkHtml: return SaveGridHtml(grid, fileName, title, error);
    case gfkText: return WriteFile(fileName, GridToText(grid).toUtf8(), error);
    // RtfEscape leaves only ASCII in the cell texts and the title, so toLatin1 loses nothing.
    case gfkWord: return WriteFile(fileName, GridToRtf(grid, title).toLatin1(), error);
    default: {
        TKsmCsvOptions options;
        // Hidden columns are left out here as in the other three formats.
        options.SkipHidden = true;
        return SaveGridCsv(grid, fileName, options, error);
    }
    }
}

bool SaveGridAs(const TKsmGridModel& grid, const QString& caption, const QString& title, QString* written) {
    // Cleared first, so it is empty after a cancel or an exception. The result false means that
    // the dialog gave no name; a failed write throws.
    if (written) written->clear();
    ksm::FileDialogRequest request;
    request.kind = ksm::FileDialogKind::Save;
    request.caption = caption;
    request.filter = KsmDialogFilter(kGridSaveFilter);
    request.filterIndex = gfkCsv;
    request.suffixFollowsFilter = true;
    int chosen = gfkCsv;
    request.chosenFilter = &chosen;
    QString fileName = ksm::prompter().fileDialog(request);
    if (fileName.isEmpty()) return false;
    // chosen starts as gfkCsv and so keeps that kind if the dialog does not set it; a value out of
    // range falls back to it too.
    const int kind = chosen >= gfkCsv && chosen <= gfkWord ? chosen : gfkCsv;
    // "list" saved as Word becomes "list.doc". A name with a suffix is left alone, and the content
    // follows kind, not the suffix.
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += QLatin1Char('.') + GridFileSuffix(kind);
    QString error;
    if (!SaveGridFile(grid, fileName, kind, title, &error)) throw std::runtime_error(error.toStdString());
    if (written) *written = fileName;
    return true;
}
