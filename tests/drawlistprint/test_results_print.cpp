// The draw's placings, printed and previewed from the same page code.
#include "DrawListPrintFixture.h"

#include "reports/drtCanvas.h"

#include <QSet>

namespace {

class ResultsPrint : public DrawListPrintTest {
protected:
    // An 8-player singles draw played to the end: A beats H in the final.
    int playedDraw() {
        const int t = tournament(0);
        const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
        QList<int> id;
        for (const char* n : names) id << player(n, n);
        // Round 1: A-B, C-D, E-F, G-H (first named wins).
        for (int m = 0; m < 4; ++m) {
            draw(t, m, true, id[2 * m], 3);
            draw(t, m, false, id[2 * m + 1], 1);
        }
        // Semi-finals: A-C (A wins), E-G (G wins).
        draw(t, 4, true, id[0], 3);
        draw(t, 4, false, id[2], 2);
        draw(t, 5, true, id[4], 1);
        draw(t, 5, false, id[6], 3);
        // Final: A beats G.
        draw(t, 6, true, id[0], 3);
        draw(t, 6, false, id[6], 2);
        return t;
    }
};

} // namespace

TEST_F(ResultsPrint, PlacesInOrder) {
    const int t = playedDraw();
    TDartsReport report(&printer);
    report.PrintDrawResults(t);
    ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
    QStringList body;
    for (const QString& s : printer.texts(0))
        if (s.size() <= 6) body << s;
    ASSERT_GE(body.size(), 12);
    EXPECT_EQ(body.mid(0, 5), (QStringList{"1", "2", "A A", "G G", "3-4"})) << body.join("|").toStdString();
    EXPECT_EQ(QSet<QString>(body.begin() + 5, body.begin() + 7), (QSet<QString>{"C C", "E E"}));
    EXPECT_EQ(body.at(7), "5-8");
    EXPECT_EQ(QSet<QString>(body.begin() + 8, body.begin() + 12), (QSet<QString>{"B B", "D D", "F F", "H H"}));
    // The headings share the row of the first name of their place.
    EXPECT_EQ(printer.find("3-4")->rect.Top, printer.find(body.at(5))->rect.Top);
    EXPECT_EQ(printer.find("2")->rect.Top, printer.find("G G")->rect.Top);
    EXPECT_EQ(printer.find("1")->rect.Top, printer.find("A A")->rect.Top);
}

TEST_F(ResultsPrint, PairsShowJoinedNames) {
    const int t = tournament(1);
    const int p1 = pair(player("Young", "Yan"), player("Cole", "Cy"), "Y/C");
    const int p2 = pair(player("Moss", "Mo"), player("Hill", "Hu"), "M/H");
    draw(t, 0, true, p1, 3);
    draw(t, 0, false, p2, 1);
    TDartsReport report(&printer);
    report.PrintDrawResults(t);
    EXPECT_NE(printer.find("Yan Young-Cy Cole"), nullptr);
    EXPECT_NE(printer.find("Y/C"), nullptr);
    EXPECT_NE(printer.find("Mo Moss-Hu Hill"), nullptr);
}

