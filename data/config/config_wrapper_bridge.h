// Bridges; they take per-island override rows by id.
#pragma once
#include <string>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_map_object_data.h"

namespace isle::data {

// The static getters read through the current instance, so LoadConfig has to run before they can
// find a row, and island overrides are applied to the rows it built.
class ConfigWrapperBridge : public ConfigWrapperInstance<ConfigWrapperBridge> {
public:
    void LoadConfig(const ConfigSource& source) override;
    void UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) override;

    static const BridgeData* GetBridgeData(const std::string& bridgeId);
    static const std::vector<BridgeData>& GetAllBridges();

private:
    KeyedRows<BridgeData> bridges;
};

}  // namespace isle::data
