// The detailed match report printed through layout 1 of the saved-match
// print on the recording test printer: orientation, result line, leg and
// set header rows, the visit cells by WhatToPrint, the statistics block and
// the county-type statistics page.
#include "support/KsmPlayedMatches.h"

#include "data/base/drtUtils_Dates.h"
#include "data/base/drtUtils_Settings.h"
#include "reports/KsmPaintedDevice.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/drtMatchSheets.h"

#include <QLocale>
#include <algorithm>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

class DetailedPrintTest : public KsmReportMatchTest {
protected:
    void SetUp() override {
        KsmReportMatchTest::SetUp();
        QLocale::setDefault(QLocale::c());
    }
    bool print(const KsmPlayedMatch& m) {
        return PrintMatchSheets(m.MatchId, m.Title, QString(), mslDetailed, printer);
    }
    static void setInt(const char* ident, int v) { WriteRegInt(QStringLiteral("Printing"), QString::fromLatin1(ident), v); }
    static void setBool(const char* ident, bool v) {
        WriteRegBool(QStringLiteral("Printing"), QString::fromLatin1(ident), v);
    }
    // The texts of the leg boxes on page 0: bold 10 pt texts between the header and the stats.
    QStringList texts(int page = 0) const { return printer.texts(page); }

    KsmRecordingDevice printer{KsmRecordingSetup::testPrinterA4()};
};

} // namespace

TEST_F(DetailedPrintTest, SinglesLegMatch) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    ASSERT_TRUE(print(m));
    EXPECT_EQ(printer.pages(), 1);
    EXPECT_EQ(printer.orientation(), kPortrait);  // 21 darts: 7 columns
    const QStringList t = texts();
    EXPECT_TRUE(t.contains(QStringLiteral("2 - 1")));
    EXPECT_TRUE(t.contains(QStringLiteral("LEG")));
    for (const char* label : {"SHOT", "DARTS", "REST", "PLAYER", "AVE", "60+", "TONS", "TON+", "180's", "BLEG",
                              "HOUT", "HIT%", "SCORE", "OUTSHOTS 100-170", "Ann Archer", "Bob Baker", "21"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(label))) << label;
    EXPECT_FALSE(t.contains(QStringLiteral("24")));  // no eighth visit column
    EXPECT_FALSE(t.contains(QStringLiteral("TONAV")));
    // The leg numbers 1 to 3 in the bold 10 pt leg boxes.
    int legBoxes = 0;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->font.PointSize == 10 && op->font.Bold && QStringList{"1", "2", "3"}.contains(op->text)) ++legBoxes;
    EXPECT_EQ(legBoxes, 3);
}

// Under a German and an English locale the page's figures carry the
// user's decimal mark, and its header and footer the user's date form in
// one language: "Page 1 - Thursday 17.12.2026" beside "17.12.2026 ...".
TEST_F(DetailedPrintTest, FiguresAndDatesInTheUsersForm) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    struct Case {
        QLocale locale;
        QChar mark, other;
    };
    const Case cases[] = {{QLocale(QLocale::German, QLocale::Germany), ',', '.'},
                          {QLocale(QLocale::English, QLocale::UnitedKingdom), '.', ','}};
    static const QRegularExpression figure(QStringLiteral("^\\d+[.,]\\d\\d$"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        printer.clearPages();
        ASSERT_TRUE(print(m));
        const QStringList figures = texts().filter(figure);
        ASSERT_FALSE(figures.isEmpty());
        for (const QString& f : figures) EXPECT_TRUE(f.contains(c.mark) && !f.contains(c.other)) << f.toStdString();
        const QDate today = CurrentDateTime().date();
        const QString date = ShortDateText(today, c.locale);
        EXPECT_EQ(texts().filter(QStringLiteral("Page 1 - ")),
                  QStringList{QStringLiteral("Page 1 - %1 %2").arg(QLocale::c().dayName(today.dayOfWeek()), date)});
        EXPECT_EQ(texts().filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(date) + " ")).size(), 1)
            << texts().join(" | ").toStdString();
    }
}

TEST_F(DetailedPrintTest, OrientationFollowsColumns) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    setBool("Autowidth", false);
    setInt("MaxDartsBDOstyle", 39);
    ASSERT_TRUE(print(m));
    EXPECT_EQ(printer.orientation(), kPortrait);
    EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("39")));
    printer.clearPages();
    setInt("MaxDartsBDOstyle", 42);
    ASSERT_TRUE(print(m));
    EXPECT_EQ(printer.orientation(), kLandscape);  // the orientation stays set
    EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("42")));
}

