// Decoration upgrade panel.
#include "panels/construction/upgrade_decoration_ui.h"

#include <algorithm>

#include "data/config/config_wrapper_decoration.h"
#include "data/wrappers/base_data_wrapper.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "panels/construction/construction_links.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "world/map_objects/decoration.h"

namespace isle::panels {
namespace {
using frame::GameUtils;
using frame::QenMessageType;
constexpr const char* HINT_CHECK = "CheckSpawnPassiveTut";
constexpr size_t ROWS = 5;
// In seconds. Shorter than the 0.49 s closing scale, so the panel is still active, and subscribed,
// when the message comes and Handle refills it.
constexpr float BUILD_MESSAGE_DELAY = 0.48f;
}  // namespace

UpgradeDecorationUI* UpgradeDecorationUI::Existing() { return ExistingPopup<UpgradeDecorationUI>(); }

// Looked up afresh by currentID on each call, so copies of a type get their own states. Null
// without a decoration or a saved state.
std::shared_ptr<data::DecorationState> UpgradeDecorationUI::State() const {
    auto* d = decoration.get();
    return d ? data::DataWrapperDecoration::GetDecorationStateByCurrentID(d->currentID) : nullptr;
}

// The pointer leads into the saved state, and the shared pointer taken here ends with the call, so
// use the result at once and do not store it.
std::vector<int>* UpgradeDecorationUI::Delivered() {
    auto state = State();
    return state ? &state->upgradeCompleted : nullptr;
}

// Finds the next level whose row has requirements, passing over rows without any. From level 0,
// with nothing to deliver in row 1 and 3 items in row 2, the result is 2. Gives 0 without a
// decoration or state.
int UpgradeDecorationUI::TargetLevel() const {
    auto state = State();
    auto* d = decoration.get();
    if (!state || !d) return 0;
    const int max = data::ConfigWrapperDecoration::GetDecorationMaxLevel(d->id);
    // A row that holds only a shop price is what a bought copy pays; one standing on the map (a scene's,
    // from level 0) has it already, and the deliveries raise it past it.
    for (int level = state->level + 1; level <= max; ++level) {
        const data::DecorationData* row = data::ConfigWrapperDecoration::GetDecorationData(d->id, level, d->currentID);
        if (row && !row->requirements.empty()) return level;
    }
    return std::max(0, std::min(state->level + 1, max));
}

// Reads the row of TargetLevel, not of level + 1, so the requirements shown belong to the level
// that LevelUp will reach.
std::vector<data::CountObject> UpgradeDecorationUI::NextRequirements() const {
    auto* d = decoration.get();
    if (!State() || !d) return {};
    const data::DecorationData* row = data::ConfigWrapperDecoration::GetDecorationData(d->id, TargetLevel(), d->currentID);
    return row ? row->requirements : std::vector<data::CountObject>{};
}

size_t UpgradeDecorationUI::RequirementCount() const { return NextRequirements().size(); }

// Finds the decoration at the cell, then its state, and fills the panel from both. Handle calls it
// again after a build message, so it also has to work on a panel that is already open.
void UpgradeDecorationUI::Init(const std::string& id, world::Cell at) {
    DestroyHint(passiveTutObject);
    auto& links = ConstructionLinks::Get();
    world::Decoration* found = links.GetDecorationByPos ? links.GetDecorationByPos(at) : nullptr;
    if (!found) {
        engine::Log::Error("UpgradeDecorationUI", "no decoration " + id + " at " + std::to_string(at.x) + "," +
                                                      std::to_string(at.y));
        return;
    }
    // Stored before State() is called, which reads decoration; cell and typeId_ let Handle repeat
    // this Init.
    decoration = found;
    cell = at;
    typeId_ = id;
    auto state = State();
    if (!state) {
        engine::Log::Error("UpgradeDecorationUI", "no saved state for decoration " + found->currentID);
        return;
    }
    // A list saved whole before a restart raises the level now; the panel stays open on the new one.
    if (StepDelivered(Delivered(), RequirementCount())) {
        LevelUp();
        // LevelUp emptied the list, so this inner call does not enter the branch again and fills
        // the panel for the new level.
        Init(id, at);
        if (auto* w = popup.get()) {
            // LevelUp started a closing scale and the inner Init an opening one from 0. Stopping
            // them leaves the window at whatever size it had, so full size is set by hand.
            engine::Tweens::Kill(w);
            w->transform().localScale = {1, 1, 1};
        }
        gameObject().SetActive(true);
        return;
    }
    PanelFrameLinks::Get().LoadIcon(id, icon.get());
    PanelFrameLinks::Get().Play(appearClip);
    SetText(textHouseName, GameUtils::GetTranslateText("name_" + id));
    SetText(textLevel, GameUtils::GetTranslateText("Level_", {std::to_string(state->level)}));
    const auto requirements = NextRequirements();
    SetShown(completePanel, requirements.empty());
    FillRows(elements, requirements, Delivered());
    const std::string des = "des_" + id;
    // Blanked when the type has no text, so the description of the decoration shown before does
    // not stay.
    SetText(textDescription, GameUtils::ContainTranslateText(des) ? GameUtils::GetTranslateText(des) : std::string());
    gameObject().SetActive(true);
    ScaleIn(popup.get());
    CheckCanUpgrade();
    CancelInvoke(HINT_CHECK);
    Invoke(HINT_CHECK, 1, [this] { CheckSpawnPassiveTut(); });
}

// A running tutorial does not hide it here: decoration tutorials use it.
void UpgradeDecorationUI::CheckCanUpgrade() { SetShown(btnUpgrade, CanDeliverAll(elements, Delivered(), RequirementCount())); }

void UpgradeDecorationUI::CheckSpawnPassiveTut() { PlaceUpgradeHint(elements, passiveTutObject); }

void UpgradeDecorationUI::OnClickUpgradeAll() {
    DeliverAll(elements);
    SetShown(btnUpgrade, false);
}

void UpgradeDecorationUI::LevelUp() {
    auto state = State();
    world::Decoration* d = decoration.get();
    if (!state || !d) return;
    // From level 0 with a target of 2 this gives max(1, 2) = 2, so the row without deliveries is
    // passed in one step.
    state->level = std::max(state->level + 1, TargetLevel());
    // The indexes belong to the finished step; left in, they would count towards the next one.
    state->upgradeCompleted = {};
    const int level = state->level;
    data::BaseDataWrapper::SendMessage(frame::Message(QenMessageType::OnBuildDecoration, d->id, d->currentID, level,
                                                      engine::Ref<world::Decoration>(d)),
                                       BUILD_MESSAGE_DELAY);
    if (auto& show = ConstructionLinks::Get().DecorationLevelUp) show(*d);
    // The counter is kept per copy and holds the level reached, not the number of steps: going
    // from 0 to 2 sets 2.
    data::DataWrapperQuest::GetAchievement(data::AchievementType::BuildDecoration, d->currentID)->count = level;
    PanelFrameLinks::Get().Play(upgradeClip);
    SaveData(true);
    // Closes for now; the delayed message brings the panel back through Handle.
    OnClickClose();
}

void UpgradeDecorationUI::OnClickClose() {
    DestroyHint(passiveTutObject);
    ScaleOutAndHide(popup.get(), gameObject());
}

void UpgradeDecorationUI::CloseStatic() {
    if (auto* ui = Existing()) ui->OnClickClose();
}

void UpgradeDecorationUI::Handle(const frame::Message& m) {
    switch (m.type) {
        case QenMessageType::OnDataChange:
            CheckSpawnPassiveTut();
            CheckCanUpgrade();
            break;
        case QenMessageType::OnBuildDecoration: Init(typeId_, cell); break;
        default: break;
    }
}

// OnDisable must name the same types, or a hidden panel would go on receiving them.
void UpgradeDecorationUI::OnEnable() {
    Subscribe(this, {QenMessageType::OnDataChange, QenMessageType::OnBuildDecoration}, true);
}
void UpgradeDecorationUI::OnDisable() {
    Subscribe(this, {QenMessageType::OnDataChange, QenMessageType::OnBuildDecoration}, false);
}

engine::GameObject* UpgradeDecorationUI::BuildTemplate(engine::GameObject* parent) {
    return BuildUpgradePanel<UpgradeDecorationUI, UpgradeDecorationElement>(parent, "UpgradeDecorationUI", ROWS, [](auto& ui, engine::GameObject& body) {
        ui.textHouseName = MakeText(&body, "TextHouseName");
        ui.textLevel = MakeText(&body, "TextLevel");
        ui.textDescription = MakeText(&body, "TextDescription");
        ui.completePanel = MakeNode(&body, "CompletePanel");
    });
}

}  // namespace isle::panels
