// The grid sent to a workbook: cells classified, typed and formatted, the
// file read back (unpacked and parsed) to see what a spreadsheet sees.

#include "XlsxReadBack.h"

#include "data/base/KsmGrid.h"
#include "data/files/KsmExcelGrid.h"
#include "data/files/KsmGrid_Files.h"
#include "data/files/KsmWorkbook.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

class ExcelGrid : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        QDir().mkpath(tempPath(QStringLiteral("out")));
        excel.Grid = &grid;
        excel.Folder = tempPath(QStringLiteral("out"));
        excel.DecimalSeparator = QStringLiteral(",");
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        KsmTestBase::TearDown();
    }
    XlsxSheet exportAndRead() {
        EXPECT_TRUE(excel.ExportToExcel().Written());
        return ReadXlsx(excel.FileName(), tempPath(QStringLiteral("unpacked%1").arg(++reads)));
    }

    OpenedFiles opened;
    TKsmGridModel grid;
    TMvExcelGrid excel;
    int reads = 0;
};

TEST(ExcelGridCells, OnlyAPlainNumberIsANumber) {
    struct Case {
        const char* text;
        const char* d;
        TExcelCellKind kind;
    };
    const Case cases[] = {
        {"123", ".", eckInteger},        {"-5", ".", eckInteger},        {"5-", ".", eckText},
        {"--5", ".", eckText},           {"", ".", eckText},             {"1,50", ",", eckDecimal},
        {"27.83", ",", eckDecimal},      {"27.83", ".", eckDecimal},     {"1,5,6", ",", eckText},
        {".234", ".", eckText},          {"12.", ".", eckText},          {"01.02.24", ",", eckText},
        {"01.02.2024", ",", eckDate},    {"01.02.2024", ".", eckDate},   {"31.02.2024", ",", eckDate},
        {"123456789012", ",", eckInteger}, {"Ann", ",", eckText},        {"12a", ",", eckText},
        // Lists of figures and grouped-looking texts are text: no separator groups thousands.
        {"9,9", ".", eckText},           {"101,101", ".", eckText},      {"14,*,21", ".", eckText},
        {"1 234", ",", eckText},         {"1,234", ".", eckText},        {"1.234,50", ",", eckText},
        {"3-1", ".", eckText},           {"180 ", ".", eckText},
        // Where "," marks decimals it still parts a list: a figure has two decimals.
        {"9,9", ",", eckText},           {"101,101", ",", eckText},      {"1,5", ",", eckText},
        {"170,121,100", ",", eckText},   {"-27,50", ",", eckDecimal},    {"27,5", ",", eckText},
        // A leading zero would be lost in a number: a code or a name stays as shown.
        {"007", ".", eckText},           {"0012", ",", eckText},         {"-05", ".", eckText},
        {"0", ".", eckInteger},          {"0.5", ".", eckDecimal},       {"0,50", ",", eckDecimal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TMvExcelGrid::ClassifyCell(QString::fromUtf8(c.text), QString::fromUtf8(c.d)), c.kind)
            << c.text << " D " << c.d;
        if (c.kind != eckDate) {
            EXPECT_EQ(PlainNumberKind(QString::fromUtf8(c.text), QString::fromUtf8(c.d)), c.kind) << c.text;
        }
    }
    // The locale's own decimal separator; "," of en_US groups nothing.
    EXPECT_EQ(TMvExcelGrid::ClassifyCell(QStringLiteral("1,50"), QLocale(QLocale::German, QLocale::Germany)),
              eckDecimal);
    EXPECT_EQ(TMvExcelGrid::ClassifyCell(QStringLiteral("1,5"), QLocale(QLocale::English, QLocale::UnitedStates)),
              eckText);
    // The minus rules of the list windows.
    EXPECT_EQ(TMvExcelGrid::ClassifyCell(QStringLiteral("-5"), QStringLiteral("."), emrNone), eckText);
    EXPECT_EQ(TMvExcelGrid::ClassifyCell(QStringLiteral("5-"), QStringLiteral("."), emrOnce), eckInteger);
    EXPECT_EQ(TMvExcelGrid::ClassifyCell(QStringLiteral("-5-"), QStringLiteral("."), emrOnce), eckText);
    double value = 0;
    EXPECT_TRUE(PlainNumberValue(QStringLiteral("-27,50"), QStringLiteral(","), emrFirstOnly, value));
    EXPECT_DOUBLE_EQ(value, -27.5);
    EXPECT_FALSE(PlainNumberValue(QStringLiteral("101,101"), QStringLiteral("."), emrFirstOnly, value));
    EXPECT_FALSE(PlainNumberValue(QStringLiteral("123456789012"), QStringLiteral("."), emrFirstOnly, value));
}

