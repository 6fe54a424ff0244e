// The bridge unlock panel: the bridge's requirements as rows; the last delivery opens the bridge for good.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/save/map_object_states.h"
#include "frame/popup/base_popup.h"
#include "panels/construction/upgrade_element.h"

namespace isle::panels {

// Popup that is also the UpgradeTarget of its rows: a row adds its index to Delivered(), compares
// the list's size with RequirementCount() and calls LevelUp() once that is reached.
class UpgradeBridgeUI : public frame::BasePopup<UpgradeBridgeUI>, public frame::IMessageHandle, public UpgradeTarget {
public:
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textBridgeName, textDescription;
    // Row j stands for requirement j of the config.
    std::vector<engine::Ref<UpgradeElement>> elements;
    std::string appearClip = "popup_appear";
    std::string upgradeClip = "sfx_upgrade";
    engine::Ref<engine::GameObject> passiveTutObject;
    // Null before the first Init and after one that finds no saved state.
    std::shared_ptr<data::BridgeState> bridgeState;
    engine::Ref<engine::GameObject> btnUpgrade;

    void Init(const std::string& bridgeId, bool shouldPlayAnimation);
    void CheckCanUpgrade();
    void CheckSpawnPassiveTut();
    void OnClickUpgradeAll();
    void LevelUp() override;
    void OnClickClose() override;
    static UpgradeBridgeUI* Existing();

    // Points into bridgeState, so it must not be kept across an Init, which may replace the state.
    std::vector<int>* Delivered() override { return bridgeState ? &bridgeState->upgradeCompleted : nullptr; }
    size_t RequirementCount() const override;

    void Handle(const frame::Message& m) override;
    void OnEnable() override;
    void OnDisable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

}  // namespace isle::panels
