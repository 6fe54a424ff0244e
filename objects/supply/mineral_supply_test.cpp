/*
 * Drives the two supply crates through a loaded island, the fixed one with its own discount and
 * the quest crate that offers the tools a quest still lacks, and checks the price and quota rules
 * on their own. Each fixture rewrites the config tables in its constructor, before the island is
 * loaded from them. A test then sets gems, prefs and the clock, calls Open, and reads the crate,
 * the wallet, the message bus and the recorded link calls. A second Open plays the next start,
 * with the crate built anew from saved state and prefs. Because bus lines pile up, Take drains
 * them before a step whose messages are checked.
 */
#include "engine/bounded_json.h"
#include "objects/supply/mineral_supply.h"

#include <gtest/gtest.h>

#include "data/config/config_wrapper_quest.h"
#include "objects/bus.h"
#include "objects/harvest_fixture.h"

using namespace isle;
using namespace isle::objects;
using namespace isle::objects::testing;

namespace {

TEST(SupplyPrices, AreComputedInSinglePrecisionInTheirOrder) {
    // 2.5 × 0.8 × 3 is exactly 6, so a rounding error just above 6 would show here as 7, since
    // prices round up.
    EXPECT_EQ(SupplyRules::QuestPrice(2.5f, 20, 3), 6);
    EXPECT_EQ(SupplyRules::QuestPrice(2.5f, 0, 3), 8);  // the full price shown beside it
    EXPECT_EQ(SupplyRules::FullPrice(5, 3), 15);
    // Half of 15 is 7.5, which rounds up to 8; a full discount gives 0 and no minimum price.
    EXPECT_EQ(SupplyRules::SalePrice(5, 3, 50), 8);
    EXPECT_EQ(SupplyRules::SalePrice(5, 3, 100), 0);
}

struct SupplyTest : HarvestFixture {
    static constexpr Cell CRATE{6, 4};
    static constexpr const char* BIG_PACK = "pack_big";
    SupplyTest() {
        json rows = engine::ParseJsonText(tables->assets["Config/ConfigResources"]);
        // The design row's cost of 99 and reward m_01 differ from what the crate sells, so a crate
        // that showed or overwrote the shared row would be noticed.
        rows.push_back({{"id", "r_crate"}, {"cost", {{"id", "ss_001"}, {"count", "99"}}}, {"exp", 3},
                        {"rewards", json::array({{{"id", "m_01"}, {"count", "1"}}})}});
        tables->assets["Config/ConfigResources"] = rows.dump();
        // Replaces the whole tools table. At 5 gems each, three t_01 cost 15 in full and 8 at half
        // price.
        tables->assets["Config/ConfigTools"] = R"([{"id":"t_01","gemPerOne":5,"craftTime":10,"createFrom":"b_smith"}])";
    }
    void AddCrate(Cell c, const std::string& reward, int amount, int sale) {
        json o = Object("crate", c, "MineralSupplyManual",
                        {{"id", "r_crate"}, {"rewardId", reward}, {"amount", amount}, {"sale", sale}});
        // The crate's texts are looked up among these children, so the names must match the ones
        // it expects.
        o["children"] = json::array({{{"name", "avatar"}, {"components", json::array({{{"type", "SpriteRenderer"}}})}},
                                     {{"name", "textReward"}, {"components", json::array({{{"type", "Text"}}})}},
                                     {{"name", "textOriginPrice"}, {"components", json::array({{{"type", "Text"}}})}}});
        prefabs.push_back(o);
    }
    // Null when the cell holds no mineral or one of another class.
    MineralSupplyManual* Crate() { return dynamic_cast<MineralSupplyManual*>(MineralAt(CRATE)); }
};

TEST_F(SupplyTest, AFixedCrateSellsItsItemOnceAtItsDiscountAndLeavesTheDesignRowAlone) {
    AddCharacter(CharacterName::Amelia, {1, 1});
    AddCrate(CRATE, "t_01", 3, 50);
    ASSERT_NE(Open(), nullptr);
    MineralSupplyManual* crate = Crate();
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->textOriginPrice->text, "15");
    EXPECT_EQ(crate->textReward->text, "3");
    EXPECT_EQ(crate->price, 8);
    EXPECT_EQ(crate->Data->cost.countValue, 8);
    EXPECT_EQ(crate->Data->exp, 3) << "copied from the design row";
    // The crate works on its own copy of the row: its cost became 8 and its reward t_01, while the
    // table's row still holds 99 and m_01.
    const data::ResourceData* design = data::ConfigWrapperResource::GetResourceData("r_crate");
    EXPECT_EQ(design->cost.countValue, 99);
    EXPECT_EQ(design->rewards.at(0).id, "m_01");

