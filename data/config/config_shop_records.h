// Records of the shipped monetisation and presentation assets read outside the design tables: the store
// catalogue ("iap_tiers", "iap_packs", "coin_packs"), the advert rules and rewards ("player_classify_data",
// "ads_reward"), the pirate wheel ("PirateWheelData") and the shared-picture table ("DuplicateAssetKey").
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "data/save/count_object.h"
#include "engine/json_record.h"
#include "frame/sprites/sprite_controller.h"

namespace isle::data {

// One price tier of the store, keyed by the store product id.
struct PackTier {
    std::string id;
    float price = 0;
};
ISLE_JSON_RECORD(PackTier, id, price)

struct Pack {
    std::string name;
    std::string id;
    int price = 0;  // coin packs: gems to pay
    int lifeTime = 0;
    int sale = 0;
    int quota = 0;
    int showCoolDown = 3600;
    std::vector<std::string> items;
    std::vector<int> amounts;  // parallel to items
};
ISLE_JSON_RECORD(Pack, name, id, price, lifeTime, sale, quota, showCoolDown, items, amounts)

struct Packs {
    std::vector<Pack> packs;

    const Pack* GetPackByName(const std::string& packName) const {
        for (const Pack& p : packs)
            if (p.name == packName) return &p;
        return nullptr;
    }
    int GetPackLifeTime(const std::string& packName) const {
        const Pack* p = GetPackByName(packName);
        return p ? p->lifeTime : 0;
    }
};
ISLE_JSON_RECORD(Packs, packs)

// What a rewarded advert placement pays (energy, or seconds for "reduce_time").
struct AdsRewardValue {
    std::string adsName;
    std::string stringValue;
    int intValue = 0;
    AdsRewardValue() = default;
    AdsRewardValue(std::string adsName_, std::string stringValue_, int intValue_)
        : adsName(std::move(adsName_)), stringValue(std::move(stringValue_)), intValue(intValue_) {}
};
ISLE_JSON_RECORD(AdsRewardValue, adsName, stringValue, intValue)

struct AdsSetting {
    std::string adsName = "default";
    int adsQuota = 1;
    int adsCooldown = 1800;
};
ISLE_JSON_RECORD(AdsSetting, adsName, adsQuota, adsCooldown)

// The advert rules of one player class.
struct AdsSettings {
    std::vector<AdsSetting> adsSettings;

    const AdsSetting* GetAdsSetting(const std::string& name) const {
        for (const AdsSetting& s : adsSettings)
            if (s.adsName == name) return &s;
        return nullptr;
    }
};
ISLE_JSON_RECORD(AdsSettings, adsSettings)

// The interstitial conditions of one player class.
struct AdsFullCondition {
    int level = 15;
    int adsCooldown = 0;
    int timeRemoveAds = 0;
};
ISLE_JSON_RECORD(AdsFullCondition, level, adsCooldown, timeRemoveAds)

// Classes 0 to 6: level bounds give classes 1 and 2, spend bounds classes 4 to 6; the collections are
// indexed by class.
struct PlayerClassifyData {
    std::vector<int> levelThresholds = {5, 10};
    std::vector<int> moneyThresholds = {5, 20, 50};
    std::vector<AdsSettings> adsSettingsCollection;
    std::vector<AdsFullCondition> adsFullConditions;
    bool enableAdsInter = true;
};
ISLE_JSON_RECORD(PlayerClassifyData, levelThresholds, moneyThresholds, adsSettingsCollection, adsFullConditions,
                 enableAdsInter)

// One segment of the pirate wheel; `rate` is the cumulative upper bound of a 0..99 roll.
struct WheelRewardData {
    std::string id;
    int quantity = 0;
    int rate = 0;
};
ISLE_JSON_RECORD(WheelRewardData, id, quantity, rate)

struct WheelData {
    std::vector<WheelRewardData> rewards;       // one per segment
    std::vector<CountArray> mileStoneRewards;   // one per milestone box
};
ISLE_JSON_RECORD(WheelData, rewards, mileStoneRewards)

// The shared-picture rows belong to the sprite lookup.
using frame::DuplicateAssetMapping;

}  // namespace isle::data
