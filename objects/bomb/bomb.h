// Bombs: the placed bomb (Bomb), dragged from the bomb panel to a cell and paid at the confirmation, and
// the bomb resource (MineralBomb), a mineral with its own gem price. Either counts 3, 2, 1 on real time,
// then harvests the marked resources for free and gives the rest of its energy budget to the player.
//
// Index: held bombs · placed bomb · bomb resource
#pragma once
#include <map>
#include <string>

#include "data/config/config_item_data.h"
#include "engine/animator.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "objects/bomb/explode_range.h"
#include "objects/mineral.h"
#include "world/map_objects/moveable_object.h"

namespace isle::objects {

// ---- held bombs ----------------------------------------------------------------------------------

// Held bombs promised to placements not yet confirmed, so a bomb is never used twice.
struct HeldBombs {
    std::map<std::string, int> reserved;
    static HeldBombs& Get();
    // Held minus promised.
    static int Available(const std::string& id);
};

// ---- placed bomb ---------------------------------------------------------------------------------

class Bomb : public world::MoveableObject {
public:
    static constexpr const char* TYPE_NAME = "Bomb";
    static constexpr int COUNT_FROM = 3;
    static constexpr float REMOVE_DELAY = 0.5f;
    static constexpr int CLOUD_EXTRA = 4;
    static constexpr const char* SUB_SOURCE = "Bomb";

    std::string id;
    engine::Ref<engine::Animator> avatar;
    engine::Ref<engine::Text> textCountDown;
    std::string explodeClip;
    bool isBought = false;
    data::GemToEnergy pack;
    ExplodeRange range;
    bool IsExploding = false;

    const std::string& ID() const { return id; }
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Paid with gems, or with one held bomb, which it promises at once.
    void SetSource(bool bought);
    void DrawExplodeRange(bool hasRedTile);
    void UndrawExplodeRange();
    // The confirmation: pays and starts the countdown; refuses (and goes, unpaid) without the price.
    void Init(world::Cell cell) override;
    void SubscribeObstacle() override {}
    void UnsubscribeObstacle() override {}
    void UpdatePosition() override {}
    void CreateGridObject() override { Init(CurrentCellPos()); }
    void OnMouseDown() override;
    void OnStopMoving() override;

private:
    bool Pay();
    void ReleaseReservation();
    engine::Task CountDownExplode();
    engine::EventToken previewToken_ = 0;
    bool reserved_ = false;
    std::string textName_ = "textCountDown", avatarName_ = "avatar";
};

// ---- bomb resource -------------------------------------------------------------------------------

class MineralBomb : public Mineral {
public:
    static constexpr const char* TYPE_NAME = "MineralBomb";
    static constexpr const char* FALLBACK_PACK = "bomb_1";

    std::string packId;
    engine::Ref<engine::Text> textCountDown, textGemOrigin, textGemReal;
    data::GemToEnergy pack;
    ExplodeRange range;
    bool hasActivate = false;

    void ReadFields(const nlohmann::json& fields) override;
    void Init(world::Cell cell) override;
    void OnClick() override;
    void OnClickHarvest() override;
    void CompleteHarvestResource(bool isExplode) override;
    void DrawMineralRange();
    void HideExplodeRange();

private:
    engine::Task CountDownExplode();
    std::string textName_ = "textCountDown", originName_ = "textGemOrigin", realName_ = "textGemReal";
};

}  // namespace isle::objects
