// The sky trader's offer table.
#include "data/config/config_wrapper_sky_trader.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
// Reads the sky trader's offers into one record and hands out its items, or this empty list while
// there is no instance.
const std::vector<SkyTraderItemData> NO_ITEMS;
}  // namespace

void ConfigWrapperSkyTrader::LoadConfig(const ConfigSource& source) {
    SetInstance();
    // Cleared first, so a reload that finds no table cannot leave earlier offers in place.
    skyTraderData = {};
    auto text = source.GetSkyTraderData();
    if (!text) {
        engine::Log::Error(CONFIG_LOG, "table \"Config/ConfigSkyTrader\" is missing");
        return;
    }
    // Reset on failure, so no partly filled record is served.
    if (!ReadTableObject(*text, skyTraderData, "table \"Config/ConfigSkyTrader\"")) skyTraderData = {};
}

const std::vector<SkyTraderItemData>& ConfigWrapperSkyTrader::GetSkyTraderData() {
    return Instance() ? Instance()->skyTraderData.items : NO_ITEMS;
}

}  // namespace isle::data
