// The detailed match report on the recording test printer, by what longer
// or odder matches show: the visit columns of a long leg, the score cells,
// the first-page leg limit (landscape county types, A3 portrait), where the
// statistics block goes near the bottom of a page, HIT% from the Hits rows,
// the team tables of county, pairs and nations matches, and a failing job.
#include "support/KsmPlayedMatches.h"
#include "support/KsmRecordsRules.h"

#include "data/base/drtUtils_Settings.h"
#include "data/db/KsmSql.h"
#include "data/stats/drtHits.h"
#include "match/KsmSetupValues.h"
#include "reports/KsmRecordingDevice.h"
#include "reports/drtMatchSheets.h"
#include "reports/reports.h"
#include "reports/reports_DetailedMatch.h"

#include "data/base/drtUtils_Settings.h"

#include <QLocale>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class DetailedTablesTest : public KsmReportMatchTest {
protected:
    void SetUp() override {
        KsmReportMatchTest::SetUp();
        QLocale::setDefault(QLocale::c());
        // Long matches are played here: no waiting for the disk at every visit.
        ExecSql(db, QStringLiteral("PRAGMA synchronous = OFF"));
    }
    bool print(int matchId, KsmRecordingDevice& device) {
        return PrintMatchSheets(matchId, QStringLiteral("Detailed"), QString(), mslDetailed, device);
    }
    bool print(int matchId) { return print(matchId, printer); }

    // The texts of the cells in the row of the text op `first` on `page`, left to right.
    static QStringList rowOf(const KsmRecordingDevice& device, int page, const QString& first, int pointSize = 0) {
        const KsmDrawOp* anchor = nullptr;
        for (const KsmDrawOp* op : device.ops(page, KsmDrawOp::Text))
            if (op->text == first && (pointSize == 0 || op->font.PointSize == pointSize)) {
                anchor = op;
                break;
            }
        if (!anchor) return {};
        QList<const KsmDrawOp*> row;
        for (const KsmDrawOp* op : device.ops(page, KsmDrawOp::Text))
            if (op->rect.Top == anchor->rect.Top && op->rect.Bottom == anchor->rect.Bottom &&
                op->font.PointSize == anchor->font.PointSize)
                row << op;
        std::stable_sort(row.begin(), row.end(),
                         [](const KsmDrawOp* a, const KsmDrawOp* b) { return a->rect.Left < b->rect.Left; });
        QStringList texts;
        for (const KsmDrawOp* op : row) texts << op->text;
        return texts;
    }
    // The page of the 16 pt team heading `text`; -1 when none.
    static int headingPage(const KsmRecordingDevice& device, const QString& text) {
        for (int p = 0; p < device.pages(); ++p)
            for (const KsmDrawOp* op : device.ops(p, KsmDrawOp::Text))
                if (op->text == text && op->font.PointSize == 16) return p;
        return -1;
    }
    static const KsmDrawOp* textOp(const KsmRecordingDevice& device, int page, const QString& text, int pointSize) {
        for (const KsmDrawOp* op : device.ops(page, KsmDrawOp::Text))
            if (op->text == text && op->font.PointSize == pointSize) return op;
        return nullptr;
    }

    static TSetupValues setup(int matchType, int gameType, int legs, int sets, int side1, int side2,
                              int startScore = 501) {
        TSetupValues s;
        s.FStartScore = startScore;
        s.FMatchType = matchType;
        s.FGameType = gameType;
        s.FBestOfLegs = legs;
        s.FBestOfSets = sets;
        s.FSide1Id = side1;
        s.FSide2Id = side2;
        return s;
    }
    static int ann() { return ksmtest::AddPlayer(QStringLiteral("Ann"), QStringLiteral("Archer")); }
    static int bob() { return ksmtest::AddPlayer(QStringLiteral("Bob"), QStringLiteral("Baker")); }
    static std::pair<int, int> pairs() {
        return {ksmtest::AddPair(ksmtest::AddPlayer(QStringLiteral("Carl"), QStringLiteral("Cole")),
                                 ksmtest::AddPlayer(QStringLiteral("Dave"), QStringLiteral("Dunn")),
                                 QStringLiteral("Cole/Dunn")),
                ksmtest::AddPair(ksmtest::AddPlayer(QStringLiteral("Eve"), QStringLiteral("Ellis")),
                                 ksmtest::AddPlayer(QStringLiteral("Fay"), QStringLiteral("Ford")),
                                 QStringLiteral("Ellis/Ford"))};
    }
    // A leg match of `legs` legs, all won by the left side in 5 visits.
    static int legMatch(int matchType, int side1, int side2, int legs) {
        KsmMatchPlay m(setup(matchType, gtLegMatch, 2 * legs - 1, 0, side1, side2));
        for (int i = 0; i < legs; ++i) EXPECT_TRUE(m.PlayWonLeg(true, 5));
        EXPECT_TRUE(m.MatchOver());
        return m.MatchId();
    }

    static void setInt(const char* ident, int v) { WriteRegInt(QStringLiteral("Printing"), QString::fromLatin1(ident), v); }
    static void setBool(const char* ident, bool v) {
        WriteRegBool(QStringLiteral("Printing"), QString::fromLatin1(ident), v);
    }

    KsmRecordingDevice printer{KsmRecordingSetup::testPrinterA4()};
};

} // namespace

