// Animal: a producer animal. Fed, it produces over its harvest time on the saved stamp; a tap collects
// the products, and after its harvest limit the animal retires and a last tap pays its farewell rewards.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "engine/task.h"
#include "frame/message.h"
#include "objects/path_walk.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/building_object.h"

namespace isle::frame {
class MecanimAnimationController;
}

namespace isle::objects {

// Tapped through the island's tap router.
class Animal : public world::Animal, public world::ITouchableGridObject {
public:
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* TOUCH = "Touch";
    static constexpr const char* WALK = "Walk";
    static constexpr const char* EAT = "Eat";
    static constexpr const char* TUTORIAL_IDLE_UNTIL = "tt0_1_15";  // tutorials may still stop strolls before it
    static constexpr const char* FOOD_NEEDED_SHOWN = "a_02";       // its label shows the amount per feeding
    static constexpr float WANDER_MIN = 4, WANDER_MAX = 8;          // real seconds between strolls
    static constexpr int WANDER_RANGE = 4;                          // cells around home, each axis
    static constexpr size_t WANDER_MAX_PATH = 5;                    // cells, the start included
    static constexpr float WALK_SPEED = 1;                          // world units per second
    static constexpr const char* GEM = "ss_001";
    static constexpr const char* COIN = "ss_003";
    static constexpr const char* EXP = "ss_999";
    static constexpr const char* PROTEIN = "t_55";
    static constexpr float BOUNCE_SCALE = 1.15f, BOUNCE_SECONDS = 0.2f;

    // ---- template fields: child paths and clips ----
    std::string canvas = "canvas", panelHungry = "panelHungry", panelGrow = "panelGrow", panelHarvest = "panelHarvest",
                panelReward = "panelReward", textTimeHarvest = "panelGrow/textTimeHarvest",
                textGemComplete = "panelGrow/textGemComplete", iconGem = "panelGrow/iconGem",
                textAmountFood = "panelHungry/textAmountFood";
    // Front view first, then the optional back view; each holder is shown, hidden and mirrored whole
    // and its animation controller sits on it or below.
    std::vector<std::string> animHolders = {"avatarHolder/front", "avatarHolder/back"};
    bool canWandering = false;
    std::string touchClip, harvestClip, finishGemClip;

    bool canHarvest = false;

    const std::string& ID() const { return id; }
    bool IsDead() const;

    void ReadFields(const nlohmann::json& fields) override;
    void Init(std::shared_ptr<data::AnimalState> animalState) override;
    void CreateGridObject() override;
    // Lifted by the player: no stroll and no canvas until it is put down again.
    void OnStartMoving() override;
    void OnStopMoving() override;
    void PlaySound();
    void OnClick() override;
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override { return transform().position(); }
    void Feed();
    void OnClickComplete();
    void OnUseProtein();
    void ForceComplete();
    void Dead();

    // ---- strolls and poses ----
    // Walks to the cell at `speed` world units per second; with no path a toast, and it stays.
    void Move(world::Cell posEnd, float speed, std::function<void()> onReachDestination);
    void StopWalk();
    bool IsWalking() const { return walk_.active; }
    void EndMove();
    void ChangePose(engine::Vec3 direction);
    void PlayAnimation(const std::string& name);
    // The cell under the animal where it stands now (its home cell stays saved).
    world::Cell CellPos() const;
    void UpdateTextAmountFood();

    // Occupies its cells for building, one cell at a time; characters still walk through it.
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Handle(const frame::Message& message) override;

private:
    engine::Task Wander();
    void StopWander();
    void ReturnHome();
    engine::GameObject* Holder(size_t i) const;
    frame::MecanimAnimationController* View(size_t i) const;
    PathWalk walk_;
    engine::TaskId wander_ = 0;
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
