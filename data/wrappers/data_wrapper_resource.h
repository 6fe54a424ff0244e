// Saved harvest time of each mineral cell of the current island.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

class DataWrapperResource : public StateWrapper<DataWrapperResource> {
public:
    // Get-or-create, indexed by cell. Null only without an open island.
    static std::shared_ptr<ResourceState> GetResourceState(Vector2IntSerializable position);
    static void SetResourceHarvestTimestamp(Vector2IntSerializable position);
};

}  // namespace isle::data
