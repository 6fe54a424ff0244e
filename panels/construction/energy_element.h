// A gem-for-energy pack row of the energy popup: it shows its pack and buys it, even past the energy
// maximum; short of gems it sends the player to the gem shop.
#pragma once
#include <string>

#include "data/config/config_item_data.h"
#include "engine/ui_widgets.h"

namespace isle::panels {

class EnergyElement : public engine::Component {
public:
    static constexpr const char* ENERGY = "ss_000";
    static constexpr const char* GEM = "ss_001";
    static constexpr const char* PACK_PREFIX = "energy_";
    static constexpr const char* DEMAND = "buy_energy";

    std::string id;  // the energy pack, set on the template
    engine::Ref<engine::Text> textQuantity, textPrice;
    engine::Ref<engine::Image> icon;
    data::GemToEnergy pack;

    void Awake() override;
    void OnEnable() override;
    void OnClick();

    // One row per energy pack of the table, under `parent` (the energy popup's row holder).
    static void BuildRows(engine::GameObject& parent);
    static EnergyElement* Build(engine::GameObject& parent, const std::string& packId);
};

}  // namespace isle::panels
