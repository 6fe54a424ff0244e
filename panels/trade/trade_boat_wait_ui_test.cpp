/*
 * Checks the early-return popup: its price over time, closing when the boat is due, and paying
 * with enough or too few gems. Each opening first writes the return time relative to the fixture's
 * clock, then steps frames to move the countdown.
 */
#include "panels/trade/trade_boat_wait_ui.h"

#include "data/wrappers/data_wrapper_order.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

struct BoatWait : testing::PanelFixture {
    // Counts runs of the callback given to Show(); closing without paying must leave it at 0.
    int returned = 0;
    void SetUp() override {
        PanelFixture::SetUp();
        now = 1'700'000'000;
        data::DataWrapperOrder::RenewOrderSource("os_1");
    }
    void Due(int in) { data::DataWrapperOrder::GetOrderSource("os_1")->timeCompleted = static_cast<int>(now) + in; }
    TradeBoatWaitUI* Open(int remaining) {
        Due(remaining);
        TradeBoatWaitUI::Instance()->Show([this] { ++returned; });
        return TradeBoatWaitUI::Existing();
    }
    bool Shown() { return TradeBoatWaitUI::Existing()->gameObject().activeSelf(); }
};

TEST_F(BoatWait, ThePriceIsAGemPerFiveMinutesLeftWithoutAFreeEnd) {
    for (auto [r, price] : std::vector<std::pair<int, int>>{{21599, 72}, {301, 2}, {300, 1}, {1, 1}})
        EXPECT_EQ(TradeBoatReturnPrice(r), price) << r;
    auto* ui = Open(21600);
    EXPECT_EQ(ui->textGem->text, "72");
    Frames(1.02f);
    EXPECT_EQ(ui->textGem->text, "72");  // 21598 left
    ui->OnClickClose();
    Frames(1);
    // The first second is taken off at once: 302 is priced as 301, so 2 gems, and a second later
    // 300 costs 1.
    ui = Open(302);
    EXPECT_EQ(ui->textGem->text, "2");
    Frames(1.02f);
    EXPECT_EQ(ui->textGem->text, "1");
}

TEST_F(BoatWait, ItClosesByItselfWhenTheBoatIsDueWithoutCharging) {
    Own("ss_001", 5);
    Open(2);
    // Covers the two one-second waits and the half-second closing tween.
    Frames(3.7f);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Owned("ss_001"), 5);
    EXPECT_EQ(returned, 0);
}

TEST_F(BoatWait, PayingTheExactPriceRunsTheReturnAndSaves) {
    // Exactly the price is enough; the test below holds one gem less and is refused.
    Own("ss_001", 72);
    auto* ui = Open(21600);
    Take();
    ui->OnClickEnd();
    EXPECT_EQ(Owned("ss_001"), 0);
    EXPECT_EQ(returned, 1);
    EXPECT_TRUE(Has("save map"));
    Frames(1);
    EXPECT_FALSE(Shown());
}

TEST_F(BoatWait, TooFewGemsOpenTheGemShopOverThePopup) {
    Own("ss_001", 71);
    auto* ui = Open(21600);
    ui->OnClickEnd();
    EXPECT_TRUE(Has("GemShop"));
    EXPECT_EQ(Owned("ss_001"), 71);
    EXPECT_EQ(returned, 0);
    Frames(1);
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace isle::panels
