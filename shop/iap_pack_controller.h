// The pack catalogue: the store's price tiers, the store packs and the coin packs, read once from the
// shipped texts when the container initialises its managers.
#pragma once
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "data/config/config_shop_records.h"
#include "frame/game_manager.h"

namespace isle::shop {

class IAPPackController : public frame::GameManager {
public:
    static constexpr const char* LOG = "IAPPackController";

    data::Packs packs;
    data::Packs coinPacks;
    std::vector<data::PackTier> packTiers;
    std::unordered_map<std::string, data::PackTier> packTierDict;  // the first tier of an id wins
    bool read = false;  // the texts have been read

    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(IAPPackController); }

    const data::Pack* GetPackByName(const std::string& packName) const { return packs.GetPackByName(packName); }
    const data::Pack* GetCoinPackByName(const std::string& packName) const { return coinPacks.GetPackByName(packName); }
    float GetPackPriceByName(const std::string& packName) const;

    // The registered catalogue, or null; read at once when it is asked for before the container has
    // initialised it (a payer's class is worked out at the splash).
    static IAPPackController* Get();
};

}  // namespace isle::shop
