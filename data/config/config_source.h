// What the design tables read of the cloud service: shipped text assets and the remote-configuration
// getters with their shipped fallbacks. The cloud service fills the hooks once it exists; tests set them.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace isle::engine {
class Runtime;
}

namespace isle::data {

class ConfigSource {
public:
    // Text asset by key ("Config/ConfigTools"); nothing when the game ships no such asset.
    using AssetReader = std::function<std::optional<std::string>(const std::string& key)>;
    // Active remote-configuration value of a key as text; empty when unset.
    using RemoteReader = std::function<std::string(const std::string& key)>;

    ConfigSource();  // the repository's content/ folder, no remote values
    ConfigSource(AssetReader assets, RemoteReader remote);

    bool isTestMode = false;
    bool hasCompleteInitFirebase = false;

    std::optional<std::string> LoadTextAsset(const std::string& key) const;

    // The design table "Config/" + key as text; nothing when it is not shipped.
    std::optional<std::string> GetConfigDataText(const std::string& key) const;

    std::optional<std::string> GetRandomQuestData() const;
    std::string GetRemoteQuestData() const;  // "[]" when there is none
    std::optional<std::string> GetSideQuestData(int mapId) const;
    std::optional<std::string> GetOrderBoardData() const;
    std::optional<std::string> GetTradeBoatData() const;
    std::optional<std::string> GetLeaderboardMilestonesData() const;
    std::optional<std::string> GetSkyTraderData() const;
    std::string GetRemoteMapConfig(int mapId) const;  // empty when there is none

    // The common rule: the remote value when it is set, not in test mode and remote configuration is
    // active; otherwise the shipped asset.
    std::optional<std::string> RemoteOrAsset(const std::string& remoteKey, const std::string& assetKey) const;
    std::string ActiveRemote(const std::string& key) const;

    // The text assets below a content folder (content/<key>, .json or .txt).
    static AssetReader ContentFolderReader(std::string contentDir);
    // The running game's text assets and no remote values.
    static ConfigSource FromRuntime(engine::Runtime& runtime);
    // The current runtime's text assets and the cloud service's usable remote values (its own rule on
    // test mode and readiness applies; an absent service gives none).
    static ConfigSource FromCloudService();

private:
    AssetReader assets_;
    RemoteReader remote_;
};

}  // namespace isle::data
