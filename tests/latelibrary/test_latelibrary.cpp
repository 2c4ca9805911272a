// The archive and workbook libraries as a system may hold them, each lacking
// one function the program calls (this program finds the stand-ins of
// tests/latelibrary first). Their first use called the missing function
// and ended the program; every function is now looked up before any is
// called, the user reads which one is missing, and nothing is written.
#include "data/base/KsmGrid.h"
#include "data/files/KsmGrid_Files.h"
#include "data/files/KsmWorkbook.h"
#include "data/objects/drtObjects_Services.h"
#include "support/TestEnv.h"

#include <QDir>

namespace {

class LateLibraryTest : public KsmTestBase {
protected:
    QStringList filesIn(const QString& folder) const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
};

TEST_F(LateLibraryTest, AWorkbookLibraryLackingAFunctionWritesNothingAndNamesIt) {
    const QString folder = tempPath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/averages.xlsx");
    const QString refused = QStringLiteral("Cannot create file \"%1\": libxlsxwriter has no function worksheet_write_number")
                                .arg(file);
    {
        TKsmWorkbook book;
        if (book.Create(file, QStringLiteral("Averages"))) {
            book.WriteNumber(0, 0, 30.36);
            book.Close();
        }
        EXPECT_EQ(book.Error(), refused);
    }
    TKsmGridModel grid;
    grid.Reset(1);
    grid.AppendRow({QStringLiteral("30.36")});
    QString error;
    EXPECT_FALSE(SaveGridXlsx(grid, file, QStringLiteral("Averages"), &error));
    EXPECT_EQ(error, refused);
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(QLatin1Char(' ')).toStdString();
}

TEST_F(LateLibraryTest, AnArchiveLibraryLackingAFunctionIsNotUsed) {
    const QString archive = tempPath(QStringLiteral("league.zip"));
    WriteFileBytes(archive, QByteArrayLiteral("an archive the stand-in never reads"));
    const QString folder = tempPath(QStringLiteral("unpacked"));
    const QString refused = QStringLiteral("Archives cannot be read or written: libzip has no function zip_fread");
    TKsmZip zip;
    zip.SetArchiveName(archive);
    EXPECT_FALSE(zip.ExtractFiles(QStringLiteral("*.ksm"), folder));
    EXPECT_EQ(zip.ErrorText(), refused);
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(zip.EntryNames(QStringLiteral("*")).isEmpty());
    EXPECT_EQ(zip.ErrorText(), refused);
    WriteFileBytes(tempPath(QStringLiteral("club.ksm")), QByteArrayLiteral("a database"));
    zip.SetArchiveName(tempPath(QStringLiteral("backup.zip")));
    EXPECT_FALSE(zip.SetFileName(tempPath(QStringLiteral("club.ksm"))));
    EXPECT_EQ(zip.ErrorText(), refused);
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("backup.zip"))));
}

} // namespace
