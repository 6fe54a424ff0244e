// The sickle: a toggle that puts a sickle icon on the screen; dragged over the map it harvests, on one
// frame in six, every energy-costing mineral under the finger that the player may harvest.
#pragma once
#include "engine/math.h"
#include "engine/ui_widgets.h"

namespace isle::panels {

// One check at a world point: harvests each qualifying mineral under it once. Returns how many.
int SickleHarvestAt(engine::Vec2 world);

class SickleIcon : public engine::Component {
public:
    engine::Ref<engine::GameObject> invisibleRaycastImage;
    bool isActive = false;
    bool isMouseDown = false;
    int countDown = 0;
    engine::Vec3 restPoint;

    void OnEnable() override;
    void OnDisable() override;
    void OnDown() { isMouseDown = true; }
    void OnUpAsButton() { isMouseDown = false; }
    void OnExit();
    void Update() override;
};

class SickleController : public engine::Component {
public:
    engine::Ref<engine::GameObject> highlight;
    engine::Ref<SickleIcon> sickleIcon;
    bool isActive = false;

    void OnEnable() override;
    void OnClickSickle();
};

}  // namespace isle::panels
