// The energy popup's pack rows.
#include "panels/construction/energy_element.h"

#include "data/config/config_wrapper_level.h"
#include "data/wrappers/base_data_wrapper.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "ui/economy/energy_panel.h"
#include "ui/fly/item_prop.h"

namespace isle::panels {
namespace {
constexpr const char* CLS = "EnergyElement";
// Names the origin of the energy in both the earn log and the refill log.
constexpr const char* SOURCE = "Shop_Energy";
}  // namespace

// Needs `id` and both labels to be set beforehand, so Build wakes the row last. An unknown id
// leaves `pack` at its defaults, and its empty id is what OnClick later refuses.
void EnergyElement::Awake() {
    if (const data::GemToEnergy* p = data::ConfigWrapperEnergyPack::GetEnergyPackById(id)) pack = *p;
    else engine::Log::Error(CLS, "no energy pack " + id + " for its row");
    SetText(textQuantity, std::to_string(pack.energy));
    SetText(textPrice, std::to_string(pack.gem));
}

void EnergyElement::OnEnable() {
    // Starts from nothing on every enable, so the pop-in plays each time the popup is shown.
    transform().localScale = {0, 0, 0};
    engine::Tweens::Scale(gameObject(), 1, 0.25f).SetEase(engine::Ease::OutBack);
}

void EnergyElement::OnClick() {
    // A row without its pack would hand out nothing for nothing: refused.
    if (pack.id.empty()) return engine::Log::Error(CLS, "no energy pack " + id + " to buy");
    // Too few gems: the popup closes before the gem shop opens, and nothing is granted or charged.
    // Having exactly the price is enough, so 10 gems buy a pack costing 10.
    if (data::DataWrapperItem::Gem() < pack.gem) {
        if (auto* popup = gameObject().GetComponentInParent<ui::EnergyPanel>()) popup->OnClickClose();
        frame::PlayerPrefController::SetDemandIAP(DEMAND);
        if (auto& shop = PanelHudLinks::Get().OnClickAddGem) shop();
        return;
    }
    // Bought energy is not capped by the level's maximum.
    data::DataWrapperItem::SetEnergy(data::DataWrapperItem::Energy() + pack.energy);
    frame::GameUtils::LogCurrencyEarn(ENERGY, pack.id, pack.energy, SOURCE);
    // The check above ensures that the balance covers the price.
    data::DataWrapperItem::RemoveItem(GEM, pack.gem);
    if (auto& log = PanelCloudLinks::Get().LogRefillEnergy) log(SOURCE);
    frame::GameUtils::LogCurrencySpend(GEM, "buy_energy_" + pack.id, pack.gem, CLS);
    ui::ItemProp::Spawn(ENERGY, pack.energy, gameObject(), true);
    // Both balances have changed by now, so the save holds the whole exchange, and listeners of
    // the messages below see the final amounts.
    SaveData(true);
    data::BaseDataWrapper::SendMessage(frame::Message(frame::QenMessageType::OnDataChange));
    data::BaseDataWrapper::SendMessage(frame::Message(frame::QenMessageType::OnBuyEnergy, id));
}

// Builds the card while it is inactive, and the order matters: id, labels and button come first,
// activation last.
EnergyElement* EnergyElement::Build(engine::GameObject& parent, const std::string& packId) {
    auto* go = &MakePlate(&parent, packId, {200, 300}, {})->gameObject();
    go->SetActive(false);  // the pack id is set before the row wakes
    auto* row = go->AddComponent<EnergyElement>();
    row->id = packId;
    // The energy it gives under its picture, its price in gems at the foot.
    row->icon = ShowPicture(*MakeNode(go, "icon", {120, 120}), "energyIcon");
    // The picture ignores touches, so they reach the button on the card behind it.
    row->icon->raycastTarget = false;
    Place(row->icon->gameObject(), {0, 60});
    row->textQuantity = MakeLabel(go, "textQuantity", {180, 50}, 36, {0, -30});
    row->textPrice = MakeLabel(go, "textPrice", {110, 50}, 32, {-20, -105});
    auto* gem = ShowPicture(*MakeNode(go, "gem", {44, 44}), "gemIcon");
    gem->raycastTarget = false;
    Place(gem->gameObject(), {55, -105});
    auto* button = go->AddComponent<engine::Button>();
    // Holds a reference, so a click after the row is gone does nothing.
    button->onClick.AddListener([self = engine::Ref<EnergyElement>(row)] {
        if (auto* r = self.get()) r->OnClick();
    });
    // Activation wakes the row, which now finds its pack id and the labels it writes to.
    go->SetActive(true);
    return row;
}

void EnergyElement::BuildRows(engine::GameObject& parent) {
    // Keeps the packs whose id starts with the prefix; other packs get no row here.
    for (const data::GemToEnergy& p : data::ConfigWrapperEnergyPack::GetAllEnergyPacks())
        if (p.id.rfind(PACK_PREFIX, 0) == 0) Build(parent, p.id);
}

}  // namespace isle::panels