// ---- the leg table ------------------------------------------------------------------------

// Autowidth (the default): the longest leg took 40 darts, so the columns
// run to 42 darts (14 visits) and the page turns to landscape.
TEST_F(DetailedTablesTest, LegOf40DartsGives14ColumnsInLandscape) {
    KsmMatchPlay m(setup(mtSingles, gtLegMatch, 1, 0, ann(), bob()));
    // 13 visits and a 1-dart checkout of double 20.
    KsmLegVisits leg;
    for (int i = 0; i < 12; ++i) leg.Left << 35;
    leg.Left << 41 << 40;
    for (int i = 0; i < 13; ++i) leg.Right << 26;
    leg.CheckoutDarts = 1;
    ASSERT_TRUE(m.LeftOpens());
    ASSERT_TRUE(m.PlayLeg(leg));
    ASSERT_TRUE(print(m.MatchId()));
    EXPECT_EQ(printer.orientation(), kLandscape);
    const QStringList header = rowOf(printer, 0, QStringLiteral("42"));
    EXPECT_EQ(header.count(QStringLiteral("42")), 2);  // both sides' last visit column
    EXPECT_FALSE(header.contains(QStringLiteral("45")));
    EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("40")));  // the winner's DARTS
}

// WhatToPrint 1 (the default): scores only, in cells as high as the row;
// 100 and more bold and red, the rest regular black.
TEST_F(DetailedTablesTest, ScoreCellsAndRedTons) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();  // Ann's first leg: four visits of 115; the loser scores 26 a visit
    ASSERT_TRUE(print(m.MatchId));
    TDartsReport units(&printer);
    int tons = 0, others = 0;
    for (const KsmDrawOp* op : printer.ops(0, KsmDrawOp::Text)) {
        if (op->font.PointSize != 8 || op->rect.Height() < units.MmToDotsY(4.5) - 2) continue;
        const int score = op->text.toInt();
        if (op->text == QLatin1String("115")) {
            ++tons;
            EXPECT_TRUE(op->font.Bold);
            EXPECT_EQ(op->font.Color, QColor(Qt::red));
        } else if (op->text == QLatin1String("26")) {
            ++others;
            EXPECT_FALSE(op->font.Bold);
            EXPECT_EQ(op->font.Color, QColor(Qt::black));
        }
        EXPECT_FALSE(score > 0 && score < 100 && op->font.Color == QColor(Qt::red)) << score;
    }
    EXPECT_GT(tons, 0);
    EXPECT_GT(others, 0);
}

