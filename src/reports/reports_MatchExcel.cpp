// A stored match sent to a new workbook: the title and the final score at
// the top, then for every leg each side's block: the darts used, the
// finishing shot, the name, the visit scores and the rests, framed. The
// engine draws nothing here and needs no printer.

#include "reports/reports.h"

#include "data/base/drtUtils_Program.h"
#include "data/db/drtDb.h"
#include "data/files/KsmExcelGrid.h"
#include "data/files/KsmWorkbook.h"
#include "data/objects/drtLists.h"
#include "match/ScGridText.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kTitleColumn = 1;  // B
constexpr int kValueColumn = 2;  // C: the first value after a label
constexpr double kHeadRowHeight = 48;
constexpr double kHeadFontSize = 20;
constexpr int kRedRgb = 0xFF0000;

// A score or rest as the sheet holds it: a number when it is a plain one,
// by the rule of every workbook.
bool WriteValue(TKsmWorkbook& book, int row, int column, const QString& text, const TKsmCellLook& look) {
    double value = 0;
    // The number test sees the trimmed text, but a value that fails it is written as text with its
    // spaces kept.
    return PlainNumberValue(text.trimmed(), QStringLiteral("."), emrFirstOnly, value)
               ? book.WriteNumber(row, column, value, look)
               : book.WriteText(row, column, text, look);
}

} // namespace

// The leading :: picks the free function; without it the call would find this method again and
// recurse without end.
QString TDartsReport::ExcelCellName(int ColumnIndex, int RowIndex) { return ::ExcelCellName(ColumnIndex, RowIndex); }

void TDartsReport::WriteExcelLabel(TKsmWorkbook& Book, double FontSize, double ColumnWidth, bool Bold,
                                   const QString& Text, int Column, int Row) {
    TKsmCellLook look;
    look.FontSize = FontSize;
    look.Bold = Bold;
    Book.WriteText(Row, Column, Text, look);
    Book.SetColumnWidth(Column, ColumnWidth);
}

// Adds bold and red to the look it is given and leaves the rest of it, such as borders, as it was.
// A score of 100 is marked; 99, or a text that is no whole number, is not.
void TDartsReport::MarkExcelTon(const QString& Score, TKsmCellLook& Look) {
    bool ok = false;
    const int value = Score.trimmed().toInt(&ok);
    if (!ok || value < 100) return;
    Look.Bold = true;
    Look.FontColor = kRedRgb;
}

void TDartsReport::WriteExcelTitle(TKsmWorkbook& Book, int MatchId) {
    TKsmCellLook look;
    look.FontSize = kHeadFontSize;
    look.Bold = true;
    Book.SetRowHeight(0, kHeadRowHeight);
    Book.WriteText(0, kTitleColumn, GetMatchTitle(MatchId), look);
}

void TDartsReport::WriteExcelResult(TKsmWorkbook& Book, const TStreamRec& Left, const TStreamRec& Right) {
    // One set won by either side switches the result from legs to sets: sets 0 and 0 with legs 3
    // and 1 give "3 - 1", sets 2 and 1 give "2 - 1".
    const bool sets = Left.SetsWon + Right.SetsWon >= 1;
    const QString result = QStringLiteral("%1 - %2")
                               .arg(sets ? Left.SetsWon : Left.LegsWon)
                               .arg(sets ? Right.SetsWon : Right.LegsWon);
    TKsmCellLook look;
    look.FontSize = kHeadFontSize;
    look.Bold = true;
    // "@" is the text format; it keeps a result such as 3 - 1 from being turned into a date when
    // the cell is edited.
    look.NumberFormat = QStringLiteral("@");
    Book.SetRowHeight(1, kHeadRowHeight);
    Book.WriteText(1, kTitleColumn, result, look);
}

