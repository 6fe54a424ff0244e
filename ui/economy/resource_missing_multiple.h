// The popup for several missing items: one row each with its own find button, one total gem price.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

// One row: the item's icon and missing amount, and a find button.
class ResourceMissingElement : public engine::Clonable<ResourceMissingElement> {
public:
    engine::Ref<engine::GameObject> btnFind;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textAmount;
    std::function<void()> onClickFind;
    std::string id;

    void Awake() override;
    void Setup(const std::string& itemId, int amount, std::function<void()> onFind);
    void OnClickFind();

private:
    void Bind();
    bool bound_ = false;
};

class ResourceMissingMultiple : public frame::BasePopup<ResourceMissingMultiple> {
public:
    static constexpr int FIND_HINT = 7;  // the passive hint on the first row's find button
    static constexpr const char* TEMPLATE_KEY = "ResourceMissingMultiple";

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> textGem;
    std::string appearClip = "sfx_popup";
    std::vector<engine::Ref<ResourceMissingElement>> elements;
    std::string passiveTutTemplate;  // template key of the hint; none when empty
    engine::Ref<engine::GameObject> passiveTutObject;
    std::function<void()> onClick, onClose;
    bool hasClick = false;
    std::vector<data::CountObject> missingItems;

    void Initialize() override;
    void Init(std::vector<data::CountObject> missing, std::function<void()> onBuy, std::function<void()> onAppear,
              std::function<void()> onClosePopup);
    void OnClickBuy();
    void OnClickClose();
    // The summed gem value of the items, unrounded: Σ GetItemCost(id) × count.
    static float TotalPrice(const std::vector<data::CountObject>& items);
    static bool IsShown();

    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    void Close();
    void SpawnFindHint();
};

}  // namespace isle::ui
