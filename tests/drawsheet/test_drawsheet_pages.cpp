// The draw sheet pages on the recording printer, the preview and a PDF file.
#include "DrawSheetFixture.h"

#include "reports/KsmPaintedDevice.h"
#include "reports/KsmPreviewPages.h"
#include "reports/reports_DrawSheet.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Prints draw sheets to a recording printer, a preview and a PDF, then searches the recorded lines
// and texts for exact coordinates, captions and match numbers. A test fills a sheet through the
// fixture, adjusts single match boxes, prints, and reads the pages back by zero-based page index.
// A page range of 0, 0 prints the whole sheet. The helpers here return null or false when nothing
// matches, so a found operation is asserted before its fields are read. Line ends may come in
// either order, which keeps the checks independent of the drawing direction.
const KsmDrawOp* FindLine(const KsmRecordedPages& rec, int page, QPoint from, QPoint to) {
    for (const KsmDrawOp* op : rec.lines(page))
        if ((op->from == from && op->to == to) || (op->from == to && op->to == from)) return op;
    return nullptr;
}

// A box counts as present when its four edges were each recorded as one full line between the
// corners. An edge drawn in two pieces, or one dot off, makes this false.
bool HasBox(const KsmRecordedPages& rec, int page, int l, int t, int r, int b) {
    return FindLine(rec, page, {l, t}, {r, t}) && FindLine(rec, page, {l, b}, {r, b}) &&
           FindLine(rec, page, {l, t}, {l, b}) && FindLine(rec, page, {r, t}, {r, b});
}

// Returns the first match in drawing order, or null. Used for captions whose text goes on after
// the round's name.
const KsmDrawOp* StartingWith(const KsmRecordedPages& rec, int page, const QString& start) {
    for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Text))
        if (op->text.startsWith(start)) return op;
    return nullptr;
}

// Both ends are included, so Range(1, 7) has seven numbers; a range with from above to is empty.
QList<int> Range(int from, int to) {
    QList<int> out;
    for (int i = from; i <= to; ++i) out << i;
    return out;
}

// Works on its own copy, so the caller's list keeps the drawing order.
QList<int> Sorted(QList<int> l) {
    std::sort(l.begin(), l.end());
    return l;
}

} // namespace

TEST_F(DrawSheetTest, DrawOfEightIsOneBracketOfThreeColumns) {
    auto sheet = Sheet(dr8);
    KsmRecordingDevice printer;
    auto report = Report(printer);
    report->PrintDrawSheet(*sheet, 1, false, 0, 0);

    ASSERT_EQ(printer.pages(), 1);
    EXPECT_EQ(printer.page(0).metrics.Orientation, kLandscape);
    EXPECT_EQ(printer.orientation(), kPortrait);  // turned back afterwards
    // Compared unsorted: the four first-round boxes are drawn first, then 5 and 6, then the final
    // 7.
    EXPECT_EQ(MatchNumbers(printer, 0), Range(1, 7));
    EXPECT_EQ(Title(printer, 0), "");
    EXPECT_EQ(PageLine(printer, 0), "Page 1");
    ASSERT_TRUE(printer.find("CHAMPION"));

    // Content 511 .. 4157: B 170, Bw 2113, columns at 4517, 2315 and 113.
    EXPECT_TRUE(HasBox(printer, 0, 4517, 2334 - 85, 4517 + 2113, 2334 - 85 + 170));  // the final
    // The content is 4157 - 511 = 3646 dots high, so four boxes lie about 911 apart, the first
    // centred half of that below the top: 511 + 455 = 966.
    for (int y : {966, 1877, 2788, 3699}) EXPECT_TRUE(HasBox(printer, 0, 113, y - 85, 113 + 2113, y + 85)) << y;
    // A semi-final sits midway between its two quarter-finals: (966 + 1877) / 2 is about 1422.
    for (int y : {1422, 3245}) EXPECT_TRUE(HasBox(printer, 0, 2315, y - 85, 2315 + 2113, y + 85)) << y;
    // The winner's frame ends at the content's bottom, 2 mm above the box height.
    EXPECT_TRUE(HasBox(printer, 0, 4517, 4157 - 170 - 47, 4517 + 2113, 4157));
    // The caption's bottom, 4157 - 170 = 3987, is where the winner's name cell starts; its left
    // edge is set in 4 dots from the frame.
    EXPECT_EQ(printer.find("CHAMPION")->rect, KsmRect(4521, 4157 - 340, 4521 + 2113, 4157 - 170));

    const KsmDrawOp* final = StartingWith(printer, 0, "Final");
    const KsmDrawOp* quarter = StartingWith(printer, 0, "Quarter-finals");
    ASSERT_TRUE(final && quarter);
    EXPECT_EQ(final->rect.Left, 4517 + 4);
    EXPECT_EQ(final->rect.Bottom, 2334 - 85);
    EXPECT_EQ(quarter->rect.Left, 113 + 4);
    EXPECT_TRUE(final->font.Bold);

    // Connectors: from the first box right by X = 89, then down Hh / 4 to the next round's centre.
    EXPECT_TRUE(FindLine(printer, 0, {2226, 966}, {2315, 966}));
    // Whole-number division makes the two halves meet at 1421 from above and 1422 from below, so a
    // change in rounding shows up here.
    EXPECT_TRUE(FindLine(printer, 0, {2315, 966}, {2315, 966 + 455}));
    EXPECT_TRUE(FindLine(printer, 0, {2315, 1877}, {2315, 1877 - 455}));
}

