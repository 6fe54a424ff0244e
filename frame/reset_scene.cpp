// The scene lives only between the scene that was left and the home island; it keeps no state.
#include "frame/reset_scene.h"

#include "engine/log.h"
#include "engine/scene.h"
#include "engine/task.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"

namespace isle::frame {
namespace {
constexpr const char* CLS = "ResetScene";

engine::Task OpenOnceAlone(engine::Ref<ResetScene> self) {
    // The scene that was left has gone once fewer than 2 scenes are loaded.
    co_await engine::WaitUntil([] { return engine::Runtime::Current().scenes().sceneCount() < 2; });
    if (self) self->OnClick();
}
}  // namespace

void ResetScene::Start() {
    if (autoLoad) StartCoroutine(OpenOnceAlone(engine::Ref<ResetScene>(this)));
}

void ResetScene::OnClick() {
    if (opened_) return;
    opened_ = true;
    auto& links = ResetSceneLinks::Get();
    if (links.HasFriendDataBackup && links.HasFriendDataBackup()) {
        if (links.RestoreFriendDataAfterReset) links.RestoreFriendDataAfterReset();
        if (links.InitializeWrappers) links.InitializeWrappers();
        if (links.ClearFriendDataBackup) links.ClearFriendDataBackup();
    }
    PlayerPrefController::SetCurrentMap(0);
    if (links.PrepareHomeIsland) links.PrepareHomeIsland();
    auto* sc = SceneController::Instance();
    if (!sc) {
        engine::Log::Error(CLS, "no scene controller: the home island cannot open");
        return;
    }
    sc->LoadScene(SceneName::GetMapName(0), true, true);
}

void ResetScene::ReadFields(const nlohmann::json& f) { engine::ReadField(f, "autoLoad", autoLoad); }

void RegisterResetScene(engine::SceneManager& scenes) {
    if (!scenes.Exists(SceneName::RESET))
        scenes.RegisterBuilder(SceneName::RESET,
                               [](engine::Scene& s) { s.CreateRoot("ResetScene")->AddComponent<ResetScene>(); });
}

}  // namespace isle::frame
