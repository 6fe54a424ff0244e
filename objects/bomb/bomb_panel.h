// The bomb panel: one row per bomb kind with its name, gem price and held count; a row buys a bomb (paid
// in gems when its placement is confirmed) or uses a held one, and either way a bomb is spawned near the
// middle of the screen and its placement starts.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/config/config_item_data.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::objects {

class Bomb;

class BombElement : public engine::Component {
public:
    std::string id;
    engine::Ref<engine::GameObject> buttonBuy, panelQuantity, buttonUse;
    engine::Ref<engine::Text> textName, textPrice, textQuantity;
    data::GemToEnergy pack;

    void Awake() override;
    void OnEnable() override;
    void OnClick();
    void OnClickUse();
    // Shows the held count, less the bombs already promised to placements.
    void Refresh();
};

class BombPanel : public frame::BasePopup<BombPanel> {
public:
    static constexpr int SPAWN_RANGE = 15;
    static constexpr float CAMERA_SECONDS = 0.5f;
    static constexpr const char* DEMAND = "buy_bomb";

    engine::Ref<engine::GameObject> popup;
    std::string openClip;
    std::vector<std::function<void()>> onClose;
    engine::Ref<engine::Text> textGem;
    std::vector<engine::Ref<BombElement>> rows;

    void Show(std::function<void()> onclosePopup = {});
    void OnClickClose();
    // Spawns the bomb `id` paid with gems (`isBought`) or with a held bomb, and starts its placement.
    static Bomb* SpawnBomb(const std::string& id, bool isBought);

    static engine::GameObject* BuildTemplate(engine::GameObject* parent, const std::vector<std::string>& ids);
};

}  // namespace isle::objects
