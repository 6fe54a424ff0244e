/*
 * Registers the side-quest component types under string names with the engine's registry, so that
 * templates can refer to them by name.
 */
#include "quests/side/side_quest_components.h"

#include "frame/popup/popup_gift_element.h"
#include "quests/side/side_quest_icon.h"
#include "quests/side/side_quest_panel.h"
#include "quests/side/side_quest_reward_panel.h"

namespace isle::quests {

void RegisterSideQuestComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<SideQuestIcon>("SideQuestIcon");
    ComponentRegistry::Register<SideQuestPanel>("SideQuestPanel");
    ComponentRegistry::Register<SideQuestElement>("SideQuestElement");
    ComponentRegistry::Register<SideQuestRewardButton>("SideQuestRewardButton");
    ComponentRegistry::Register<SideQuestRewardPanel>("SideQuestRewardPanel");
    // PopupGiftElement belongs to the frame layer and may already be registered by another
    // feature, so its name is checked first.
    if (!ComponentRegistry::Has("PopupGiftElement")) ComponentRegistry::Register<frame::PopupGiftElement>("PopupGiftElement");
}

}  // namespace isle::quests
