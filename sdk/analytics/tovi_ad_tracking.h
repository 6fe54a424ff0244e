// Ad-unit steps as "ads_tracking" events of the analytics queue. Never throws: a failure loses that
// one event.
#pragma once
#include <optional>
#include <string>

#include "sdk/analytics/tovi_analytics.h"

namespace isle::sdk {

struct ToviAdTracking {
    using UnitId = std::optional<std::string>;  // none is sent as empty text
    static void LoadAd(AdPlatform adPlatform, AdType adType, const UnitId& adUnitId);
    static void OnAdLoaded(AdPlatform adPlatform, AdType adType, const UnitId& adUnitId);
    static void OnAdLoadFailed(AdPlatform adPlatform, AdType adType, const UnitId& adUnitId);
    static void OnAdShowSuccess(AdPlatform adPlatform, AdType adType, const UnitId& adUnitId);
    static void OnAdShowFailed(AdPlatform adPlatform, AdType adType, const UnitId& adUnitId);
    static void OnAdHidden(AdPlatform adPlatform, AdType adType, const UnitId& adUnitId);
    static void OnAdClick(AdPlatform adPlatform, AdType adType, const UnitId& adUnitId);
    static void OnAdRevenuePaid(AdPlatform adPlatform, AdType adType, const UnitId& adUnitId);
};

}  // namespace isle::sdk
