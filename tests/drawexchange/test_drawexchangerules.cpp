// The judgements an import makes of a file's values before storing any.
#include <gtest/gtest.h>

#include "tournament/publish/DrawExchange_Rules.h"
#include "tournament/knockout/DrawSheet_Rules.h"

// Checks the rules that judge exchange values, with no database or window involved. The number
// rules answer with an optional, while the row and export rules give a result that is empty when
// the input passes. The tests share no state.
TEST(DrawExchangeRules, WholeNumbersAreIntegersOrValuesThatHoldOneExactly) {
    const struct {
        QVariant value;
        std::optional<int> expected;
    } cases[] = {
        {QVariant(7), 7},
        {QVariant(qlonglong(999999)), 999999},
        {QVariant(qlonglong(1) << 40), std::nullopt},
        {QVariant(3.0), 3},
        {QVariant(1.5), std::nullopt},
        {QVariant(QStringLiteral("12")), 12},
        {QVariant(QStringLiteral("abc")), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.value), c.expected) << c.value.toString().toStdString();
    // The default 4 is only for an absent value. One that is present but unreadable gives no
    // number at all, so a damaged field cannot turn into a plausible 4.
    EXPECT_EQ(WholeNumberOr(QVariant(), 4), 4);
    EXPECT_EQ(WholeNumberOr(QVariant(QStringLiteral("x")), 4), std::nullopt);
}

TEST(DrawExchangeRules, DrawRowsMustFitTheirDraw) {
    const std::set<int> carried{10, 11};
    // A draw of 8 has 4 + 2 + 1 = 7 matches, numbered 0 to 6. The bye and a row without a player
    // pass although the carried set holds neither.
    EXPECT_TRUE(CheckExchangeDraw(dr8, {{0, true, 10}, {0, false, kByeId}, {6, true, 11}, {3, false, {}}},
                                  carried)
                    .isEmpty());
    EXPECT_FALSE(CheckExchangeDraw(dr8, {{7, true, 10}}, carried).isEmpty());   // beyond the final
    EXPECT_FALSE(CheckExchangeDraw(dr8, {{-1, true, 10}}, carried).isEmpty());
    EXPECT_FALSE(CheckExchangeDraw(dr8, {{0, true, 10}, {0, true, 11}}, carried).isEmpty());
    EXPECT_FALSE(CheckExchangeDraw(dr8, {{0, true, 12}}, carried).isEmpty());  // not carried
    EXPECT_FALSE(CheckExchangeDraw(9, {}, carried).isEmpty());
    // 2048 places give 2047 matches, so the final is number 2046.
    EXPECT_TRUE(CheckExchangeDraw(dr2048, {{2046, false, 10}}, carried).isEmpty());
}

TEST(DrawExchangeRules, OnlySinglesAndPairDrawsTravel) {
    for (int t : {0, 1, 2, 3}) {
        EXPECT_TRUE(ExportRefusal(t).isEmpty()) << t;
        EXPECT_TRUE(IsImportableMatchType(t)) << t;
    }
    EXPECT_FALSE(ExportRefusal(4).isEmpty());
    EXPECT_FALSE(ExportRefusal(5).isEmpty());
    EXPECT_FALSE(IsImportableMatchType(4));
    EXPECT_FALSE(IsImportableMatchType(6));
    EXPECT_FALSE(IsPairMatchType(0));
}
