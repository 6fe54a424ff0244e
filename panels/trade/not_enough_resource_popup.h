// The popup over the order board when Give finds items short: a row per short line with the missing
// amount, one gem price for them all, buy-all (which delivers the order at once) and go-to-source.
#pragma once
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::panels {

class ResourceRequirement : public engine::Component {
public:
    engine::Ref<engine::Text> textQuantity;
    engine::Ref<engine::Image> icon;
    std::string idItem;

    // One short line: the item and the missing amount.
    void Init(const data::CountObject& item);
    void Find();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<ResourceRequirement>(*this); }
};

class NotEnoughResourcePopup : public frame::BasePopup<NotEnoughResourcePopup> {
public:
    engine::Ref<engine::GameObject> popup;
    std::vector<engine::Ref<ResourceRequirement>> requirements;
    std::string appearClip = "popup_appear", disappearClip = "popup_disappear", rewardClip, useGemClip = "use_gem";
    engine::Ref<engine::Text> textGem;

    // Opens for the order's requirement lines (item id and needed amount each).
    void Init(const std::vector<data::CountObject>& orderRequirement);
    void OnClickBuy();
    void Close();
    // The price shown and charged: fixed when the popup opens.
    int price() const { return price_; }

    static NotEnoughResourcePopup* Existing();
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    std::vector<data::CountObject> order_;
    int price_ = 0;
};

}  // namespace isle::panels
