// The BDO-style sheet's pages, printed on the recording test printer
// through layout 3 of the saved-match print and previewed into preview
// pages: blocks and page breaks, the running score, the cards' cells and
// styles, the totals page, and the preview's differences.
#include "BdoGrid.h"
#include "BdoSheetFixture.h"

#include "data/objects/drtLists.h"
#include "reports/KsmPaintedDevice.h"
#include "reports/drtCanvas.h"
#include "reports/reports.h"
#include "support/KsmPrintedTexts.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

QList<int> repeat(int score, int times) {
    QList<int> out;
    for (int i = 0; i < times; ++i) out << score;
    return out;
}

// The texts of a page in one row band [top, bottom) between two x limits.
QList<const KsmDrawOp*> textsIn(const KsmRecordedPages& rec, int page, int left, int right, int top, int bottom) {
    QList<const KsmDrawOp*> out;
    for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Text))
        if (op->rect.Left >= left && op->rect.Right <= right && op->rect.Top >= top && op->rect.Top < bottom)
            out << op;
    return out;
}

QStringList textsOf(const QList<const KsmDrawOp*>& ops) {
    QStringList out;
    for (const KsmDrawOp* op : ops) out << op->text;
    return out;
}

// The running-score strips of a page: for each "Sets" label, the labels of
// its cells and the cells' contents, left to right.
struct Strip {
    QStringList labels;
    QStringList cells;
    int top = 0;
};
QList<Strip> stripsOf(const KsmRecordedPages& rec, int page) {
    QList<Strip> out;
    for (const KsmDrawOp* sets : rec.ops(page, KsmDrawOp::Text)) {
        if (sets->text != QLatin1String("Sets")) continue;
        Strip s;
        const int cw = sets->rect.Width();
        const int right = sets->rect.Right;
        const int left = right - 9 * cw;
        QList<int> cellLefts;
        for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Text)) {
            if (op->rect.Width() != cw || op->rect.Left < left || op->rect.Right > right) continue;
            if (op->rect.Top != sets->rect.Top) continue;
            s.labels << op->text;
            cellLefts << op->rect.Left;
        }
        // An empty cell draws nothing.
        for (const int x : cellLefts) {
            QString text;
            for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Text))
                if (op->rect.Left == x && op->rect.Width() == cw && op->rect.Top == sets->rect.Bottom) text = op->text;
            s.cells << text;
        }
        s.top = sets->rect.Bottom;
        out << s;
    }
    return out;
}

// The left side wins the odd games.
bool oddGames(int g) { return g % 2 == 1; }

} // namespace

class BdoPagesTest : public BdoSheetTest {
protected:
    // The sheet of a match through layout 3 of the saved-match print.
    void printSheet(int matchId) {
        ASSERT_TRUE(PrintMatchSheets(matchId, QStringLiteral("Kent v Essex 2024"), QStringLiteral("Final"),
                                     mslBdoStyle, printer));
        ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
    }
    // The legs of a match as the sheet reads them.
    static QVector<TStreamRec> legsOf(int matchId) { return ReadMatchSheetLegs(matchId, mslBdoStyle); }

    // A one-game fixture of best of 3 legs (both legs to Essex) whose Kent
    // player scores 23.5 a dart: leg 1 Essex checks out 120 in 6 visits
    // (Kent opens), leg 2 Essex checks out 40 in 7 visits (Essex opens).
    int playAverageFixture() {
        const int h = addSide(QStringLiteral("Kent"), QStringLiteral("Hal"), 1);
        const int a = addSide(QStringLiteral("Essex"), QStringLiteral("Abe"), 1);
        KsmMatchPlay m(countySetup(h, a, 1, 3));
        const QList<int> kent{70, 70, 70, 70, 70, 73};
        EXPECT_TRUE(m.LeftOpens());
        EXPECT_TRUE(m.PlayLeg({kent, {81, 81, 81, 81, 57, 120}}));
        EXPECT_FALSE(m.LeftOpens());
        EXPECT_TRUE(m.PlayLeg({kent, {80, 80, 80, 80, 80, 61, 40}}));
        EXPECT_TRUE(m.MatchOver());
        return m.MatchId();
    }
};

