// The panel that lists what the automatic end of a side quest granted; closing it flies the rewards to
// the HUD (they were granted already).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "frame/popup/popup_gift_element.h"
#include "quests/side/side_quest_rules.h"

namespace isle::quests {

class SideQuestRewardPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::GameObject> normalElementTemplate;
    engine::Ref<engine::GameObject> premiumElementTemplate;
    engine::Ref<engine::GameObject> rewardHolder;
    engine::Ref<engine::ScrollRect> scroll;
    std::string appearClip = "sfx_popup_appear";
    std::string disappearClip = "sfx_popup_disappear";
    engine::Ref<engine::Text> titleText;
    std::vector<engine::Ref<frame::PopupGiftElement>> elements;
    std::function<void()> onClickClose;

    void Show(const std::vector<SideQuestGrant>& rewards, int mapId);
    void OnClickClose();

    void BindParts();
    void Awake() override { BindParts(); }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SideQuestRewardPanel>(); }
};

}  // namespace isle::quests
