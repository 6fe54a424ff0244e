// Bridge table.
#include "data/config/config_wrapper_bridge.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
const std::vector<BridgeData> NO_BRIDGES;
}  // namespace

void ConfigWrapperBridge::LoadConfig(const ConfigSource& source) {
    SetInstance();
    bridges.Build(LoadTable<BridgeData>(source, "ConfigBridges"), byId);
}

void ConfigWrapperBridge::UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) {
    // Uses the same key function as LoadConfig, so an override row meets the shipped row with the
    // same id.
    bridges.Override(remoteConfig.bridges, byId);
}

const BridgeData* ConfigWrapperBridge::GetBridgeData(const std::string& bridgeId) {
    // Null before an instance is set, so callers must check the pointer even for ids they know to
    // be in the table.
    return Instance() ? Instance()->bridges.Find(bridgeId) : nullptr;
}

const std::vector<BridgeData>& ConfigWrapperBridge::GetAllBridges() {
    return Instance() ? Instance()->bridges.Rows() : NO_BRIDGES;
}

}  // namespace isle::data
