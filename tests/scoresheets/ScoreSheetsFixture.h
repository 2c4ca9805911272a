#pragma once
// Score sheets printed on the recording test printer (A4 at 600 dpi, 150
// dots unprintable on every side) from matches of the report fixture.

#include "support/KsmPrintTo.h"
#include "support/KsmPlayedMatches.h"

#include "reports/KsmRecordingDevice.h"
#include "reports/drtMatchSheets.h"

#include <QLocale>
#include <ostream>

class ScoreSheetsTest : public KsmReportMatchTest {
protected:
    void TearDown() override {
        QLocale::setDefault(QLocale::c());
        KsmReportMatchTest::TearDown();
    }
    // The score sheets of a match (layout 0), as the print commands print them.
    void printSheets(int matchId, const QString& title = QStringLiteral("Final")) {
        ASSERT_TRUE(PrintMatchSheets(matchId, title, QString(), mslScoreSheets, printer));
        ASSERT_EQ(printer.state(), KsmRecordingDevice::Ended);
    }
    // The texts of a page drawn at `points` points, in drawing order.
    QStringList textsAt(int page, double points) const {
        QStringList out;
        for (const KsmDrawOp* op : printer.ops(page, KsmDrawOp::Text))
            if (op->font.PointSize == points) out << op->text;
        return out;
    }
    // The darts counters of a page, row by row (left, then right).
    QStringList dartsCounters(int page) const {
        QStringList out;
        for (const KsmDrawOp* op : printer.ops(page, KsmDrawOp::Text))
            if (op->font.PointSize == 14 && op->rect.Width() == kDartsWidth) out << op->text;
        return out;
    }
    // The 36-point texts of a page whose box starts at x = left (a column).
    QList<const KsmDrawOp*> column(int page, int left) const {
        QList<const KsmDrawOp*> out;
        for (const KsmDrawOp* op : printer.ops(page, KsmDrawOp::Text))
            if (op->font.PointSize == 36 && op->rect.Left == left) out << op;
        return out;
    }
    // A singles match of 501 between "Al One" and "Bo Two", best of 1.
    static TSetupValues singlesSetup(int bestOf = 1) {
        TSetupValues s;
        s.FStartScore = 501;
        s.FBestOfLegs = bestOf;
        s.FSide1Id = ksmtest::AddPlayer(QStringLiteral("Al"), QStringLiteral("One"));
        s.FSide2Id = ksmtest::AddPlayer(QStringLiteral("Bo"), QStringLiteral("Two"));
        return s;
    }

    // A pairs match of 501, "Grey/Hunt" (Gus Grey, Hal Hunt) against
    // "Ives/Judd" (Ian Ives, Jo Judd), best of BestOf.
    static TSetupValues pairsSetup(int bestOf = 1) {
        TSetupValues s = singlesSetup(bestOf);
        s.FMatchType = mtDoubles;
        s.FSide1Id = ksmtest::AddPair(ksmtest::AddPlayer(QStringLiteral("Gus"), QStringLiteral("Grey")),
                                      ksmtest::AddPlayer(QStringLiteral("Hal"), QStringLiteral("Hunt")),
                                      QStringLiteral("Grey/Hunt"));
        s.FSide2Id = ksmtest::AddPair(ksmtest::AddPlayer(QStringLiteral("Ian"), QStringLiteral("Ives")),
                                      ksmtest::AddPlayer(QStringLiteral("Jo"), QStringLiteral("Judd")),
                                      QStringLiteral("Ives/Judd"));
        return s;
    }

    KsmRecordingDevice printer{KsmRecordingSetup::testPrinterA4()};

    // Geometry of the test printer: row height 10 mm, the first row of
    // visits, the left and right columns.
    static constexpr int kRow = 236;
    static constexpr int kFirstRowTop = 511 + 591;
    static constexpr int kLeftScore = 354 - 150;
    static constexpr int kLeftRestRight = kLeftScore + 709 + 59 + 709;
    static constexpr int kCentre = 4661 / 2 - 150;
    static constexpr int kRightScore = kCentre + 283;
    static constexpr int kLeftDarts = kCentre - 236;
    static constexpr int kDartsWidth = 142;
};
