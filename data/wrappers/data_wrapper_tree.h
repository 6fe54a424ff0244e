// Saved state of the current island's trees and the time stamps of their growth.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/wrappers/data_wrapper_seams.h"
#include "engine/runtime.h"

namespace isle::data {

class DataWrapperTree : public StateWrapper<DataWrapperTree> {
public:
    // Reachable from creation, not only from Initialize.
    DataWrapperTree() {
        if (engine::Runtime::TryCurrent()) SetInstance();
    }

    static int GetTreeCountById(const std::string& id);
    // Numbered by the smallest index not in use, so (id, index) stays unique after a removal.
    static std::shared_ptr<TreeState> CreateTree(const std::string& id, Vector2IntSerializable position);
    static std::shared_ptr<TreeState> GetTreeState(const std::string& id, int index);
    static void UpdateTreePosition(const std::string& id, int index, Vector2IntSerializable position);
    static void HarvestTree(const std::string& id, int index);
    static void InitNewTreeTimestamp(const std::string& id, int index);
    static void SetTreeTimestamp(const std::string& id, int index, int timestamp, bool isGrowing);
    static void RemoveTree(const std::string& id, int index);
};

}  // namespace isle::data
