/*
 * Lets the player switch on a sickle and drag it over minerals to harvest them. SickleController
 * toggles the icon and builds it on first use; once OnExit has started the drag,
 * SickleIcon::Update moves the icon with the finger and passes the world point to SickleHarvestAt
 * every few frames, until release sends the icon back to its rest point. The harvest itself goes
 * through a FarmingLinks callback that InstallSickle fills in; without it a stroke harvests
 * nothing.
 */
#include "panels/farming/sickle.h"

#include <algorithm>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/physics2d.h"
#include "engine/touch_input_gate.h"
#include "engine/tween.h"
#include "engine/scene.h"
#include "frame/popup/base_popup.h"
#include "objects/mineral.h"
#include "panels/farming/farming_links.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"
#include "world/map_objects/mineral.h"

namespace isle::panels {
namespace {
constexpr const char* ENERGY = "ss_000";
constexpr int SKIPPED_FRAMES = 5;

bool MayHarvest(world::Mineral& m) {
    const data::ResourceData* row = m.Data;
    // A row with another cost id is refused, because the last check compares the cost with
    // Energy() and would mean nothing for it.
    if (!row || row->cost.id != ENERGY) return false;
    auto& links = FarmingLinks::Get();
    // A missing link counts as a locked zone.
    if (!links.IsZoneUnlock || !links.IsZoneUnlock(m.CurrentCellPos())) return false;
    if (data::DataWrapperInfo::Level() < row->unlockLevel) return false;
    if (!row->unlockQuest.empty() && !data::DataWrapperQuest::IsQuestCompleted(row->unlockQuest)) return false;
    return data::DataWrapperItem::Energy() >= row->cost.countValue;
}

engine::Vec3 ToOverlay(engine::Vec2 screen) {
    auto& map = PanelMapLinks::Get();
    return map.ScreenToOverlay ? map.ScreenToOverlay(screen) : engine::Vec3{screen.x, screen.y, 0};
}

engine::Vec3 RestPoint() {
    auto& s = engine::Screen::Current();
    return ToOverlay({static_cast<float>(s.width / 2 + 150), static_cast<float>(s.height / 2 + 150)});
}
}  // namespace

int SickleHarvestAt(engine::Vec2 world) {
    // A visitor's strokes must not harvest the host's island.
    if (PanelSocialLinks::Get().Visiting()) return 0;
    auto& links = FarmingLinks::Get();
    std::vector<world::Mineral*> seen;
    int harvested = 0;
    for (auto* hit : engine::Physics2D::Current().OverlapPointAll(world)) {
        auto* m = hit ? hit->gameObject().GetComponentInParent<world::Mineral>() : nullptr;
        // A mineral with several colliders under the finger is still one harvest.
        if (!m || std::find(seen.begin(), seen.end(), m) != seen.end()) continue;
        // Recorded before the check, so a refused mineral is not tried again through its next
        // collider.
        seen.push_back(m);
        if (!MayHarvest(*m) || !links.CompleteHarvestResource) continue;
        links.CompleteHarvestResource(*m, false);
        ++harvested;
    }
    return harvested;
}

void SickleIcon::OnEnable() {
    isActive = false;
    isMouseDown = false;
    SetShown(invisibleRaycastImage, true);
}

// Update no longer runs once the icon is hidden in mid-drag, so the block is lifted here as well.
void SickleIcon::OnDisable() { engine::TouchInputGate::Current().RemoveBlocker(this); }

// The drag starts when a pressed finger leaves the icon. The touch target is hidden so that it no
// longer catches the finger, and the blocker is held until release.
void SickleIcon::OnExit() {
    if (!isMouseDown) return;
    isMouseDown = false;
    SetShown(invisibleRaycastImage, false);
    isActive = true;
    engine::TouchInputGate::Current().AddBlocker(this);
}

void SickleIcon::OnPointerUp(const engine::PointerEventData& e) {
    for (auto* hit : engine::UiRaycastAll(e.position))
        for (auto* g = hit; g; g = g->parent())
            if (g == &gameObject()) return OnUpAsButton();
}

void SickleIcon::Update() {
    if (!isActive) return;
    auto& input = engine::Input::Current();
    // The release is tested first, so no harvest happens on that frame.
    if (!input.GetPointer()) {
        SetShown(invisibleRaycastImage, true);
        isActive = false;
        engine::TouchInputGate::Current().RemoveBlocker(this);
        engine::Tweens::Move(gameObject(), restPoint, 0.5f).SetEase(engine::Ease::Linear);
        return;
    }
    engine::Vec2 finger = input.pointerPosition();
    transform().SetPosition(ToOverlay(finger));
    // After a harvest countDown is 5: five frames count it down to 0 and the sixth harvests again.
    // The icon has already moved by here, so it follows the finger on the skipped frames too.
    if (countDown > 0) {
        --countDown;
        return;
    }
    countDown = SKIPPED_FRAMES;
    auto* cam = engine::Camera::main();
    engine::Vec3 w = cam ? cam->ScreenToWorldPoint({finger.x, finger.y, 0}) : engine::Vec3{finger.x, finger.y, 0};
    SickleHarvestAt({w.x, w.y});
}

void SickleController::Awake() {
    ui::BindPart(gameObject(), "highlight", highlight);
    if (auto* button = gameObject().GetComponent<engine::Button>())
        button->onClick.AddListener(ui::OnPanel(this, &SickleController::OnClickSickle));
}

void SickleController::OnEnable() {
    SetShown(highlight, false);
    isActive = false;
}

void SickleController::OnClickSickle() {
    isActive = !isActive;
    if (!sickleIcon) {
        auto* parent = frame::UIHolder::Get().itemPropCanvasOverlay.get();
        sickleIcon = BuildIcon(parent ? parent : &gameObject());
    }
    // Worked out at every click, since the screen size may have changed since the last one.
    sickleIcon->restPoint = RestPoint();
    sickleIcon->transform().SetPosition(sickleIcon->restPoint);
    SetShown(sickleIcon, isActive);
    SetShown(highlight, isActive);
}

SickleIcon* SickleController::BuildIcon(engine::GameObject* parent) {
    auto* go = MakeNode(parent, "SickleIcon", {120, 120});
    auto* look = go->AddComponent<engine::Image>();
    look->sprite = engine::Sprite{"UI/HUD/sickleIcon", {}};
    look->raycastTarget = false;  // the touch target below takes the finger, and only until the drag
    auto* icon = go->AddComponent<SickleIcon>();
    auto* target = MakeImage(go, "InvisibleRaycastImage", {120, 120});
    // Alpha 0 keeps the target invisible while it still takes the touch.
    target->color.a = 0;
    icon->invisibleRaycastImage = &target->gameObject();
    return icon;
}

void InstallSickle() {
    engine::ComponentRegistry::Register<SickleController>(SickleController::TYPE_NAME);
    // The flag is not passed on, and a mineral that is not an objects::Mineral is left alone.
    FarmingLinks::Get().CompleteHarvestResource = [](world::Mineral& m, bool) {
        if (auto* mineral = dynamic_cast<objects::Mineral*>(&m)) mineral->CompleteHarvestResource(false);
    };
}

}  // namespace isle::panels