    // Own sets the count rather than adding to it; 10 less the price of 8 leaves the 2 checked
    // below.
    Own("ss_001", 10);
    // The tap only opens the bubble with the price; nothing is paid until the harvest completes.
    crate->OnClick();
    EXPECT_EQ(calls.back(), "bubble crate unlock ss_001 8");
    bus.Take();
    crate->CompleteHarvestResource(false);
    EXPECT_EQ(Has("ss_001"), 2);
    EXPECT_EQ(Has("t_01"), 3);
    // Bought tools count as crafted ones, by amount and not by purchase, both in the achievement
    // and in the message.
    EXPECT_EQ(Achievement(data::AchievementType::StartCrafting, "t_01"), 3);
    const auto lines = bus.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OnStartCrafting t_01 3"), lines.end());

    // Bought once: the next load leaves it hidden.
    Open();
    rt.Step(0.02f);
    EXPECT_FALSE(MineralAt(CRATE)->gameObject().activeSelf());
}

TEST_F(SupplyTest, ExactlyQuotaPurchasesADayAcrossRestarts) {
    Start();
    // Day 10 at 01:00 UTC. Adding 20 hours gives 21:00 on that day, and 4 more give 01:00 on day
    // 11, when the quota opens again.
    now = 10 * 86400 + 3600;
    SupplyData row;
    row.quota = 1;
    EXPECT_TRUE(SupplyRules::CheckQuota(row));
    SupplyRules::CountPurchase();
    EXPECT_FALSE(SupplyRules::CheckQuota(row));
    now += 3600 * 20;  // later the same UTC day
    EXPECT_FALSE(SupplyRules::CheckQuota(row));
    now += 3600 * 4;  // the next UTC day
    EXPECT_TRUE(SupplyRules::CheckQuota(row));
    SupplyRules::CountPurchase();
    // One and not two: the count of the day before is dropped once the day changes.
    EXPECT_EQ(frame::PlayerPrefController::SupplyPurchaseToday(), 1);
    EXPECT_FALSE(SupplyRules::CheckQuota(row));
}

// ---- the quest crate -----------------------------------------------------------------------------

struct QuestCrateTest : HarvestFixture {
    static constexpr Cell CRATE{6, 4};
    static constexpr const char* BIG_PACK = "pack_big";
    std::vector<std::string> supplyLog;
    bool saleStarts = true;
    std::vector<double> saleChecks, salePanels;  // game time of each call

