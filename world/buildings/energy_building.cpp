/*
 * Runs the wait, skip and collect cycle of the two energy buildings. The whole cycle hangs on one
 * collect stamp: the time left is worked out from it and the clock, so a collect sets it to now
 * and a skip sets it to 0. Init and the once-a-second countdown turn that time into the badge, the
 * panel texts and the skin, and a tap is routed by it to upgrade, waiting panel or collect. A new
 * stamp must be stored before the countdown is started again, because the countdown reads it at
 * once. The trade building reuses these steps but finds its state by id and gives up its level at
 * each collect.
 */
#include "world/buildings/energy_building.h"

#include "world/buildings/building_kind_steps.h"

#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/audio_manager.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/seams/hud_services.h"
#include "world/seams/map_object_services.h"

namespace isle::world {
namespace {

frame::AudioManager* Audio() { return frame::ManagerContainer::GetManager<frame::AudioManager>(); }

std::string TwoDigits(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// The limits are strict, so exactly 3600 reads "60m00s" and exactly 60 reads "60s". Above an hour
// the seconds are dropped: 3601 reads "1h00m".
std::string EnergyBuilding::CountDownText(int64_t remaining) {
    if (remaining > 3600) return std::to_string(remaining / 3600) + "h" + TwoDigits(remaining % 3600 / 60) + "m";
    if (remaining > 60) return std::to_string(remaining / 60) + "m" + TwoDigits(remaining % 60) + "s";
    return std::to_string(remaining) + "s";
}

int EnergyBuilding::SkipPrice(int64_t remaining) {
    // Adding 299 before the integer division rounds up: 31 gives 330 / 300 = 1, 301 gives 600 /
    // 300 = 2 and 21600 gives 72.
    return remaining > FREE_SECONDS ? int((remaining + SECONDS_PER_GEM - 1) / SECONDS_PER_GEM) : 0;
}

void EnergyBuilding::ReadFields(const nlohmann::json& fields) {
    BuildingObject::ReadFields(fields);
    engine::ReadField(fields, "waitingClip", waitingClip);
    engine::ReadField(fields, "collectClip", collectClip);
    engine::ReadField(fields, "finishGemClip", finishGemClip);
    engine::ReadField(fields, "energyCountDownPanel", panelName_);
    engine::ReadField(fields, "textCountDown", textCountDownName_);
    engine::ReadField(fields, "textGem", textGemName_);
    engine::ReadField(fields, "buttonCollectEnergy", badgeName_);
    engine::ReadField(fields, "iconGem", iconGemName_);
}

void EnergyBuilding::Awake() {
    BuildingObject::Awake();
    // A template may leave a child unnamed; the lookup then gives null and the reference below
    // keeps what it had.
    auto child = [this](const std::string& name) { return name.empty() ? nullptr : gameObject().Find(name); };
    auto text = [&](const std::string& name) {
        engine::GameObject* go = child(name);
        return go ? go->GetComponent<engine::Text>() : nullptr;
    };
    if (auto* go = child(panelName_)) energyCountDownPanel = go;
    if (auto* go = child(badgeName_)) buttonCollectEnergy = go;
    if (auto* go = child(iconGemName_)) iconGem = go;
    if (auto* t = text(textCountDownName_)) textCountDown = t;
    if (auto* t = text(textGemName_)) textGem = t;
}

// Timed steps run outside the building's own tasks, which a skip stops, and skip a destroyed building.
void EnergyBuilding::After(float seconds, std::function<void(EnergyBuilding&)> step) {
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(this), [self = engine::Ref<EnergyBuilding>(this), step] {
        if (EnergyBuilding* b = self.get()) step(*b);
    }, seconds);
}

void EnergyBuilding::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.get()) go->SetActive(active);
}

int64_t EnergyBuilding::Remaining() const {
    auto s = State();
    // A stamp of 1000000 read at 1010000 leaves 11600 s. A stamp of 0, or no state at all, puts
    // the end at 21600 in Unix time, long past, so the wait counts as over.
    return (s ? s->timeStampCollect : 0) + int64_t(COOLDOWN_SECONDS) - frame::TimeManager::UnixTimeNow();
}

bool EnergyBuilding::IsCountingDown() const { return Remaining() > 0; }

data::CountObject EnergyBuilding::Reward() const {
    const data::BuildingData* row = data::DataWrapperBuilding::GetCurrentBuildingData(id);
    return row ? row->reward : data::CountObject::Zero();
}

void EnergyBuilding::Init(Cell cell) {
    BuildingObject::Init(cell);
    state = data::DataWrapperBuilding::GetBuildingState(id);
    SetActive(energyCountDownPanel, false);
    SetActive(buttonCollectEnergy, false);
    // Without a reward there is nothing to wait for, so badge and panel stay hidden and no
    // countdown starts.
    if (Reward().countValue <= 0) return;
    if (IsCountingDown()) {
        StartCountDown();
    } else if (data::DataWrapperBuilding::GetBuildingLevel(id) >= 1) {
        SetActive(buttonCollectEnergy, true);
    } else {
        StartCountDown();  // its first pass finds the wait over and shows the badge
    }
}

