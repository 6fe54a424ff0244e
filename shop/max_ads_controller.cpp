// The mediation provider's loads, retries, shows and reports.
#include "shop/max_ads_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/device_permissions.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/task.h"
#include "sdk/analytics/tovi_ad_tracking.h"
#include "sdk/analytics/tovi_analytics.h"
#include "sdk/clients/tovi_app.h"
#include "sdk/core/tovi_behaviour.h"
#include "sdk/core/tovi_settings.h"

namespace isle::shop {
namespace {
using hosted::AdUnitKind;
using hosted::MediationAdInfo;
// The tracking handlers and loads below use the sdk::AdPlatform value instead of this string.
constexpr const char* MAX_PLATFORM_NAME = "AppLovin";
constexpr const char* PLUGIN_VERSION = "0.0.0.6";

// Subscribes `fn` to `event` and keeps the way back.
template <class E, class F>
void On(E& event, std::vector<std::function<void()>>& out, F fn) {
    // The stored closure holds the event by reference, so the event must still exist when the
    // closure runs. Both components therefore keep a shared pointer to the platform and run their
    // closures before releasing it.
    const engine::EventToken t = event.Subscribe(std::move(fn));
    out.push_back([&event, t] { event.Unsubscribe(t); });
}

// The game's callbacks run inside the provider's handlers; a throw must not stop its reload or resume.
void Guarded(const std::function<void()>& fn, bool logIt) {
    // An empty callback is skipped, so a show may be started without callbacks.
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        // The flag decides only whether the throw is logged. In both cases it ends here and the
        // handler goes on with its next line.
        if (logIt) engine::Log::Error(MaxAdsController::LOG, e.what());
    } catch (...) {
        if (logIt) engine::Log::Error(MaxAdsController::LOG, "a callback threw");
    }
}

// Does nothing while the core has no instance. A show that passes its readiness check pauses the
// core, and the hidden or display-failed handler resumes it.
void SdkPause(bool paused) {
    if (auto* core = sdk::ToviBehaviour::GetInstance()) paused ? core->OnApplicationPause() : core->OnApplicationResume();
}

sdk::AdType TrackingType(AdUnitKind kind) {
    switch (kind) {
        case AdUnitKind::Rewarded: return sdk::AdType::videoReward;
        case AdUnitKind::Interstitial: return sdk::AdType::interstitial;
        case AdUnitKind::Banner: return sdk::AdType::banner;
        case AdUnitKind::MRec: return sdk::AdType::MREC;
    }
    // Reached only by a value outside the four enumerators, since each of those returns above.
    return sdk::AdType::interstitial;
}

void Debug(const std::string& what, const std::string& unit) { engine::Log::Info(MaxAdsController::LOG, what + " " + unit); }
}  // namespace

// A borrowed pointer for immediate calls, null while the runtime has no mediation host. Code that
// keeps subscriptions takes MediationShared instead, so that the platform stays alive with them.
hosted::IMediationPlatform* Mediation() {
    auto* host = engine::Runtime::Current().Find<hosted::MediationHost>();
    return host ? host->platform.get() : nullptr;
}

std::shared_ptr<hosted::IMediationPlatform> MediationShared() {
    auto* host = engine::Runtime::Current().Find<hosted::MediationHost>();
    return host ? host->platform : nullptr;
}

void MaxCounterLog(const std::string& step) {
    auto& state = MediationState::Get();
    // insert reports false for a step already in the set, so repeated loads and shows can call
    // this freely and only the first of each step is sent.
    if (!state.funnel.insert(step).second) return;
    state.sent.push_back(step);
    // The cast drops the fraction: a step reached at 12.8 is sent as 12.
    const auto seconds = static_cast<int64_t>(engine::Runtime::Current().time().unscaledTime);
    sdk::ToviAnalytics::CounterLog({sdk::CounterItem(step, seconds)}, "Max_LoadAd", "", "", "", "");
}