    QuestCrateTest() {
        json rows = engine::ParseJsonText(tables->assets["Config/ConfigResources"]);
        rows.push_back({{"id", "r_012"}, {"cost", {{"id", "ss_001"}, {"count", "99"}}}, {"exp", 4},
                        {"rewards", json::array({{{"id", "m_01"}, {"count", "1"}}})}});
        tables->assets["Config/ConfigResources"] = rows.dump();
        // With the 20 percent sale a t_01 costs 2 gems and a t_02 0.8, which decides what the 5
        // gems given below can cover.
        tables->assets["Config/ConfigTools"] = R"([{"id":"t_01","gemPerOne":2.5,"craftTime":10,"createFrom":"b_smith"},
            {"id":"t_02","gemPerOne":1,"craftTime":10,"createFrom":"b_smith"}])";
        // q_cheap the gems cover, q_craft is not a tool quest, q_a and q_b both qualify.
        tables->assets["Config/ConfigQuests_0"] = R"([
            {"id":"q_cheap","type":1,"requirement":[{"id":"t_02","count":"2"}]},
            {"id":"q_craft","type":0,"requirement":[{"id":"t_01","count":"9"}]},
            {"id":"q_a","type":1,"requirement":[{"id":"t_01","count":"5"}]},
            {"id":"q_b","type":3,"requirement":[{"id":"t_01","count":"9"}]},
            {"id":"qs_09","type":0,"requirement":[{"id":"r_012","count":"1"}],"unlockLevel":99}])";
        // The tests' price of 6 comes from the row with sale 20; the row with sale 50 would give
        // ceil(3.75) = 4.
        rt.assets().Set("Config/ConfigSupply", R"([{"type":0,"sale":50,"quota":1,"sessionCooldown":3},
            {"type":4,"sale":20,"quota":1,"sessionCooldown":3}])");
        // The player's class from the class table: a purchase above the first money bound gives the
        // fourth class, none at level 3 the second.
        rt.assets().Set("player_classify_data", R"({"levelThresholds":[1,2],"moneyThresholds":[1,100,200]})");
        prices[BIG_PACK] = 10;
        data.iapPackBought = {BIG_PACK};
        auto& l = ObjectsLinks::Get();
        // Links are replaced by recorders, so that the order and the number of calls can be
        // checked without any panels.
        l.LogSupply = [this](const std::string& source) { supplyLog.push_back(source); };
        l.QuestPanelSpawnAllQuestIcons = [this](bool start) { calls.push_back(std::string("quest icons ") + (start ? "true" : "false")); };
        l.QuestPanelForceCompleteQuest = [this](const std::string& id) { calls.push_back("force complete " + id); };
        l.SaleGemCheckActivate = [this] {
            saleChecks.push_back(rt.time().unscaledTime);
            return saleStarts;
        };
        l.SaleCollectionPanelShowSaleGem = [this] { salePanels.push_back(rt.time().unscaledTime); };

        AddCharacter(CharacterName::Amelia, {1, 1});
        json o = Object("crate", CRATE, "MineralSupply", {{"id", "r_012"}});
        auto part = [](const std::string& name, const std::string& type) {
            return json{{"name", name}, {"components", json::array({{{"type", type}}})}};
        };
        o["children"] = json::array({part("avatar", "SpriteRenderer"), part("textSale", "Text"), part("textReward", "Text"),
                                     part("iconTool", "SpriteRenderer")});
        prefabs.push_back(o);
        // Start has to follow the table edits above and precede GetQuestData below, whose result
        // is dereferenced unchecked.
        Start();
        started_ = true;
        // The order matters, since the crate takes the first quest in this list that qualifies.
        for (const char* q : {"q_cheap", "q_craft", "q_a", "q_b"})
            map->questStates.push_back(std::make_shared<data::QuestState>(*data::ConfigWrapperQuest::GetQuestData(q)));
        map->questStates[2]->progress = 2;  // q_a lacks 3 tools
        // Five gems cover q_cheap at ceil(1.6) = 2 but not the three tools of q_a at 6.
        Own("ss_001", 5);
    }
    MineralSupply* Crate() { return dynamic_cast<MineralSupply*>(MineralAt(CRATE)); }
    bool Shown() { return Crate() && Crate()->gameObject().activeSelf(); }
    // The fallback "?" tells a key that was never written from one that was cleared to an empty
    // string; the -1 of SpawnStamp does the same for a stamp reset to 0.
    static std::string StoredQuest() { return engine::Runtime::Current().prefs().GetString(MineralSupply::QUEST_KEY, "?"); }
    static int SpawnStamp() { return engine::Runtime::Current().prefs().GetInt(MineralSupply::SPAWN_KEY, -1); }
    // With the count at 1 the crate is no longer free. Call it before Open, because the cost is
    // settled when the crate is shown.
    void Bought() { data::DataWrapperQuest::GetAchievement(data::AchievementType::MiningResource, "r_012")->count = 1; }
};

