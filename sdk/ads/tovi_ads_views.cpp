// The in-house ad views.
#include "sdk/ads/tovi_ads_views.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/link_opener.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "engine/video_player.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
namespace {

void ReportClick(const ToviAdsData& ad) {
    ToviAds::ActionAds(static_cast<int32_t>(ActionAdsData::AdsActionType::Click), static_cast<int32_t>(ad.type), ad.id,
                       {}, {});
}

// The caller's callback may fail; the view closes regardless.
void Call(const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        LogUtil::LogException(e);
    }
}

template <class View>
View* SpawnCopy(const engine::GameObject& templateObject) {
    engine::GameObject* copy = engine::Runtime::Current().scenes().Instantiate(templateObject);
    if (!copy) return nullptr;
    engine::GameObject::DontDestroyOnLoad(copy);
    return copy->GetComponent<View>();
}

}  // namespace

engine::GameObject* ToviAdsView::Part(const char* name) const { return gameObject().Find(name); }

void ToviAdsView::OnClickAds() {
    if (!adsData) return;
    ReportClick(*adsData);
    if (auto* controller = AdInhouseController::Instance()) controller->OnClickAd(*adsData);
}

bool ToviAdsView::LoadPicture() {
    pictureShown = false;
    if (adsData && adsData->IsAdsAvaiable()) {
        std::ifstream in(adsData->filePath, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string error;
        pictureShown = picture.LoadImage(bytes.str(), &error);
        if (!pictureShown) LogUtil::LogError("ad picture " + adsData->fileName + " unreadable: " + error);
    }
    Show(Part("Picture"), pictureShown);
    return pictureShown;
}

engine::Task AdCountDown(engine::GameObject& view, float waitTime, float* elapsed,
                         std::function<std::string(float)> label, bool showRing) {
    auto show = [&view](const char* name, bool on) {
        if (auto* part = view.Find(name)) part->SetActive(on);
    };
    *elapsed = 0;
    show("CloseButton", false);
    if (showRing) show("CountDownCircle", true);
    while (*elapsed < waitTime) {
        if (auto* go = view.Find("CountDownText")) {
            if (auto* text = go->GetComponent<engine::Text>()) text->SetText(label(waitTime - *elapsed));
        }
        if (auto* go = view.Find("CountDownCircle")) {
            if (auto* ring = go->GetComponent<engine::Image>()) ring->fillAmount = 1 - *elapsed / waitTime;
        }
        co_await engine::WaitRealtime{1.0f};
        *elapsed += 1;
    }
    show("CountDownCircle", false);
    show("CloseButton", true);
}

engine::Task ToviAdsView::CountDown(float waitTime, float* elapsed, std::function<std::string(float)> label,
                                    bool showRing) {
    return AdCountDown(gameObject(), waitTime, elapsed, std::move(label), showRing);
}

// ---- icon

void ToviAdsIcon::Start() { StartCoroutine(LookForAd()); }

engine::Task ToviAdsIcon::LookForAd() {
    Show(Part("Frame"), false);
    co_await engine::WaitRealtime{static_cast<float>(delay)};
    auto* controller = AdInhouseController::Instance();
    if (!controller) co_return;
    adsData = controller->GetAdsData(ToviAdsType::Icon);
    if (!adsData) {
        controller->LoadAds(ToviAdsType::Icon);
        co_return;
    }
    controller->ShowAd(ToviAdsType::Icon, [this](const ToviAdsData&) { Show(Part("Frame"), LoadPicture()); });
}

void ToviAdsIcon::OnClickAds() {
    if (!adsData) return;
    ReportClick(*adsData);
    engine::LinkOpener::Get().OpenURL(adsData->urlRedirect);
}

// ---- interstitial

ToviInterstitialAds* ToviInterstitialAds::Spawn(const engine::GameObject& templateObject, const ToviAdsData& ad,
                                                std::function<void()> onClose) {
    auto* view = SpawnCopy<ToviInterstitialAds>(templateObject);
    if (view) view->Init(ad, std::move(onClose));
    return view;
}

void ToviInterstitialAds::Start() { StartCoroutine(Run()); }

engine::Task ToviInterstitialAds::Run() {
    if (adsData) LoadPicture();
    co_await CountDown(waitTime, &eslapseTime,
                       [](float remaining) { return std::to_string(static_cast<int>(std::floor(remaining))); }, true);
    done_ = true;
}

void ToviInterstitialAds::OnClickClose() {
    if (!done_) return;  // the button is not there before the countdown ends
    done_ = false;
    if (auto* controller = AdInhouseController::Instance(); controller && adsData) controller->OnCLoseAd(*adsData);
    auto close = onClose;
    engine::GameObject::Destroy(&gameObject());
    Call(close);
}

// ---- video

ToviVideoAds* ToviVideoAds::Spawn(const engine::GameObject& templateObject, const ToviAdsData& ad,
                                  std::function<void()> onReward, std::function<void()> onClose) {
    auto* view = SpawnCopy<ToviVideoAds>(templateObject);
    if (view) view->Init(ad, std::move(onReward), std::move(onClose));
    return view;
}

void ToviVideoAds::Start() { StartCoroutine(Run()); }

engine::Task ToviVideoAds::Run() {
    hasVideo_ = adsData && adsData->IsAdsAvaiable();
    if (hasVideo_) {
        renderTexture.Make(width, height);
        if (auto* go = Part("Video")) {
            if (auto* player = go->GetComponent<engine::VideoPlayer>()) player->clip = adsData->filePath;
        }
    }
    co_await CountDown(waitTime, &eslapseTime,
                       [](float remaining) {
                           char text[32];
                           auto end = std::to_chars(text, text + sizeof text, remaining).ptr;
                           return std::string(text, end);
                       },
                       false);
    Show(Part("InstallButton"), true);
    done_ = true;
    // Only a video that was there to play earns its reward.
    if (hasVideo_) Call(onUserEarnedReward);
}

void ToviVideoAds::OnClickClose() {
    if (!done_) return;
    done_ = false;
    renderTexture.Release();
    auto close = onClose;
    auto ad = adsData;
    engine::GameObject::Destroy(&gameObject());
    if (auto* controller = AdInhouseController::Instance(); controller && ad) controller->OnCLoseAd(*ad);
    Call(close);
}

}  // namespace isle::sdk