void InitMaxSDK() {
    auto* platform = Mediation();
    // The platform is tested first, so a call made before one exists leaves initStarted false and
    // a later call can still start the service. With a platform present, exchange sets the flag
    // and lets only the first call through.
    if (!platform || std::exchange(MediationState::Get().initStarted, true)) return;
    MaxCounterLog("00.Start_Init");
    // Subscribed before InitializeSdk, so a platform that reports readiness within that call is
    // still heard. The token is dropped because this subscription is not undone; the handler
    // captures nothing and looks the state up when it runs.
    static_cast<void>(platform->onSdkInitialized.Subscribe([](hosted::MediationConfiguration config) {
        engine::Log::Info(MaxAdsController::LOG, "the mediation service is ready");
        auto& state = MediationState::Get();
        // Stored before the flag is raised: the coroutine in Start waits for the flag and then
        // passes this configuration on.
        state.sdkConfiguration = config;
        state.isInitSuccess = true;
        MaxCounterLog("01.Init_Success");
    }));
    platform->InitializeSdk();
}

std::string GetMaxPluginVersion() { return PLUGIN_VERSION; }

void SetMaxInfo() {
    auto* platform = Mediation();
    auto* core = sdk::ToviBehaviour::GetInstance();
    if (!platform || !core) return;
    try {
        const auto settings = sdk::ToviSettings::LoadSettings();
        // Without settings the record still goes out, with an empty unit list beside the
        // platform's version.
        core->SetMAXInfo(sdk::MAXInfo(settings ? settings->maxSdkKey : "", platform->Version(),
                                      settings ? settings->androidMAXUnitIds : std::vector<sdk::MAXAdUnit>{}));
    } catch (const std::exception& e) {
        engine::Log::Error(MaxAdsController::LOG, std::string("SetMaxInfo error: ") + e.what());
    }
}

// Doubles with each failure in a row and stops growing at the sixth: one failure gives 2 seconds,
// three give 8, six or more give 64. The load-failed handlers raise their count before asking, so
// their shortest wait is 2 seconds.
float MaxAdsController::RetryDelay(int attempts) { return static_cast<float>(std::pow(2.0, std::min(6, attempts))); }

MaxAdsController* MaxAdsController::Instance() {
    // The cast holds because Awake puts a MaxAdsController in this slot. The result is null before
    // the first Awake and after the kept controller's OnDestroy, so callers must test it.
    return static_cast<MaxAdsController*>(MediationState::Get().instance.get());
}