TEST_F(DrawSheetTest, SixtyFourInTwoGroupsPrintsTwoGroupPagesAndTheFinals) {
    auto sheet = Sheet(dr64, 2, 2);
    KsmRecordingDevice printer;
    auto report = Report(printer);
    report->PrintGroupDrawSheet(*sheet, 2, 16, false, 0, 0);

    ASSERT_EQ(printer.pages(), 3);
    const QList<int> p1 = MatchNumbers(printer, 0), p2 = MatchNumbers(printer, 1);
    EXPECT_EQ(p1.mid(0, 16), Range(1, 16));
    // A group page holds 16 + 8 + 4 + 2 + 1 matches, ending in the semi-final that its group
    // feeds: 61 for group 1 and 62 for group 2.
    EXPECT_EQ(p1.last(), 61);
    EXPECT_EQ(p2.mid(0, 16), Range(17, 32));
    EXPECT_EQ(p2.last(), 62);
    // The finals page starts again at the last 16, so matches 49 to 62 are printed on a group page
    // and here as well. Sorting leaves the drawing order out of the check.
    EXPECT_EQ(Sorted(MatchNumbers(printer, 2)), Range(49, 63));
    EXPECT_EQ(Title(printer, 0), "GROUP 1 SESSION 1");
    EXPECT_EQ(Title(printer, 1), "GROUP 2 SESSION 2");
    EXPECT_EQ(Title(printer, 2), "FINALS");
    EXPECT_TRUE(printer.find("GROUP 1 WINNER", 0));
    EXPECT_TRUE(printer.find("CHAMPION", 2));
    EXPECT_EQ(PageLine(printer, 2), "Page 3");
}

TEST_F(DrawSheetTest, GroupsOfSixtyFourSpanTwoPagesAndRangesKeepTheirNumbers) {
    auto sheet = Sheet(dr128, 2);
    {
        KsmRecordingDevice printer;
        Report(printer)->PrintGroupDrawSheet(*sheet, 2, 16, true, 0, 0);
        ASSERT_EQ(printer.pages(), 5);
        QStringList titles;
        for (int p = 0; p < 5; ++p) titles << Title(printer, p);
        // Each group has 64 places and a page takes 32, so a group is split into halves A and B.
        // The space at the end stays in the title when no session follows it.
        EXPECT_EQ(titles, QStringList({"GROUP 1-A ", "GROUP 1-B ", "GROUP 2-A ", "GROUP 2-B ", "FINALS"}));
        EXPECT_TRUE(printer.find("GROUP 2-B WINNER", 3));
        // The printer aligns this caption to the right, while the preview centres it.
        EXPECT_EQ(printer.find("GROUP 2-B WINNER", 3)->align, kAlignRight);
    }
    {
        KsmRecordingDevice printer;
        Report(printer)->PrintGroupDrawSheet(*sheet, 2, 16, true, 3, 4);
        ASSERT_EQ(printer.pages(), 2);
        EXPECT_EQ(Title(printer, 0), "GROUP 2-A ");
        EXPECT_EQ(Title(printer, 1), "GROUP 2-B ");
        EXPECT_EQ(PageLine(printer, 0), "Page 3");
        EXPECT_EQ(PageLine(printer, 1), "Page 4");
        // Two pages of 16 first-round matches come before page 3, so its numbers start at 2 * 16 +
        // 1 = 33 even though they are not printed in this run.
        EXPECT_EQ(MatchNumbers(printer, 0).first(), 33);
    }
    {
        KsmRecordingDevice printer;
        Report(printer)->PrintGroupDrawSheet(*sheet, 2, 16, true, 2, 2);
        ASSERT_EQ(printer.pages(), 1);
        EXPECT_EQ(PageLine(printer, 0), "Page 2");
        EXPECT_EQ(Title(printer, 0), "GROUP 1-B ");
    }
}