// Twelve games: six blocks a page on two pages, the totals page third.
TEST_F(BdoPagesTest, TwelveGamesPrintSixBlocksAPageAndTheTotalsPageThird) {
    const int id = playFixture(12, oddGames);
    printSheet(id);
    ASSERT_EQ(printer.pages(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(printer.page(p).metrics.Orientation, kLandscape) << "page " << p;
    // The printer is turned back.
    EXPECT_EQ(printer.orientation(), kPortrait);
    EXPECT_EQ(printer.jobTitle(), QStringLiteral("KentEssex"));

    // The match numbers (14 pt bold), once per card.
    for (int p = 0; p < 2; ++p) {
        QStringList numbers;
        for (const KsmDrawOp* op : printer.ops(p, KsmDrawOp::Text))
            if (op->font.PointSize == 14 && op->font.Bold) numbers << op->text;
        QStringList expected;
        for (int m = 6 * p + 1; m <= 6 * p + 6; ++m) expected << QString::number(m) << QString::number(m);
        EXPECT_EQ(numbers, expected) << "page " << p;
    }

    // Below game 6: games 1-6, Kent (left) won 1, 3, 5; below game 12:
    // games 7-12 and the games won in the whole fixture.
    const QList<Strip> first = stripsOf(printer, 0);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].labels, (QStringList{"1", "2", "3", "4", "5", "6", "Sets"}));
    EXPECT_EQ(first[0].cells, (QStringList{"X", "", "X", "", "X", "", "3"}));
    EXPECT_EQ(first[1].cells, (QStringList{"", "X", "", "X", "", "X", "3"}));
    const QList<Strip> second = stripsOf(printer, 1);
    ASSERT_EQ(second.size(), 2);
    EXPECT_EQ(second[0].labels, (QStringList{"7", "8", "9", "10", "11", "12", "Sets"}));
    EXPECT_EQ(second[0].cells, (QStringList{"X", "", "X", "", "X", "", "6"}));
    EXPECT_EQ(second[1].cells, (QStringList{"", "X", "", "X", "", "X", "6"}));
    EXPECT_TRUE(stripsOf(printer, 2).isEmpty());

    // The OP line only below game 12, one per card.
    int opLines[3] = {0, 0, 0};
    for (int p = 0; p < 3; ++p)
        for (const QString& t : printer.texts(p))
            if (t.startsWith(QLatin1String(" OP: "))) ++opLines[p];
    EXPECT_EQ(opLines[0], 0);
    EXPECT_EQ(opLines[1], 2);
    EXPECT_EQ(opLines[2], 0);

    // Page 3 is numbered 3 in its header and its footer.
    const QStringList last = printer.texts(2);
    EXPECT_TRUE(last.filter(QRegularExpression(QStringLiteral(" - page 3$"))).size() == 1) << last.join(" | ").toStdString();
    EXPECT_TRUE(last.filter(QRegularExpression(QStringLiteral("^Page 3 - "))).size() == 1) << last.join(" | ").toStdString();
    // Its tables: both teams' players and totals.
    EXPECT_EQ(printer.findAll(QStringLiteral("TOTALS")).size(), 2);
    EXPECT_EQ(printer.pageOf(QStringLiteral("TOTALS")), 2);
}

