// The ads sample: play time on screen, and an interstitial or a rewarded video through the live ad
// facade with the play-time counter paused around it.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::sdk::samples {

class TestAdsController : public engine::Component {
public:
    std::string timeText, interstitialButton, videoButton;
    void ReadFields(const nlohmann::json& f) override;
    void Start() override;

    void ShowInterstitial();
    void ShowVideoAds();

private:
    engine::Task ShowTimePlay();

    engine::Ref<engine::Text> time_;
};

}  // namespace isle::sdk::samples
