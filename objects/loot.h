// Loot: a saved pile of items on a cell, dropped by a crop plot. It is collected like a harvest at no
// cost: a tap opens the bubble, the confirmation asks Amelia for a command, she walks next to the pile,
// plays its animation for 1 s, and the pile grants its items and goes.
#pragma once
#include <string>
#include <vector>

#include "engine/task.h"
#include "objects/character.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/loot.h"

namespace isle::objects {

// Tapped through the island's tap router.
class Loot : public world::Loot, public world::ITouchableGridObject {
public:
    static constexpr float DROP_HEIGHT = 0.5f;
    static constexpr float DROP_SECONDS = 0.25f;
    static constexpr float ANIMATOR_SECONDS = 0.5f;
    static constexpr int FREE_CELL_RANGE = 5;
    static constexpr float COLLECT_SECONDS = 1;
    static constexpr float FX_HEIGHT = 0.55f;
    static constexpr float BOUNCE_SCALE = 1.15f;
    static constexpr float BOUNCE_SECONDS = 0.2f;
    static constexpr int CLOUD_RANGE = 6;

    PlayerAnimation harvestAnimation = PlayerAnimation::Pick;
    std::string outlineMaterial = "outline", defaultMaterial = "default";
    std::string fxHarvest;
    std::string startHarvestClip, finishHarvestClip;
    bool isHarvesting = false;
    std::string material;

    void ReadFields(const nlohmann::json& fields) override;
    void OnEnable() override { SetOutline(false); }
    // A pile never blocks the characters' way.
    void SubscribeObstacle() override {}
    void UnsubscribeObstacle() override {}

    // Places a newly created pile: on the cell, or the nearest free one within 5 when a pile lies there;
    // with none free it joins that pile. False when it joined (this object is then destroyed).
    bool Drop(Cell targetCell, std::vector<data::CountObject> lootItems);
    void Init(Cell targetCell, std::vector<data::CountObject> lootItems) override;

    void OnClick() override;
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override { return transform().position(); }
    void OnClickHarvest();
    bool IsMineralHarvesCompleted() const { return !isHarvesting; }
    void OnActivateHarvestCommand();
    void OnFailValidateHarvestCommand();
    void StartHarvestResource();
    void CompleteHarvestResource();
    void SetOutline(bool isActive) { material = isActive ? outlineMaterial : defaultMaterial; }

private:
    Character* Amelia() const;
    void SetAlpha(float alpha);
    engine::Task Settle(float fromY);
};

}  // namespace isle::objects