TEST_F(BdoPagesTest, SixGamesHaveOneRunningScoreWithTheOpLine) {
    const int id = playFixture(6, [](int g) { return g <= 4; });
    printSheet(id);
    ASSERT_EQ(printer.pages(), 2);
    const QList<Strip> strips = stripsOf(printer, 0);
    ASSERT_EQ(strips.size(), 2);
    EXPECT_EQ(strips[0].labels, (QStringList{"1", "2", "3", "4", "5", "6", "Sets"}));
    EXPECT_EQ(strips[0].cells, (QStringList{"X", "X", "X", "X", "", "", "4"}));
    EXPECT_EQ(strips[1].cells, (QStringList{"", "", "", "", "X", "X", "2"}));
    const QList<const KsmDrawOp*> op = printer.findAll(QStringLiteral(" OP: "));
    ASSERT_EQ(op.size(), 2);
    // The best average of the games each side won, with its team's name.
    EXPECT_TRUE(op[0]->text.startsWith(QStringLiteral(" OP:  Kent - Hal Kent"))) << op[0]->text.toStdString();
    EXPECT_TRUE(op[1]->text.startsWith(QStringLiteral(" OP:  Essex - Abe Essex"))) << op[1]->text.toStdString();
    // Without venue and attendance the tables start 12 + 10.4 mm below
    // the first block's place.
    const int start = S(14) + S(3) - 150;
    const KsmDrawOp* player = printer.find(QStringLiteral("PLAYER"), 1);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->rect.Top, start + S(12) + S(10.4));
    EXPECT_EQ(printer.find(QStringLiteral("VENUE:\nHALL"), 1), nullptr);
}

// Winners of a side tie for the best average: the OP line of the card
// names every one of them with the figure, smaller and on two lines of its
// box when one line is too short, never cut; the lines keep to the box,
// and the left card's box ends before the right card begins.
TEST_F(BdoPagesTest, TiedBestAveragesAreAllOnTheOpLineInsideItsBox) {
    struct Case {
        int games;
        std::function<bool(int)> leftWins;
        int tied;  // the left side's winners, every one with the same average
    };
    const Case cases[] = {{5, [](int g) { return g <= 3; }, 3}, {12, oddGames, 6}};
    const auto metrics = KsmRealTextMetrics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        printer.clearPages();
        const int id = playFixture(c.games, c.leftWins, QStringLiteral("Kent County Darts Association"),
                                   QStringLiteral("Essex County Darts Association"));
        printSheet(id);
        const QList<const KsmDrawOp*> op = printer.findAll(QStringLiteral(" OP: "));
        ASSERT_GE(op.size(), 1);
        const KsmDrawOp* left = op[0];
        SCOPED_TRACE(left->text.toStdString());
        EXPECT_TRUE(left->text.startsWith(QStringLiteral(" OP:  Kent County Darts Association - Hal ")));
        const QStringList lines = left->text.split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), 2);
        for (const QString& line : lines)
            EXPECT_LE(metrics->textWidth(left->font, left->font.pixelSize(600), line), left->rect.Width());
        EXPECT_LE(int(lines.size()) * metrics->lineHeight(left->font, left->font.pixelSize(600)), left->rect.Height());
        // Every tied player, each with the figure; nothing cut.
        static const QRegularExpression named(QStringLiteral("Hal Kent County Darts Association \\d+ \\d+\\.\\d\\d \\*"));
        int players = 0;
        for (auto it = named.globalMatch(left->text); it.hasNext(); it.next()) ++players;
        EXPECT_EQ(players, c.tied);
        EXPECT_FALSE(left->text.contains(QChar(0x2026)));
        if (op.size() > 1) {
            EXPECT_LT(op[0]->rect.Right, op[1]->rect.Left);
        }
    }
}

TEST_F(BdoPagesTest, TheVenueAndAttendanceHeadTheTotalsPage) {
    const int id = playFixture(1, oddGames);
    TKsmAttendance att;
    att.FDay1 = 120;
    att.FDay2 = 80;
    att.FVenue = QStringLiteral("Town Hall");
    SaveAttendance(att);
    printSheet(id);
    ASSERT_EQ(printer.pages(), 2);
    const KsmDrawOp* venue = printer.find(QStringLiteral("VENUE:\nTown Hall"), 1);
    ASSERT_NE(venue, nullptr);
    EXPECT_EQ(venue->font.PointSize, 12);
    EXPECT_TRUE(venue->font.Bold);
    const KsmDrawOp* line = printer.find(QStringLiteral("Attendance - Saturday: 120  Sunday: 80  Total: 200"), 1);
    ASSERT_NE(line, nullptr);
    const KsmDrawOp* player = printer.find(QStringLiteral("PLAYER"), 1);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->rect.Top, line->rect.Bottom + S(5) + S(10.4));
}

