// Gives the canvas on its object the main camera as its world camera, again after every scene unload,
// since the island's camera comes and goes with its scene.
#pragma once
#include "engine/event.h"
#include "engine/game_object.h"

namespace isle::quests {

class TutorialCameraAssign : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Assign();
    engine::EventToken unloaded_ = 0;
};

}  // namespace isle::quests
