// What both missing-item popups do alike: the item's icon, the bought items counted as crafted, and the
// gem shop with a short lock against a second tap.
#pragma once
#include <functional>
#include <string>

#include "engine/ref.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "frame/manager_extension.h"
#include "ui/hud/ui_play.h"

namespace isle::ui {

inline constexpr float SHOP_RETRY_SECONDS = 0.5f;

// What the popups call above the UI layer: MapManager.FindSource(id, true) lives with the island,
// CraftingUI.Close with the building panels; unset, nothing happens.
struct ResourceMissingLinks {
    std::function<void(const std::string& id)> FindSource;
    std::function<void()> CraftingUIClose;
    static ResourceMissingLinks& Get() { return engine::Runtime::Current().Get<ResourceMissingLinks>(); }
};

// Asks for `id`'s icon and sets it into `icon` when it arrives (if the image still lives).
void LoadItemIcon(const engine::Ref<engine::Image>& icon, const std::string& id);
// Adds `count` of `id` and counts it as crafting on the island (counter and OnStartCrafting), so quests
// that count crafted items count bought ones too.
void GrantBoughtItem(const std::string& id, int count);

// Opens the gem shop; `popup` refuses buy taps for SHOP_RETRY_SECONDS.
template <class Popup>
void OpenGemShopThenRetry(Popup& popup) {
    popup.hasClick = true;
    if (auto* hud = UIPlay::Instance()) hud->OnClickAddGem();
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(&popup), [self = engine::Ref<Popup>(&popup)] {
        if (self) self->hasClick = false;
    }, SHOP_RETRY_SECONDS);
}

}  // namespace isle::ui
