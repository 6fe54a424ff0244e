/*
 * Steps shared by building kinds at a payout or a record change. Each looks up its target at call
 * time and does nothing when there is none.
 */
#include "world/buildings/building_rewards.h"

#include "data/data_links.h"
#include "data/wrappers/achievement_counters.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"

namespace isle::world {

void RaiseMiningResource(const std::string& countedId) {
    // The record is added first so that the lookup below finds one to raise on an id's first
    // payout.
    data::AchievementCounters::AddAchievementIfNeeded(data::AchievementType::MiningResource, countedId);
    if (auto a = data::AchievementCounters::GetAchievement(data::AchievementType::MiningResource, countedId)) ++a->count;
}

void SendMiningResource(const std::string& countedId) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnMiningResource, countedId));
}

void SaveWithIsland() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

}  // namespace isle::world