// With the default MaxLegs in landscape the limit is 25 itself: a game
// ending at leg 12 keeps the page, the one ending at leg 25 ends it.
TEST_F(DetailedTablesTest, LandscapeCountyGameEndingAtLeg25StartsANewPage) {
    setBool("Autowidth", false);
    setInt("MaxDartsBDOstyle", 42);
    QList<int> kent, essex;
    for (int i = 1; i <= 3; ++i) {
        kent << ksmtest::AddPlayer(QStringLiteral("Ken"), QStringLiteral("Kay %1").arg(i));
        essex << ksmtest::AddPlayer(QStringLiteral("Ed"), QStringLiteral("East %1").arg(i));
    }
    KsmMatchPlay m(setup(mtSingles, gtCounty, 23, 3, ksmtest::AddCountyEntry(QStringLiteral("Kent"), kent),
                         ksmtest::AddCountyEntry(QStringLiteral("Essex"), essex)));
    for (int leg = 1; leg <= 12; ++leg) ASSERT_TRUE(m.PlayWonLeg(true, 5));   // game 1: legs 1-12
    for (int leg = 13; leg <= 25; ++leg) ASSERT_TRUE(m.PlayWonLeg(leg == 13, 5));  // game 2: legs 13-25
    ASSERT_EQ(m.Right().SetsWon, 1);
    for (int leg = 0; leg < 2; ++leg) ASSERT_TRUE(m.PlayWonLeg(true, 5));
    ASSERT_TRUE(print(m.MatchId()));
    EXPECT_EQ(printer.orientation(), kLandscape);
    EXPECT_EQ(printer.pageOf(QStringLiteral("MATCH 2")), 0);
    EXPECT_EQ(printer.pageOf(QStringLiteral("MATCH 3")), 1);
    EXPECT_FALSE(printer.texts(1).contains(QStringLiteral("LEGS 15 - 12 MATCHES 1 - 1")));
    EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("LEGS 15 - 12 MATCHES 1 - 1")));
}

// ---- a failing job ------------------------------------------------------------------------

// An error while printing ends the document with the pages drawn so far and
// reaches the caller; the report's content area is computed again.
TEST_F(DetailedTablesTest, ErrorEndsTheDocumentKeepingItsPages) {
    const KsmPlayedMatch m = PlaySinglesLegMatch();
    ExecSql(SharedDb(), QStringLiteral("DROP TABLE Hits"));  // HIT% cannot be read
    TDartsReport report(&printer);
    report.FContentTop = -1;
    EXPECT_ANY_THROW(report.PrintDetailedMatch(m.MatchId, ReadMatchSheetLegs(m.MatchId, mslDetailed)));
    EXPECT_EQ(printer.state(), KsmRecordingDevice::Ended);
    ASSERT_EQ(printer.pages(), 1);
    EXPECT_TRUE(printer.texts(0).contains(QStringLiteral("2 - 1")));
    EXPECT_FALSE(printer.texts(0).contains(QStringLiteral("PLAYER")));
    EXPECT_NE(report.FContentTop, -1);
}

// ---- the statistics block near the bottom -------------------------------------------------

