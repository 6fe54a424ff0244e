/*
 * Checks the finish price and the reward pick as plain functions, with tables of inputs placed on
 * either side of each boundary, and needs no panel or runtime.
 */
#include "panels/production/production_rules.h"

#include <gtest/gtest.h>

namespace isle::panels {
namespace {

TEST(ProductionRules, FinishPriceIsOneGemPerStartedFiveMinutesAndFreeInTheLastHalfMinute) {
    struct Case { int remaining, price; };
    // 30 and 31 straddle the free limit; 300 and 301 straddle the step to a second gem.
    for (auto c : {Case{31, 1}, Case{30, 0}, Case{0, 0}, Case{300, 1}, Case{301, 2}, Case{3600, 12}})
        EXPECT_EQ(FinishPrice(c.remaining), c.price) << c.remaining << " s";
}

TEST(ProductionRules, RollPicksTheFirstRateAboveItAndTheSetAfterTheLastRate) {
    struct Case { std::vector<int> rates; size_t sets; int roll; size_t set; };
    // Rates are cumulative: {50, 80} with three sets splits 0..99 into 0-49, 50-79 and 80-99.
    const Case cases[] = {
        {{50, 80}, 3, 0, 0},   {{50, 80}, 3, 49, 0}, {{50, 80}, 3, 50, 1}, {{50, 80}, 3, 79, 1},
        {{50, 80}, 3, 80, 2},  {{50, 80}, 3, 99, 2}, {{30, 100}, 2, 29, 0}, {{30, 100}, 2, 30, 1},
        {{30, 100}, 2, 99, 1}, {{50}, 1, 49, 0},
        {{50}, 1, 50, 0},  // past the last rate with no set after it: the last set, never past the table
    };
    for (auto& c : cases) {
        auto got = RewardSetIndex(c.rates, c.sets, c.roll);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(*got, c.set) << "roll " << c.roll << " over " << c.rates.size() << " rates, " << c.sets << " sets";
    }
    // With no sets there is no index to clamp to, so even a roll below the first rate gives
    // nothing.
    EXPECT_FALSE(RewardSetIndex({50}, 0, 10).has_value());
}

}  // namespace
}  // namespace isle::panels
