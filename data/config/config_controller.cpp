// Start-up load of the design tables and the per-island remote overrides.
#include "data/config/config_controller.h"

#include <algorithm>

#include "data/config/config_loader.h"
#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_bridge.h"
#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_dialog.h"
#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_order.h"
#include "data/config/config_wrapper_plant.h"
#include "data/config/config_wrapper_quest.h"
#include "data/config/config_wrapper_resource.h"
#include "data/config/config_wrapper_sky_trader.h"
#include "data/config/config_wrapper_tree.h"

namespace isle::data {
namespace {
// Override rows without an id would be filed under a key no lookup asks for; drop them with a line.
template <class T>
void DropRowsWithoutId(std::vector<T>& rows, const std::string& key, const char* member) {
    // remove_if moves the rows with an id to the front in their old order and returns the end of
    // that part. For ids "a", "", "b" the kept rows are "a", "b" and the count logged is 1. The
    // count is taken before erase, which invalidates `keep`.
    auto keep = std::remove_if(rows.begin(), rows.end(), [](const T& r) { return r.id.empty(); });
    if (keep == rows.end()) return;
    engine::Log::Warn(CONFIG_LOG, "remote value \"" + key + "\": " + std::to_string(rows.end() - keep) + " row(s) of \"" +
                                      member + "\" without an id skipped");
    rows.erase(keep, rows.end());
}
}  // namespace

// Leaves configHolders_ empty, which is the sign for Initialize to build the default set.
ConfigController::ConfigController() : source_(ConfigSource::FromCloudService()) {}

// An empty `holders` list is treated like none at all: Initialize fills in the default set.
ConfigController::ConfigController(ConfigSource source, std::vector<std::unique_ptr<BaseConfigWrapper>> holders)
    : source_(std::move(source)), configHolders_(std::move(holders)) {}

std::vector<std::unique_ptr<BaseConfigWrapper>> ConfigController::DefaultHolders(const ConfigSource& source) {
    std::vector<std::unique_ptr<BaseConfigWrapper>> holders;
    holders.push_back(std::make_unique<ConfigWrapperItem>());
    holders.push_back(std::make_unique<ConfigWrapperLevel>());
    holders.push_back(std::make_unique<ConfigWrapperEnergyPack>());
    holders.push_back(std::make_unique<ConfigWrapperBuilding>());
    holders.push_back(std::make_unique<ConfigWrapperResource>());
    holders.push_back(std::make_unique<ConfigWrapperBridge>());
    holders.push_back(std::make_unique<ConfigWrapperDecoration>());
    holders.push_back(std::make_unique<ConfigWrapperAnimal>());
    holders.push_back(std::make_unique<ConfigWrapperTree>());
    holders.push_back(std::make_unique<ConfigWrapperPlant>());
    holders.push_back(std::make_unique<ConfigWrapperQuest>());
    holders.push_back(std::make_unique<ConfigWrapperOrder>());
    holders.push_back(std::make_unique<ConfigWrapperMap>());
    holders.push_back(std::make_unique<ConfigWrapperSkyTrader>());
    // The file names are filled in while the concrete type is at hand; once in the list the
    // wrapper is only a BaseConfigWrapper. They must be there before Initialize calls LoadConfig.
    // An entry "intro" becomes "Dialog/intro", and entries that are not text are skipped with a
    // warning.
    auto dialogs = std::make_unique<ConfigWrapperDialog>();
    if (auto list = source.LoadTextAsset("Dialog/dialog_files")) {
        for (const std::string& name : ReadTableArray<std::string>(*list, "dialog list \"Dialog/dialog_files\""))
            dialogs->dialogJSONFiles.push_back("Dialog/" + name);
    } else {
        engine::Log::Error(CONFIG_LOG, "dialog list \"Dialog/dialog_files\" is missing");
    }
    // Added even when the list is missing, then with no file names.
    holders.push_back(std::move(dialogs));
    return holders;
}

void ConfigController::Initialize() {
    if (configHolders_.empty()) configHolders_ = DefaultHolders(source_);
    // Tables come before overrides, because an override replaces rows that must already be loaded,
    // and building a KeyedRows table again discards the overrides applied to it.
    for (auto& holder : configHolders_) holder->LoadConfig(source_);
    UpdateRemoteConfigMap();
}

void ConfigController::UpdateRemoteConfigMap() {
    // Without a map wrapper the island count comes straight from the table's rows. A missing table
    // counts as 0, so the loop below does not run.
    int islands = ConfigWrapperMap::Instance() ? ConfigWrapperMap::MaxMap()
                                               : static_cast<int>(LoadTable<MapData>(source_, "ConfigMapDatas").size());
    // Six rows ask for islands 2, 3, 4 and 5; two rows or fewer ask for none. The ascending order
    // decides conflicts: when two islands override the same row, the higher island is applied last
    // and wins.
    for (int mapId = 2; mapId < islands; ++mapId) {
        std::string key = "map_config_" + std::to_string(mapId);
        std::string text = source_.GetRemoteMapConfig(mapId);
        // Without this check, empty text would fail to parse and log two error lines for an island
        // that merely has no override.
        if (text.empty() || text == "{}") continue;
        // The whole value is parsed before a wrapper sees it, so a malformed one changes no table
        // and the loop moves on to the next island.
        MapRemoteConfig probe;
        if (!ReadTableObject(text, probe, "remote value \"" + key + "\"")) {
            engine::Log::Error(CONFIG_LOG, "remote value \"" + key + "\" skipped; the shipped tables stay");
            continue;
        }
        // Done once on the shared record, before it is copied for the wrappers.
        DropRowsWithoutId(probe.buildings, key, "buildings");
        DropRowsWithoutId(probe.resources, key, "resources");
        DropRowsWithoutId(probe.tools, key, "tools");
        DropRowsWithoutId(probe.specials, key, "specials");
        DropRowsWithoutId(probe.bridges, key, "bridges");
        for (auto& holder : configHolders_) {
            MapRemoteConfig config = probe;  // a fresh record for every wrapper
            holder->UpdateRemoteConfigMap(config);
        }
    }
}

}  // namespace isle::data
