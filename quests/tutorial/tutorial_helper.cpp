/*
 * Runs the action lists of a tutorial step as its object is enabled and disabled, and implements
 * many of the actions those lists can name. Enabling runs the appearance list and then starts one
 * looping coroutine per pointing hand. Disabling stops the hand tweens and releases the touch
 * block that camera focusing took, before the closing list runs. Camera, map, dialog and HUD work
 * goes to singletons looked up at each call, and a missing one makes the call do nothing. Delayed
 * work sits in coroutines that hold their arguments by value.
 */
#include "quests/tutorial/tutorial_helper.h"

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tool.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "quests/island_travel.h"
#include "quests/quest_links.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/touch_input_gate.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "quests/tutorial/tutorial_services.h"
#include "quests/dialog/dialog_controller.h"
#include "quests/tutorial/tutorial_controller.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/ui_holder.h"
#include "world/camera_controller.h"
#include "world/map/map_manager.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/decoration.h"
#include "world/map_objects/farm.h"

namespace isle::quests {
namespace {
constexpr const char* CLS = "TutorialHelper";

// rfind with start 0 can match only at the beginning: "a_01" passes for "a_", "ba_1" does not.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A hand may be a UI graphic or a scene animation; the graphic wins, and null comes back when it
// has neither, so callers test the result.
engine::SkeletonState* Skeleton(engine::GameObject& hand) {
    if (auto* g = hand.GetComponent<engine::SkeletonGraphic>()) return g;
    return hand.GetComponent<engine::SkeletonAnimation>();
}
}  // namespace

void TutorialHelper::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "cameraFocusOffset", cameraFocusOffset);
    engine::ReadField(fields, "cameraMoveDuration", cameraMoveDuration);
    ReadTutorialActions(fields, "onTutorialElementAppear", onTutorialElementAppear);
    ReadTutorialActions(fields, "onTutorialElementDisappear", onTutorialElementDisappear);
}

// Takes a weak hold on this helper, because an action can destroy the object whose list is being
// walked.
void TutorialHelper::Run(const TutorialActionList& actions) {
    engine::Ref<TutorialHelper> self(this);
    // An action may end the step (a dialog, a travel); the rest of the list then has nothing to act on.
    for (const auto& action : actions) {
        // Must come before action is read: the list is a member of the helper and goes away with
        // it.
        if (!self) return;
        RunTutorialAction(*this, action);
    }
}

void TutorialHelper::OnEnable() {
    Run(onTutorialElementAppear);
    for (size_t i = 0; i < tutorialHands.size(); ++i) StartCoroutine(MoveHandTask(i));
}

void TutorialHelper::OnDisable() {
    for (auto& hand : tutorialHands)
        if (hand.handGO) engine::Tweens::Kill(hand.handGO.get());
    // The blocker is keyed by this game object, the same key FocusOn and FocusCameraAt add it
    // under.
    engine::TouchInputGate::Current().RemoveBlocker(&gameObject());
    Run(onTutorialElementDisappear);
}

// ---- hands ---------------------------------------------------------------------------------------

