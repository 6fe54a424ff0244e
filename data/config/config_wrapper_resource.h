// Resources (tappable minerals and obstacles); they take per-island override rows by id.
#pragma once
#include <string>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_map_object_data.h"

namespace isle::data {

class ConfigWrapperResource : public ConfigWrapperInstance<ConfigWrapperResource> {
public:
    void LoadConfig(const ConfigSource& source) override;
    void UpdateRemoteConfigMap(const MapRemoteConfig& remoteConfig) override;

    static const ResourceData* GetResourceData(const std::string& id);
    static const std::vector<ResourceData>& GetAllResources();

private:
    KeyedRows<ResourceData> resources;
};

}  // namespace isle::data
