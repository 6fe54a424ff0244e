// MecanimAnimationController: the small play / skin / pause vocabulary over a world actor's
// state-machine animator, and the farm animations' event callback.
#pragma once
#include <functional>
#include <string>

#include "engine/animator.h"
#include "engine/skeleton_graphic.h"

namespace isle::frame {

class MecanimAnimationController : public engine::Clonable<MecanimAnimationController> {
public:
    // Taken from the object or its children when the template leaves them unset.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SkeletonAnimation> skeletonMecanim;
    std::function<void()> onCallBack;

    void Awake() override;
    void OnDestroy() override;

    void SetSpeed(float speed);
    void SetMachineSkin(const std::string& skinName);
    bool IsPlayingAnimation(const std::string& anim) const;
    // Nothing when `anim` is already the current state.
    void PlayAnimation(const std::string& anim);
    void PlayDuplicatableAnimation(const std::string& anim);
    void Pause();
    void Resume();
    float GetCurrentClipLength() const;
    void SubscribeOnClickAction(std::function<void()> callBack) { onCallBack = std::move(callBack); }

    // Named events of the farm animations.
    void start_farm() { RunCallBack(); }
    void water() { RunCallBack(); }

private:
    void RunCallBack() {
        if (onCallBack) onCallBack();
    }
    engine::EventToken eventToken_ = 0;
};

}  // namespace isle::frame
