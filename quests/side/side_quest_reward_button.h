// One milestone of the side-quest track: its normal and premium reward buttons and their claims.
#pragma once
#include <functional>
#include <string>

#include "data/config/config_quest_data.h"
#include "data/save/player_states.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::quests {

// The widgets of one reward. The button class holds two of these, one normal and one premium, so
// its private helpers take the group as a parameter and serve both.
struct RewardButtonGroup {
    engine::Ref<engine::Button> buttonReward;
    engine::Ref<engine::Text> textQuantity;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::GameObject> iconTick;
    engine::Ref<engine::GameObject> specialBG;
    engine::Ref<engine::GameObject> highlight;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Image> iconReward;
};

class SideQuestRewardButton : public engine::Component {
public:
    static constexpr const char* SIDE_QUEST = "side_quest_";

    engine::Ref<engine::GameObject> iconLock;
    engine::Ref<engine::GameObject> iconReachMilestone;
    engine::Ref<engine::Text> textMilestone;
    RewardButtonGroup normalGroup;
    RewardButtonGroup premiumGroup;
    // The flag tells the receiver which of the two groups was tapped, since both report through
    // this one callback.
    std::function<void(SideQuestRewardButton*, bool isPremium)> onShowInfo;
    // Zero-based place in the track. Claims are stored under this number for the normal reward and
    // under it plus PREMIUM_OFFSET for the premium one, so index 2 gives the keys 2 and 1002.
    int index = 0;
    int countMilestones = 0;
    data::SideQuestMilestoneData Data;
    int mapId = 0;

    data::SideQuestState* sideQuestState() const;

    void InitData(int stateMapId, const data::SideQuestMilestoneData& milestone, int milestoneIndex,
                  std::function<void(SideQuestRewardButton*, bool)> showInfo);
    void Init(int count);
    void SetLock(bool isLock);
    // A tap pays at most once: on a claimed reward, or a premium one without the pack, it shows
    // the info text instead.
    void OnClick(bool isPremium);
    void OnClickComplete(bool isPremium);
    void OnSideQuestRewardComplete(const data::SideQuestRewardData& reward, const std::string& source);

    void BindParts();
    void Awake() override { BindParts(); }
    // Copies no field: a clone starts with default values, gets its widget references from
    // BindParts and needs its milestone data set again.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<SideQuestRewardButton>(); }

private:
    bool Reached() const;
    void RefreshGroup(RewardButtonGroup& g, int key, bool highlightOn);
    void SetName(RewardButtonGroup& g, const data::SideQuestRewardData& r);
    void SetUpGroup(RewardButtonGroup& g, const data::SideQuestRewardData& r);
};

}  // namespace isle::quests