void EnergyBuilding::StartCountDown() {
    // Init, LevelUp and a collect all come through here, so the previous countdown is stopped
    // before a new one writes to the same texts.
    StopCoroutine(countDown_);
    countDown_ = StartCoroutine(CountDownCollectEnergy());
}

// Ends itself once the wait is over instead of idling, so each new wait has to start it again
// through StartCountDown.
engine::Task EnergyBuilding::CountDownCollectEnergy() {
    int64_t remaining = Remaining();
    // Where ShowsBadge is false, the countdown leaves both the skin and the badge alone and only
    // keeps the panel up to date.
    if (ShowsBadge()) PlaySkin(*this, WORKING);
    while (true) {
        if (remaining <= 0) {
            if (ShowsBadge()) {
                PlaySkin(*this, IDLE);
                SetActive(buttonCollectEnergy, true);
            }
            SetActive(energyCountDownPanel, false);
            co_return;
        }
        SetActive(iconGem, remaining > FREE_SECONDS);
        if (auto* t = textGem.get())
            t->SetText(remaining > FREE_SECONDS ? std::to_string(SkipPrice(remaining)) : frame::GameUtils::GetTranslateText(FREE));
        if (auto* t = textCountDown.get()) t->SetText(CountDownText(remaining));
        // Read before the pause, so the next pass shows a value one second old, and the end is
        // acted on one pass after it is read.
        remaining = Remaining();
        co_await engine::WaitRealtime{1};
    }
}

void EnergyBuilding::ShowWaitingPanel() {
    if (auto* audio = Audio()) audio->PlaySfx(waitingClip, true);
    engine::GameObject* panel = energyCountDownPanel.get();
    // Only the tap that opens the panel schedules its hiding. A tap 2 s later returns here, and
    // the panel still closes 3 s after the first.
    if (!panel || panel->activeSelf()) return;
    panel->SetActive(true);
    After(PANEL_SECONDS, [](EnergyBuilding& b) {
        b.SetActive(b.energyCountDownPanel, false);
        if (auto* audio = Audio()) audio->StopSfx(b.waitingClip);
    });
}

void EnergyBuilding::OpenFunctionPanel(std::optional<std::string>) {
    ShowAdGate();
    // Tested before the wait, so an unbuilt or rewardless building leads to the upgrade even while
    // a stamp is still running.
    if (Reward().countValue <= 0 || data::DataWrapperBuilding::GetBuildingLevel(id) <= 0) {
        UpgradeStep();
    } else if (IsCountingDown()) {
        ShowWaitingPanel();
    } else {
        OnClickHarvest();
    }
}

// Keys are the id plus a suffix, such as "b_0_3TimeStampCollect". With unlock false the Unlock key
// keeps its value, so a skip does not undo an earlier unlock.
void EnergyBuilding::StoreCollectStamp(int64_t stamp, bool unlock) {
    auto& prefs = engine::Runtime::Current().prefs();
    prefs.SetInt(id + "TimeStampCollect", int(stamp));
    if (unlock) prefs.SetInt(id + "Unlock", 1);
}

void EnergyBuilding::FlyOut(const data::CountObject& reward) {
    // Starts at the badge, or at the building when it has no badge. Without a camera controller
    // the world position is used unconverted.
    engine::Vec3 at = buttonCollectEnergy ? buttonCollectEnergy->transform().position() : transform().position();
    if (CameraController* cam = CameraController::Instance()) at = cam->WorldToOverlay(at);
    ItemProp::Get().Spawn(reward.id, reward.countValue, engine::Vec2{at.x, at.y});
}

// Call it after the new stamp is stored: the countdown started here reads the time left from it,
// and with an old stamp it would end at once and bring the badge back.
void EnergyBuilding::FinishCollect() {
    After(HIDE_SECONDS, [](EnergyBuilding& b) {
        b.SetActive(b.buttonCollectEnergy, false);
        if (auto* audio = Audio()) audio->PlayOneShot(b.collectClip);
        b.StartCountDown();
    });
}

// Does not look at the wait itself; OpenFunctionPanel comes here only when it is over. The save is
// asked for after the stamp, the item and the achievement count have changed, so it covers all
// three.
void EnergyBuilding::OnClickHarvest() {
    const int64_t now = frame::TimeManager::UnixTimeNow();
    if (state) state->timeStampCollect = int(now);
    StoreCollectStamp(now, true);
    const data::CountObject reward = Reward();
    frame::GameUtils::LogCurrencyEarn(reward.id, id, reward.countValue, "Ingame");
    FlyOut(reward);
    data::DataWrapperItem::AddItem(reward.id, reward.countValue);
    RaiseMiningResource(id);
    SendMiningResource(id);
    SaveWithIsland();
    FinishCollect();
}

