// The embedded mediation service's timings.
#include "hosted/ads/embedded_mediation.h"

namespace isle::hosted {
namespace {
const char* Format(AdUnitKind kind) {
    switch (kind) {
        case AdUnitKind::Rewarded: return "REWARDED";
        case AdUnitKind::Interstitial: return "INTER";
        case AdUnitKind::Banner: return "BANNER";
        case AdUnitKind::MRec: return "MREC";
    }
    return "";
}
}  // namespace

void EmbeddedMediation::InitializeSdk() {
    // readyIn_ is negative before the start, positive while counting down and 0 once ready, so a
    // repeated call neither restarts the delay nor undoes readiness.
    if (readyIn_ < 0) readyIn_ = READY_SECONDS;
}

void EmbeddedMediation::Load(AdUnitKind kind, const std::string& unitId) {
    const Unit unit{kind, unitId};
    // A unit that is ready or already loading is left alone, so repeated requests don't push the
    // fill back. Looking up ready_[unit] may insert a false entry, which IsReady still reports as
    // not ready.
    if (unitId.empty() || ready_[unit] || loading_.count(unit)) return;
    loading_[unit] = FILL_SECONDS;
}

bool EmbeddedMediation::IsReady(AdUnitKind kind, const std::string& unitId) const {
    auto it = ready_.find({kind, unitId});
    return it != ready_.end() && it->second;
}

MediationAdInfo EmbeddedMediation::Info(const Unit& unit) const {
    return {unit.second, Format(unit.first), NETWORK, "", 0.001};
}

void EmbeddedMediation::Show(AdUnitKind kind, const std::string& unitId) {
    const Unit unit{kind, unitId};
    if (showing_ || !IsReady(kind, unitId)) {
        Events(kind).onDisplayFailed.Invoke(unitId, Info(unit));
        return;
    }
    // State changes before the events run, so a handler that calls Load at once finds the unit
    // spent and can start its next fill.
    ready_[unit] = false;
    showing_ = unit;
    showLeft_ = SHOW_SECONDS;
    if (appPaused_) appPaused_(true);
    Events(kind).onDisplayed.Invoke(unitId, Info(unit));
    Events(kind).onRevenuePaid.Invoke(unitId, Info(unit));
}

void EmbeddedMediation::Update(float realSeconds) {
    if (readyIn_ > 0 && (readyIn_ -= realSeconds) <= 0) {
        readyIn_ = 0;
        onSdkInitialized.Invoke(MediationConfiguration{"US"});
    }
    // Loads requested early wait here without losing time until the service is ready.
    if (readyIn_ != 0) return;
    // Collected first because erasing inside the loop would invalidate its iterator.
    std::vector<Unit> filled;
    for (auto& [unit, left] : loading_)
        if ((left -= realSeconds) <= 0) filled.push_back(unit);
    for (const Unit& unit : filled) {
        loading_.erase(unit);
        ready_[unit] = true;
        Events(unit.first).onLoaded.Invoke(unit.second, Info(unit));
    }
    if (showing_ && (showLeft_ -= realSeconds) <= 0) {
        // Cleared before the handlers run, so one of them can show another ad.
        const Unit unit = *std::exchange(showing_, std::nullopt);
        if (appPaused_) appPaused_(false);
        if (unit.first == AdUnitKind::Rewarded) Events(unit.first).onReceivedReward.Invoke(unit.second, Info(unit));
        Events(unit.first).onHidden.Invoke(unit.second, Info(unit));
    }
}

}  // namespace isle::hosted