void MaxAdsController::Awake() {
    auto& state = MediationState::Get();
    // A second controller destroys its own object and returns before kept_ is set. It therefore
    // subscribes to nothing, and its Start and OnDestroy leave the shared state alone.
    if (state.instance && state.instance.get() != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    state.instance = engine::Ref<engine::Component>(this);
    kept_ = true;
    // A unit the settings do not list leaves its id empty. An empty id makes the readiness check
    // false and the load return early, so that kind of ad stays off without further handling.
    if (auto settings = sdk::ToviSettings::LoadSettings()) {
        if (auto unit = settings->GetMAXAdUnit("Reward")) AD_REWARD_UNIT_ID = unit->adUnitId;
        if (auto unit = settings->GetMAXAdUnit("Inter")) AD_FULL_UNIT_ID = unit->adUnitId;
    } else {
        engine::Log::Error(LOG, "ToviSettings not found");
    }
    // Done in Awake so that the handlers are in place before the coroutine in Start requests the
    // first loads.
    Subscribe();
    static_cast<void>(OnSdkInitializedEvent.Subscribe([self = engine::Ref<MaxAdsController>(this)](auto) {
        if (auto* s = self.get()) s->OnReady();
    }));
}

void MaxAdsController::Start() {
    // Keeps a duplicate that Awake turned away from starting loads of its own.
    if (!kept_) return;
    // The controller is handed over as a parameter and not captured: parameters are copied into
    // the coroutine's frame, while captures stay in the lambda object, which is gone once this
    // statement ends.
    StartCoroutine([](engine::Ref<MaxAdsController> self) -> engine::Task {
        while (self && !MediationState::Get().isInitSuccess) co_await engine::NextFrame{};
        // The wait also ends when the controller disappears, so the Ref is tested again before it
        // is used.
        if (!self) co_return;
        // Both loads are requested before the event is raised, so the attribution start and the
        // permission step in OnReady come after them.
        self->LoadInterstitial();
        self->LoadRewardedVideo();
        self->OnSdkInitializedEvent.Invoke(MediationState::Get().sdkConfiguration);
    }(engine::Ref<MaxAdsController>(this)));
}

void MaxAdsController::OnDestroy() {
    // exchange empties the member first, so each subscription is undone once. The platform is
    // released only afterwards, because the closures refer to its events.
    for (auto& undo : std::exchange(unsubscribe_, {})) undo();
    platform_.reset();
    // Only the kept controller clears the shared slot; a duplicate on its way out must not
    // unregister the live one.
    if (kept_ && MediationState::Get().instance.get() == this) MediationState::Get().instance = {};
}

void MaxAdsController::OnReady() {
    if (auto& start = MediationLinks::Get().StartAttribution) start();
    RequestNotificationPermission();
    auto& percent = MediationLinks::Get().GetInAppProcessedPercent;
    // With no source linked, 0 is written, which also replaces a value stored earlier.
    engine::Runtime::Current().prefs().SetFloat(PROCESSED_PERCENT_KEY, percent ? percent() : 0.0f);
}

void MaxAdsController::RequestNotificationPermission() {
    auto& rt = engine::Runtime::Current();
    // The stored flag makes this a single step across runs: any nonzero value ends it here.
    if (rt.prefs().GetInt(PERMISSION_KEY, 0) != 0) return;
    auto& device = rt.Get<engine::DevicePermissions>();
    if (device.androidApiLevel <= 0) engine::Log::Warn(LOG, "Error getting Android API level: unknown");
    // Level 32 does not ask; level 33 asks unless the permission is already granted. Asking means
    // raising the counter on the device object. An unknown level, 0 or less, fails this test too.
    if (device.androidApiLevel >= API_LEVEL_NOTIFICATIONS && !device.notificationGranted) ++device.notificationRequests;
    // Set on every path that gets this far, including those where no request was needed.
    rt.prefs().SetInt(PERMISSION_KEY, 1);
}

bool MaxAdsController::IsVideoRewardAdsReady() {
    auto* p = Mediation();
    // The id is tested before the platform is called, so no query goes out for a unit the settings
    // did not provide.
    return p && !AD_REWARD_UNIT_ID.empty() && p->IsReady(AdUnitKind::Rewarded, AD_REWARD_UNIT_ID);
}

bool MaxAdsController::IsInterstitialAdsReady() {
    auto* p = Mediation();
    return p && !AD_FULL_UNIT_ID.empty() && p->IsReady(AdUnitKind::Interstitial, AD_FULL_UNIT_ID);
}

void MaxAdsController::LoadRewardedVideo() {
    // Cleared ahead of the early return, so a call that loads nothing still ends the showing mark.
    isRewardShowing = false;
    auto* p = Mediation();
    // One load runs at a time: the flag stays up until the loaded or load-failed handler for this
    // unit lowers it. A unit that is already ready is not requested again.
    if (!p || isLoadingRewardVideo || AD_REWARD_UNIT_ID.empty() || IsVideoRewardAdsReady()) return;
    // Raised before Load, so if the platform answers within the call, the handler's reset comes
    // last and the flag does not stay stuck.
    isLoadingRewardVideo = true;
    MaxCounterLog("02.First_Rewarded_Load");
    sdk::ToviAdTracking::LoadAd(sdk::AdPlatform::Applovin, sdk::AdType::videoReward, AD_REWARD_UNIT_ID);
    Debug("load rewarded", AD_REWARD_UNIT_ID);
    p->Load(AdUnitKind::Rewarded, AD_REWARD_UNIT_ID);
}

// Works as LoadRewardedVideo does, but with its own flag, unit id and retry count, so failures of
// one kind do not hold back the other.
void MaxAdsController::LoadInterstitial() {
    isInterstitialShowing = false;
    auto* p = Mediation();
    if (!p || isLoadingInterstitial || AD_FULL_UNIT_ID.empty() || IsInterstitialAdsReady()) return;
    isLoadingInterstitial = true;
    MaxCounterLog("05.First_Inter_Load");
    sdk::ToviAdTracking::LoadAd(sdk::AdPlatform::Applovin, sdk::AdType::interstitial, AD_FULL_UNIT_ID);
    Debug("load interstitial", AD_FULL_UNIT_ID);
    p->Load(AdUnitKind::Interstitial, AD_FULL_UNIT_ID);
}

// The first step is sent even when no ad is ready, the second only past the readiness check, so
// the two separate attempts from shows that went ahead. With no ad ready, neither callback is
// stored or called; a caller that waits for onAdClosed must check readiness first.
void MaxAdsController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
    MaxCounterLog("04.First_Rewarded_Show");
    if (!IsVideoRewardAdsReady()) return;
    isRewardShowing = true;
    if (auto& log = MediationLinks::Get().LogShowReward) log();
    MaxCounterLog("04_01.First_Rewarded_Show_Success");
    // Stored before Show, because the reward and hidden handlers call these members. Each accepted
    // show replaces the pair left by the one before.
    onUserEarnedReward_ = std::move(onUserEarnedReward);
    onAdClosed_ = std::move(onAdClosed);
    // The pause comes before Show, so a close or failure reported within that call resumes the
    // core after the pause and not ahead of it.
    SdkPause(true);
    Debug("show rewarded", AD_REWARD_UNIT_ID);
    Mediation()->Show(AdUnitKind::Rewarded, AD_REWARD_UNIT_ID);
}

