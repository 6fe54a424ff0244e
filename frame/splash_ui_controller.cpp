// The splash gate and the privacy notice.
#include "frame/splash_ui_controller.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "frame/addressable_controller.h"
#include "frame/constants.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"
#include "frame/time_manager.h"

namespace isle::frame {
namespace {
constexpr const char* CLS = "SplashUIController";
using engine::Runtime;
using engine::Task;
}  // namespace

// ---- Privacy notice -----------------------------------------------------------------------------

void NoticePopup::Awake() {
    // An acceptance already stored counts: asking on every launch would only teach players to tap
    // it away.
    if (PlayerPrefController::isAcceptPrivacy() == 1) isValid = true;
}

// Only the visible state changes here; isValid stays as it was, so showing the popup neither opens
// nor closes the gate.
void NoticePopup::ShowPopup() {
    popupVisible = true;
    timeManagerCanvasEnabled = false;
}

// The gate polls IsValid(), so the flag set here lets it pass at its next check, and the stored 1
// makes Awake do the same on later launches.
void NoticePopup::OnClickAccept() {
    PlayerPrefController::SetisAcceptPrivacy(1);
    popupVisible = false;
    timeManagerCanvasEnabled = true;
    isValid = true;
}

// Only the link is recorded: the popup stays up and isValid is unchanged, so opening a document
// does not count as accepting it.
void NoticePopup::OnClickPrivacy() { lastOpenedUrl = Constants::Link::PRIVACY_POLICY; }
void NoticePopup::OnClickTermService() { lastOpenedUrl = Constants::Link::TERM_SERVICE; }

// ---- Gate ---------------------------------------------------------------------------------------

void SplashUIController::Start() {
    card_ = ScreenCard::Build(gameObject(), "splash", "Isle", 100);
    StartCoroutine(Gate());
}

// The bar shows the gate's way through the validators (the bundles are the last share); the line says
// what holds it. The start-up objects outlive the splash: once the next scene is up the card goes.
void SplashUIController::LateUpdate() {
    const engine::Scene* active = Runtime::Current().scenes().GetActiveScene();
    const bool left = done && active && active->name() != SceneName::SPLASH;
    card_.Show(done ? 1.f : gateShare_, errorPanelVisible ? errorText : progressText, left ? 0.f : 1.f);
}

// Shows the message without stopping the gate: BundleWait returns after calling this, and Gate
// then opens the next scene all the same.
void SplashUIController::ShowError(const std::string& message) {
    engine::Log::Error("", "SplashUIController Error: " + message);
    loadingPanelVisible = false;
    errorPanelVisible = true;
    errorText = message;
}

void SplashUIController::UpdateProgressText() {
    if (auto* ac = AddressableController::Instance())
        progressText = "Loading game content...\n" + ac->GetDownloadStatus();
}

// The coroutines stop first, so Gate cannot go on waiting or raise an error once the scene is
// chosen.
void SplashUIController::ForceContinue() {
    engine::Log::Warn(CLS, "Force continuing to game");
    StopAllCoroutines();
    OpenNextScene();
}

std::string SplashUIController::NextSceneName() {
    return PlayerPrefController::IsWatchedIntro() ? SceneName::GetMapName(0) : SceneName::INTRO;
}

// Gate and ForceContinue both end here; done turns a second call away, so the scene is loaded
// once.
void SplashUIController::OpenNextScene() {
    if (done) return;
    done = true;
    openedScene = NextSceneName();
    engine::Log::Info(CLS, "opening " + openedScene);
    if (auto* sc = SceneController::Instance())
        sc->LoadScene(openedScene, true, true);
    else
        engine::Log::Error(CLS, "no scene controller: cannot open " + openedScene);
}

Task SplashUIController::Gate() {
    // BundleWait measures MAX_WAIT_TIME from this moment, not from its own start, so time spent on
    // the validators counts too.
    startTime = Runtime::Current().time().time;
    loadingPanelVisible = true;
    errorPanelVisible = false;
    // The raw pointer calls the interface; the Ref beside it tells whether the component still
    // exists and is tested first, so a dead pointer is not followed.
    std::vector<std::pair<engine::Ref<engine::Component>, IPLayerValidionChecker*>> validators;
    for (auto& obj : playerValidationChecker) {
        if (!obj) continue;
        for (auto& c : obj->components())
            if (auto* v = dynamic_cast<IPLayerValidionChecker*>(c.get())) {
                validators.emplace_back(engine::Ref<engine::Component>(c.get()), v);
                // Only the first validator component of an object is waited for.
                break;
            }
    }
    // The extra step is the bundles' share. With 3 validators there are 4 steps: none passed gives
    // (4 - 1 - 3) / 4 = 0, one gives 0.25, all give 0.75, and done fills the bar.
    const float steps = float(validators.size() + 1);
    while (!validators.empty()) {
        // Validators are taken from the back. Those that pass are dropped and not asked again; the
        // first that does not pass ends the round, so the ones before it in the list are not asked
        // yet.
        while (!validators.empty()) {
            auto& [ref, v] = validators.back();
            // A validator that went away cannot hold the gate.
            if (ref && !v->IsValid()) break;
            validators.pop_back();
        }
        gateShare_ = (steps - 1 - float(validators.size())) / steps;
        if (validators.empty()) break;
        co_await engine::NextFrame{};
    }
    co_await engine::NextFrame{};
    co_await BundleWait();
    OpenNextScene();
}

Task SplashUIController::BundleWait() {
    // This has to be a reference: the loop reads the running time anew after each suspension.
    auto& t = Runtime::Current().time();
    double lastProgressUpdate = 0;
    for (;;) {
        auto* ac = AddressableController::Instance();
        if (!ac || ac->IsReady()) break;
        if (t.time - startTime > MAX_WAIT_TIME) {
            engine::Log::Error(CLS, "Timeout waiting for addressable system");
            ShowError("Download timeout. Please check your internet connection and restart the game.");
            loadingPanelVisible = false;
            co_return;
        }
        // The flag alone does not end the wait: with an empty list of failures the polling goes
        // on.
        if (AddressableController::HasFailedBundles()) {
            size_t failed = ac->GetFailedBundles().size();
            std::string count = std::to_string(failed);
            engine::Log::Warn(CLS, "Addressable system has " + count + " failed bundles");
            if (failed > 0) {
                ShowError("Some game content could not be downloaded. The game will continue with limited content. Failed: " +
                          count + " bundles");
                // LateUpdate keeps drawing the message during these seconds; returning at once
                // would let Gate open the next scene right away.
                co_await engine::WaitSeconds{3.0f};
                loadingPanelVisible = false;
                co_return;
            }
        }
        if (t.time - lastProgressUpdate > 2) {
            UpdateProgressText();
            lastProgressUpdate = t.time;
        }
        co_await engine::NextFrame{};
    }
    loadingPanelVisible = false;
}

void RegisterSplashComponents() {
    engine::ComponentRegistry::Register<SplashUIController>("SplashUIController");
    engine::ComponentRegistry::Register<NoticePopup>("NoticePopup");
}

}  // namespace isle::frame
