/*
 * Checks checkout hints, word and byte packing, and the statistics written for a single visit.
 * Hints are parsed back into dart values and summed, so a wrong suggestion shows without a second
 * table of finishes. The visit tests pass a grid to RecordVisitStats and look at two results: the
 * SingleStats row of the grid's match and player, and the grid's own class counters, which only an
 * undo changes.
 */
#include "LegStoreFixture.h"

#include "data/stats/drtSingleStats.h"
#include "match/drtRules.h"

#include <QRegularExpression>

namespace {

// The points of one dart of a suggestion ("T20", "D16", "BULL", "25", "7"), or -1.
int dartValue(const QString& dart) {
    // Taken before the number parsing below, which would reject the word and return -1.
    if (dart == QStringLiteral("BULL")) return 50;
    bool ok = false;
    // One leading T or D is cut off before parsing: "T20" gives 20, while "7" is parsed whole. A
    // lone "T" leaves an empty string, which fails.
    const int n =
        dart.mid(dart.startsWith(QLatin1Char('T')) || dart.startsWith(QLatin1Char('D')) ? 1 : 0).toInt(&ok);
    if (!ok) return -1;
    // The range applies to the number before multiplying, so "T25" is -1 and not 75.
    if (dart.startsWith(QLatin1Char('T'))) return n >= 1 && n <= 20 ? 3 * n : -1;
    if (dart.startsWith(QLatin1Char('D'))) return n >= 1 && n <= 20 ? 2 * n : -1;
    // A bare 50 is refused; the bull counts only when written as BULL.
    return (n >= 1 && n <= 20) || n == 25 ? n : -1;
}

} // namespace

TEST(CheckoutHintTest, EverySuggestionFinishesItsValueOnADoubleOrTheBull) {
    int finishes = 0;
    for (int value = 1; value <= 170; ++value) {
        const QString hint = CheckoutHint(value);
        // Values inside 1 to 170 without a finish still get a text; only values outside that range
        // give an empty hint, as checked at the end.
        if (!IsValidOutshot(value, false)) {
            EXPECT_EQ(hint, QStringLiteral("NO OUTSHOT")) << value;
            continue;
        }
        // Splitting this text at the hyphens gives "T", "20" and "D20", and the lone "T" would
        // count as -1, so it is compared whole.
        if (value == 100) {
            EXPECT_EQ(hint, QStringLiteral("T-20-D20")); // kept as it has always been written
            continue;
        }
        // Each alternative must be a full finish by itself, with its own sum and last dart.
        const QStringList alternatives = hint.split(QStringLiteral(" or "));
        EXPECT_LE(alternatives.size(), 2) << value;
        for (const QString& finish : alternatives) {
            const QStringList darts = finish.split(QLatin1Char('-'));
            EXPECT_LE(darts.size(), 3) << value;
            int sum = 0;
            for (const QString& d : darts) {
                const int v = dartValue(d);
                EXPECT_GT(v, 0) << value << ": " << d.toStdString();
                sum += v;
            }
            EXPECT_EQ(sum, value) << finish.toStdString();
            const QString last = darts.last();
            EXPECT_TRUE(last.startsWith(QLatin1Char('D')) || last == QStringLiteral("BULL"))
                << finish.toStdString();
            ++finishes;
        }
    }
    // Keeps the loop from passing with most values skipped. It counts alternatives, not values,
    // and 100 adds nothing.
    EXPECT_GT(finishes, 160);
    EXPECT_EQ(CheckoutHint(170), QStringLiteral("T20-T20-BULL"));
    EXPECT_EQ(CheckoutHint(169), QStringLiteral("NO OUTSHOT"));
    EXPECT_EQ(CheckoutHint(1), QStringLiteral("NO OUTSHOT"));
    for (int none : {0, -5, 171, 180})
        EXPECT_TRUE(CheckoutHint(none).isEmpty()) << none;
}

