// "Save as" of the list windows: the dialog's filter chooses the writer,
// every writer leaves the hidden columns out.

#include "data/base/KsmGrid.h"
#include "data/files/KsmGrid_Files.h"
#include "data/files/KsmGrid_SaveAs.h"
#include "support/TestEnv.h"

#include <QFile>

#include <stdexcept>

namespace {

// Saves one small grid through a scripted file dialog and reads the written files back, in each of
// the four formats. SetUp builds the grid with its first column hidden and with text that the
// formats have to quote or escape. saveAs queues the dialog's answer, runs SaveGridAs and returns
// the path it reports; text then reads that path as UTF-8. The prompt records add up over a test,
// so their number also shows whether a further box came up.
class GridSaveAs : public KsmTestBase {
protected:
    void SetUp() override {
        KsmTestBase::SetUp();
        grid.Reset(3);
        grid.SetHeaders({QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Team")});
        grid.SetColumnHidden(0, true);
        // The cells hold what a writer could break on: markup characters, a comma with quotes,
        // braces, a trailing backslash, a non-ASCII letter, a line break and a tab. The number
        // 4711 stands in the hidden column alone, so finding it in a file means that column
        // leaked.
        grid.AppendRow({QStringLiteral("4711"), QStringLiteral("<b>Ann & Bob</b>"), QStringLiteral("Smith, \"Jr\"")});
        grid.AppendRow({QStringLiteral("4712"), QStringLiteral("Zoë {x}\\"), QStringLiteral("two\r\nlines\tand tab")});
    }
    QString saveAs(const QString& name, int filter) {
        // The answer is queued first because SaveGridAs asks for the file while it runs. Filters
        // count from 1.
        prompts().answerFile(tempPath(name), filter);
        QString written;
        EXPECT_TRUE(SaveGridAs(grid, QStringLiteral("Save grid"), QStringLiteral("Title"), &written));
        return written;
    }
    static QString text(const QString& path) { return QString::fromUtf8(ReadFileBytes(path)); }

    TKsmGridModel grid;
};

TEST_F(GridSaveAs, TheFilterChoosesTheWriterAndTheExtension) {
    struct Case {
        int filter;
        const char* suffix;
    };
    // None of these names has a dot, so the filter supplies the extension: filter 2 turns grid2
    // into grid2.htm.
    for (const Case& c : {Case{1, ".csv"}, Case{2, ".htm"}, Case{3, ".txt"}, Case{4, ".doc"}}) {
        const QString written = saveAs(QStringLiteral("grid%1").arg(c.filter), c.filter);
        EXPECT_EQ(written, tempPath(QStringLiteral("grid%1").arg(c.filter)) + QLatin1String(c.suffix));
        EXPECT_TRUE(QFile::exists(written));
        EXPECT_FALSE(text(written).contains(QStringLiteral("4711"))) << c.suffix;  // the hidden column
    }
    // The dialog offered the four types and opened on the first.
    const ksm::FileDialogRequest request = prompts().records().first().file;
    EXPECT_EQ(request.kind, ksm::FileDialogKind::Save);
    // Four filters are joined by three separators.
    EXPECT_EQ(request.filter.count(QStringLiteral(";;")), 3);
    EXPECT_TRUE(request.filter.startsWith(QStringLiteral("Comma separated (*.csv)")));
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_TRUE(request.suffixFollowsFilter);
    // A name with an extension keeps it.
    EXPECT_EQ(saveAs(QStringLiteral("mine.lst"), 3), tempPath(QStringLiteral("mine.lst")));
}

TEST_F(GridSaveAs, HtmlIsEscapedAndCsvReadsBackWhole) {
    const QString html = text(saveAs(QStringLiteral("g"), 2));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>&lt;b&gt;Ann &amp; Bob&lt;/b&gt;</td>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>Ann")));

    TKsmGridModel back;
    ASSERT_TRUE(LoadGridCsv(back, saveAs(QStringLiteral("g"), 1)));
    // Id was hidden and is not in the file, so the indexes move down by one: column 0 is now Name
    // and column 1 is Team.
    ASSERT_EQ(back.ColumnCount(), 2);
    ASSERT_EQ(back.RowCount(), 2);
    EXPECT_EQ(back.Headers(), (QStringList{QStringLiteral("Name"), QStringLiteral("Team")}));
    EXPECT_EQ(back.Text(0, 1), QStringLiteral("Smith, \"Jr\""));
    EXPECT_EQ(back.Text(1, 0), QStringLiteral("Zoë {x}\\"));
    EXPECT_EQ(back.Text(1, 1), QStringLiteral("two\r\nlines\tand tab"));
}

TEST_F(GridSaveAs, TextIsTabSeparatedAndTheWordFileIsAnRtfTable) {
    // A line break within a cell would start a new row and a tab a new column, so this writer puts
    // a space for either, and a single one for the CR LF pair.
    EXPECT_EQ(text(saveAs(QStringLiteral("t"), 3)),
              QStringLiteral("Name\tTeam\r\n<b>Ann & Bob</b>\tSmith, \"Jr\"\r\nZoë {x}\\\ttwo lines and tab\r\n"));
    const QString rtf = QString::fromLatin1(ReadFileBytes(saveAs(QStringLiteral("w"), 4)));
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    EXPECT_TRUE(rtf.trimmed().endsWith(QLatin1Char('}')));
    EXPECT_TRUE(rtf.contains(QStringLiteral("{\\b\\fs28 Title}")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\intbl{\\b Name}\\cell ")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\intbl Zo\\u235? \\{x\\}\\\\\\cell ")));
    EXPECT_TRUE(rtf.contains(QStringLiteral("two\\line lines\\tab and tab")));
    EXPECT_EQ(rtf.count(QStringLiteral("\\row")), 3);
    // Braces balance: the document is whole.
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        // A backslash takes the next character with it, so the escaped braces of {x} do not count
        // as groups.
        if (rtf[i] == QLatin1Char('\\')) { ++i; continue; }
        if (rtf[i] == QLatin1Char('{')) ++depth;
        if (rtf[i] == QLatin1Char('}')) --depth;
        // Fails at the first closing brace too many, even if a later opening one would bring the
        // sum back to 0.
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
}

// A refused write is thrown with its reason and shown by the window's
// command (test_matchlog); the writer shows no box of its own.
TEST_F(GridSaveAs, CancelWritesNothingAndAFailureIsThrown) {
    EXPECT_FALSE(SaveGridAs(grid, QStringLiteral("Save grid")));
    EXPECT_EQ(prompts().records().size(), 1);  // the file dialog
    prompts().answerFile(tempPath(QStringLiteral("missing/folder/g.csv")), 1);
    // Stays empty when nothing is thrown, so the check of its beginning fails in that case too.
    QString why;
    try {
        SaveGridAs(grid, QStringLiteral("Save grid"));
    } catch (const std::runtime_error& e) {
        why = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(why.startsWith(QStringLiteral("Cannot write file"))) << why.toStdString();
    // One record comes from the cancelled call above and one from this call.
    ASSERT_EQ(prompts().records().size(), 2);
    EXPECT_EQ(prompts().records().last().kind, ksm::PromptRecord::File) << "no box after the dialog";
}

} // namespace
