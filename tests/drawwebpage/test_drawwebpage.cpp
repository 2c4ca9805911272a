// The draw as a web page: the table's layout for every size, the cell texts,
// the colours, the page head, escaping and the proposed file name.
#include "support/TestEnv.h"

#include "tournament/knockout/DrawSheet_Model.h"
#include "tournament/publish/DrawWebPage_Rules.h"
#include "tournament/publish/DrawWebSettings.h"
#include "tournament/publish/store/DrawWebPage_File.h"

#include <QFile>
#include "data/base/drtUtils_Text.h"

namespace {

class DrawWebPageTest : public KsmTestBase {
protected:
    // Builds a synthetic draw for the layout tests. The number of places must be a power of two.
    // Each match has names carrying its own index, so a cell's text tells which match landed
    // there, and each result is 2 to 1.
    static TDrawWebDraw Draw(int places, int groups = 0) {
        TDrawWebDraw d;
        d.Places = places;
        d.Groups = groups;
        // One caption per round: for 8 places the powers 2, 4 and 8 fit, which makes three.
        for (int r = 1; (1 << r) <= places; ++r) d.RoundCaptions << QStringLiteral("Round %1").arg(r);
        // A knockout of n places has n - 1 matches, stored round after round with the final last.
        for (int i = 0; i < places - 1; ++i)
            d.Matches.push_back({QStringLiteral("A%1").arg(i), QStringLiteral("B%1").arg(i), 2, 1});
        d.Title = QStringLiteral("Open");
        return d;
    }
    static QString Text(const TDrawWebTable& t, int c, int r) { return t.Cell(c, r).Text(); }
};

TEST_F(DrawWebPageTest, EightDrawHasRoundsInColumnPairsAndAnEmptyLastColumn) {
    const TDrawWebTable t = DrawWebTable(Draw(8), false);
    // Three rounds take a name column and a result column each, and one empty column follows: 3 *
    // 2 + 1 = 7.
    ASSERT_EQ(t.Cols(), 7);
    ASSERT_EQ(t.Rows(), 8);
    // The width counts the three column pairs of 200 + 22 = 222 and leaves out the empty last
    // column.
    EXPECT_EQ(t.Width(), 3 * 222);
    // Round captions in the row above each round's first match.
    EXPECT_EQ(Text(t, 0, 0), "\r\nRound 1");
    EXPECT_EQ(Text(t, 1, 0), "\r\nRes");
    EXPECT_EQ(Text(t, 2, 1), "\r\nRound 2");
    EXPECT_EQ(Text(t, 3, 1), "\r\nRes");
    EXPECT_EQ(Text(t, 4, 3), "\r\nRound 3");
    EXPECT_TRUE(t.Cell(0, 0).Caption);
    EXPECT_TRUE(t.Cell(3, 1).Centred);
    // Matches 0..3 in rows 1,3,5,7; 4,5 in rows 2,6; the final (6) in row 4.
    const std::vector<std::tuple<int, int, int>> at = {{0, 0, 1}, {1, 0, 3}, {2, 0, 5}, {3, 0, 7},
                                                       {4, 2, 2}, {5, 2, 6}, {6, 4, 4}};
    for (const auto& [i, c, r] : at) {
        EXPECT_EQ(Text(t, c, r), QStringLiteral("A%1\r\nB%1").arg(i)) << i;
        // The result stands in the column right of the names, one line per player in the same
        // order.
        EXPECT_EQ(Text(t, c + 1, r), "2\r\n1") << i;
        EXPECT_FALSE(t.Cell(c, r).Caption);
    }
    for (int r = 0; r < 8; ++r) EXPECT_TRUE(t.Cell(6, r).Empty()) << r;
    EXPECT_EQ(TDrawWebTable::ColWidth(0, 7), 200);
    EXPECT_EQ(TDrawWebTable::ColWidth(1, 7), 22);
    // Column 6 has an even index like the name columns, yet as the last one it gets the narrow
    // width.
    EXPECT_EQ(TDrawWebTable::ColWidth(6, 7), 22);
}

TEST_F(DrawWebPageTest, EveryDrawSizeHasTwoColumnsPerRoundPlusOne) {
    // Doubling the places adds one round and so two columns, from 7 columns for 8 places up to 23
    // for 2048 with its 11 rounds.
    for (int places = 8, cols = 7; places <= 2048; places *= 2, cols += 2) {
        const TDrawWebTable t = DrawWebTable(Draw(places), false);
        EXPECT_EQ(t.Cols(), cols) << places;
        EXPECT_EQ(t.Rows(), places);
        // The final sits in the middle row of the last round's name column.
        EXPECT_EQ(Text(t, cols - 3, places / 2), QStringLiteral("A%1\r\nB%1").arg(places - 2)) << places;
    }
}

TEST_F(DrawWebPageTest, GroupCaptionsFollowTheGroupsUnlessExcluded) {
    const TDrawWebDraw d = Draw(64, 2);
    const TDrawWebTable t = DrawWebTable(d, false);
    // The corner cell has to hold two captions. The round takes the first line, which is otherwise
    // empty, and the group takes the second.
    EXPECT_EQ(Text(t, 0, 0), "Round 1\r\nGROUP 1");
    // Lines count from 0, so 1 marks the second line, the group caption, as bold.
    EXPECT_EQ(t.Cell(0, 0).BoldLine, 1);
    // Group n starts at row (n - 1) * places / groups, here 1 * 64 / 2 = 32, the free row above
    // that group's first match in row 33.
    EXPECT_EQ(Text(t, 0, 32), "\r\nGROUP 2");
    EXPECT_TRUE(t.Cell(0, 32).Caption);
    EXPECT_EQ(t.Cell(0, 32).BoldLine, 1);
    TDrawWebOptions o;
    EXPECT_TRUE(DrawWebPageHtml(d, o).contains("<b>GROUP 2</b>"));

    const TDrawWebTable plain = DrawWebTable(d, true);
    // With the groups left out, the round caption returns to the second line, just as in a draw
    // without groups.
    EXPECT_EQ(Text(plain, 0, 0), "\r\nRound 1");
    EXPECT_TRUE(plain.Cell(0, 32).Empty());
    // The table takes the exclusion as an argument and the page takes it from its options, so both
    // ways are checked.
    o.NoGroups = true;
    EXPECT_FALSE(DrawWebPageHtml(d, o).contains("GROUP"));

    // Four groups of a 64-draw: captions above rows 17, 33 and 49.
    const TDrawWebTable four = DrawWebTable(Draw(64, 4), false);
    // Four groups of 16 places put the captions at rows 16, 32 and 48, counted from 0.
    EXPECT_EQ(Text(four, 0, 16), "\r\nGROUP 2");
    EXPECT_EQ(Text(four, 0, 32), "\r\nGROUP 3");
    EXPECT_EQ(Text(four, 0, 48), "\r\nGROUP 4");
    // One group is no split: no group caption at all.
    EXPECT_EQ(Text(DrawWebTable(Draw(64, 1), false), 0, 0), "\r\nRound 1");
}

TEST_F(DrawWebPageTest, MissingPlayersAndLegsReadAsStarsAndDashes) {
    TDrawWebDraw d = Draw(8);
    // The three boxes cover one missing player above, one missing below, and a match with nothing
    // in it.
    d.Matches[0] = {QString(), QStringLiteral("Bob"), 0, 0};
    d.Matches[1] = {QStringLiteral("Al"), QString(), 3, 0};
    d.Matches[2] = {};
    const TDrawWebTable t = DrawWebTable(d, false);
    EXPECT_EQ(Text(t, 0, 1), "*\r\nBob");
    // Legs of 0 and 0 read as not played and give dashes. In the next box a single leg above zero
    // is enough for the other 0 to be printed as a figure.
    EXPECT_EQ(Text(t, 1, 1), "-\r\n-");
    EXPECT_EQ(Text(t, 0, 3), "Al\r\n*");
    EXPECT_EQ(Text(t, 1, 3), "3\r\n0");
    // With both players missing the box shrinks to a single dash instead of two stars.
    EXPECT_EQ(Text(t, 0, 5), "-");
}

TEST_F(DrawWebPageTest, CellsTakeTheColoursOfTheSettings) {
    TDrawWebDraw d = Draw(8);
    // One match is emptied so that the page holds an empty box beside the filled ones.
    d.Matches[1] = {};
    TDrawWebOptions o;
    // The five colours all differ, so a swap of font and background, or of player and result,
    // makes a check fail.
    o.Colors.Background = QColor(0x10, 0x20, 0x30);
    o.Colors.ResultBack = QColor(0xAA, 0, 0);
    o.Colors.ResultFont = QColor(0, 0xBB, 0);
    o.Colors.PlayerBack = QColor(0, 0, 0xCC);
    o.Colors.PlayerFont = QColor(0xDD, 0xDD, 0);
    const QString page = DrawWebPageHtml(d, o);
    EXPECT_TRUE(page.contains("<body style=\"background-color: #102030\">"));
    // A line break inside a cell becomes a br tag, and the result cells alone carry the bold
    // weight.
    EXPECT_TRUE(page.contains("style=\"background-color: #AA0000; color: #00BB00; font-weight: bold\">2<br>1</td>"));
    EXPECT_TRUE(page.contains("style=\"background-color: #0000CC; color: #DDDD00\">A0<br>B0</td>"));
    // An empty box keeps the black font on the player colour.
    EXPECT_TRUE(page.contains("style=\"background-color: #0000CC; color: black\">-</td>"));
    // Captions are black without a background of their own.
    EXPECT_TRUE(page.contains("<td width=\"22\" align=\"center\" style=\"color: black\"><br>Res</td>"));
    // The table is 666 wide, the 3 * 222 of an 8-draw.
    EXPECT_TRUE(page.contains("<table border=\"0\" cellpadding=\"3\" cellspacing=\"0\" width=\"666\""));
    // Just seven of the table's eight rows may open with exactly this tag.
    EXPECT_EQ(page.count("<tr height=\"40\">"), 7);
}

TEST_F(DrawWebPageTest, HeadCarriesRefreshNoCacheAndCharset) {
    TDrawWebOptions o;
    o.RefreshSeconds = 45;
    o.Charset = QStringLiteral("charset=utf-8");
    o.Updated = QDateTime(QDate(2026, 3, 1), QTime(20, 15));
    const QString page = DrawWebPageHtml(Draw(8), o);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n"));
    EXPECT_TRUE(page.contains("<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">\r\n"));
    EXPECT_TRUE(page.contains("<meta http-equiv=\"refresh\" content=\"45\">\r\n"));
    EXPECT_TRUE(page.contains("<meta http-equiv=\"cache-control\" content=\"no-cache\">\r\n"));
    EXPECT_TRUE(page.contains("<meta name=\"author\" content=\"Kestrum\">"));
    // The short date format depends on the machine's locale, so the expected text is built with
    // the same call instead of being written out.
    EXPECT_TRUE(page.contains(">Updated " + QLocale::system().toString(o.Updated, QLocale::ShortFormat)));
    EXPECT_TRUE(page.contains("font-size: 16pt; color: black; style: bold; font-family: Tahoma\">Open</div>"));
    EXPECT_TRUE(page.endsWith("</body>\r\n</html>\r\n"));

    o.RefreshSeconds = 0;  // no reloading without pause
    // The whole page is searched, so this holds only while no title, caption or player name
    // contains the word.
    EXPECT_FALSE(DrawWebPageHtml(Draw(8), o).contains("refresh"));
}

TEST_F(DrawWebPageTest, DataTextsAreEscapedAndThePageIsAscii) {
    TDrawWebDraw d = Draw(8);
    d.Matches[0] = {QStringLiteral("<b>Al</b>"), QStringLiteral("Smith & Co"), 0, 0};
    // A character beyond 16 bits is stored as two code units in a QString. It must come out as the
    // one reference 127919, which is hex 1F3AF, and not as two halves.
    d.Matches[1] = {QStringLiteral("M\u00fcller"), QStringLiteral("\"Q\" \U0001F3AF"), 0, 0};
    d.Title = QStringLiteral("Cup <i>\nFinal");
    d.RoundCaptions[0] = QStringLiteral("R&1");
    // Because everything outside ASCII is written as a numeric reference, the page reads the same
    // under each of these charsets.
    for (const char* cs : {"charset=iso-8859-1", "charset=utf-8", "charset=windows-1252"}) {
        TDrawWebOptions o;
        o.Charset = QString::fromLatin1(cs);
        const QString page = DrawWebPageHtml(d, o);
        EXPECT_TRUE(page.contains(">&lt;b&gt;Al&lt;/b&gt;<br>Smith &amp; Co</td>")) << cs;
        EXPECT_TRUE(page.contains(">M&#252;ller<br>&quot;Q&quot; &#127919;</td>")) << cs;
        EXPECT_TRUE(page.contains(">Cup &lt;i&gt;<br>Final</div>")) << cs;
        EXPECT_TRUE(page.contains("<br>R&amp;1</td>")) << cs;
        for (const QChar c : page) ASSERT_LT(c.unicode(), 0x80) << cs;
    }
}

TEST_F(DrawWebPageTest, DefaultFileNameFromTheTitle) {
    // In the first case the ampersand becomes an underscore, the slash a hyphen, and the spaces
    // go. Leading dots and characters such as colons, quotes and tabs are dropped. A title that
    // leaves nothing usable, like "-/..", falls back to draw.html.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Open & Cup 2009/10", "Open_Cup2009-10.html"},
        {".*Cup?", "Cup.html"},
        {"Darts: Men's Open!", "DartsMensOpen.html"},
        {"-/..", "draw.html"},
        {"", "draw.html"},
        {"a\\b<c>|\td", "abcd.html"},
    };
    for (const auto& [title, name] : cases) EXPECT_EQ(DrawWebPageFileName(title), name) << title.toStdString();
}

TEST_F(DrawWebPageTest, ReadsCaptionsAndBoxesOfASheet) {
    TDrawSheetModel sheet;
    sheet.Bracket().SetDrawType(dr8);
    sheet.SetTitle(QStringLiteral("Club night"));
    sheet.GetMatchLabel(0).SetPlayer1(QStringLiteral("Ann"));
    sheet.GetMatchLabel(0).SetPlayer2(QStringLiteral("Bea"));
    // Index 6 is the final of an 8-draw. Only one side gets legs, so the other must read 0 and not
    // a dash.
    sheet.GetMatchLabel(6).SetLegs1(4);
    const TDrawWebDraw d = DrawWebDrawOf(sheet);
    EXPECT_EQ(d.Places, 8);
    EXPECT_EQ(d.Title, "Club night");
    ASSERT_EQ(d.RoundCaptions.size(), 3);
    // The sheet counts its round labels back from the final, which is label 0, while the captions
    // run in playing order. Label 2 is therefore the first of the three rounds.
    EXPECT_EQ(d.RoundCaptions.first(), sheet.GetRoundLabel(2).Text);
    EXPECT_EQ(d.RoundCaptions.last(), sheet.GetRoundLabel(0).Text);
    const TDrawWebTable t = DrawWebTable(d, false);
    EXPECT_EQ(Text(t, 0, 0), "\r\n" + sheet.GetRoundLabel(2).Text);
    EXPECT_EQ(Text(t, 0, 1), "Ann\r\nBea");
    // The final's names are in column 4, row 4, so its result is in column 5.
    EXPECT_EQ(Text(t, 5, 4), "4\r\n0");
}

}  // namespace

namespace {

// A 64-draw of two groups with results.
TDrawWebDraw DrawWebPageTest_Draw64() {
    TDrawWebDraw d;
    d.Places = 64;
    d.Groups = 2;
    for (int r = 1; r <= 6; ++r) d.RoundCaptions << QStringLiteral("Round %1").arg(r);
    for (int i = 0; i < 63; ++i) d.Matches.push_back({QStringLiteral("A"), QStringLiteral("B"), 2, 1});
    return d;
}

class DrawWebSettingsTest : public KsmTestBase {};

TEST_F(DrawWebSettingsTest, DefaultsGiveTheUsualPage) {
    // This needs settings that no other test has written to.
    const TDrawWebSettings s = LoadDrawWebSettings();
    EXPECT_EQ(s.Refresh, 180);
    EXPECT_EQ(s.Charset, 0);
    EXPECT_FALSE(s.NoGroups);
    // The null date does no harm here, as only the colours and the charset are looked at.
    const TDrawWebOptions o = DrawWebOptionsOf(s, QDateTime());
    EXPECT_EQ(ColorToHtml(o.Colors.PlayerBack), "#000000");
    EXPECT_EQ(ColorToHtml(o.Colors.PlayerFont), "#FFFFFF");
    EXPECT_EQ(ColorToHtml(o.Colors.ResultBack), "#FFFF00");  // yellow
    EXPECT_EQ(ColorToHtml(o.Colors.ResultFont), "#FF0000");  // red
    EXPECT_EQ(ColorToHtml(o.Colors.Background), "#FFFFFF");
    EXPECT_EQ(o.Charset, "charset=iso-8859-1");
}

TEST_F(DrawWebSettingsTest, RefreshBelowAMinuteReadsAsAMinuteAndZeroStays) {
    // The pairs sit on both sides of the limit: 59 is raised to 60, while 60 stays. Zero means no
    // reloading at all and must not be raised to a minute.
    const std::vector<std::pair<int, int>> cases = {{30, 60}, {1, 60}, {59, 60}, {0, 0}, {60, 60}, {600, 600}};
    for (const auto& [stored, read] : cases) {
        StoreDrawWebRefresh(stored);
        EXPECT_EQ(LoadDrawWebSettings().Refresh, read) << stored;
    }
}

TEST_F(DrawWebSettingsTest, StoredValuesReachThePage) {
    StoreDrawWebCharset(2);
    StoreDrawWebNoGroups(true);
    StoreDrawWebColor(dwcResultBack, 0x00FF00);   // $00BBGGRR: green
    // Red is the low byte: 0x302010 splits into red 10, green 20 and blue 30 and reaches the page
    // as #102030. Three different bytes show a wrong order, which the green above cannot.
    StoreDrawWebColor(dwcBackground, 0x302010);
    StoreDrawWebRefresh(0);
    const TDrawWebSettings s = LoadDrawWebSettings();
    EXPECT_EQ(s.Charset, 2);
    EXPECT_TRUE(s.NoGroups);
    // The page is built from what was loaded back, so each value passes through the store, the
    // options and the HTML.
    const QString page = DrawWebPageHtml(DrawWebPageTest_Draw64(), DrawWebOptionsOf(s, QDateTime::currentDateTime()));
    EXPECT_TRUE(page.contains("content=\"text/html; charset=utf-8\""));
    EXPECT_TRUE(page.contains("<body style=\"background-color: #102030\">"));
    EXPECT_TRUE(page.contains("background-color: #00FF00; color: #FF0000; font-weight: bold"));
    EXPECT_FALSE(page.contains("refresh"));
    EXPECT_FALSE(page.contains("GROUP"));

    StoreDrawWebCharset(9);  // not one of the list: the first
    EXPECT_EQ(LoadDrawWebSettings().Charset, 0);
}

}  // namespace

namespace {

class DrawWebPageFileTest : public KsmTestBase {};

TEST_F(DrawWebPageFileTest, PageIsWrittenWholeOrNotAtAll) {
    TDrawWebDraw d = DrawWebPageTest_Draw64();
    // A name outside ASCII shows that the reference, and not the raw letter, ends up on disk.
    d.Matches[0].Player1 = QStringLiteral("M\u00fcller");
    const QString html = DrawWebPageHtml(d, TDrawWebOptions());
    const QString path = tempPath(QStringLiteral("Open_Cup.html"));
    ASSERT_TRUE(WriteDrawWebPage(path, html));
    const QByteArray bytes = ReadFileBytes(path);
    // The page is pure ASCII, so the conversion to Latin-1 loses nothing. Equal bytes also mean
    // that the line ends were written unchanged as CR LF.
    EXPECT_EQ(bytes, html.toLatin1());
    EXPECT_TRUE(bytes.contains("M&#252;ller"));
    EXPECT_TRUE(bytes.contains("\r\n<html>\r\n"));

    // A folder that does not exist: false with a reason, nothing written.
    QString error;
    // The folder is deliberately not created, and the writer must not create it either.
    EXPECT_FALSE(WriteDrawWebPage(tempPath(QStringLiteral("none/x.html")), html, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("none/x.html"))));
}

}  // namespace
