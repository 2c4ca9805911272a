// The text rules of the ranking import: entities, the page scan, the
// character set, the name split, the short name and the import filter.

#include "RankingPages.h"
#include "records/drtRegImport_Rules.h"

#include <gtest/gtest.h>

TEST(RegisterImportRules, DecodesTheListedEntitiesOnly) {
    EXPECT_EQ(DecodeHtmlEntities(QStringLiteral("M&uuml;ller")), QStringLiteral("M\u00FCller"));
    // "&amp;" goes first, so an escaped entity still ends as its letter.
    EXPECT_EQ(DecodeHtmlEntities(QStringLiteral("&amp;Uuml;ber")), QStringLiteral("\u00DCber"));
    EXPECT_EQ(DecodeHtmlEntities(QStringLiteral("&quot;Jackpot&quot;")), QStringLiteral("&quot;Jackpot&quot;"));
    EXPECT_EQ(DecodeHtmlEntities(QStringLiteral("&yuml;&szlig;&ETH;&pound;&shy;")),
              QStringLiteral("\u00FF\u00DF\u00D0\u00A3\u00AD"));
    // Case-sensitive: "&UUML;" is no entity.
    EXPECT_EQ(DecodeHtmlEntities(QStringLiteral("&UUML;")), QStringLiteral("&UUML;"));
}

TEST(RegisterImportRules, ScansNamesAndCountriesOnThePageWidths) {
    const QString page = RankingPageText({{QStringLiteral("Martin Adams"), QStringLiteral("England")},
                                          {QStringLiteral("Ted Hankey"), QStringLiteral("Wales")},
                                          {QStringLiteral("Co Stompe"), QStringLiteral("Netherlands")}});
    const QList<TRankingRow> rows = ParseRankingPage(page, 192, 287);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Martin Adams"));
    EXPECT_EQ(rows[0].Country, QStringLiteral("England"));
    EXPECT_EQ(rows[2].Name, QStringLiteral("Co Stompe"));
    EXPECT_EQ(rows[2].Country, QStringLiteral("Netherlands"));
    // The women's widths find nothing on a men's page.
    EXPECT_TRUE(ParseRankingPage(page, 220, 259).isEmpty());
}

TEST(RegisterImportRules, PageEdgeCases) {
    // No ">1<" anywhere: nothing read.
    QString page = RankingPageText({{QStringLiteral("Martin Adams"), QStringLiteral("England")}});
    page.replace(QStringLiteral(">1<"), QStringLiteral(">One<"));
    EXPECT_TRUE(ParseRankingPage(page, 192, 287).isEmpty());
    // A name without its country cell is left out.
    const QString noCountry = QStringLiteral(
        "<TR><TD WIDTH=40><FONT FACE=\"Arial\" COLOR=#800000>1</FONT></TD>\r\n"
        "<TD WIDTH=192><FONT FACE=\"Arial\" COLOR=#800000>Lonely Name</FONT></TD>\r\n"
        "<TD WIDTH=60>x</TD>\r\n</TR>\r\n</TABLE>\r\n");
    EXPECT_TRUE(ParseRankingPage(noCountry, 192, 287).isEmpty());
    // A name runs to the next "<" of its line; a marker without one gives nothing.
    const QString cut = QStringLiteral(
        "<TR><TD WIDTH=40><FONT FACE=\"Arial\" COLOR=#800000>1</FONT></TD>\r\n"
        "<TD WIDTH=192><FONT FACE=\"Arial\" COLOR=#800000>Open Ended\r\n"
        "<TD WIDTH=192><FONT FACE=\"Arial\" COLOR=#800000>Real Name<B></FONT></TD>\r\n"
        "<TD WIDTH=287><FONT FACE=\"Arial\" COLOR=#800000>Scotland</FONT></TD>\r\n"
        "a\r\nb\r\nc\r\nd\r\n");
    const QList<TRankingRow> rows = ParseRankingPage(cut, 192, 287);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].Name, QStringLiteral("Real Name"));
    EXPECT_EQ(rows[0].Country, QStringLiteral("Scotland"));
}

