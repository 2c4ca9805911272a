/*
 * Defines the layout of the pentathlon sheet and does its arithmetic on a grid passed in by the
 * caller. The header table drives the rest: which columns are sums, which can be typed into and
 * which get a colour is read from the header texts or from the column constants. No state is kept
 * here, so the caller has to run RowTotals after a change and only then GrandTotal and
 * ColumnBests, which read the sums it wrote.
 */
#include "tournament/pentathlon/PentathlonRules.h"

#include "data/base/drtUtils_Text.h"

#include <algorithm>

namespace pent {

namespace {

struct TColumn {
    const char* Header;
    int Width;
};

// The texts carry meaning: a header starting with "Tot" makes a column a sum and a "*" gives it
// its own colour. Renaming or moving one changes the adding and the typing as well as the look.
constexpr TColumn kSheetColumns[kColumns] = {
    {"", 19},    {"Player", 124}, {"1", 20},   {"2", 20},   {"3", 20},   {"4", 20},   {"*5", 23},
    {"Tot", 28}, {"6", 20},       {"7", 20},   {"8", 20},   {"9", 20},   {"*10", 23}, {"Tot", 28},
    {"11", 20},  {"12", 20},      {"13", 20},  {"*14", 23}, {"Tot", 28}, {"15", 21},  {"16", 21},
    {"17", 20},  {"*18", 23},     {"Tot", 28}, {"19", 20},  {"20", 20},  {"21", 20},  {"*22", 24},
    {"Tot", 28}, {"23", 20},      {"24", 20},  {"Total", 32}, {"", 10},  {"", 10}};

// Outside 0..33 the header is empty, so the tests built on it answer false instead of reading past
// the table.
QString HeaderOf(int column) {
    return column >= 0 && column < kColumns ? QString::fromLatin1(kSheetColumns[column].Header) : QString();
}

} // namespace

QStringList Headers() {
    QStringList headers;
    for (int c = 0; c < kColumns; ++c) headers << HeaderOf(c);
    return headers;
}

int ColumnWidth(int column) { return column >= 0 && column < kColumns ? kSheetColumns[column].Width : 0; }

bool IsTotalColumn(int column) { return HeaderOf(column).startsWith(QLatin1String("Tot")); }

bool IsFixedColumn(int column) {
    return column == 0 || column == kNameColumn || IsTotalColumn(column) || column == kPlayerIdColumn ||
           column == kLineColumn;
}

// Total lies outside the range and the five running sums inside it are taken out, which leaves the
// 24 games.
bool IsScoreColumn(int column) { return column >= kFirstScoreColumn && column < kTotalColumn && !IsTotalColumn(column); }

int NextEnterColumn(int column) {
    // Column 30 is the last game and 31 is Total, so there is nowhere to go. Elsewhere a sum is
    // stepped over: from column 6 the next is 7, a "Tot", so the answer is 8. 0 can stand for
    // "none" because the number column is never a target.
    if (column >= 30 || column < 0) return 0;
    return IsTotalColumn(column + 1) ? column + 2 : column + 1;
}

int CellInt(const QString& text) {
    bool ok = false;
    // Spaces around the number are allowed: " 12 " gives 12, while "3.5" gives 0. A negative whole
    // number keeps its sign.
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void InitGrid(TKsmGridModel& sheet) {
    sheet.Reset(kColumns);
    sheet.SetHeaders(Headers());
    for (int c = 0; c < kColumns; ++c) sheet.SetColumnWidth(c, ColumnWidth(c));
    sheet.SetRowCount(kLines);
    sheet.NumberColumn(0);
    sheet.SetFooter(QStringList(kColumns, QString()));
    sheet.SetColumnHidden(kPlayerIdColumn, true);
    sheet.SetColumnHidden(kLineColumn, true);
    // At this point row and line agree. After a sort they may not, and this cell is then the only
    // way back to the stored line.
    for (int r = 0; r < kLines; ++r) sheet.SetCell(r, kLineColumn, r + 1);
}

void ZeroCells(TKsmGridModel& sheet, int colFrom, int colTo, int rowFrom, int rowTo) {
    // The ranges are cut to the grid's size, so limits beyond its edges do no harm.
    for (int r = std::max(0, rowFrom); r <= rowTo && r < sheet.RowCount(); ++r)
        for (int c = std::max(0, colFrom); c <= colTo && c < sheet.ColumnCount(); ++c) sheet.SetCell(r, c, 0);
}

void RowTotals(TKsmGridModel& sheet, int row) {
    // The sum is not reset at a "Tot", so each one includes the earlier blocks: five games of 10
    // give 50 in column 7, five more give 100 in column 13. An empty sum cell is skipped like an
    // empty game and stays empty, so the sums must hold something, such as the 0 from ZeroCells,
    // before they are filled.
    int sum = 0;
    for (int c = kFirstScoreColumn; c <= kTotalColumn; ++c) {
        if (sheet.Text(row, c).isEmpty()) continue;
        if (IsTotalColumn(c))
            sheet.SetCell(row, c, sum);
        else
            sum += CellInt(sheet.Text(row, c));
    }
}

int GrandTotal(const TKsmGridModel& sheet) {
    int total = 0;
    // Adds the Total cells as they stand; a row whose RowTotals has not run counts with its old
    // sum.
    for (int r = 0; r < std::min(kLines, sheet.RowCount()); ++r) {
        const QString text = sheet.Text(r, kTotalColumn);
        if (!text.isEmpty()) total += CellInt(text);
    }
    return total;
}

Bests ColumnBests(const TKsmGridModel& sheet) {
    Bests bests{};
    for (int c = kFirstScoreColumn; c <= kTotalColumn; ++c) {
        // Starting at 0 means that a column with only zeros or negative values has no best.
        int best = 0;
        for (int r = 0; r < std::min(kLines, sheet.RowCount()); ++r) {
            const QString text = sheet.Text(r, c);
            if (!text.isEmpty()) best = std::max(best, CellInt(text));
        }
        bests[static_cast<size_t>(c)] = best > 0 ? best : 0;
    }
    return bests;
}

int FirstFreeRow(const TKsmGridModel& sheet) {
    // The result is a position in the grid, not a line number; RowLine gives the line to store.
    for (int r = 0; r < std::min(kLines, sheet.RowCount()); ++r)
        if (sheet.Text(r, kNameColumn).isEmpty()) return r;
    return -1;
}

bool PlayerInSheet(const TKsmGridModel& sheet, int playerId) {
    // The empty test matters because an empty id reads as 0, which would otherwise match a
    // playerId of 0.
    for (int r = 0; r < std::min(kLines, sheet.RowCount()); ++r)
        if (!sheet.Text(r, kPlayerIdColumn).isEmpty() && RowPlayerId(sheet, r) == playerId) return true;
    return false;
}

int RowPlayerId(const TKsmGridModel& sheet, int row) { return CellInt(sheet.Text(row, kPlayerIdColumn)); }

int RowLine(const TKsmGridModel& sheet, int row) { return CellInt(sheet.Text(row, kLineColumn)); }

TKsmCellStyle CellStyle(const TKsmGridModel& sheet, const Bests& bests, int row, int column) {
    TKsmCellStyle style;
    // Rows outside the 20 lines get the plain style. Below, later rules overwrite earlier ones, so
    // their order decides what is seen.
    if (row < 0 || row >= kLines) return style;
    // Lines 1, 3, 5, ... as they stand (rows 0, 2, 4, ...).
    if (row % 2 == 0) style.Background = ColorFromTColor(0x00A3E8FF);
    const QString header = HeaderOf(column);
    if (header.contains(QLatin1String("Tot"))) {
        style.Background = QColor(255, 204, 153);
        style.Foreground = QColor(Qt::red);
        QFont bold;
        bold.setBold(true);
        style.Font = bold;
    }
    // The tool-tip background of the system's default scheme.
    if (header.contains(QLatin1Char('*'))) style.Background = QColor(255, 255, 225);
    if (column >= kFirstScoreColumn && column <= kTotalColumn) {
        const QString text = sheet.Text(row, column);
        const int value = CellInt(text);
        // Ties are all marked: with 9, 12 and 12 in a column both 12s turn blue. In a sum column
        // the blue replaces the red but the orange background stays. The bests must be recomputed
        // after a change, or the old value is still the one compared.
        if (!text.isEmpty() && value > 0 && value == bests[static_cast<size_t>(column)]) {
            style.Foreground = QColor(Qt::blue);
            QFont bold;
            bold.setBold(true);
            style.Font = bold;
        }
    }
    return style;
}

// Text for display only; typed points are not checked against it.
QString RulesText() {
    const QStringList lines = {
        QStringLiteral("Games: 501 x 2 in each match, 1001, Shanghai (numbers: 1-9),2001."),
        QStringLiteral("Halve it (numbers: 20, 16, D7, 14, T10, 17, 50)."),
        QStringLiteral("Round the board on doubles (numbers: 1-20)."),
        QString(),
        QStringLiteral("Points to be awarded for games of 501, 1001 and 2001."),
        QStringLiteral("Scores of:"),
        QStringLiteral("1 point :  95 - 130"),
        QStringLiteral("2 points: 131 - 159"),
        QStringLiteral("3 points: 160 - 180"),
        QString(),
        QStringLiteral("+ 2 points for winning Double"),
        QString(),
        QStringLiteral("Additional points for games finished in:"),
        QStringLiteral("9 Darts : 10 points"),
        QStringLiteral("10 - 12 : 4 points"),
        QStringLiteral("13 - 15 : 3 points"),
        QStringLiteral("16 - 18 : 2 points"),
        QStringLiteral("19 - 21 : 1 point"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace pent