TEST(ExcelGridCells, LettersNamesDigitsAndCarriageReturns) {
    const QPair<int, const char*> letters[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"},
                                               {702, "ZZ"}, {703, "AAA"}};
    for (const auto& l : letters) EXPECT_EQ(ExcelColumnLetters(l.first), QLatin1String(l.second)) << l.first;
    TERange range;
    TMvExcelGrid::CellRange(4, 9, range);
    EXPECT_EQ(range.First, QStringLiteral("E10"));
    EXPECT_EQ(range.Last, QStringLiteral("E10"));
    EXPECT_EQ(ExcelCellName(26, 0), QStringLiteral("AA1"));

    bool ok = false;
    EXPECT_EQ(DigitsToInt(QStringLiteral("1 234"), &ok), 1234);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DigitsToInt(QStringLiteral("-12x3")), -123);
    EXPECT_EQ(DigitsToInt(QStringLiteral("abc"), &ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DigitsToInt(QStringLiteral("2147483647"), &ok), 2147483647);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DigitsToInt(QStringLiteral("-2147483648"), &ok), -2147483647 - 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(DigitsToInt(QStringLiteral("123456789012"), &ok), 0);
    EXPECT_FALSE(ok);

    QString out;
    TMvExcelGrid::StripCarriageReturns(QStringLiteral("a\r\nb\r"), out);
    EXPECT_EQ(out, QStringLiteral("a\nb"));
    EXPECT_FALSE(ReadDottedDate(QStringLiteral("31.02.2024")).isValid());
    EXPECT_EQ(ReadDottedDate(QStringLiteral("01.02.2024")), QDate(2024, 2, 1));
}

TEST_F(ExcelGrid, AFiveByTenGridFillsA1ToE10WithTypedCells) {
    grid.Reset(5);
    grid.SetHeaders({QStringLiteral("No"), QStringLiteral("Name"), QStringLiteral("Ave"), QStringLiteral("Date"),
                     QStringLiteral("Note")});
    grid.AppendRow({QStringLiteral("1234"), QStringLiteral("=SUM(A1)"), QStringLiteral("27,83"),
                    QStringLiteral("01.02.2024"), QStringLiteral("line\r\nnext")});
    grid.AppendRow({QStringLiteral("-5"), QStringLiteral("5-"), QStringLiteral("01.02.24"),
                    QStringLiteral("31.02.2024"), QStringLiteral("123456789012")});
    for (int r = 3; r <= 9; ++r) grid.AppendRow({r, QStringLiteral("p%1").arg(r)});
    const int px[] = {72, 144, 36, 0, 60};
    for (int c = 0; c < 5; ++c) grid.SetColumnWidth(c, px[c]);
    int firedRows = 0, firedColumns = 0;
    excel.OnSendToExcel = [&](TMvExcelGrid&, int rows, int columns) {
        firedRows = rows;
        firedColumns = columns;
    };
    const XlsxSheet s = exportAndRead();
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(firedRows, 10);
    EXPECT_EQ(firedColumns, 5);
    EXPECT_EQ(s.dimension, QStringLiteral("A1:E10"));
    EXPECT_EQ(s.title, QStringLiteral("Excel Export"));
    EXPECT_FALSE(s.anyFormula);

    EXPECT_EQ(s.string(QStringLiteral("A1")), QStringLiteral("No"));
    EXPECT_EQ(s.cells[QStringLiteral("A1")].numberFormat, QStringLiteral("@"));
    // Integers, grouped by their format; a signed one with its sign.
    EXPECT_TRUE(s.isNumber(QStringLiteral("A2")));
    EXPECT_EQ(s.number(QStringLiteral("A2")), 1234);
    EXPECT_EQ(s.cells[QStringLiteral("A2")].numberFormat, QStringLiteral("#,##0"));
    EXPECT_EQ(s.number(QStringLiteral("A3")), -5);
    EXPECT_EQ(s.number(QStringLiteral("A9")), 8);
    // A formula-looking name is a string.
    EXPECT_EQ(s.string(QStringLiteral("B2")), QStringLiteral("=SUM(A1)"));
    EXPECT_FALSE(s.cells[QStringLiteral("B2")].formula);
    EXPECT_EQ(s.string(QStringLiteral("B3")), QStringLiteral("5-"));
    // A decimal with two decimals shown.
    EXPECT_TRUE(s.isNumber(QStringLiteral("C2")));
    EXPECT_DOUBLE_EQ(s.number(QStringLiteral("C2")), 27.83);
    EXPECT_EQ(s.cells[QStringLiteral("C2")].numberFormat, QStringLiteral("0.00"));
    // A date is a date value in the date format; no real date is text.
    EXPECT_TRUE(s.isNumber(QStringLiteral("D2")));
    EXPECT_EQ(s.number(QStringLiteral("D2")), QDate(1899, 12, 30).daysTo(QDate(2024, 2, 1)));
    EXPECT_EQ(s.cells[QStringLiteral("D2")].numberFormat, WorkbookDateFormat(false));
    EXPECT_EQ(s.string(QStringLiteral("D3")), QStringLiteral("31.02.2024"));
    // A line break keeps its line feed; a number past 32 bits stays text.
    EXPECT_EQ(s.string(QStringLiteral("E2")), QStringLiteral("line\nnext"));
    EXPECT_EQ(s.string(QStringLiteral("E3")), QStringLiteral("123456789012"));
    // Widths from the pixels: px x 1.2 / 7.2; a width of 0 hides the column.
    for (int c = 0; c < 5; ++c) {
        if (px[c] == 0) {
            EXPECT_TRUE(s.hiddenColumns.value(c + 1)) << c;
        } else {
            EXPECT_NEAR(s.widths.value(c + 1), px[c] * 1.2 / 7.2, 0.75) << c;
        }
    }
    EXPECT_EQ(opened.files, QStringList{excel.FileName()});
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(ExcelGrid, ADecimalShapedCellThatIsNoNumberGoesAsText) {
    // "," marks decimals.
    excel.DecimalSeparator = QStringLiteral(",");
    grid.Reset(2);
    grid.SetHeaders({QStringLiteral("a"), QStringLiteral("b")});
    grid.AppendRow({QStringLiteral("01.02.24"), QStringLiteral("1,50")});
    const XlsxSheet s = exportAndRead();
    EXPECT_EQ(s.string(QStringLiteral("A2")), QStringLiteral("01.02.24"));
    EXPECT_DOUBLE_EQ(s.number(QStringLiteral("B2")), 1.5);

    // With the point as decimal separator a decimal keeps its value.
    excel.DecimalSeparator = QStringLiteral(".");
    grid.SetCell(0, 0, QStringLiteral("27.83"));
    grid.SetCell(0, 1, QStringLiteral("1,234"));
    const XlsxSheet p = exportAndRead();
    EXPECT_DOUBLE_EQ(p.number(QStringLiteral("A2")), 27.83);
    EXPECT_EQ(p.cells[QStringLiteral("A2")].numberFormat, QStringLiteral("0.00"));
    EXPECT_EQ(p.string(QStringLiteral("B2")), QStringLiteral("1,234")) << "a list of two figures, not a thousand";
    EXPECT_NE(excel.FileName(), QString());
}

// The writer shows no box: it hands back what the user is to hear, and the
// window's command says it once (GuardWorkbookExport, test_commandguard).
TEST_F(ExcelGrid, ARefusedCellShowsErrorInGridDataAndTheRestIsWritten) {
    grid.Reset(2);
    grid.SetHeaders({QStringLiteral("a"), QStringLiteral("b")});
    grid.AppendRow({QString(40000, QLatin1Char('x')), QStringLiteral("7")});
    const TWorkbookOutcome outcome = excel.ExportToExcel();
    EXPECT_TRUE(outcome.CellsRefused);
    EXPECT_TRUE(prompts().records().isEmpty());
    const XlsxSheet s = ReadXlsx(excel.FileName(), tempPath(QStringLiteral("unpacked")));
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.number(QStringLiteral("B2")), 7);
    EXPECT_EQ(opened.files.size(), 1);
}

