// The house upgrade panel: the next level's requirements as rows; the last delivery raises the building
// one level. Also the upgrade button other panels carry.
//
// Index: panel · upgrade button
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "frame/popup/base_popup.h"
#include "panels/construction/upgrade_element.h"

namespace isle::world {
class BuildingObject;
}

namespace isle::panels {

// ---- panel ----
class UpgradeHouseUI : public frame::BasePopup<UpgradeHouseUI>, public frame::IMessageHandle, public UpgradeTarget {
public:
    // Made once by BuildTemplate and reused for every building; a row's position is the
    // requirement index stored in the saved list.
    std::vector<engine::Ref<UpgradeElement>> elements;
    engine::Ref<engine::Image> icon;
    // The window that scales, while the panel's own object is what gets hidden. completePanel
    // shows when the step has no requirements.
    engine::Ref<engine::GameObject> popup, completePanel;
    engine::Ref<engine::Text> textHouseName, textLevel, textDescription;
    std::string appearClip = "popup_appear";
    engine::Ref<engine::GameObject> btnUpgrade;
    // At most one hint is held; it is moved between rows and destroyed on Init and on closing.
    engine::Ref<engine::GameObject> passiveTutObject;
    std::string houseId;  // the building every row works on

    // Must run before the other steps, since they all depend on houseId and the filled rows.
    void Init(const std::string& id, bool shouldPlayAnimation);
    void CheckCanUpgrade();
    void CheckSpawnPassiveTut();
    void OnClickUpgradeAll();
    void LevelUp() override;
    void OnClickGoToNextHouse();
    void OnClickGoToPreviousHouse();
    void OnClickClose() override;
    static void CloseStatic();
    void OnClickActivate() {}
    // May be null, so callers check before use.
    static UpgradeHouseUI* Existing();
    bool IsOpen() const { return gameObject().activeSelf(); }

    std::vector<int>* Delivered() override;
    size_t RequirementCount() const override;

    void Handle(const frame::Message& m) override;
    void OnEnable() override;
    void OnDisable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    int NextLevel() const;
    world::BuildingObject* House() const;
    void GoTo(bool next);
};

// ---- upgrade button ----
class UpgradeButton : public engine::Component {
public:
    // Key under which the hint is spawned and its completion is looked up.
    static constexpr int PASSIVE_TUT = 3;
    std::string grayMat = "gray";
    std::string idBuilding;
    // Runs on each click after the panel has been initialised; may be empty.
    std::function<void()> onClick;
    // Kept so that repeated Init calls do not stack hints.
    engine::Ref<engine::GameObject> passiveTutorialObject;
    engine::Ref<engine::Text> label;

    void Init(const std::string& buildingId, std::function<void()> click);
    void OnClickUpgrade();

    static UpgradeButton* Build(engine::GameObject* parent);
};

}  // namespace isle::panels