engine::Task TutorialHelper::MoveHandTask(size_t index) {
    // The Ref is tested again after each wait, since the hand can be destroyed while the coroutine
    // sleeps.
    engine::Ref<engine::GameObject> hand = tutorialHands[index].handGO;
    if (!hand) co_return;
    hand->SetActive(false);
    co_await engine::NextFrame{};
    if (!hand) co_return;
    hand->SetActive(true);
    // A copy, so later changes to the helper's list do not disturb the indices of a running loop.
    const auto positions = tutorialHands[index].positionHolders;
    // One move needs a start and an end; with fewer than two the hand stays visible but still.
    if (positions.size() < 2) {
        engine::Log::Error(CLS, "positionHolders phải có ít nhất 2 vị trí.");
        co_return;
    }
    const auto play = [&](const char* name, bool loop) {
        if (auto* s = Skeleton(*hand)) s->SetAnimation(0, name, loop);
    };
    // One round snaps the hand to the first holder, presses there, glides through the rest and
    // throws at the last. Three holders give one press, two glides and one throw.
    while (hand) {
        for (size_t i = 0; i + 1 < positions.size(); ++i) {
            // A holder destroyed in the meantime ends this hand's loop for good.
            if (!positions[i] || !positions[i + 1]) co_return;
            hand->transform().SetPosition(positions[i]->transform().position());
            if (i == 0) {
                play("press", false);
                co_await engine::WaitSeconds{PRESS_SECONDS};
                if (!hand) co_return;
            }
            // Queued on the same track instead of set, so that idle follows the press and does not
            // cut it off.
            if (auto* s = Skeleton(*hand)) s->AddAnimation(0, "idle", true, 0);
            const engine::Vec3 to = positions[i + 1]->transform().position();
            const engine::Vec3 from = hand->transform().position();
            const float dx = to.x - from.x, dy = to.y - from.y;
            // Constant speed over x and y, depth ignored: from (0, 0) to (300, 400) is 500 units,
            // and 500 / 700 is about 0.71 seconds.
            const float seconds = std::sqrt(dx * dx + dy * dy) / HAND_SPEED;
            engine::Tweens::Move(*hand, to, seconds).SetEase(engine::Ease::Linear);
            // The coroutine does not wait on the tween itself, so this wait has to match its
            // duration.
            co_await engine::WaitSeconds{seconds};
            if (!hand) co_return;
        }
        play("throw", false);
        co_await engine::WaitSeconds{THROW_SECONDS};
    }
}

// ---- camera --------------------------------------------------------------------------------------

void TutorialHelper::FocusOn(engine::GameObject* object) {
    auto* camera = world::CameraController::Instance();
    if (!object || !camera) return;
    engine::TouchInputGate::Current().AddBlocker(&gameObject());
    camera->MoveTo(object, engine::Vec3{cameraFocusOffset.x, cameraFocusOffset.y, 0}, cameraMoveDuration);
}

// The id's prefix picks the kind of map object. An id of a known kind that is not on the map
// leaves target null, which FocusOn ignores; an unknown prefix is logged.
void TutorialHelper::FocusCamera(const std::string& id) {
    auto* map = world::MapManager::Instance();
    engine::GameObject* target = nullptr;
    if (StartsWith(id, "a_")) {
        // Several animals can share an id; the first in the list is used.
        if (map)
            if (auto all = map->GetAllAnimalById(id); !all.empty()) target = &all.front()->gameObject();
    } else if (id == FIRST_FARM) {
        if (map)
            if (auto* farm = map->GetFarmByIndex(0)) target = &farm->gameObject();
    } else if (StartsWith(id, "b_")) {
        if (map)
            if (auto* b = map->GetBuildingById(id)) target = &b->gameObject();
    } else if (StartsWith(id, "d_")) {
        if (map)
            if (auto* d = map->GetDecorationByCurrentId(id)) target = &d->gameObject();
    } else {
        engine::Log::Error(CLS, "TutorialHelper is trying to focus on " + id + ", which is not quite right.");
        return;
    }
    FocusOn(target);
}

void TutorialHelper::FocusFarmByIndex(int index) {
    auto* map = world::MapManager::Instance();
    auto* farm = map ? map->GetFarmByIndex(index) : nullptr;
    if (farm) FocusOn(&farm->gameObject());
}

void TutorialHelper::FocusCamera(engine::GameObject* object) { FocusOn(object); }

void TutorialHelper::FocusCamera(const Vector3Holder* holder) {
    if (holder) FocusCameraAt(holder->vector);
}

// Goes to the exact position: cameraFocusOffset applies to objects only.
void TutorialHelper::FocusCameraAt(engine::Vec3 position) {
    auto* camera = world::CameraController::Instance();
    if (!camera) return;
    engine::TouchInputGate::Current().AddBlocker(&gameObject());
    camera->MoveTo(position, cameraMoveDuration);
}