// The cards of a played game: the visits, the closing cells in the style
// of the leg's last visit, the ton sum, the average and the leg numbers.
TEST_F(BdoPagesTest, TheCardsShowEachLegInTheStyleOfItsLastVisit) {
    setSetting("Average", "Average3", true);
    const int id = playAverageFixture();
    printSheet(id);
    const KsmDrawOp* os = printer.find(QStringLiteral("O/S"), 0);
    ASSERT_NE(os, nullptr);
    const int cw = os->rect.Width();
    // The right card's columns: its "O/S" label is the second.
    const KsmDrawOp* rightOs = nullptr;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->text == QLatin1String("O/S") && op != os) rightOs = op;
    ASSERT_NE(rightOs, nullptr);
    const int cardTop = rightOs->rect.Bottom;
    ASSERT_EQ(cardTop, S(14) + S(3) - 150);
    const int rightCard = rightOs->rect.Left - 19 * cw;
    // A block is a sixth of the landscape page less 54 mm; a leg row a seventh of it.
    const int rh = (4961 - S(20) - S(34)) / 6 / 7;

    auto row = [&](int leg) {
        return textsIn(printer, 0, rightCard + 7 * cw, rightCard + 24 * cw, cardTop + (leg - 1) * rh,
                       cardTop + leg * rh);
    };
    // Leg 1: won with a 120 checkout in 18 darts: the closing cells red.
    const QList<const KsmDrawOp*> leg1 = row(1);
    EXPECT_EQ(textsOf(leg1), (QStringList{"81", "81", "81", "81", "57", "120", "3", "18", "120", "1"}));
    for (const KsmDrawOp* op : leg1.mid(5))
        EXPECT_EQ(op->font.Color, QColor(255, 0, 0)) << op->text.toStdString();
    for (const KsmDrawOp* op : leg1.mid(0, 5)) EXPECT_EQ(op->font.Color, QColor(Qt::black));
    // Leg 2: won with 40 in 21 darts: black, no tons.
    const QList<const KsmDrawOp*> leg2 = row(2);
    EXPECT_EQ(textsOf(leg2), (QStringList{"80", "80", "80", "80", "80", "61", "40", "3", "21", "40"}));
    for (const KsmDrawOp* op : leg2) EXPECT_EQ(op->font.Color, QColor(Qt::black)) << op->text.toStdString();
    // The left card's legs lost: SL, no O/S or GS.
    const int leftCard = os->rect.Left - 19 * cw;
    const QList<const KsmDrawOp*> lost =
        textsIn(printer, 0, leftCard + 19 * cw, leftCard + 24 * cw, cardTop, cardTop + rh);
    EXPECT_EQ(textsOf(lost), (QStringList{"18", "78"}));

    // The ton sum of the right card: 1.20 in bold red.
    const KsmDrawOp* tonSum = printer.find(QStringLiteral("1.20"), 0);
    ASSERT_NE(tonSum, nullptr);
    EXPECT_EQ(tonSum->rect.Left, rightCard + qRound(2.1 * cw));
    EXPECT_TRUE(tonSum->font.Bold);
    EXPECT_EQ(tonSum->font.Color, QColor(255, 0, 0));

    // Kent's 23.5 a dart, three-dart: "70", the round mark, "50".
    const QList<const KsmDrawOp*> ave = textsIn(printer, 0, leftCard + cw, leftCard + 2 * cw, cardTop, cardTop + 7 * rh);
    EXPECT_EQ(textsOf(ave), (QStringList{"70", "50"}));
    EXPECT_EQ(ave[0]->font.PointSize, 12);
    int marksInAve = 0;
    for (const KsmDrawOp* e : printer.ops(0, KsmDrawOp::Ellipse))
        if (e->rect.Left >= leftCard + cw && e->rect.Right <= leftCard + 2 * cw) ++marksInAve;
    EXPECT_EQ(marksInAve, 1);

    // The leg numbers: only the first is bold on the printed card.
    const QList<const KsmDrawOp*> legs = textsIn(printer, 0, leftCard + 6 * cw, leftCard + 7 * cw, cardTop, cardTop + 7 * rh);
    ASSERT_EQ(textsOf(legs), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(legs[i]->font.Bold, i == 0) << "leg " << i + 1;

    // The name and the team's short name, upper case, word by word.
    EXPECT_NE(printer.find(QStringLiteral("HAL\nKENT\n1\nKEN"), 0), nullptr);
}

