// The decoration upgrade panel: works on the one decoration standing at a cell, so copies of a type keep
// their own levels and delivered lists.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/save/map_object_states.h"
#include "frame/popup/base_popup.h"
#include "panels/construction/upgrade_element.h"
#include "world/tile_map_extension.h"

namespace isle::world {
class Decoration;
}

namespace isle::panels {

class UpgradeDecorationUI : public frame::BasePopup<UpgradeDecorationUI>, public frame::IMessageHandle,
                            public UpgradeTarget {
public:
    std::vector<engine::Ref<UpgradeElement>> elements;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::GameObject> popup, completePanel;
    engine::Ref<engine::Text> textHouseName, textLevel, textDescription;
    engine::Ref<engine::GameObject> btnUpgrade;
    std::string appearClip = "popup_appear";
    std::string upgradeClip = "sfx_upgrade";
    engine::Ref<engine::GameObject> passiveTutObject;
    engine::Ref<world::Decoration> decoration;
    world::Cell cell{};

    void Init(const std::string& id, world::Cell at);
    void CheckCanUpgrade();
    void CheckSpawnPassiveTut();
    void OnClickUpgradeAll();
    void LevelUp() override;
    void OnClickClose() override;
    static void CloseStatic();
    static UpgradeDecorationUI* Existing();

    std::vector<int>* Delivered() override;
    size_t RequirementCount() const override;

    void Handle(const frame::Message& m) override;
    void OnEnable() override;
    void OnDisable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    std::shared_ptr<data::DecorationState> State() const;
    // The level the next deliveries raise the decoration to.
    int TargetLevel() const;
    std::vector<data::CountObject> NextRequirements() const;
    std::string typeId_;
};

}  // namespace isle::panels
