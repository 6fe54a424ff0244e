// House upgrade panel and the upgrade button.
#include "panels/construction/upgrade_house_ui.h"

#include <algorithm>

#include "data/config/config_wrapper_building.h"
#include "data/wrappers/base_data_wrapper.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "panels/construction/construction_links.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "world/map/map_manager.h"
#include "world/map_objects/building_object.h"

namespace isle::panels {
namespace {
using frame::GameUtils;
using frame::QenMessageType;
// One key names the delayed hint check for both Invoke and CancelInvoke, so a new Init can replace
// the check an earlier one left pending.
constexpr const char* HINT_CHECK = "CheckSpawnPassiveTut";
// The template builds this many rows and every step reuses them, so a step's requirements must fit
// in five. They fill the panel's 860-unit list exactly: 5 x 160 plus 4 gaps of 15.
constexpr size_t ROWS = 5;
// Just under the 0.49 s scale-out, so the announcement reaches the closing panel while it is still
// enabled and subscribed.
constexpr float BUILD_MESSAGE_DELAY = 0.48f;

// A missing configuration row counts as no requirements. A size of 0 shows the complete panel and
// never passes as a delivered step.
std::vector<data::CountObject> Requirements(const data::BuildingData* row) {
    return row ? row->requirements : std::vector<data::CountObject>{};
}
}  // namespace

// ---- panel ----

UpgradeHouseUI* UpgradeHouseUI::Existing() { return ExistingPopup<UpgradeHouseUI>(); }

// The level whose requirements the rows show, held within 0 and the maximum. With a maximum of 2,
// level 0 gives 1 and level 1 gives 2, while level 2 stays at 2.
int UpgradeHouseUI::NextLevel() const {
    const int level = data::DataWrapperBuilding::GetBuildingLevel(houseId);
    return std::max(0, std::min(level + 1, data::ConfigWrapperBuilding::GetBuildingMaxLevel(houseId)));
}

// Null when the map has no such building, when it has no drawing, or when the drawing lacks the
// component; LevelUp still raises the saved level then.
world::BuildingObject* UpgradeHouseUI::House() const {
    auto b = PanelMapLinks::Get().Building(houseId);
    engine::GameObject* go = b ? b->drawing.get() : nullptr;
    return go ? go->GetComponent<world::BuildingObject>() : nullptr;
}

// Points into the saved state itself, so an index a row adds through it is part of the save.
// LevelUp empties the same list.
std::vector<int>* UpgradeHouseUI::Delivered() {
    auto state = data::DataWrapperBuilding::GetBuildingState(houseId);
    return state ? &state->upgradeCompleted : nullptr;
}

// Reads the same configuration row that Init fills the elements from. The two must agree, or a
// step would be judged by a count that differs from the rows on screen.
size_t UpgradeHouseUI::RequirementCount() const {
    return Requirements(data::ConfigWrapperBuilding::GetBuildingData(houseId, NextLevel())).size();
}

// Fills the panel for one building and shows it. It also serves as the refresh after a building
// announcement, and such callers pass false so that a running scale tween is left alone.
void UpgradeHouseUI::Init(const std::string& id, bool shouldPlayAnimation) {
    // The hint hangs on a button of the rows as they were, so it goes before they are filled
    // again.
    DestroyHint(passiveTutObject);
    // Set before the checks below because Delivered, RequirementCount and LevelUp all work on
    // houseId.
    houseId = id;
    if (!data::DataWrapperBuilding::GetBuildingState(id)) {
        engine::Log::Error("UpgradeHouseUI", "no saved state for building " + id);
        return;
    }
    // A list saved whole before a restart raises the level now; the panel stays open on the new one.
    if (StepDelivered(Delivered(), RequirementCount())) {
        // LevelUp empties the saved list, so the nested Init finds the step undelivered and the
        // recursion stops after one extra pass.
        LevelUp();
        Init(id, false);
        // LevelUp ends by closing the panel. Killing its scale-out keeps the panel from hiding
        // 0.49 s later, and the scale is set back because the tween may have already shrunk the
        // window.
        if (auto* w = popup.get()) {
            engine::Tweens::Kill(w);
            w->transform().localScale = {1, 1, 1};
        }
        gameObject().SetActive(true);
        return;
    }
    const int level = data::DataWrapperBuilding::GetBuildingLevel(id);
    const int maxLevel = data::ConfigWrapperBuilding::GetBuildingMaxLevel(id);
    const data::BuildingData* current = data::ConfigWrapperBuilding::GetBuildingData(id, level);
    const std::string pictured = current && !current->baseID.empty() ? current->baseID : id;
    // The picture key is the base id, an x and the level, such as b_h1x1 for level 1. The inner
    // max keeps the upper bound from falling below 0, since std::clamp requires ordered bounds.
    PanelFrameLinks::Get().LoadIcon(pictured + "x" + std::to_string(std::clamp(level, 0, std::max(0, maxLevel))), icon.get());
    PanelFrameLinks::Get().Play(appearClip);
    SetText(textHouseName, GameUtils::GetTranslateText("name_" + id));
    SetText(textLevel, GameUtils::GetTranslateText("Level_", {std::to_string(level)}));
    const auto requirements = Requirements(data::ConfigWrapperBuilding::GetBuildingData(id, NextLevel()));
    SetShown(completePanel, requirements.empty());
    FillRows(elements, requirements, Delivered());
    const std::string des = "des_" + id;
    // A building without a description text gets an empty label instead of a failed translation
    // lookup.
    SetText(textDescription, GameUtils::ContainTranslateText(des) ? GameUtils::GetTranslateText(des) : std::string());
    gameObject().SetActive(true);
    if (shouldPlayAnimation) ScaleIn(popup.get());
    CheckCanUpgrade();
    // Repeated calls leave a single check pending, one second after the latest Init. By then the
    // 0.5 s scale-in is over.
    CancelInvoke(HINT_CHECK);
    Invoke(HINT_CHECK, 1, [this] { CheckSpawnPassiveTut(); });
}

// Depends on FillRows having run for this building, since it weighs the rows against the saved
// list. An active tutorial hides the button even when every row is ready.
void UpgradeHouseUI::CheckCanUpgrade() {
    SetShown(btnUpgrade, CanDeliverAll(elements, Delivered(), RequirementCount()) && PanelQuestLinks::Get().Active().empty());
}

void UpgradeHouseUI::CheckSpawnPassiveTut() { PlaceUpgradeHint(elements, passiveTutObject); }

void UpgradeHouseUI::OnClickUpgradeAll() { DeliverAll(elements); }

// Reached when the last requirement is delivered, or from Init when the saved list is already
// whole. It changes the saved state first, then the building on the map, and closes the panel
// last.
void UpgradeHouseUI::LevelUp() {
    auto state = data::DataWrapperBuilding::GetBuildingState(houseId);
    if (!state) return;
    state->level += 1;
    // The indices belong to the finished step. Left in place, they would mark rows of the next
    // step as delivered.
    state->upgradeCompleted = {};
    const int level = state->level;
    world::BuildingObject* house = House();
    // Queued here but received after the delay, when the new level has been applied and saved.
    data::BaseDataWrapper::SendMessage(
        frame::Message(QenMessageType::OnBuildHouse, houseId, level, engine::Ref<world::BuildingObject>(house)),
        BUILD_MESSAGE_DELAY);
    if (house) house->LevelUp();
    // Set to the level rather than increased, so the count cannot drift from the building's real
    // level.
    data::DataWrapperQuest::GetAchievement(data::AchievementType::BuildHouse, houseId)->count = level;
    // Comes after the level, the emptied list and the achievement count have all changed, so one
    // save covers the whole step.
    SaveData(true);
    OnClickClose();
}

// Steps through the buildings that can be upgraded and need no path, wrapping at both ends. With
// b_h1 and b_h3 as candidates, next from b_h3 picks index 0 and previous from b_h1 picks index 1.
void UpgradeHouseUI::GoTo(bool next) {
    std::vector<PanelBuilding> candidates;
    auto& map = PanelMapLinks::Get();
    for (auto& b : map.GetAllBuildingOnMap ? map.GetAllBuildingOnMap() : std::vector<PanelBuilding>{}) {
        auto* go = b.drawing.get();
        auto* obj = go ? go->GetComponent<world::BuildingObject>() : nullptr;
        int reject = -1;
        if (obj && obj->CanUpgrade(reject) && !obj->needPathExist) candidates.push_back(b);
    }
    if (candidates.empty()) return;
    auto at = std::find_if(candidates.begin(), candidates.end(), [&](const PanelBuilding& b) { return b.id == houseId; });
    size_t pick;
    if (next) {
        // The end test runs first, so at + 1 is not formed from the end iterator. A current
        // building outside the candidates starts from the first one.
        pick = at == candidates.end() || at + 1 == candidates.end() ? 0 : static_cast<size_t>(at - candidates.begin()) + 1;
    } else {
        // Unlike next, previous stays where it is when the current building is not a candidate.
        if (at == candidates.end()) return;
        pick = at == candidates.begin() ? candidates.size() - 1 : static_cast<size_t>(at - candidates.begin()) - 1;
    }
    Init(candidates[pick].id, true);
    if (map.CameraMoveTo) map.CameraMoveTo(candidates[pick].drawing.get(), {0, 1, 0}, 1);
}

void UpgradeHouseUI::OnClickGoToNextHouse() { GoTo(true); }
void UpgradeHouseUI::OnClickGoToPreviousHouse() { GoTo(false); }

void UpgradeHouseUI::OnClickClose() {
    DestroyHint(passiveTutObject);
    ScaleOutAndHide(popup.get(), gameObject());
}

void UpgradeHouseUI::CloseStatic() {
    if (auto* ui = Existing()) ui->OnClickClose();
}

void UpgradeHouseUI::Handle(const frame::Message& m) {
    switch (m.type) {
        case QenMessageType::OnDataChange:
            CheckSpawnPassiveTut();
            CheckCanUpgrade();
            break;
        // The building named in the message is ignored: the panel refills for its own. During a
        // closing scale-out this refreshes the rows without stopping the tween.
        case QenMessageType::OnBuildHouse: Init(houseId, false); break;
        default: break;
    }
}

// The list here and the one in OnDisable must stay the same, or a disabled panel would keep
// receiving a message.
void UpgradeHouseUI::OnEnable() { Subscribe(this, {QenMessageType::OnDataChange, QenMessageType::OnBuildHouse}, true); }
void UpgradeHouseUI::OnDisable() { Subscribe(this, {QenMessageType::OnDataChange, QenMessageType::OnBuildHouse}, false); }

engine::GameObject* UpgradeHouseUI::BuildTemplate(engine::GameObject* parent) {
    return BuildUpgradePanel<UpgradeHouseUI, UpgradeHouseElement>(parent, "UpgradeHouseUI", ROWS, [](auto& ui, engine::GameObject& body) {
        // Positions are measured from the centre of the 920 x 1040 body. At 640 wide the name ends
        // at x 320, clear of the close button that starts at 350.
        ui.textHouseName = MakeText(&body, "TextHouseName", {640, 60}, 40);
        Place(ui.textHouseName->gameObject(), {0, 450});
        ui.textLevel = MakeText(&body, "TextLevel", {400, 40}, 28);
        Place(ui.textLevel->gameObject(), {0, 395});
        ui.textDescription = MakeText(&body, "TextDescription", {820, 60}, 26);
        // Sits between the picture, whose lower edge is at 170, and the rows, which begin at 30.
        Place(ui.textDescription->gameObject(), {0, 130});
        ui.completePanel = MakeNode(&body, "CompletePanel");
    });
}

// ---- upgrade button ----

void UpgradeButton::Init(const std::string& buildingId, std::function<void()> click) {
    // The button is offered on map 0 alone; elsewhere it hides and keeps its earlier building and
    // callback.
    if (world::MapManager::CurrentMapId() != 0) {
        gameObject().SetActive(false);
        return;
    }
    idBuilding = buildingId;
    onClick = std::move(click);
    const int level = data::DataWrapperBuilding::GetBuildingLevel(idBuilding);
    const int maxLevel = data::ConfigWrapperBuilding::GetBuildingMaxLevel(idBuilding);
    if (level >= maxLevel) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    auto* button = gameObject().GetComponent<engine::Button>();
    auto* graphic = gameObject().GetComponent<engine::Image>();
    const data::BuildingData* next = data::ConfigWrapperBuilding::GetBuildingData(idBuilding, std::max(0, level + 1));
    // Without a configuration row the unlock level is 0. The comparison below is strict, so a
    // player exactly at the unlock level may upgrade.
    const int unlockLevel = next ? next->unlockLevel : 0;
    if (data::DataWrapperInfo::Level() < unlockLevel) {
        if (graphic) graphic->materialKey = grayMat;
        SetText(label, GameUtils::GetTranslateText("Upgrade") + "\n" +
                           GameUtils::GetTranslateText("unlock_at_level", {std::to_string(unlockLevel)}));
        if (button) button->SetInteractable(false);
        return;
    }
    // The same button is initialised repeatedly, so the grey look of an earlier call has to be
    // undone.
    if (graphic) graphic->materialKey.clear();
    SetText(label, GameUtils::GetTranslateText("Upgrade"));
    if (button) button->SetInteractable(true);
    auto& q = PanelQuestLinks::Get();
    // The held object stops a second hint from being spawned when Init runs again before the
    // tutorial is completed.
    if (!data::DataWrapperTutorialDialog::IsPassiveTutorialCompleted(PASSIVE_TUT) && !passiveTutorialObject &&
        q.SpawnPassiveTutorial)
        if (auto* h = q.SpawnPassiveTutorial(&gameObject(), PASSIVE_TUT)) {
            passiveTutorialObject = h;
            h->transform().localPosition = {};
            h->transform().localScale = {1, 1, 1};
        }
}

// The panel opens before the owner's callback runs, so a callback that closes the owner does not
// come ahead of it. The save precedes the dialog.
void UpgradeButton::OnClickUpgrade() {
    if (auto* ui = UpgradeHouseUI::Instance()) ui->Init(idBuilding, true);
    if (onClick) onClick();
    SaveData(true);
    auto& c = ConstructionLinks::Get();
    if (c.DialogControllerShow) c.DialogControllerShow("d_active");
}

UpgradeButton* UpgradeButton::Build(engine::GameObject* parent) {
    auto* img = MakeImage(parent, "UpgradeButton", {200, 80});
    auto* b = img->gameObject().AddComponent<UpgradeButton>();
    b->label = MakeText(&img->gameObject(), "Label");
    auto* button = img->gameObject().AddComponent<engine::Button>();
    // The listener keeps a Ref and checks it at each click instead of trusting a raw pointer.
    engine::Ref<UpgradeButton> ref(b);
    button->onClick.AddListener([ref] {
        if (auto* u = ref.get()) u->OnClickUpgrade();
    });
    return b;
}

}  // namespace isle::panels
