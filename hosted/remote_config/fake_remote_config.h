// A remote configuration for tests: the server's values, how many frames the fetch and the activation
// take, and whether the fetch fails or never answers. Every call is recorded.
#pragma once
#include <vector>

#include "hosted/remote_config/remote_config_service.h"

namespace isle::hosted {

// Calls do not answer directly: they queue a closure with a frame count, and Update counts the
// queue down and runs what is due. Changes to the fetched and active sets happen inside those
// closures, so a test sees the old values until the frames have passed.
class FakeRemoteConfig : public IRemoteConfig {
public:
    enum class Outcome { Success, Failure, Hang };

    std::map<std::string, std::string> server;
    std::map<std::string, std::string> active;  // what the service holds active before any fetch
    Outcome fetchOutcome = Outcome::Success;
    std::string fetchError = "the device is offline";
    // A count of 1 answers at the next Update and 3 at the third. Update decrements before it
    // compares, so 0 behaves like 1.
    int fetchFrames = 1, activateFrames = 1, defaultsFrames = 1;
    std::vector<std::map<std::string, std::string>> defaultsSet;
    std::vector<int64_t> fetchAges;
    int activations = 0;

    void SetDefaults(const std::map<std::string, std::string>& defaults, Done done) override {
        defaultsSet.push_back(defaults);
        defaults_ = defaults;
        Later(defaultsFrames, [done = std::move(done)] {
            if (done) done();
        });
    }
    void Fetch(int64_t maxAgeSeconds, FetchDone done) override {
        fetchAges.push_back(maxAgeSeconds);
        // A hanging fetch queues nothing, so its callback is dropped and Pending() does not count
        // it. Its age is still recorded above.
        if (fetchOutcome == Outcome::Hang) return;
        Later(fetchFrames, [this, done = std::move(done)] {
            // Failure or success is decided on delivery, as is the content of `server`; a test may
            // change both while the fetch is under way. Hang is decided at the call.
            if (fetchOutcome == Outcome::Failure) {
                if (done) done(FetchStatus::Failure, fetchError);
                return;
            }
            fetched_ = server;
            if (done) done(FetchStatus::Success, "");
        });
    }
    void Activate(ActivateDone done) override {
        ++activations;
        Later(activateFrames, [this, done = std::move(done)] {
            // The fetched set replaces the active one as a whole, so a key absent from it falls
            // back to its default. Activating the same set twice reports false the second time.
            const bool changed = fetched_ != active;
            active = fetched_;
            if (done) done(changed);
        });
    }
    RemoteConfigValue GetValue(const std::string& key) const override {
        if (auto it = active.find(key); it != active.end()) return {it->second};
        if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second};
        return {};
    }
    void Update() override {
        // Due closures are moved out first and run after the loop. A callback may call Fetch or
        // Activate, which append to `pending_` and would invalidate the iterator; such a call
        // starts counting at the next Update.
        std::vector<std::function<void()>> now;
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (--it->first <= 0) {
                now.push_back(std::move(it->second));
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& f : now) f();
    }
    bool Pending() const { return !pending_.empty(); }

private:
    void Later(int frames, std::function<void()> f) { pending_.emplace_back(frames, std::move(f)); }
    std::map<std::string, std::string> defaults_, fetched_;
    std::vector<std::pair<int, std::function<void()>>> pending_;
};

}  // namespace isle::hosted