void EnergyBuilding::OnClickComplete() {
    const int64_t remaining = Remaining();
    if (remaining > FREE_SECONDS) {
        const int price = SkipPrice(remaining);
        // Too few gems leaves the wait and the balance as they were. With 601 s left the price is
        // 3, so 2 gems lead to the shop and 5 gems leave 2.
        if (data::DataWrapperItem::Gem() < price) {
            frame::PlayerPrefController::SetDemandIAP(DEMAND_FINISH_TIME);
            HudServices::Get().UIPlayOnClickAddGem();
            return;
        }
        frame::GameUtils::LogCurrencySpend("ss_001", "reduce_time_" + id, price, SpendGroup());
        data::DataWrapperItem::SetGem(data::DataWrapperItem::Gem() - price);
    }
    ForceComplete();
}

// Works by clearing the stamp, which makes Remaining negative. It takes no payment;
// OnClickComplete charges before calling it.
void EnergyBuilding::ForceComplete() {
    After(HIDE_SECONDS, [](EnergyBuilding& b) { b.SetActive(b.energyCountDownPanel, false); });
    if (ShowsBadge()) SetActive(buttonCollectEnergy, true);
    StopAllCoroutines();
    // The countdown was stopped with the other tasks, so its id is dropped and a later
    // StartCountDown does not refer to it.
    countDown_ = 0;
    if (auto* audio = Audio()) audio->PlayOneShot(finishGemClip);
    if (auto s = State()) s->timeStampCollect = 0;
    StoreCollectStamp(0, false);
    SaveWithIsland();
}

void EnergyBuilding::LevelUp() {
    BuildingObject::LevelUp();
    // Init runs again because the new level may have another reward row, and badge and countdown
    // are chosen from it.
    Init(CurrentCellPos());
}

// ---- trade ---------------------------------------------------------------------------------------

std::shared_ptr<data::BuildingState> EnergyTradeBuilding::State() const { return data::DataWrapperBuilding::GetBuildingState(id); }

// Does the placing itself instead of calling the base Init. The state member is not filled here,
// so the shared steps must go through State().
void EnergyTradeBuilding::Init(Cell cell) {
    // The saved flip goes on before the cells are taken, or a flipped one would overlap its neighbours.
    isFlip = data::DataWrapperBuilding::GetBuildingFlip(id);
    ApplyFlipState();
    ActivateSkin(data::DataWrapperBuilding::GetBuildingLevel(id));
    OriginPos = cell;
    area->position = cell;
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) transform().SetPosition(grid->CellToWorld(cell));
    PutDown();
    SetActive(energyCountDownPanel, false);
    // At level 0 with no wait left, the countdown ends on its first pass and, as ShowsBadge is
    // false, shows no badge.
    if (IsCountingDown() || data::DataWrapperBuilding::GetBuildingLevel(id) <= 0) {
        StartCountDown();
        SetActive(buttonCollectEnergy, false);
    } else {
        SetActive(buttonCollectEnergy, true);
    }
}

void EnergyTradeBuilding::OpenFunctionPanel(std::optional<std::string>) {
    // The wait is tested before the level here, because a collect drops the level to 0 while the
    // wait runs. The other order would offer the upgrade during the cooldown.
    if (IsCountingDown()) ShowWaitingPanel();
    else if (data::DataWrapperBuilding::GetBuildingLevel(id) > 0) OnClickHarvest();
    else UpgradeStep();
}

void EnergyTradeBuilding::OnClickHarvest() {
    const int64_t now = frame::TimeManager::UnixTimeNow();
    if (auto s = State()) {
        s->timeStampCollect = int(now);
        // Lowered before Reward is read, and this decides the amount: with rows of 5 and 9, a
        // level 2 building pays 5.
        s->level = 0;
    }
    StoreCollectStamp(now, true);
    const data::CountObject reward = Reward();  // level 0 reads the level-1 row
    frame::GameUtils::LogCurrencyEarn(reward.id, id, reward.countValue, "Ingame");
    FlyOut(reward);
    data::DataWrapperItem::AddItem(reward.id, reward.countValue);
    SendMiningResource(id);
    RaiseMiningResource(id);
    data::AchievementCounters::AddAchievementIfNeeded(data::AchievementType::BuildHouse, id);
    // The build count goes back to 0 together with the level.
    if (auto a = data::AchievementCounters::GetAchievement(data::AchievementType::BuildHouse, id)) a->count = 0;
    SaveWithIsland();
    FinishCollect();
}

// Squashes the holder to 0.8 of its height, then after half a second lets it spring back to 1. The
// level is not raised here.
void EnergyTradeBuilding::LevelUp() {
    if (engine::GameObject* holder = avatarHolder.get()) {
        engine::Tweens::ScaleY(*holder, SQUASH_Y, SQUASH_SECONDS).SetEase(engine::Ease::Linear).OnComplete([holder] {
            engine::Tweens::ScaleY(*holder, 1, SQUASH_SECONDS).SetDelay(RISE_DELAY).SetEase(engine::Ease::OutBack);
        });
    }
    if (auto* fx = fxUpgrade.get()) fx->Play();
    // Cleared before Init, which would otherwise find the old wait still running and start the
    // countdown instead of showing the badge.
    if (auto s = State()) s->timeStampCollect = 0;
    StoreCollectStamp(0, false);
    Init(CurrentCellPos());
}

}  // namespace isle::world
