// The list files of the download window: records, order, groups, numbers,
// and the request path of an archive.
#include "net/KsmDownloadList.h"

#include <gtest/gtest.h>

namespace {
// Puts a title line and the marker line before the records, since the parser takes as records only
// what follows <START>.
QByteArray List(const QByteArray& records) { return "Kestrum list\r\n<START>\r\n" + records; }
}

// The undated layout is file name, title, year and sort key, separated by semicolons. Years run
// from the newest down, and within a year the higher key comes first.
TEST(DownloadList, ByYearRecordsAreCountedSortedAndGroupedNewestFirst) {
    const TKsmDownloadList list = ParseDownloadList(
        List("open2019.zip;Open 2019;2019;1\r\nmasters.zip;Masters;2021;2\r\nopen2021.zip;Open 2021;2021;5\r\n"),
        false);
    ASSERT_EQ(list.Records.size(), 3);
    // These records carry no date of their own, so the date passed here fills the date cell: 2
    // January 2026 shows as 02.01.2026.
    const QList<TKsmDownloadRow> rows = DownloadRows(list.Records, false, QDate(2026, 1, 2));
    // Three records plus one header for each of the two years. The count is asserted because the
    // lines below index up to rows[4].
    ASSERT_EQ(rows.size(), 5);
    EXPECT_TRUE(rows[0].Header);
    EXPECT_EQ(rows[0].Cells[3], QStringLiteral("2021"));
    EXPECT_EQ(rows[0].Cells[1], QStringLiteral("Date"));
    EXPECT_EQ(rows[0].Cells[2], QStringLiteral("Title"));
    // Both belong to 2021; key 5 of Open 2021 beats key 2 of Masters, although Masters stands
    // first in the list.
    EXPECT_EQ(rows[1].Cells[2], QStringLiteral("Open 2021"));  // the second key descending
    EXPECT_EQ(rows[1].Cells[0], QStringLiteral("1"));
    EXPECT_EQ(rows[1].Cells[1], QStringLiteral("02.01.2026"));
    EXPECT_EQ(rows[2].Cells[2], QStringLiteral("Masters"));
    EXPECT_TRUE(rows[3].Header);
    EXPECT_EQ(rows[3].Cells[3], QStringLiteral("2019"));
    // Numbering runs on across the groups and skips headers: the fifth row is the third record.
    EXPECT_EQ(rows[4].Number, 3);
    EXPECT_EQ(rows[4].Record->FileName, QStringLiteral("open2019.zip"));
}

// The dated layout is date, file name, title, division number, division name and year. The flag
// passed to the parser selects it, and the same flag must go to DownloadRows.
TEST(DownloadList, TheDatedRecordGivesItsDateTitleDivisionAndYear) {
    const TKsmDownloadList list =
        ParseDownloadList(List("12.05.2007;nvs.zip;North v South;2;Division 1;2007\r\n"), true);
    ASSERT_EQ(list.Records.size(), 1);
    const TKsmDownloadRecord& r = list.Records[0];
    EXPECT_EQ(r.Date, QDate(2007, 5, 12));
    EXPECT_EQ(r.FileName, QStringLiteral("nvs.zip"));
    EXPECT_EQ(r.Title, QStringLiteral("North v South"));
    EXPECT_EQ(r.Division, 2);
    EXPECT_EQ(r.DivisionName, QStringLiteral("Division 1"));
    EXPECT_EQ(r.Year, 2007);
    // An invalid date is enough here, because a dated row shows the date of its own record.
    const QList<TKsmDownloadRow> rows = DownloadRows(list.Records, true, QDate());
    ASSERT_EQ(rows.size(), 1);  // a single record has no header row
    EXPECT_EQ(rows[0].Cells[1], QStringLiteral("12.05.2007"));
    EXPECT_EQ(rows[0].Cells[4], QStringLiteral("Division 1"));
    EXPECT_EQ(rows[0].Cells[5], QStringLiteral("2"));
}

// Groups follow the division number, not the name: Premier is 1 and comes before Division 1, which
// is 2. Inside Premier the newer date leads, so C of 2 April precedes B of 1 March.
TEST(DownloadList, DatedRowsGroupByDivisionInDateOrder) {
    const TKsmDownloadList list = ParseDownloadList(
        List("01.03.2008;a.zip;A;2;Division 1;2008\n01.03.2008;b.zip;B;1;Premier;2008\n02.04.2008;c.zip;C;1;Premier;2008\n"),
        true);
    const QList<TKsmDownloadRow> rows = DownloadRows(list.Records, true, QDate());
    QStringList shown;
    // Headers go in brackets so that one list comparison checks grouping and order together. A
    // dated header has its group name in cell 2, where a header by year has it in cell 3.
    for (const auto& r : rows) shown << (r.Header ? QStringLiteral("[") + r.Cells[2] + QStringLiteral("]") : r.Cells[2]);
    EXPECT_EQ(shown, (QStringList{"[Premier]", "C", "B", "[Division 1]", "A"}));
    EXPECT_EQ(rows[0].Cells[1], QStringLiteral("Match date"));
}

