/*
 * Small helpers shared by the building kinds, reaching achievements, saving, the message bus and
 * the upgrade panel. Most go through a link or manager that may be absent, and then do nothing or
 * report false. Counting and announcing a mined resource are separate calls, so a caller that
 * needs both must make both.
 */
#include "world/buildings/building_kind_steps.h"

#include "data/data_links.h"
#include "data/wrappers/achievement_counters.h"
#include "engine/renderer.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "world/map_objects/map_object_links.h"

namespace isle::world {

// The entry is added first so that the lookup can find it; each call then raises its count by one.
void RaiseMiningResource(const std::string& countedId) {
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

engine::GameObject& SortingGroupChild(BuildingObject& building) {
    auto* group = building.gameObject().GetComponentInChildren<engine::SortingGroup>(true);
    return group ? group->gameObject() : building.gameObject();
}

void PlaySkin(BuildingObject& building, const char* anim) {
    if (auto* skin = building.CurrentSpine.get()) skin->PlayAnimation(anim);
}

void Listen(frame::IMessageHandle* handler, std::initializer_list<frame::QenMessageType> types, bool on) {
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    if (!bus) return;
    for (frame::QenMessageType t : types) {
        // Removing before adding keeps a repeated call with on set from stacking subscriptions;
        // with on false, the removal is the whole job.
        bus->RemoveSubscriber(t, handler);
        if (on) bus->AddSubscriber(t, handler);
    }
}

bool IsUpgradeHouseUIOpen() {
    auto& open = MapObjectLinks::Get().IsUpgradeHouseUIOpen;
    // An unset link counts as a closed panel.
    return open && open();
}

void OpenUpgradeHouseUI(const std::string& id) {
    if (auto& init = MapObjectLinks::Get().UpgradeHouseUIInit) init(id, true);
}

engine::GameObject* NamedChild(engine::GameObject& root, const std::string& name) {
    // An empty name returns before Find is called.
    return name.empty() ? nullptr : root.Find(name);
}

}  // namespace isle::world
