// Entry texts of draw sheets and the list view: every format of the singles
// and pairs tables, the no-team and suffix cases, the display-name rule that
// separates a sheet from the list view, and the triples text.
#include "tournament/knockout/DrawSheet_Names.h"

#include <gtest/gtest.h>

namespace {

// The defaults give a player with both team texts and no suffix, so a test passes just what its
// case is about. Entry is 12, the number format 8 prints.
TPlayerRec Smith(const QString& team = QStringLiteral("England"), const QString& shortName = QStringLiteral("ENG"),
                 const QString& suffix = {}) {
    TPlayerRec r;
    r.Name = QStringLiteral("John Smith");
    r.FirstName = QStringLiteral("John");
    r.LastName = QStringLiteral("Smith");
    r.TeamN = team;
    r.Tshort = shortName;
    r.Suf = suffix;
    r.Entry = 12;
    return r;
}

// DisplayName differs from the joined last names by its small j and the missing slash, so
// "Smithjones" and "Smith/Jones" in an expected text tell which source a format used. TeamName is
// in none of the expected pairs texts: the formats with a team show ShortName.
TPairNameData SmithJones(const QString& shortName = QStringLiteral("ENG")) {
    TPairNameData p;
    p.DisplayName = QStringLiteral("Smithjones");
    p.TeamName = QStringLiteral("England");
    p.ShortName = shortName;
    p.FirstName = {QStringLiteral("John"), QStringLiteral("Peter")};
    p.LastName = {QStringLiteral("Smith"), QStringLiteral("Jones")};
    p.Entry = 3;
    return p;
}

// The format is a plain int rather than an enum value, so that a table can also hold a number
// outside the known formats, such as 99.
struct Case {
    int format;
    const char* text;
};

} // namespace

TEST(DrawNames, SinglesOfAPlayerWithTeamAndShortName) {
    // Smith() has no suffix, so formats 9 and 10 come out as the plain name of format 6: the blank
    // or dash that would join the suffix goes with it.
    const Case cases[] = {{0, "John Smith-ENG"},  {1, "John Smith-England"}, {2, "ENG-John Smith"},
                          {3, "England-John Smith"}, {4, "Smith, John-ENG"}, {5, "Smith, John-England"},
                          {6, "John Smith"},      {7, "Smith John"},         {8, "John Smith 12"},
                          {9, "John Smith"},      {10, "John Smith"},        {11, "John Smith England"},
                          {12, "John Smith ENG"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatSinglesName(c.format, Smith()), QString::fromUtf8(c.text)) << c.format;
        // For a single player the sheet and the list view must agree in every row; only pairs have
        // a rule that parts the two.
        EXPECT_EQ(ListSinglesName(c.format, Smith()), QString::fromUtf8(c.text)) << c.format;
    }
}

TEST(DrawNames, SinglesOfNoTeamAndWithSuffix) {
    const TPlayerRec noTeam = Smith(QStringLiteral("No Team"), QString());
    // Formats 0 and 2 have no short name to show, and 1 and 3 leave out the full name "No Team".
    // The dash must go in all four, at whichever end it stood.
    for (int f : {0, 1, 2, 3}) EXPECT_EQ(FormatSinglesName(f, noTeam), "John Smith") << f;
    EXPECT_EQ(FormatSinglesName(4, noTeam), "Smith, John");
    EXPECT_EQ(FormatSinglesName(5, noTeam), "Smith, John");
    // Format 11 is the exception: it prints the team's full name even when that is "No Team".
    // Format 12, with an empty short name, must end without a trailing blank.
    EXPECT_EQ(FormatSinglesName(11, noTeam), "John Smith No Team");
    EXPECT_EQ(FormatSinglesName(12, noTeam), "John Smith");

    // Namesake is not set here, so this covers the formats that show a suffix to anyone. Format 10
    // puts it in front with a dash, the others at the very end, behind the team.
    const TPlayerRec jr = Smith(QStringLiteral("England"), QStringLiteral("ENG"), QStringLiteral("Jr"));
    const Case cases[] = {{9, "John Smith Jr"}, {10, "Jr-John Smith"}, {11, "John Smith England Jr"},
                          {12, "John Smith ENG Jr"}};
    for (const Case& c : cases) EXPECT_EQ(FormatSinglesName(c.format, jr), QString::fromUtf8(c.text)) << c.format;
}