// The third record is well formed but is not read either: parsing stops at the bad date, keeps
// a.zip and reports the list as incomplete.
TEST(DownloadList, ADateThatDoesNotParseEndsTheLoadingWithTheRowsReadSoFar) {
    const TKsmDownloadList list = ParseDownloadList(
        List("01.03.2008;a.zip;A;2;D1;2008\r\nxx.03.2008;b.zip;B;1;D1;2008\r\n01.03.2008;c.zip;C;1;D1;2008\r\n"), true);
    EXPECT_FALSE(list.Complete);
    ASSERT_EQ(list.Records.size(), 1);
    EXPECT_EQ(list.Records[0].FileName, QStringLiteral("a.zip"));
}

TEST(DownloadList, RecordsFollowTheMarkerLineWhateverEndsTheLines) {
    // The same two records in each text. The cases vary the line end, leave the last line without
    // one, drop the title line, and put blanks around the marker and an empty line after it.
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"CR LF", "Kestrum list\r\n<START>\r\nopen.zip;Open;2019;1\r\nb.zip;B;2018;2\r\n"},
        {"LF", "Kestrum list\n<START>\nopen.zip;Open;2019;1\nb.zip;B;2018;2\n"},
        {"CR", "Kestrum list\r<START>\ropen.zip;Open;2019;1\rb.zip;B;2018;2"},
        {"marker first, LF", "<START>\nopen.zip;Open;2019;1\nb.zip;B;2018;2"},
        {"marker with blanks", "  <START>  \r\n\r\nopen.zip;Open;2019;1\nb.zip;B;2018;2\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TKsmDownloadList list = ParseDownloadList(c.text, false);
        EXPECT_TRUE(list.Complete);
        ASSERT_EQ(list.Records.size(), 2);
        EXPECT_EQ(list.Records[0].FileName, QStringLiteral("open.zip"));
        EXPECT_EQ(list.Records[0].Year, 2019);
        EXPECT_EQ(list.Records[1].FileName, QStringLiteral("b.zip"));
        EXPECT_EQ(list.Records[1].SortKey, 2);
    }
    // A dated list with LF ends keeps the first character of its date.
    const TKsmDownloadList dated = ParseDownloadList("x\n<START>\n12.05.2007;nvs.zip;N v S;2;Division 1;2007\n", true);
    ASSERT_EQ(dated.Records.size(), 1);
    EXPECT_EQ(dated.Records[0].Date, QDate(2007, 5, 12));
    // Without the marker nothing is a record.
    const TKsmDownloadList none = ParseDownloadList("12345678a.zip;A;2001;1\r\nb.zip;B;2002;1\r\n", false);
    EXPECT_TRUE(none.Records.isEmpty());
    EXPECT_FALSE(none.Complete);
}

// Category 5 picks the folder by division, so 6 leads to /bicc/SN/. Categories 6 and 1 give fixed
// folders here for the same record.
TEST(DownloadList, RequestPathsByCategoryAndTheNamesThatAreRefused) {
    TKsmDownloadRecord r;
    r.FileName = QStringLiteral("sn.zip");
    r.Division = 6;
    QString error;
    // value_or turns a refusal into an empty path, so a failure shows as a mismatch and not as
    // access to an empty optional.
    EXPECT_EQ(DownloadPath(5, r, &error).value_or(QString()), QStringLiteral("/bicc/SN/sn.zip"));
    EXPECT_EQ(DownloadPath(6, r, &error).value_or(QString()), QStringLiteral("/Youth/sn.zip"));
    EXPECT_EQ(DownloadPath(1, r, &error).value_or(QString()), QStringLiteral("/download/db/sn.zip"));
    // Category 5 has no folder for division 9: no path comes back and the error names the
    // division.
    r.Division = 9;
    EXPECT_FALSE(DownloadPath(5, r, &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("division 9"))) << error.toStdString();
    // A line break in the name would end the HTTP request line early, so it is refused, while the
    // plain blank further down passes unescaped.
    r.FileName = QStringLiteral("my file\r\nX.zip");
    EXPECT_FALSE(DownloadPath(2, r, &error).has_value());
    r.FileName = QStringLiteral("my file.zip");
    EXPECT_EQ(DownloadPath(2, r, &error).value_or(QString()), QStringLiteral("/download/db/my file.zip"));
    // Refused are path separators of either kind, names that begin with a dot, and the empty name.
    for (const char* bad : {"../../x.zip", "..", ".hidden.zip", "a/b.zip", "a\\b.zip", ""}) {
        r.FileName = QString::fromLatin1(bad);
        // Cleared for each name, so that a message left by the name before cannot satisfy the
        // check.
        error.clear();
        EXPECT_FALSE(DownloadPath(1, r, &error).has_value()) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

TEST(DownloadList, StatusAndBodyOfAResponse) {
    EXPECT_EQ(HttpStatusCode("HTTP/1.1 404 Not Found\r\n\r\nx"), 404);
    EXPECT_EQ(HttpStatusCode("HTTP/1.0 200 OK\r\n\r\n"), 200);
    // 0 stands for a response without a readable status line.
    EXPECT_EQ(HttpStatusCode("garbage"), 0);
    // The body starts after the first empty line; a later empty line belongs to the body and must
    // not cut it.
    EXPECT_EQ(HttpBody("HTTP/1.0 200 OK\r\nA: b\r\n\r\nbody\r\n\r\nmore"), QByteArray("body\r\n\r\nmore"));
}
