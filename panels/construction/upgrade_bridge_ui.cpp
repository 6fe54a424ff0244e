// Bridge unlock panel.
#include "panels/construction/upgrade_bridge_ui.h"

#include "data/config/config_wrapper_bridge.h"
#include "data/wrappers/base_data_wrapper.h"
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "frame/game_utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {
namespace {
using frame::GameUtils;
using frame::QenMessageType;
constexpr const char* HINT_CHECK = "CheckSpawnPassiveTut";
constexpr size_t ROWS = 5;

// Returns a copy of the configured requirements, or an empty list for a bridge without a config
// row, so callers need no null test.
std::vector<data::CountObject> Requirements(const std::string& id) {
    const data::BridgeData* row = data::ConfigWrapperBridge::GetBridgeData(id);
    return row ? row->requirements : std::vector<data::CountObject>{};
}
}  // namespace

UpgradeBridgeUI* UpgradeBridgeUI::Existing() { return ExistingPopup<UpgradeBridgeUI>(); }

// Counted from the config, not from the rows on the panel, and 0 without a state, which
// StepDelivered does not take as a finished step.
size_t UpgradeBridgeUI::RequirementCount() const { return bridgeState ? Requirements(bridgeState->id).size() : 0; }

// Loads the state first, because Delivered, RequirementCount and LevelUp all read bridgeState. The
// panel is made active after its rows and texts are filled.
void UpgradeBridgeUI::Init(const std::string& bridgeId, bool shouldPlayAnimation) {
    DestroyHint(passiveTutObject);
    bridgeState = data::DataWrapperBridge::GetBridgeState(bridgeId);
    if (!bridgeState) {
        engine::Log::Error("UpgradeBridgeUI", "no saved state for bridge " + bridgeId);
        return;
    }
    // Everything was delivered before a restart: the tap unlocks it without showing the panel.
    if (StepDelivered(Delivered(), RequirementCount())) {
        LevelUp();
        return;
    }
    PanelFrameLinks::Get().LoadIcon(bridgeId, icon.get());
    SetText(textBridgeName, GameUtils::GetTranslateText("name_" + bridgeId));
    FillRows(elements, Requirements(bridgeId), Delivered());
    const std::string des = "des_" + bridgeId;
    // Without a des_ key the label keeps the text it already had.
    if (GameUtils::ContainTranslateText(des)) SetText(textDescription, GameUtils::GetTranslateText(des));
    gameObject().SetActive(true);
    PanelFrameLinks::Get().Play(appearClip);
    if (shouldPlayAnimation) ScaleIn(popup.get());
    CheckCanUpgrade();
    // Drops a check left from an earlier opening, so that reopening within the second does not
    // leave two pending.
    CancelInvoke(HINT_CHECK);
    Invoke(HINT_CHECK, 1, [this] { CheckSpawnPassiveTut(); });
}

void UpgradeBridgeUI::CheckCanUpgrade() {
    // Deliveries made plus rows ready must match the step: of 3 requirements, 1 delivered and 2
    // ready show the button, as long as Active() is empty.
    SetShown(btnUpgrade, CanDeliverAll(elements, Delivered(), RequirementCount()) && PanelQuestLinks::Get().Active().empty());
}

void UpgradeBridgeUI::CheckSpawnPassiveTut() { PlaceUpgradeHint(elements, passiveTutObject); }

void UpgradeBridgeUI::OnClickUpgradeAll() {
    DeliverAll(elements);
    SetShown(btnUpgrade, false);
}

// Runs from the row that makes the last delivery, or from Init for a list saved whole.
// upgradeCompleted is not cleared and stays as the record of the step.
void UpgradeBridgeUI::LevelUp() {
    if (!bridgeState) return;
    const std::string id = bridgeState->id;
    bridgeState->isUnlocked = true;
    OnClickClose();
    // Set to 1 rather than added to, so a repeat leaves the count the same.
    data::DataWrapperQuest::GetAchievement(data::AchievementType::BuildHouse, id)->count = 1;
    data::BaseDataWrapper::SendMessage(frame::Message(QenMessageType::OnBuildHouse, id, 1));
    PanelFrameLinks::Get().Play(upgradeClip);
    // Saved last, so the unlock and the achievement count are both in the data by then.
    SaveData(true);
}

void UpgradeBridgeUI::OnClickClose() {
    DestroyHint(passiveTutObject);
    ScaleOutAndHide(popup.get(), gameObject());
}

void UpgradeBridgeUI::Handle(const frame::Message& m) {
    if (m.type != QenMessageType::OnDataChange) return;
    CheckSpawnPassiveTut();
    CheckCanUpgrade();
}

void UpgradeBridgeUI::OnEnable() { Subscribe(this, {QenMessageType::OnDataChange}, true); }
void UpgradeBridgeUI::OnDisable() { Subscribe(this, {QenMessageType::OnDataChange}, false); }

engine::GameObject* UpgradeBridgeUI::BuildTemplate(engine::GameObject* parent) {
    return BuildUpgradePanel<UpgradeBridgeUI, UpgradeBridgeElement>(parent, "UpgradeBridgeUI", ROWS, [](auto& ui, engine::GameObject& body) {
        ui.textBridgeName = MakeText(&body, "TextBridgeName", {640, 60}, 40);
        Place(ui.textBridgeName->gameObject(), {0, 450});
        ui.textDescription = MakeText(&body, "TextDescription", {820, 60}, 26);
        Place(ui.textDescription->gameObject(), {0, 130});
    });
}

}  // namespace isle::panels
