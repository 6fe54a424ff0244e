/*
 * Loads a pack's rows and derives from them what the icon and the panel show: total energy,
 * whether a row is waiting, and the value in percent. It keeps no state; level, claims and price
 * are read anew on each call.
 */
#include "ui/growth/growth_pack_data.h"

#include <cmath>

#include "data/config/config_loader.h"
#include "data/config/config_source.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_offer.h"

namespace isle::ui {

std::vector<GrowthPackData> LoadGrowthPack(const std::string& configFileName) {
    return data::LoadTable<GrowthPackData>(data::ConfigSource::FromCloudService(), configFileName);
}

int TotalEnergy(const std::vector<GrowthPackData>& rows) {
    int total = 0;
    for (const auto& r : rows) total += r.energy;
    return total;
}

bool HasClaimableRow(const std::vector<GrowthPackData>& rows) {
    const int level = data::DataWrapperInfo::Level();
    for (const auto& r : rows)
        if (r.level <= level && !data::DataWrapperGrowthPack::HasClaimedPack(r.id)) return true;
    return false;
}

std::optional<int> PackValue(const std::vector<GrowthPackData>& rows, const std::string& packName) {
    // The store's lookup reports a pack it has no price for; here it only means no value to show.
    auto& price = data::DataLinks::Get().GetPackPriceByName;
    const float p = price ? price(packName) : 0.0f;
    if (!(p > 0)) return std::nullopt;
    const float e = static_cast<float>(TotalEnergy(rows));
    // Rounded up: 600 energy at a price of 2 gives 4 / 2 × 100 = 200.
    return static_cast<int>(std::ceil(e / 150.0f / p * 100.0f));
}

}  // namespace isle::ui
