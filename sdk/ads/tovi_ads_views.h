// The in-house ad views. Their parts are children found by name: "Picture", "Frame" (the icon's),
// "CloseButton", "InstallButton", "CountDownText" (a Text), "CountDownCircle" (an Image filled as a
// ring) and "Video" (a VideoPlayer); a view works with any of them missing. The full-screen views are
// copies of a template, kept across scene loads until closed.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/game_object.h"
#include "engine/picture_header.h"
#include "engine/render_target.h"
#include "engine/task.h"
#include "sdk/ads/tovi_ads_data.h"

namespace isle::engine {
class Text;
class Image;
}  // namespace isle::engine

namespace isle::sdk {

// Counts `waitTime` down in real seconds over the parts of `view`: the close button hidden until the end,
// "CountDownText" written by `label` with the time left, "CountDownCircle" (shown when `showRing`) filled.
engine::Task AdCountDown(engine::GameObject& view, float waitTime, float* elapsed,
                         std::function<std::string(float remaining)> label, bool showRing);

// What the views share: their parts, the picture, the countdown and the click report.
class ToviAdsView : public engine::Component {
public:
    std::optional<ToviAdsData> adsData;
    engine::Texture2D picture;
    bool pictureShown = false;

    // Reports the click and hands the ad to the live controller (click event, link).
    virtual void OnClickAds();

protected:
    engine::GameObject* Part(const char* name) const;
    static void Show(engine::GameObject* part, bool on) {
        if (part) part->SetActive(on);
    }
    // Reads the ad's picture into `picture`; false (the picture hidden) when its file is missing or no picture.
    bool LoadPicture();
    // Counts `waitTime` down in real seconds; `label` writes the remaining time.
    engine::Task CountDown(float waitTime, float* elapsed, std::function<std::string(float remaining)> label,
                           bool showRing);
};

class ToviAdsIcon : public engine::Clonable<ToviAdsIcon, ToviAdsView> {
public:
    int32_t delay = 10;
    void Start() override;
    void OnClickAds() override;

private:
    engine::Task LookForAd();
};

class ToviInterstitialAds : public engine::Clonable<ToviInterstitialAds, ToviAdsView> {
public:
    float eslapseTime = 0;
    float waitTime = 5;
    std::function<void()> onClose;

    static ToviInterstitialAds* Spawn(const engine::GameObject& templateObject, const ToviAdsData& ad,
                                      std::function<void()> onClose);
    void Init(const ToviAdsData& ad, std::function<void()> close) {
        adsData = ad;
        onClose = std::move(close);
    }
    void Start() override;
    bool CanClose() const { return done_; }
    void OnClickClose();

private:
    engine::Task Run();
    bool done_ = false;
};

class ToviVideoAds : public engine::Clonable<ToviVideoAds, ToviAdsView> {
public:
    float eslapseTime = 0;
    float waitTime = 15;
    int32_t width = 1920;
    int32_t height = 1080;
    std::function<void()> onClose;
    std::function<void()> onUserEarnedReward;

    static ToviVideoAds* Spawn(const engine::GameObject& templateObject, const ToviAdsData& ad,
                               std::function<void()> onReward, std::function<void()> onClose);
    void Init(const ToviAdsData& ad, std::function<void()> reward, std::function<void()> close) {
        adsData = ad;
        onUserEarnedReward = std::move(reward);
        onClose = std::move(close);
    }
    ToviVideoAds() = default;
    // A copy holds no render target of its own until it starts.
    ToviVideoAds(const ToviVideoAds& o) : engine::Clonable<ToviVideoAds, ToviAdsView>(o), eslapseTime(o.eslapseTime),
        waitTime(o.waitTime), width(o.width), height(o.height), onClose(o.onClose), onUserEarnedReward(o.onUserEarnedReward) {}
    void Start() override;
    bool CanClose() const { return done_; }
    bool HasVideo() const { return hasVideo_; }
    void OnClickClose();
    void OnDestroy() override { renderTexture.Release(); }

    engine::RenderTargetHolder renderTexture;

private:
    engine::Task Run();
    bool done_ = false;
    bool hasVideo_ = false;
};

}  // namespace isle::sdk
