// The details sheet sent to a workbook and read back: merged cells as the
// window shows them, the county's result cells beside its merged names,
// the window's own cell classification and the title row.

#include "excelexport/XlsxReadBack.h"

#include "DetailsFixture.h"
#include "data/files/KsmWorkbook.h"
#include "records/MatchDetails_Excel.h"
#include "support/TestEnv.h"

#include <QDesktopServices>
#include <QDir>

using namespace detailstest;

namespace {

class DetailsExcelTest : public KsmTestBase {
  protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        QLocale::setDefault(QLocale::c());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        QDir().mkpath(tempPath(QStringLiteral("out")));
        options.Caption = QStringLiteral("Kestrum");
        options.Title = QStringLiteral("Match details");
        options.Folder = tempPath(QStringLiteral("out"));
        options.Locale = QLocale::c();
    }
    void TearDown() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QLocale::setDefault(QLocale::system());
        KsmTestBase::TearDown();
    }
    XlsxSheet Send(const TMatchDetailsSheet& sheet) {
        const QString file = SendDetailsToExcel(sheet, options).FileName;
        EXPECT_FALSE(file.isEmpty());
        return ReadXlsx(file, tempPath(QStringLiteral("unpacked%1").arg(++reads)));
    }
    // The sheet cell of grid row `row` (0 the headings) below the title row.
    static QString At(const char* column, int row) {
        return QString::fromLatin1(column) + QString::number(row + 2);
    }
    static QString Shown(const XlsxSheet& x, const QString& cell) {
        return x.isNumber(cell) ? x.cells.value(cell).value : x.string(cell);
    }

    OpenedFiles opened;
    TDetailsExcelOptions options;
    int reads = 0;
};

} // namespace

TEST(DetailsExcelCells, ClassifyByTheLocale) {
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    struct Case {
        const char* text;
        QLocale locale;
        TExcelCellKind kind;
    };
    const Case cases[] = {
        {"12", us, eckInteger},         {"-3", us, eckText},         {"-3", de, eckText},
        {"27,83", de, eckDecimal},      {"27.83", us, eckDecimal},   {"1.234,50", de, eckText},
        {"9,9", us, eckText},           {"101,101", us, eckText},    {"1,234", us, eckText},
        {".234", de, eckText},          {"1.2.3", de, eckText},      {"27,8,3", de, eckText},
        {"3-1,3-2", de, eckText},       {"14,*,21", de, eckText},    {"", us, eckText},
        {"13.12.2026", de, eckDate},    {"12/13/2026", us, eckDate}, {"13.12.2026", us, eckText},
        {"1234567890", de, eckInteger},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyDetailsCell(QString::fromLatin1(c.text), c.locale), c.kind)
            << c.text << " " << c.locale.name().toStdString();
}

