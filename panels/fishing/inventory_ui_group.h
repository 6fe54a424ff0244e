// The storage inventory's tab pieces, as far as the fish stall uses them: a tab group (its two button
// looks and its content) and the tab content that spawns its items once.
#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"

namespace isle::panels {

struct InventoryUIGroup {
    engine::Ref<engine::GameObject> btnActive, btnInActive, tab;
};

class ITabInventory {
public:
    virtual ~ITabInventory() = default;
    virtual void SpawnItems() = 0;
};

}  // namespace isle::panels
