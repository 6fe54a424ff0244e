// ArrowMoveObject: the hold arrow that pops up over a map object about to be lifted. One per scene;
// hidden until shown.
#pragma once
#include "engine/math.h"
#include "engine/scene_singleton.h"
#include "engine/tween.h"

namespace isle::world {

class ArrowMoveObject : public engine::SceneSingleton<ArrowMoveObject> {
public:
    static constexpr float SHOW_FROM_SCALE = 0.25f;
    static constexpr float SHOW_SCALE = 1.4f;
    static constexpr float SHOW_SECONDS = 0.25f;
    static constexpr const char* ANIMATION = "animation";  // played once on the first track of its skeleton

    void OnRegistration() override;
    // Plays its animation once, moves to the point, activates and grows from 0.25 to 1.4 in 0.25 s.
    void Show(engine::Vec3 position);
    void Hide();

private:
    engine::Tween scaleTween_;
};

}  // namespace isle::world
