/*
 * Shows the total play time once a second and plays ads through the CustomAdsController facade.
 * Each show method pauses ToviCore's counter first. It runs again from the ad's close callback, or
 * from Facade() when there is no facade to show the ad.
 */
#include "sdk/samples/test_ads_controller.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/ads/tovi_ad_manager.h"
#include "sdk/core/tovi_core.h"
#include "sdk/samples/sample_ui.h"

namespace isle::sdk::samples {
namespace {

constexpr const char* CLS = "TestAdsController";

// The facade, or none with a log line and the counter running again.
CustomAdsController* Facade() {
    auto* facade = CustomAdsController::Instance();
    if (!facade) {
        engine::Log::Error(CLS, "no ad facade in the scene");
        // Undoes the pause that both callers make before they ask for the facade, so a new caller
        // has to pause first as well.
        ToviCore::Instance().OnApplicationResume();
    }
    return facade;
}

}  // namespace

void TestAdsController::ReadFields(const nlohmann::json& f) {
    engine::ReadField(f, "timeText", timeText);
    engine::ReadField(f, "interstitialButton", interstitialButton);
    engine::ReadField(f, "videoButton", videoButton);
}

// Needs the paths that ReadFields has stored, since both the text and the buttons are looked up
// here.
void TestAdsController::Start() {
    time_ = FindText(CLS, timeText);
    BindButton(CLS, interstitialButton, [this] { ShowInterstitial(); });
    BindButton(CLS, videoButton, [this] { ShowVideoAds(); });
    StartCoroutine(ShowTimePlay());
}

// Loops without end and waits in real time. The text is checked on every round because the widget
// may go away while the loop runs.
engine::Task TestAdsController::ShowTimePlay() {
    while (true) {
        if (auto* text = time_.get()) text->SetText(std::to_string(ToviCore::Instance().GetTotalTimePlay()));
        co_await engine::WaitRealtime{1};
    }
}

void TestAdsController::ShowInterstitial() {
    ToviCore::Instance().OnApplicationPause();
    auto* facade = Facade();
    if (!facade) return;
    // The callbacks capture nothing and fetch the core anew, so they do not depend on this
    // component still being there when the ad closes.
    facade->ShowInterstitial([] { engine::Log::Info(CLS, "Ad Interstitial completed"); },
                             [] {
                                 engine::Log::Info(CLS, "Ad Interstitial closed");
                                 auto& core = ToviCore::Instance();
                                 core.OnApplicationResume();
                                 engine::Log::Info(CLS, "CurrentTime: " + std::to_string(core.GetTotalTimePlay()));
                             });
}

void TestAdsController::ShowVideoAds() {
    ToviCore::Instance().OnApplicationPause();
    auto* facade = Facade();
    if (!facade) return;
    // The reward callback only logs. The counter resumes on close, whether or not a reward came
    // before it.
    facade->ShowVideoAds([] { engine::Log::Info(CLS, "User nhan thuong"); },
                         [] {
                             engine::Log::Info(CLS, "Video Ad closed");
                             ToviCore::Instance().OnApplicationResume();
                         });
}

}  // namespace isle::sdk::samples
