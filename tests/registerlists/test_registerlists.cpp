// The register lists on a recording A4 printer at 600 dpi with 150 dots
// unprintable on every side: columns from 361 (the content top less the
// offset) down to 6212, a heading 142 dots high and lines of 87.

#include "data/db/KsmSql.h"
#include "data/db/drtDbTables.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/reports.h"
#include "support/KsmCompetitionDbTest.h"
#include "support/KsmLocaleScope.h"
#include "support/KsmSeeds.h"

#include <QRegularExpression>

namespace {

// The tests seed players and pairs through db, print with report and then read back the operations
// that printer recorded. The report keeps a pointer to the printer, so printer has to be declared
// before it. Members are built in that order and destroyed in reverse.
class RegisterLists : public KsmCompetitionDbTest {
protected:
    void SetUp() override {
        KsmCompetitionDbTest::SetUp();
        // Clears the teams first, so that England and Wales are the only ones.
        ExecSql(db, QStringLiteral("DELETE FROM Teams"));
        england = addTeam("England");
        wales = addTeam("Wales");
    }
    int addTeam(const char* name) {
        return SeedTeam(db, QString::fromLatin1(name), QString(""));
    }
    int addPlayer(const QString& first, const QString& last, int entry, bool paid = false, int type = 0,
                  const QString& suffix = QString()) {
        return SeedPlayer(db, first, last,
                          {.Team = england, .PlayerType = type, .Entry = entry, .Suf = suffix, .Paid = paid ? 1 : 0});
    }
    // The pair belongs to Wales while addPlayer puts its players in England, so a "Wales" on the
    // paper can come only from the pair's own team.
    void addPair(int p1, int p2, int entry, bool paid = false) {
        ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, Paid, Entry) "
                                   "VALUES (?, ?, 0, ?, ?, ?)"),
                {p1, p2, wales, paid ? 1 : 0, entry});
    }
    // The list's own texts: headings, lines and paid marks (no page furniture).
    QStringList listTexts(int page = 0) const {
        // Anchored at both ends, so a team name like "England" does not match. A heading "X" would
        // look the same as a paid mark, so no seeded name may start with X.
        static const QRegularExpression own(QStringLiteral("^([A-Z]|X|\\d{4}-.*)$"));
        QStringList r;
        for (const QString& t : printer.texts(page))
            if (own.match(t).hasMatch()) r << t;
        return r;
    }
    // Goes by the 15 pt size and not by the text, over all pages in the order of printing.
    QList<const KsmDrawOp*> headings() const {
        QList<const KsmDrawOp*> r;
        for (int p = 0; p < printer.pages(); ++p)
            for (const KsmDrawOp* op : printer.ops(p, KsmDrawOp::Text))
                if (op->font.PointSize == 15) r << op;
        return r;
    }
    static constexpr int kTop = 361;
    // 6 mm at 600 dpi: 6 / 25.4 * 600 = 141.7, rounded to 142.
    static constexpr int kHeading = 142;
    static constexpr int kLine = 87;

    int england = 0, wales = 0;
    KsmRecordingDevice printer;
    TDartsReport report{&printer};
};

