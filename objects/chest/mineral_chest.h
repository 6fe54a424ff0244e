// MineralChest: a mineral opened from the open-chest panel instead of being mined. A tap checks that a
// character can reach it and shows the panel; the panel's open button pays the price, draws one reward
// set and plays the reveal; four seconds later the chest leaves the map with its harvest time stamped.
#pragma once
#include <functional>
#include <vector>

#include "objects/mineral.h"

namespace isle::objects {

class MineralChest : public Mineral {
public:
    static constexpr const char* TYPE_NAME = "MineralChest";
    static constexpr float START_CLIP_DELAY = 3;
    static constexpr float DEACTIVATE_DELAY = 4;

    void OnClick() override;
    // The panel's open action; the missing-item popup's retry runs it again.
    void OnClickHarvest() override;
    void CompleteHarvestResource(bool isExplode) override;
    void OnDestroy() override;

    void OnOpenChest(const data::CountObject& cost, const std::function<void()>& onActivate,
                     const std::function<void()>& onFailValidate);
    void OnActiveOpenChest();
    void OnFailValidateOpenChest();
    // The rewards one roll of 0..99 gives: the fixed rewards without sets; the fixed rewards (logged)
    // when the sets break the rule.
    static std::vector<data::CountObject> DrawRewards(const data::ResourceData& row, int roll);

    bool IsOpened() const { return opened_; }

private:
    engine::Task FinishOpen(std::vector<data::CountObject> rewards);
    bool opened_ = false;    // paid and drawn: nothing is paid or drawn again
    bool finished_ = false;  // the four-second step has run
};

}  // namespace isle::objects
