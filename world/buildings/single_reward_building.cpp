/*
 * Hands out one reward when the building reaches its top configured level and remembers that it
 * was taken. Init finds that level, UpdateBadge shows the collect badge while the reward waits,
 * and a tap goes either to the upgrade step or to OnClickHarvest. The collect time in the saved
 * state links them: 0 means not yet taken, and any other value closes the reward for good.
 */
#include "world/buildings/single_reward_building.h"

#include "data/config/config_wrapper_building.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/scene.h"
#include "frame/audio_manager.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/time_manager.h"
#include "world/buildings/building_kind_steps.h"
#include "world/seams/map_object_services.h"

namespace isle::world {

void SingleRewardBuilding::ReadFields(const nlohmann::json& fields) {
    BuildingObject::ReadFields(fields);
    engine::ReadField(fields, "collectClip", collectClip);
    engine::ReadField(fields, "buttonCollect", badgeName_);
}

void SingleRewardBuilding::Awake() {
    BuildingObject::Awake();
    if (engine::GameObject* go = NamedChild(gameObject(), badgeName_)) buttonCollect = go;
}

void SingleRewardBuilding::UpdateBadge() {
    engine::GameObject* badge = buttonCollect.get();
    if (!badge) return;
    auto state = data::DataWrapperBuilding::GetBuildingState(id);
    const bool collected = state && state->timeStampCollect != 0;
    badge->SetActive(!collected && data::DataWrapperBuilding::GetBuildingLevel(id) >= levelToReceiveReward);
}

void SingleRewardBuilding::Init(Cell cell) {
    BuildingObject::Init(cell);
    // Must come before UpdateBadge, which compares the current level with it.
    levelToReceiveReward = data::ConfigWrapperBuilding::GetBuildingMaxLevel(id);
    UpdateBadge();
}

void SingleRewardBuilding::LevelUp() {
    BuildingObject::LevelUp();
    UpdateBadge();
}

void SingleRewardBuilding::OpenFunctionPanel(std::optional<std::string>) {
    auto state = data::DataWrapperBuilding::GetBuildingState(id);
    if (data::DataWrapperBuilding::GetBuildingLevel(id) < levelToReceiveReward) UpgradeStep();
    else if (state && state->timeStampCollect == 0) OnClickHarvest();
}

void SingleRewardBuilding::OnClickHarvest() {
    auto state = data::DataWrapperBuilding::GetBuildingState(id);
    if (!state) return;
    // Stamped before anything is granted: the badge stays visible for HIDE_SECONDS, and a second
    // tap in that time finds a nonzero stamp and gives nothing.
    state->timeStampCollect = int(frame::TimeManager::UnixTimeNow());
    const data::BuildingData* row = data::DataWrapperBuilding::GetCurrentBuildingData(id);
    // With no config row the steps below still run, with the zero reward.
    const data::CountObject reward = row ? row->reward : data::CountObject::Zero();
    frame::GameUtils::LogCurrencyEarn(reward.id, id, reward.countValue, "Harvest_Building");
    const engine::Vec3 at = buttonCollect ? buttonCollect->transform().position() : transform().position();
    ItemProp::Get().Spawn(reward.id, reward.countValue, engine::Vec2{at.x, at.y});
    SendMiningResource(id);
    data::DataWrapperItem::AddItem(reward.id, reward.countValue);
    RaiseMiningResource(id);
    // Saved after both the stamp and the item are set, so the two are stored together.
    SaveWithIsland();
    Invoke("HideCollectBadge", HIDE_SECONDS, [this] {
        // Looked up again when the delay ends, as the badge may be gone by then.
        if (engine::GameObject* badge = buttonCollect.get()) badge->SetActive(false);
        if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlayOneShot(collectClip);
    });
}

}  // namespace isle::world
