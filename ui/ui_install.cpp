/*
 * Brings the UI layer up on one runtime: component types first, then the skin, the links and the
 * templates, and last the scene handler and the hooks. The hooks look up the HUD, holder or map at
 * the moment of the call, so they can be set before a scene exists and do nothing while their
 * target is missing.
 */
#include "ui/ui_install.h"

#include "data/data_install.h"
#include "ui/dev/cheat_button.h"
#include "ui/economy/energy_panel.h"
#include "ui/economy/missing_item_purchase.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/ui_holder.h"
#include "ui/settings/setting_area.h"
#include "ui/settings/settings_components.h"
#include "ui/settings/settings_services.h"
#include "ui/theme/ui_theme.h"
#include "ui/ui_links.h"
#include "world/map/map_manager.h"
#include "world/map_objects/map_object_links.h"

namespace isle::ui {

void InstallUi(engine::Runtime& rt) {
    RegisterUiComponents();
    UiTheme::Install(rt);
    InstallUiLinks();
    AssignSettingsTemplates();
    auto& scenes = rt.scenes();
    RegisterCheatScene(scenes);
    // The HUD's settings corner, on every island.
    scenes.sceneLoaded.Subscribe([](const std::string& name) {
        // Only a name that begins with the prefix counts: "MAP_0" passes, "SHIPPED_MAP_0" does
        // not.
        if (name.rfind("MAP_", 0) != 0) return;
        // The search includes inactive children, so a hidden corner also keeps a second one from
        // being built.
        if (auto* hud = UIPlay::Instance(); hud && !hud->gameObject().GetComponentInChildren<SettingArea>(true))
            SettingArea::Build(&hud->gameObject());
    });
    SettingsServices::Get().OnClickAddGem = [] {
        if (auto* hud = UIPlay::Instance()) hud->OnClickAddGem();
    };
    world::MapObjectLinks::Get().SetUIHolderAlpha = [](float alpha) {
        auto* holder = UIHolder::Instance();
        if (auto* group = holder ? holder->canvasGroup.get() : nullptr) group->alpha = alpha;
    };
    ResourceMissingLinks::Get().FindSource = [](const std::string& id) {
        if (auto* map = world::MapManager::Instance()) map->FindSource(id, true);
    };
    // The energy panel's ad quota of the player's class.
    EnergyPanelLinks::Get().GetAdsQuota = [](const std::string& placement) {
        const data::AdsSettings settings = data::PlayerAdsSettings();
        const data::AdsSetting* setting = settings.GetAdsSetting(placement);
        // A placement without a setting gets the quota of a default AdsSetting.
        return setting ? setting->adsQuota : data::AdsSetting{}.adsQuota;
    };
}

}  // namespace isle::ui