TEST_F(ExcelGrid, AFolderThatCannotBeWrittenIsReportedOnceAndNothingOpened) {
    WriteFileBytes(tempPath(QStringLiteral("notafolder")), "x");
    excel.Folder = tempPath(QStringLiteral("notafolder"));
    grid.Reset(1);
    grid.AppendRow({1});
    QString why;
    try {
        excel.ExportToExcel();
    } catch (const std::runtime_error& e) {
        why = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(why.startsWith(QStringLiteral("Cannot"))) << why.toStdString();
    EXPECT_TRUE(prompts().records().isEmpty()) << "the writer shows no box";
    EXPECT_TRUE(opened.files.isEmpty());
    EXPECT_TRUE(excel.FileName().isEmpty());

    // Without a grid nothing happens at all.
    excel.Grid = nullptr;
    prompts().clear();
    EXPECT_FALSE(excel.ExportToExcel().Written());
    EXPECT_TRUE(prompts().records().isEmpty());
}

TEST_F(ExcelGrid, AnExistingFileIsNeverReplacedAndTheDefaultFolderIsTheExportFolder) {
    excel.Folder.clear();
    excel.ShowExcel = false;
    excel.ExcelCaption = QStringLiteral("Averages / Men");
    grid.Reset(1);
    grid.AppendRow({1});
    ASSERT_TRUE(excel.ExportToExcel().Written());
    const QString first = excel.FileName();
    ASSERT_TRUE(excel.ExportToExcel().Written());
    EXPECT_NE(excel.FileName(), first);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(excel.FileName()));
    EXPECT_TRUE(first.contains(QStringLiteral("/export/")));
    EXPECT_TRUE(opened.files.isEmpty());
    const QDateTime when(QDate(2024, 5, 6), QTime(7, 8, 9));
    const QString name = TKsmWorkbook::NewFileName(tempPath(), QStringLiteral("a/b"), when);
    WriteFileBytes(name, "taken");
    EXPECT_EQ(TKsmWorkbook::NewFileName(tempPath(), QStringLiteral("a/b"), when),
              name.left(name.size() - 5) + QStringLiteral(" (2).xlsx"));
}

