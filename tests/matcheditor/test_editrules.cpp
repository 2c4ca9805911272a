// The match editor's rules that need no window: header and leg lines, the
// header date, legal visits and checkouts, the darts dialog's keys, the
// best-of steps and the proposed file name.
#include "data/base/drtUtils_Dates.h"
#include "records/MatchEdit_Rules.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Checks the rule functions behind the match editor, which work on plain text and numbers. The
// first tests follow a score file from its header through its leg lines to visits and dart counts.
// The later ones cover which scores and checkouts are possible, how the best-of value steps, and
// how a title becomes a file name. The fixture adds nothing of its own, so the tests share no data
// through it.
struct EditRulesTest : KsmTestBase {};
} // namespace

TEST_F(EditRulesTest, HeaderTagsAreReadByTheirPlaceAndUnknownWordsGiveIndexZero) {
    // The header's date is written month first with AM/PM, so the default locale must be US
    // English for 3/5/2024 7:30:15 PM to mean 5 March, 19:30:15.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString line = QStringLiteral(
        "<BOLEGS>5</BOLEGS><BOSETS>3</BOSETS><DATE>3/5/2024 7:30:15 PM</DATE><GAMETYPE>PAIRS</GAMETYPE>"
        "<MATCHTYPE>SETS</MATCHTYPE><MATCHTYPEX>PAIRS</MATCHTYPEX><PLAYERTYPE>WOMEN</PLAYERTYPE>"
        "<STARTFROM>701</STARTFROM><THROWFIRST>R</THROWFIRST>");
    TMdata d;
    QString error;
    ASSERT_TRUE(ParseScoreHeader(line, d, error)) << error.toStdString();
    EXPECT_EQ(d.BestOfLegs, 5);
    EXPECT_EQ(d.BestOfSets, 3);
    EXPECT_EQ(d.Date, QDateTime(QDate(2024, 3, 5), QTime(19, 30, 15)));
    EXPECT_EQ(d.Competition, 1);
    EXPECT_EQ(d.LegsOrSets, 1);
    EXPECT_EQ(d.SideKind, 1);
    EXPECT_EQ(d.PlayerType, 1);
    EXPECT_EQ(d.StartScore, 701);
    EXPECT_EQ(d.ThrowFirst, QStringLiteral("R"));

    // The pattern includes the closing tag, so the PAIRS in MATCHTYPEX stays as it was. An unknown
    // word or an unreadable number does not fail the header. As d still holds 1 and 5 from the
    // first parse, the zeros show that both fields are written anew.
    QString odd = line;
    odd.replace(QStringLiteral("PAIRS</GAMETYPE>"), QStringLiteral("DARTBALL</GAMETYPE>"));
    odd.replace(QStringLiteral("<BOLEGS>5"), QStringLiteral("<BOLEGS>x5"));
    ASSERT_TRUE(ParseScoreHeader(odd, d, error));
    EXPECT_EQ(d.Competition, 0);
    EXPECT_EQ(d.BestOfLegs, 0);
    // The default locale is global to the process, so it is set back to C for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

TEST_F(EditRulesTest, HeaderDatesKeepTheirCenturyUnderEveryLocale) {
    const QDateTime when(QDate(2024, 3, 5), QTime(19, 30, 15));
    for (const QLocale& loc :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(loc.name().toStdString());
        const QString written = ShortDateLongTimeText(when, loc);
        EXPECT_EQ(ParseScoreDate(written, loc), when);
        // A two-digit year, as Qt's own short format writes it, is 20yy.
        const QString twoDigit = loc.toString(when.date(), QLocale::ShortFormat);
        // Only the dates are compared, since the short text carries no time.
        EXPECT_EQ(ParseScoreDate(twoDigit, loc).date(), when.date()) << twoDigit.toStdString();
    }
    TMdata d;
    QString error;
    // Unlike an unknown word, an unreadable date fails the whole header, and the error quotes the
    // text.
    EXPECT_FALSE(ParseScoreHeader(QStringLiteral("<BOLEGS>3</BOLEGS><BOSETS>0</BOSETS><DATE>tomorrow</DATE>"),
                                  d, error));
    EXPECT_TRUE(error.contains(QStringLiteral("\"tomorrow\"")));
}

