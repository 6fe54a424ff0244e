// The chest's tap, its open action with the shortage handling of the mineral, the draw and the step
// that takes it off the map after the reveal.
#include "objects/chest/mineral_chest.h"

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/manager_extension.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "objects/bus.h"
#include "objects/chest/open_chest_panel.h"
#include "objects/harvest_helpers.h"
#include "objects/objects_links.h"
#include "world/map/cloud.h"
#include "world/map/map_manager.h"

namespace isle::objects {
namespace {
constexpr const char* CLS = "MineralChest";
}

void MineralChest::OnClick() {
    // Covers the time from the start of opening until the chest leaves the map, so further taps do
    // nothing.
    if (isHarvesting || opened_) return;
    auto& links = ObjectsLinks::Get();
    if (!links.CanInteract(id)) return;
    Bounce();
    // The tap has already bounced by now, so even a chest that can't open gives a visible
    // response.
    if (!Data) return engine::Log::Error(CLS, "no resource row for " + id + "; the chest stays shut");
    if (!Data->unlockQuest.empty() && !data::DataWrapperQuest::IsQuestCompleted(Data->unlockQuest))
        return Toast("complete_previous_task");
    if (links.SetLatestClickedObject) links.SetLatestClickedObject(gameObject());
    SetOutline(true);
    harvestor = Controller(MainCharacter());
    if (!ReachThroughAmelia()) return Toast("Can not find path yet");
    OpenChestPanel* panel = OpenChestPanel::Instance();
    if (!panel) return;
    engine::Ref<MineralChest> self(this);
    // Nothing is paid or opened by the tap itself; that waits for the panel's button. The panel
    // may outlive the chest, so the callback looks it up again instead of holding a raw pointer.
    panel->Show(id, [self] {
        if (MineralChest* c = self.get()) c->OnClickHarvest();
    });
}

void MineralChest::OnClickHarvest() {
    // Checked again because the panel may have stood open for a while, during which a bomb could
    // have opened the chest.
    if (isHarvesting || opened_ || !Data) return;
    engine::Ref<MineralChest> self(this);
    OnOpenChest(
        Data->cost, [self] { if (MineralChest* c = self.get()) c->OnActiveOpenChest(); },
        [self] { if (MineralChest* c = self.get()) c->OnFailValidateOpenChest(); });
}

void MineralChest::OnOpenChest(const data::CountObject& cost, const std::function<void()>& onActivate,
                               const std::function<void()>& onFailValidate) {
    // Only compares and takes nothing; the price is paid in CompleteHarvestResource. Owning
    // exactly the price is enough: with a price of 5, 5 goes ahead and 4 is refused.
    if (data::DataWrapperItem::GetItem(cost.id) < cost.countValue) {
        if (onFailValidate) onFailValidate();
    } else if (onActivate) {
        onActivate();
    }
}

void MineralChest::OnActiveOpenChest() {
    isHarvesting = true;
    // The clip name is copied into the callback, so the delayed sound needs nothing from the chest
    // when it plays.
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(this), [clip = startHarvestClip] { PlaySfx(clip); },
                                         START_CLIP_DELAY);
    CompleteHarvestResource(false);
}

// The mineral's refusal routes by cost kind (gem shop, energy panel unless the flash sale shows, the
// missing-item popup whose retry opens again) and makes the chest opaque and idle again.
void MineralChest::OnFailValidateOpenChest() { OnFailValidateHarvestCommand(); }

std::vector<data::CountObject> MineralChest::DrawRewards(const data::ResourceData& row, int roll) {
    // The roll is passed in, so the same row and roll give the same set. A roll no set covers
    // falls back to the fixed rewards, and the player still gets something for the price.
    if (const std::vector<data::CountObject>* set = RewardSetFor(row, roll)) return *set;
    engine::Log::Error(CLS, "the reward sets of " + row.id + " have none for the roll " + std::to_string(roll) +
                                "; the fixed rewards are given");
    return row.rewards;
}

void MineralChest::CompleteHarvestResource(bool isExplode) {
    if (mapId != frame::PlayerPrefController::CurrentMap() || opened_) return;
    if (!Data) return engine::Log::Error(CLS, "no resource row for " + id + "; the chest stays shut");
    // Set before the payment, so a second call, say from an explosion during the wait, can neither
    // pay nor draw again.
    opened_ = true;
    isHarvesting = true;
    // A bomb's explosion has already counted the price against its budget.
    if (!isExplode) data::DataWrapperItem::RemoveItem(Data->cost.id, Data->cost.countValue);
    std::vector<data::CountObject> rewards = Data->rewards;
    // A drawn set replaces the fixed rewards and isn't added to them. There is a single draw, so
    // the panel and the later log show the same list.
    if (!Data->randomRewards.empty()) rewards = DrawRewards(*Data, engine::Runtime::Current().random().Range(0, 100));
    if (OpenChestPanel* panel = OpenChestPanel::Instance()) panel->PopupGiftInit(id, rewards);
    StartCoroutine(FinishOpen(std::move(rewards)));
}

// The rewards are taken by value because the task outlives its caller: they must still exist after
// the wait.
engine::Task MineralChest::FinishOpen(std::vector<data::CountObject> rewards) {
    co_await engine::WaitSeconds{DEACTIVATE_DELAY};
    // The island may have changed meanwhile: its record is no longer the one written below.
    if (mapId != frame::PlayerPrefController::CurrentMap()) co_return;
    // Tells OnDestroy that the harvest time is being recorded here and needs no second entry.
    finished_ = true;
    const Cell cell = CurrentCellPos();
    data::DataWrapperResource::SetResourceHarvestTimestamp({cell.x, cell.y});
    PlaySfx(finishHarvestClip);
    if (world::CloudManager* clouds = world::CloudManager::Instance()) clouds->CheckCloudActive(cell, CLOUD_RANGE);
    if (auto achievement = data::DataWrapperQuest::GetAchievement(data::AchievementType::MiningResource, id)) ++achievement->count;
    Send(frame::Message(frame::QenMessageType::OnMiningResource, id));
    // Saved after the time stamp and the achievement count are updated, so both are part of this
    // save.
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
    if (auto& log = ObjectsLinks::Get().LogOpenChest) {
        const world::MapManager* map = world::MapManager::Instance();
        // Island and zone are joined, so zone 3 on island 0 reads "0_3"; without a map manager the
        // zone is -1.
        const std::string place = std::to_string(mapId) + "_" + std::to_string(map ? map->GetZone(cell) : -1);
        const data::CountObject first = rewards.empty() ? data::CountObject{} : rewards.front();
        log(id, first.id, first.countValue, std::to_string(data::DataWrapperInfo::Level()), place);
    }
    DeactivateMineral();
}

void MineralChest::OnDestroy() {
    // What follows writes to the record the chest itself holds, since after an island change a
    // lookup by cell would reach the new island's records. A time that is already set is kept.
    Mineral::OnDestroy();
    // Torn down before its four seconds (an island change): an opened chest stays opened.
    if (opened_ && !finished_ && resourceState && resourceState->timeStampHarvest == 0)
        resourceState->timeStampHarvest = int(frame::TimeManager::UnixTimeNow());
}

}  // namespace isle::objects