// Writes one side's block from Row on and leaves Row just below it: three rows, or four with a
// finishing shot. NameWidth carries the longest name so far from block to block, so a later short
// name does not narrow column 0.
void TDartsReport::WriteExcelSide(TKsmWorkbook& Book, int& Row, const TFakeGrid& Visits, const TStreamRec& Rec,
                                  int& NameWidth) {
    const auto label = [&](const QString& text) { WriteExcelLabel(Book, 7, 5, true, text, kTitleColumn, Row); };
    // Taking the smaller of the row count and the list size keeps the indexes below inside both
    // lists.
    const int scores = std::min<int>(Visits.RowCount, int(Visits.Scores.size()));
    const int rests = std::min<int>(Visits.RowCount, int(Visits.Lefts.size()));

    label(QStringLiteral("DARTS"));
    Book.WriteNumber(Row, kValueColumn, Rec.DartsUsed);
    ++Row;
    // A last rest of 0 marks the side that finished the leg. With 6 rests and 6 scores the shot is
    // the score at index 5; with 5 scores it is the one at index 4.
    if (rests > 0 && Visits.Lefts[rests - 1] == QLatin1String("0") && scores > 0) {
        label(QStringLiteral("SHOT"));
        const QString shot = Visits.Scores[std::min(scores, rests) - 1];
        TKsmCellLook look;
        MarkExcelTon(shot, look);
        WriteValue(Book, Row, kValueColumn, shot, look);
        ++Row;
    }

    // The framed block: from "SCORE" to the last rest.
    const int top = Row, bottom = Row + 1;
    // With 5 rests the frame ends at column 6. With none it ends at the label column, which then
    // gets both side borders.
    const int right = kTitleColumn + rests;
    const auto framed = [&](int row, int column) {
        TKsmCellLook look;
        look.BorderLeft = column == kTitleColumn;
        look.BorderRight = column == right;
        look.BorderTop = row == top;
        look.BorderBottom = row == bottom;
        return look;
    };
    Book.WriteText(Row, 0, Rec.PlayerName);
    NameWidth = std::max(NameWidth, int(Rec.PlayerName.size()));
    Book.SetColumnWidth(0, FittedColumnWidth(NameWidth));
    {
        TKsmCellLook look = framed(Row, kTitleColumn);
        look.FontSize = 7;
        look.Bold = true;
        Book.WriteText(Row, kTitleColumn, QStringLiteral("SCORE"), look);
        Book.SetColumnWidth(kTitleColumn, 5);
    }
    // Runs to the end of the longer list. With 4 scores and 6 rests the last two cells are blanks
    // that carry on the frame's top border; with 6 scores and 4 rests the last two scores stand
    // outside the frame.
    for (int i = 0; i < std::max(scores, right - kTitleColumn); ++i) {
        const int column = kValueColumn + i;
        TKsmCellLook look = column <= right ? framed(Row, column) : TKsmCellLook();
        if (i < scores) {
            MarkExcelTon(Visits.Scores[i], look);
            WriteValue(Book, Row, column, Visits.Scores[i], look);
        } else {
            Book.WriteBlank(Row, column, look);
        }
        Book.SetColumnWidth(column, 3);
    }
    ++Row;
    {
        TKsmCellLook look = framed(Row, kTitleColumn);
        look.FontSize = 7;
        look.Bold = true;
        Book.WriteText(Row, kTitleColumn, QStringLiteral("REST"), look);
    }
    for (int i = 0; i < rests; ++i) WriteValue(Book, Row, kValueColumn + i, Visits.Lefts[i], framed(Row, kValueColumn + i));
    ++Row;
}

TWorkbookOutcome TDartsReport::SendMatchToExcel(int MatchId, const QVector<TStreamRec>& Streams) {
    QString folder;
    if (!ExportFolder(folder)) throw std::runtime_error(ExportFolderFailedText(folder).toStdString());
    const QString title = GetMatchTitle(MatchId);
    TKsmWorkbook book;
    if (!book.Create(TKsmWorkbook::NewFileName(folder, title, QDateTime::currentDateTime()), ProductLine()))
        throw std::runtime_error(book.Error().toStdString());
    // Streams holds a left and a right record per leg; the integer division drops an unpaired last
    // one, so 7 records give 3 legs.
    const int legs = int(Streams.size()) / 2;
    int row = 3;
    int nameWidth = 0;
    for (int k = 0; k < legs; ++k) {
        const TStreamRec& left = Streams[2 * k];
        const TStreamRec& right = Streams[2 * k + 1];
        TFakeGrid grids[2];
        SplitVisits(grids[0], left.GridText);
        SplitVisits(grids[1], right.GridText);
        // Done inside the loop, so a match without legs gets neither title nor result. The score
        // comes from the last leg's pair, not from the leg being written.
        if (k == 0) {
            WriteExcelTitle(book, MatchId);
            WriteExcelResult(book, Streams[2 * legs - 2], Streams[2 * legs - 1]);
        }
        WriteExcelSide(book, row, grids[0], left, nameWidth);
        WriteExcelSide(book, row, grids[1], right, nameWidth);
        ++row;
    }
    if (!book.Close()) throw std::runtime_error(book.Error().toStdString());
    TWorkbookOutcome outcome;
    outcome.FileName = book.FileName();
    // A workbook that cannot be opened is reported in the outcome rather than thrown, since the
    // file is already written and closed.
    outcome.NotOpened = !OpenWrittenWorkbook(outcome.FileName);
    return outcome;
}
