// The ad facade's routing.
#include "sdk/ads/tovi_ad_manager.h"

#include "engine/runtime.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

// Routes each show to the out-house networks or to the in-house controller. With an in-house
// controller set, a show first asks the ad server for the source, and the answer's callback tries
// that source, then the other. Whenever the in-house side had nothing to show, a load is started
// for a later show. Start must run before the first show, because it fills the list of networks.
// The runtime holds a reference to one facade, which Start claims and OnDestroy gives up.
struct FacadeStatics {
    engine::Ref<CustomAdsController> instance;
};

// Walks depth first, an object's own components before its children, and this order is the order
// of preference. In-house controllers are skipped because they are reached through their own
// reference and would otherwise be tried as both sources.
void Collect(engine::GameObject& go, std::vector<IAdsInterface*>& out) {
    for (auto* c : go.GetComponents<engine::Component>()) {
        if (dynamic_cast<AdInhouseController*>(c)) continue;
        if (auto* provider = dynamic_cast<IAdsInterface*>(c)) out.push_back(provider);
    }
    for (const auto& child : go.children()) Collect(*child, out);
}

}  // namespace

void ToviAdManager::Start() {
    // The list is rebuilt from nothing, so a provider added by hand stays only if it is added
    // after this. It holds raw pointers, and a child attached later is not picked up.
    adOutHouseController.clear();
    Collect(gameObject(), adOutHouseController);
}

// Answers from local state without asking the server, so true means that some source is ready, not
// that the server would pick it.
bool ToviAdManager::IsRewardVideoAdsReady() {
    for (auto* p : adOutHouseController) {
        if (p->IsVideoRewardAdsReady()) return true;
    }
    auto* inhouse = adInhouseController.get();
    return inhouse && inhouse->IsVideoRewardAdsReady();
}

bool ToviAdManager::IsInterstitialReady() {
    for (auto* p : adOutHouseController) {
        if (p->IsInterstitialAdsReady()) return true;
    }
    auto* inhouse = adInhouseController.get();
    return inhouse && inhouse->IsInterstitialAdsReady();
}

// True means a ready provider took the show, not that it earned a reward. With the first network
// empty and the second ready, only the second is called; a show that ends without reward does not
// move on to another.
bool ToviAdManager::ShowVideoAdsOutHouse(const std::function<void()>& onReward, const std::function<void()>& onClose) {
    for (auto* p : adOutHouseController) {
        if (!p->IsVideoRewardAdsReady()) continue;
        p->ShowVideoAds(onReward, onClose);
        return true;
    }
    return false;
}

bool ToviAdManager::ShowInterstitialOutHouse(const std::function<void()>& onShowCompleted,
                                             const std::function<void()>& onClose) {
    for (auto* p : adOutHouseController) {
        if (!p->IsInterstitialAdsReady()) continue;
        p->ShowInterstitial(onClose);
        // Runs once the provider's call returns, so a provider that closes within that call makes
        // onClose come before onShowCompleted.
        if (onShowCompleted) onShowCompleted();
        return true;
    }
    return false;
}

bool ToviAdManager::ShowVideoAdsInHouse(const std::function<void()>& onReward, const std::function<void()>& onClose) {
    auto* inhouse = adInhouseController.get();
    // Starts no load on false; the callers do that, so that it happens once per failed show.
    if (!inhouse || !inhouse->IsVideoRewardAdsReady()) return false;
    inhouse->ShowVideoAds(onReward, onClose);
    return true;
}

bool ToviAdManager::ShowInterstitialInHouse(const std::function<void()>& onShowCompleted,
                                            const std::function<void()>& onClose) {
    auto* inhouse = adInhouseController.get();
    if (!inhouse || !inhouse->IsInterstitialAdsReady()) return false;
    inhouse->ShowInterstitial(onClose);
    if (onShowCompleted) onShowCompleted();
    return true;
}

void ToviAdManager::ShowVideoAds(std::function<void()> onReward, std::function<void()> onClose) {
    // With one source there is nothing to choose, so the server is not asked and the show happens
    // within this call.
    if (!adInhouseController) {
        ShowVideoAdsOutHouse(onReward, onClose);
        return;
    }
    // The answer may arrive after this object is destroyed. The reference is then empty and the
    // show is dropped with neither callback called.
    engine::Ref<ToviAdManager> self(this);
    ToviAds::GetAdSource(static_cast<int32_t>(AdInhouseController::VideoType()),
                         [self, onReward, onClose](AdSourceType source) {
                             auto* m = self.get();
                             if (!m) return;
                             if (source == AdSourceType::InHouse) {
                                 if (m->ShowVideoAdsInHouse(onReward, onClose)) return;
                                 // The load comes before the fallback, so the in-house slot is
                                 // refilled even when a network takes this show.
                                 if (auto* inhouse = m->adInhouseController.get()) inhouse->LoadRewardedVideo();
                                 m->ShowVideoAdsOutHouse(onReward, onClose);
                                 return;
                             }
                             // Any source value other than InHouse ends up here, numbers unknown
                             // to the enum included.
                             if (m->ShowVideoAdsOutHouse(onReward, onClose)) return;
                             if (m->ShowVideoAdsInHouse(onReward, onClose)) return;
                             if (auto* inhouse = m->adInhouseController.get()) inhouse->LoadRewardedVideo();
                         });
}

// Follows the same ladder as the videos, but the out-house route also logs a warning for each
// source that had nothing.
void ToviAdManager::ShowInterstitial(std::function<void()> onShowCompleted, std::function<void()> onClose) {
    if (!adInhouseController) {
        ShowInterstitialOutHouse(onShowCompleted, onClose);
        return;
    }
    engine::Ref<ToviAdManager> self(this);
    ToviAds::GetAdSource(static_cast<int32_t>(AdInhouseController::InterstitialType()),
                         [self, onShowCompleted, onClose](AdSourceType source) {
                             auto* m = self.get();
                             if (!m) return;
                             if (source == AdSourceType::InHouse) {
                                 if (m->ShowInterstitialInHouse(onShowCompleted, onClose)) return;
                                 if (auto* inhouse = m->adInhouseController.get()) inhouse->LoadInterstitial();
                                 m->ShowInterstitialOutHouse(onShowCompleted, onClose);
                                 return;
                             }
                             if (m->ShowInterstitialOutHouse(onShowCompleted, onClose)) return;
                             LogUtil::LogWarning("No Ads OutHouse");
                             if (m->ShowInterstitialInHouse(onShowCompleted, onClose)) return;
                             LogUtil::LogWarning("No Ads Inhouse");
                             if (auto* inhouse = m->adInhouseController.get()) inhouse->LoadInterstitial();
                         });
}

CustomAdsController* CustomAdsController::Instance() {
    return engine::Runtime::Current().Get<FacadeStatics>().instance.get();
}

void CustomAdsController::Start() {
    ToviAdManager::Start();
    auto& statics = engine::Runtime::Current().Get<FacadeStatics>();
    // The reference is empty when no facade is alive, so a new one can take the place. A duplicate
    // leaves before touching it, and its whole object goes, not just the component.
    if (statics.instance && statics.instance.get() != this) {
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    statics.instance = this;
    engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void CustomAdsController::OnDestroy() {
    auto& statics = engine::Runtime::Current().Get<FacadeStatics>();
    // A duplicate is destroyed too, and without this check its end would unregister the live
    // facade.
    if (statics.instance.get() == this) statics.instance = nullptr;
}

}  // namespace isle::sdk