TEST_F(EditRulesTest, LegLinesGiveTheirVisitsAndTheDartsOfTheLeg) {
    QStringList left, right;
    SplitLegLines({QStringLiteral("<BOLEGS>3</BOLEGS>"), QStringLiteral("L,60,45,"),
                   QStringLiteral("R,100,@2 darts"), QStringLiteral("L,1,"), QStringLiteral("X,9,")},
                  left, right);
    // The side letter and its comma are cut off, and the header line ends up in neither list. A
    // line with a letter other than L counts as right, as X,9, shows.
    EXPECT_EQ(left, (QStringList{QStringLiteral("60,45,"), QStringLiteral("1,")}));
    EXPECT_EQ(right, (QStringList{QStringLiteral("100,@2 darts"), QStringLiteral("9,")}));

    // The last item is the leg's darts, three a visit except where the note after @ sets the last
    // one: 4 * 3 + 2 = 14. Empty items are dropped and the side letter may be missing, so
    // 100,,60,@ 1 darts gives 3 + 1 = 4. An unreadable count is taken as three, and an empty line
    // gives no visits and 0 darts.
    struct Case {
        const char* line;
        QStringList items;
    } cases[] = {
        {"L,60,45,100,81,", {"60", "45", "100", "81", "12"}},
        {"R,140,140,100,61,60,@2 darts", {"140", "140", "100", "61", "60", "14"}},
        {"100,,60,@ 1 darts", {"100", "60", "4"}},
        {"R,100,60,@x darts", {"100", "60", "6"}},
        {"", {"0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLegLine(QString::fromLatin1(c.line)), c.items) << c.line;
}

TEST_F(EditRulesTest, LegalVisitsCheckoutsAndTheDartsTheyNeed) {
    for (int v : {0, 1, 60, 162, 170, 180})
        EXPECT_TRUE(IsLegalVisit(v)) << v;
    // -1 and 181 lie just outside the range; the others are the totals below 180 that three darts
    // cannot make.
    for (int v : {-1, 163, 166, 169, 172, 173, 175, 176, 178, 179, 181})
        EXPECT_FALSE(IsLegalVisit(v)) << v;
    for (int v : {2, 40, 101, 158, 160, 161, 164, 167, 170})
        EXPECT_TRUE(IsLegalCheckout(v)) << v;
    // The smallest double is 2 and the highest checkout 170. 162 and 180 are legal visits, but
    // neither can end on a double.
    for (int v : {0, 1, 159, 162, 163, 165, 168, 171, 180})
        EXPECT_FALSE(IsLegalCheckout(v)) << v;
    // The minimum does not simply rise with the score: 101 goes in two darts (treble 17, bull),
    // while the lower 99 needs three.
    struct Case {
        int checkout, min;
    } cases[] = {{40, 1}, {50, 1}, {41, 2}, {101, 2}, {99, 3}, {111, 3}, {170, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(CheckoutMinDarts(c.checkout), c.min) << c.checkout;
}

TEST_F(EditRulesTest, BestOfStepsAvoidOneAndTwo) {
    // Steps are of two, except between 0 and 3, which are neighbours in both directions. 0 and 99
    // are the ends, where a further step changes nothing.
    EXPECT_EQ(StepBestOf(0, 1), 3);
    EXPECT_EQ(StepBestOf(3, 1), 5);
    EXPECT_EQ(StepBestOf(5, -1), 3);
    EXPECT_EQ(StepBestOf(3, -1), 0);
    EXPECT_EQ(StepBestOf(0, -1), 0);
    EXPECT_EQ(StepBestOf(99, 1), 99);
}

TEST_F(EditRulesTest, ProposedFileNamesStayInTheExportFolder) {
    const QString folder = tempPath(QStringLiteral("export"));
    QDir().mkpath(folder);
    EXPECT_EQ(QFileInfo(ProposedScoreFileName(folder, QStringLiteral("A v B & C."))).fileName(),
              QStringLiteral("AvBC.sce"));
    const QString odd = ProposedScoreFileName(folder, QStringLiteral("a/../b"));
    // The folder of the result is compared, so slashes and dots in a title must not lead to
    // another directory.
    EXPECT_EQ(QFileInfo(odd).absolutePath(), QFileInfo(folder).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(odd).fileName().endsWith(QStringLiteral(".sce")));
}
