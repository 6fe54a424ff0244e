// The remote configuration of this machine. Its "server" is a JSON object of key to value: the shipped
// document, overridden key by key by `remote_config_server.json` in the data folder when that exists. A
// value is a text, or {"asset": "<text asset>"} for the text of a shipped asset (so the tables are not
// copied), or any other JSON, handed out as its text. The active set is kept in the data folder, so a
// run starts with what the last run activated. Each answer comes at the next Update.
#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "hosted/remote_config/remote_config_service.h"

namespace isle::hosted {

class EmbeddedRemoteConfig : public IRemoteConfig {
public:
    static constexpr const char* SERVER_FILE = "remote_config_server.json";
    static constexpr const char* ACTIVE_FILE = "remote_config_active.json";
    using AssetText = std::function<std::optional<std::string>(const std::string& asset)>;
    using Clock = std::function<int64_t()>;  // Unix milliseconds

    EmbeddedRemoteConfig(const std::filesystem::path& folder, std::string shippedServer, AssetText assets, Clock now);

    void SetDefaults(const std::map<std::string, std::string>& defaults, Done done) override;
    void Fetch(int64_t maxAgeSeconds, FetchDone done) override;
    void Activate(ActivateDone done) override;
    RemoteConfigValue GetValue(const std::string& key) const override;
    void Update() override;

    const std::map<std::string, std::string>& active() const { return active_; }

private:
    std::map<std::string, std::string> ReadServer(std::string* error) const;
    void LoadActive();
    void WriteActive() const;

    std::filesystem::path folder_;
    std::string shippedServer_;
    AssetText assets_;
    Clock now_;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    bool hasFetched_ = false;
    int64_t lastFetchMs_ = 0;
    std::vector<std::function<void()>> due_;
};

}  // namespace isle::hosted
