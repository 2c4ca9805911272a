// A stored match sent to a workbook, read back cell by cell.

#include "XlsxReadBack.h"

#include "data/files/KsmWorkbook.h"
#include "data/base/drtUtils_Program.h"
#include "platform/KsmPrintServices.h"
#include "reports/drtMatchSheets.h"
#include "reports/reports.h"
#include "support/KsmPlayedMatches.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QObject>
#include <QUrl>

namespace {

// Matches are sent to an .xlsx workbook and the written file is checked cell by cell. The fixture
// makes the test catch file URLs that would go to the desktop, and it installs scripted print
// services that report no printer, so the export has to work without one. Most tests send a played
// match, take the path from the caught URLs and read that file; the last builds its players by
// hand and uses the returned file name. Both replacements are process-wide, so tear-down puts them
// back before the base fixture ends.
class MatchExcel : public KsmReportMatchTest {
protected:
    void SetUp() override {
        KsmReportMatchTest::SetUp();
        // Qt finds the slot by the name "open" at run time, and it keeps a plain pointer to the
        // receiver, so the handler must be unset before the fixture's member goes away.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        auto services = std::make_unique<ksm::ScriptedPrintServices>();
        services->setPrinterInstalled(false);
        // The raw pointer is taken before the move, since the unique_ptr is empty afterwards; it
        // lets a test ask which print requests came in.
        print = services.get();
        old = ksm::setPrintServices(std::move(services));
    }
    void TearDown() override {
        // From here on the scripted services are no longer the installed ones, so print must not
        // be used after this line.
        ksm::setPrintServices(std::move(old));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        KsmReportMatchTest::TearDown();
    }
    XlsxSheet read(const QString& file) { return ReadXlsx(file, tempPath(QStringLiteral("unpacked"))); }

    OpenedFiles opened;
    ksm::ScriptedPrintServices* print = nullptr;
    std::unique_ptr<ksm::PrintServices> old;
};

TEST_F(MatchExcel, ALegMatchWritesTitleResultAndFramedBlocksWithoutAPrinter) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    ASSERT_EQ(m.Legs, 3);
    ASSERT_TRUE(SendMatchSheetsToExcel(m.MatchId, m.Title).Written());
    // Stops the test here on any other count, because files[0] is read next.
    ASSERT_EQ(opened.files.size(), 1);
    EXPECT_TRUE(print->requests().isEmpty());
    const XlsxSheet s = read(opened.files[0]);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_FALSE(s.anyFormula);
    EXPECT_EQ(s.title, ProductLine());

    EXPECT_EQ(s.string(QStringLiteral("B1")), m.Title);
    EXPECT_EQ(s.cells[QStringLiteral("B1")].fontSize, 20);
    EXPECT_TRUE(s.cells[QStringLiteral("B1")].bold);
    EXPECT_EQ(s.rowHeights.value(1), 48);
    EXPECT_EQ(s.string(QStringLiteral("B2")), QStringLiteral("2 - 1"));
    // "@" is the spreadsheet format for text, which keeps a result like 2 - 1 from being taken for
    // a date or a sum.
    EXPECT_EQ(s.cells[QStringLiteral("B2")].numberFormat, QStringLiteral("@"));
    EXPECT_EQ(s.rowHeights.value(2), 48);