TEST_F(DrawSheetTest, LargeDrawsTitleTheirGroupsAndSessions) {
    {
        // Groups of 1024 / 64 = 16 places go two to a page, which gives 32 group pages and the
        // finals.
        auto sheet = Sheet(dr1024, 64);
        KsmRecordingDevice printer;
        Report(printer)->PrintDrawSheet(*sheet, 64, true, 0, 0);
        ASSERT_EQ(printer.pages(), 33);
        for (int p = 1; p <= 32; ++p)
            EXPECT_EQ(Title(printer, p - 1), QStringLiteral("GROUP %1-%2 ").arg(2 * p - 1).arg(2 * p));
        EXPECT_EQ(Title(printer, 32), "FINALS");
    }
    {
        // Groups of 32 places take a page each: 64 pages, two of group finals and one of finals
        // make 67.
        auto sheet = Sheet(dr2048, 64, 4);
        KsmRecordingDevice printer;
        Report(printer)->PrintDrawSheet(*sheet, 64, false, 0, 0);
        ASSERT_EQ(printer.pages(), 67);
        // Four sessions share 64 groups, 16 each, so pages 1 to 16 belong to session 1 and pages
        // 49 to 64 to session 4.
        for (int p = 1; p <= 16; ++p) EXPECT_TRUE(Title(printer, p - 1).endsWith("SESSION 1")) << p;
        for (int p = 49; p <= 64; ++p) EXPECT_TRUE(Title(printer, p - 1).endsWith("SESSION 4")) << p;
        EXPECT_EQ(Title(printer, 64), "GROUP FINALS 1");
        EXPECT_EQ(Title(printer, 65), "GROUP FINALS 2");
        EXPECT_TRUE(printer.find("FINALIST 2", 65));
        // The last page covers the final 32 places, 31 matches ending with the final, 2047.
        EXPECT_EQ(Sorted(MatchNumbers(printer, 66)), Range(2017, 2047));
    }
}

TEST_F(DrawSheetTest, BoxesShowOnlyWhatWasSet) {
    auto sheet = Sheet(dr8);
    TDrawLabel& first = sheet->GetMatchLabel(0);
    first.SetBoard(QStringLiteral("12"));
    first.SetTime(QStringLiteral("10:30"));
    // Legs 9 and 8 and board "12" are outside the match numbers 1 to 7 of this sheet, so finding
    // them in the texts cannot be a match number by mistake.
    first.SetLegs1(9);
    first.SetLegs2(8);
    // A dash, an empty text and the "0" of the untouched boxes all count as no board, which is why
    // "BOARD" is expected once.
    sheet->GetMatchLabel(1).SetBoard(QStringLiteral("-"));
    sheet->GetMatchLabel(2).SetBoard(QString());
    TDrawLabel& final = sheet->GetMatchLabel(6);
    final.SetPlayer1(QStringLiteral("Ann"));
    final.SetPlayer2(QStringLiteral("Bob"));
    final.BestOfLegs = 9;
    final.SetLegs1(4);
    final.SetLegs2(4);
    KsmRecordingDevice printer;
    Report(printer)->PrintDrawSheet(*sheet, 1, false, 0, 0);

    const QStringList texts = printer.texts(0);
    EXPECT_EQ(texts.count("BOARD"), 1);
    EXPECT_EQ(texts.count("12"), 1);
    EXPECT_EQ(texts.count("10:30"), 1);
    EXPECT_EQ(texts.count("00:00"), 0);
    EXPECT_TRUE(texts.contains("9") && texts.contains("8"));
    // The legs divider of the first box (legs cell 2081 .. 2226) and none in the second.
    EXPECT_TRUE(FindLine(printer, 0, {2081, 966}, {2226, 966}));
    EXPECT_FALSE(FindLine(printer, 0, {2081, 1877}, {2226, 1877}));
    // Equal legs in the final: no winner, the caption stays.
    EXPECT_EQ(texts.count("Ann"), 1);
    EXPECT_TRUE(texts.contains("CHAMPION"));

    // The reference still points into the sheet, so the second print sees 5-4. A new printer is
    // used so that the counts start from nothing.
    final.SetLegs1(5);
    KsmRecordingDevice again;
    Report(again)->PrintDrawSheet(*sheet, 1, false, 0, 0);
    // Five legs win a best of 9, so the name appears in the final's box and again in the winner's
    // frame.
    EXPECT_EQ(again.texts(0).count("Ann"), 2);
}