// The window joins cells (a side's name over two columns, a pair's heading
// over the row, a player's team over Team and Result, a darts list): the
// workbook has the same merged ranges, each with its text once, and the
// cells they cover hold nothing of their own.
TEST_F(DetailsExcelTest, PairsWriteMergedCellsAsTheWindowShowsThem) {
    const TMatchDetailsSheet sheet = BuildPairsDetails(Pairs(), QString(), SixPixels);
    const QString file = SendDetailsToExcel(sheet, options).FileName;
    ASSERT_FALSE(file.isEmpty());
    const OpenpyxlSheet x = ReadWithOpenpyxl(file);
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    const QString last = ExcelColumnLetters(sheet.ColumnCount());
    const auto range = [](const QString& from, const QString& to, int row) {
        return from + QString::number(row + 2) + QLatin1Char(':') + to + QString::number(row + 2);
    };
    QStringList shown;  // every merged cell of the window
    for (int row = 1; row < sheet.RowCount(); ++row)
        for (const TDetailsMerge& m : sheet.Merges(row))
            if (m.Count > 1)
                shown << range(ExcelColumnLetters(m.First + 1),
                               ExcelColumnLetters(std::min(m.First + m.Count, sheet.ColumnCount())), row);
    shown.sort();
    EXPECT_EQ(x.merged, shown);
    for (const QString& r : {range("A", last, 3), range("B", "C", 4), range("B", last, 10)})
        EXPECT_TRUE(x.merged.contains(r)) << r.toStdString();
    // Row 4 (a player of the first pair): the team once, Result empty.
    EXPECT_TRUE(x.isText(At("B", 4), QStringLiteral("Coventry")));
    EXPECT_FALSE(x.cells.contains(At("C", 4)));
    // Row 3, a heading over the whole row: once, in A.
    EXPECT_TRUE(x.isText(At("A", 3), QStringLiteral("Cole/Dunn")));
    EXPECT_FALSE(x.cells.contains(At("F", 3)));
    // The "Darts" row (10): its list once, right of the name.
    EXPECT_TRUE(x.isText(At("A", 10), QStringLiteral("Darts")));
    EXPECT_TRUE(x.isText(At("B", 10), QStringLiteral("18,*,21")));
    EXPECT_FALSE(x.cells.contains(At("C", 10)));
    EXPECT_TRUE(x.isText(At("A", 12), QStringLiteral("Ellis/Ford")));
    EXPECT_FALSE(x.cells.contains(At("D", 12)));
    // Results beside the merged side names are integers; the title row is bold 14 pt.
    EXPECT_EQ(x.kind(At("C", 1)), QStringLiteral("n"));
    EXPECT_EQ(x.value(At("C", 1)), QStringLiteral("2"));
    const XlsxSheet raw = ReadXlsx(file, tempPath(QStringLiteral("unpacked-pairs")));
    EXPECT_EQ(raw.string(QStringLiteral("A1")), QStringLiteral("Match details"));
    EXPECT_TRUE(raw.cells.value(QStringLiteral("A1")).bold);
    EXPECT_EQ(raw.cells.value(QStringLiteral("A1")).fontSize, 14);
    EXPECT_EQ(raw.string(At("A", 0)), QStringLiteral("Pair"));
    EXPECT_EQ(raw.title, QStringLiteral("Kestrum"));
    EXPECT_EQ(opened.files.size(), 1);
}

TEST_F(DetailsExcelTest, CountyKeepsTheResultsBesideItsMergedSideNames) {
    TDetailsCounty c;
    c.Sides[0].Name = QStringLiteral("Kent");
    c.Sides[1].Name = QStringLiteral("Essex");
    c.Result = {5, 3};
    const XlsxSheet x = Send(BuildCountyDetails(c));
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    EXPECT_EQ(x.string(At("A", 1)), QStringLiteral("Kent"));
    EXPECT_TRUE(x.string(At("B", 1)).isEmpty());
    EXPECT_FALSE(x.isNumber(At("B", 1)));
    EXPECT_EQ(x.number(At("C", 1)), 5);
    EXPECT_EQ(x.number(At("C", 2)), 3);
    EXPECT_EQ(x.string(At("B", 3)), QStringLiteral("Team"));
}

