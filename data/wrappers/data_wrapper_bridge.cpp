// Bridge state operations.
#include "data/wrappers/data_wrapper_bridge.h"

#include "engine/log.h"

namespace isle::data {

// Adds a state only when none exists, so subscribing again keeps an unlocked bridge unlocked.
void DataWrapperBridge::SubscribeBridgeState(const std::string& id) {
    MapState* map = wrapper::CurrentMap();
    if (!map || GetBridgeState(id)) return;
    map->bridgeStates.push_back(std::make_shared<BridgeState>(id));
}

// Unlike SubscribeBridgeState this creates nothing: the bridge must be subscribed first, or the
// call is logged and has no effect.
void DataWrapperBridge::UnlockBridge(const std::string& id) {
    if (auto b = GetBridgeState(id)) b->isUnlocked = true;
    else engine::Log::Error("DataWrapperBridge", "UnlockBridge: no state for bridge " + id);
}

std::shared_ptr<BridgeState> DataWrapperBridge::GetBridgeState(const std::string& id) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    for (auto& b : map->bridgeStates)
        if (b && b->id == id) return b;
    return nullptr;
}

}  // namespace isle::data
