/*
 * Checks that missing items are priced line by line with each line rounded up, and that a gem
 * payment either takes the full price or takes nothing and leads to the gem shop.
 */
#include "panels/trade/missing_items.h"

#include "frame/player_pref_controller.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

using MissingItems = testing::PanelFixture;

TEST_F(MissingItems, PriceIsTheSumOfTheRoundedUpLinePricesOfTheShortLines) {
    struct Case { std::vector<data::CountObject> needs; int price; };
    // Covers the m_02 line of the last case in full, so only its m_01 adds to the price: 0.5
    // rounded up to 1.
    Own("m_02", 5);
    const Case cases[] = {
        {{{"m_01", 3}}, 2},                    // 0.5 x 3 = 1.5 -> 2
        {{{"m_01", 3}, {"m_01", 3}}, 4},       // two such lines: 4, not 3
        {{{"m_novalue", 4}, {"x_9", 2}}, 0},   // no gem value
        {{{"m_02", 5}, {"m_01", 1}}, 1},       // the owned line costs nothing
    };
    for (auto& c : cases) EXPECT_EQ(MissingItemsPrice(c.needs), c.price);
}

TEST_F(MissingItems, TooFewGemsRecordTheDemandCloseTheCallerAndOpenTheGemShop) {
    Own("ss_001", 3);
    EXPECT_FALSE(PayGems(4, "buy_item", "src", "grp", [this] { calls.push_back("close"); }));
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "buy_item");
    // The whole log is compared, so the caller has to close before the shop opens and nothing else
    // may be logged.
    EXPECT_EQ(Take(), (std::vector<std::string>{"close", "GemShop"}));
    EXPECT_EQ(Owned("ss_001"), 3);

    EXPECT_TRUE(PayGems(3, "buy_item", "src", "grp", {}));  // equal is enough
    EXPECT_EQ(Owned("ss_001"), 0);
    EXPECT_TRUE(Has("spend gem 3 src"));
}

}  // namespace
}  // namespace isle::panels