TEST_F(ExcelGrid, ListWindowVariantsTitleColumnsMinusWriteBackAndFittedWidths) {
    grid.Reset(4);
    grid.SetHeaders({QStringLiteral("Player"), QStringLiteral("Ave"), QStringLiteral("Diff"),
                     QStringLiteral("PT")});
    grid.AppendRow({QStringLiteral("Ann\r\nSmith"), QStringLiteral("1.5"), QStringLiteral("-3"), 1});
    // A number's "." becomes the decimal separator.
    excel.Title = QStringLiteral("Averages");
    excel.SentColumns = 3;
    excel.MinusRule = emrNone;
    excel.WriteBackCleaned = true;
    excel.FitWidths = true;
    const XlsxSheet s = exportAndRead();
    EXPECT_EQ(s.string(QStringLiteral("A1")), QStringLiteral("Averages"));
    EXPECT_TRUE(s.cells[QStringLiteral("A1")].bold);
    EXPECT_EQ(s.cells[QStringLiteral("A1")].fontSize, 14);
    EXPECT_EQ(s.string(QStringLiteral("A2")), QStringLiteral("Player"));
    EXPECT_EQ(s.string(QStringLiteral("A3")), QStringLiteral("Ann\nSmith"));
    EXPECT_DOUBLE_EQ(s.number(QStringLiteral("B3")), 1.5);
    EXPECT_EQ(s.string(QStringLiteral("C3")), QStringLiteral("-3"));
    EXPECT_FALSE(s.cells.contains(QStringLiteral("D3")));
    // Cleaned texts written back: no carriage return, the locale's decimal separator.
    EXPECT_EQ(grid.Text(0, 0), QStringLiteral("Ann\nSmith"));
    EXPECT_EQ(grid.Text(0, 1), QStringLiteral("1,5"));
    EXPECT_EQ(grid.Text(0, 2), QStringLiteral("-3"));
    // Fitted: "Player" (6) is the longest line of column A.
    EXPECT_NEAR(s.widths.value(1), FittedColumnWidth(6), 0.75);
}

TEST_F(ExcelGrid, ASpreadsheetProgramReadsTheSameValues) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    excel.ShowExcel = false;
    grid.Reset(3);
    grid.SetHeaders({QStringLiteral("n"), QStringLiteral("name"), QStringLiteral("ave")});
    const QString name = QStringLiteral("Ann, 'Bo'").replace(QLatin1Char('\''), QLatin1Char('"'));
    grid.AppendRow({QStringLiteral("42"), name, QStringLiteral("27,50")});
    ASSERT_TRUE(excel.ExportToExcel().Written());
    const QString out = tempPath(QStringLiteral("csv"));
    QProcess p;
    p.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                      QStringLiteral("--outdir"), out, excel.FileName()});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString csv = QString::fromUtf8(
        ReadFileBytes(out + QLatin1Char('/') + QFileInfo(excel.FileName()).completeBaseName() + QStringLiteral(".csv")));
    // 42,"Ann, ""Bo""",27 with its quotes written as ' here
    const QString expected = QStringLiteral("42,'Ann, ''Bo''',27").replace(QLatin1Char('\''), QLatin1Char('"'));
    EXPECT_TRUE(csv.contains(expected)) << csv.toStdString();
}

// The match-details rule: cells beside a merged range go empty from the
// "Deror" row on, above it a covered cell carries the range's text.
TEST_F(ExcelGrid, CellsBesideAMergedRangeGoEmptyFromTheDerorRowOn) {
    grid.Reset(4);
    grid.SetHeaders({"Player", "Team", "Result", "Ave"});
    grid.AppendRow({"Side A", "", "3", "25,10"});    // block row 1
    grid.AppendRow({"Side B", "", "1", "22,05"});    // 2
    grid.AppendRow({"Set scores", "x", "y", "z"});   // 3
    grid.AppendRow({"Deror", "15,18,*", "u", "v"});  // 4
    grid.AppendRow({"Outshots", "40,*,96", "", ""}); // 5
    grid.MergeCells(0, 0, 2);  // side names over columns 0 and 1
    grid.MergeCells(1, 0, 2);
    grid.SetSectionRow(2, QStringLiteral("Set scores"));
    grid.MergeRowFrom(3, 1);
    grid.MergeRowFrom(4, 1);
    excel.BlankBesideMerged = true;
    excel.BlankMergedFrom = QStringLiteral("Deror");
    excel.BlankMergedKept = {QPoint(2, 1), QPoint(2, 2)};
    excel.WriteBackCleaned = true;
    const XlsxSheet sheet = exportAndRead();
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.string("B2"), QStringLiteral("Side A")) << "above the Deror row covered cells carry the range's text";
    EXPECT_EQ(sheet.number("C2"), 3);
    EXPECT_EQ(sheet.string("B4"), QStringLiteral("Set scores"));
    EXPECT_EQ(sheet.string("D4"), QStringLiteral("Set scores"));
    EXPECT_EQ(sheet.string("B5"), QStringLiteral("15,18,*")) << "the range's first cell";
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("C5")) && !sheet.cells[QStringLiteral("C5")].value.isEmpty());
    EXPECT_TRUE(sheet.string("C5").isEmpty());
    EXPECT_TRUE(sheet.string("D5").isEmpty());
    EXPECT_TRUE(sheet.string("D6").isEmpty());
    EXPECT_EQ(grid.Text(3, 2), QStringLiteral("u")) << "the grid keeps the covered cells' own texts";

    // Without a "Deror" row the rule starts at row 1, where column 2 of rows 1 and 2 is kept.
    grid.SetCell(3, 0, QStringLiteral("Darts"));
    const XlsxSheet second = exportAndRead();
    EXPECT_TRUE(second.string("B2").isEmpty());
    EXPECT_EQ(second.number("C2"), 3) << "kept";
    EXPECT_TRUE(second.string("B4").isEmpty());
}

