// Farm: the crop plot. A dragged seed plants it, a wall-clock timer on the saved stamp grows the crop
// through three stages, and the sickle or the bubble harvests it once; gems or a fertilizer finish it
// early. Every plot is kind "b_0_1"; its index keys its saved FarmState.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/farm.h"

namespace isle::engine {
class SpriteRenderer;
class Text;
}  // namespace isle::engine

namespace isle::objects {

// Tapped through the island's tap router.
class Farm : public world::Farm, public world::ITouchableGridObject {
public:
    static constexpr const char* FERTILIZER = "t_54";
    static constexpr const char* GEM = "ss_001";
    static constexpr const char* QUEST_REAL_TIME = "q_0_15";  // before it, every crop takes EARLY_GROWTH
    static constexpr const char* FERTILIZER_TUTORIAL = "tt0_1_11";
    static constexpr int EARLY_GROWTH = 1800;
    static constexpr int FREE_SECONDS = 30;
    static constexpr int FORCED_STAMP = 1;
    static constexpr int TAP_HINT = 8, PLANT_HINT = 9;
    static constexpr int LAST_TUTORIAL_PLOT = 3;
    static constexpr float BOUNCE_SCALE = 1.15f, BOUNCE_SECONDS = 0.2f;
    static constexpr float DETAIL_HIDE_SECONDS = 4;
    static constexpr float RENDER_RAISE = 1000;

    // ---- template fields: child paths and clips ----
    std::string plantSpriteRenderer = "plant", plantDetailPanel = "detailPanel", harvestIcon = "harvestIcon";
    std::string textTimePlant = "detailPanel/textTimePlant", textGemComplete = "detailPanel/textGemComplete",
                textAmountFertilizer = "detailPanel/textAmountFertilizer", textNamePlant = "detailPanel/textNamePlant",
                iconGem = "detailPanel/iconGem", textNoti = "textNoti", growUpEffect = "growUpEffect";
    std::string passiveTutTemplate;
    std::string finishGemClip, harvestClip, plantClip, clickClip;

    // ---- state ----
    engine::Ref<engine::GameObject> passiveTutObject;
    engine::Vec3 currentPos;

    int TimeStampPlant() const { return state ? state->timeStampPlant : 0; }
    int Index() const { return index; }

    void ReadFields(const nlohmann::json& fields) override;
    void OnEnable() override;
    void InitFarm(int plotIndex, world::Cell cell) override;
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;

    void CreateGridObject() override;
    // Held above everything while lifted or placed; back among the ground objects when put down.
    void SetOverlay(bool isOverlay) override;
    void OnClick() override;
    void TryPlanting();
    void TryHarvest(bool isClicking);
    // The finger comes over the plot (or its bubble): a dragged seed plants it, the cutter cuts it.
    void OnMouseEnter() override;
    void OnClickComplete();
    void OnUseFertilizer();
    void ForceComplete();
    void UpdateTextAmountFertilizer();
    void CheckSpawnPassiveTutorial();
    bool IsInAreaSize(const std::vector<world::Cell>& posObject) const;
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() const;
    engine::Vec3 GetRenderPosition() override { return std::as_const(*this).GetRenderPosition(); }

    // Growth seconds: the plant's own, or the early rule's before its quest is done.
    static int GrowthSeconds(const data::PlantData& plant);

    // The stage shown now (0 seedling, 1 growing, 2 ripe), -1 while empty.
    int stage = -1;

private:
    engine::Task Grow();
    void StartGrowth();
    void SetStage(int s);
    void Sync();
    void Save();
    const data::PlantData* Plant() const;
    engine::GameObject* Part(const std::string& path) const;
    engine::Text* Label(const std::string& path) const;
    void ShowPart(const std::string& path, bool on) const;
    void MoveCamera();
    std::vector<std::optional<engine::Sprite>> stageSprites_;
    engine::TaskId growth_ = 0;
};

}  // namespace isle::objects
