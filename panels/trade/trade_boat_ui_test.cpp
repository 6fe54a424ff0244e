/*
 * Drives the trade boat panel the way a player would and checks the gifts, balances, saved orders
 * and messages that follow. The fixture supplies small config tables and a fixed clock, and Dock()
 * overwrites the drawn orders and rewards of "os_1" so that the expected numbers are known. A test
 * docks first, changes orders or marks next, and only then opens the panel. From there it goes
 * through slot and bubble, stepping frames so that tweens and coroutines can run.
 */
#include "panels/trade/trade_boat_ui.h"

#include "data/wrappers/data_wrapper_info.h"

#include "data/wrappers/data_wrapper_order.h"
#include "engine/input.h"
#include "frame/player_pref_controller.h"
#include "panels/panel_fixture.h"
#include "world/map_objects/map_object_links.h"

namespace isle::panels {
namespace {
using T = frame::QenMessageType;
using data::CountObject;
using Prefs = frame::PlayerPrefController;

struct Boat : testing::PanelFixture {
    Boat() {
        auto& a = tables->assets;
        // The fractions exercise the rounding: one missing m_01 at 0.5 is priced at 1 gem, and its
        // 3.9 coins pay 3.
        a["Config/ConfigMaterials"] = R"([
            {"id":"m_01","gemPerOne":0.5,"toExp":2,"coinPerOne":3.9},{"id":"m_02","gemPerOne":2,"toExp":1,"coinPerOne":1}])";
        // One text serves both order tables. Its "slots" is the number of requests per group:
        // three from level 1, two from level 6.
        const std::string tier = R"({"listItem":["m_01","m_02"],"orderBoardDatas":[
            {"level":1,"slots":3,"gemPerOrderRange":[1,4],"minItem":1,"maxItem":1},
            {"level":6,"slots":2,"gemPerOrderRange":[1,4],"minItem":1,"maxItem":1}]})";
        a["Config/ConfigOrdersBoard"] = tier;
        a["Config/ConfigTradeBoat"] = tier;
        a["Config/ConfigTradeBoatRewards"] = R"([
            {"id":"tb_0","rewards":[{"id":"ss_003","count":"10"},{"id":"ss_001","count":"2"}]},
            {"id":"tb_1","rewards":[{"id":"ss_000","count":"7"},{"id":"m_01","count":"1"}]},
            {"id":"tb_2","rewards":[{"id":"m_02","count":"3"},{"id":"ss_003","count":"4"}]}])";
    }
    void SetUp() override {
        PanelFixture::SetUp();
        now = 1'700'000'000;
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        for (T t : {T::OnCompleteOrder, T::OnCompleteTradeBoat}) mm->AddSubscriber(t, this);
    }
    // A boat drawn now: three groups of three requests of one m_01 each.
    std::shared_ptr<data::OrderSourceState> Dock() {
        // Renewing supplies the source; its drawn orders are then cleared, because the loop below
        // appends.
        data::DataWrapperOrder::RenewOrderSource("os_1");
        auto s = Source();
        s->orders.clear();
        // Group g owns entries 2g and 2g+1, so group 1 pays ss_000 x7 and m_01 x1.
        s->rewards = {CountObject("ss_003", 10), CountObject("ss_001", 2), CountObject("ss_000", 7),
                      CountObject("m_01", 1),    CountObject("m_02", 3),   CountObject("ss_003", 4)};
        for (int g = 0; g < 3; ++g)
            for (int k = 0; k < 3; ++k) {
                // Orders lie group by group: request k of group g is at g * 3 + k, which Done()
                // and the tests' literal indexes rely on.
                s->orders.emplace_back("r" + std::to_string(g) + std::to_string(k), std::vector<CountObject>{CountObject("m_01", 1)},
                                       g * 3 + k);
                s->orders.back().groupID = g;
            }
        return s;
    }
    std::shared_ptr<data::OrderSourceState> Source() { return data::DataWrapperOrder::GetOrderSource("os_1"); }
    // Writes the flags straight into the source, so nothing is paid, taken or announced. Done(2,
    // 2) marks orders 6 and 7 and leaves 8 open.
    void Done(int group, int count = 3) {
        for (int k = 0; k < count; ++k) Source()->orders[static_cast<size_t>(group * 3 + k)].isCompleted = true;
    }
    TradeBoatUI* Open() {
        TradeBoatUI::ShowStatic();
        Frames(0.6f);
        return TradeBoatUI::Existing();
    }
    TradeBoatUI* Ui() { return TradeBoatUI::Existing(); }
    // Dereferences without a check, so the panel has to exist already.
    RequestTrade& Slot(int g, int k) { return *Ui()->orderRequestGroups[static_cast<size_t>(g)]->requestTrades[static_cast<size_t>(k)]; }
    PopupInfoRequest& Bubble() { return *Ui()->popupInfo; }
    // Taps a request and presses Send in its bubble; then the frame of the completion check.
    void Deliver(int g, int k) {
        // OnClickSend delivers only a request owned in full, so the item must be given with Own()
        // beforehand.
        Slot(g, k).View();
        Bubble().OnClickSend();
        Frames(0.05f);
    }
};

