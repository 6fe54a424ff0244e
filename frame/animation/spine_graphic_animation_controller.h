// SpineGraphicAnimationController: play / queue / skin / pause over the skeletal graphic of its own
// interface object, all on track 0.
#pragma once
#include <string>

#include "engine/skeleton_graphic.h"

namespace isle::frame {

class SpineGraphicAnimationController : public engine::Clonable<SpineGraphicAnimationController> {
public:
    std::string currentAnim;  // empty: none started since the last ClearTracks
    float originTimeScale = 1;

    void SetMachineSkin(const std::string& skinName);
    // Nothing when `anim` is the current one.
    void PlayAnimation(const std::string& anim, bool isLoop = false);
    void PlayAnimation(const std::string& anim, bool isLoop, float timeScale);
    // Restarts `anim` even when it is the current one.
    void PlayAnimationDuplicate(const std::string& anim, bool isLoop = false);
    // Queued after what the track plays; currentAnim stays.
    void AddAnimation(const std::string& anim, bool isLoop = false, float delay = 0);
    void Pause();
    void Resume();
    void UpdateMesh();
    void ClearTracks();

private:
    engine::SkeletonGraphic* graphic() const { return gameObject().GetComponent<engine::SkeletonGraphic>(); }
    engine::TrackEntry* SetTrack(const std::string& anim, bool isLoop);
};

}  // namespace isle::frame
