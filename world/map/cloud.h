// Fog clouds: one Cloud per cell under the grid's cloud layer, and the CloudManager that finds them by
// cell, lifts the clouds of a square and converts the older save form. Lifted clouds stay lifted: the
// island saves a state per cloud cell.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "data/save/map_object_states.h"
#include "engine/animator.h"
#include "engine/scene_singleton.h"
#include "engine/tile_layer.h"
#include "world/tile_map_extension.h"

namespace isle::world {

class Cloud : public engine::Component {
public:
    static constexpr float HIDE_DELAY_SECONDS = 0.4f;
    static constexpr const char* DISAPPEAR_STATE = "Disappear";

    engine::Ref<engine::Animator> animator;  // the one on the cloud when not set
    std::string id;
    bool isBuildableCloud = true;
    Cell CellPos;
    std::shared_ptr<data::CloudState> state;

    // The current island's state of the cell, made shown when missing.
    static std::shared_ptr<data::CloudState> SubscribeCloudState(const std::string& id, Cell position);
    void Deactivate();

    void OnEnable() override;
    void ReadFields(const nlohmann::json& fields) override;
};

class CloudManager : public engine::SceneSingleton<CloudManager> {
public:
    engine::Ref<engine::TileLayer> cloudTileMap;  // the build grid's cloud layer when not set
    std::map<Cell, engine::Ref<Cloud>> cloudDict;

    void Start() override;
    Cloud* GetCloudAtPosition(Cell cell) const;
    // Lifts the clouds from start - range to start + range - 1 on both axes, then saves.
    void CheckCloudActive(Cell startPos, int range);
    void CheckHandleOldCloudData();
};

}  // namespace isle::world
