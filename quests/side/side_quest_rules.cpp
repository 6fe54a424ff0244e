/*
 * Works out a side quest's points, milestones, claims and end from the saved state and the
 * configured track. Finished tasks feed currentPoint, which two passes spend: ApplyPointsStep pays
 * at most one milestone per call, CompleteAllQuest as many as it can. currentMilestone counts the
 * milestones reached, so index i is reached while i is below it. The keys in rewardReceived decide
 * what is still owed, and Grant is the step that hands a reward out.
 */
#include "quests/side/side_quest_rules.h"

#include <algorithm>
#include <set>

#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/utils.h"

namespace isle::quests {

namespace {
constexpr const char* LOG = "SideQuestRules";
}

int SideQuestRules::Target(const data::QuestData& task) {
    // Only the first requirement counts. A task without one has target 0 and so is finished at
    // progress 0.
    return task.requirement.empty() ? 0 : task.requirement[0].countValue;
}

int SideQuestRules::Points(const data::QuestData& task) { return task.rewards.empty() ? 0 : task.rewards[0].countValue; }

// A normal claim is keyed by the milestone's index and a premium one by the index plus
// PREMIUM_OFFSET; one list can hold both as long as indexes stay below that offset.
bool SideQuestRules::IsClaimed(const data::SideQuestState& s, int key) {
    return std::find(s.rewardReceived.begin(), s.rewardReceived.end(), key) != s.rewardReceived.end();
}

int SideQuestRules::ClampedMilestone(const data::SideQuestState& s, int count) {
    // The inner max keeps the upper bound at 0 for an empty track, since std::clamp needs bounds
    // in order. With 3 milestones, a state of 3 gives index 2.
    return std::clamp(s.currentMilestone, 0, std::max(0, count - 1));
}

bool SideQuestRules::HasClaimableTask(const data::SideQuestState& s, const data::SideQuestMapData& d) {
    // States and tasks are paired by position, and the shorter list ends the walk.
    for (size_t i = 0; i < d.quests.size() && i < s.quests.size(); ++i)
        if (IsFinished(s.quests[i], d.quests[i]) && !s.quests[i].hasReceiveReward) return true;
    return false;
}

bool SideQuestRules::HasClaimableReward(const data::SideQuestState& s, const data::SideQuestMapData& d, bool premium) {
    const int count = static_cast<int>(d.milestones.size());
    for (int i = 0; i < count && i < s.currentMilestone; ++i) {
        if (!HasNormalReward(d.milestones[i])) break;
        if (!IsClaimed(s, i)) return true;
    }
    if (!premium) return false;
    for (int i = 0; i < count && i < s.currentMilestone; ++i)
        if (!IsClaimed(s, i + PREMIUM_OFFSET)) return true;
    return false;
}

bool SideQuestRules::AllRewardsClaimed(const data::SideQuestState& s, const data::SideQuestMapData& d) {
    // The set keeps a key stored twice from counting twice: 0, 2, 1000, 1001, 1002, 1002 counts as
    // five.
    const std::set<int> distinct(s.rewardReceived.begin(), s.rewardReceived.end());
    size_t wanted = d.milestones.size();
    for (const auto& m : d.milestones)
        if (HasNormalReward(m)) ++wanted;
    return distinct.size() >= wanted;
}

bool SideQuestRules::ApplyPointsStep(data::SideQuestState& s, const data::SideQuestMapData& d) {
    const int count = static_cast<int>(d.milestones.size());
    // Past the last milestone nothing is left to fill: leftover points stay where they are.
    if (s.currentPoint <= 0 || count == 0 || s.currentMilestone >= count) return false;
    const auto& m = d.milestones[ClampedMilestone(s, count)];
    // Points already put into this milestone lower its price. At cost 20 with progress 4, 16 are
    // needed: 3 points only raise progress to 7, while exactly 16 pay it and leave none.
    const int need = m.point - s.progress;
    if (s.currentPoint < need) {
        s.progress += s.currentPoint;
        s.currentPoint = 0;
        return false;
    }
    s.currentPoint -= need;
    ++s.currentMilestone;
    if (s.currentMilestone >= count) {
        // After the last milestone progress stays at its cost, so the bar reads full;
        // CompleteAllQuest leaves 0 there instead.
        s.progress = d.milestones.back().point;
    } else {
        s.progress = 0;
    }
    return true;
}

void SideQuestRules::CompleteAllQuest(data::SideQuestState& s, const data::SideQuestMapData& d) {
    for (size_t i = 0; i < d.quests.size() && i < s.quests.size(); ++i) {
        if (!IsFinished(s.quests[i], d.quests[i]) || s.quests[i].hasReceiveReward) continue;
        // Marked together with the payment, so running the pass again adds no points for this
        // task.
        s.quests[i].hasReceiveReward = true;
        s.currentPoint += Points(d.quests[i]);
    }
    // Stops at the first milestone the points cannot pay, as the panel's pass does: a later, cheaper
    // milestone must not be reached past an unpaid one.
    for (int i = std::max(0, s.currentMilestone); i < static_cast<int>(d.milestones.size()); ++i) {
        // With costs 10, 20, 30, currentMilestone 1, progress 5 and 40 points, the need is 15 and
        // 25 points remain; the next milestone needs 30, so the walk ends at 2.
        const int need = d.milestones[i].point - s.progress;
        if (s.currentPoint < need) break;
        // The partial fill belonged to the milestone just paid and must not make the next one
        // cheaper; need was taken before this reset.
        s.progress = 0;
        ++s.currentMilestone;
        s.currentPoint -= need;
    }
}

std::vector<SideQuestGrant> SideQuestRules::Unclaimed(const data::SideQuestState& s, const data::SideQuestMapData& d,
                                                      bool premium) {
    std::vector<SideQuestGrant> out;
    // Guards the indexing when the state records more milestones than the track has.
    const int reached = std::min(s.currentMilestone, static_cast<int>(d.milestones.size()));
    for (int i = 0; i < reached; ++i) {
        const auto& r = d.milestones[i].rewardNormal;
        // A milestone without a normal reward is passed over and the walk goes on, whereas
        // HasClaimableReward stops its normal walk there.
        if (!r.id.empty() && !IsClaimed(s, i)) out.push_back({r.id, r.quantity, false});
    }
    if (premium)
        for (int i = 0; i < reached; ++i) {
            const auto& r = d.milestones[i].rewardPremium;
            if (!IsClaimed(s, i + PREMIUM_OFFSET)) out.push_back({r.id, r.quantity, true});
        }
    return out;
}

int SideQuestRules::NormaliseStamp(int stamp, int now) {
    if (stamp <= 0) stamp = now;
    // Both bounds are exclusive. 700000001 becomes 1646684801, and the largest shifted value,
    // 1893369599, still fits a 32-bit int.
    if (stamp > frame::Utils::TIME_DIFFERENT_24 && stamp < frame::Utils::TIME_DIFFERENT) stamp += frame::Utils::TIME_DIFFERENT;
    return stamp;
}

long long SideQuestRules::EndTime(const data::SideQuestState& s, const data::SideQuestMapData& d) {
    // lifeTime is in hours, so 24 adds 86400 seconds. Widening before the multiplication keeps a
    // long lifetime from overflowing int.
    return static_cast<long long>(s.initTimeStamp) + static_cast<long long>(d.lifeTime) * 3600;
}

int SideQuestRules::NewestMilestone(const data::SideQuestState& s, bool premium) {
    if (s.currentMilestone < 1) return 0;
    int a = 1;
    for (; a <= s.currentMilestone; ++a)
        if (!IsClaimed(s, a) || (premium && !IsClaimed(s, a + PREMIUM_OFFSET))) break;
    return a;
}

void SideQuestRules::Grant(const std::string& id, int quantity) {
    if (frame::CardCollectionServices::IsCardExchangePack(id)) {
        auto& cards = frame::CardCollectionServices::Get();
        const int box = frame::CardCollectionServices::ExtractRarityFromPackId(id);
        // The opener is a callback that may be unset; the pack then falls through to the inventory
        // after the log entry.
        if (cards.OpenCardExchangePackAsReward) {
            // A quantity of 0 or less still opens one pack.
            for (int i = 0; i < std::max(1, quantity); ++i) cards.OpenCardExchangePackAsReward(box);
            return;
        }
        engine::Log::Error(LOG, "no card album to open " + id + "; the pack is stocked instead");
    }
    data::DataWrapperItem::AddItem(id, quantity);
}

}  // namespace isle::quests
