// The manager that loads every design table once at start-up and then applies the islands' remote
// overrides ("map_config_<n>"); after that the tables stay as they are for the run.
#pragma once
#include <memory>
#include <typeindex>
#include <string>
#include <vector>

#include "data/config/base_config_wrapper.h"
#include "data/config/config_source.h"
#include "frame/game_manager.h"

namespace isle::data {

class ConfigController : public frame::GameManager {
public:
    // The running game's assets and the cloud service's remote values, and every wrapper of the game.
    ConfigController();
    ConfigController(ConfigSource source, std::vector<std::unique_ptr<BaseConfigWrapper>> holders);

    // Loads every wrapper in holder order, then the overrides.
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(ConfigController); }
    // Every island's remote override, for island ids 2 to MaxMap - 1 in ascending order.
    void UpdateRemoteConfigMap();

    ConfigSource& source() { return source_; }
    const std::vector<std::unique_ptr<BaseConfigWrapper>>& configHolders() const { return configHolders_; }

    // Every wrapper of the game, in load order; the dialog list comes from the shipped "Dialog/dialog_files".
    static std::vector<std::unique_ptr<BaseConfigWrapper>> DefaultHolders(const ConfigSource& source);

private:
    ConfigSource source_;
    std::vector<std::unique_ptr<BaseConfigWrapper>> configHolders_;
};

}  // namespace isle::data
