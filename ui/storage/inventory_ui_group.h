// The storage inventory's tab pieces, which the fish stall shares: a tab group (its two button
// looks and its content) and the tab content that spawns its items once.
#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"

namespace isle::ui {

struct InventoryUIGroup {
    engine::Ref<engine::GameObject> btnActive, btnInActive, tab;
};

class ITabInventory {
public:
    virtual ~ITabInventory() = default;
    virtual void SpawnItems() = 0;
};

}  // namespace isle::ui
