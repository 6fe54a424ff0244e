// The sickle: a toggle of the island's HUD that puts a sickle icon on the screen; dragged over the map
// it harvests, on one frame in six, every energy-costing mineral under the finger that the player may
// harvest.
#pragma once
#include "engine/math.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"

namespace isle::panels {

// One check at a world point: harvests each qualifying mineral under it once. Returns how many.
int SickleHarvestAt(engine::Vec2 world);

// The icon's own pointer events: pressed on it, released on it, left it.
class SickleIcon : public engine::Clonable<SickleIcon>,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerExitHandler {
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
    void OnPointerDown(const engine::PointerEventData&) override { OnDown(); }
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData&) override { OnExit(); }
};

// On the HUD's control: its button flips the sickle; `highlight` is the part of that name below it.
class SickleController : public engine::Clonable<SickleController> {
public:
    static constexpr const char* TYPE_NAME = "SickleController";
    engine::Ref<engine::GameObject> highlight;
    engine::Ref<SickleIcon> sickleIcon;
    bool isActive = false;

    void Awake() override;
    void OnEnable() override;
    void OnClickSickle();
    // The icon, its picture and the touch target that lets it be pressed.
    static SickleIcon* BuildIcon(engine::GameObject* parent);
};

// The scene's control type and the harvest the sickle calls.
void InstallSickle();

}  // namespace isle::panels
