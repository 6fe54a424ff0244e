// World actor animation wrapper.
#include "frame/animation/mecanim_animation_controller.h"

namespace isle::frame {

// Passes animation calls on to an Animator and a skeleton, and skips them when the component is
// missing. Awake searches the object and its children only for references left unset, then
// forwards two named animation events. The listener captures this, so OnDestroy must remove it by
// its token.
void MecanimAnimationController::Awake() {
    if (!animator) animator = gameObject().GetComponentInChildren<engine::Animator>(true);
    if (!skeletonMecanim) skeletonMecanim = gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
    if (auto* a = animator.get())
        eventToken_ = a->onAnimationEvent.AddListener([this](const std::string& name) {
            if (name == "start_farm") start_farm();
            if (name == "water") water();
        });
}

void MecanimAnimationController::OnDestroy() {
    if (auto* a = animator.get(); a && eventToken_) a->onAnimationEvent.RemoveListener(eventToken_);
}

void MecanimAnimationController::SetSpeed(float speed) {
    if (auto* a = animator.get()) a->SetSpeed(speed);
}

void MecanimAnimationController::SetMachineSkin(const std::string& skinName) {
    if (auto* s = skeletonMecanim.get()) s->SetSkin(skinName);
}

bool MecanimAnimationController::IsPlayingAnimation(const std::string& anim) const {
    auto* a = animator.get();
    return a && a->currentState(0) == anim;
}

// Leaves a state that is already current running, so repeated calls do not restart it;
// PlayDuplicatableAnimation does restart it.
void MecanimAnimationController::PlayAnimation(const std::string& anim) {
    auto* a = animator.get();
    if (a && a->currentState(0) != anim) a->PlayFromStart(anim);
}

void MecanimAnimationController::PlayDuplicatableAnimation(const std::string& anim) {
    if (auto* a = animator.get()) a->PlayFromStart(anim);
}

// Disabling the animator holds its position, so Resume continues the clip and its remaining events
// from there.
void MecanimAnimationController::Pause() {
    if (auto* a = animator.get()) a->SetEnabled(false);
}

void MecanimAnimationController::Resume() {
    if (auto* a = animator.get()) a->SetEnabled(true);
}

float MecanimAnimationController::GetCurrentClipLength() const {
    auto* a = animator.get();
    return a ? a->GetCurrentClipLength(0) : 0.f;
}

}  // namespace isle::frame