// Follows the order of ShowVideoAds with a close callback alone, and likewise drops that callback
// when no ad is ready.
void MaxAdsController::ShowInterstitial(std::function<void()> onAdClosed) {
    MaxCounterLog("07.First_Inter_Show");
    if (!IsInterstitialAdsReady()) return;
    isInterstitialShowing = true;
    if (auto& log = MediationLinks::Get().LogShowInter) log();
    MaxCounterLog("07_01.First_Inter_Show_Success");
    // Kept in its own member, so an interstitial does not overwrite the close callback of a
    // rewarded show.
    onAdFullClosed_ = std::move(onAdClosed);
    SdkPause(true);
    Debug("show interstitial", AD_FULL_UNIT_ID);
    Mediation()->Show(AdUnitKind::Interstitial, AD_FULL_UNIT_ID);
}

// Called by the two revenue handlers once they have matched the unit. Each link is tested on its
// own, so an unset one does not stop the others, and the SDK's impression log goes out in any
// case.
void MaxAdsController::LogImpression(const std::string& adUnitId, const MediationAdInfo& info) {
    auto& links = MediationLinks::Get();
    if (links.LogAdImpression) links.LogAdImpression(info.networkName, info.adUnitIdentifier, info.adFormat, info.revenue);
    // The target-level, group, sub-group and user-type getters all answer empty here.
    sdk::ToviAnalytics::AdImpressionLog("", sdk::AdPlatform::Applovin, info.networkName, info.adFormat, info.revenue,
                                        "", "", "");
    if (links.ReportAdRevenue) links.ReportAdRevenue(info.networkName, info.revenue, info.adUnitIdentifier, adUnitId, info.placement);
    if (links.LogWatchAmountAds) links.LogWatchAmountAds(info);
}