// The arguments are the player type, the order (0 by name, 1 by entry number) and whether paid
// marks print. The "X" of a paid player is recorded before the line it belongs to, and the player
// of type 1 must not appear.
TEST_F(RegisterLists, NameOrderUnderInitialLetters) {
    addPlayer("Ann", "Brown", 7);
    addPlayer("Tom", "Adams", 3, true);
    addPlayer("Bea", "Baker", 12);
    addPlayer("Old", "Woman", 1, false, 1);  // another player type
    report.PrintRegisterPlayers(0, 0, true);
    ASSERT_EQ(printer.pages(), 1);
    EXPECT_EQ(listTexts(), (QStringList{"A", "X", "0003-Adams, Tom", "B", "0012-Baker, Bea", "0007-Brown, Ann"}));
    const KsmDrawOp* a = printer.find(QStringLiteral("A"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect.Top, kTop);
    EXPECT_EQ(a->font.PointSize, 15);
    const KsmDrawOp* adams = printer.find(QStringLiteral("0003-Adams, Tom"));
    EXPECT_EQ(adams->rect.Top, kTop + kHeading);
    EXPECT_EQ(adams->font.PointSize, 9);
    EXPECT_EQ(printer.find(QStringLiteral("England"))->rect.Left - adams->rect.Left,
              report.MmToDotsX(50));
    // A check box for every line.
    int boxes = 0;
    for (const KsmDrawOp* l : printer.lines(0))
        if (l->pen.Width == 2) ++boxes;
    // Three players with four strokes to a box make 12.
    EXPECT_EQ(boxes, 3 * 4);
}

// A plain comparison of character codes would put all capitals first: Allen, Baker, adams, brown.
// The heading is a capital even when the first name below it, "adams", is not.
TEST_F(RegisterLists, LettersCompareWithoutCase) {
    addPlayer("Tom", "adams", 1);
    addPlayer("Al", "Allen", 2);
    addPlayer("Bob", "brown", 3);
    addPlayer("Cy", "Baker", 4);
    report.PrintRegisterPlayers(0, 0, false);
    EXPECT_EQ(listTexts(), (QStringList{"A", "0001-adams, Tom", "0002-Allen, Al", "B", "0004-Baker, Cy",
                                        "0003-brown, Bob"}));
}

// A German reader looks for Çelik under C and Öztürk under O, before Weiß:
// the list sorts and groups the names in the user's language.
TEST_F(RegisterLists, NamesSortAndGroupInTheUsersLanguage) {
    const KsmLocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    addPlayer("Jürgen", QStringLiteral("Weiß"), 1);
    addPlayer("Mehmet", QStringLiteral("Çelik"), 2);
    addPlayer("Ayşe", QStringLiteral("Öztürk"), 3);
    addPlayer("Cy", "Cole", 4);
    addPlayer("Ole", "Olsen", 5);
    report.PrintRegisterPlayers(0, 0, false);
    EXPECT_EQ(listTexts(), (QStringList{"C", QStringLiteral("0002-Çelik, Mehmet"), "0004-Cole, Cy", "O",
                                        "0005-Olsen, Ole", QStringLiteral("0003-Öztürk, Ayşe"), "W",
                                        QStringLiteral("0001-Weiß, Jürgen")}));
    // The pairs list goes by the first player's name the same way.
    ExecSql(db, QStringLiteral("INSERT INTO Pairs (Player1, Player2, PlayerType, TeamID, Paid, Entry) "
                               "SELECT ID, ID, 0, ?, 0, Entry FROM Players"),
            {wales});
    // Drops the players list, so that page 0 below holds pairs alone.
    printer.clearPages();
    TDartsReport pairsReport{&printer};
    pairsReport.PrintRegisterPairs(0, 0, false);
    static const QRegularExpression heading(QStringLiteral("^[A-Z]$"));
    QStringList pairs;
    // Each player was paired with himself under his own entry number, so the pairs must come in
    // the same order as the players above. Seven characters keep the number and the first initial:
    // "0002-M." stands for Mehmet Çelik.
    for (const QString& t : printer.texts(0))
        if (heading.match(t).hasMatch() || t.contains(QLatin1Char('/'))) pairs << t.left(7);
    EXPECT_EQ(pairs, (QStringList{"C", "0002-M.", "0004-C.", "O", "0005-O.", "0003-A.", "W", "0001-J."}));
}

// The suffix goes in brackets between last and first name. Both players have paid, yet no "X" may
// print, because the last argument is false.
TEST_F(RegisterLists, SuffixAndPaidMarks) {
    addPlayer("Tom", "Adams", 3, true, 0, QStringLiteral("Jr"));
    addPlayer("Ann", "Avon", 4, true);
    report.PrintRegisterPlayers(0, 0, false);
    EXPECT_EQ(listTexts(), (QStringList{"A", "0003-Adams (Jr), Tom", "0004-Avon, Ann"}));
}

// Entry numbers run against the names: Name79 has entry 1 and Name00 has entry 80, so a list
// sorted by name would start at the wrong end. A column holds 65 lines, as 503 + 65 * 87 = 6158
// stays above 6212 and one more would reach 6245. The 80 players therefore run 15 lines into a
// second column.
TEST_F(RegisterLists, EntryOrderHasNoLettersButKeepsTheirPlace) {
    for (int i = 0; i < 80; ++i) addPlayer(QStringLiteral("P"), QStringLiteral("Name%1").arg(i, 2, 10, QLatin1Char('0')), 80 - i);
    report.PrintRegisterPlayers(0, 1, false);
    EXPECT_TRUE(headings().isEmpty());
    const KsmDrawOp* first = printer.find(QStringLiteral("0001-Name79, P"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->rect.Top, kTop + kHeading);
    // The second column also starts 6 mm down.
    int secondColumnTop = -1;
    // Finds the highest line to the right of the first column. The start value -1 means none found
    // yet, so the check below also fails if there is no second column.
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->text.contains(QLatin1Char('-')) && op->rect.Left > first->rect.Left &&
            (secondColumnTop < 0 || op->rect.Top < secondColumnTop))
            secondColumnTop = op->rect.Top;
    EXPECT_EQ(secondColumnTop, kTop + kHeading);
}

// Every line and team of a list prints in 9 pt regular, in either order and
// on every column and page: in entry order no heading sets the font after
// the page header.
TEST_F(RegisterLists, LinesAndTeamsPrintInNinePointInEitherOrder) {
    QList<int> players;
    for (int i = 0; i < 150; ++i)
        players << addPlayer(QStringLiteral("P"), QStringLiteral("Name%1").arg(i, 3, 10, QLatin1Char('0')), 150 - i);
    // Joins neighbours into 75 pairs, from players 0 and 1 up to players 148 and 149.
    for (int i = 0; i + 1 < 150; i += 2) addPair(players[i], players[i + 1], i + 1);
    static const QRegularExpression line(QStringLiteral("^\\d{4}-"));
    const struct {
        bool pairs;
        int order;
        const char* team;
    } lists[] = {{false, 1, "England"}, {false, 0, "England"}, {true, 1, "Wales"}, {true, 0, "Wales"}};
    for (const auto& l : lists) {
        printer.clearPages();
        if (l.pairs)
            report.PrintRegisterPairs(0, l.order, false);
        else
            report.PrintRegisterPlayers(0, l.order, false);
        // With 65 lines to a column and two columns to a page, 150 players need a third column and
        // so a second page. The 75 pairs fit in two columns of one page.
        const int pages = l.pairs ? 1 : 2;
        ASSERT_EQ(printer.pages(), pages) << "pairs " << l.pairs << ", order " << l.order;
        int lines = 0, teams = 0;
        for (int p = 0; p < pages; ++p)
            for (const KsmDrawOp* op : printer.ops(p, KsmDrawOp::Text)) {
                const bool isLine = line.match(op->text).hasMatch();
                const bool isTeam = op->text == QLatin1String(l.team);
                // Headings and page furniture have fonts of their own and are left out of the
                // check.
                if (!isLine && !isTeam) continue;
                (isLine ? lines : teams)++;
                EXPECT_EQ(op->font.PointSize, 9) << op->text.toStdString() << " (pairs " << l.pairs << ", order "
                                                 << l.order << ", page " << p + 1 << ")";
                EXPECT_FALSE(op->font.Bold) << op->text.toStdString();
            }
        // Without the counts the font checks would also pass if nothing had matched.
        EXPECT_EQ(lines, l.pairs ? 75 : 150);
        EXPECT_EQ(teams, lines);
    }
}

// With 62 A-names the lines end at 503 + 62 * 87 = 5897. The heading "B" takes that to 6039 and
// its first line to 6126, still above 6212. With 63 the same sum gives 6213, so heading and line
// move on together. With 66, one A-name is left over after the 65 that fit, and it needs a
// repeated "A" above it.
TEST_F(RegisterLists, LetterWithoutRoomMovesOnAndContinuedLetterRepeats) {
    // Column capacity below the heading: lines while the bottom stays above 6212.
    // 62: the last room for "B"; 63: "B" opens column 2; 66: "A" goes on in column 2.
    for (int as : {62, 63, 66}) {
        SCOPED_TRACE(as);
        // Each round needs its own players and pages, or the names of the round before would be
        // printed and found again.
        ExecSql(db, QStringLiteral("DELETE FROM Players"));
        printer.clearPages();
        // The numbers are padded with zeros so that sorting by text keeps them in counting order.
        // The last name is then A(as - 1) with entry as, for example "0066-A065, P".
        for (int i = 0; i < as; ++i) addPlayer(QStringLiteral("P"), QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), i + 1);
        addPlayer(QStringLiteral("P"), QStringLiteral("Bee"), 999);
        report.PrintRegisterPlayers(0, 0, false);
        const KsmDrawOp* b = printer.find(QStringLiteral("B"));
        const KsmDrawOp* bee = printer.find(QStringLiteral("0999-Bee, P"));
        ASSERT_NE(b, nullptr);
        ASSERT_NE(bee, nullptr);
        // The heading stands right above its first line, in the same column.
        EXPECT_EQ(bee->rect.Top, b->rect.Bottom);
        // Lines are set in 3.8 mm from their heading, so headings and lines are compared by column
        // only after taking this off.
        const int inset = report.MmToDotsX(3.8);
        EXPECT_EQ(b->rect.Left, bee->rect.Left - inset);
        EXPECT_LT(bee->rect.Bottom, report.FContentBottom);
        // Every column starts with a heading at the column top.
        for (const KsmDrawOp* h : headings()) {
            if (h->rect.Top == kTop) {
                EXPECT_TRUE(h->text == QLatin1String("A") || h->text == QLatin1String("B"));
            }
        }
        // A second column of A-names repeats the "A".
        const QList<const KsmDrawOp*> hs = headings();
        // True if an "A" stands at another left edge than the first heading, which is in column 1.
        // That must agree with where the last A-name landed: with 63 names "B" opens column 2, but
        // no "A" may repeat there.
        const bool aContinues = std::any_of(hs.begin(), hs.end(), [&](const KsmDrawOp* h) {
            return h->text == QLatin1String("A") && h->rect.Left != hs.first()->rect.Left;
        });
        const KsmDrawOp* lastA = printer.find(QStringLiteral("%1-A%2, P").arg(as, 4, 10, QLatin1Char('0')).arg(as - 1, 3, 10, QLatin1Char('0')));
        ASSERT_NE(lastA, nullptr);
        EXPECT_EQ(aContinues, lastA->rect.Left - inset != hs.first()->rect.Left);
        EXPECT_EQ(aContinues, as > 65);
    }
}

