// A scriptable stand-in for the shipped assets and remote values, for tests: assets and remote values are
// set by key, and every remote key asked for is recorded.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_source.h"

namespace isle::data {

struct FakeConfigData {
    std::map<std::string, std::string> assets;  // "Config/ConfigTools" -> text
    std::map<std::string, std::string> remote;  // "map_config_3" -> text
    std::vector<std::string> remoteAsked;
};

// A source over `data`; remote configuration counts as active unless told otherwise.
inline ConfigSource MakeFakeSource(const std::shared_ptr<FakeConfigData>& data, bool remoteActive = true) {
    ConfigSource source(
        [data](const std::string& key) -> std::optional<std::string> {
            auto it = data->assets.find(key);
            if (it == data->assets.end()) return std::nullopt;
            return it->second;
        },
        [data](const std::string& key) -> std::string {
            data->remoteAsked.push_back(key);
            auto it = data->remote.find(key);
            return it == data->remote.end() ? std::string() : it->second;
        });
    source.hasCompleteInitFirebase = remoteActive;
    return source;
}

}  // namespace isle::data
