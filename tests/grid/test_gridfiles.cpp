// The shared grid in files: CSV written and read back (and a Windows-1252
// file), an HTML table with escaped texts, and an .xlsx sheet whose texts
// are never formulas. (The grid's print is tested with the reports.)
#include "support/TestEnv.h"

#include "data/files/KsmGrid_Files.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QRegularExpression>

#include <functional>

#include <zip.h>

namespace {

class GridFilesTest : public KsmTestBase {
protected:
    static TKsmGridModel& Awkward(TKsmGridModel& g) {
        g.Reset(3);
        g.SetHeaders({"No", "Name; first", "Note"});
        g.AppendRow({1, "Müller; Jürgen", "He said \"hi\""});
        g.AppendRow({2, "Two\r\nlines", "comma, here"});
        g.AppendRow({3, "", "Ærø é"});
        return g;
    }
    static void ExpectSameCells(const TKsmGridModel& a, const TKsmGridModel& b) {
        ASSERT_EQ(a.RowCount(), b.RowCount());
        ASSERT_EQ(a.ColumnCount(), b.ColumnCount());
        for (int c = 0; c < a.ColumnCount(); ++c) EXPECT_EQ(a.Header(c), b.Header(c));
        for (int r = 0; r < a.RowCount(); ++r)
            for (int c = 0; c < a.ColumnCount(); ++c) EXPECT_EQ(a.Text(r, c), b.Text(r, c)) << r << "," << c;
    }
    // One entry of a zip file (an .xlsx), empty when missing.
    static QByteArray ZipEntry(const QString& file, const char* name) {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
        if (!z) return {};
        QByteArray data;
        zip_stat_t st;
        if (zip_stat(z, name, 0, &st) == 0) {
            if (zip_file_t* f = zip_fopen(z, name, 0)) {
                data.resize(qsizetype(st.size));
                zip_fread(f, data.data(), st.size);
                zip_fclose(f);
            }
        }
        zip_close(z);
        return data;
    }
};

TEST_F(GridFilesTest, CsvRoundTripKeepsSeparatorsQuotesLineBreaksAndAccents) {
    TKsmGridModel grid;
    Awkward(grid);
    for (const QChar sep : {QLatin1Char(';'), QLatin1Char(',')}) {
        const QString file = tempPath(QStringLiteral("grid.csv"));
        TKsmCsvOptions o;
        o.Separator = sep;
        QString error;
        ASSERT_TRUE(SaveGridCsv(grid, file, o, &error)) << error.toStdString();
        TKsmGridModel back;
        ASSERT_TRUE(LoadGridCsv(back, file, o));
        ExpectSameCells(grid, back);
    }
    // Quoted only where needed, lines ended by CR LF.
    TKsmCsvOptions semi;
    semi.Separator = QLatin1Char(';');
    EXPECT_TRUE(GridToCsv(grid, semi).startsWith(QStringLiteral("No;\"Name; first\";Note\r\n1;\"Müller; Jürgen\";")));
}

TEST_F(GridFilesTest, CsvReadsAWindows1252FileAndRefusesAMissingOne) {
    const QString file = tempPath(QStringLiteral("old.csv"));
    WriteFileBytes(file, QByteArray("Name,Team\r\nJ\xfcrgen,K\xf8ge\r\n"));
    TKsmGridModel grid;
    ASSERT_TRUE(LoadGridCsv(grid, file));
    EXPECT_EQ(grid.Text(0, 0), QStringLiteral("Jürgen"));
    EXPECT_EQ(grid.Text(0, 1), QStringLiteral("Køge"));

    QString error;
    EXPECT_FALSE(LoadGridCsv(grid, tempPath(QStringLiteral("none.csv")), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(grid.Text(0, 0), QStringLiteral("Jürgen")) << "a failed read leaves the grid";
}

TEST_F(GridFilesTest, CsvWithAQuoteNeverClosedIsRefusedByItsLine) {
    const QString good = tempPath(QStringLiteral("good.csv"));
    WriteFileBytes(good, QByteArray("Name,Team\r\n\"Lee, Ann\",Wales\r\n"));
    TKsmGridModel grid;
    ASSERT_TRUE(LoadGridCsv(grid, good));
    const QString bad = tempPath(QStringLiteral("bad.csv"));
    WriteFileBytes(bad, QByteArray("Name,Team\r\nBo,Kent\r\n\"Lee, Ann,Wales\r\nCy,Essex\r\n"));
    QString error;
    EXPECT_FALSE(LoadGridCsv(grid, bad, {}, &error));
    EXPECT_EQ(error, QStringLiteral("Line 3 of %1: a quote is not closed.").arg(bad));
    ASSERT_EQ(grid.RowCount(), 1) << "a refused file leaves the grid";
    EXPECT_EQ(grid.Text(0, 0), QStringLiteral("Lee, Ann"));
}

TEST_F(GridFilesTest, HtmlEscapesEveryTextAndLeavesHiddenColumnsOut) {
    TKsmGridModel grid;
    grid.Reset(3);
    grid.SetHeaders({"A&B", "Name", "Id"});
    grid.SetColumnHidden(2, true);
    grid.AppendRow({"<b>x</b>", "\"q\"", "secret-id"});
    grid.SetFooter({"Total", "1", ""});
    const QString html = GridToHtml(grid, QStringLiteral("<Title>"));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;b&gt;x&lt;/b&gt;</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>x")));
    EXPECT_TRUE(html.contains(QStringLiteral("<th>A&amp;B</th>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;Title&gt;")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tfoot>")));
    EXPECT_FALSE(html.contains(QStringLiteral("secret-id")));
}

// Figures go as numbers by the rule of every workbook; a header, a code
// with a leading zero and a name in a column named as text go as the text
// they show, and nothing becomes a formula.
TEST_F(GridFilesTest, XlsxTypesCellsByTheOneWorkbookRule) {
    TKsmGridModel grid;
    grid.Reset(5);
    grid.SetHeaders({"Formula", "180", "Padded", "Decimal", "Team"});
    grid.AppendRow({"=1+1", 42, "007", "3.5", "1880"});
    const QString file = tempPath(QStringLiteral("grid.xlsx"));
    QString error;
    ASSERT_TRUE(SaveGridXlsx(grid, file, QStringLiteral("Draw: [main]"), &error, {4})) << error.toStdString();

    const QString sheet = QString::fromUtf8(ZipEntry(file, "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(ZipEntry(file, "xl/sharedStrings.xml"));
    const QString book = QString::fromUtf8(ZipEntry(file, "xl/workbook.xml"));
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>"))) << "no formula anywhere";
    EXPECT_TRUE(sheet.contains(QRegularExpression(QStringLiteral("<c r=\"B1\"[^>]* t=\"s\""))))
        << "a header is a text: " << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"B2\"><v>42</v></c>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"A2\" t=\"s\">")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C2\" t=\"s\">"))) << "007 stays a text";
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"D2\"><v>3.5</v></c>"))) << "a figure is a number";
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"E2\" t=\"s\">"))) << "the team 1880 is a name";
    EXPECT_TRUE(strings.contains(QStringLiteral("=1+1")));
    EXPECT_TRUE(book.contains(QStringLiteral("name=\"Draw_ _main_\""))) << book.toStdString();

    EXPECT_FALSE(SaveGridXlsx(grid, tempPath(QStringLiteral("no/such/folder/x.xlsx")), QStringLiteral("S"), &error));
}

