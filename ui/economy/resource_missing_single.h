// The popup for one missing item: buy the missing amount with gems, or go and find the item.
#pragma once
#include <functional>
#include <string>

#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"
#include "ui/economy/missing_item_purchase.h"

namespace isle::ui {

class ResourceMissingSingle : public frame::BasePopup<ResourceMissingSingle> {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> textTitle, textDescription, textAmount, textPrice;
    engine::Ref<engine::Image> icon;
    std::string id;
    int amount = 0;
    bool hasClick = false;
    std::function<void()> onClick;

    void Show(const std::string& itemId, int missing, std::function<void()> onBuy);
    // The gems `amount` of `id` costs now: ceil(gem value × amount); 0 for an item with no gem value.
    static int Price(const std::string& id, int amount);
    void OnClickBuy();
    void OnClickFind();
    void OnClickClose();

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace isle::ui