// On A5 portrait 34 legs end the leg table more than 9 mm above the bottom
// limit, 35 within 9 mm of it (rows of 4.5 mm).
TEST_F(DetailedTablesTest, StatisticsWithin9mmOfTheBottomGoToABareNewPage) {
    const int a = ann(), b = bob();
    struct Case {
        int legs;
        int statsPage;
    };
    for (const Case c : {Case{34, 0}, Case{35, 1}}) {
        SCOPED_TRACE(c.legs);
        KsmRecordingDevice a5(KsmRecordingSetup::testPrinterA5());
        ASSERT_TRUE(print(legMatch(mtSingles, a, b, c.legs), a5));
        ASSERT_EQ(a5.pages(), c.statsPage + 1);
        EXPECT_EQ(a5.pageOf(QStringLiteral("PLAYER")), c.statsPage);
        // Every leg on the first page.
        EXPECT_TRUE(a5.texts(0).contains(QString::number(c.legs)));
        const QString result = QStringLiteral("%1 - 0").arg(c.legs);
        if (c.statsPage == 1) {
            // Header strip only: no result line, no column header.
            const QStringList p1 = a5.texts(1);
            EXPECT_FALSE(p1.contains(result));
            EXPECT_FALSE(p1.contains(QStringLiteral("SHOT")));
            EXPECT_TRUE(p1.contains(QStringLiteral("OUTSHOTS 100-170")));
        }
    }
}

// ---- the first-page leg limit in portrait -----------------------------------------------

// MaxLegs 25 gives 59 in portrait (25 + 34.5 rounded half to even): on A3,
// where 60 legs fit on a page, a set ending at leg 59 is followed by a new
// page and one ending at leg 58 is not.
TEST_F(DetailedTablesTest, A3PortraitSetEndingAtLeg59StartsANewPageAnd58DoesNot) {
    const int a = ann(), b = bob();
    for (const int firstSet : {59, 58}) {
        SCOPED_TRACE(firstSet);
        // Sets of best of 59 legs: Ann wins the first set 30-29 or 30-28, Bob
        // the first two legs of the second.
        KsmMatchPlay m(setup(mtSingles, gtSetMatch, 59, 3, a, b));
        const int bobLegs = firstSet - 30;
        for (int leg = 1; leg <= firstSet; ++leg) ASSERT_TRUE(m.PlayWonLeg(leg > 2 * bobLegs || leg % 2 == 1, 5));
        ASSERT_EQ(m.Left().SetsWon, 1);
        for (int leg = 0; leg < 2; ++leg) ASSERT_TRUE(m.PlayWonLeg(false, 5));

        KsmRecordingDevice a3(KsmRecordingSetup::testPrinterA3());
        ASSERT_TRUE(print(m.MatchId(), a3));
        EXPECT_EQ(a3.orientation(), kPortrait);
        const int setTwoPage = a3.pageOf(QStringLiteral("SET 2"));
        if (firstSet == 59) {
            EXPECT_EQ(setTwoPage, 1);
            // The new page starts with the set's header row: no result line, no column header.
            EXPECT_FALSE(a3.texts(1).contains(QStringLiteral("RESULT 1 - 0")));
            EXPECT_EQ(a3.texts(1).count(QStringLiteral("SHOT")), 2);
        } else {
            EXPECT_EQ(setTwoPage, 0);
        }
    }
}

// ---- HIT% --------------------------------------------------------------------------------

TEST_F(DetailedTablesTest, HitPercentFromTheHitsRows) {
    const int a = ann(), b = bob();
    const int match = legMatch(mtSingles, a, b, 2);
    ExecSql(SharedDb(), QStringLiteral("DELETE FROM Hits"));
    ASSERT_TRUE(print(match));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Ann Archer"), 8).at(8), QStringLiteral("N/A"));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Bob Baker"), 8).at(8), QStringLiteral("N/A"));

    printer.clearPages();
    AddThrowsOnDouble(match, a, 12, 3);
    ASSERT_TRUE(print(match));
    const QStringList labels = rowOf(printer, 0, QStringLiteral("PLAYER"));
    ASSERT_EQ(labels.indexOf(QStringLiteral("HIT%")), 8);
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Ann Archer"), 8).at(8), QStringLiteral("25.0%"));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Bob Baker"), 8).at(8), QStringLiteral("0.0%"));
}

// ---- county tables ------------------------------------------------------------------------