// Pairs sort and group by the last name of their first player, so Baker/Smith comes under B
// although Smith was seeded first. Each player is cut to an initial and the last name.
TEST_F(RegisterLists, PairsSortedAndFormed) {
    const int smith = addPlayer("John", "Smith", 1);
    const int jones = addPlayer("Ann", "Jones", 2);
    const int baker = addPlayer("Bob", "Baker", 3);
    const int nameless = addPlayer(QString(), "Ghost", 4);
    addPair(smith, jones, 12, true);
    addPair(baker, smith, 5);
    addPair(nameless, jones, 1);  // no first name of the first player: left out
    report.PrintRegisterPairs(0, 0, true);
    EXPECT_EQ(listTexts(), (QStringList{"B", "0005-B.Baker/J.Smith", "S", "X", "0012-J.Smith/A.Jones"}));
    const KsmDrawOp* line = printer.find(QStringLiteral("0012-J.Smith/A.Jones"));
    // The team stands 55 mm to the right here, against 50 mm in the players list.
    EXPECT_EQ(printer.find(QStringLiteral("Wales"))->rect.Left - line->rect.Left, report.MmToDotsX(55));
    printer.clearPages();
    // By entry number the headings go, and the pair with entry 1 stays left out in this order too.
    report.PrintRegisterPairs(0, 1, false);
    EXPECT_EQ(listTexts(), (QStringList{"0005-B.Baker/J.Smith", "0012-J.Smith/A.Jones"}));
}

// The one player has type 3 and there are no pairs, so both lists of type 0 are empty. Not even a
// page with a header may be started.
TEST_F(RegisterLists, EmptyRegisterPrintsNothing) {
    addPlayer("Ann", "Other", 1, false, 3);
    report.PrintRegisterPlayers(0, 0, true);
    report.PrintRegisterPairs(0, 0, true);
    EXPECT_EQ(printer.pages(), 0);
}

} // namespace
