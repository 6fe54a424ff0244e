// Scene transitions. All waits in real time, so a frozen game still changes scenes.
#include "frame/scene_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/player_pref_controller.h"
#include "frame/reset_scene.h"

namespace isle::frame {
namespace {
constexpr const char* CLS = "SceneController";
using engine::AsyncOperation;
using engine::LoadSceneMode;
using engine::Runtime;
using engine::Task;
using engine::WaitRealtime;
}  // namespace

void SceneController::RegisterScenes(engine::SceneManager& scenes) {
    scenes.RegisterBuilder(SceneName::LOADING, [](engine::Scene& s) {
        s.CreateRoot("LoadingCanvas")->AddComponent<LoadSceneController>();
    });
    RegisterResetScene(scenes);
}

void SceneController::OnRegistration() {
    // A time scale left at 0 would carry over into the scenes that follow, so it is put back to 1.
    Runtime::Current().time().timeScale = 1;
    // The transitions run as coroutines of this component. It has to outlive the scenes it swaps,
    // including a Single load that replaces them all.
    engine::GameObject::DontDestroyOnLoad(&gameObject());
    RegisterScenes(Runtime::Current().scenes());
}

// Both settings are written again in each update, so a value set elsewhere lasts only until the
// next one.
void SceneController::Update() {
    targetFrameRate = 60;
    vSync = false;
}

// `currentSceneName` is the scene asked for and is set before anything loads, because the loading
// screen reads it in Awake and FadeOut. `currentScene` is the scene that arrived and changes only
// when a catalogue load succeeds. During a change from Splash to MAP_0 the two differ: "MAP_0" is
// asked for while "Splash" is still the one to leave.
void SceneController::LoadScene(const std::string& sceneName, bool isCurrentAddressable, bool isNextAddressable) {
    currentSceneName = sceneName;
    if (isCurrentAddressable && isNextAddressable)
        StartCoroutine(LoadAddressableScene(sceneName));
    else if (!isCurrentAddressable && isNextAddressable)
        StartCoroutine(LoadAddressableFromNormalScene(sceneName));
    else if (!isCurrentAddressable && !isNextAddressable)
        StartCoroutine(LoadBuiltInScene(sceneName));
    else
        engine::Log::Warn(CLS, "a change from a catalogue scene to a built-in one is not supported: " + sceneName);
}

// This path does not count as a transition, so IsTransitionRunning stays as it was.
// `currentSceneName` is not changed either; `currentScene` follows once the load completes.
void SceneController::LoadSceneInstantly(const std::string& sceneName) { LoadCatalogueScene(sceneName, LoadSceneMode::Single); }

// The handle becomes `currentScene` in the frame the load completes, not at the transition's next
// check: the new scene may ask for the next change before then, and must find this one to leave.
std::shared_ptr<AsyncOperation> SceneController::LoadCatalogueScene(const std::string& sceneName, LoadSceneMode mode) {
    auto op = Runtime::Current().scenes().LoadSceneAsync(sceneName, mode);
    engine::Ref<SceneController> self(this);
    // The callback is stored in the operation itself. Capturing `op` strongly would make the
    // operation own itself and never be freed, so the callback holds it weakly.
    std::weak_ptr<AsyncOperation> weak = op;
    op->completed.Subscribe([self, sceneName, weak] {
        auto done = weak.lock();
        // After a failed load `currentScene` keeps its old value, and the controller may be gone
        // by the time the load completes.
        if (self && done && !done->failed) self->currentScene = sceneName;
    });
    return op;
}

// The screen comes back through a reference, so the caller's variable must stay alive until the
// co_await ends. It is null when no loading screen is found after the wait.
Task SceneController::ShowLoadingScreen(float checkStep, LoadSceneController*& screen) {
    auto& scenes = Runtime::Current().scenes();
    auto loading = scenes.LoadSceneAsync(SceneName::LOADING, LoadSceneMode::Additive);
    while (!loading->isDone) co_await WaitRealtime{checkStep};
    co_await WaitRealtime{0.4f};
    // Looked up after the wait, not before: a scene change meanwhile may have taken that screen away.
    screen = Runtime::Current().FindObjectOfType<LoadSceneController>();
}

// Shared by the catalogue and built-in transitions: loading screen up, `leaving` out while the bar
// fills to one half, `sceneName` in while it fills the rest, fade, loading screen down.
Task SceneController::SwapBehindLoadingScreen(std::string leaving, std::string sceneName, float step, bool catalogue,
                                              bool& loaded) {
    auto& scenes = Runtime::Current().scenes();
    LoadSceneController* found = nullptr;
    co_await ShowLoadingScreen(step, found);
    // An instant scene change can destroy the screen during any of the waits below. The Ref then
    // tests false, and the bar and fade calls are skipped while the transition runs on to its end.
    engine::Ref<LoadSceneController> screen(found);
    auto bar = [&](float p) {
        if (screen) screen->UpdateLoadingBar(p);
    };
    std::shared_ptr<AsyncOperation> unload;
    // Nothing is unloaded when no scene is named or the named one is no longer loaded. LOADING is
    // excluded because this transition is using it as its cover.
    if (!leaving.empty() && leaving != SceneName::LOADING && scenes.GetSceneByName(leaving))
        unload = scenes.UnloadSceneAsync(leaving);
    co_await WaitRealtime{0.1f};
    float progress = 0;
    // The bar rises by at most 0.06 a step, even if the unload reports full progress at once:
    // 0.06, 0.12 and so on to 0.48, then 0.5. The loop also ends as soon as the unload is done, so
    // the bar may go on from below one half.
    while (unload && !unload->isDone && progress < 0.5f) {
        co_await WaitRealtime{step};
        progress = std::min(progress + 0.06f, unload->progress * 0.5f);
        bar(progress);
    }
    auto load = catalogue ? LoadCatalogueScene(sceneName) : scenes.LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    while (!load->isDone) {
        co_await WaitRealtime{step};
        // Load progress is mapped to the upper half of the bar: 0 gives 0.5, 0.5 gives 0.75 and 1
        // gives 1.
        bar((load->progress + 1) / 2);
    }
    loaded = !load->failed;
    if (!loaded) {
        // The loading screen stays up: there is nothing to show instead.
        engine::Log::Error(CLS, "the scene " + sceneName + " could not be loaded: " + load->error);
        co_return;
    }
    // The new scene becomes active before the cover fades, while LOADING is still loaded.
    scenes.SetActiveScene(scenes.GetSceneByName(sceneName));
    if (screen) screen->FadeOut();
    // The wait outlasts the 0.5 second fade, so the card has reached alpha 0 before its scene is
    // unloaded.
    co_await WaitRealtime{1.3f};
    scenes.UnloadSceneAsync(SceneName::LOADING);
}

// `leaving` is copied first because a successful load overwrites `currentScene` with the new name.
// Unlike the other two transitions, this one neither waits for `canLoadScene` nor changes it.
Task SceneController::LoadAddressableScene(std::string sceneName) {
    ++transitions_;
    bool loaded = false;
    std::string leaving = currentScene;
    co_await SwapBehindLoadingScreen(leaving, sceneName, 0.06f, true, loaded);
    --transitions_;
}

// `canLoadScene` works as a lock, polled every 0.1 seconds. There is no co_await between seeing it
// true and clearing it, so two waiting transitions cannot both take it. The scene left is the
// active one, not `currentScene`, and `currentScene` is not updated by a built-in load.
Task SceneController::LoadBuiltInScene(std::string sceneName) {
    while (!canLoadScene) co_await WaitRealtime{0.1f};
    canLoadScene = false;
    ++transitions_;
    engine::Scene* active = Runtime::Current().scenes().GetActiveScene();
    // A named local, not a temporary: this compiler mishandles conditional temporaries in co_await.
    std::string leaving = active ? active->name() : std::string();
    bool loaded = false;
    co_await SwapBehindLoadingScreen(leaving, sceneName, 0.1f, false, loaded);
    canLoadScene = true;
    --transitions_;
}

// The first catalogue scene comes in without a loading screen. The old scene is unloaded only
// after the new one has loaded and become active, so a failed load leaves the old scene in place.
// The lock and the counter are released on both outcomes.
Task SceneController::LoadAddressableFromNormalScene(std::string sceneName) {
    while (!canLoadScene) co_await WaitRealtime{0.1f};
    canLoadScene = false;
    ++transitions_;
    auto& scenes = Runtime::Current().scenes();
    engine::Scene* active = scenes.GetActiveScene();
    std::string leaving = active ? active->name() : "";
    auto load = LoadCatalogueScene(sceneName);
    while (!load->isDone) co_await WaitRealtime{0.1f};
    if (!load->failed) {
        scenes.SetActiveScene(scenes.GetSceneByName(sceneName));
        if (!leaving.empty()) scenes.UnloadSceneAsync(leaving);
    } else {
        engine::Log::Error(CLS, "the scene " + sceneName + " could not be loaded: " + load->error);
    }
    canLoadScene = true;
    --transitions_;
}

// ---- Loading screen -----------------------------------------------------------------------------

void LoadSceneController::Awake() {
    // The target is read from the controller, so `currentSceneName` must be set before the LOADING
    // scene is loaded. Without a controller the name is empty and the map variant is chosen.
    auto* sc = SceneController::Instance();
    std::string target = sc ? sc->currentSceneName : "";
    loadingNormal = target == SceneName::SPLASH || target == SceneName::INTRO;
    loadingMap = !loadingNormal;
}

// The full width has to be saved before the mask is set to 0: progress() divides by it and
// UpdateLoadingBar scales it.
void LoadSceneController::Start() {
    originMaskWidth = maskWidth;
    originMaskHeight = maskHeight;
    maskWidth = 0;
    loadingText = "0%";
    // Above every other canvas: the screen covers the scenes it swaps.
    card_ = ScreenCard::Build(gameObject(), "loading", "Isle", 1000);
    Fade(0, 1, 0.5f);
}

// The opening animation reveals the new scene at once: the card goes with it.
void LoadSceneController::LateUpdate() { card_.Show(progress(), loadingText, skeletonShown ? 0 : alpha); }

// `percent` is a fraction from 0 to 1. The text is cut, not rounded: 0.379 shows "37%", while the
// mask gets 0.379 of its full width.
void LoadSceneController::UpdateLoadingBar(float percent) {
    loadingText = std::to_string(static_cast<int>(percent * 100)) + "%";
    maskWidth = originMaskWidth * percent;
}

// For the intro, or for the splash once the intro has been watched, the opening animation takes
// the place of the fade. `alpha` is left alone there; LateUpdate hides the card through
// `skeletonShown`.
void LoadSceneController::FadeOut() {
    auto* sc = SceneController::Instance();
    std::string target = sc ? sc->currentSceneName : "";
    if (target == SceneName::INTRO || (target == SceneName::SPLASH && PlayerPrefController::IsWatchedIntro())) {
        skeletonShown = true;
        skeletonAnimation = "start";
        return;
    }
    Fade(1, 0, 0.5f);
}

// The running fade is stopped first, or two tasks would write `alpha` in the same frames. The new
// fade starts from `startAlpha`, not from the value reached so far.
void LoadSceneController::Fade(float startAlpha, float endAlpha, float duration) {
    StopCoroutine(fade_);
    fade_ = StartCoroutine(FadeTask(startAlpha, endAlpha, duration));
}

Task LoadSceneController::FadeTask(float from, float to, float duration) {
    auto& t = Runtime::Current().time();
    double start = t.unscaledTime;
    alpha = from;
    // Halfway through a fade from 0 to 1, k is 0.5 and `alpha` is 0.25. With a duration of 0 the
    // loop is skipped, so there is no division by zero.
    while (t.unscaledTime - start < duration) {
        float k = static_cast<float>((t.unscaledTime - start) / duration);
        alpha = from + (to - from) * k * k;  // ease-in
        co_await engine::NextFrame{};
    }
    // The loop stops before k reaches 1, so the end value is set here exactly.
    alpha = to;
}

// ---- Intro --------------------------------------------------------------------------------------

void IntroSceneController::Start() {
    // A player already assigned wins, then one on this object or below it, then one found anywhere
    // in the runtime.
    if (!videoPlayer) videoPlayer = gameObject().GetComponentInChildren<engine::VideoPlayer>(true);
    if (!videoPlayer) videoPlayer = Runtime::Current().FindObjectOfType<engine::VideoPlayer>(true);
    card_ = ScreenCard::Build(gameObject(), videoPlayer && !videoPlayer->clip.empty() ? videoPlayer->clip : "intro", "",
                              10);
    if (videoPlayer) {
        engine::Ref<IntroSceneController> self(this);
        videoEnd_ = videoPlayer->loopPointReached.Subscribe([self] {
            if (self) self->Leave(false);
        });
    }
}

void IntroSceneController::LateUpdate() {
    // A missing player or a length of 0 shows an empty bar instead of dividing by zero.
    const float length = videoPlayer ? videoPlayer->length : 0;
    card_.Show(length > 0 ? float(videoPlayer->played() / length) : 0, "");
}

void IntroSceneController::OnDestroy() {
    if (videoPlayer && videoEnd_) videoPlayer->loopPointReached.Unsubscribe(videoEnd_);
}

void IntroSceneController::OnClickSkip() { Leave(true); }

// The video's end and the skip button both come here, and the flag lets only the first through, so
// the user property is sent once and the island is requested once.
void IntroSceneController::Leave(bool skipped) {
    if (hasSceneLoaded) return;
    hasSceneLoaded = true;
    ToviController::Get().SetUserProperties(ToviController::USER_PROPERTY_LANG, ToviController::GetLang());
    // When the video ended by itself, this runs inside that event's own callback. The subscription
    // is then left in place and OnDestroy removes it.
    if (skipped && videoPlayer && videoEnd_) {
        videoPlayer->loopPointReached.Unsubscribe(videoEnd_);
        videoEnd_ = 0;
    }
    PlayerPrefController::SetIsWatchedIntro(true);
    if (auto* sc = SceneController::Instance()) sc->LoadScene(SceneName::GetMapName(0), true, true);
}

void RegisterSceneComponents() {
    engine::ComponentRegistry::Register<SceneController>("SceneController");
    engine::ComponentRegistry::Register<LoadSceneController>("LoadSceneController");
    engine::ComponentRegistry::Register<IntroSceneController>("IntroSceneController");
    engine::ComponentRegistry::Register<ResetScene>("ResetScene");
}

}  // namespace isle::frame