TEST_F(DetailedPrintTest, WhatToPrintChoosesTheCellHalves) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    // The loser's 26 a visit leaves 475 after his first visit: a points-left half only.
    auto hasLefts = [&] { return printer.find(QStringLiteral("475")) != nullptr; };
    setInt("WhatToPrint", 1);
    ASSERT_TRUE(print(m));
    const int scores1 = int(printer.ops(0, KsmDrawOp::Text).size());
    EXPECT_FALSE(hasLefts());
    printer.clearPages();
    setInt("WhatToPrint", 0);
    ASSERT_TRUE(print(m));
    EXPECT_TRUE(hasLefts());
    EXPECT_GT(int(printer.ops(0, KsmDrawOp::Text).size()), scores1);
    printer.clearPages();
    setInt("WhatToPrint", 2);
    ASSERT_TRUE(print(m));
    EXPECT_TRUE(hasLefts());
    // No red scores without the score halves.
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text)) EXPECT_NE(op->font.Color, QColor(Qt::red)) << op->text.toStdString();
}

TEST_F(DetailedPrintTest, SetMatchHeaderRows) {
    const KsmPlayedMatch m = PlaySinglesSetMatch();
    ASSERT_TRUE(print(m));
    const QStringList t = texts();
    EXPECT_TRUE(t.contains(QStringLiteral("RESULT 2 - 0")));
    EXPECT_EQ(t.count(QStringLiteral("SET 1")), 1);
    EXPECT_EQ(t.count(QStringLiteral("SET 2")), 1);
    EXPECT_FALSE(t.contains(QStringLiteral("SET 3")));  // none after the last leg
    // Leg numbers restart: 1, 2, 3 in set 1, 1, 2 in set 2.
    QStringList boxes;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->font.PointSize == 10 && op->font.Bold && op->text.size() == 1 && op->text.at(0).isDigit())
            boxes << op->text;
    EXPECT_EQ(boxes, (QStringList{"1", "2", "3", "1", "2"}));
    const int set2 = t.indexOf(QStringLiteral("SET 2"));
    EXPECT_GT(set2, t.indexOf(QStringLiteral("SET 1")));
}

TEST_F(DetailedPrintTest, CountyMatchStatisticsOnANewPage) {
    const KsmPlayedMatch m = PlayCountyMatch();
    ASSERT_TRUE(print(m));
    ASSERT_EQ(printer.pages(), 2);
    EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("LEGS 5 - 3 MATCHES 2 - 1")));
    EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("MATCH 1")));
    EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("MATCH 3")));
    EXPECT_FALSE(printer.texts(0).contains(QStringLiteral("PLAYER")));
    const QStringList p2 = printer.texts(1);
    EXPECT_TRUE(p2.contains(QStringLiteral("LEGS 5 - 3 MATCHES 2 - 1")));
    EXPECT_TRUE(p2.contains(QStringLiteral("TONAV")));
    EXPECT_FALSE(p2.contains(QStringLiteral("HIT%")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Kent")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Essex")));
}

TEST_F(DetailedPrintTest, PairsHaveNoHitColumn) {
    const KsmPlayedMatch m = PlayPairsMatch();
    ASSERT_TRUE(print(m));
    const QStringList t = texts();
    EXPECT_TRUE(t.contains(QStringLiteral("2 - 1")));
    EXPECT_FALSE(t.contains(QStringLiteral("HIT%")));
    EXPECT_TRUE(t.contains(QStringLiteral("AVE")));
}