// A grid written where the disk has 4 KB left: no writer reports the file
// written, the file that was there stays as it was (or none appears),
// nothing of the write is left beside it, and the error says in words why.
// The CSV and HTML writers used to report an empty file written; the
// workbook left its cut file and read "Zip generic error ZIP_ERRNO".
TEST_F(GridFilesTest, AGridTheDiskCannotTakeWholeKeepsTheOldFileAndSaysWhy) {
    const QString folder = tempPath(QStringLiteral("small"));
    ksmtest::SmallDisk disk(folder, 512);
    if (!disk.mounted()) GTEST_SKIP() << "no small disk can be made here";
    TKsmGridModel grid;
    grid.Reset(3);
    grid.SetHeaders({"No", "Name", "Average"});
    for (int r = 0; r < 4000; ++r)
        grid.AppendRow({r, QStringLiteral("Player number %1 of the county league").arg(r), QStringLiteral("%1.25").arg(r)});
    struct Writer {
        const char* kind;
        std::function<bool(const QString&, QString*)> save;
    };
    const Writer writers[] = {
        {"csv", [&](const QString& f, QString* e) { return SaveGridCsv(grid, f, {}, e); }},
        {"htm", [&](const QString& f, QString* e) { return SaveGridHtml(grid, f, QStringLiteral("League"), e); }},
        {"xlsx", [&](const QString& f, QString* e) { return SaveGridXlsx(grid, f, QStringLiteral("League"), e); }},
    };
    for (const Writer& w : writers)
        for (const bool replacing : {true, false}) {
            SCOPED_TRACE(std::string(w.kind) + (replacing ? ", replacing a file" : ", a new file"));
            const QString file = folder + QStringLiteral("/grid.") + QLatin1String(w.kind);
            if (replacing) WriteFileBytes(file, QByteArrayLiteral("the file written last week"));
            disk.fillLeaving(4096);
            QString error;
            EXPECT_FALSE(w.save(file, &error));
            EXPECT_EQ(error, QStringLiteral("Cannot write file \"%1\": the disk is full").arg(file));
            QFile::remove(folder + QStringLiteral("/filler"));
            const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
            if (replacing) {
                EXPECT_EQ(ReadFileBytes(file), QByteArrayLiteral("the file written last week"));
                EXPECT_EQ(left, QStringList{QFileInfo(file).fileName()});
            } else {
                EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
            }
            QFile::remove(file);
            // With room again the same grid is written whole.
            ASSERT_TRUE(w.save(file, &error)) << error.toStdString();
            QFile::remove(file);
        }
}

