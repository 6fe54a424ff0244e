#include "ui/ui_links.h"

#include "ui/dev/cheat_button.h"
#include "ui/settings/settings_components.h"

#include "engine/scene.h"
#include "frame/popup/popup_gift_services.h"
#include "ui/fly/item_prop.h"
#include "ui/harvest/harvest_mineral_ui.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/levelup/levelup_ui.h"
#include "ui/popup/notify.h"
#include "ui/popup/ui_holder.h"

namespace isle::ui {

void RegisterUiComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<UIHolder>("UIHolder");
    ComponentRegistry::Register<UIPlay>("UIPlay");
    ComponentRegistry::Register<Notify>("Notify");
    ComponentRegistry::Register<ItemProp>("ItemProp");
    ComponentRegistry::Register<HarvestMineralUI>("HarvestMineralUI");
    ComponentRegistry::Register<LevelupUI>("LevelupUI");
    ComponentRegistry::Register<RewardItemElement>("RewardItemElement");
    ComponentRegistry::Register<UnlockItemElement>("UnlockItemElement");
    // The island scenes carry the developer panel and the settings family beside the HUD.
    RegisterCheatComponents();
    RegisterSettingsComponents();
}

void InstallUiLinks() {
    Notify::LinkDataLayer();
    PanelLinks::Get().LevelupUIActive = [] { return LevelupUI::IsActive(); };
    auto& gift = frame::PopupGiftServices::Get();
    gift.SpawnFromTransform = [](const std::string& id, int amount, engine::GameObject& spawn, bool isOverlay) {
        ItemProp::Spawn(id, amount, spawn, isOverlay);
    };
    gift.SpawnFromPoint = [](const std::string& id, int amount, engine::Vec2 spawnPos, bool isOverlay) {
        ItemProp::Spawn(id, amount, spawnPos, isOverlay);
    };
}

}  // namespace isle::ui
