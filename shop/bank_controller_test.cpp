// The banks' fill: the spend divided by the rate in single precision, halves to the even neighbour, at
// least 1; a rate that is not positive counts as 1 and is logged.
#include "shop/bank_controller.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace isle::shop {
namespace {

TEST(CalculateBankFill, RoundsHalvesToEvenGivesAtLeastOneAndTakesABadRateAsOne) {
    struct Case {
        float rate;
        int count, fill;
        bool logged;
    };
    const Case cases[] = {
        {10, 1, 1, false},  {10, 4, 1, false},  {10, 15, 2, false}, {10, 25, 2, false}, {10, 35, 4, false},
        {10, 36, 4, false}, {1, 7, 7, false},   {15, 300, 20, false}, {0.5f, 3, 6, false},
        {0, 5, 5, true},    {-3, 5, 5, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(CalculateBankFill(c.rate, c.count), c.fill) << c.rate << " " << c.count;
        EXPECT_EQ(log.Contains("counts as 1"), c.logged) << c.rate;
    }
}

}  // namespace
}  // namespace isle::shop
