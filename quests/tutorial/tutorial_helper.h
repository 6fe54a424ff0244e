// The actions a tutorial step binds to its events and buttons: pointing hands that loop over their
// positions, camera focus and zoom, and the dialog and HUD switches. Each is a thin call into the
// component that owns the behaviour.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/skeleton_graphic.h"
#include "quests/tutorial/tutorial_action_list.h"
#include "engine/ui_widgets.h"
#include "quests/tutorial/tutorial_followers.h"

namespace isle::objects {
class Character;
}
namespace isle::world {
class OrderSourceObject;
}

namespace isle::quests {

struct TutorialHand {
    engine::Ref<engine::GameObject> handGO;  // carries the hand's skeletal animation
    std::vector<engine::Ref<engine::GameObject>> positionHolders;
};

class TutorialHelper : public engine::Component {
public:
    static constexpr float PRESS_SECONDS = 0.833f;
    static constexpr float THROW_SECONDS = 1.5f;
    static constexpr float HAND_SPEED = 700;
    static constexpr float PANEL_DELAY = 0.5f;
    static constexpr const char* FIRST_FARM = "b_0_1";

    std::vector<TutorialHand> tutorialHands;
    engine::Vec2 cameraFocusOffset;
    float cameraMoveDuration = 0.5f;
    // The actions the step's document names for its appearance and its end.
    TutorialActionList onTutorialElementAppear;
    TutorialActionList onTutorialElementDisappear;
    std::vector<engine::Ref<engine::GameObject>> contents;

    void ReadFields(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- camera ----
    void FocusCamera(const std::string& id);
    void FocusFarmByIndex(int index);
    void FocusCamera(engine::GameObject* object);
    void ZoomCamera(float size);
    void FocusCamera(const Vector3Holder* holder);
    void SetCameraPos(const Vector3Holder* holder);
    // The holder forms by the position itself, as a step document gives it.
    void FocusCameraAt(engine::Vec3 position);
    void SetCameraPosAt(engine::Vec3 position);

    // ---- dialog and HUD ----
    void SetDialogActive(bool isActive);
    void ShowDialog(const std::string& dialogId);
    void SetCompleteDialog(const std::string& dialogId);
    void SetUIActive(bool isActive);
    void ShowUI();
    void ClickOutside();
    void BlockScreen(bool block);

    // ---- taps made for the player ----
    // A first visit of the whale starts the original player's visit allowance before the tap.
    void ClickWhale();
    static constexpr int WHALE_FIRST_VISITS = 5;
    void ClickMineral(const Vector2IntHolder* holder);
    void ClickMineralAt(engine::Vec2Int cell);
    void ClickBuilding(const std::string& buildingId);
    void ClickDecoration(const std::string& decorationId);
    // The workshop tutorial needs 8 "m_10" in hand when its building is tapped.
    static void TopUpForBuilding(const std::string& buildingId);
    static constexpr const char* WORKSHOP = "b_2";
    static constexpr const char* WORKSHOP_ITEM = "m_10";
    static constexpr int WORKSHOP_ITEM_COUNT = 8;

    // ---- crafted tools and island change ----
    void CompleteToolCraft(const std::string& id);
    void ReduceToolTimeRemain(const std::string& id);
    void GoToMap(int mapId);

    // ======== the step actions of tutorial_actions.cpp ========

    // The island's characters and, at the same index, the cells they walk to.
    std::vector<engine::Ref<objects::Character>> characters;
    std::vector<engine::Vec2Int> characterTargetPositions;

    // ---- characters ----
    void MoveCharacter(bool forceWalk);
    void MoveCharacterAndShơDialogID(const std::string& dialogId);
    void MoveCharacterWithDialog(bool showDialog);
    void SetPositionCharacter();

    // ---- pointers onto buttons (contents[0] unless an index is given) ----
    static constexpr float FREE_ENERGY_POINTER_DROP = 170;
    static constexpr float COOKING_POINTER_DROP = 45;
    void SetContentToFreeEnergyPos();
    void SetContentToQuest();
    void SetContentToMapPos(int idMap);
    void SetContentToFishingPos(int index);
    void SetContentToHookPos();
    void SetContentToProgressFishing();
    void SetContentToGoldenPassPos();
    void SetContentToCookingPos(int index);

    // ---- more taps on map objects ----
    static constexpr const char* FIRST_ANIMAL = "a_01";
    static constexpr const char* FIRST_ORDER_SOURCE = "os_1";
    void ActivateMineral(const Vector2IntHolder* holder);
    void ActivateMineralAt(engine::Vec2Int cell);
    void OnClickUseFertilizer(int index);
    void OnClickFeedAnimal();
    void OnClickCollectEgg();
    void OnClickUseProtein();
    void AppearOrderSource(world::OrderSourceObject* orderSourceObject);
    void ReduceEnergyTime(const std::string& buildingId);

    // ---- panel buttons pressed for the player ----
    static constexpr int UPGRADE_ROWS = 3;
    static constexpr const char* COOKING_ENERGY = "ss_000";
    static constexpr int EVENT_PASS_TAB = 2;
    void OnClickAddEnergy();
    void OnClickMapPopup();
    void OnClickFreeEnergy();
    void OnClickQuest();
    void OnClickVisitRandom();
    void OnClickBuildingIcon();
    void OnClickAnimalIcon();
    void ClickBuildHouse(const std::string& id);
    void OnClickSpawnBuilding(const std::string& id);
    void OnClickSpawnAnimal(const std::string& id);
    void OnClickYesMoveOBject();
    void ClickUpgrade(int index);
    void ClickUpgradeDecoration(int index);
    void ClickSelectBait();
    void ClickFishing();
    void ClickStartFishing();
    void ClickStartFishingTut();
    void OnCompleteFishingTut();
    void OnClickTradeBoat();
    void OnClickOrderTradeBoat(int index);
    void OnClickCompleteOrderTradeBoat();
    void OnClickSendTradeBoat();
    void OnClickCompleteOrder();
    void OnClickCompleteTool();
    void OnClickCompleteSalvage();
    void OnClickCooking(int index);
    void OnClickEventPass();
    void OnClickBuyPackEventPass();

    // ---- crafted tools ----
    void CollectTool(const std::string& buildingId);

private:
    void Run(const TutorialActionList& actions);
    engine::Task MoveHandTask(size_t hand);
    void FocusOn(engine::GameObject* object);
    // Walks every character to its cell; only the first is given `onArrive`.
    void WalkCharacters(bool forceWalk, std::function<void()> onArrive);
    void PlaceContent(size_t index, std::optional<engine::Vec3> at);
};

}  // namespace isle::quests