TEST_F(ExcelGrid, ASecondGridGoesBelowTheFirstAsItsOwnTypedBlock) {
    grid.Reset(3);
    grid.SetHeaders({"Id", "No", "Name"});
    grid.AppendRow({"17", "1", "Ann"});
    grid.AppendRow({"12", "2", "Bea"});
    TKsmGridModel totals;
    totals.Reset(3);
    totals.SetHeaders({"100+", "Ave", "HiOut"});
    totals.AppendRow({"12", "25.5", "121"});
    excel.SecondGrid = &totals;
    excel.SecondColumn = 3;
    excel.FirstColumn = 1;  // the id column stays out; "No" is column A
    excel.Title = QStringLiteral("Totals - All singles matches");
    // "25.5" reads as a number and is cleaned to "25,5" (the fixture's decimal separator).
    excel.FitWidths = true;
    excel.WriteBackCleaned = true;
    const XlsxSheet sheet = exportAndRead();
    ASSERT_TRUE(sheet.ok) << sheet.error.toStdString();
    EXPECT_EQ(sheet.string("A1"), QStringLiteral("Totals - All singles matches"));
    EXPECT_EQ(sheet.string("A2"), QStringLiteral("No"));
    EXPECT_EQ(sheet.string("B3"), QStringLiteral("Ann"));
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("C3"))) << "nothing beyond the sent columns";
    // The list ends in row 4; two blank rows, then the block in D7.
    EXPECT_FALSE(sheet.cells.contains(QStringLiteral("D5")));
    EXPECT_EQ(sheet.string("D7"), QStringLiteral("100+"));
    EXPECT_EQ(sheet.string("F7"), QStringLiteral("HiOut"));
    ASSERT_TRUE(sheet.isNumber(QStringLiteral("E8")));
    EXPECT_DOUBLE_EQ(sheet.number("E8"), 25.5);
    EXPECT_EQ(sheet.cells[QStringLiteral("E8")].numberFormat, QStringLiteral("0.00"));
    EXPECT_EQ(sheet.number("F8"), 121);
    EXPECT_EQ(totals.Text(0, 1), QStringLiteral("25,5")) << "cleaned into the second grid too";
    EXPECT_GT(sheet.widths.value(6), 0) << "a column only the block fills is fitted";
}

// Every list window sends its grid by one rule: a spreadsheet library of its
// own (openpyxl) reads each list of figures, name and caption as the text
// the grid shows, and only a plain number as a number; no separator groups
// thousands.
TEST_F(ExcelGrid, ListsNamesAndCaptionsAreTextCellByCellAndOnlyPlainNumbersAreNumbers) {
    grid.Reset(6);
    grid.SetHeaders({QStringLiteral("180"), QStringLiteral("Name"), QStringLiteral("Ave"), QStringLiteral("Deror"),
                     QStringLiteral("100+ Checkouts"), QStringLiteral("Score")});
    grid.AppendRow({QStringLiteral("1"), QStringLiteral("Ann Archer"), QStringLiteral("33.40"), QStringLiteral("9,9"),
                    QStringLiteral("101,101"), QStringLiteral("3-0")});
    grid.AppendRow({QStringLiteral("2"), QStringLiteral("Bob's Bar"), QStringLiteral("25.5"),
                    QStringLiteral("14,*,21"), QStringLiteral("170,121,100"), QStringLiteral("1 234")});
    for (const char* d : {".", ","}) {
        SCOPED_TRACE(d);
        excel.DecimalSeparator = QString::fromLatin1(d);
        excel.Locale = QLocale(QLocale::English, QLocale::UnitedStates);  // "," groups thousands there
        // Where "," marks decimals "9,9" could be one: a window names its
        // list columns (averages by match does), which go as text.
        if (excel.DecimalSeparator == QLatin1String(",")) excel.TextColumns = {3, 4};
        ASSERT_TRUE(excel.ExportToExcel().Written());
        const OpenpyxlSheet x = ReadWithOpenpyxl(excel.FileName());
        ASSERT_TRUE(x.ok) << x.error.toStdString();
        EXPECT_TRUE(x.isText(QStringLiteral("A1"), QStringLiteral("180")));
        for (int row = 0; row < grid.RowCount(); ++row)
            for (int col = 0; col < grid.ColumnCount(); ++col) {
                const QString cell = ExcelCellName(col, row + 1);
                const QString text = grid.Text(row, col);
                if (col == 0) {
                    EXPECT_EQ(x.kind(cell), QStringLiteral("n")) << cell.toStdString();
                    EXPECT_EQ(x.value(cell), text) << cell.toStdString();
                } else if (col == 2) {
                    EXPECT_EQ(x.kind(cell), QStringLiteral("n")) << cell.toStdString();
                    EXPECT_DOUBLE_EQ(x.value(cell).toDouble(), text.toDouble()) << cell.toStdString();
                } else {
                    EXPECT_TRUE(x.isText(cell, text)) << cell.toStdString() << " reads " << x.kind(cell).toStdString()
                                                      << " " << x.value(cell).toStdString();
                }
            }
    }
}