// The champion is printed by the sheet's own rule: a leader of a final still
// played is nobody's champion.
TEST_F(DrawSheetTest, ChampionOnlyOnceTheFinalIsWon) {
    struct Case {
        int bestOfLegs, bestOfSets, legs1, legs2;
        const char* champion;
    };
    // Best of 5 needs 3, so 2-1 leaves the frame empty. With best of 3 sets the scores count sets:
    // 1-0 is not enough but 2-1 wins, although 2 would be too few for a best of 7 legs.
    const Case cases[] = {
        {5, 0, 2, 1, ""},    {5, 0, 3, 1, "Ann"}, {5, 0, 1, 3, "Bob"},
        {5, 0, 0, 0, ""},    {7, 3, 1, 0, ""},    {7, 3, 2, 1, "Ann"},
    };
    for (const Case& c : cases) {
        auto sheet = Sheet(dr8);
        TDrawLabel& final = sheet->GetMatchLabel(6);
        final.SetPlayer1(QStringLiteral("Ann"));
        final.SetPlayer2(QStringLiteral("Bob"));
        final.BestOfLegs = c.bestOfLegs;
        final.BestOfSets = c.bestOfSets;
        final.SetLegs1(c.legs1);
        final.SetLegs2(c.legs2);
        KsmRecordingDevice printer;
        Report(printer)->PrintDrawSheet(*sheet, 1, false, 0, 0);
        const KsmDrawOp* caption = printer.find("CHAMPION");
        ASSERT_TRUE(caption);
        // The winner's cell lies right below its caption.
        QString printed;
        // Finds the cell by position, because the winner's name also stands in the final's own
        // box. The result stays empty if no text starts there.
        for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
            if (op->rect.Top == caption->rect.Bottom && op->rect.Left == caption->rect.Left) printed = op->text;
        EXPECT_EQ(printed, QString::fromLatin1(c.champion))
            << c.legs1 << "-" << c.legs2 << " best of " << c.bestOfLegs << "/" << c.bestOfSets;
    }
}

TEST_F(DrawSheetTest, UpperCaseAndNoTeam) {
    auto sheet = Sheet(dr64, 2);
    sheet->GetMatchLabel(0).SetPlayer1(QStringLiteral("ann smith"));
    sheet->GetMatchLabel(0).SetPlayer2(QStringLiteral("No Team"));
    KsmRecordingDevice printer;
    auto report = Report(printer);
    report->FUpperCase = true;
    // The range 1 to 1 prints just the first group page, which is the page that holds match 1.
    report->PrintDrawSheet(*sheet, 2, false, 1, 1);
    const QStringList texts = printer.texts(0);
    EXPECT_TRUE(texts.contains("ANN SMITH"));
    // The search ignores case, since upper-case printing would otherwise hide a printed "NO TEAM"
    // from it.
    EXPECT_FALSE(texts.join('|').contains("No Team", Qt::CaseInsensitive));
    EXPECT_TRUE(StartingWith(printer, 0, "LAST 64"));
    EXPECT_EQ(Title(printer, 0), "GROUP 1 ");
}

