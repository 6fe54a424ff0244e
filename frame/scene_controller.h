// Scene changes through the additive LOADING scene and its progress bar, the loading screen itself,
// and the intro scene that opens the first island.
#pragma once
#include <memory>
#include <string>

#include "engine/scene.h"
#include "engine/scene_singleton.h"
#include "engine/video_player.h"
#include "frame/constants.h"
#include "frame/screen_card.h"

namespace isle::frame {

// The shared names plus the ones only scene changes use.
struct SceneName : Constants::SceneName {
    static constexpr const char* INTRO = "IntroScene";
    static constexpr const char* RESET = "Reset";
    static constexpr const char* CHEAT = "Cheat";
};

class LoadSceneController;

class SceneController : public engine::SceneSingleton<SceneController> {
public:
    std::string currentSceneName;
    bool canLoadScene = true;
    // The last catalogue scene loaded by the controller; the next catalogue transition unloads it.
    std::string currentScene;
    int targetFrameRate = 60;
    bool vSync = false;

    // Both flags true: catalogue transition; current false and next true: first-scene transition;
    // both false: built-in transition. Current true with next false is not supported.
    void LoadScene(const std::string& sceneName, bool isCurrentAddressable, bool isNextAddressable);
    // Replaces every loaded scene at once, without the loading screen.
    void LoadSceneInstantly(const std::string& sceneName);
    bool IsTransitionRunning() const { return transitions_ > 0; }

    // Registers the LOADING scene (built in code) and the Reset scene unless one exists.
    static void RegisterScenes(engine::SceneManager& scenes);

protected:
    void OnRegistration() override;
    void Update() override;

private:
    engine::Task LoadAddressableScene(std::string sceneName);
    engine::Task LoadBuiltInScene(std::string sceneName);
    engine::Task LoadAddressableFromNormalScene(std::string sceneName);
    engine::Task ShowLoadingScreen(float checkStep, LoadSceneController*& screen);
    engine::Task SwapBehindLoadingScreen(std::string leaving, std::string sceneName, float step, bool catalogue,
                                         bool& loaded);
    std::shared_ptr<engine::AsyncOperation> LoadCatalogueScene(const std::string& sceneName,
                                                               engine::LoadSceneMode mode = engine::LoadSceneMode::Additive);
    int transitions_ = 0;
};

// The loading screen in the LOADING scene.
class LoadSceneController : public engine::Component {
public:
    float maskWidth = 600;
    float maskHeight = 40;
    float originMaskWidth = 0;
    float originMaskHeight = 0;
    std::string loadingText;
    float alpha = 0;  // of every image and the text
    bool loadingNormal = false;
    bool loadingMap = false;
    bool skeletonShown = false;
    std::string skeletonAnimation;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void UpdateLoadingBar(float percent);
    void FadeOut();
    void Fade(float startAlpha, float endAlpha, float duration);
    float progress() const { return originMaskWidth > 0 ? maskWidth / originMaskWidth : 0; }

private:
    engine::Task FadeTask(float from, float to, float duration);
    engine::TaskId fade_ = 0;
    ScreenCard card_;
};

// Plays the intro once, then opens the home island.
class IntroSceneController : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;
    bool hasSceneLoaded = false;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnClickSkip();

private:
    void Leave(bool skipped);
    engine::EventToken videoEnd_ = 0;
    ScreenCard card_;  // the clip's picture and how much of it has played
};

void RegisterSceneComponents();

}  // namespace isle::frame