// A player another register player shares his name with shows his suffix
// behind his name in every format (those that show it anyway unchanged), so
// that two lines of a sheet or a list never read the same; without a
// namesake, or without a suffix, the formats are as they were.
TEST(DrawNames, ANamesakeShowsHisSuffixInEveryFormat) {
    TPlayerRec second = Smith(QStringLiteral("England"), QStringLiteral("ENG"), QStringLiteral("II"));
    second.Namesake = true;
    // In formats 0 to 8 the suffix belongs to the name, so it stands before a team or entry number
    // that follows: format 4 gives "Smith, John II-ENG", not "Smith, John-ENG II". Formats 9 to 12
    // have a place for it already and must not show it twice. The unknown format 99 follows the
    // rule too.
    const Case cases[] = {{0, "John Smith II-ENG"},  {1, "John Smith II-England"}, {2, "ENG-John Smith II"},
                          {3, "England-John Smith II"}, {4, "Smith, John II-ENG"}, {5, "Smith, John II-England"},
                          {6, "John Smith II"},      {7, "Smith John II"},         {8, "John Smith II 12"},
                          {9, "John Smith II"},      {10, "II-John Smith"},        {11, "John Smith England II"},
                          {12, "John Smith ENG II"}, {99, "John Smith II"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatSinglesName(c.format, second), QString::fromUtf8(c.text)) << c.format;
        EXPECT_EQ(ListSinglesName(c.format, second), QString::fromUtf8(c.text)) << c.format;
    }
    second.Suf = QStringLiteral(" II ");  // blanks around a stored suffix are not shown
    EXPECT_EQ(FormatSinglesName(snFirstLast, second), "John Smith II");
    // A namesake without a suffix has nothing to add, so each format must equal the text of an
    // ordinary player, with no stray blank behind the name.
    TPlayerRec first = Smith();
    first.Namesake = true;
    TPlayerRec alone = Smith(QStringLiteral("England"), QStringLiteral("ENG"), QStringLiteral("II"));
    for (int f = 0; f < SinglesNameFormats; ++f) {
        EXPECT_EQ(FormatSinglesName(f, first), FormatSinglesName(f, Smith())) << f;
        alone.Namesake = false;
        const QString without = FormatSinglesName(f, alone);
        // The later formats are left out because they show a suffix with or without a namesake;
        // below this one, "II" may appear only when Namesake is set.
        if (f < snFirstLastSuffix) {
            EXPECT_FALSE(without.contains(QStringLiteral("II"))) << f;
        }
    }
}

TEST(DrawNames, EmptyNameAndUnknownFormat) {
    TPlayerRec empty;
    // A record without a name must give no text at all, not a lone separator or, in format 8, a
    // lone entry number.
    for (int f = 0; f < SinglesNameFormats; ++f) EXPECT_TRUE(FormatSinglesName(f, empty).isEmpty()) << f;
    // A number outside the range, on either side, falls back to first and last name, so a bad
    // stored format still gives a readable entry.
    EXPECT_EQ(FormatSinglesName(99, Smith()), "John Smith");
    EXPECT_EQ(FormatSinglesName(-1, Smith()), "John Smith");
}

TEST(DrawNames, PlayerRecordIsCutToItsFieldLengths) {
    // Each limited field gets a text longer than its limit, since a shorter one would pass even if
    // nothing were cut.
    TPlayerRec r;
    r.Name = QString(50, 'n');
    r.FirstName = QString(25, 'f');
    r.LastName = QString(35, 'l');
    r.TeamN = QString(45, 't');
    r.Tshort = QStringLiteral("ENGL");
    r.BirthDate = QStringLiteral("1970-01-01 00:00:00");
    r.Suf = QStringLiteral("Junior");
    r.Comments = QString(300, 'c');
    r.CutToLengths();
    EXPECT_EQ(r.Name.size(), 40);
    EXPECT_EQ(r.FirstName.size(), 20);
    EXPECT_EQ(r.LastName.size(), 30);
    EXPECT_EQ(r.TeamN.size(), 40);
    EXPECT_EQ(r.Tshort, "ENG");
    // Ten characters hold just the date, so the cut also drops the time of day.
    EXPECT_EQ(r.BirthDate, "1970-01-01");
    EXPECT_EQ(r.Suf, "Juni");
    // Comments is the one field here that is not shortened: all 300 characters must survive.
    EXPECT_EQ(r.Comments.size(), 300);
}

TEST(DrawNames, PairsOnASheetAndInTheList) {
    // Formats 1, 3 and 6 set the display name beside the players' names, and 4 shows it alone.
    // Formats 5, 6 and 10 shorten each first name to its initial, as in "J.Smith".
    const Case cases[] = {{0, "Smith/Jones-ENG"},     {1, "Smith/Jones-Smithjones"}, {2, "ENG-Smith/Jones"},
                          {3, "Smithjones-Smith/Jones"}, {4, "Smithjones"},       {5, "J.Smith/P.Jones-ENG"},
                          {6, "J.Smith/P.Jones-Smithjones"}, {7, "Smith/Jones 3"}, {8, "Smith/Jones"},
                          {9, "John Smith/Peter Jones"}, {10, "J.Smith/P.Jones"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatPairsName(c.format, SmithJones()), QString::fromUtf8(c.text)) << c.format;
        EXPECT_EQ(ListPairsName(c.format, SmithJones()), QString::fromUtf8(c.text)) << c.format;
    }
}