TEST_F(DetailsExcelTest, NumbersFollowTheirOwnTextAndTheLocale) {
    options.Locale = QLocale(QLocale::German, QLocale::Germany);
    TMatchDetailsSheet sheet;
    sheet.SetColumns({QStringLiteral("Players"), QStringLiteral("A"), QStringLiteral("B"),
                      QStringLiteral("C"), QStringLiteral("D")},
                     {100, 40, 40, 40, 40});
    sheet.SetRowCount(3);
    sheet.SetText(1, 0, QStringLiteral("Ann"));
    sheet.SetText(1, 1, QStringLiteral("-3"));
    sheet.SetText(1, 2, QStringLiteral("27,83"));
    sheet.SetText(1, 3, QStringLiteral("13.12.2026"));
    sheet.SetText(1, 4, QStringLiteral("12"));
    sheet.SetText(2, 1, QStringLiteral("14,\n21"));
    const XlsxSheet x = Send(sheet);
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    EXPECT_EQ(x.string(At("B", 1)), QStringLiteral("-3"));
    EXPECT_EQ(x.cells.value(At("B", 1)).numberFormat, QStringLiteral("@"));
    ASSERT_TRUE(x.isNumber(At("C", 1)));
    EXPECT_DOUBLE_EQ(x.number(At("C", 1)), 27.83);
    EXPECT_EQ(x.cells.value(At("C", 1)).numberFormat, QStringLiteral("0.00")) << "a format code in the file's own notation";
    ASSERT_TRUE(x.isNumber(At("D", 1))); // a date is a serial number
    EXPECT_EQ(x.cells.value(At("D", 1)).numberFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(x.number(At("E", 1)), 12);
    EXPECT_EQ(x.string(At("B", 2)), QStringLiteral("14,\n21"));
}

TEST_F(DetailsExcelTest, NothingIsSentWithoutAFirstRow) {
    TMatchDetailsSheet sheet;
    sheet.SetColumns({QStringLiteral("Players")}, {100});
    EXPECT_FALSE(SendDetailsToExcel(sheet, options).Written());
    sheet.SetRowCount(2);
    EXPECT_FALSE(SendDetailsToExcel(sheet, options).Written());
    EXPECT_TRUE(QDir(options.Folder).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(opened.files.isEmpty());
}

// A player who wins every leg has lists without a "*": "9,9" and "101,101"
// are lists of two legs, never the numbers 99 and 101101. A spreadsheet
// library of its own (openpyxl) reads every cell of the sheet as the text
// the window shows, and only the plain figures as numbers.
TEST_F(DetailsExcelTest, ListsOfEveryLegWonAreTheirTextCellByCell) {
    for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        options.Locale = locale;
        TSinglesStats st = Singles(false);
        st.LegsWon = {2, 0, 0, 0};
        st.LegsPlayed = 2;
        st.DartsText = {QStringLiteral("9,9"), QStringLiteral("*,*")};
        st.CheckoutText = {QStringLiteral("101,101"), QStringLiteral("*,*")};
        const TMatchDetailsSheet sheet = BuildSinglesDetails(st, {}, SixPixels);
        const QString file = SendDetailsToExcel(sheet, options).FileName;
        ASSERT_FALSE(file.isEmpty());
        const OpenpyxlSheet x = ReadWithOpenpyxl(file);
        ASSERT_TRUE(x.ok) << x.error.toStdString();
        EXPECT_TRUE(x.isText(At("B", 4), QStringLiteral("9,9"))) << x.kind(At("B", 4)).toStdString() << " "
                                                                 << x.value(At("B", 4)).toStdString();
        EXPECT_TRUE(x.isText(At("B", 7), QStringLiteral("101,101"))) << x.value(At("B", 7)).toStdString();
        int numbers = 0;
        for (int row = 0; row < sheet.RowCount(); ++row)
            for (int col = 0; col < sheet.ColumnCount(); ++col) {
                const QString cell = ExcelCellName(col, row + 1);
                const QString shown = x.value(cell);
                if (x.kind(cell) == QLatin1String("n")) {
                    // Only the figures of the two sides' rows are numbers.
                    ++numbers;
                    EXPECT_TRUE(row >= 1 && row <= 2 && col > 1) << cell.toStdString() << " " << shown.toStdString();
                } else if (x.cells.contains(cell)) {
                    EXPECT_EQ(x.kind(cell), QStringLiteral("s")) << cell.toStdString();
                    EXPECT_EQ(shown, sheet.Text(row, col)) << cell.toStdString();
                }
            }
        EXPECT_GT(numbers, 0) << "the figures stay numbers";
        EXPECT_EQ(x.kind(At("C", 1)), QStringLiteral("n"));
        EXPECT_EQ(x.value(At("C", 1)), QStringLiteral("2"));
    }
}

// A darts list too long for the window's width is wrapped over lines in its
// merged cell: the workbook's cell wraps at the same breaks and its row
// holds every line, as the window's row does.
TEST_F(DetailsExcelTest, AWrappedListKeepsItsLinesInItsMergedCell) {
    TSinglesStats st = Singles(false);
    QStringList legs;
    for (int leg = 0; leg < 40; ++leg) legs << (leg % 2 ? QStringLiteral("*") : QStringLiteral("%1").arg(12 + leg));
    st.DartsText = {legs.join(QLatin1Char(',')), QStringLiteral("*")};
    const TMatchDetailsSheet sheet = BuildSinglesDetails(st, {}, SixPixels);
    int row = -1;
    for (int r = 1; r < sheet.RowCount() && row < 0; ++r)
        if (sheet.Lines(r) > 1) row = r;
    ASSERT_GT(row, 0) << "the list is wrapped in the window";
    const XlsxSheet x = Send(sheet);
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    const XlsxCell list = x.cells.value(At("B", row));
    EXPECT_EQ(list.text, sheet.Text(row, 1));
    EXPECT_TRUE(list.text.contains(QLatin1Char('\n')));
    EXPECT_TRUE(list.wrap) << "the list shows on one line";
    EXPECT_GE(x.rowHeights.value(row + 2), 15.0 * sheet.Lines(row));
}