void TutorialHelper::SetCameraPos(const Vector3Holder* holder) {
    if (holder) SetCameraPosAt(holder->vector);
}

void TutorialHelper::SetCameraPosAt(engine::Vec3 position) {
    // The position is a parameter and not a capture, because the lambda object is gone after this
    // statement while the coroutine keeps its parameters.
    StartCoroutine([](engine::Vec3 at) -> engine::Task {
        co_await engine::NextFrame{};
        // Zero duration makes this a jump, and unlike the focus calls it takes no touch block.
        if (auto* camera = world::CameraController::Instance()) camera->MoveTo(at, 0);
    }(position));
}

void TutorialHelper::ZoomCamera(float size) {
    if (auto* camera = world::CameraController::Instance()) camera->Zoom(size, cameraMoveDuration);
}

// ---- dialog and HUD ------------------------------------------------------------------------------

void TutorialHelper::SetDialogActive(bool isActive) {
    auto* dialog = DialogController::Instance();
    if (!dialog || dialog->CurrentDialogId.empty()) return;
    dialog->SetCinematicUI(isActive);
    struct Later {
        static engine::Task Run(engine::Ref<DialogController> d, bool on) {
            co_await engine::WaitSeconds{PANEL_DELAY};
            if (!d || !d->popup) co_return;
            if (!on) {
                if (d->popup->activeSelf()) d->popup->SetActive(false);
                co_return;
            }
            // Checked again because the dialog may have ended, or its panel been shown, during the
            // delay.
            if (d->popup->activeSelf() || d->CurrentDialogId.empty()) co_return;
            d->popup->SetActive(true);
            const auto& lines = d->GetDialogsData();
            const int index = d->GetCurrentDialogIndex();
            // Bounds are tested first, so an index outside the current lines shows the panel
            // without reactivating a character.
            if (index >= 0 && size_t(index) < lines.size()) d->ReactivateCharacter(lines[size_t(index)].characterId);
        }
    };
    // On the dialog, not on this helper: a tutorial that ends with this step would stop it, and the dialog
    // it hid would never come back.
    dialog->StartCoroutine(Later::Run(engine::Ref<DialogController>(dialog), isActive));
}

void TutorialHelper::ShowDialog(const std::string& dialogId) {
    if (auto* dialog = DialogController::Instance()) dialog->Show(dialogId);
}

void TutorialHelper::SetCompleteDialog(const std::string& dialogId) {
    data::DataWrapperTutorialDialog::CompleteDialog(dialogId);
}

void TutorialHelper::SetUIActive(bool isActive) {
    if (auto* holder = ui::UIHolder::Instance()) holder->SetUIActive(isActive);
}

void TutorialHelper::ShowUI() {
    if (auto* hud = ui::UIPlay::Instance()) hud->Show();
}

void TutorialHelper::ClickOutside() {
    auto& links = data::DataLinks::Get();
    if (links.NotifyShow) links.NotifyShow(frame::GameUtils::GetTranslateText("Finish tutorial first"));
}

void TutorialHelper::BlockScreen(bool block) {
    if (auto* controller = TutorialController::Instance()) controller->BlockScreen(block);
}

// ---- taps made for the player ------------------------------------------------------------------

void TutorialHelper::ClickWhale() {
    using frame::PlayerPrefController;
    // A negative count means the allowance has not been started. A count of 0 is left alone, so
    // used-up visits are not refilled here.
    if (PlayerPrefController::OriginalUserWhaleVisitCount() < 0) {
        PlayerPrefController::SetOriginalUserWhaleVisitCount(WHALE_FIRST_VISITS);
        // Day number since the Unix epoch: 172800 seconds / 86400 is day 2. A day already stored
        // is kept.
        if (PlayerPrefController::OriginalUserWhaleLastResetDay() == 0)
            PlayerPrefController::SetOriginalUserWhaleLastResetDay(
                static_cast<int>(frame::TimeManager::UnixTimeNow() / 86400));
        engine::Runtime::Current().prefs().Save();
    }
    TutorialServices::Call(TutorialServices::Get().OnWhaleClicked);
}

