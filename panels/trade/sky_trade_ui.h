// The sky trader: fixed item bundles sold for energy at eight times their gem value, bought again at will.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/config/config_quest_data.h"
#include "engine/animator.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::panels {

// One bundle on offer, with its picture, quantity, highlight and purchase look. It holds no
// purchase logic: a tap is passed to onClick, and the panel decides what follows.
class SkyTradeItem : public engine::Component {
public:
    engine::Ref<engine::Text> textQuantity;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> popup, highlight, iconTime;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // Set by Init and called by View with this tile; may be empty, in which case a tap only lights
    // and shakes the tile.
    std::function<void(SkyTradeItem*)> onClick;
    // Gates View alone. The panel can still select the tile in code while this is false.
    bool canClick = true;
    data::SkyTraderItemData itemData;
    // True from the start of a sway until its last step, so sways do not overlap.
    bool isSwaying = false;

    const std::string& ItemId() const { return itemData.id; }
    int Quantity() const { return itemData.quantity; }
    int Price() const;

    void Init(const data::SkyTraderItemData& offer, std::function<void(SkyTradeItem*)> click);
    void View();
    void ShowHighlight() { SetHighlight(true); }
    void HideHighlight() { SetHighlight(false); }
    // The tile being bought stays lit; the others dim and refuse taps until the purchase ends.
    void ShowOnOrderTime() { SetBuying(1, true, true); }
    void HideOnOrderTime() { SetBuying(0.4f, false, false); }
    void OnRefresh() { SetBuying(1, false, true); }

    static SkyTradeItem* Build(engine::GameObject* parent, const std::string& name);

private:
    void SetHighlight(bool on);
    void SetBuying(float alpha, bool clock, bool clickable);
    void ShakeOnClick();
};

// Owns the flow from selection through the timed fill to the exchange of energy for items. The
// tiles report taps to it, and it sets their highlight and dimming in return.
class SkyTradeUI : public frame::BasePopup<SkyTradeUI>, public frame::IMessageHandle {
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Image> iconItem;
    engine::Ref<engine::Text> textPrice, textQuantity, textInStock;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> collectButton;
    // Kept between openings and indexed like the offers in the config.
    std::vector<engine::Ref<SkyTradeItem>> skyTradeItems;
    engine::Ref<engine::Image> fillImage;
    // True while a fill runs; a press on the buy button does nothing then.
    bool isCollecting = false;
    // The bundle that the price, the stock line and the purchase all refer to.
    engine::Ref<SkyTradeItem> selectedItem;

    void Show();
    void OnSelectItem(SkyTradeItem* tile);
    void OnClickCollect();
    void UpdateInfo();
    void Close();
    void Handle(const frame::Message& m) override;
    void OnDisable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void CompletePurchase();
    // Tracks whether the panel listens for data changes, so that subscribing and unsubscribing
    // stay paired.
    bool subscribed_ = false;
};

}  // namespace isle::panels
