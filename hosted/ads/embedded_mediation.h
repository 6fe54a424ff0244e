// The mediation service of this machine: it is ready and fills each load after a short delay, and a
// show takes the screen for a few real seconds between an application pause and resume, as a phone's
// ad activity does, then pays the reward (rewarded units) and closes.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "hosted/ads/mediation_platform.h"

namespace isle::hosted {

class EmbeddedMediation : public IMediationPlatform {
public:
    static constexpr float READY_SECONDS = 0.5f;
    static constexpr float FILL_SECONDS = 1.0f;
    static constexpr float SHOW_SECONDS = 3.0f;
    static constexpr const char* NETWORK = "embedded";

    // `appPaused(true)` as the ad takes the screen, `appPaused(false)` as it gives it back.
    explicit EmbeddedMediation(std::function<void(bool)> appPaused) : appPaused_(std::move(appPaused)) {}

    void InitializeSdk() override;
    void Load(AdUnitKind kind, const std::string& unitId) override;
    bool IsReady(AdUnitKind kind, const std::string& unitId) const override;
    void Show(AdUnitKind kind, const std::string& unitId) override;
    std::string Version() const override { return "embedded-1.0"; }
    void Update(float realSeconds) override;

    bool showing() const { return showing_.has_value(); }

private:
    using Unit = std::pair<AdUnitKind, std::string>;
    MediationAdInfo Info(const Unit& unit) const;

    std::function<void(bool)> appPaused_;
    float readyIn_ = -1;
    std::map<Unit, float> loading_;  // seconds left to the fill
    std::map<Unit, bool> ready_;
    std::optional<Unit> showing_;
    float showLeft_ = 0;
};

}  // namespace isle::hosted
