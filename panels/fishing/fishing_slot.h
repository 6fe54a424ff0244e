// A bait slot of the fishing panel and the bait's description bubble.
#pragma once
#include <functional>
#include <string>

#include "engine/tween.h"
#include "engine/ui_widgets.h"

namespace isle::panels {

// FishingUI gives each visible slot its bait and listener through Init; a hidden slot keeps
// whatever it had before.
class FishingSlot : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textAmount;
    engine::Ref<engine::GameObject> readyIcon;
    // The flag asks for the description bubble as well as the selection.
    std::function<void(FishingSlot*, bool activeDetail)> onClick;
    std::string ID;

    void Init(const std::string& id, std::function<void(FishingSlot*, bool)> click);
    void OnClick();
    void AddItem(const std::string& id);
    int Owned() const;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FishingSlot>(*this); }
};

class FishingToolDetails : public engine::Component {
public:
    engine::Ref<engine::Text> nameText, descriptionText;
    std::string ToolId;

    // FishingUI calls this before it checks how many are owned, so a bait the player has run out
    // of can still be read about.
    void Init(FishingSlot& slot);
    void OnClickFind();
    void Reset();
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FishingToolDetails>(*this); }

private:
    engine::Tween autoClose_;
};

}  // namespace isle::panels