// A leg of 15 visits shows its first 12 while DU and SL are the leg's own.
TEST_F(BdoPagesTest, ALongLegShowsTwelveVisitsAndItsFinalFigures) {
    const int id = playFixture(1, oddGames);
    QVector<TStreamRec> legs = legsOf(id);
    ASSERT_EQ(legs.size(), 2);
    legs[1].GridText = gridOf(repeat(26, 14) + QList<int>{27});  // 110 left
    legs[1].DartsUsed = 45;
    TDartsReport report(&printer);
    report.PrintBdoStyleSheet(id, legs, QStringLiteral("Long"));
    const KsmDrawOp* du = nullptr;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->text == QLatin1String("DU")) du = op;  // the right card's
    ASSERT_NE(du, nullptr);
    const int cw = du->rect.Width();
    const int rightCard = du->rect.Left - 20 * cw;
    const QList<const KsmDrawOp*> row =
        textsIn(printer, 0, rightCard + 7 * cw, rightCard + 24 * cw, du->rect.Bottom, du->rect.Bottom + 40);
    const QStringList expected = QStringList(12, QStringLiteral("26")) + QStringList{"45", "110"};
    EXPECT_EQ(textsOf(row), expected);
}

TEST_F(BdoPagesTest, AFailedJobStillTurnsThePrinterBack) {
    const int id = playFixture(1, oddGames);
    ExecSql(SharedDb(), QStringLiteral("DROP TABLE Attendance"));
    TDartsReport report(&printer);
    EXPECT_ANY_THROW(report.PrintBdoStyleSheet(id, legsOf(id), QStringLiteral("Broken")));
    EXPECT_EQ(printer.state(), KsmRecordingDevice::Aborted);
    EXPECT_EQ(printer.orientation(), kPortrait);
}

// ---- the preview ---------------------------------------------------------------------------------

class BdoPreviewTest : public BdoPagesTest {
protected:
    // The preview window's set-up of this page: A4 landscape at 96 ppi,
    // margins 10 mm left and right, 6 mm top and bottom.
    void preview(int matchId, const QVector<TStreamRec>& legs) {
        pages.setOrientation(kLandscape);
        pages.setMarginsMm(10, 6, 10, 6);
        TKsmCanvas canvas;
        canvas.AttachPreview(&pages);
        canvas.DrawBdoStyleSheet(matchId, legs, QStringLiteral("KentEssex"));
    }
    KsmPreviewPages pages;
};