// The user's own size prints at that many points on every printer: a
// name set to 14 is 14 points at 300, 600 and 1200 dots per inch.
TEST_F(DrawSheetTest, OwnFontSizePrintsInPointsOnEveryResolution) {
    auto sheet = Sheet(dr8);
    // Index 4 is the first semi-final, so the same name is drawn in a first-round box and in a
    // later round, and both sizes get checked.
    sheet->GetMatchLabel(4).SetPlayer1(QStringLiteral("Player 1"));  // the semi-final: a winner name
    for (const int dpi : {300, 600, 1200}) {
        KsmRecordingSetup setup = KsmRecordingSetup::testPrinterA4();
        // The resolution has to be set before the device is built from this setup.
        setup.dpiX = setup.dpiY = dpi;
        KsmRecordingDevice printer(setup);
        auto report = Report(printer);
        report->FOwnFontSize = true;
        report->FFontSize = 14;
        report->PrintDrawSheet(*sheet, 1, false, 0, 0);
        const QList<const KsmDrawOp*> names = printer.findAll(QStringLiteral("Player 1"));
        ASSERT_GE(names.size(), 2) << dpi;
        for (const KsmDrawOp* name : names) {
            EXPECT_TRUE(name->font.Bold) << dpi;
            // The point size stays at 14 while the pixel height follows the resolution: 58 at 300,
            // 117 at 600 and 233 at 1200 dots per inch.
            EXPECT_EQ(name->font.PointSize, 14) << dpi;
            // 14 points of the paper: 14/72 of an inch in the device's dots.
            EXPECT_EQ(name->font.PixelHeight, qRound(14.0 * dpi / 72)) << dpi;
        }
    }
}

// Draws through a canvas attached to in-memory preview pages instead of a printer. The canvas is
// given a pointer to the pages, so they are declared first and thus destroyed last. The page setup
// is done in SetUp, after the base class has prepared its environment.
class DrawSheetPreviewTest : public DrawSheetTest {
protected:
    KsmPreviewPages pages;
    TKsmCanvas canvas;
    void SetUp() override {
        DrawSheetTest::SetUp();
        pages.setOrientation(kLandscape);
        pages.setMarginsMm(6, 6, 6, 6);
        canvas.AttachPreview(&pages);
    }
};

TEST_F(DrawSheetPreviewTest, DrawOfEightIsPageOneInPreviewUnits) {
    auto sheet = Sheet(dr8);
    canvas.DrawDrawSheet(*sheet, 1, 16, false, 0, 0);
    ASSERT_EQ(pages.pages(), 1);
    EXPECT_EQ(PageLine(pages, 0), "Page 1");
    // The centre of the final follows from this top: 76 + 330 = 406.
    EXPECT_EQ(canvas.FContentTop, 76);
    // Box height 30, width 348, the final at 752 centred at 406 (Hh 330).
    EXPECT_TRUE(HasBox(pages, 0, 752, 406 - 15, 752 + 348, 406 + 15));
    EXPECT_TRUE(pages.find("CHAMPION"));
    EXPECT_EQ(Title(pages, 0), "");
    const KsmDrawOp* caption = StartingWith(pages, 0, "Final");
    ASSERT_TRUE(caption);
    // The preview sets its captions in by 10 units and leaves them plain, where the printer uses 4
    // dots and bold.
    EXPECT_EQ(caption->rect.Left, 752 + 10);
    EXPECT_EQ(caption->font.PointSize, 8);
    EXPECT_FALSE(caption->font.Bold);
}

TEST_F(DrawSheetPreviewTest, WideNameShrinksBothNamesOfItsBox) {
    auto sheet = Sheet(dr8);
    sheet->GetMatchLabel(0).SetPlayer1(QStringLiteral("Bartholomew Maximilian Featherstonehaugh-Cholmondeley"));
    canvas.DrawDrawSheet(*sheet, 1, 16, false, 0, 0);
    ASSERT_TRUE(pages.find("Player 2") && pages.find("Player 3"));
    // "Player 2" would fit at 8 points but shares the box with the long name, so both drop to 7.
    // "Player 3" in the next box keeps 8.
    EXPECT_EQ(pages.find("Player 2")->font.PointSize, 7);
    EXPECT_EQ(pages.find("Player 3")->font.PointSize, 8);
    // The two name cells of a box are half the box height of 30 apart.
    EXPECT_EQ(pages.find("Player 3")->rect.Top, pages.find("Player 4")->rect.Top - 15);  // no drop
}