TEST_F(QuestCrateTest, OffersTheFirstToolQuestTheGemsCannotCoverAndTheFirstIsFree) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Shown());
    MineralSupply* crate = Crate();
    EXPECT_EQ(crate->questId, "q_a") << "q_cheap is affordable, q_craft no tool quest, q_b later";
    EXPECT_EQ(crate->price, 6);
    // The text shows the full price, ceil(2.5 × 3) = 8, beside the sale price of 6.
    EXPECT_EQ(crate->textSale->text, "8");
    EXPECT_EQ(crate->textReward->text, "3");
    // Only the cost is waived; price keeps the 6 that a later purchase would take.
    EXPECT_EQ(crate->Data->cost.countValue, 0) << "never bought: free";
    EXPECT_EQ(crate->Data->rewards.at(0).id, "t_01");
    EXPECT_EQ(crate->Data->exp, 4);
    const data::ResourceData* design = data::ConfigWrapperResource::GetResourceData("r_012");
    EXPECT_EQ(design->cost.countValue, 99);
    EXPECT_EQ(design->rewards.at(0).id, "m_01");
    EXPECT_EQ(StoredQuest(), "q_a");
    EXPECT_EQ(SpawnStamp(), int(now));
    // Showing the crate restarts the session count, against which sessionCooldown is measured at a
    // later start.
    EXPECT_EQ(frame::PlayerPrefController::SessionSinceLastSupply(), 0);
    // The crate's own quest is added although its unlockLevel is 99.
    EXPECT_NE(data::DataWrapperQuest::GetQuestState("qs_09"), nullptr);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "quest icons true"), calls.end());
    EXPECT_EQ(supplyLog, std::vector<std::string>{"show"});

    // Shown again the same way, qs_09 stays a single quest.
    Open();
    size_t qs09 = 0;
    for (auto& q : map->questStates) qs09 += q->id == "qs_09";
    EXPECT_EQ(qs09, 1u);
}

TEST_F(QuestCrateTest, APurchasePaysInFullAndTheLimitsHoldAcrossRestarts) {
    Bought();
    // Day 20 at 01:00 UTC, so that the purchase and both reloads below fall on the same day.
    now = 20 * 86400 + 3600;
    Open();
    ASSERT_TRUE(Shown());
    MineralSupply* crate = Crate();
    EXPECT_EQ(crate->Data->cost.countValue, 6) << "bought before: the discounted price";
    Own("ss_001", 10);
    bus.Take();
    crate->CompleteHarvestResource(true);  // a bomb's flag does not make it free
    // 10 gems less the price of 6.
    EXPECT_EQ(Has("ss_001"), 4);
    EXPECT_EQ(Has("t_01"), 3);
    EXPECT_EQ(Achievement(data::AchievementType::StartCrafting, "t_01"), 3);
    const auto lines = bus.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "OnStartCrafting t_01 3"), lines.end());
    EXPECT_EQ(StoredQuest(), "");
    EXPECT_EQ(frame::PlayerPrefController::SupplyPurchaseToday(), 1);

    Open();  // the next start, the same session count
    EXPECT_FALSE(Shown()) << "sessionCooldown";
    // Three sessions satisfy the cooldown, which leaves the spent daily quota as the reason for
    // hiding the crate.
    frame::PlayerPrefController::SetSessionSinceLastSupply(3);
    Open();
    EXPECT_FALSE(Shown()) << "quota 1 spent today";
    EXPECT_EQ(SpawnStamp(), 0);
    now += 86400;
    Open();
    EXPECT_TRUE(Shown());
}

TEST_F(QuestCrateTest, AStoredQuestIsServedWhateverTheGems) {
    // 500 gems cover q_b's 18, so a fresh search would not pick it; a stored quest skips that
    // search.
    Own("ss_001", 500);
    engine::Runtime::Current().prefs().SetString(MineralSupply::QUEST_KEY, "q_b");
    Open();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Crate()->questId, "q_b");
    EXPECT_EQ(Crate()->price, 18);  // ceil(2.5 × 0.8 × 9)
    EXPECT_TRUE(saleChecks.empty()) << "the gems cover it";

    // With no quest stored and the gems covering every quest, nothing is offered.
    engine::Runtime::Current().prefs().SetString(MineralSupply::QUEST_KEY, "");
    Open();
    EXPECT_FALSE(Shown());
}

