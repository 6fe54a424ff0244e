// Tree: a fruit tree. It grows from a sapling over its growing time, then bears fruit again and again
// over its harvest time, both on the saved stamp; a tap harvests ripe fruit at once, and gems or
// fertilizer finish the wait early.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "engine/task.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/tree.h"

namespace isle::objects {

// Tapped through the island's tap router.
class Tree : public world::Tree, public world::ITouchableGridObject {
public:
    static constexpr const char* FERTILIZER = "t_54";
    static constexpr const char* GEM = "ss_001";
    static constexpr int SAPLING = 0, GROWN = 1, RIPE = 2;
    static constexpr float BOUNCE_SCALE = 1.15f, BOUNCE_SECONDS = 0.2f;
    static constexpr float PANEL_HIDE_SECONDS = 3;
    static constexpr float RENDER_RAISE = 1000;

    // ---- template fields: child paths and clips ----
    std::string energyCountDownPanel = "countDownPanel", harvestUI = "harvestUI",
                textName = "countDownPanel/textName", textCountDown = "countDownPanel/textCountDown",
                textGem = "countDownPanel/textGem", textAmountFertilizer = "countDownPanel/textAmountFertilizer",
                iconGem = "countDownPanel/iconGem", canvas = "canvas";
    std::vector<std::string> skins;  // sapling, grown, ripe
    std::string waitingClip, collectClip, finishGemClip, clickClip;
    float countDownPanelYOffsetGrowing = 100;

    // ---- state ----
    bool CanHarvest = false;
    bool forceCompleted = false;
    int currentSkin = -1;  // index into skins; -1 before any is shown

    const std::string& ID() const { return id; }
    int Index() const { return index; }

    void ReadFields(const nlohmann::json& fields) override;
    void InitTree(int treeIndex, world::Cell cell) override;
    void CreateGridObject() override;
    void OnClick() override;
    void OnClickHarvest();
    void OnClickComplete();
    void OnUseFertilizer();
    void ForceComplete();
    void ActivateSkin(int level);
    void UpdateTreeAppearance(bool canHarvest);
    void UpdateTextAmountFertilizer();
    bool IsInAreaSize(const std::vector<world::Cell>& posObject) const;
    engine::Vec3 GetRenderPosition() const;
    engine::Vec3 GetRenderPosition() override { return std::as_const(*this).GetRenderPosition(); }
    engine::GameObject* GetGameObject() override { return &gameObject(); }

private:
    engine::Task Timer();
    void RestartTimer();
    void SaplingLook();
    void Save();
    const data::TreeData* Data() const;
    engine::GameObject* Part(const std::string& path) const;
    void ShowPart(const std::string& path, bool on) const;
};

}  // namespace isle::objects
