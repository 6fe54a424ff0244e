// Supply crates: minerals that sell items for gems at a discount. The quest crate (MineralSupply) offers
// the tools an active quest still lacks; the fixed crate (MineralSupplyManual) sells one item placed
// with it, once. Both work on their own copy of their resource row.
#pragma once
#include <string>

#include "engine/json_record.h"
#include "engine/sprite_renderer.h"

#include "data/config/config_map_object_data.h"
#include "engine/ui_widgets.h"
#include "objects/mineral.h"

namespace isle::objects {

// "ConfigSupply": the discount and the limits of the quest crate per player class.
struct SupplyData {
    int type = 0;
    int sale = 0;
    int quota = 0;
    int sessionCooldown = 0;
};
ISLE_JSON_RECORD(SupplyData, type, sale, quota, sessionCooldown)

struct SupplyRules {
    static constexpr const char* DAY_KEY = "SupplyPurchaseDay";  // UTC day of the counted purchases

    // The quest crate's price of `missing` tools: ceil(gemPerOne × ((1 − sale / 100) × missing)) in
    // single precision, in that order.
    static int QuestPrice(float gemPerOne, int sale, int missing);
    // The fixed crate's full price ceil(gemPerOne × amount) and discounted price
    // ceil(gemPerOne × amount × (100 − sale) / 100), in single precision.
    static int FullPrice(float gemPerOne, int amount);
    static int SalePrice(float gemPerOne, int amount, int sale);
    // The gem value of an item by its kind ("m_", "t_", "s_"); false for another kind or no record.
    static bool GemPerOne(const std::string& id, float& gemPerOne);
    // True while fewer than `quota` purchases were made this UTC day.
    static bool CheckQuota(const SupplyData& data);
    // Counts one purchase on this UTC day.
    static void CountPurchase();
    // A bought tool counts as started crafting, for the quests that wait on it.
    static void CountStartCrafting(const std::string& rewardId, int amount);
};

class MineralSupply : public Mineral {
public:
    static constexpr const char* TYPE_NAME = "MineralSupply";
    static constexpr const char* QUEST_KEY = "supply_quest_id";
    static constexpr const char* SPAWN_KEY = "Supply_spawnTimeStamp";
    static constexpr const char* SALE_ACTIVATOR_KEY = "SaleGem_activator";
    static constexpr const char* SALE_SHOWN_KEY = "SaleGem_showtimeStamp";
    static constexpr const char* FIRST_QUEST = "qs_09";  // unlocked by the first, free crate
    static constexpr const char* DEMAND = "goi_tiep_te";
    static constexpr int SALE_DELAY = 300;     // seconds after the first showing
    static constexpr int SALE_MIN_DELAY = 2;
    static constexpr int SALE_SHOW_GAP = 3600;  // seconds since the sale panel last showed
    static constexpr float SALE_PANEL_DELAY = 3;

    engine::Ref<engine::Text> textSale, textReward;
    engine::Ref<engine::SpriteRenderer> iconTool;
    SupplyData currentSupplyData;
    std::string questId;
    int price = 0;  // the discounted price, whatever the first crate's cost

    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    void OnDisable() override;
    void OnClick() override;
    void CompleteHarvestResource(bool isExplode) override;
    void Handle(const frame::Message& message) override;
    bool SkipsDailyRoll() const override { return true; }

    bool CheckSession(const SupplyData& data) const;
    bool CheckQuota(const SupplyData& data) const { return SupplyRules::CheckQuota(data); }
    const data::ResourceData& OwnData() const { return own_; }

private:
    void Hide();
    void Fail(const std::string& why);
    engine::Task GemSaleCheck(float delay);
    data::ResourceData own_;
    std::string textSaleName_ = "textSale", textRewardName_ = "textReward", iconName_ = "iconTool";
};

class MineralSupplyManual : public Mineral {
public:
    static constexpr const char* TYPE_NAME = "MineralSupplyManual";

    std::string rewardId;
    int amount = 0;
    int sale = 0;
    int price = 0;
    engine::Ref<engine::Text> textReward, textOriginPrice;
    engine::Ref<engine::Image> icon;

    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    void OnClick() override;
    void CompleteHarvestResource(bool isExplode) override;
    bool SkipsDailyRoll() const override { return true; }
    const data::ResourceData& OwnData() const { return own_; }

private:
    data::ResourceData own_;  // the crate's copy of its row, with its price and reward
    std::string textRewardName_ = "textReward", textOriginName_ = "textOriginPrice", iconName_ = "icon";
};

}  // namespace isle::objects