TEST_F(Boat, OneGroupSentAfterTheConfirmationPaysTwoRewardsAndLeavesForSixHours) {
    Dock();
    Done(0, 2);
    Own("m_01", 1);
    Open();
    Deliver(0, 2);
    // The finished group is marked as owed before anything is sent, and no gift appears yet. The
    // send pays it and returns the mark to 0, so a later opening does not pay it again.
    EXPECT_EQ(Prefs::OldPointTradeBoat(), 1);
    EXPECT_EQ(Gift(), "");
    Ui()->OnClickSend();
    EXPECT_TRUE(Ui()->popupConfirmTradeBoat->activeSelf());
    EXPECT_EQ(Gift(), "");
    const int coins = Owned("ss_003"), gems = Owned("ss_001");
    Ui()->SendTradeBoat();
    EXPECT_EQ(Gift(), "1 trade_boat_reward Ingame ss_003x10 ss_001x2");
    EXPECT_EQ(Prefs::OldPointTradeBoat(), 0);
    ClaimGift();
    EXPECT_EQ(Owned("ss_003"), coins + 10);
    EXPECT_EQ(Owned("ss_001"), gems + 2);
    EXPECT_TRUE(Has(std::to_string(static_cast<int>(T::OnCompleteTradeBoat))));
    EXPECT_TRUE(Source()->isCompleted);
    // The stored time is the boat's return, one trip of 21600 seconds ahead, and not the moment of
    // sending.
    EXPECT_EQ(Source()->timeCompleted, now + 21600);
    Frames(1);
    EXPECT_FALSE(TradeBoatUI::IsOpen());

    // Reopened within six hours of the return: the same requests.
    now += 21600 + 21600;
    Open();
    EXPECT_TRUE(Source()->orders[2].isCompleted);
    Ui()->Close();
    Frames(1);
    // The opening above fell exactly 21600 seconds after the return, and equality still keeps the
    // orders. This one second more passes the limit and renews them.
    now += 1;
    Open();
    EXPECT_FALSE(Source()->orders[2].isCompleted) << "renewed more than six hours after the return";
    EXPECT_FALSE(Source()->isCompleted);
}

TEST_F(Boat, ADeliveryPaysRaisesTheCounterTwiceAndReportsTwice) {
    Dock();
    Own("m_01", 1);
    Open();
    const int coins = Owned("ss_003");
    Take();
    Deliver(1, 0);
    EXPECT_EQ(Owned("m_01"), 0);
    EXPECT_EQ(Owned("ss_003"), coins + 3);  // 1 x trunc(3.9)
    EXPECT_EQ(Achievement(data::AchievementType::StartCrafting, "os_1"), 2);
    // Both messages are expected, and each starts a completion check. The counter above also rises
    // by two, while completeCount below rises by one.
    EXPECT_EQ(Starting("14 "), (std::vector<std::string>{"14 os_1 1", "14 os_1 1"}));
    EXPECT_TRUE(Has("Spawn ss_999 2"));
    // Request 0 of group 1 is order 1 * 3 + 0 = 3.
    EXPECT_TRUE(Source()->orders[3].isCompleted);
    EXPECT_EQ(Source()->completeCount, 1);
}

