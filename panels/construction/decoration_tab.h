// The build shop's decoration tab: a row per buyable decoration with its copies (stored and placed)
// against the limit. A paid confirm brings the next copy into placement until the item runs out or
// the limit is reached.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "panels/construction/building_ui.h"
#include "panels/construction/shop_placement.h"

namespace isle::objects {
class Decoration;
}

namespace isle::panels {

// The placement of a decoration template of the kind `id`; `before` readies the decoration before it
// enters placement.
ShopPlacement DecorationPlacement(const std::string& id, std::function<void(objects::Decoration&)> before);

class DecorationElement : public ShopRow {
public:
    static constexpr float REPEAT_DELAY = 0.1f;
    engine::Ref<engine::Image> iconCost;
    engine::Ref<engine::GameObject> unlockPanel, lockPanel, noti;
    engine::Ref<engine::Text> textName, textQuantity, textPrice, textRequire;
    engine::Ref<engine::Button> button;
    data::DecorationData data;
    bool isOverLimit = false;

    void InitData(const data::DecorationData& row);
    void Init(float& delay);
    void OnClick();
    void SpawnDecoration();
    // Stored and placed copies at or above the limit.
    bool CheckOverLimit() const;
    void StopContinuousBuilding();
    static void StopCurrentBuilding();
    static DecorationElement* Build(engine::GameObject* parent);

private:
    int Copies() const;
    void PayAndRepeat();
};

class TabDecoration : public engine::Component {
public:
    engine::Ref<engine::GameObject> elementHolder;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<std::pair<std::string, engine::Ref<DecorationElement>>> elements;
    std::vector<std::string> spawnIds;
    engine::Ref<DecorationElement> currentDecorationElement;  // the row whose purchase was last started

    void OnEnable() override;
    DecorationElement* Row(const std::string& id) const;

private:
    bool spawned_ = false;
};

}  // namespace isle::panels
