// A decorative fish: plays its swim once, then again after a random pause each time it completes.
#pragma once
#include <string>

#include "engine/skeleton_graphic.h"
#include "engine/task.h"

namespace isle::panels {

class FishSwimming : public engine::Component {
public:
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;  // empty: the one on this object
    std::string animationName = "animation";
    float minDelayTime = 1;
    float maxDelayTime = 3;

    void Awake() override;
    void OnDestroy() override;

    void PlayAnimation();
    void PlayAnimationWithRandomDelay();
    // Replaces a pending play; a delay of 0 or less plays at once.
    void PlayAnimationWithDelay(float delay);

private:
    void OnAnimationComplete(const engine::TrackEntry& entry);
    engine::Task PlayAnimationAfterDelay(float delay);
    engine::TaskId pending_ = 0;
    engine::EventToken completeToken_ = 0;
};

}  // namespace isle::panels
