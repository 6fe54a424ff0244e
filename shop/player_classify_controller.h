// The player class, 0 to 6, computed afresh at every call from the money spent on packs and the level;
// it selects the ad rules of each placement and the interstitial conditions.
#pragma once
#include <typeindex>

#include "data/config/config_shop_records.h"
#include "frame/game_manager.h"

namespace isle::shop {

class PlayerClassifyController : public frame::GameManager {
public:
    static constexpr const char* LOG = "PlayerClassifyController";
    data::PlayerClassifyData data;

    // Reads the class table (remote, else shipped), then lets the ad hub load its counts.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(PlayerClassifyController); }

    int GetPlayerClassifyLevel() const;
    int GetPlayerClassifyMoney() const { return data.moneyThresholds.empty() ? 0 : data.moneyThresholds[0]; }
    bool GetEnableAdsInter() const { return data.enableAdsInter; }
    data::AdsSettings GetAdsSettings() const;
    data::AdsFullCondition GetAdsFullCondition() const;

    static PlayerClassifyController* Get();
};

}  // namespace isle::shop