void MaxAdsController::Subscribe() {
    platform_ = MediationShared();
    auto* p = platform_.get();
    // Without a platform nothing is subscribed, and this controller receives no ad events.
    if (!p) return;
    engine::Ref<MaxAdsController> ref(this);
    // Every handler that needs the controller resolves the Ref when it fires; null means the
    // controller is gone and the event is dropped.
    auto self = [ref] { return ref.get(); };
    auto& rewarded = p->Events(AdUnitKind::Rewarded);
    On(rewarded.onLoaded, unsubscribe_, [self](std::string unit, MediationAdInfo) {
        // The event belongs to the kind of ad and names its unit, so handlers that change this
        // controller's state first drop units other than its own.
        auto* s = self();
        if (!s || unit != s->AD_REWARD_UNIT_ID) return;
        Debug("rewarded loaded", unit);
        s->isLoadingRewardVideo = false;
        s->isRewardedClick = false;
        // A success ends the run of failures. After five in a row the wait was 32 seconds; the
        // next failure starts again at 2.
        s->retryRewardedVideoAttempt = 0;
        MaxCounterLog("03.First_Rewarded_Load_Success");
    });
    On(rewarded.onLoadFailed, unsubscribe_, [self](std::string unit, int code) {
        auto* s = self();
        if (!s || unit != s->AD_REWARD_UNIT_ID) return;
        Debug("rewarded load failed (" + std::to_string(code) + ")", unit);
        s->isRewardedClick = false;
        // Lowered before the retry is scheduled: LoadRewardedVideo returns early while this flag
        // is up, so the retry would otherwise do nothing.
        s->isLoadingRewardVideo = false;
        s->retryRewardedVideoAttempt += 1;
        // The Ref is resolved again after the wait, as the controller may have gone meanwhile. The
        // retry passes through all the checks of LoadRewardedVideo, so it does nothing if another
        // call has already started or finished a load.
        s->Invoke("LoadRewardedVideo", RetryDelay(s->retryRewardedVideoAttempt), [self] {
            if (auto* s2 = self()) s2->LoadRewardedVideo();
        });
    });
    On(rewarded.onDisplayed, unsubscribe_, [](std::string unit, MediationAdInfo) { Debug("rewarded displayed", unit); });
    On(rewarded.onDisplayFailed, unsubscribe_, [self](std::string unit, MediationAdInfo) {
        auto* s = self();
        if (!s || unit != s->AD_REWARD_UNIT_ID) return;
        Debug("rewarded failed to display", unit);
        s->isRewardShowing = false;
        // The core was paused for this show; it would otherwise stay paused.
        SdkPause(false);
        s->LoadRewardedVideo();
    });
    On(rewarded.onClicked, unsubscribe_, [self](std::string unit, MediationAdInfo) {
        // The mark outlasts the ad itself; the next loaded or load-failed event, or
        // ReleaseMarkAdClick, clears it.
        if (auto* s = self(); s && unit == s->AD_REWARD_UNIT_ID) s->isRewardedClick = true;
    });
    On(rewarded.onReceivedReward, unsubscribe_, [self](std::string unit, MediationAdInfo) {
        auto* s = self();
        if (!s || unit != s->AD_REWARD_UNIT_ID) return;
        Debug("rewarded reward received", unit);
        // The reward hangs on this event and not on the close: an ad hidden without it runs only
        // the close callback.
        Guarded(s->onUserEarnedReward_, true);
    });
    On(rewarded.onHidden, unsubscribe_, [self](std::string unit, MediationAdInfo) {
        auto* s = self();
        if (!s || unit != s->AD_REWARD_UNIT_ID) return;
        Debug("rewarded hidden", unit);
        s->isRewardShowing = false;
        // The next ad is requested before the game's callback runs, so slow or throwing game code
        // cannot hold the reload back. The core resumes last, and is reached after a throw because
        // Guarded catches it.
        s->LoadRewardedVideo();
        Guarded(s->onAdClosed_, true);
        SdkPause(false);
    });
    On(rewarded.onRevenuePaid, unsubscribe_, [self](std::string unit, MediationAdInfo info) {
        if (auto* s = self(); s && unit == s->AD_REWARD_UNIT_ID) s->LogImpression(unit, info);
    });

    auto& inter = p->Events(AdUnitKind::Interstitial);
    On(inter.onLoaded, unsubscribe_, [self](std::string unit, MediationAdInfo) {
        auto* s = self();
        if (!s || unit != s->AD_FULL_UNIT_ID) return;
        Debug("interstitial loaded", unit);
        s->isLoadingInterstitial = false;
        s->isInterstitialClick = false;
        s->retryInterstitialAttempt = 0;
        MaxCounterLog("06.First_Inter_LoadSuccess");
    });
    On(inter.onLoadFailed, unsubscribe_, [self](std::string unit, int code) {
        auto* s = self();
        if (!s || unit != s->AD_FULL_UNIT_ID) return;
        Debug("interstitial load failed (" + std::to_string(code) + ")", unit);
        s->isInterstitialClick = false;
        // As with the rewarded unit, the flag must be down before the retry runs, or
        // LoadInterstitial would return at once.
        s->isLoadingInterstitial = false;
        s->retryInterstitialAttempt += 1;
        s->Invoke("LoadInterstitial", RetryDelay(s->retryInterstitialAttempt), [self] {
            if (auto* s2 = self()) s2->LoadInterstitial();
        });
    });
    On(inter.onDisplayed, unsubscribe_, [](std::string unit, MediationAdInfo) {
        Debug("interstitial displayed", unit);
        if (auto& log = MediationLinks::Get().LogWatchCompleteInter) log();
    });
    On(inter.onDisplayFailed, unsubscribe_, [self](std::string unit, MediationAdInfo) {
        auto* s = self();
        if (!s || unit != s->AD_FULL_UNIT_ID) return;
        Debug("interstitial failed to display", unit);
        s->isInterstitialShowing = false;
        s->isInterstitialClick = false;
        // No hidden handler is relied on after a failed display, so the pause made by
        // ShowInterstitial is undone here.
        SdkPause(false);
        s->LoadInterstitial();
    });
    On(inter.onClicked, unsubscribe_, [self](std::string unit, MediationAdInfo) {
        if (auto* s = self(); s && unit == s->AD_FULL_UNIT_ID) s->isInterstitialClick = true;
    });
    On(inter.onHidden, unsubscribe_, [self](std::string unit, MediationAdInfo) {
        auto* s = self();
        if (!s || unit != s->AD_FULL_UNIT_ID) return;
        Debug("interstitial hidden", unit);
        s->isInterstitialShowing = false;
        s->LoadInterstitial();
        // The false keeps a throw out of the log; it is still caught, so the resume below runs.
        Guarded(s->onAdFullClosed_, false);
        SdkPause(false);
    });
    On(inter.onRevenuePaid, unsubscribe_, [self](std::string unit, MediationAdInfo info) {
        if (auto* s = self(); s && unit == s->AD_FULL_UNIT_ID) s->LogImpression(unit, info);
    });
}