TEST_F(QuestCrateTest, TheGemSaleCheckRunsFiveMinutesAfterTheFirstShowingOrTwoSecondsAfterEnabling) {
    struct Case {
        int shownAgo, lastSalePanelAgo;
        double checkAfter;
        bool panel;
    };
    now = 100000;
    // A stamp of 0 means not shown before, so the first case waits the full 300 s. In the second,
    // 299 s have passed and 1 s would be left, yet the check still waits 2 s. Its sale panel was
    // shown only 100 s ago, so it is not shown again.
    for (const Case& c : {Case{0, 3600, 300, true}, Case{299, 100, 2, false}, Case{1000, 3600, 2, true}}) {
        SCOPED_TRACE(c.shownAgo);
        saleChecks.clear();
        salePanels.clear();
        auto& prefs = engine::Runtime::Current().prefs();
        prefs.SetInt(MineralSupply::SPAWN_KEY, c.shownAgo ? int(now) - c.shownAgo : 0);
        prefs.SetInt(MineralSupply::SALE_SHOWN_KEY, int(now) - c.lastSalePanelAgo);
        // Cleared on each pass, so that the "dk1" read below was written by this pass.
        prefs.SetString(MineralSupply::SALE_ACTIVATOR_KEY, "");
        Open();
        const double shown = loadedAt;
        // The extra 5 s leave room for the panel, which follows the check by 3 s, and for a second
        // check that must not happen.
        rt.StepFor(float(c.checkAfter) + 5, 0.1f);
        ASSERT_EQ(saleChecks.size(), 1u);
        // Steps of 0.1 s let a timer fire a little late, hence the tolerance.
        EXPECT_NEAR(saleChecks[0] - shown, c.checkAfter, 0.25);
        EXPECT_EQ(prefs.GetString(MineralSupply::SALE_ACTIVATOR_KEY, ""), "dk1");
        ASSERT_EQ(salePanels.size(), c.panel ? 1u : 0u);
        if (c.panel) {
            EXPECT_NEAR(salePanels[0] - saleChecks[0], 3, 0.15);
        }
    }
}

TEST_F(QuestCrateTest, ItsQuestCompletingHidesItAndForgetsTheOffer) {
    Open();
    ASSERT_TRUE(Shown());
    const int savesBefore = saves;
    // The crate holds q_a, so the completion of another quest must leave it standing.
    objects::Send(frame::Message(frame::QenMessageType::OnCompleteQuest, std::string("q_b")));
    EXPECT_TRUE(Shown());
    objects::Send(frame::Message(frame::QenMessageType::OnCompleteQuest, std::string("q_a")));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(StoredQuest(), "");
    EXPECT_EQ(SpawnStamp(), 0);
    // Hiding the crate also finishes qs_09, the quest that asks for this crate.
    EXPECT_EQ(calls.back(), "force complete qs_09");
    EXPECT_GT(saves, savesBefore);
}

TEST_F(QuestCrateTest, ATapLogsWhyTheShopMayOpen) {
    // Without an earlier purchase the crate would be free, and no tap could run short of gems.
    Bought();
    Open();
    MineralSupply* crate = Crate();
    supplyLog.clear();
    crate->OnClick();
    EXPECT_EQ(supplyLog, std::vector<std::string>{"tap_icon"});
    ASSERT_TRUE(bubbles["crate"]);
    crate->OnClick();  // 5 gems of 6
    EXPECT_EQ(supplyLog.back(), "show_shop");
    EXPECT_EQ(frame::PlayerPrefController::DemandIAP(), "goi_tiep_te");
    // Exactly the price is enough, so this tap neither logs nor leads to the shop.
    Own("ss_001", 6);
    supplyLog.clear();
    crate->OnClick();
    EXPECT_TRUE(supplyLog.empty());
}

TEST_F(QuestCrateTest, ABrokenTableForgetsTheQuestAndPutsTheCrateAway) {
    engine::Runtime::Current().prefs().SetString(MineralSupply::QUEST_KEY, "q_a");
    data.iapPackBought.clear();
    // The supply table has rows for types 0 and 4 only, so this class finds none and the stored
    // quest is dropped with the crate.
    data.level = 3;  // the second class: no row for it
    Open();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(StoredQuest(), "");
    // The purchase brings back the class that has a row, which leaves the unknown quest id as the
    // cause in the second half.
    data::DataWrapperIAP::BuyIAP(BIG_PACK);
    engine::Runtime::Current().prefs().SetString(MineralSupply::QUEST_KEY, "q_gone");
    Open();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(StoredQuest(), "");
}

}  // namespace