// A page's names and countries reach the grid as a browser shows them: a
// tab spaces, a control character that shows nothing is left out.
TEST(RegisterImportRules, NamesAndCountriesComeWithoutControlCharacters) {
    const struct {
        QString page, shown;
    } cases[] = {
        {QStringLiteral("Tab\there\u0001ctl"), QStringLiteral("Tab herectl")},
        {QStringLiteral("Del\u007Fete"), QStringLiteral("Delete")},
        {QStringLiteral("Next\u0085Line\u009B"), QStringLiteral("Next Line")},
        {QStringLiteral("Form\ffeed\vtab"), QStringLiteral("Form feed tab")},
        {QStringLiteral("M\u00FCller \u00A0Jr"), QStringLiteral("M\u00FCller \u00A0Jr")},  // no control character
    };
    for (const auto& c : cases) {
        const QList<TRankingRow> rows = ParseRankingPage(RankingPageText({{c.page, c.page}}), 192, 287);
        ASSERT_EQ(rows.size(), 1) << c.page.toStdString();
        EXPECT_EQ(rows[0].Name, c.shown) << c.page.toStdString();
        EXPECT_EQ(rows[0].Country, c.shown) << c.page.toStdString();
    }
}

TEST(RegisterImportRules, ReadsTheDeclaredCharacterSetElseUtf8ElseWindows1252) {
    // Windows-1252 without a declaration: 0xFC is "ü".
    EXPECT_EQ(DecodeRankingResponse(HttpOk("M\xFCller")), QStringLiteral("M\u00FCller"));
    // UTF-8 without a declaration.
    EXPECT_EQ(DecodeRankingResponse(HttpOk("M\xC3\xBCller")), QStringLiteral("M\u00FCller"));
    // Declared in the header and in the page.
    EXPECT_EQ(DecodeRankingResponse(HttpOk("\xA4", "text/html; charset=ISO-8859-15")), QStringLiteral("\u20AC"));
    EXPECT_EQ(DecodeRankingResponse("<meta charset=\"iso-8859-15\">\xA4"),
              QStringLiteral("<meta charset=\"iso-8859-15\">\u20AC"));
}

TEST(RegisterImportRules, SplitsNamesAndMakesShortNames) {
    const TSplitName full = SplitFullName(QStringLiteral("Martin van Gerwen"));
    EXPECT_EQ(full.FirstName, QStringLiteral("Martin"));
    EXPECT_EQ(full.LastName, QStringLiteral("van Gerwen"));
    EXPECT_EQ(full.Name, QStringLiteral("Martin van Gerwen"));
    const TSplitName single = SplitFullName(QStringLiteral("Bristow"));
    EXPECT_EQ(single.FirstName, QStringLiteral("Firstname"));
    EXPECT_EQ(single.LastName, QStringLiteral("Lastname"));
    EXPECT_EQ(single.Name, QStringLiteral("Bristow"));

    const struct {
        const char* country;
        const char* shortName;
    } cases[] = {{"U.S.A.", "USA"}, {"Wales", "WAL"}, {"Netherlands", "NET"}, {"NZ", "NZ"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CountryShortName(QString::fromLatin1(c.country)), QString::fromLatin1(c.shortName)) << c.country;
}

TEST(RegisterImportRules, FilterMasks) {
    EXPECT_TRUE(MatchesImportFilter(QStringLiteral("England"), QStringLiteral("Eng")));
    EXPECT_TRUE(MatchesImportFilter(QStringLiteral("england"), QStringLiteral("Eng")));
    EXPECT_FALSE(MatchesImportFilter(QStringLiteral("New England"), QStringLiteral("Eng")));
    EXPECT_TRUE(MatchesImportFilter(QStringLiteral("New England"), QStringLiteral("*Eng*")));
    EXPECT_TRUE(MatchesImportFilter(QStringLiteral("Wales"), QStringLiteral("W?les")));
    // Other pattern characters stand for themselves.
    EXPECT_FALSE(MatchesImportFilter(QStringLiteral("Wales"), QStringLiteral("W.les")));
    EXPECT_TRUE(MatchesImportFilter(QStringLiteral("U.S.A."), QStringLiteral("U.S")));
}

// The closing words of a save: the plain count when every row was new, the
// split between new and updated players otherwise.
TEST(RegisterImportRules, ClosingWordsSplitAddedAndUpdated) {
    const struct {
        int added, updated;
        const char* text;
    } cases[] = {
        {5, 0, "5 players imported"},
        {1, 0, "1 player imported"},
        {5, 2, "7 players imported: 5 new players added, 2 register players updated"},
        {1, 1, "2 players imported: 1 new player added, 1 register player updated"},
        {0, 3, "3 players imported: no new player added, 3 register players updated"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportedPlayersText({c.added, c.updated}), QString::fromLatin1(c.text)) << c.added << "/" << c.updated;
}
