// Resource and bridge tables.
#include "data/config/config_wrapper_resource.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
const std::vector<ResourceData> NO_RESOURCES;
const std::vector<BridgeData> NO_BRIDGES;
auto byId = [](const auto& row) { return row.id; };
}  // namespace

void ConfigWrapperResource::LoadConfig(const ConfigSource& source) {
    SetInstance();
    resources.Build(LoadTable<ResourceData>(source, "ConfigResources"), byId);
}
void ConfigWrapperResource::UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) {
    resources.Override(remoteConfig.resources, byId);
}
const ResourceData* ConfigWrapperResource::GetResourceData(const std::string& id) {
    return Instance() ? Instance()->resources.Find(id) : nullptr;
}
const std::vector<ResourceData>& ConfigWrapperResource::GetAllResources() {
    return Instance() ? Instance()->resources.Rows() : NO_RESOURCES;
}

void ConfigWrapperBridge::LoadConfig(const ConfigSource& source) {
    SetInstance();
    bridges.Build(LoadTable<BridgeData>(source, "ConfigBridges"), byId);
}
void ConfigWrapperBridge::UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) {
    bridges.Override(remoteConfig.bridges, byId);
}
const BridgeData* ConfigWrapperBridge::GetBridgeData(const std::string& bridgeId) {
    return Instance() ? Instance()->bridges.Find(bridgeId) : nullptr;
}
const std::vector<BridgeData>& ConfigWrapperBridge::GetAllBridges() {
    return Instance() ? Instance()->bridges.Rows() : NO_BRIDGES;
}

}  // namespace isle::data
