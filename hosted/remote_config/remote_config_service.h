// The hosted remote configuration as the game sees it: defaults, a fetch with a maximum cache age, and
// an activation that makes the fetched values the active ones. Values are read from the active set (a
// default where the active set lacks the key). Every answer comes back on the main thread, from Update.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace isle::hosted {

// One configuration value as the service hands it out: its text, or nothing for an unset key.
struct RemoteConfigValue {
    std::optional<std::string> text;

    std::string StringValue() const { return text.value_or(""); }
    // The service's boolean reading: "1", "true", "t", "yes", "y", "on" are true (any case); "0",
    // "false", "f", "no", "n", "off", empty or unset are false; any other text is false and `malformed`.
    bool BooleanValue(bool* malformed = nullptr) const;
};

enum class FetchStatus { Success, Failure, Throttled };

class IRemoteConfig {
public:
    using Done = std::function<void()>;
    using FetchDone = std::function<void(FetchStatus status, const std::string& error)>;
    using ActivateDone = std::function<void(bool changed)>;

    virtual ~IRemoteConfig() = default;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults, Done done) = 0;
    // Asks the server unless the last fetch is younger than `maxAgeSeconds` (0: always asks).
    virtual void Fetch(int64_t maxAgeSeconds, FetchDone done) = 0;
    virtual void Activate(ActivateDone done) = 0;
    virtual RemoteConfigValue GetValue(const std::string& key) const = 0;
    // Delivers what is due; the game calls it once a frame.
    virtual void Update() = 0;
};

// The runtime's remote configuration; the start-up installs the embedded one unless a test put its own.
struct RemoteConfigHost {
    std::shared_ptr<IRemoteConfig> service;
};

}  // namespace isle::hosted
