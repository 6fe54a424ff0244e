// TouchGridController: decides which tappable object a touch on the island belongs to. The press picks
// one collider under the finger (a harvest bubble first, else the object drawn in front); the release
// taps it when the touch was a click on that same collider with no UI and nothing nearer in between.
// A collect bubble over a building is tappable itself, so its tap collects rather than opening the panel.
#pragma once
#include <vector>

#include "engine/collider.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "world/touch/touchable_grid_object.h"

namespace isle::world {

class TouchGridController : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "TouchGridController";

    engine::Ref<engine::Collider2D> latestClickCollider;
    std::vector<engine::Ref<engine::Collider2D>> gridObjects;
    std::vector<engine::Ref<engine::Collider2D>> hits;
    bool pressedOverUI = false;  // the last press began on a UI element

    // The resource last outlined by a tap, per runtime; none once it is destroyed, and cleared when a
    // scene whose name holds "map" unloads.
    static IOutlineGridObject* latestClickedObject();
    static void SetLatestClickedObject(IOutlineGridObject* object);

    // Smaller is drawn further in front.
    static float RenderOrder(engine::Vec3 position);

    // The collider of `found` a press takes: a harvest bubble first, else the touchable drawn in front;
    // none when nothing there is touchable.
    static engine::Collider2D* Pick(const std::vector<engine::Collider2D*>& found);

    void Awake() override;
    void Update() override;

    void PressStep();
    void ReleaseStep();

private:
    void StoreHits(const std::vector<engine::Collider2D*>& found);
};

}  // namespace isle::world