TEST(PackingTest, WordsAndBytesKeepTheirBitsUnsigned) {
    // 501 is 0x01F5 and goes to the high half, 301 is 0x012D and goes to the low half.
    EXPECT_EQ(PackWords(501, 301), 0x01F5012Du);
    EXPECT_EQ(PackBytes(1, 2, 3, 4), 0x01020304u);
    EXPECT_EQ(PackBytes(255, 0x1FF, -1, 256), 0xFFFFFF00u); // each its low 8 bits

    struct Case {
        int high, low;
        quint16 word1, word2;
    };
    // High halves of 0x8000 and more survive; values are taken modulo 65536.
    const Case cases[] = {{501, 301, 501, 301},
                          {0x8000, 1, 0x8000, 1},
                          {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF},
                          {-1, 0, 0xFFFF, 0},
                          {0x10002, 3, 2, 3}};
    for (const Case& c : cases) {
        // A fresh record for each case, so no word can be left over from the case before.
        TPackedValues rec;
        rec.Byte3 = 9;
        UnpackWords(PackWords(c.high, c.low), rec);
        EXPECT_EQ(rec.Word1, c.word1) << c.high;
        EXPECT_EQ(rec.Word2, c.word2) << c.high;
        EXPECT_EQ(rec.Byte3, 9); // the bytes are not touched
    }
    // A packed value read back from a column as a negative number unpacks the same.
    TPackedValues rec;
    // 0xC0000007 has its top bit set and so is negative as a qint32; the cast back to quint32
    // restores the same bits.
    UnpackWords(static_cast<quint32>(static_cast<qint32>(PackWords(0xC000, 7))), rec);
    EXPECT_EQ(rec.Word1, 0xC000);

    TPackedValues bytes;
    UnpackBytes(PackBytes(200, 150, 3, 0), bytes);
    // 200 and 150 do not fit a signed byte, so they would come back negative if the bytes were
    // sign-extended. Both words stay 0.
    EXPECT_EQ(bytes, (TPackedValues{0, 0, 200, 150, 3, 0}));
}

class VisitStatsTest : public LegStoreTest {
  protected:
    TScoreGridRules grid;
    void SetUp() override {
        LegStoreTest::SetUp();
        grid.MatchId = addMatch();
    }
};

TEST_F(VisitStatsTest, VisitClassesAddUpAndAnUndoneVisitTakesItsClassBack) {
    struct Case {
        int score;
        const char* after; // the row after the visit alone
    };
    // Each pair sits on the two sides of a class limit. A visit counts in one class only: 180 is a
    // maximum and not a 140 as well.
    const Case cases[] = {
        {99, "points 99 darts 3 played 0 won 0 tons 0/0/0 best 0"},
        {100, "points 100 darts 3 played 0 won 0 tons 1/0/0 best 0"},
        {139, "points 139 darts 3 played 0 won 0 tons 1/0/0 best 0"},
        {140, "points 140 darts 3 played 0 won 0 tons 0/1/0 best 0"},
        {179, "points 179 darts 3 played 0 won 0 tons 0/1/0 best 0"},
        {180, "points 180 darts 3 played 0 won 0 tons 0/0/1 best 0"},
    };
    for (const Case& c : cases) {
        // Without a row to add to, the first call of each case has to create it.
        ExecSql(db, QStringLiteral("DELETE FROM SingleStats"));
        grid.Tons = grid.TonPlus = grid.Maximums = 5;
        RecordVisitStats(grid, 7, c.score, 3, 0, 0, 0);
        EXPECT_EQ(statsRow(grid.MatchId, 7), QLatin1String(c.after)) << c.score;
        EXPECT_EQ(grid.Tons + grid.TonPlus + grid.Maximums, 15) << c.score; // a visit leaves the grid alone

        // An undo is the same visit with score and darts negated; its class comes from the size of
        // the score, so -140 takes back a 140.
        RecordVisitStats(grid, 7, -c.score, -3, 0, 0, 0);
        EXPECT_EQ(statsRow(grid.MatchId, 7),
                  QStringLiteral("points 0 darts 0 played 0 won 0 tons 0/0/0 best 0"))
            << c.score;
        // 99 belongs to no class and leaves the sum at 15; the other scores bring it to 14.
        const int lowered = c.score >= 100 ? 1 : 0;
        EXPECT_EQ(grid.Tons + grid.TonPlus + grid.Maximums, 15 - lowered) << c.score;
        EXPECT_EQ(grid.TonPlus, c.score >= 140 && c.score < 180 ? 4 : 5) << c.score;
    }
}

TEST_F(VisitStatsTest, BestShotOnlyRisesAndMissingIdsStoreNothing) {
    RecordVisitStats(grid, 7, 0, 2, 1, 1, 121);
    RecordVisitStats(grid, 7, 0, 2, 1, 1, 60);
    EXPECT_EQ(statsRow(grid.MatchId, 7),
              QStringLiteral("points 0 darts 4 played 2 won 2 tons 0/0/0 best 121"));

    // Player id 0 stores no row, so the count below stays at the one row made above.
    RecordVisitStats(grid, 0, 140, 3, 0, 0, 0);
    TScoreGridRules practice; // no match
    practice.TonPlus = 1;
    RecordVisitStats(practice, 7, -140, -3, 0, 0, 0);
    EXPECT_EQ(rows("SingleStats"), 1);
    EXPECT_EQ(practice.TonPlus, 0); // the grid's own counter still follows the undo
}
