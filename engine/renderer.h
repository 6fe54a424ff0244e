// What every world renderer shares: its sorting, its bounds and whether some camera sees it. Components
// on the object hear OnBecameVisible / OnBecameInvisible when that changes (after the frame's late
// updates). Sorting groups order a whole object tree as one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace isle::engine {

class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Relative to the object's position, before its scale.
    Rect localBounds;

    // World rectangle: localBounds scaled by the object's lossy scale, at its position.
    Rect bounds() const;
    // The same for a known world position and lossy scale (a walk that carries them down the tree).
    Rect BoundsAt(Vec3 position, Vec3 lossyScale) const;
    // A switched-off renderer is still culled by its bounds, so it learns when it comes back into view.
    bool isVisible() const { return visible_; }

    // Subclasses overriding these call them.
    void Awake() override;
    void OnDestroy() override;

protected:
    // Fields: "sortingLayer", "sortingOrder", "bounds" [x, y, width, height].
    void ReadRendererFields(const nlohmann::json& f);

private:
    friend class RendererVisibility;
    bool visible_ = false;
    size_t visibilitySlot_ = SIZE_MAX;  // where RendererVisibility keeps it, so leaving is O(1)
};

// Per runtime: the renderers that have woken, checked against the cameras once per frame.
class RendererVisibility {
public:
    static RendererVisibility& Get();
    void Add(Renderer* r);
    void Remove(Renderer* r);
    // Runs after the frame's late updates; tests of bare renderers may call it.
    void Refresh();

private:
    // Drops the emptied entries and renumbers the slots: keeps the order the hooks are heard in.
    void Compact();

    // A removed renderer leaves an empty entry (a scene unload removes thousands in a row).
    std::vector<Ref<Renderer>> renderers_;
    size_t removed_ = 0;
    bool subscribed_ = false;
    bool refreshing_ = false;
};

class MeshRenderer : public Clonable<MeshRenderer, Renderer> {
public:
    void ReadFields(const nlohmann::json& f) override { ReadRendererFields(f); }
};

class SortingGroup : public Clonable<SortingGroup> {
public:
    DrawRole drawRole() const override { return DrawRole::SortingGroup; }
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    void ReadFields(const nlohmann::json& f) override;
};

}  // namespace isle::engine
