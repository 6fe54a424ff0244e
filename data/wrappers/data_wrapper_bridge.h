// Saved state of the current island's bridges.
#pragma once
#include <memory>
#include <string>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

class DataWrapperBridge : public StateWrapper<DataWrapperBridge> {
public:
    static void SubscribeBridgeState(const std::string& id);
    static void UnlockBridge(const std::string& id);
    static std::shared_ptr<BridgeState> GetBridgeState(const std::string& id);
};

}  // namespace isle::data