TEST_F(DetailedTablesTest, CountyTablesOnTheStatisticsPage) {
    const KsmPlayedMatch m = PlayCountyMatch();
    ASSERT_TRUE(print(m.MatchId));
    ASSERT_EQ(printer.pages(), 2);
    EXPECT_EQ(headingPage(printer, QStringLiteral("Kent")), 1);
    EXPECT_EQ(headingPage(printer, QStringLiteral("Essex")), 1);
    EXPECT_EQ(rowOf(printer, 1, QStringLiteral("PLAYER")).size(), 12);  // the statistics block with TONAV
    // The result line: 1 mm below the header strip on page 1, 3 mm on the statistics page.
    const QString result = QStringLiteral("LEGS 5 - 3 MATCHES 2 - 1");
    const KsmDrawOp* first = textOp(printer, 0, result, 17);
    const KsmDrawOp* stats = textOp(printer, 1, result, 17);
    ASSERT_TRUE(first && stats);
    TDartsReport units(&printer);
    EXPECT_NEAR(stats->rect.Top - first->rect.Top, units.MmToDotsY(2), 2);

    // Each player's row: W/L, legs played, ..., the header labels first.
    EXPECT_EQ(rowOf(printer, 1, QStringLiteral("W/L")), (QStringList{"PLAYER", "W/L", "LEGS", "AVE", "TONAV", "DARTS", "POINTS", "TONS", "TON+", "180",
                                   "BLEG", "HOUT"}));
    // Game 1 Ken Kay 1 beat Ed East 1 2-0; game 2 Ed East 2 won 2-1.
    const QStringList ken1 = rowOf(printer, 1, QStringLiteral("Ken Kay 1"));
    ASSERT_EQ(ken1.size(), 12);
    EXPECT_EQ(ken1.at(1), QStringLiteral("W"));
    EXPECT_EQ(ken1.at(2), QStringLiteral("2"));
    EXPECT_EQ(ken1.at(5), QStringLiteral("30"));  // two legs of 5 visits
    EXPECT_EQ(ken1.at(6), QStringLiteral("1002"));
    const QStringList ken2 = rowOf(printer, 1, QStringLiteral("Ken Kay 2"));
    ASSERT_EQ(ken2.size(), 12);
    EXPECT_EQ(ken2.at(1), QStringLiteral("L"));
    EXPECT_EQ(ken2.at(2), QStringLiteral("3"));
    EXPECT_EQ(rowOf(printer, 1, QStringLiteral("Ed East 2")).at(1), QStringLiteral("W"));
    for (const char* p : {"Ken Kay 3", "Ed East 1", "Ed East 3"}) EXPECT_EQ(printer.pageOf(QString::fromLatin1(p)), 1) << p;
}

TEST_F(DetailedTablesTest, MissingCountyTeamPrintsNotFound) {
    const KsmPlayedMatch m = PlayCountyMatch();
    ExecSql(SharedDb(), QStringLiteral("DELETE FROM CountyTeam WHERE DisplayName = ?"), {QStringLiteral("Essex")});
    ASSERT_TRUE(print(m.MatchId));
    const QStringList kent = rowOf(printer, 1, QStringLiteral("Kent"), 8);
    ASSERT_FALSE(kent.isEmpty());
    EXPECT_EQ(rowOf(printer, 1, QStringLiteral("NOT FOUND"), 8).size(), kent.size());
}

// ---- pair tables --------------------------------------------------------------------------