// A long name stays in its own cell, left of its team: shrunk or cut, never
// printed over the team; a short one is printed whole.
TEST_F(ResultsPrint, LongNamesStopBeforeTheirTeam) {
    const QString longLast = QStringLiteral("Vandenberghe-Oppenheimer-Castellanos");
    const QString longFirst = QStringLiteral("Maximiliano-Alexandre");
    for (const int matchType : {0, 1}) {
        SCOPED_TRACE(matchType);
        printer.clearPages();
        const int club = team(QStringLiteral("Darts & Dragons Club"));
        const int t = tournament(matchType);
        const int a = player(longLast, longFirst, club), b = player(QStringLiteral("Bo"), QStringLiteral("Al"), club);
        // A pair's team column is its display name.
        const int winner = matchType == 0 ? a : pair(a, player(longLast, longFirst, club), "Darts pair");
        const int loser = matchType == 0 ? b : pair(b, player(QStringLiteral("Cy"), QStringLiteral("Di"), club), "Darts duo");
        draw(t, 0, true, winner, 3);
        draw(t, 0, false, loser, 1);
        TDartsReport report(&printer);
        report.PrintDrawResults(t);
        ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
        int names = 0;
        for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text)) {
            if (!op->text.contains(QLatin1String("Al Bo")) && !op->text.startsWith(longFirst.left(8))) continue;
            ++names;
            EXPECT_LE(KsmTextOpWidth(*op), op->rect.Width()) << op->text.toStdString();
            // Its team on the same row starts to the right of where the name's cell ends.
            for (const KsmDrawOp* other : printer.ops(0, KsmDrawOp::Text)) {
                if (other->rect.Top == op->rect.Top && other->text.startsWith(QLatin1String("Darts"))) {
                    EXPECT_LT(op->rect.Left + KsmTextOpWidth(*op), other->rect.Left) << op->text.toStdString();
                }
            }
        }
        EXPECT_EQ(names, 2);
        const QString shortName = matchType == 0 ? QStringLiteral("Al Bo") : QStringLiteral("Al Bo-Di Cy");
        EXPECT_TRUE(printer.find(shortName)) << printer.texts(0).join("|").toStdString();
    }
}

TEST_F(ResultsPrint, HeadingAtThePageFootContinuesOnTheNextPage) {
    // 2048-place draw of first-round losers only: many names in "1025-2048".
    const int t = tournament(0, 8);
    for (int m = 0; m < 100; ++m) {
        draw(t, m, true, player(QStringLiteral("W%1").arg(m), "w"), 3);
        draw(t, m, false, player(QStringLiteral("L%1").arg(m), "l"), 0);
    }
    TDartsReport report(&printer);
    report.PrintDrawResults(t);
    ASSERT_GE(printer.pages(), 2);
    for (int p = 0; p < printer.pages(); ++p)
        for (const KsmDrawOp* op : printer.ops(p, KsmDrawOp::Text)) {
            if (op->font.PointSize != 8) continue;
            EXPECT_LT(op->rect.Bottom, report.FContentBottom);
        }
    // The second page's first name sits on the first row.
    const int top = report.FContentTop - report.FOffsetY;
    bool firstRow = false;
    for (const KsmDrawOp* op : printer.ops(1, KsmDrawOp::Text))
        if (op->font.PointSize == 8 && op->rect.Top == top) firstRow = true;
    EXPECT_TRUE(firstRow);
}

TEST_F(ResultsPrint, PreviewGivesTheSameTexts) {
    const int t = playedDraw();
    TDartsReport report(&printer);
    report.PrintDrawResults(t);
    KsmPreviewPages pages;
    pages.setMarginsMm(6, 6, 6, 6);
    TKsmCanvas canvas;
    canvas.AttachPreview(&pages);
    canvas.DrawDrawResults(t);
    ASSERT_EQ(pages.pages(), 1);
    auto body = [](const QStringList& all) {
        QStringList out;
        for (const QString& s : all)
            if (s.size() <= 6) out << s;
        return out;
    };
    EXPECT_EQ(body(pages.texts(0)).mid(0, 12), body(printer.texts(0)).mid(0, 12));
    EXPECT_EQ(pages.find("1")->rect.Top, canvas.mm(20));
    EXPECT_EQ(pages.find("1")->rect.Left, canvas.mm(50));
}

TEST_F(ResultsPrint, NothingForAnEmptyResult) {
    const int t = tournament(0);
    TDartsReport report(&printer);
    report.PrintDrawResults(t);
    EXPECT_EQ(printer.documents(), 0);
    KsmPreviewPages pages;
    TKsmCanvas canvas;
    canvas.AttachPreview(&pages);
    canvas.DrawDrawResults(t);
    EXPECT_EQ(pages.pages(), 0);
}
