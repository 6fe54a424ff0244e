// The gate of the game: waits for every start-up validator, then for the content bundles (at most
// 300 s), then opens the intro on a first run or the home island otherwise. Also the privacy notice.
#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "frame/ip_layer_validion_checker.h"
#include "frame/screen_card.h"

namespace isle::frame {

class NoticePopup : public engine::Component, public IPLayerValidionChecker {
public:
    bool popupVisible = false;
    bool timeManagerCanvasEnabled = true;
    bool isValid = false;
    std::string lastOpenedUrl;

    bool IsValid() override { return isValid; }
    void Awake() override;
    void ShowPopup();
    void OnClickAccept();
    void OnClickPrivacy();
    void OnClickTermService();
};

class SplashUIController : public engine::Component {
public:
    static constexpr float MAX_WAIT_TIME = 300.0f;

    // Objects whose validator components the gate waits for, in order.
    std::vector<engine::Ref<engine::GameObject>> playerValidationChecker;
    bool loadingPanelVisible = false;
    bool errorPanelVisible = false;
    std::string errorText;
    std::string progressText;
    double startTime = 0;
    bool done = false;
    std::string openedScene;

    void Start() override;
    void LateUpdate() override;
    void ShowError(const std::string& message);
    void ForceContinue();
    void UpdateProgressText();
    // The scene the gate opens: the home island once the intro was watched, else the intro.
    static std::string NextSceneName();

private:
    ScreenCard card_;
    float gateShare_ = 0;  // of the validators passed, the bundles as one more
    engine::Task Gate();
    engine::Task BundleWait();
    void OpenNextScene();
};

void RegisterSplashComponents();

}  // namespace isle::frame
