// What the tap router talks to: the tappable map object (buildings, decorations, plots, trees, animals,
// minerals, loot, chests, bridges), the outline of the tapped resource, and the harvest bubble's marker.
#pragma once
#include "engine/game_object.h"
#include "engine/math.h"

namespace isle::world {

class ITouchableGridObject {
public:
    virtual ~ITouchableGridObject() = default;
    virtual void OnClick() = 0;
    virtual engine::GameObject* GetGameObject() = 0;
    // The world point by which overlapping objects are ordered front to back.
    virtual engine::Vec3 GetRenderPosition() = 0;
};

// Minerals, loot, mineral bombs and chests: outlined while they are the last tapped resource.
class IOutlineGridObject {
public:
    virtual ~IOutlineGridObject() = default;
    virtual void SetOutline(bool on) = 0;
};

// The harvest bubble over a mineral, plot or loot; the router only asks whether a collider's object
// carries it. The bubble's own behaviour derives from it.
class HarvestMineralUI : public engine::Component {};

}  // namespace isle::world
