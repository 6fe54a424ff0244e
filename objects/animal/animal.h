// Animal: a producer animal. Fed, it produces over its harvest time on the saved stamp; a tap collects
// the products, and after its harvest limit the animal retires and a last tap pays its farewell rewards.
#pragma once
#include <string>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "engine/task.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/building_object.h"

namespace isle::objects {

// Tapped through the island's tap router.
class Animal : public world::Animal, public world::ITouchableGridObject {
public:
    static constexpr const char* GEM = "ss_001";
    static constexpr const char* COIN = "ss_003";
    static constexpr const char* EXP = "ss_999";
    static constexpr const char* PROTEIN = "t_55";
    static constexpr float BOUNCE_SCALE = 1.15f, BOUNCE_SECONDS = 0.2f;

    // ---- template fields: child paths and clips ----
    std::string panelHungry = "panelHungry", panelGrow = "panelGrow", panelHarvest = "panelHarvest",
                panelReward = "panelReward", textTimeHarvest = "panelGrow/textTimeHarvest",
                textGemComplete = "panelGrow/textGemComplete", iconGem = "panelGrow/iconGem";
    std::string touchClip, harvestClip, finishGemClip;

    bool canHarvest = false;

    const std::string& ID() const { return id; }
    bool IsDead() const;

    void ReadFields(const nlohmann::json& fields) override;
    void Init(std::shared_ptr<data::AnimalState> animalState) override;
    void CreateGridObject();
    void OnClick() override;
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override { return transform().position(); }
    void Feed();
    void OnClickComplete();
    void OnUseProtein();
    void ForceComplete();
    void Dead();

private:
    engine::Task Produce();
    void RestartProduction();
    void Start(world::Cell cell);
    const data::AnimalData* Data() const;
    void ShowPart(const std::string& path, bool on) const;
    engine::GameObject* Part(const std::string& path) const;
    void Save();
    engine::TaskId production_ = 0;
};

}  // namespace isle::objects