// Where the program runs in a locale whose decimal mark is ",", a window's
// grid shows its averages as "45,67" and its lists as "9,9": a grid sent with
// no column named reads the figures as numbers and every list as the text
// it shows.
TEST_F(ExcelGrid, WhereACommaMarksDecimalsAListStaysTextAndAFigureANumber) {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TMvExcelGrid german;  // the locale the program runs in, no separator or column set
    german.Grid = &grid;
    german.Folder = tempPath(QStringLiteral("out"));
    german.ShowExcel = false;
    grid.Reset(7);
    grid.SetHeaders({QStringLiteral("No"), QStringLiteral("Ave"), QStringLiteral("Darts"), QStringLiteral("Checkouts"),
                     QStringLiteral("Scores"), QStringLiteral("Legs"), QStringLiteral("Hits")});
    grid.AppendRow({QStringLiteral("1"), QStringLiteral("45,67"), QStringLiteral("9,9"), QStringLiteral("101,101"),
                    QStringLiteral("170,121,100"), QStringLiteral("14,*,21"), QStringLiteral("3,5")});
    const bool written = german.ExportToExcel().Written();
    QLocale::setDefault(before);
    ASSERT_TRUE(written);
    const OpenpyxlSheet x = ReadWithOpenpyxl(german.FileName());
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    EXPECT_EQ(x.kind(QStringLiteral("A2")), QStringLiteral("n"));
    EXPECT_EQ(x.value(QStringLiteral("A2")), QStringLiteral("1"));
    EXPECT_EQ(x.kind(QStringLiteral("B2")), QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(x.value(QStringLiteral("B2")).toDouble(), 45.67);
    for (int col = 2; col < grid.ColumnCount(); ++col) {
        const QString cell = ExcelCellName(col, 1);
        EXPECT_TRUE(x.isText(cell, grid.Text(0, col)))
            << cell.toStdString() << " reads " << x.kind(cell).toStdString() << " " << x.value(cell).toStdString();
    }
}

// The C library of a German desktop marks decimals with ",": under such a
// process locale every workbook held "<v>30,36</v>", date serials, column
// widths and page margins with "," and no reader opened it. Each writer
// (the grid export, the grids' "Save as", a workbook of its own cells)
// writes "." whatever the locale, and the process keeps the user's.
TEST_F(ExcelGrid, AWorkbookWrittenUnderACommaLocaleOpensInAReaderOfItsOwn) {
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") || std::strcmp(std::localeconv()->decimal_point, ",") != 0) {
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "the locale de_DE.UTF-8 cannot be made here (scripts/deps.sh generates it)";
    }
    struct RestoreLocale {
        std::string name;
        ~RestoreLocale() { std::setlocale(LC_ALL, name.c_str()); }
    } restore{previous};

    grid.Reset(3);
    grid.SetHeaders({QStringLiteral("Player"), QStringLiteral("Ave"), QStringLiteral("Darts")});
    grid.AppendRow({QStringLiteral("Cole"), QStringLiteral("30,36"), QStringLiteral("18")});
    excel.DecimalSeparator = QStringLiteral(",");
    ASSERT_TRUE(excel.ExportToExcel().Written());
    const OpenpyxlSheet exported = ReadWithOpenpyxl(excel.FileName());
    ASSERT_TRUE(exported.ok) << exported.error.toStdString();
    EXPECT_EQ(exported.kind(QStringLiteral("B2")), QStringLiteral("n"));
    EXPECT_EQ(exported.value(QStringLiteral("B2")), QStringLiteral("30.36"));

    const QString saved = tempPath(QStringLiteral("out/saved.xlsx"));
    TKsmGridModel plain;
    plain.Reset(2);
    plain.SetHeaders({QStringLiteral("Player"), QStringLiteral("Ave")});
    plain.AppendRow({QStringLiteral("Cole"), QStringLiteral("30.36")});
    QString error;
    ASSERT_TRUE(SaveGridXlsx(plain, saved, QStringLiteral("Averages"), &error)) << error.toStdString();
    const OpenpyxlSheet savedSheet = ReadWithOpenpyxl(saved);
    ASSERT_TRUE(savedSheet.ok) << savedSheet.error.toStdString();
    EXPECT_EQ(savedSheet.value(QStringLiteral("B2")), QStringLiteral("30.36"));

    const QString own = tempPath(QStringLiteral("out/own.xlsx"));
    {
        TKsmWorkbook book;
        ASSERT_TRUE(book.Create(own, QStringLiteral("Match")));
        TKsmCellLook date;
        date.NumberFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
        book.WriteNumber(0, 0, 30.36);
        book.WriteDateTime(0, 1, QDateTime(QDate(2026, 12, 16), QTime(9, 53, 7)), date);
        book.SetColumnWidth(0, 12.5);
        book.SetRowHeight(0, 20.25);
        ASSERT_TRUE(book.Close()) << book.Error().toStdString();
    }
    const OpenpyxlSheet ownSheet = ReadWithOpenpyxl(own);
    ASSERT_TRUE(ownSheet.ok) << ownSheet.error.toStdString();
    EXPECT_EQ(ownSheet.value(QStringLiteral("A1")), QStringLiteral("30.36"));
    EXPECT_EQ(ownSheet.kind(QStringLiteral("B1")), QStringLiteral("d"));
    EXPECT_EQ(ownSheet.value(QStringLiteral("B1")), QStringLiteral("2026-12-16T09:53:07"));
    const XlsxSheet raw = ReadXlsx(own, tempPath(QStringLiteral("unpacked-own")));
    // 12.5 characters with the cell padding libxlsxwriter adds.
    EXPECT_GT(raw.widths.value(1), 12.5);
    EXPECT_LT(raw.widths.value(1), 14);
    EXPECT_DOUBLE_EQ(raw.rowHeights.value(1), 20.25);

    // The process keeps the user's locale: only the writers saw "C" numbers.
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 30.36);
    EXPECT_STREQ(text, "30,36");
}

} // namespace