TEST_F(DetailedTablesTest, PairTablesBelowTheStatistics) {
    const KsmPlayedMatch m = PlayPairsMatch();  // Cole/Dunn 2-1 in 3 legs
    const int carl = ScalarSql(SharedDb(), QStringLiteral("SELECT ID FROM Players WHERE LastName = 'Cole'")).toInt();
    // A stored row of 501 points in 45 darts: a real division gives 11.13.
    ksmtest::SkipRecordsRulesCheck("a statistics row unlike the legs, for the figure the table reads from it");
    ExecSql(SharedDb(), QStringLiteral("UPDATE SingleStats SET Points = 501, Deror = 45 WHERE PlayerId = ? AND MatchId = ?"),
            {carl, m.MatchId});
    ASSERT_TRUE(print(m.MatchId));
    ASSERT_EQ(printer.pages(), 1);
    EXPECT_EQ(headingPage(printer, QStringLiteral("Cole/Dunn")), 0);
    EXPECT_EQ(headingPage(printer, QStringLiteral("Ellis/Ford")), 0);
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("W/L")),
              (QStringList{"PLAYER", "W/L", "LEGS", "AVE", "DARTS", "POINTS", "TONS", "TON+", "180", "BLEG", "HOUT"}));
    const QStringList carlRow = rowOf(printer, 0, QStringLiteral("Carl Cole"));
    ASSERT_EQ(carlRow.size(), 11);
    EXPECT_EQ(carlRow.mid(1, 5), (QStringList{"W", "3", "11.13", "45", "501"}));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Dave Dunn")).mid(1, 2), (QStringList{"W", "3"}));
    // BLEG by who finished: Dave the 6th visit of leg 1 (18 darts), Carl the 7th of leg 3 (21).
    EXPECT_EQ(carlRow.at(9), QStringLiteral("21"));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Dave Dunn")).at(9), QStringLiteral("18"));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Eve Ellis")).mid(1, 2), (QStringList{"L", "3"}));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Fay Ford")).mid(1, 2), (QStringList{"L", "3"}));
}

TEST_F(DetailedTablesTest, PairTablesOfASetMatchCountSets) {
    const auto [left, right] = pairs();
    KsmMatchPlay m(setup(mtDoubles, gtSetMatch, 3, 3, left, right));
    // Set 1 Cole/Dunn 2-1, set 2 Ellis/Ford 2-0, set 3 Cole/Dunn 2-0: sets 2-1.
    for (const bool leftWins : {true, false, true, false, false, true, true}) ASSERT_TRUE(m.PlayWonLeg(leftWins, 5));
    ASSERT_TRUE(m.MatchOver());
    ASSERT_TRUE(print(m.MatchId()));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("W/L")).at(2), QStringLiteral("SETS"));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Carl Cole")).mid(1, 2), (QStringList{"W", "3"}));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Fay Ford")).mid(1, 2), (QStringList{"L", "3"}));
}

// On A5 the leg table of 25 legs leaves room for the statistics and the first
// pair's table but not the second's, which continues on a new page below the
// result line.
TEST_F(DetailedTablesTest, LongPairsMatchContinuesItsTablesOnANewPage) {
    const auto [left, right] = pairs();
    const int match = legMatch(mtDoubles, left, right, 25);
    KsmRecordingDevice a5(KsmRecordingSetup::testPrinterA5());
    ASSERT_TRUE(print(match, a5));
    ASSERT_EQ(a5.pages(), 2);
    EXPECT_EQ(a5.pageOf(QStringLiteral("OUTSHOTS 100-170")), 0);
    EXPECT_EQ(headingPage(a5, QStringLiteral("Cole/Dunn")), 0);
    EXPECT_EQ(headingPage(a5, QStringLiteral("Ellis/Ford")), 1);
    EXPECT_TRUE(a5.texts(1).contains(QStringLiteral("25 - 0")));
    EXPECT_EQ(a5.pageOf(QStringLiteral("Fay Ford")), 1);
    // The heading sits below the result line.
    const KsmDrawOp* result = textOp(a5, 1, QStringLiteral("25 - 0"), 17);
    const KsmDrawOp* heading = textOp(a5, 1, QStringLiteral("Ellis/Ford"), 16);
    ASSERT_TRUE(result && heading);
    EXPECT_GE(heading->rect.Top, result->rect.Bottom);
}

