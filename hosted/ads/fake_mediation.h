// A mediation service whose answers a test scripts: per kind of unit the fill of each load (true
// fills, false fails; past the script every load fills), and per show the player's action. Loads are
// answered at the next Update; an ad on screen stays there until Update, when the action runs.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "hosted/ads/mediation_platform.h"

namespace isle::hosted {

class FakeMediation : public IMediationPlatform {
public:
    enum class Action { EarnThenClose, CloseEarly, FailToDisplay };

    std::map<AdUnitKind, std::deque<bool>> fills;
    std::deque<Action> actions;  // past the script every show earns then closes
    bool readyAtInit = true;     // the ready event comes at the first Update after the start
    bool holdShows = false;      // an ad on screen stays until Finish()
    int loads = 0, shows = 0;
    std::function<void(AdUnitKind)> onLoad;  // told of every load request

    void InitializeSdk() override { initRequested_ = true; }
    void Load(AdUnitKind kind, const std::string& unitId) override {
        ++loads;
        if (onLoad) onLoad(kind);
        pending_.emplace_back(kind, unitId);
    }
    bool IsReady(AdUnitKind kind, const std::string& unitId) const override {
        auto it = ready_.find({kind, unitId});
        return it != ready_.end() && it->second;
    }
    void Show(AdUnitKind kind, const std::string& unitId) override {
        ++shows;
        const MediationAdInfo info{unitId, kind == AdUnitKind::Rewarded ? "REWARDED" : "INTER", "fake", "", 0.01};
        const Action action = actions.empty() ? Action::EarnThenClose : actions.front();
        if (!actions.empty()) actions.pop_front();
        if (action == Action::FailToDisplay || !IsReady(kind, unitId)) {
            ready_[{kind, unitId}] = false;
            Events(kind).onDisplayFailed.Invoke(unitId, info);
            return;
        }
        ready_[{kind, unitId}] = false;
        Events(kind).onDisplayed.Invoke(unitId, info);
        Events(kind).onRevenuePaid.Invoke(unitId, info);
        onScreen_ = Shown{kind, unitId, action, info};
    }
    std::string Version() const override { return "fake-1.0"; }
    void Update(float) override {
        if (initRequested_ && readyAtInit) {
            initRequested_ = false;
            onSdkInitialized.Invoke(MediationConfiguration{"US"});
        }
        for (auto pending = std::exchange(pending_, {}); auto& [kind, unit] : pending) {
            auto& script = fills[kind];
            const bool fill = script.empty() || script.front();
            if (!script.empty()) script.pop_front();
            if (fill) {
                ready_[{kind, unit}] = true;
                Events(kind).onLoaded.Invoke(unit, MediationAdInfo{unit, "", "fake", "", 0});
            } else {
                Events(kind).onLoadFailed.Invoke(unit, 204);
            }
        }
        if (!holdShows) Finish();
    }
    bool onScreen() const { return onScreen_.has_value(); }
    // The player's action on the ad on screen.
    void Finish() {
        if (!onScreen_) return;
        const Shown s = *std::exchange(onScreen_, std::nullopt);
        if (s.action == Action::EarnThenClose && s.kind == AdUnitKind::Rewarded)
            Events(s.kind).onReceivedReward.Invoke(s.unit, s.info);
        Events(s.kind).onHidden.Invoke(s.unit, s.info);
    }

private:
    struct Shown {
        AdUnitKind kind;
        std::string unit;
        Action action;
        MediationAdInfo info;
    };
    bool initRequested_ = false;
    std::deque<std::pair<AdUnitKind, std::string>> pending_;
    std::map<std::pair<AdUnitKind, std::string>, bool> ready_;
    std::optional<Shown> onScreen_;
};

}  // namespace isle::hosted