    // Leg 1, won by the left side in 5 visits (the checkout with 2 darts).
    EXPECT_EQ(s.string(QStringLiteral("B4")), QStringLiteral("DARTS"));
    // Four full visits of 3 darts and a checkout with 2 give 4 * 3 + 2 = 14.
    EXPECT_EQ(s.number(QStringLiteral("C4")), 14);
    EXPECT_EQ(s.cells[QStringLiteral("B4")].fontSize, 7);
    EXPECT_TRUE(s.cells[QStringLiteral("B4")].bold);
    EXPECT_EQ(s.string(QStringLiteral("B5")), QStringLiteral("SHOT"));
    EXPECT_TRUE(s.isNumber(QStringLiteral("C5")));
    // The shot is the score of the winning visit. Visits start in column C, so the fifth and last
    // one stands in G.
    EXPECT_EQ(s.number(QStringLiteral("C5")), s.number(QStringLiteral("G6")));
    EXPECT_EQ(s.string(QStringLiteral("A6")), QStringLiteral("Ann Archer"));
    EXPECT_EQ(s.string(QStringLiteral("B6")), QStringLiteral("SCORE"));
    EXPECT_EQ(s.string(QStringLiteral("B7")), QStringLiteral("REST"));
    EXPECT_EQ(s.number(QStringLiteral("G7")), 0);
    double scored = 0;
    for (const char* c : {"C6", "D6", "E6", "F6", "G6"}) scored += s.number(QLatin1String(c));
    EXPECT_EQ(scored, 501);
    // Five visits fill C to G, so a cell in H would mean an extra visit was written.
    EXPECT_FALSE(s.cells.contains(QStringLiteral("H6")));
    // The frame from B6 to G7.
    EXPECT_EQ(s.cells[QStringLiteral("B6")].borders, (QStringList{QStringLiteral("left"), QStringLiteral("top")}));
    // A cell between the corners has only the outer edge, so the frame runs round the block and
    // not round each cell.
    EXPECT_EQ(s.cells[QStringLiteral("D6")].borders, QStringList{QStringLiteral("top")});
    EXPECT_EQ(s.cells[QStringLiteral("G7")].borders,
              (QStringList{QStringLiteral("right"), QStringLiteral("bottom")}));
    EXPECT_EQ(s.cells[QStringLiteral("B7")].borders,
              (QStringList{QStringLiteral("left"), QStringLiteral("bottom")}));
    // The right side: DARTS, SCORE, REST.
    EXPECT_EQ(s.string(QStringLiteral("B8")), QStringLiteral("DARTS"));
    EXPECT_EQ(s.string(QStringLiteral("A9")), QStringLiteral("Bob Baker"));
    EXPECT_EQ(s.string(QStringLiteral("B9")), QStringLiteral("SCORE"));
    EXPECT_EQ(s.string(QStringLiteral("B10")), QStringLiteral("REST"));
    // A blank row, then leg 2.
    EXPECT_FALSE(s.cells.contains(QStringLiteral("B11")));
    // A leg takes seven rows, 4 to 10, and the blank one, so the next starts at 4 + 8 = 12.
    EXPECT_EQ(s.string(QStringLiteral("B12")), QStringLiteral("DARTS"));
    // Widths: labels 5, visits 3.
    EXPECT_NEAR(s.widths.value(2), 5, 0.75);
    EXPECT_NEAR(s.widths.value(3), 3, 0.75);
}

// A spreadsheet library of its own (openpyxl) reads the match's workbook:
// the title, the result and every name and label as text, and every darts
// count, shot, score and rest as a number.
TEST_F(MatchExcel, ASpreadsheetLibraryReadsNamesAsTextAndFiguresAsNumbers) {
    const KsmPlayedMatch m = PlayLongNamesMatch();
    ASSERT_TRUE(SendMatchSheetsToExcel(m.MatchId, m.Title).Written());
    ASSERT_EQ(opened.files.size(), 1);
    const OpenpyxlSheet x = ReadWithOpenpyxl(opened.files[0]);
    ASSERT_TRUE(x.ok) << x.error.toStdString();
    EXPECT_TRUE(x.isText(QStringLiteral("B1"), m.Title));
    EXPECT_TRUE(x.isText(QStringLiteral("B2"), QStringLiteral("3 - 1")));
    int names = 0, figures = 0;
    for (auto it = x.cells.begin(); it != x.cells.end(); ++it) {
        const QString& cell = it.key();
        // Splits a cell name at its first digit: "AB10" gives digits = 2, column "AB" and row 10.
        const qsizetype digits = cell.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
        const QString column = cell.left(digits);
        // Rows above 4 hold the title and the result, not leg blocks, so the column rules below do
        // not apply to them.
        if (cell.mid(digits).toInt() < 4) continue;
        if (column == QLatin1String("A")) {
            EXPECT_EQ(it.value().first, QStringLiteral("s")) << cell.toStdString();
            names += it.value().second.contains(QLatin1Char('&')) ? 1 : 0;
        } else if (column == QLatin1String("B")) {
            EXPECT_EQ(it.value().first, QStringLiteral("s")) << cell.toStdString();
        } else {
            EXPECT_EQ(it.value().first, QStringLiteral("n")) << cell.toStdString() << " " << it.value().second.toStdString();
            ++figures;
        }
    }
    EXPECT_EQ(names, 8) << "both names in each of the four legs";
    // Keeps the type checks from passing on a sheet with hardly any figures in it.
    EXPECT_GT(figures, 30);
}

