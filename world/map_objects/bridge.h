// Bridge: the crossing that opens a zone ("br_" + island + "_" + zone); it registers itself when it
// starts. Opening its path adds the path cells to its zone.
#pragma once
#include <string>

#include "engine/ref.h"
#include "world/map_objects/footprint_grid_object.h"

namespace isle::world {

class Bridge : public FootprintGridObject {
public:
    static constexpr const char* TYPE_NAME = "Bridge";
    std::string id;
    engine::Ref<engine::GameObject> arrowFindHolder;  // optional child "arrowFindHolder": where the guide arrow points

    void Awake() override;
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;
};

}  // namespace isle::world
