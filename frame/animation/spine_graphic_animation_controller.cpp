// Interface skeletal animation wrapper.
#include "frame/animation/spine_graphic_animation_controller.h"

namespace isle::frame {

void SpineGraphicAnimationController::SetMachineSkin(const std::string& skinName) {
    if (auto* g = graphic()) g->SetSkin(skinName);
}

// Both PlayAnimation overloads and PlayAnimationDuplicate start through here, which keeps
// currentAnim in line with the last request. The result is null when the object has no graphic.
engine::TrackEntry* SpineGraphicAnimationController::SetTrack(const std::string& anim, bool isLoop) {
    currentAnim = anim;
    auto* g = graphic();
    return g ? g->SetAnimation(0, anim, isLoop) : nullptr;
}

void SpineGraphicAnimationController::PlayAnimation(const std::string& anim, bool isLoop) {
    if (anim == currentAnim) return;
    SetTrack(anim, isLoop);
}

void SpineGraphicAnimationController::PlayAnimation(const std::string& anim, bool isLoop, float timeScale) {
    // A repeat of the current name returns before timeScale is looked at, so this call can't
    // change the speed of an animation already started.
    if (anim == currentAnim) return;
    if (auto* entry = SetTrack(anim, isLoop)) entry->timeScale = timeScale;
}

void SpineGraphicAnimationController::PlayAnimationDuplicate(const std::string& anim, bool isLoop) { SetTrack(anim, isLoop); }

void SpineGraphicAnimationController::AddAnimation(const std::string& anim, bool isLoop, float delay) {
    if (auto* g = graphic()) g->AddAnimation(0, anim, isLoop, delay);
}

void SpineGraphicAnimationController::Pause() {
    auto* g = graphic();
    if (!g) return;
    originTimeScale = g->timeScale;
    g->timeScale = 0;
}

void SpineGraphicAnimationController::Resume() {
    if (auto* g = graphic()) g->timeScale = originTimeScale;
}

void SpineGraphicAnimationController::UpdateMesh() {
    if (auto* g = graphic()) g->UpdateMesh();
}

void SpineGraphicAnimationController::ClearTracks() {
    if (auto* g = graphic()) g->ClearTracks();
    // Forgetting the name lets PlayAnimation start the same animation again; otherwise its check
    // would return early although the tracks are empty.
    currentAnim.clear();
}

}  // namespace isle::frame
