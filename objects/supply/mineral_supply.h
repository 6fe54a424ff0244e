// Supply crates: minerals that sell items for gems at a discount. The fixed crate (MineralSupplyManual)
// sells one item placed with it, once. The quest crate's price and day-quota rules live here as well.
#pragma once
#include <string>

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
