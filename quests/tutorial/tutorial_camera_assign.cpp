/*
 * Assigns the camera once on enable and then from a sceneUnloaded subscription that ends on
 * disable; unloaded_ holds its token, with 0 meaning none.
 */
#include "quests/tutorial/tutorial_camera_assign.h"

#include "engine/camera.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"

namespace isle::quests {

void TutorialCameraAssign::OnEnable() {
    Assign();
    auto& scenes = engine::Runtime::Current().scenes();
    // Keeps a repeated enable from leaving two handlers behind.
    if (unloaded_) scenes.sceneUnloaded.Unsubscribe(unloaded_);
    // A Ref turns null if the component is destroyed before the event fires.
    engine::Ref<TutorialCameraAssign> self(this);
    unloaded_ = scenes.sceneUnloaded.Subscribe([self](const std::string&) {
        if (TutorialCameraAssign* a = self.get()) a->Assign();
    });
}

void TutorialCameraAssign::OnDisable() {
    if (unloaded_) engine::Runtime::Current().scenes().sceneUnloaded.Unsubscribe(unloaded_);
    unloaded_ = 0;
}

void TutorialCameraAssign::Assign() {
    if (auto* canvas = gameObject().GetComponent<engine::Canvas>()) canvas->worldCamera = engine::Camera::main();
}

}  // namespace isle::quests
