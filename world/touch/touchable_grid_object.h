// What the tap router talks to besides the tappable object itself (ITouchableGridObject, with the
// building base): the outline of the tapped resource and the harvest bubble's marker.
#pragma once
#include "engine/game_object.h"
#include "world/map_objects/building_object.h"

namespace isle::world {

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