// Start 101, one leg: the left pair checks out with its first visit and the
// right pair never throws.
TEST_F(DetailedTablesTest, SideWithoutDartsShowsAverageZero) {
    const auto [left, right] = pairs();
    KsmMatchPlay m(setup(mtDoubles, gtLegMatch, 1, 0, left, right, 101));
    ASSERT_TRUE(m.LeftOpens());
    ASSERT_TRUE(m.PlayLeg(KsmLegVisits{{101}, {}, 3}));
    ASSERT_TRUE(print(m.MatchId()));
    // PLAYER, AVE, 60+, TONS, TON+, 180's, BLEG, HOUT, DARTS, SCORE and no outshots.
    const QStringList stats = rowOf(printer, 0, QStringLiteral("Ellis/Ford"), 8);
    EXPECT_EQ(stats.mid(1), (QStringList{"0.00", "0", "0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_TRUE(rowOf(printer, 0, QStringLiteral("Cole/Dunn"), 8).contains(QStringLiteral("101,")));
    EXPECT_NE(rowOf(printer, 0, QStringLiteral("Cole/Dunn"), 8).at(1), QStringLiteral("0.00"));
    for (const char* p : {"Eve Ellis", "Fay Ford"}) {
        const QStringList row = rowOf(printer, 0, QString::fromLatin1(p));
        ASSERT_EQ(row.size(), 11) << p;
        EXPECT_EQ(row.mid(1, 4), (QStringList{"L", "1", "0.00", "0"})) << p;
    }
    // BLEG: the pair's checkout is stored under the pair; the leg shows Carl finished it in 3 darts.
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Carl Cole")).at(9), QStringLiteral("3"));
    EXPECT_EQ(rowOf(printer, 0, QStringLiteral("Dave Dunn")).at(9), QStringLiteral("0"));
}

// ---- nations tables -----------------------------------------------------------------------

TEST_F(DetailedTablesTest, NationsTablesFollowThePlayOrder) {
    struct Case {
        bool women;
        int perSide;
        int englandWon, walesWon;
    };
    for (const Case c : {Case{true, 3, 6, 3}, Case{false, 5, 17, 8}}) {
        SCOPED_TRACE(c.women);
        printer.clearPages();
        const KsmPlayedMatch m = PlaySixNationsMatch(c.women);
        ASSERT_TRUE(print(m.MatchId));
        const int last = printer.pages() - 1;
        EXPECT_EQ(headingPage(printer, QStringLiteral("England")), last);
        EXPECT_EQ(headingPage(printer, QStringLiteral("Wales")), last);
        EXPECT_EQ(rowOf(printer, last, QStringLiteral("WON")),
                  (QStringList{"PLAYER", "WON", "LOST", "AVE", "DARTS", "POINTS", "TONS", "TON+", "180", "BLEG", "HOUT"}));
        const QString who = c.women ? QStringLiteral("Woman") : QStringLiteral("Man");
        int won[2] = {0, 0}, played[2] = {0, 0};
        for (int side : {0, 1})
            for (int n = 1; n <= 5; ++n) {
                const QString name = QStringLiteral("%1 %2 %3").arg(side == 0 ? "Eng" : "Wal", who).arg(n);
                const QStringList row = rowOf(printer, last, name, 8);
                if (n > c.perSide) {
                    EXPECT_TRUE(row.isEmpty()) << name.toStdString();
                    continue;
                }
                ASSERT_EQ(row.size(), 11) << name.toStdString();
                won[side] += row.at(1).toInt();
                played[side] += row.at(1).toInt() + row.at(2).toInt();
                EXPECT_GT(row.at(4).toInt(), 0) << name.toStdString();  // darts from the statistics row
            }
        EXPECT_EQ(won[0], c.englandWon);
        EXPECT_EQ(won[1], c.walesWon);
        EXPECT_EQ(played[0], m.Legs);
        EXPECT_EQ(played[1], m.Legs);
    }
}
