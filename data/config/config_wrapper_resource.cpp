// Resource table.
#include "data/config/config_wrapper_resource.h"

#include "data/config/config_loader.h"

namespace isle::data {
namespace {
// Keeps the resource rows keyed by id, lets an island's remote rows override them, and serves both
// getters from the current instance. Without an instance a lookup gives null and the full list is
// this empty one, whose static lifetime keeps the returned reference valid.
const std::vector<ResourceData> NO_RESOURCES;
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

}  // namespace isle::data
