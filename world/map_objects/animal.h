// Animal: an animal on the island with its saved state; it registers itself with the map manager.
#pragma once
#include <memory>
#include <string>

#include "data/save/map_object_states.h"
#include "world/map_objects/footprint_grid_object.h"

namespace isle::world {

class Animal : public MoveableFootprintObject {
public:
    static constexpr const char* TYPE_NAME = "Animal";
    std::string id;
    std::shared_ptr<data::AnimalState> state;

    // Keeps the state, stands on its saved cell and registers (SubscribeAnimal).
    virtual void Init(std::shared_ptr<data::AnimalState> animalState);
    using MoveableFootprintObject::Init;
    // Persists the cell it was moved to, and asks for a save.
    void UpdatePosition() override;
    // The placeholder only stands on its cell; the kinds create their saved record.
    void CreateGridObject() override;
    void ReadFields(const nlohmann::json& fields) override;
    void OnDestroy() override;
};

}  // namespace isle::world
