/*
 * Routes a touch in two steps that share latestClickCollider: the press step picks a collider and
 * stores it, and the release step calls OnClick only if that collider is still hit with nothing at
 * a smaller z. Update runs the press step first, so a press and a click release seen in one frame
 * are handled in order. The outlined resource is separate state, kept in a slot of the runtime
 * rather than in the component.
 */
#include "world/touch/touch_grid_controller.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/renderer.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/touch_input_gate.h"
#include "world/seams/harvest_tool.h"

namespace isle::world {
namespace {
// The outlined resource outlives scenes; the slot listens for unloads once per runtime.
struct OutlineSlot {
    engine::Ref<engine::Component> object;
    bool listening = false;
};

OutlineSlot& Slot() { return engine::Runtime::Current().Get<OutlineSlot>(); }

ITouchableGridObject* TouchableOf(const engine::Collider2D* c) {
    // The search climbs from the collider's own object, so a collider on a child finds the
    // touchable on its parent.
    return c ? c->gameObject().GetComponentInParent<ITouchableGridObject>(true) : nullptr;
}

// A bubble takes the tap before whatever it floats over.
bool IsBubble(const engine::Collider2D& c) {
    return c.gameObject().GetComponent<HarvestMineralUI>() || c.gameObject().GetComponent<HarvestTool>();
}
}  // namespace

IOutlineGridObject* TouchGridController::latestClickedObject() {
    // The slot holds a component, so this casts across to the outline interface; an empty slot
    // gives null.
    return dynamic_cast<IOutlineGridObject*>(Slot().object.get());
}

void TouchGridController::SetLatestClickedObject(IOutlineGridObject* object) {
    Slot().object = dynamic_cast<engine::Component*>(object);
}

float TouchGridController::RenderOrder(engine::Vec3 position) {
    // Height decides and x only shifts it a little: (10, 1.05) gives 0.95 and comes in front of
    // (0, 1), which gives 1.
    return position.y + position.x * -0.01f;
}

void TouchGridController::Awake() {
    OutlineSlot& slot = Slot();
    // Without this guard a second controller in the same runtime would subscribe again.
    if (slot.listening) return;
    slot.listening = true;
    engine::Runtime::Current().scenes().sceneUnloaded.Subscribe([&slot](const std::string& name) {
        std::string lower = name;
        // Taking unsigned char matters: tolower is undefined for negative char values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        if (lower.find("map") != std::string::npos) slot.object = nullptr;
    });
}

void TouchGridController::Update() {
    const engine::TouchInputGate& gate = engine::TouchInputGate::Current();
    if (gate.IsPointerDown()) PressStep();
    if (gate.IsPointerUp() && gate.IsClick()) ReleaseStep();
}

void TouchGridController::StoreHits(const std::vector<engine::Collider2D*>& found) {
    hits.assign(found.begin(), found.end());
}

engine::Collider2D* TouchGridController::Pick(const std::vector<engine::Collider2D*>& found) {
    engine::Collider2D* chosen = nullptr;
    for (engine::Collider2D* candidate : found) {
        ITouchableGridObject* touchable = candidate ? TouchableOf(candidate) : nullptr;
        if (!touchable) continue;
        if (IsBubble(*candidate)) return candidate;
        if (!chosen) {
            chosen = candidate;
            continue;
        }
        float candidateKey = RenderOrder(touchable->GetRenderPosition());
        if (engine::GameObject* root = touchable->GetGameObject())
            if (auto* group = root->GetComponentInChildren<engine::SortingGroup>(true))
                candidateKey = RenderOrder(group->transform().position());
        // Strictly smaller, so on equal keys the earlier collider in the list stays chosen.
        if (candidateKey < RenderOrder(TouchableOf(chosen)->GetRenderPosition())) chosen = candidate;
    }
    return chosen;
}

void TouchGridController::PressStep() {
    pressedOverUI = engine::TouchInputGate::Current().IsPointerOverUI();
    const auto found = engine::TouchInputGate::Current().GetAll2DHits();
    StoreHits(found);
    gridObjects.clear();
    for (engine::Collider2D* c : found)
        if (TouchableOf(c)) gridObjects.emplace_back(c);
    // A press on nothing touchable leaves the earlier choice in place; the release step then has
    // to find it among its own hits.
    if (gridObjects.empty()) return;
    latestClickCollider = Pick(found);
}

void TouchGridController::ReleaseStep() {
    const engine::TouchInputGate& gate = engine::TouchInputGate::Current();
    // A touch that began on a panel belongs to it, also when the panel hid itself on that touch (a
    // dialog's line that moves the camera): the island under it takes nothing.
    if (gate.IsPointerOverUI() || pressedOverUI) return;
    const auto found = gate.GetAll2DHits();
    StoreHits(found);
    engine::Collider2D* chosen = latestClickCollider.get();
    if (std::find(found.begin(), found.end(), chosen) == found.end()) return;
    const float z = chosen->gameObject().transform().position().z;
    // Touchable or not, a hit at a smaller z blocks the tap; one at an equal z does not.
    for (engine::Collider2D* c : found)
        if (c->gameObject().transform().position().z < z) return;
    if (ITouchableGridObject* touchable = TouchableOf(chosen)) touchable->OnClick();
}

}  // namespace isle::world