TEST_F(Boat, TheThirdGroupSendsTheBoatOnceWithAllSixRewards) {
    Dock();
    Done(0);
    Done(1);
    // Eight of nine orders are now done; only order 8, delivered below, is missing.
    Done(2, 2);
    Own("m_01", 1);
    Open();
    Take();
    Deliver(2, 2);  // two completion checks run, one per message
    Frames(0.1f);
    EXPECT_EQ(Gift(), "1 trade_boat_reward Ingame ss_003x10 ss_001x2 ss_000x7 m_01x1 m_02x3 ss_003x4");
    ClaimGift();
    // Once the boat has left, neither the button nor a direct send may produce a second gift or a
    // second completion message.
    Ui()->OnClickSend();
    Ui()->SendTradeBoat();
    Frames(0.1f);
    EXPECT_EQ(Gift(), "");
    EXPECT_EQ(Count(std::to_string(static_cast<int>(T::OnCompleteTradeBoat))), 1u);
}

TEST_F(Boat, OwedGroupsArePaidFromTheRenewedBoatBeforeThePanelOpens) {
    Dock();
    // None of the docked orders is complete, so the gift can come only from this mark: two groups,
    // hence the first four rewards.
    Prefs::SetOldPointTradeBoat(2);
    Open();
    EXPECT_EQ(Gift(), "1 trade_boat_reward Ingame ss_003x10 ss_001x2 ss_000x7 m_01x1");
    EXPECT_EQ(Prefs::OldPointTradeBoat(), 0);
    EXPECT_TRUE(Ui()->isShowOldGift);
    // The body stays at scale 0 while the owed gift is shown, and grows to 1 only after the claim.
    EXPECT_EQ(Ui()->popup->transform().localScale.x, 0);
    Ui()->Close();
    Frames(1);
    EXPECT_TRUE(TradeBoatUI::IsOpen()) << "not closable while paying";
    ClaimGift();
    Frames(0.6f);
    EXPECT_FALSE(Ui()->isShowOldGift);
    EXPECT_FLOAT_EQ(Ui()->popup->transform().localScale.x, 1);
    EXPECT_FALSE(Source()->isCompleted) << "paying owed groups sends nothing";
}

// Each island's boat owes its own groups: what island 0's boat owes is not paid by island 1's.
TEST_F(Boat, OwedGroupsAreKeptPerIsland) {
    Dock();
    Prefs::SetOldPointTradeBoat(2);  // owed by island 0's boat
    // The island changes after the mark is set, so the debt belongs to island 0. The mark still
    // reads 2 on island 1, so the number alone does not tell who owes it.
    data::DataWrapperInfo::CurrentMap()->id = 1;
    Open();
    EXPECT_TRUE(Starting("PopupGift").empty()) << "island 1's boat owes nothing";
    EXPECT_FALSE(Ui()->isShowOldGift);
    EXPECT_EQ(Prefs::OldPointTradeBoat(), 2) << "island 0's mark is kept for its own boat";
}

TEST_F(Boat, ASendWithoutRewardsLogsAndKeepsTheBoat) {
    Dock();
    // With no rewards to pay, the complete group must not use up the boat: it stays unsent.
    Source()->rewards.clear();
    Done(0);
    Open();
    Ui()->OnClickSend();
    Ui()->SendTradeBoat();
    EXPECT_EQ(Gift(), "");
    EXPECT_EQ(Prefs::OldPointTradeBoat(), 0);
    EXPECT_FALSE(Source()->isCompleted);
}

TEST_F(Boat, ATierOfTwoShowsTwoRequestsPerGroupAndAnEmptyGroupIsComplete) {
    data::DataWrapperInfo::SetLevel(6);
    Dock();
    // Keeps orders 0 to 5, the requests of groups 0 and 1. With nothing left to deliver, group 2
    // counts as complete and is the 1 in CompleteGroups().
    Source()->orders.resize(6);  // group 2 gets no request
    Open();
    EXPECT_TRUE(Slot(0, 1).gameObject().activeSelf());
    EXPECT_FALSE(Slot(0, 2).gameObject().activeSelf());
    EXPECT_EQ(Ui()->orderRequestGroups[0]->textQuality->text, "0/2");
    EXPECT_TRUE(Ui()->orderRequestGroups[2]->isComplete);
    EXPECT_EQ(Ui()->CompleteGroups(), 1);
}