TEST_F(ExcelGrid, AWorkbookNoProgramOpensIsNamedToTheUser) {
    grid.Reset(1);
    grid.SetHeaders({QStringLiteral("Player")});
    grid.AppendRow({QStringLiteral("Ann")});
    // A desktop without a program for workbooks: the opener fails.
    QObject nobody;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &nobody, "noSuchProgram");
    EXPECT_TRUE(excel.ExportToExcel().NotOpened);
    EXPECT_TRUE(prompts().records().isEmpty()) << "the writer shows no box; the command says where it lies";
    EXPECT_TRUE(WorkbookNotOpenedText(excel.FileName()).contains(QDir::toNativeSeparators(excel.FileName())));
    EXPECT_TRUE(QFile::exists(excel.FileName()));

    // A program that takes the file: nothing to say.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    EXPECT_FALSE(excel.ExportToExcel().NotOpened);
    EXPECT_EQ(opened.files, QStringList{excel.FileName()});
}

TEST_F(ExcelGrid, DateColumnsGoAsDatesASpreadsheetSorts) {
    grid.Reset(3);
    grid.SetHeaders({QStringLiteral("Title"), QStringLiteral("Date"), QStringLiteral("Note")});
    grid.AppendRow({QStringLiteral("A v B"), QStringLiteral("Jan 1 2024 12:00"), QStringLiteral("Jan 1 2024 12:00")});
    grid.AppendRow({QStringLiteral("C v D"), QStringLiteral("Feb 29 2024 00:00"), QString()});
    grid.AppendRow({QStringLiteral("E v F"), QStringLiteral("not a date"), QString()});
    excel.DateColumns = {1};
    excel.ReadDate = [](const QString& text) {
        return QLocale(QLocale::English).toDateTime(text, QStringLiteral("MMM d yyyy HH:mm"));
    };
    const XlsxSheet s = exportAndRead();
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(s.string(QStringLiteral("B1")), QStringLiteral("Date"));  // the header stays a text
    // Serial day numbers counted from 1900: 2024-01-01 is 45292.
    ASSERT_TRUE(s.isNumber(QStringLiteral("B2")));
    EXPECT_DOUBLE_EQ(s.number(QStringLiteral("B2")), 45292.5);
    EXPECT_EQ(s.cells[QStringLiteral("B2")].numberFormat, excel.CellDateTimeFormat);
    ASSERT_TRUE(s.isNumber(QStringLiteral("B3")));
    EXPECT_DOUBLE_EQ(s.number(QStringLiteral("B3")), 45351);  // a midnight is a plain date
    EXPECT_EQ(s.cells[QStringLiteral("B3")].numberFormat, excel.CellDateFormat);
    EXPECT_EQ(s.string(QStringLiteral("B4")), QStringLiteral("not a date"));
    // Only the date columns are read as dates.
    EXPECT_EQ(s.string(QStringLiteral("C2")), QStringLiteral("Jan 1 2024 12:00"));
}