// The preview has the printed pages: six blocks a page.
TEST_F(BdoPreviewTest, ThePreviewDrawsTheSheetInItsOwnSizesAndColours) {
    const int id = playFixture(12, oddGames);
    QVector<TStreamRec> legs = legsOf(id);
    // Game 1's Kent leg with a 180, a 170 and a 140 among its visits.
    legs[0].GridText = gridOf({180, 170, 140, 11});
    preview(id, legs);
    ASSERT_EQ(pages.pages(), 3);
    EXPECT_EQ(pages.Title, QStringLiteral("KentEssex"));
    EXPECT_EQ(pages.page(0).metrics.Orientation, kLandscape);
    QStringList firstPage;
    for (const KsmDrawOp* op : pages.ops(0, KsmDrawOp::Text))
        if (op->font.PointSize == 14 && op->font.Bold) firstPage << op->text;
    EXPECT_EQ(firstPage, (QStringList{"1", "1", "2", "2", "3", "3", "4", "4", "5", "5", "6", "6"}));

    const KsmDrawOp* v180 = pages.find(QStringLiteral("180"), 0);
    const KsmDrawOp* v170 = pages.find(QStringLiteral("170"), 0);
    const KsmDrawOp* v140 = pages.find(QStringLiteral("140"), 0);
    ASSERT_TRUE(v180 && v170 && v140);
    EXPECT_EQ(v180->font.Color, QColor(0, 128, 0));
    EXPECT_EQ(v170->font.Color, QColor(0, 128, 0));
    EXPECT_EQ(v140->font.Color, QColor(255, 0, 0));
    EXPECT_TRUE(v140->font.Bold);
    EXPECT_TRUE(v180->font.Bold);

    // The labels end half a millimetre inside the card; leg numbers are regular.
    const KsmDrawOp* leg = pages.find(QStringLiteral("LEG"), 0);
    ASSERT_NE(leg, nullptr);
    const int cardTop = leg->rect.Bottom - PreviewMm(96, 0.5);
    EXPECT_EQ(cardTop, PreviewMm(96, 14) + PreviewMm(96, 3));
    const int cw = leg->rect.Width();
    const int block = (pages.pageHeight() - PreviewMm(96, 20) - PreviewMm(96, 34)) / 6;
    const int card = block - PreviewMm(96, 0.8);
    const int rh = qRound(card / 7.0);
    const QList<const KsmDrawOp*> numbers =
        textsIn(pages, 0, leg->rect.Left, leg->rect.Left + cw, cardTop, cardTop + card);
    ASSERT_EQ(numbers.size(), 7);
    for (const KsmDrawOp* op : numbers) EXPECT_FALSE(op->font.Bold) << op->text.toStdString();

    // Game 6's running score lies 30 pixels + 7 rows below its cards' top,
    // above the footer.
    const QList<Strip> strips = stripsOf(pages, 0);
    ASSERT_EQ(strips.size(), 2);
    EXPECT_EQ(strips[0].labels, (QStringList{"1", "2", "3", "4", "5", "6", "Sets"}));
    const int sixth = cardTop + 5 * (card + PreviewMm(96, 3));
    EXPECT_EQ(strips[0].top, sixth + 30 + 7 * rh);
    const int footerTop = pages.pageHeight() - PreviewMm(96, 4) - pages.MarginBottom;
    const QList<const KsmDrawOp*> op = pages.findAll(QStringLiteral(" OP: "));
    ASSERT_EQ(op.size(), 2);
    EXPECT_LT(op[0]->rect.Bottom, footerTop);

    // The last footer has its rules, the others none.
    auto rules = [&](int page) {
        int n = 0;
        for (const KsmDrawOp* l : pages.lines(page))
            if (l->isHorizontal() && l->from.x() == pages.MarginLeft &&
                (l->from.y() == footerTop || l->from.y() == footerTop + PreviewMm(96, 4)))
                ++n;
        return n;
    };
    EXPECT_EQ(rules(2), 2);
    EXPECT_EQ(rules(0), 0);
}

TEST_F(BdoPreviewTest, NothingIsDrawnWithoutAStore) {
    const int id = playFixture(1, oddGames);
    TKsmCanvas canvas;
    canvas.DrawBdoStyleSheet(id, legsOf(id), QStringLiteral("x"));
    EXPECT_EQ(pages.pages(), 0);
}

// ---- a PDF file -----------------------------------------------------------------------------------

