/*
 * Drives the sky trader panel through the fixture with a small fake config and checks prices,
 * purchases, refusals and reopening. Each test opens the panel, taps tiles or the buy button, then
 * advances time with Frames so the fill or the closing delay can run out. Results are read from
 * the owned items, the panel's own fields and the recorded calls. Take is called before the step
 * under test, so that what opening the panel recorded does not count.
 */
#include "panels/trade/sky_trade_ui.h"

#include "data/config/config_wrapper_sky_trader.h"
#include "panels/panel_fixture.h"

namespace isle::panels {
namespace {

struct SkyTrade : testing::PanelFixture {
    SkyTrade() {
        auto& a = tables->assets;
        a["Config/ConfigMaterials"] = R"([{"id":"m_01","gemPerOne":1.5},{"id":"m_02","gemPerOne":0.3},{"id":"m_03","gemPerOne":1}])";
        // x_none has no entry among the materials above, which gives the tests a bundle without a
        // gem value.
        a["Config/ConfigSkyTrader"] = R"({"items":[{"id":"m_01","quantity":3},{"id":"m_02","quantity":1},
            {"id":"x_none","quantity":2},{"id":"m_03","quantity":5}]})";
    }
    void SetUp() override {
        PanelFixture::SetUp();
        configs.push_back(std::make_unique<data::ConfigWrapperSkyTrader>());
        configs.back()->LoadConfig(data::MakeFakeSource(tables));
        // The fixture listens itself, so the purchase's messages show up among the recorded calls.
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnEarnScoreRanking, this);
        frame::ManagerContainer::GetManager<frame::MessageManager>()->AddSubscriber(frame::QenMessageType::OnDataChange, this);
    }
    SkyTradeUI* Ui() { return SkyTradeUI::Instance(); }
    SkyTradeItem* Tile(size_t i) { return Ui()->skyTradeItems[i].get(); }
    // Only starts the purchase; the caller must let more than two seconds pass before checking the
    // result.
    void Buy(size_t tile) {
        Tile(tile)->View();
        Ui()->OnClickCollect();
    }
};

TEST_F(SkyTrade, PricesAreEightTimesTheGemValueTruncated) {
    Ui()->Show();
    // Worked out as 1.5 * 8 * 3 = 36, 0.3 * 8 * 1 = 2.4 cut to 2, no value giving 0, and 1 * 8 * 5
    // = 40.
    struct Case { size_t tile; int price; } cases[] = {{0, 36}, {1, 2}, {2, 0}, {3, 40}};
    for (auto c : cases) EXPECT_EQ(Tile(c.tile)->Price(), c.price) << c.tile;
    EXPECT_EQ(Ui()->textPrice->text, "36");  // the first tile is selected
}

TEST_F(SkyTrade, APurchaseFillsForTwoSecondsWithTheOthersDimmedThenPaysAndSaves) {
    Own("ss_000", 36);
    Ui()->Show();
    Take();
    Ui()->OnClickCollect();
    EXPECT_FLOAT_EQ(Tile(1)->canvasGroup->alpha, 0.4f);
    EXPECT_FALSE(Tile(1)->canClick);
    EXPECT_TRUE(Tile(0)->canClick);
    Tile(1)->View();
    EXPECT_EQ(Ui()->selectedItem.get(), Tile(0));  // taps on dimmed tiles are ignored
    // Stops just short of the two-second fill, when nothing may have been handed out; the next 0.2
    // seconds carry it past the end.
    Frames(1.9f);
    EXPECT_EQ(Owned("m_01"), 0);
    Frames(0.2f);
    EXPECT_EQ(Owned("m_01"), 3);
    EXPECT_EQ(Owned("ss_000"), 0);  // exact energy buys
    EXPECT_FLOAT_EQ(Tile(1)->canvasGroup->alpha, 1);
    EXPECT_FALSE(Ui()->isCollecting);
    auto c = Take();
    auto at = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) - c.begin(); };
    ASSERT_LT(at("62 energyScore 36"), static_cast<long>(c.size()));
    EXPECT_LT(at("spend energy 36 sky_trader"), static_cast<long>(c.size())) << ::testing::PrintToString(c);
    // Index of the last "0" entry. The reverse search gives a distance one too large, hence the
    // -1: in {"0", "a", "0"} it is 3 - 1 = 2.
    auto lastChange = c.rend() - std::find(c.rbegin(), c.rend(), "0") - 1;
    EXPECT_LT(at("62 energyScore 36"), lastChange);
    EXPECT_LT(lastChange, at("save map"));
    EXPECT_EQ(Ui()->textInStock->text, "in_stock: 3");
}

TEST_F(SkyTrade, AValuelessBundleIsFreeAndScoresZero) {
    Ui()->Show();
    Take();
    // No energy is given first: a price of 0 passes the check even with an empty stock.
    Buy(2);
    Frames(2.1f);
    EXPECT_EQ(Owned("x_none"), 2);
    EXPECT_TRUE(Has("62 energyScore 0"));
}

TEST_F(SkyTrade, TooLittleEnergyToastsAndBuysNothing_AlsoWhenSpentDuringTheFill) {
    Own("ss_000", 35);
    Ui()->Show();
    Take();
    Ui()->OnClickCollect();
    EXPECT_EQ(Toast(), "Not enough energy");
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(Ui()->isCollecting);
    // Waits until the first toast is gone, so the same text later on can only come from the second
    // refusal.
    Frames(ui::Notify::APPEAR_SECONDS + ui::Notify::STAY_SECONDS + ui::Notify::HIDE_SECONDS + 0.1f);
    ASSERT_EQ(Toast(), "");

    Own("ss_000", 36);
    Ui()->OnClickCollect();
    Ui()->OnClickCollect();  // a second press during the fill is ignored
    // Drops the energy after the press was accepted at 36, so the check at the end of the fill has
    // to refuse.
    Own("ss_000", 10);
    Frames(2.1f);
    EXPECT_EQ(Owned("m_01"), 0);
    EXPECT_EQ(Owned("ss_000"), 10);
    EXPECT_EQ(Toast(), "Not enough energy");
    EXPECT_FALSE(Has("62 energyScore 36"));
    EXPECT_FALSE(Ui()->isCollecting);
    EXPECT_TRUE(Tile(1)->canClick);
}

TEST_F(SkyTrade, InStockFollowsDataChangesAndReopeningReusesTilesAndSelectsTheFirst) {
    Ui()->Show();
    Tile(3)->View();
    Own("m_03", 4);
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnDataChange));
    EXPECT_EQ(Ui()->textInStock->text, "in_stock: 4");
    Ui()->Close();
    // Just past the half-second closing delay, after which the panel is inactive and unsubscribed.
    Frames(0.6f);
    EXPECT_FALSE(Ui()->IsOpen());
    Own("m_03", 5);
    data::wrapper::Send(frame::Message(frame::QenMessageType::OnDataChange));
    EXPECT_EQ(Ui()->textInStock->text, "in_stock: 4");  // closed: no longer listening
    Ui()->Show();
    EXPECT_EQ(Ui()->skyTradeItems.size(), 4u);
    EXPECT_EQ(Ui()->selectedItem.get(), Tile(0));
}

}  // namespace
}  // namespace isle::panels
