/*
 * Repeats a swim with random pauses by chaining events instead of looping the clip. Awake plays it
 * once, each completion starts a delayed coroutine, and that coroutine plays it again. pending_
 * holds the one waiting play.
 */
#include "panels/fishing/fish_swimming.h"

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::panels {

void FishSwimming::Awake() {
    if (!skeletonAnimation) skeletonAnimation = gameObject().GetComponent<engine::SkeletonAnimation>();
    auto* skeleton = skeletonAnimation.get();
    if (!skeleton) {
        engine::Log::Error("FishSwimming", "no skeleton animation on " + gameObject().Path());
        SetEnabled(false);
        return;
    }
    // The listener is held by the skeleton, so it keeps a Ref and checks it rather than capturing
    // this.
    engine::Ref<FishSwimming> self(this);
    completeToken_ = skeleton->onComplete.AddListener([self](const engine::TrackEntry& e) {
        if (auto* fish = self.get()) fish->OnAnimationComplete(e);
    });
    PlayAnimation();
}

void FishSwimming::OnDestroy() {
    if (auto* skeleton = skeletonAnimation.get(); skeleton && completeToken_) skeleton->onComplete.RemoveListener(completeToken_);
    completeToken_ = 0;
}

void FishSwimming::PlayAnimation() {
    if (auto* skeleton = skeletonAnimation.get()) skeleton->SetAnimation(0, animationName, false);
}

void FishSwimming::PlayAnimationWithRandomDelay() {
    PlayAnimationWithDelay(engine::Runtime::Current().random().Range(minDelayTime, maxDelayTime));
}

void FishSwimming::PlayAnimationWithDelay(float delay) {
    // Cancelled before the delay is tested, so an immediate play also drops the waiting one;
    // otherwise the old play would restart the swim midway.
    if (pending_) StopCoroutine(pending_);
    pending_ = 0;
    if (delay <= 0) {
        PlayAnimation();
        return;
    }
    pending_ = StartCoroutine(PlayAnimationAfterDelay(delay));
}

void FishSwimming::OnAnimationComplete(const engine::TrackEntry&) { PlayAnimationWithRandomDelay(); }

engine::Task FishSwimming::PlayAnimationAfterDelay(float delay) {
    co_await engine::WaitSeconds{delay};
    // Cleared first, so a later call does not try to stop a coroutine that has finished waiting.
    pending_ = 0;
    PlayAnimation();
}

}  // namespace isle::panels
