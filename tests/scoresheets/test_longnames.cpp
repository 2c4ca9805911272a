// Sides of long names on the score sheets and the TOTAL STATS page: a name
// stays in its own box, smaller or cut at its end with "…", never over its
// neighbour's text or past the edge of its half of the sheet.
#include "ScoreSheetsFixture.h"

#include "reports/KsmPaintedDevice.h"
#include "reports/reports.h"
#include "support/KsmPrintedRows.h"

#include <QStandardPaths>
#include <algorithm>
#include <map>

namespace {

bool IsFigure(const QString& text) {
    static const QRegularExpression figure(QStringLiteral("^[0-9 ().,()-]*$"));
    return figure.match(text).hasMatch();
}

// The texts of a page that lie on one row, by their rectangles' tops, each
// row left to right.
std::map<int, QList<const KsmDrawOp*>> Rows(const KsmRecordedPages& rec, int page) {
    std::map<int, QList<const KsmDrawOp*>> rows;
    for (const KsmDrawOp* op : rec.ops(page, KsmDrawOp::Text) + rec.ops(page, KsmDrawOp::WrappedText))
        rows[op->rect.Top] << op;
    for (auto& [top, ops] : rows)
        std::sort(ops.begin(), ops.end(), [](const KsmDrawOp* a, const KsmDrawOp* b) {
            return KsmTextOpExtent(*a).Left < KsmTextOpExtent(*b).Left;
        });
    return rows;
}

const KsmLongSides kKinds[] = {KsmLongSides::Pairs, KsmLongSides::TeamOfFour, KsmLongSides::SuperLeague};

const char* KindName(KsmLongSides kind) {
    switch (kind) {
    case KsmLongSides::Pairs: return "pairs";
    case KsmLongSides::TeamOfFour: return "team of four";
    case KsmLongSides::SuperLeague: return "super league";
    }
    return "";
}

} // namespace

// Every leg page prints each side's name and team inside that side's half
// of the header, whole or with its end cut and marked, and the clubs' names
// are there to read.
TEST_F(ScoreSheetsTest, LongSideNamesStayInsideTheirHalfOfTheSheet) {
    for (const KsmLongSides kind : kKinds) {
        SCOPED_TRACE(KindName(kind));
        printer.clearPages();
        const KsmPlayedMatch m = PlayLongNamedSides(kind);
        printSheets(m.MatchId, m.Title);
        const int legPages = kind == KsmLongSides::TeamOfFour ? printer.pages() - 1 : printer.pages();
        ASSERT_GE(legPages, m.Legs);
        const int half = kCentre - 118;  // the left boxes end 5 mm left of the centre line
        for (int page = 0; page < legPages; ++page) {
            int names = 0;
            bool leftClub = false, rightClub = false;
            for (const KsmDrawOp* op : printer.ops(page, KsmDrawOp::Text)) {
                const bool leftBox = op->rect.Left == kLeftScore && op->rect.Right == half;
                const bool rightBox = op->rect.Left == kCentre + 118;
                if ((!leftBox && !rightBox) || IsFigure(op->text)) continue;
                ++names;
                EXPECT_LE(KsmTextOpWidth(*op), op->rect.Width()) << "page " << page << ": " << op->text.toStdString();
                const QString text = op->text;
                const bool cut = text.endsWith(QChar(0x2026));
                const auto shows = [&](const QString& name) {
                    return text == name || (cut && name.startsWith(text.chopped(1)));
                };
                leftClub = leftClub || (leftBox && shows(kLongClubLeft));
                rightClub = rightClub || (rightBox && shows(kLongClubRight));
            }
            EXPECT_EQ(names, 4) << "page " << page << ": " << printer.texts(page).join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(leftClub && rightClub) << "page " << page << ": "
                                               << printer.texts(page).join(QLatin1Char('|')).toStdString();
        }
    }
}

// On the TOTAL STATS page a long team or player name ends before its
// average: each row reads, in the PDF a printer gets, as its name followed
// by its figures.
TEST_F(ScoreSheetsTest, TotalStatsNamesEndBeforeTheirFigures) {
    const KsmPlayedMatch m = PlayLongNamedSides(KsmLongSides::TeamOfFour);
    TDartsReport report(&printer);
    report.PrintMatchTotals(m.MatchId);
    ASSERT_EQ(printer.pages(), 1);
    QList<QStringList> rows;
    for (const auto& [top, ops] : Rows(printer, 0)) {
        if (ops.size() != 7 || IsFigure(ops.first()->text) || ops.first()->text == QLatin1String("Player")) continue;
        const KsmDrawOp* name = ops.first();
        EXPECT_FALSE(name->text.endsWith(QChar(0x2026))) << "a name of this length is printed whole";
        EXPECT_LE(KsmTextOpWidth(*name), name->rect.Width()) << name->text.toStdString();
        EXPECT_LT(KsmTextOpExtent(*name).Right, KsmTextOpExtent(*ops[1]).Left)
            << name->text.toStdString() << " runs into " << ops[1]->text.toStdString();
        QStringList texts;
        for (const KsmDrawOp* op : ops) texts << op->text;
        rows << texts;
    }
    ASSERT_EQ(rows.size(), 10) << "eight players and both teams";

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString file = tempPath(QStringLiteral("totals.pdf"));
    {
        KsmPdfDevice pdf(file, QPageSize::A4, 600);
        TDartsReport onPaper(&pdf);
        onPaper.PrintMatchTotals(m.MatchId);
    }
    const QStringList lines = PrintedPdfLines(file);
    for (const QStringList& row : rows) {
        const QRegularExpression pattern = PrintedRowPattern(row);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                [&](const QString& line) { return pattern.match(line).hasMatch(); }))
            << row.join(QStringLiteral(" | ")).toStdString() << " is not a row of\n"
            << lines.join(QLatin1Char('\n')).toStdString();
    }
}