TEST_F(DrawSheetPreviewTest, LargestDrawInGroupsOfSixteen) {
    auto sheet = Sheet(dr2048, 128);
    canvas.DrawDrawSheet(*sheet, 128, 8, true, 0, 0);
    // Groups of 2048 / 128 = 16 places give 128 group pages, then two group finals pages and the
    // finals.
    ASSERT_EQ(pages.pages(), 131);
    EXPECT_EQ(Title(pages, 0), "GROUP 1 ");
    EXPECT_TRUE(StartingWith(pages, 0, "Last 256"));
    EXPECT_EQ(Title(pages, 128), "GROUP FINALS 1");
    EXPECT_EQ(Title(pages, 129), "GROUP FINALS 2");
    EXPECT_TRUE(pages.find("FINALIST 1", 128));
    EXPECT_TRUE(pages.find("FINALIST 2", 129));
    EXPECT_EQ(Title(pages, 130), "FINALS");
    EXPECT_TRUE(pages.find("CHAMPION", 130));
    // The group pages end with the last 256, whose matches run to 1920, so the first group finals
    // page goes on at 1921.
    EXPECT_EQ(Sorted(MatchNumbers(pages, 128)).first(), 1921);
    EXPECT_EQ(PageLine(pages, 130), "Page 131");
}

TEST_F(DrawSheetPreviewTest, RangeAndTwoPageGroups) {
    auto sheet = Sheet(dr128, 2);
    canvas.DrawDrawSheet(*sheet, 2, 16, true, 4, 5);
    // Pages 4 and 5 of five are the second half of group 2 and the finals; the recorded pages are
    // still indexed from 0.
    ASSERT_EQ(pages.pages(), 2);
    EXPECT_EQ(Title(pages, 0), "GROUP 2-B ");
    EXPECT_EQ(pages.find("GROUP 2-B WINNER", 0)->align, kAlignCenter);
    EXPECT_EQ(PageLine(pages, 1), "Page 5");
}

// Sets the winner frame's fields directly, without a sheet or a device. The same object is reused,
// so each caption depends on the fields left from the steps before it.
TEST(GroupWinner, DrawsNothingUnboundAndPicksItsCaption) {
    TGroupWinner w;
    w.Draw();  // no drawing methods: nothing happens
    QStringList drawn;
    int boxes = 0;
    w.FOnDrawText = [&](KsmRect, const QString& t, int, bool) {
        drawn << t;
        return 0;
    };
    w.FOnDrawBox = [&](int, int, int, int, int, const QColor&) { ++boxes; };
    w.FFinalsPage = 67;
    w.FNotLargest = false;
    w.FPage = 66;
    w.Draw();
    // No winner was set, so the name is drawn as an empty text, and the caption comes after it.
    EXPECT_EQ(drawn, QStringList({"", "FINALIST 2"}));
    EXPECT_EQ(boxes, 1);
    w.FPage = 67;
    EXPECT_EQ(w.Caption(), "CHAMPION");
    w.FFinalsPage = 33;  // 1024 in 32 groups: no group-finals pages
    w.FPage = 32;
    EXPECT_EQ(w.Caption(), "GROUP 32 WINNER");
    w.FPaired = true;
    w.FUseLetters = true;
    w.FPage = 3;
    // With letters, two pages make up a group: page 3 is the first half of group 2, hence "2-A".
    EXPECT_EQ(w.Caption(), "GROUP 2-A WINNER");
    w.FUseLetters = false;
    // Without letters, a page holds two groups: page 3 has groups 2 * 3 - 1 = 5 and 2 * 3 = 6.
    EXPECT_EQ(w.Caption(), "GROUP 5-6 WINNER");
}

TEST_F(DrawSheetTest, LargestSheetToPdfIsSixtySevenLandscapePages) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo is not installed";
    auto sheet = Sheet(dr2048, 64);
    const QString file = tempPath(QStringLiteral("sheet.pdf"));
    {
        // The device lives in its own block so that it is destroyed, and the file finished, before
        // pdfinfo reads it.
        KsmPdfDevice pdf(file, QPageSize::A4, 300);
        Report(pdf)->PrintDrawSheet(*sheet, 64, false, 0, 0);
    }
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    // Fails if pdfinfo cannot be started or takes longer than 60 seconds.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // The word boundary keeps a count such as 670 from passing as 67.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+67\\b")))) << info.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    // A4 is 297 by 210 mm, or about 841.9 by 595.3 points; the larger value comes first because
    // the page is landscape.
    EXPECT_NEAR(size.captured(1).toDouble(), 841.9, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 595.3, 1.0);
}