// The sorted standings as saved: the leg difference the window shows as
// "+3", "0", "-1" is one kind in its column, numbers whose format shows the
// sign, and each column is as wide as its longest text, so no name is cut.
TEST_F(ExcelGrid, SavedStandingsKeepSignedFiguresNumbersAndNamesWhole) {
    TKsmGridModel standings;
    standings.Reset(4);
    standings.SetHeaders({QStringLiteral("Name"), QStringLiteral("Won"), QStringLiteral("+/-"), QStringLiteral("Ave")});
    standings.AppendRow({QStringLiteral("Alexander Oberhauser-Lindqvist"), QStringLiteral("3"), QStringLiteral("+3"),
                         QStringLiteral("+1.50")});
    standings.AppendRow({QStringLiteral("Bo"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0.00")});
    standings.AppendRow({QStringLiteral("Cy"), QStringLiteral("1"), QStringLiteral("-1"), QStringLiteral("-1.25")});
    standings.AppendRow({QStringLiteral("Di"), QStringLiteral("0"), QStringLiteral("-2"), QString()});
    const QString saved = tempPath(QStringLiteral("out/standings.xlsx"));
    QString error;
    ASSERT_TRUE(SaveGridXlsx(standings, saved, QStringLiteral("Group 1"), &error, {0})) << error.toStdString();
    const OpenpyxlSheet x = ReadWithOpenpyxl(saved);
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    const struct {
        const char* cell;
        const char* value;
        const char* format;
    } figures[] = {
        {"C2", "3", "+0;-0;0"},          {"C3", "0", "+0;-0;0"},          {"C4", "-1", "+0;-0;0"},
        {"C5", "-2", "+0;-0;0"},         {"D2", "1.5", "+0.00;-0.00;0.00"}, {"D3", "0.0", "+0.00;-0.00;0.00"},
        {"D4", "-1.25", "+0.00;-0.00;0.00"}, {"B2", "3", "General"},
    };
    for (const auto& f : figures) {
        const QString cell = QString::fromLatin1(f.cell);
        EXPECT_EQ(x.kind(cell), QStringLiteral("n")) << f.cell << " reads " << x.value(cell).toStdString();
        EXPECT_DOUBLE_EQ(x.value(cell).toDouble(), QString::fromLatin1(f.value).toDouble()) << f.cell;
        EXPECT_EQ(x.formats.value(cell), QString::fromLatin1(f.format)) << f.cell;
    }
    EXPECT_FALSE(x.cells.contains(QStringLiteral("D5")));
    // The longest name, and a heading, fit their columns.
    EXPECT_GE(x.widths.value(QStringLiteral("A")), QStringLiteral("Alexander Oberhauser-Lindqvist").size());
    EXPECT_GE(x.widths.value(QStringLiteral("C")), QStringLiteral("+/-").size());
}

// A text of several lines (a darts list wrapped as the window wraps it)
// wraps in its cell, merged or not, and its row is made high enough for
// its lines; a text of one line stays as it is, and a row made higher
// before keeps its height.
TEST_F(ExcelGrid, ATextOfSeveralLinesWrapsAndItsRowHoldsItsLines) {
    const QString file = tempPath(QStringLiteral("out/wrapped.xlsx"));
    {
        TKsmWorkbook book;
        ASSERT_TRUE(book.Create(file, QStringLiteral("Match")));
        EXPECT_TRUE(book.MergeText(1, 1, 4, QStringLiteral("14,*,21,18,\n15,*,12")));
        EXPECT_TRUE(book.MergeText(2, 1, 4, QStringLiteral("14,*,21")));
        EXPECT_TRUE(book.WriteText(3, 0, QStringLiteral("one\ntwo\nthree")));
        book.SetRowHeight(4, 60);
        EXPECT_TRUE(book.MergeText(4, 1, 2, QStringLiteral("a\nb")));
        ASSERT_TRUE(book.Close()) << book.Error().toStdString();
    }
    const XlsxSheet x = ReadXlsx(file, tempPath(QStringLiteral("unpacked-wrapped")));
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    EXPECT_EQ(x.string(QStringLiteral("B2")), QStringLiteral("14,*,21,18,\n15,*,12"));
    EXPECT_TRUE(x.cells.value(QStringLiteral("B2")).wrap);
    EXPECT_DOUBLE_EQ(x.rowHeights.value(2), 30);
    EXPECT_FALSE(x.cells.value(QStringLiteral("B3")).wrap);
    EXPECT_FALSE(x.rowHeights.contains(3));
    EXPECT_TRUE(x.cells.value(QStringLiteral("A4")).wrap);
    EXPECT_DOUBLE_EQ(x.rowHeights.value(4), 45);
    EXPECT_TRUE(x.cells.value(QStringLiteral("B5")).wrap);
    EXPECT_DOUBLE_EQ(x.rowHeights.value(5), 60);
}

// A merged range is written as a window shows it: one range holding its
// text once, nothing in the cells it covers.
TEST_F(ExcelGrid, AMergedRangeHoldsItsTextOnce) {
    const QString file = tempPath(QStringLiteral("out/merged.xlsx"));
    {
        TKsmWorkbook book;
        ASSERT_TRUE(book.Create(file, QStringLiteral("Match")));
        EXPECT_TRUE(book.MergeText(1, 1, 3, QStringLiteral("Coventry")));
        EXPECT_TRUE(book.MergeText(2, 0, 0, QStringLiteral("alone")));  // one column: a plain cell
        ASSERT_TRUE(book.Close()) << book.Error().toStdString();
    }
    const OpenpyxlSheet x = ReadWithOpenpyxl(file);
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    EXPECT_EQ(x.merged, QStringList{QStringLiteral("B2:D2")});
    EXPECT_TRUE(x.isText(QStringLiteral("B2"), QStringLiteral("Coventry")));
    EXPECT_FALSE(x.cells.contains(QStringLiteral("C2")));
    EXPECT_FALSE(x.cells.contains(QStringLiteral("D2")));
    EXPECT_TRUE(x.isText(QStringLiteral("A3"), QStringLiteral("alone")));
}