void ToviMaxTracking::Initialize(engine::GameObject& persistentParent) {
    auto& state = MediationState::Get();
    // The Ref in the shared state makes later calls return here, so events are not tracked twice.
    if (state.tracking) return;
    auto* go = engine::GameObject::Create("ToviMaxTracking", &persistentParent);
    state.tracking = engine::Ref<engine::Component>(go->AddComponent<ToviMaxTracking>());
}

void ToviMaxTracking::Awake() {
    // Holds its own share of the platform and its own subscriptions, apart from MaxAdsController.
    // Its handlers compare no unit ids, so they report any unit of the four kinds.
    platform_ = MediationShared();
    auto* p = platform_.get();
    if (!p) return;
    using T = sdk::ToviAdTracking;
    constexpr auto MAX = sdk::AdPlatform::Applovin;
    for (AdUnitKind kind : {AdUnitKind::Rewarded, AdUnitKind::Interstitial, AdUnitKind::Banner, AdUnitKind::MRec}) {
        auto& e = p->Events(kind);
        const sdk::AdType type = TrackingType(kind);
        const bool fullScreen = kind == AdUnitKind::Rewarded || kind == AdUnitKind::Interstitial;
        // The handlers capture only plain values and not this component, so they need no Ref;
        // OnDestroy still has to unsubscribe them to stop the tracking.
        On(e.onLoaded, unsubscribe_, [type](std::string unit, MediationAdInfo) { T::OnAdLoaded(MAX, type, unit); });
        On(e.onLoadFailed, unsubscribe_, [type](std::string unit, int) { T::OnAdLoadFailed(MAX, type, unit); });
        On(e.onClicked, unsubscribe_, [type](std::string unit, MediationAdInfo) { T::OnAdClick(MAX, type, unit); });
        On(e.onRevenuePaid, unsubscribe_, [type, fullScreen](std::string unit, MediationAdInfo) {
            // Banners and rectangles have no displayed event: their revenue reports the show too.
            if (!fullScreen) T::OnAdShowSuccess(MAX, type, unit);
            T::OnAdRevenuePaid(MAX, type, unit);
        });
        // The remaining three events are followed for rewarded and interstitial units only.
        if (!fullScreen) continue;
        On(e.onDisplayed, unsubscribe_, [type](std::string unit, MediationAdInfo) { T::OnAdShowSuccess(MAX, type, unit); });
        On(e.onDisplayFailed, unsubscribe_, [type](std::string unit, MediationAdInfo) { T::OnAdShowFailed(MAX, type, unit); });
        On(e.onHidden, unsubscribe_, [type](std::string unit, MediationAdInfo) { T::OnAdHidden(MAX, type, unit); });
    }
}

void ToviMaxTracking::OnDestroy() {
    // The closures run while the platform is still held, as the events they refer to belong to it.
    for (auto& undo : std::exchange(unsubscribe_, {})) undo();
    platform_.reset();
}

}  // namespace isle::shop