TEST_F(MatchExcel, ASetMatchShowsItsSets) {
    const KsmPlayedMatch m = PlaySinglesSetMatch();
    ASSERT_TRUE(SendMatchSheetsToExcel(m.MatchId, m.Title).Written());
    ASSERT_EQ(opened.files.size(), 1);
    // In a set match the result counts sets, not legs.
    EXPECT_EQ(read(opened.files[0]).string(QStringLiteral("B2")), QStringLiteral("2 - 0"));
}

TEST_F(MatchExcel, TonsAreRedAndBoldAndALongLegRunsPastColumnZ) {
    TStreamRec left, right;
    // Score and rest alternate, each closed by a semicolon: 501 - 180 = 321, - 99 = 222, - 122 =
    // 100, - 100 = 0. Four visits make the 12 darts.
    left.GridText = QStringLiteral("180;321;99;222;122;100;100;0;");
    left.DartsUsed = 12;
    left.LegsWon = 1;
    left.PlayerName = QStringLiteral("Left");
    QString visits;
    // Each visit scores 10, so the rests run from 491 down to 501 - 260 = 241, and 26 visits make
    // 78 darts.
    for (int i = 1; i <= 26; ++i) visits += QStringLiteral("10;%1;").arg(501 - 10 * i);
    right.GridText = visits;
    right.DartsUsed = 78;
    right.PlayerName = QStringLiteral("Right");
    TDartsReport report;
    const QString file = report.SendMatchToExcel(0, {left, right}).FileName;
    ASSERT_FALSE(file.isEmpty());
    const XlsxSheet s = read(file);
    EXPECT_EQ(s.string(QStringLiteral("B2")), QStringLiteral("1 - 0"));
    // Left: DARTS 4, SHOT 5, SCORE 6, REST 7.
    const XlsxCell shot = s.cells[QStringLiteral("C5")];
    EXPECT_EQ(s.number(QStringLiteral("C5")), 100);
    EXPECT_TRUE(shot.bold);
    EXPECT_EQ(shot.fontColor, QStringLiteral("FFFF0000"));
    EXPECT_TRUE(s.cells[QStringLiteral("C6")].bold);  // 180
    EXPECT_EQ(s.cells[QStringLiteral("C6")].fontColor, QStringLiteral("FFFF0000"));
    // 99 and the shot of 100 stand on either side of the limit: the style starts at 100.
    EXPECT_FALSE(s.cells[QStringLiteral("D6")].bold);  // 99
    EXPECT_TRUE(s.cells[QStringLiteral("D6")].fontColor.isEmpty());
    // Right: DARTS 8, SCORE 9, REST 10; the 26th visit in AB.
    EXPECT_EQ(s.string(QStringLiteral("B9")), QStringLiteral("SCORE"));
    // The first visit is in C, so Z holds the 24th, AA the 25th and AB the 26th.
    EXPECT_EQ(s.number(QStringLiteral("Z9")), 10);
    EXPECT_EQ(s.number(QStringLiteral("AB9")), 10);
    EXPECT_EQ(s.number(QStringLiteral("AB10")), 241);
    EXPECT_FALSE(s.cells.contains(QStringLiteral("AC9")));
    EXPECT_TRUE(s.cells[QStringLiteral("AB10")].borders.contains(QStringLiteral("right")));
    // Both arguments count from zero: column 25 is Z, 26 is AA and 27 is AB, while row 9 is
    // written as 10.
    EXPECT_EQ(TDartsReport::ExcelCellName(27, 9), QStringLiteral("AB10"));
}

} // namespace

