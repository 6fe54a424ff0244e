// The ad-unit steps.
#include "sdk/analytics/tovi_ad_tracking.h"

namespace isle::sdk {
namespace {

// Reports steps in the life of an ad, from load to revenue, as one analytics event whose `type`
// field names the step. The public methods differ in the step text they pass to Track, which
// builds and logs the event. Track is noexcept, so an exception leaving it would end the process;
// building the fields therefore happens inside the try block as well.
void Track(AdPlatform platform, AdType type, const ToviAdTracking::UnitId& unit, const char* step) noexcept {
    try {
        // A missing unit id is sent as an empty string, so the event has the same four fields
        // either way.
        ToviAnalytics::LogEvent("ads_tracking", {{"adPlatform", ToString(platform)},
                                                 {"adType", ToString(type)},
                                                 {"adUnitId", unit.value_or("")},
                                                 {"type", step}});
    } catch (...) {
        // Tracking must never break the ad callback that reports it.
    }
}

}  // namespace

void ToviAdTracking::LoadAd(AdPlatform p, AdType t, const UnitId& u) { Track(p, t, u, "load"); }
void ToviAdTracking::OnAdLoaded(AdPlatform p, AdType t, const UnitId& u) { Track(p, t, u, "load_success"); }
void ToviAdTracking::OnAdLoadFailed(AdPlatform p, AdType t, const UnitId& u) { Track(p, t, u, "load_failed"); }
void ToviAdTracking::OnAdShowSuccess(AdPlatform p, AdType t, const UnitId& u) { Track(p, t, u, "show_success"); }
void ToviAdTracking::OnAdShowFailed(AdPlatform p, AdType t, const UnitId& u) { Track(p, t, u, "show_failed"); }
void ToviAdTracking::OnAdHidden(AdPlatform p, AdType t, const UnitId& u) { Track(p, t, u, "hidden"); }
void ToviAdTracking::OnAdClick(AdPlatform p, AdType t, const UnitId& u) { Track(p, t, u, "click"); }
void ToviAdTracking::OnAdRevenuePaid(AdPlatform p, AdType t, const UnitId& u) { Track(p, t, u, "revenue_paid"); }

}  // namespace isle::sdk
