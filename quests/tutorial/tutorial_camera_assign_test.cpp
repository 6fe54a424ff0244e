/*
 * Follows which camera the canvas holds while main cameras are destroyed and created around scene
 * unloads. The unloads are real ones of a throwaway scene, so the subscription is tested and not
 * just the assignment.
 */
#include "quests/tutorial/tutorial_camera_assign.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/ui_widgets.h"
#include "quests/quest_fixture.h"

namespace isle::quests {
namespace {

struct CameraAssign : testing::QuestFixture {
    engine::Camera* MainCamera(const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->tag = "MainCamera";
        return go->AddComponent<engine::Camera>();
    }
    // Loads additively so the test's own objects stay, then steps 0.2 seconds to let the
    // asynchronous unload finish.
    void UnloadAScene() {
        rt.assets().Set("scenes/extra", R"({"objects": [{"name": "x"}]})");
        ASSERT_NE(rt.scenes().LoadScene("extra", engine::LoadSceneMode::Additive), nullptr);
        rt.scenes().UnloadSceneAsync("extra");
        rt.StepFor(0.2f);
    }
};

TEST_F(CameraAssign, TheCanvasTakesTheMainCameraWhenEnabledAndAfterEachUnloadUntilDisabled) {
    engine::Camera* first = MainCamera("first");
    auto* go = engine::GameObject::Create("tutorialCanvas");
    auto* canvas = go->AddComponent<engine::Canvas>();
    auto* assign = go->AddComponent<TutorialCameraAssign>();
    EXPECT_EQ(canvas->worldCamera.get(), first);

    engine::GameObject::Destroy(&first->gameObject());
    // Lets the destruction take effect before the next main camera is made.
    rt.Step(0.01f);
    engine::Camera* second = MainCamera("second");
    UnloadAScene();
    EXPECT_EQ(canvas->worldCamera.get(), second);

    assign->SetEnabled(false);
    engine::GameObject::Destroy(&second->gameObject());
    rt.Step(0.01f);
    // A handler still subscribed would put this camera on the canvas, so the null below proves
    // that disabling ended it.
    MainCamera("third");
    UnloadAScene();
    EXPECT_EQ(canvas->worldCamera.get(), nullptr) << "the second camera is gone and no longer replaced";
}

}  // namespace
}  // namespace isle::quests
