// The rules of a side quest's track, shared by its icon, its panel and its buttons: when a task is
// finished, what a milestone pays and whether it is claimed, the two passes that turn points into
// milestones, what the automatic end grants, and the badges.
#pragma once
#include <string>
#include <vector>

#include "data/config/config_quest_data.h"
#include "data/save/player_states.h"

namespace isle::quests {

// A reward the automatic end granted, as its panel lists it.
struct SideQuestGrant {
    std::string id;
    int quantity = 0;
    bool premium = false;
    bool operator==(const SideQuestGrant&) const = default;
};

struct SideQuestRules {
    static constexpr int PREMIUM_OFFSET = 1000;

    static int Target(const data::QuestData& task);
    static int Points(const data::QuestData& task);
    static bool IsFinished(const data::SideQuestElementState& s, const data::QuestData& task) {
        return s.progress >= Target(task);
    }
    static bool HasNormalReward(const data::SideQuestMilestoneData& m) { return !m.rewardNormal.id.empty(); }
    static bool IsClaimed(const data::SideQuestState& s, int key);
    static int ClampedMilestone(const data::SideQuestState& s, int count);

    // Some task finished and not claimed.
    static bool HasClaimableTask(const data::SideQuestState& s, const data::SideQuestMapData& d);
    // A reached milestone's reward not claimed: normal ones up to the first milestone without one, and
    // premium ones when the pack is owned.
    static bool HasClaimableReward(const data::SideQuestState& s, const data::SideQuestMapData& d, bool premium);
    // Every normal and premium reward of the track has been claimed.
    static bool AllRewardsClaimed(const data::SideQuestState& s, const data::SideQuestMapData& d);

    // One step of the panel's pass: the points go into the current milestone, or pay it. True when a
    // milestone was passed.
    static bool ApplyPointsStep(data::SideQuestState& s, const data::SideQuestMapData& d);
    // The end: finished tasks are claimed and their points pay milestones in order, up to the first
    // milestone they cannot pay.
    static void CompleteAllQuest(data::SideQuestState& s, const data::SideQuestMapData& d);
    // The reached rewards not claimed, in track order (normal ones, then premium ones when owned).
    static std::vector<SideQuestGrant> Unclaimed(const data::SideQuestState& s, const data::SideQuestMapData& d,
                                                 bool premium);

    // A stamp counted from 2000-01-01 moved to Unix seconds; 0 or less becomes `now`.
    static int NormaliseStamp(int stamp, int now);
    static long long EndTime(const data::SideQuestState& s, const data::SideQuestMapData& d);

    // The first reached milestone with something left to claim (0 before any), for the track's scroll.
    static int NewestMilestone(const data::SideQuestState& s, bool premium);

    // Pays one reward: a card exchange pack is opened, anything else goes to the inventory.
    static void Grant(const std::string& id, int quantity);
};

}  // namespace isle::quests
