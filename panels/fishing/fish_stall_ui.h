// The fish stall: sells caught fish for energy (one at a time, by holding, or all at once) and shows the
// fish collection pages of the current island.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/task.h"
#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"
#include "ui/storage/inventory_ui_group.h"

namespace isle::panels {

class InfoFishStall;
class InfoFishCollection;

class FishStallElement : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textAmount, textLevel;
    engine::Ref<InfoFishStall> info;
    std::string Id;

    void Init(const std::string& id);
    void UpdateQuantity();
    // Hides the row but leaves it in whatever list holds it, so code that walks a list of rows
    // must check activeSelf before treating one as still for sale.
    void Remove() { gameObject().SetActive(false); }
    void ShowInfo();
    static FishStallElement* Build(engine::GameObject* parent, const std::string& name);
};

// Energy a fish pays; 0 for an id that is not a fish.
int FishEnergy(const std::string& id);

class InfoFishStall : public engine::Component {
public:
    engine::Ref<engine::Text> nameText, textEnergy, textQuality;
    std::string grayMat = "gray";
    engine::Ref<engine::GameObject> popup, buttonFind, exchangePanel;
    engine::Ref<engine::Image> buttonMinus, buttonPlus;
    engine::Ref<engine::Button> buttonSell;
    std::string sellClip = "sell_fish";
    std::string id;
    std::function<void()> onClose;
    engine::Ref<FishStallElement> currentElement;
    float touchTime = 0;
    int energy = 0;
    // The number of fish chosen for the next sale, not a grade. It starts at 1 and goes back to 1
    // after a sale.
    int quality = 1;

    void Init(FishStallElement& row, float x, float y, bool isSell);
    // Stops at the owned count: with 5 fish owned, five calls from 1 end at 5, not 6.
    void AddQuality();
    void SubtractQuality();
    void OnClickSell();
    // Starts a press on the sale button; FishSellPress calls this, then OnExitExchange or
    // OnReleaseExchange as the pointer leaves or lifts. A press let go before the hold has sold
    // anything makes its one sale on release, while a release after a hold sells nothing more.
    void OnTouchExchange();
    void OnExitExchange();
    void OnReleaseExchange();
    void Find();
    void Close();
    void Update() override;

private:
    void UpdateText();
    void Tint(float grey);
    // The timed part of a press: the chosen quantity goes at 0.8 s, then one fish every 0.1 s.
    // With 10 owned and 3 chosen, the count runs 10, 7, 6, 5.
    engine::Task OnHoldExchange();
    engine::TaskId holdTask_ = 0;
    engine::TaskId closeTask_ = 0;
};

// The sale button's press: a tap sells the chosen quantity, a hold goes on selling.
class FishSellPress : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerExitHandler {
public:
    engine::Ref<InfoFishStall> info;
    void OnPointerDown(const engine::PointerEventData&) override {
        if (auto* i = info.get()) i->OnTouchExchange();
    }
    void OnPointerUp(const engine::PointerEventData&) override {
        if (auto* i = info.get()) i->OnReleaseExchange();
    }
    void OnPointerExit(const engine::PointerEventData&) override {
        if (auto* i = info.get()) i->OnExitExchange();
    }
    // Copies the concrete type, info included. A class derived from this one needs its own Clone,
    // or its copies would be cut down to a plain FishSellPress.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FishSellPress>(*this); }
};

class PopupSellAllFish : public engine::Component {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> textEnergy;
    int energy = 0;
    std::vector<engine::Ref<FishStallElement>> elements;
    std::function<void()> completeAction;

    void Show(const std::vector<engine::Ref<FishStallElement>>& rows, std::function<void()> onComplete);
    void OnClickSellAll();
    void OnClickClosePopupSellAll();
};

class TabSellFishStall : public engine::Component {
public:
    engine::Ref<engine::GameObject> elementHolder;
    std::vector<engine::Ref<FishStallElement>> elements;
    engine::Ref<PopupSellAllFish> popupSellAll;
    engine::Ref<engine::GameObject> btnSellAll;
    engine::Ref<InfoFishStall> info;

    // Runs at each enable rather than once at creation, so fish gained while the stall was closed
    // are listed when it opens again.
    void OnEnable() override { SpawnItems(); }
    void SpawnItems();
    void OnClickPopupSellAll();
};

// Owned fish by unlock level, ascending, table order within a level.
std::vector<std::string> GetSortedDataByUnlockLevel();

class FishStallUI : public frame::BasePopup<FishStallUI> {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<InfoFishStall> infoFishStall;
    engine::Ref<InfoFishCollection> infoFishCollection;
    // Ordered as Tab's index expects: 0 is the sale, 1 the collection. Reordering the groups
    // changes what Tab(0) and Tab(1) show.
    std::vector<ui::InventoryUIGroup> inventoryUIGroups;
    std::string appearClip = "popup_appear";

    void Show();
    void Tab(int index);
    void Close();
    void Initialize() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void HideBubbles();
};

}  // namespace isle::panels
