// The build shop: five tabs of rows (buildings and plots, animals, trees, decorations, storage); away from
// the home island only the tree tab. Rows are made at a tab's first showing and refreshed at each.
//
// Index: cards · rows · tabs · panel
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "engine/task.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "panels/construction/noti_controller.h"
#include "world/tile_map_extension.h"

namespace isle::panels {

// ---- cards ----
// A card of the shop's list, alike on every tab: its plate is the press; the picture over the name, the
// count and the price beside its currency's icon; the cover a card wears while it cannot be bought, with
// the level it waits for on it; the badge of a new one.
struct ShopCardParts {
    static constexpr engine::Vec2 SIZE{200, 320};
    engine::GameObject* card = nullptr;
    engine::Button* button = nullptr;
    engine::Image* icon = nullptr;
    engine::Image* priceIcon = nullptr;  // null on a card without a price
    engine::Text *name = nullptr, *quantity = nullptr, *required = nullptr, *price = nullptr;
    engine::GameObject *lock = nullptr, *unlocked = nullptr, *badge = nullptr;
};
// `coinPrice`: the price is in coins, whose picture the card shows itself; `priced`: it has a price.
ShopCardParts BuildShopCard(engine::GameObject* parent, const std::string& name, bool priced = true, bool coinPrice = false);

// ---- rows ----
// Shared by the rows: the cascade's appear step (wait, then until the icon has arrived, then scale in).
class ShopRow : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Image> priceIcon;  // waited for too, when the row has one
    void Appear(float delay);

private:
    engine::Task AppearRoutine(float delay);
};

class HouseElement : public ShopRow, public frame::IMessageHandle {
public:
    static constexpr const char* FARM_PLOT = "b_0_1";
    engine::Ref<engine::Text> nameText, required, textPrice;
    engine::Ref<engine::GameObject> lockObj, bgUnlock, newNoti;
    engine::Ref<engine::Button> button;
    std::string Id;

    void InitData(const data::BuildingData& buildingData);
    void Init(float& delay);
    static bool AreAllQuestsCompleted(const std::vector<std::string>& questIds);
    // Buys the row's building: the coin shop when short, else placement with the price on confirm.
    void OnClick();
    // Places the row's building; `onConfirm` is the price step (none: free, as the tutorial places).
    void SpawnBuilding(std::function<void()> onConfirm = {});
    // Offers a farm plot for placement near `preferSpawnPos`, else near the screen centre.
    static void SpawnFarm(std::optional<world::Cell> preferSpawnPos, std::function<void()> onConfirm = {});
    // The plot row's chain: a plot placed while below the plot limit offers the next beside it.
    void Handle(const frame::Message& message) override;
    void OnDestroy() override;
    bool IsUnlocked() const { return Shown(bgUnlock); }
    static HouseElement* Build(engine::GameObject* parent);

private:
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    bool subscribed_ = false;
};

class StorageElement : public ShopRow {
public:
    engine::Ref<engine::Text> textName, textQuantity;
    std::string id, currentID;

    void InitData(const std::string& objectId, int quantity, const std::vector<std::string>& currentIDs, float delay);
    // Places the stored instance again at its saved level; it leaves storage on the bar's confirm.
    void OnClick();
    static StorageElement* Build(engine::GameObject* parent);
};

// ---- tabs ----
class TabBuilding : public engine::Component {
public:
    engine::Ref<engine::GameObject> elementHolder, handTut;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<std::pair<std::string, engine::Ref<HouseElement>>> elements;  // in row order
    std::vector<std::string> spawnIds;

    void OnEnable() override;
    void OnDisable() override;
    void ShowHandAtBuilding(const std::string& id);
    void ScrollToElement(HouseElement* row);
    static bool HasBuildingOnMap(const std::string& id);
    HouseElement* Row(const std::string& id) const;

private:
    void SpawnRows();
    bool spawned_ = false;
};

class TabStorage : public engine::Component {
public:
    engine::Ref<engine::GameObject> elementHolder, textEmpty;
    std::vector<engine::Ref<StorageElement>> elements;

    void OnEnable() override;
};

// ---- panel ----
class BuildingUI : public frame::BasePopup<BuildingUI>, public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler {
public:
    struct BuildingUIGroup {
        engine::Ref<engine::GameObject> tab, icon, layoutTab, header, noti;
    };

    engine::Ref<engine::GameObject> all, panelInfo;
    std::vector<BuildingUIGroup> uiGroups;
    engine::Ref<engine::Text> textGem, textCoin;
    std::string appearClip = "popup_appear", dissappearClip = "popup_disappear";
    std::vector<engine::Ref<engine::GameObject>> handsTut;

    void Initialize() override;
    void Show(int tab);
    void Tab(int index);
    static void TabStatic(int index);
    void Close(bool isShowUI);
    static void CloseStatic();
    static void EnableEnergyButton();
    static BuildingUI* Existing();
    bool IsOpen() const { return gameObject().activeSelf(); }
    template <class T>
    T* TabOf(int index) const {
        auto* go = index >= 0 && static_cast<size_t>(index) < uiGroups.size() ? uiGroups[index].tab.get() : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }

    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

};

}  // namespace isle::panels