TEST_F(DetailedPrintTest, AsAPdfFileHoldsTheResultAndBothNames) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    const QString file = tempPath(QStringLiteral("detailed.pdf"));
    KsmPdfDevice pdf(file, QPageSize::A4, 300);
    ASSERT_TRUE(PrintMatchSheets(m.MatchId, m.Title, QString(), mslDetailed, pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // pdftotext may close up the blanks of the result line.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b2\\s*-\\s*1\\b")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ann Archer")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bob Baker")));
}

// Sides of long names: every name, team heading and figure stays inside
// its cell (a name smaller, or cut at its end with "…"), and a long title
// keeps clear of the date in the header strip.
TEST_F(DetailedPrintTest, LongNamesStayInsideTheirCells) {
    for (const KsmLongSides kind : {KsmLongSides::Pairs, KsmLongSides::TeamOfFour, KsmLongSides::SuperLeague}) {
        SCOPED_TRACE(static_cast<int>(kind));
        printer.clearPages();
        const KsmPlayedMatch m = PlayLongNamedSides(kind);
        const QString title = kLongClubLeft + QStringLiteral(" v ") + kLongClubRight;
        ASSERT_TRUE(PrintMatchSheets(m.MatchId, title, QStringLiteral("Summer League Final"), mslDetailed, printer));
        const int across = printer.page(0).metrics.PageWidth / 2;  // the result line and the captions span the page
        QStringList names;
        for (int page = 0; page < printer.pages(); ++page) {
            for (const KsmDrawOp* op : printer.ops(page, KsmDrawOp::Text)) {
                if (op->rect.Width() >= across) continue;
                const bool name = op->text.contains(QStringLiteral("Schwarzenegger")) ||
                                  op->text.contains(QStringLiteral("Lindqvist")) ||
                                  op->text.startsWith(QStringLiteral("Brontë")) || op->text.startsWith(QStringLiteral("The Old"));
                if (!name) continue;
                names << op->text;
                EXPECT_LE(KsmTextOpWidth(*op), op->rect.Width()) << "page " << page << ": " << op->text.toStdString();
            }
            // The header strip: the title, then the date and page.
            const QList<const KsmDrawOp*> strip = printer.ops(page, KsmDrawOp::Text) + printer.ops(page, KsmDrawOp::WrappedText);
            const auto titleOp = std::find_if(strip.begin(), strip.end(), [&](const KsmDrawOp* op) { return op->text.startsWith(title); });
            const auto dateOp = std::find_if(strip.begin(), strip.end(), [](const KsmDrawOp* op) { return op->text.contains(QStringLiteral(" - page ")); });
            ASSERT_TRUE(titleOp != strip.end() && dateOp != strip.end()) << "page " << page;
            EXPECT_LT(KsmTextOpExtent(**titleOp).Right, KsmTextOpExtent(**dateOp).Left) << "page " << page;
        }
        // Both sides' names in the statistics block, and the teams' tables where the match has them.
        EXPECT_GE(names.size(), kind == KsmLongSides::TeamOfFour ? 2 : 8) << names.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(DetailedPrintTest, SetEndingPastTheFirstPageLimitStartsANewPage) {
    const KsmPlayedMatch m = PlayCountyMatch();  // games end at legs 2, 5 and 8
    setBool("Autowidth", false);
    setInt("MaxDartsBDOstyle", 42);  // landscape: the limit is MaxLegs itself
    setInt("MaxLegs", 3);
    ASSERT_TRUE(print(m));
    EXPECT_EQ(printer.orientation(), kLandscape);
    ASSERT_EQ(printer.pages(), 3);  // games 1 and 2, game 3, the statistics page
    EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("MATCH 2")));
    const QStringList p1 = printer.texts(1);
    EXPECT_TRUE(p1.contains(QStringLiteral("MATCH 3")));
    // A bare page: no result line and no column header before the set's header row.
    EXPECT_FALSE(p1.contains(QStringLiteral("LEGS 5 - 3 MATCHES 2 - 1")));
    EXPECT_EQ(p1.count(QStringLiteral("SHOT")), 2);
    EXPECT_TRUE(printer.texts(2).contains(QStringLiteral("TONAV")));
}

TEST_F(DetailedPrintTest, NationsLegsAreCaptionedWithTheirPlayers) {
    const KsmPlayedMatch m = PlaySixNationsMatch(true);  // teams of three, 9 legs
    ASSERT_TRUE(print(m));
    EXPECT_EQ(printer.orientation(), kPortrait);
    QStringList captions;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text))
        if (op->font.PointSize == 7 && op->text.contains(QStringLiteral(" - "))) captions << op->text;
    ASSERT_EQ(captions.size(), 9);
    for (const QString& c : captions) {
        EXPECT_TRUE(c.startsWith(QStringLiteral("Eng Woman "))) << c.toStdString();
        EXPECT_TRUE(c.contains(QStringLiteral(" - Wal Woman "))) << c.toStdString();
    }
    EXPECT_EQ(printer.pages(), 2);  // the statistics on a page of their own
}