TEST_F(BdoPagesTest, TwelveGamesAsAPdfFileAreThreeLandscapePages) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo is not installed";
    const int id = playFixture(12, oddGames);
    const QString file = tempPath(QStringLiteral("sheet.pdf"));
    KsmPdfDevice pdf(file, QPageSize::A4, 300);
    ASSERT_TRUE(PrintMatchSheets(id, QStringLiteral("Kent v Essex"), QString(), mslBdoStyle, pdf));
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                        QStringLiteral("9"), file});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+3$"), QRegularExpression::MultilineOption)))
        << info.toStdString();
    const QRegularExpression size(QStringLiteral("^Page\\s+\\d+ size:\\s*([\\d.]+) x ([\\d.]+)"),
                                  QRegularExpression::MultilineOption);
    int landscape = 0;
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).toDouble() > m.captured(2).toDouble()) ++landscape;
    }
    EXPECT_EQ(landscape, 3) << info.toStdString();
}

// A game of more than seven legs shows its first seven; a game past the
// entries' players has a card without name, team or average.
// A Super League match of long names: every name keeps to its PLAYER
// columns, its team table cell and its heading, on the cards and the
// totals page alike.
TEST_F(BdoPagesTest, LongNamesKeepToTheirOwnPlaces) {
    const KsmPlayedMatch m = PlayLongNamedSides(KsmLongSides::SuperLeague);
    ASSERT_TRUE(PrintMatchSheets(m.MatchId, m.Title, QStringLiteral("Final"), mslBdoStyle, printer));
    ASSERT_GE(printer.pages(), 2);
    const auto isName = [](const QString& text) {
        for (const char* part : {"Schwarzenegger", "Lindqvist", "Brontë", "Königsberg"})
            if (text.contains(QString::fromUtf8(part), Qt::CaseInsensitive)) return true;
        return false;
    };
    for (int page = 0; page < printer.pages(); ++page) {
        const QStringList wrong = TextsOutOfPlace(printer, page, isName);
        EXPECT_TRUE(wrong.isEmpty()) << "page " << page << ":\n" << wrong.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(BdoPagesTest, ExtraLegsAndGamesPastThePlayersKeepTheirFrames) {
    const int id = playFixture(1, oddGames);
    const QVector<TStreamRec> played = legsOf(id);
    ASSERT_EQ(played.size(), 2);
    QVector<TStreamRec> legs;
    for (int leg = 0; leg < 8; ++leg) legs << played[0] << played[1];
    // Game 2 between players the entries do not have.
    TStreamRec left = played[0], right = played[1];
    left.PlayerId = 9001;
    right.PlayerId = 9002;
    legs << left << right;
    TDartsReport report(&printer);
    report.PrintBdoStyleSheet(id, legs, QStringLiteral("Extra"));
    ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);

    const KsmDrawOp* os = printer.find(QStringLiteral("O/S"), 0);
    ASSERT_NE(os, nullptr);
    const int cw = os->rect.Width();
    const int leftCard = os->rect.Left - 19 * cw;
    const int cardTop = os->rect.Bottom;
    const int rh = (4961 - S(20) - S(34)) / 6 / 7;
    // Seven rows of DU: the eighth leg is not shown (the block below starts lower).
    const QList<const KsmDrawOp*> du = textsIn(printer, 0, leftCard + 20 * cw, leftCard + 21 * cw, cardTop, cardTop + 7 * rh);
    EXPECT_EQ(du.size(), 7);

    // Game 2: its number and its leg, but no name and no average.
    QStringList numbers;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->font.PointSize == 14 && op->font.Bold) numbers << op->text;
    EXPECT_EQ(numbers, (QStringList{"1", "1", "2", "2"}));
    int names = 0;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::WrappedText))
        if (op->text.startsWith(QLatin1String("HAL")) || op->text.startsWith(QLatin1String("ABE"))) ++names;
    EXPECT_EQ(names, 2);
    // Game 1 only: both average marks and the right card's throw-first mark.
    EXPECT_EQ(printer.ops(0, KsmDrawOp::Ellipse).size(), 3);
}
