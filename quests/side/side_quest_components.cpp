#include "quests/side/side_quest_components.h"

#include "engine/runtime.h"
#include "engine/scene.h"
#include "frame/popup/popup_gift_element.h"
#include "quests/side/side_quest_icon.h"
#include "quests/side/side_quest_panel.h"
#include "quests/side/side_quest_parts.h"
#include "quests/side/side_quest_reward_panel.h"

namespace isle::quests {

void RegisterSideQuestComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<SideQuestIcon>("SideQuestIcon");
    ComponentRegistry::Register<SideQuestPanel>("SideQuestPanel");
    ComponentRegistry::Register<SideQuestElement>("SideQuestElement");
    ComponentRegistry::Register<SideQuestRewardButton>("SideQuestRewardButton");
    ComponentRegistry::Register<SideQuestRewardPanel>("SideQuestRewardPanel");
    if (!ComponentRegistry::Has("PopupGiftElement")) ComponentRegistry::Register<frame::PopupGiftElement>("PopupGiftElement");
    using side_parts::Node;
    auto& scenes = engine::Runtime::Current().scenes();
    scenes.RegisterTemplate(SideQuestIcon::PANEL_KEY, SideQuestPanel::TemplateDocument());
    scenes.RegisterTemplate(SideQuestIcon::REWARD_PANEL_KEY, SideQuestRewardPanel::TemplateDocument());
    scenes.RegisterTemplate(SideQuestPanel::TUTORIAL_KEY,
                            Node("SideQuestTut", {}, {Node("Icon", {"Image"}), Node("Figure", {"SkeletonGraphic"}), Node("BtnOk", {"Button"})}));
}

}  // namespace isle::quests
