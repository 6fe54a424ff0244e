// Mineral harvest-time operations.
#include "data/wrappers/data_wrapper_resource.h"

namespace isle::data {

// Finds a cell's state through the island's index and creates it on first use; stamping a harvest
// goes through the same lookup.
std::shared_ptr<ResourceState> DataWrapperResource::GetResourceState(Vector2IntSerializable position) {
    MapState* map = wrapper::CurrentMap();
    if (!map) return nullptr;
    if (auto it = map->resourceDict.find(position); it != map->resourceDict.end() && it->second) return it->second;
    auto r = std::make_shared<ResourceState>(position);
    // List and index share one object, so a later stamp shows through both.
    map->resourceStates.push_back(r);
    map->resourceDict[position] = r;
    return r;
}

void DataWrapperResource::SetResourceHarvestTimestamp(Vector2IntSerializable position) {
    if (auto r = GetResourceState(position)) r->timeStampHarvest = wrapper::Now();
}

}  // namespace isle::data