namespace {
// A null object, or one without a touchable component, is ignored.
void Tap(engine::GameObject* go) {
    if (auto* touchable = go ? go->GetComponent<world::ITouchableGridObject>() : nullptr) touchable->OnClick();
}
}  // namespace

void TutorialHelper::ClickMineral(const Vector2IntHolder* holder) {
    if (holder) ClickMineralAt(holder->vector);
}

void TutorialHelper::ClickMineralAt(engine::Vec2Int cell) {
    auto* map = world::MapManager::Instance();
    if (!map) return;
    auto* mineral = map->GetMineral(cell);
    if (!mineral) return;
    // Activation comes before the tap, so OnClick meets the mineral already activated.
    ActivateMineralAt(cell);
    Tap(&mineral->gameObject());
}

void TutorialHelper::TopUpForBuilding(const std::string& buildingId) {
    if (buildingId != WORKSHOP) return;
    // Adds just the shortfall: 3 held gets 5 more, 8 or more gets none, so repeated taps do not
    // pile up items.
    const int held = data::DataWrapperItem::GetItem(WORKSHOP_ITEM);
    if (held < WORKSHOP_ITEM_COUNT) data::DataWrapperItem::AddItem(WORKSHOP_ITEM, WORKSHOP_ITEM_COUNT - held);
}

void TutorialHelper::ClickBuilding(const std::string& buildingId) {
    auto* map = world::MapManager::Instance();
    if (!map) return;
    if (buildingId == FIRST_FARM) {
        if (auto* farm = map->GetFarmByIndex(0)) farm->OnClick();
        return;
    }
    auto* building = map->GetBuildingById(buildingId);
    if (!building) return;
    // The items must be in hand before OnClick runs.
    TopUpForBuilding(buildingId);
    building->OnClick();
}

void TutorialHelper::ClickDecoration(const std::string& decorationId) {
    auto* map = world::MapManager::Instance();
    if (auto* decoration = map ? map->GetDecorationByCurrentId(decorationId) : nullptr) Tap(&decoration->gameObject());
}

// ---- crafted tools and island change -------------------------------------------------------------

void TutorialHelper::CompleteToolCraft(const std::string& id) {
    StartCoroutine([](std::string tool) -> engine::Task {
        co_await engine::NextFrame{};
        // Applies to every state stored for this tool id, completing each one before its message
        // goes out, so listeners find it finished.
        for (const auto& state : data::DataWrapperTool::GetAllToolStatesById(tool)) {
            data::DataWrapperTool::ForceCompleteTool(state);
            SendMessage(frame::Message(frame::QenMessageType::OnAlterCrafting));
            RequestSave();
        }
    }(id));
}

void TutorialHelper::ReduceToolTimeRemain(const std::string& id) {
    StartCoroutine([](std::string tool) -> engine::Task {
        co_await engine::NextFrame{};
        for (const auto& state : data::DataWrapperTool::GetAllToolStatesById(tool)) {
            // Moves the start of the craft back to zero instead of completing it, and sends no
            // OnAlterCrafting message, unlike CompleteToolCraft.
            state->timeStampCreate = 0;
            RequestSave();
        }
    }(id));
}

void TutorialHelper::GoToMap(int mapId) {
    // Captures mapId by value, so the closure stays valid if CloudIn keeps it and runs it after
    // GoToMap has returned.
    auto travel = [mapId] {
        TutorialServices::Call(TutorialServices::Get().DisableWorldMapEntries);
        LeaveForIsland(mapId);
    };
    auto& cloudIn = TutorialServices::Get().CloudIn;
    // With no cloud transition installed the travel starts immediately.
    if (cloudIn)
        cloudIn(travel);
    else
        travel();
}

}  // namespace isle::quests
