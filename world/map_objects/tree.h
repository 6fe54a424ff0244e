// Tree: a tree bound to the island's tree state of its kind and index.
#pragma once
#include <memory>
#include <string>

#include "data/save/map_object_states.h"
#include "world/map_objects/footprint_grid_object.h"

namespace isle::world {

class Tree : public MoveableFootprintObject {
public:
    static constexpr const char* TYPE_NAME = "Tree";
    std::string id;
    int index = 0;
    std::shared_ptr<data::TreeState> state;

    virtual void InitTree(int treeIndex, Cell cell);
    // Persists the cell it was moved to, and asks for a save.
    void UpdatePosition() override;
    // The placeholder only stands on its cell; the kinds create their saved record.
    void CreateGridObject() override;
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace isle::world