TEST_F(Boat, TheBubbleFacesByGroupClosesOnOutsideTapsAndSendsOnlyWhatIsOwned) {
    Dock();
    Open();
    // The words follow the 200-unit frame's middle (children stand from its pivot); below the first
    // group's requests they leave room for the bubble's point at its top.
    struct Case { int group; engine::Vec2 pivot; float infoY; };
    // The offsets follow from the pivot on a 200-unit frame: (0.5 - 1.8) * 200 = -260, less 18 for
    // the point, and (0.5 - 0.4) * 200 = 20.
    for (auto c : {Case{0, {0.5f, 1.8f}, -260 - 18}, Case{1, {0.5f, 0.4f}, 20}, Case{2, {0.5f, 0.4f}, 20}}) {
        Slot(c.group, 0).View();
        auto* rect = Bubble().popup->GetComponent<engine::RectTransform>();
        EXPECT_EQ(rect->pivot.y, c.pivot.y) << c.group;
        EXPECT_NEAR(Bubble().info->transform().localPosition.y, c.infoY, 0.01f) << c.group;
    }
    // Item not owned: the gem button; Send delivers nothing.
    EXPECT_TRUE(Bubble().buttonUseGem->activeSelf());
    EXPECT_EQ(Bubble().textGem->text, "1");
    // The loop ended on group 2, so the bubble still holds request 0 of that group, order 6.
    Bubble().OnClickSend();
    EXPECT_FALSE(Source()->orders[6].isCompleted);

    // An outside tap closes it, except during the boat's tutorial.
    auto tapOutside = [this] {
        // The press is held over one step so that a frame's Update can see it before the release.
        engine::Input::Of(rt).Press({5, 5});
        rt.Step(DT);
        engine::Input::Of(rt).Release({5, 5});
        Frames(0.4f);
    };
    activeTutorial = TRADE_BOAT_TUTORIAL;
    tapOutside();
    EXPECT_TRUE(Bubble().gameObject().activeSelf());
    activeTutorial.clear();
    tapOutside();
    EXPECT_FALSE(Bubble().gameObject().activeSelf());

    // The tutorial's press delivers whatever is owned.
    Slot(2, 0).View();
    // Unlike Send, this completes the request with no m_01 owned; the removal is clamped, so the
    // balance stays at 0.
    Ui()->OnClickCompleteOrder();
    EXPECT_TRUE(Source()->orders[6].isCompleted);
    EXPECT_EQ(Owned("m_01"), 0);
}

TEST_F(Boat, BuyingTheMissingItemsChargesTheLinePriceAndLeavesNoneOwned) {
    Dock();
    // Three are needed and one is owned, so two are bought at 2 gems each: 10 - 4 = 6. The owned
    // one is used up as well.
    Source()->orders[0].requirement = {CountObject("m_02", 3)};
    Own("m_02", 1);
    Own("ss_001", 10);
    Open();
    Slot(0, 0).View();
    Bubble().OnClickUseGem();
    EXPECT_EQ(Owned("ss_001"), 6);  // ceil(2 x 2)
    EXPECT_EQ(Owned("m_02"), 0);
    EXPECT_TRUE(Source()->orders[0].isCompleted);

    // Own() sets the balance and does not add to it, so the 1 gem for the missing m_01 cannot be
    // paid and the order stays open.
    Own("ss_001", 0);
    Take();
    Slot(0, 1).View();
    Bubble().OnClickUseGem();
    EXPECT_TRUE(Has("GemShop"));
    EXPECT_EQ(Prefs::DemandIAP(), "buy_item");
    EXPECT_FALSE(Source()->orders[1].isCompleted);
}

TEST_F(Boat, AVisitorCannotOpenIt) {
    Dock();
    // The stub refuses and records its arguments, which shows that the panel asks with the notice
    // on and stops before opening.
    world::MapObjectLinks::Get().CanInteractWithObject = [this](const std::string& id, bool notice) {
        calls.push_back("CanInteract " + id + (notice ? " notice" : ""));
        return false;
    };
    TradeBoatUI::ShowStatic();
    EXPECT_TRUE(Has("CanInteract os_1 notice"));
    EXPECT_FALSE(TradeBoatUI::IsOpen());
}

}  // namespace
}  // namespace isle::panels
