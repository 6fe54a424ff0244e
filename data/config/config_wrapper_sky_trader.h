// The sky trader's offer table.
#pragma once
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_quest_data.h"

namespace isle::data {

// Holds the sky trader's offers as a single record, filled on load and read through a static
// getter on the current instance.
class ConfigWrapperSkyTrader : public ConfigWrapperInstance<ConfigWrapperSkyTrader> {
public:
    void LoadConfig(const ConfigSource& source) override;
    static const std::vector<SkyTraderItemData>& GetSkyTraderData();

private:
    SkyTraderData skyTraderData;
};

}  // namespace isle::data
