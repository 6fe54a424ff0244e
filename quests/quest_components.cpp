/*
 * Connects the quest code to the rest of the game in three separate steps. One binds the component
 * classes to names, one fills the hooks through which the crate objects and the cheats reach the
 * quest list, and one builds the list's object tree in code. The hooks and the tree meet only in
 * QuestPanel::Instance(), so the hooks can be installed before a list exists.
 */
#include "quests/quest_components.h"

#include "engine/scene.h"
#include "objects/objects_links.h"
#include "quests/daily_quest_button.h"
#include "quests/daily_quest_panel.h"
#include "quests/quest_panel.h"
#include "quests/quest_zone.h"
#include "quests/side/side_quest_components.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/tutorial/cloud_disappear.h"
#include "quests/tutorial/tutorial_camera_assign.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_elements.h"
#include "quests/tutorial/tutorial_helper.h"
#include "quests/tutorial/tutorial_followers.h"
#include "quests/tutorial/tutorial_obstacle.h"
#include "ui/dev/cheat_services.h"

namespace isle::quests {

// Each string here repeats its class name, but the two are independent: renaming a class does not
// change the name it is registered under. The side quests add their own components through
// RegisterSideQuestComponents.
void RegisterQuestComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<QuestPanel>("QuestPanel");
    ComponentRegistry::Register<QuestZoneAutoComplete>("QuestZoneAutoComplete");
    ComponentRegistry::Register<QuestZoneComplete>("QuestZoneComplete");
    ComponentRegistry::Register<DailyQuestButton>("DailyQuestButton");
    RegisterSideQuestComponents();
    ComponentRegistry::Register<TutorialController>("TutorialController");
    ComponentRegistry::Register<ClickTutorialElement>("ClickTutorialElement");
    ComponentRegistry::Register<EventTutorialElement>("EventTutorialElement");
    ComponentRegistry::Register<DelayTutorialElement>("DelayTutorialElement");
    ComponentRegistry::Register<DelayEventTutorialElement>("DelayEventTutorialElement");
    ComponentRegistry::Register<TutorialHelper>("TutorialHelper");
    ComponentRegistry::Register<DialogController>("DialogController");
    ComponentRegistry::Register<CloudDisappear>("CloudDisappear");
    ComponentRegistry::Register<TutorialCameraAssign>("TutorialCameraAssign");
    ComponentRegistry::Register<TutorialObstacle>("TutorialObstacle");
    ComponentRegistry::Register<PassiveTutorialObject>("PassiveTutorialObject");
    ComponentRegistry::Register<CloudBlockTouch>("CloudBlockTouch");
    ComponentRegistry::Register<FollowCameraTut>("FollowCameraTut");
    ComponentRegistry::Register<FollowObjectTut>("FollowObjectTut");
    ComponentRegistry::Register<FollowPositionTut>("FollowPositionTut");
    ComponentRegistry::Register<Vector3Holder>("Vector3Holder");
    ComponentRegistry::Register<Vector2IntHolder>("Vector2IntHolder");
}

void InstallQuestSeams() {
    // The board's popup in its standard shape until the HUD assigns its own.
    auto& popups = frame::PopupRegistry::Get().templates;
    // The check keeps a template that is already registered, so running this after the HUD has
    // assigned its own does not put the standard one back.
    if (!popups.count(typeid(DailyQuestPanel))) DailyQuestPanel::AssignPrefab(DailyQuestPanel::BuildTemplate);
    // The quest crate's calls into the quest list.
    auto& objects = objects::ObjectsLinks::Get();
    objects.QuestPanelSpawnAllQuestIcons = [](bool atStart) {
        // The panel is looked up on every call, not captured, so a rebuilt list is found as well.
        // With no panel the request is dropped, not kept for later.
        if (auto* panel = QuestPanel::Instance()) panel->SpawnAllQuestIcons(atStart);
    };
    objects.QuestPanelForceCompleteQuest = [](const std::string& id) {
        if (auto* panel = QuestPanel::Instance()) panel->ForceCompleteQuest(id);
    };
    auto& cheats = ui::CheatServices::Get();
    cheats.RecycleAllElements = [] {
        if (auto* panel = QuestPanel::Instance()) panel->RecycleAllElements();
    };
    cheats.SpawnAllQuestIcons = [](bool atStart) {
        if (auto* panel = QuestPanel::Instance()) panel->SpawnAllQuestIcons(atStart);
    };
}

engine::GameObject* BuildQuestList(engine::Scene& scene) {
    auto* list = scene.CreateRoot("QuestList");
    list->SetActive(false);  // every part in place before the list wakes
    // Its own canvas under the HUD's and the popups': the column of entries stands at the screen's left
    // edge beside the HUD's side buttons, below its top bar, on every screen.
    list->AddComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
    list->AddComponent<engine::Canvas>()->sortingOrder = -1;
    list->AddComponent<engine::CanvasScaler>();
    list->AddComponent<engine::CanvasGroup>();
    auto* area = engine::GameObject::Create("QuestArea", list);
    auto* areaRect = area->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with a zero sizeDelta stretch the area over the whole list,
    // whatever size the canvas takes.
    areaRect->anchorMin = {0, 0};
    areaRect->anchorMax = {1, 1};
    areaRect->sizeDelta = {0, 0};
    auto* holder = engine::GameObject::Create("Holder", area);
    auto* holderRect = holder->AddComponent<engine::RectTransform>();
    // Anchors and pivot all sit at the top left, so the position below is the offset of the
    // holder's own top left corner: 150 units right and 160 down. With a height of 760 its lower
    // edge lies 920 units below the top.
    holderRect->anchorMin = holderRect->anchorMax = {0, 1};
    holderRect->pivot = {0, 1};
    holderRect->sizeDelta = {QuestElement::SIDE, 760};
    holderRect->SetAnchoredPosition({150, -160});
    holder->AddComponent<engine::VerticalLayoutGroup>()->spacing = 16;
    auto* hand = engine::GameObject::Create("Hand", list);
    hand->AddComponent<engine::RectTransform>()->sizeDelta = {80, 80};
    auto* handImage = hand->AddComponent<engine::Image>();
    handImage->sprite = engine::Sprite{"UI/Quest/Hand", {}};
    // The hand is drawn over the entries as a later sibling, so it must let presses through to
    // them.
    handImage->raycastTarget = false;
    hand->SetActive(false);
    // The clip is set while the list is still inactive, so the panel already has it when
    // SetActive(true) wakes it.
    list->AddComponent<QuestPanel>()->finishQuestClip = "sfx_quest_complete";
    list->SetActive(true);
    return list;
}

}  // namespace isle::quests
