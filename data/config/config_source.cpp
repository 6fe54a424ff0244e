// Shipped assets and remote values of the design tables.
#include "data/config/config_source.h"

#include <memory>

#include "engine/files.h"
#include "engine/runtime.h"
#include "frame/cloud_seams.h"
#include "isle/source_dir.h"

namespace isle::data {

// With no remote hook, ActiveRemote gives empty text whatever the two flags say, so a source made
// this way serves shipped tables only.
ConfigSource::ConfigSource() : ConfigSource(ContentFolderReader(ISLE_SOURCE_DIR "/content"), nullptr) {}

ConfigSource::ConfigSource(AssetReader assets, RemoteReader remote)
    : assets_(std::move(assets)), remote_(std::move(remote)) {}

std::optional<std::string> ConfigSource::LoadTextAsset(const std::string& key) const {
    // Either hook may be null, and calling an empty std::function throws, so it is tested before
    // use here and in ActiveRemote.
    if (!assets_) return std::nullopt;
    return assets_(key);
}

std::optional<std::string> ConfigSource::GetConfigDataText(const std::string& key) const {
    return LoadTextAsset("Config/" + key);
}

std::string ConfigSource::ActiveRemote(const std::string& key) const {
    // Empty text covers every reason for having no value: no hook, test mode, not ready yet, or a
    // key that is unset. Callers cannot tell these apart.
    if (!remote_ || isTestMode || !hasCompleteInitFirebase) return {};
    return remote_(key);
}

std::optional<std::string> ConfigSource::RemoteOrAsset(const std::string& remoteKey,
                                                       const std::string& assetKey) const {
    std::string remote = ActiveRemote(remoteKey);
    // Only emptiness is tested, not whether the text parses, so a malformed remote value still
    // wins here. Readers that must survive one need a fallback of their own, such as
    // ReadArrayWithFallback.
    if (!remote.empty()) return remote;
    return LoadTextAsset(assetKey);
}

std::optional<std::string> ConfigSource::GetRandomQuestData() const {
    return RemoteOrAsset("ConfigRandomQuest", "Config/ConfigRandomQuest");
}

std::string ConfigSource::GetRemoteQuestData() const {
    std::string remote = ActiveRemote("remote_quest_data");
    // An empty array parses as a table without rows, whereas empty text would count as a bad
    // table.
    return remote.empty() ? "[]" : remote;
}

std::optional<std::string> ConfigSource::GetSideQuestData(int mapId) const {
    // The number goes into both keys: island 3 asks for the remote "side_quest_3" first, then the
    // asset "SideQuest/side_quest_3", which lies outside the "Config/" folder.
    std::string n = std::to_string(mapId);
    return RemoteOrAsset("side_quest_" + n, "SideQuest/side_quest_" + n);
}

std::optional<std::string> ConfigSource::GetOrderBoardData() const {
    return RemoteOrAsset("ConfigOrdersBoard", "Config/ConfigOrdersBoard");
}

std::optional<std::string> ConfigSource::GetTradeBoatData() const {
    return RemoteOrAsset("ConfigTradeBoat", "Config/ConfigTradeBoat");
}

std::optional<std::string> ConfigSource::GetLeaderboardMilestonesData() const {
    return RemoteOrAsset("leader_board_milestone", "Config/leader_board_milestone");
}

std::optional<std::string> ConfigSource::GetSkyTraderData() const {
    return LoadTextAsset("Config/ConfigSkyTrader");
}

std::string ConfigSource::GetRemoteMapConfig(int mapId) const {
    return ActiveRemote("map_config_" + std::to_string(mapId));
}

ConfigSource::AssetReader ConfigSource::ContentFolderReader(std::string contentDir) {
    // Shared ownership keeps the assets alive for as long as a copy of the reader exists, and lets
    // copies of a ConfigSource use the same object.
    auto assets = std::make_shared<engine::TextAssets>(std::move(contentDir));
    return [assets](const std::string& key) { return assets->Get(key); };
}

ConfigSource ConfigSource::FromRuntime(engine::Runtime& runtime) {
    // The runtime is captured by reference, so it must outlive the returned source and all copies
    // of it.
    return ConfigSource([&runtime](const std::string& key) { return runtime.assets().Get(key); }, nullptr);
}

ConfigSource ConfigSource::FromCloudService() {
    ConfigSource source(
        [](const std::string& key) -> std::optional<std::string> {
            // Looked up on each call and not captured, so the source can be created before a
            // runtime exists and outlive one; in between, reads give nothing.
            engine::Runtime* rt = engine::Runtime::TryCurrent();
            if (!rt) return std::nullopt;
            return rt->assets().Get(key);
        },
        [](const std::string& key) -> std::string {
            if (!engine::Runtime::TryCurrent()) return {};
            return frame::FirebaseServiceController::Get().UsableRemote(key).value_or("");
        });
    // Without this, ActiveRemote would return before it ever reached the hook above.
    source.hasCompleteInitFirebase = true;  // the cloud service gates its own values
    return source;
}

}  // namespace isle::data