TEST(DrawNames, DisplayNameOnASheetNeedsTheTeamsShortName) {
    const TPairNameData noShort = SmithJones(QString());
    // On a sheet, formats 1, 3 and 6 drop the display name together with its dash when the short
    // name is empty, although the short name is not part of their text.
    EXPECT_EQ(FormatPairsName(1, noShort), "Smith/Jones");
    EXPECT_EQ(FormatPairsName(3, noShort), "Smith/Jones");
    EXPECT_EQ(FormatPairsName(6, noShort), "J.Smith/P.Jones");
    // Here the display name is the whole text, so it stays; dropping it would leave the box blank.
    EXPECT_EQ(FormatPairsName(4, noShort), "Smithjones");
    // The list view has no such condition: the same pair keeps its display name in the three
    // formats.
    EXPECT_EQ(ListPairsName(1, noShort), "Smith/Jones-Smithjones");
    EXPECT_EQ(ListPairsName(3, noShort), "Smithjones-Smith/Jones");
    EXPECT_EQ(ListPairsName(6, noShort), "J.Smith/P.Jones-Smithjones");
    EXPECT_EQ(FormatPairsName(0, noShort), "Smith/Jones");
}

TEST(DrawNames, PairWithoutDisplayNameIsEmptyInEveryFormat) {
    TPairNameData p = SmithJones();
    // Both players' names and the short name stay filled, so the empty result hangs on DisplayName
    // alone. It holds even for formats that never print it, such as 8, "Smith/Jones".
    p.DisplayName.clear();
    for (int f = 0; f < PairsNameFormats; ++f) {
        EXPECT_TRUE(FormatPairsName(f, p).isEmpty()) << f;
        EXPECT_TRUE(ListPairsName(f, p).isEmpty()) << f;
    }
}

TEST(DrawNames, TriplesByThePairsFormat) {
    TTripleNameData t;
    t.FirstName = {QStringLiteral("John"), QStringLiteral("Peter"), QStringLiteral("Mary")};
    t.LastName = {QStringLiteral("Smith"), QStringLiteral("Jones"), QStringLiteral("O'Neil")};
    t.DisplayName = QStringLiteral("Three");
    t.ShortName = QStringLiteral("ENG");
    t.Entry = 4;
    // The numbers mean the same as in the pairs table, with a third name added, so a format chosen
    // for pairs can be used for triples as it is.
    const Case cases[] = {{0, "Smith/Jones/O'Neil-ENG"},   {1, "Smith/Jones/O'Neil-Three"},
                          {2, "ENG-Smith/Jones/O'Neil"},   {3, "Three-Smith/Jones/O'Neil"},
                          {4, "Three"},                    {5, "J.Smith/P.Jones/M.O'Neil-ENG"},
                          {6, "J.Smith/P.Jones/M.O'Neil-Three"}, {7, "Smith/Jones/O'Neil 4"},
                          {8, "Smith/Jones/O'Neil"},       {9, "John Smith/Peter Jones/Mary O'Neil"},
                          {10, "J.Smith/P.Jones/M.O'Neil"}};
    for (const Case& c : cases) EXPECT_EQ(FormatTriplesName(c.format, t), QString::fromUtf8(c.text)) << c.format;
    // Without a short name the suffix and the prefix go.
    t.ShortName.clear();
    EXPECT_EQ(FormatTriplesName(0, t), "Smith/Jones/O'Neil");
    EXPECT_EQ(FormatTriplesName(2, t), "Smith/Jones/O'Neil");
}

TEST(DrawNames, CaptionsAndTeamOfFour) {
    // The captions are indexed by the format constants, so their order must follow the constants;
    // a format added in one place alone would shift the captions behind it.
    EXPECT_EQ(SinglesNameCaptions()[snFirstLastShortteamSuffix], "Firstname Lastname short team name Suffix");
    EXPECT_EQ(PairsNameCaptions()[pnLastLastEntry], "Lastname/Lastname - entry #");
    TFourPersTeamData team;
    team.Display = QStringLiteral("The Four");
    team.TeamName = QStringLiteral("Other");
    // Display and TeamName differ on purpose, to show that the display text wins when both are
    // filled.
    EXPECT_EQ(FourPersTeamText(team), "The Four");
}
