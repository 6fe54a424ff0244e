// The embedded remote configuration and its two files.
#include "hosted/remote_config/embedded_remote_config.h"

#include <utility>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "engine/log.h"

namespace isle::hosted {
namespace {
constexpr const char* CLS = "EmbeddedRemoteConfig";

// Adds the object's values to `out`; false (with `error`) when the text is not an object.
bool ReadValues(const std::string& text, const EmbeddedRemoteConfig::AssetText& assets,
                std::map<std::string, std::string>& out, std::string* error) {
    auto doc = engine::TryParseBoundedJson(text);
    // Checked before `out` is touched, so a text that is refused leaves the values gathered so far
    // as they were.
    if (!doc.is_object()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            // Strings are stored without quotes; other plain values become their JSON text, so 5
            // gives "5" and true gives "true".
            out[key] = value.get<std::string>();
        } else if (value.is_object() && value.size() == 1 && value.contains("asset") && value["asset"].is_string()) {
            // An object whose single key is "asset" stands for that asset's text. An object with
            // further keys is an ordinary value and is stored as JSON text.
            const std::string asset = value["asset"].get<std::string>();
            auto shipped = assets ? assets(asset) : std::nullopt;
            if (!shipped) {
                engine::Log::Error(CLS, "the value of " + key + " names the missing asset " + asset);
                // The key is left alone: a value from an earlier text stays, otherwise the key is
                // absent.
                continue;
            }
            out[key] = *shipped;
        } else {
            out[key] = value.dump();
        }
    }
    return true;
}
}  // namespace

EmbeddedRemoteConfig::EmbeddedRemoteConfig(const std::filesystem::path& folder, std::string shippedServer,
                                           AssetText assets, Clock now)
    : folder_(folder), shippedServer_(std::move(shippedServer)), assets_(std::move(assets)), now_(std::move(now)) {
    LoadActive();
}

void EmbeddedRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults, Done done) {
    // The defaults take effect at once; only the answer waits for Update.
    defaults_ = defaults;
    due_.push_back([done = std::move(done)] {
        if (done) done();
    });
}

void EmbeddedRemoteConfig::Fetch(int64_t maxAgeSeconds, FetchDone done) {
    const int64_t nowMs = now_ ? now_() : 0;
    // Within the allowed age the last fetch is reused. With an age of 60 and a fetch at 100000 ms,
    // a call at 159999 reads nothing and one at 160000 reads again. An age of 0 or less always
    // reads.
    if (hasFetched_ && maxAgeSeconds > 0 && nowMs - lastFetchMs_ < maxAgeSeconds * 1000) {
        due_.push_back([done = std::move(done)] {
            if (done) done(FetchStatus::Success, "");
        });
        return;
    }
    std::string error;
    auto server = ReadServer(&error);
    // The values are read now but stored only when Update runs this answer. A failure leaves the
    // earlier values and fetch time in place, so the next call tries again.
    due_.push_back([this, server = std::move(server), error, nowMs, done = std::move(done)]() mutable {
        if (!error.empty()) {
            if (done) done(FetchStatus::Failure, error);
            return;
        }
        fetched_ = std::move(server);
        hasFetched_ = true;
        lastFetchMs_ = nowMs;
        if (done) done(FetchStatus::Success, "");
    });
}

void EmbeddedRemoteConfig::Activate(ActivateDone done) {
    due_.push_back([this, done = std::move(done)] {
        // Compared when the answer is delivered, so a Fetch and then an Activate queued in one
        // frame work in that order. Without hasFetched_, the empty fetched_ would wipe the values
        // loaded from disk.
        const bool changed = hasFetched_ && fetched_ != active_;
        if (changed) {
            // The whole map is replaced, so a key missing from the fetched values falls back to
            // its default.
            active_ = fetched_;
            WriteActive();
        }
        if (done) done(changed);
    });
}

RemoteConfigValue EmbeddedRemoteConfig::GetValue(const std::string& key) const {
    // Activated values win over defaults; fetched ones are not seen here until Activate has run.
    if (auto it = active_.find(key); it != active_.end()) return {it->second};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second};
    return {};
}

void EmbeddedRemoteConfig::Update() {
    // The queue is emptied before the answers run, so one that makes a new request appends to a
    // fresh queue and is answered at the next Update.
    for (auto& answer : std::exchange(due_, {})) answer();
}

std::map<std::string, std::string> EmbeddedRemoteConfig::ReadServer(std::string* error) const {
    std::map<std::string, std::string> values;
    // A bad shipped text fails the whole fetch, whereas a bad local file below is only logged.
    if (!shippedServer_.empty() && !ReadValues(shippedServer_, assets_, values, error)) {
        *error = "the shipped configuration is " + *error;
        return {};
    }
    if (auto local = engine::ReadFile(folder_ / SERVER_FILE)) {
        std::string why;
        // Both texts fill the same map, so the local file overrides key by key: shipped a=1, b=2
        // with local b=3 gives a=1, b=3.
        if (!ReadValues(*local, assets_, values, &why))
            engine::Log::Error(CLS, std::string(SERVER_FILE) + " is " + why + "; only the shipped values are served");
    }
    return values;
}

void EmbeddedRemoteConfig::LoadActive() {
    const auto file = folder_ / ACTIVE_FILE;
    auto text = engine::ReadFile(file);
    if (!text) return;
    auto doc = engine::TryParseBoundedJson(*text);
    if (!doc.is_object()) {
        engine::Log::Error(CLS, "the active configuration is unreadable; " + file.string() + " kept aside");
        engine::MoveFile(file, file.string() + ".invalid");
        return;
    }
    // WriteActive stores only strings, so an entry of another type is ignored.
    for (const auto& [key, value] : doc.items())
        if (value.is_string()) active_[key] = value.get<std::string>();
}

void EmbeddedRemoteConfig::WriteActive() const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : active_) doc[key] = value;
    std::string error;
    if (!engine::WriteFileAtomic(folder_ / ACTIVE_FILE, doc.dump(1), &error))
        engine::Log::Error(CLS, "the active configuration could not be written: " + error);
}

}  // namespace isle::hosted