// A long title is cut so the sheet name keeps the group number that tells
// one group's workbook from the next, within Excel's 31 characters.
TEST_F(GridFilesTest, XlsxSheetNameKeepsItsGroupNumber) {
    TKsmGridModel grid;
    grid.Reset(1);
    grid.AppendRow({"x"});
    struct Case {
        QString given, sheet;
    };
    const QString title = QStringLiteral("Midsummer Open Singles Championship 2026");
    const Case cases[] = {
        {title + "-Group 1", "Midsummer Open Singles-Group 1"},
        {title + "-Group 12", "Midsummer Open Singles-Group 12"},
        {QStringLiteral("Short-Group 3"), "Short-Group 3"},
        {QStringLiteral("A sorted standings title without any number at all"), "A sorted standings title withou"},
    };
    QStringList names;
    for (const Case& c : cases) {
        const QString file = tempPath(QStringLiteral("standings%1.xlsx").arg(names.size()));
        QString error;
        ASSERT_TRUE(SaveGridXlsx(grid, file, c.given, &error)) << error.toStdString();
        const QString book = QString::fromUtf8(ZipEntry(file, "xl/workbook.xml"));
        const int at = book.indexOf(QStringLiteral("<sheet name=\"")) + 13;
        const QString name = book.mid(at, book.indexOf(QLatin1Char('"'), at) - at);
        EXPECT_LE(name.size(), 31) << name.toStdString();
        EXPECT_EQ(name, c.sheet) << c.given.toStdString();
        names << name;
    }
    EXPECT_NE(names[0], names[1]);
}

} // namespace
