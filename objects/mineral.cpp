// The mineral's tap, the choice of its harvester, the bubble, the confirmation and its refusal, the
// walk and the ad video at arrival, and the completion of a harvest.
#include "objects/mineral.h"

#include <algorithm>

#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_resource.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "frame/player_pref_controller.h"
#include "objects/bus.h"
#include "objects/character_controller.h"
#include "objects/harvest_helpers.h"
#include "objects/objects_links.h"
#include "objects/pooled_effect.h"
#include "world/building_manager.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/cloud.h"
#include "world/map/map_manager.h"

namespace isle::objects {
namespace {
constexpr const char* CLS = "Mineral";
using frame::QenMessageType;

}  // namespace

// ---- fields and life cycle -----------------------------------------------------------------------

void Mineral::ReadFields(const nlohmann::json& fields) {
    world::Mineral::ReadFields(fields);
    // The base class has read mainCharacter as a plain number, and MainCharacter() casts it
    // without a check. A value outside the enum is therefore refused here, while the template
    // loads.
    if (mainCharacter < 0 || mainCharacter > int(CharacterName::Cupid))
        throw engine::FieldError("unknown mainCharacter " + std::to_string(mainCharacter));
    harvestAnimation = ReadPlayerAnimation(fields, "harvestAnimation", harvestAnimation);
    engine::ReadField(fields, "lootId", lootId);
    engine::ReadField(fields, "clickClip", clickClip);
    engine::ReadField(fields, "startHarvestClip", startHarvestClip);
    engine::ReadField(fields, "finishHarvestClip", finishHarvestClip);
    engine::ReadField(fields, "outlineMaterial", outlineMaterial);
    engine::ReadField(fields, "defaultMaterial", defaultMaterial);
    engine::ReadField(fields, "fxHarvest", fxHarvest);
    engine::ReadField(fields, "isGate", isGate);
}

void Mineral::OnDestroy() {
    Unsubscribe(QenMessageType::OnDoneLoadMap, this);
    // ShowBlockers() subscribes once per greyed mineral, so one Unsubscribe would not be enough;
    // the counter says how many are still open.
    for (; highlightSubscriptions_ > 0; --highlightSubscriptions_) Unsubscribe(QenMessageType::OnClickMineral, this);
}

void Mineral::Init(Cell cell) {
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    Place(cell);
    // The mineral has just been placed and is owed no cells. A flag left over from an earlier
    // harvest would make ResetHarvest() subscribe them a second time.
    cellsFreed_ = false;
    isHarvesting = false;
    // The object may still be settling onto its cell (a drop, a move); its cell is read again later.
    engine::Ref<Mineral> self(this);
    frame::ManagerExtension::DelayInvoke(self, [self] {
        if (Mineral* m = self.get()) m->area->position = world::CellUnder(*m);
    }, 1, true);
}

bool Mineral::IsAdsMineral() const { return gameObject().GetComponent<world::MineralAds>() != nullptr; }

std::string Mineral::AdsName() const {
    const world::MineralAds* ads = gameObject().GetComponent<world::MineralAds>();
    return ads ? ads->adsName : std::string();
}

// Gives null when no controller instance exists, so callers test the result before using it.
Character* Mineral::Controller(CharacterName name) const {
    CharacterController* c = CharacterController::Instance();
    return c ? c->GetCharacter(name) : nullptr;
}

// ---- look ----------------------------------------------------------------------------------------

engine::SpriteRenderer* Mineral::Avatar() const { return gameObject().GetComponentInChildren<engine::SpriteRenderer>(true); }

// A mineral is drawn by a sprite or by a state machine, and the sprite wins: this gives null as
// soon as there is an Avatar(). The look methods below branch in the same order.
engine::ChildStateMachine* Mineral::SkeletonGroup() const {
    return Avatar() ? nullptr : gameObject().GetComponentInChildren<engine::ChildStateMachine>(true);
}

engine::Vec3 Mineral::GetRenderPosition() const {
    if (engine::SpriteRenderer* a = Avatar()) return a->transform().position();
    if (engine::ChildStateMachine* s = SkeletonGroup()) return s->transform().position();
    return transform().position();
}

void Mineral::SetOutline(bool isActive) {
    if (Avatar()) {
        material = isActive ? outlineMaterial : defaultMaterial;
    } else if (engine::ChildStateMachine* s = SkeletonGroup()) {
        // State 0 is the plain look, 1 the outlined and 2 the transparent one. Switching the
        // outline off leaves state 1 only, so when QueueHarvest() sets transparency first and then
        // drops the outline, state 2 survives.
        if (isActive) s->ChangeState(1);
        else if (s->CurrentIndex() == 1) s->ChangeState(0);
    }
}

void Mineral::SetTransparent(bool isTransparent) {
    if (engine::SpriteRenderer* a = Avatar()) {
        a->color = {1, 1, 1, isTransparent ? 0.5f : 1.f};
    } else if (engine::ChildStateMachine* s = SkeletonGroup()) {
        // Mirrors SetOutline(): going opaque changes the state only when it is 2, so an outline
        // shown in state 1 is kept.
        if (isTransparent) s->ChangeState(2);
        else if (s->CurrentIndex() == 2) s->ChangeState(0);
    }
}

void Mineral::MarkAsExplode() {
    // Acts on sprites alone; a mineral drawn by a state machine can be a blocker too but does not
    // change its look.
    if (engine::SpriteRenderer* a = Avatar()) a->color = {0.5f, 0.5f, 0.5f, 1};
}

void Mineral::OnGetOutOfExplodeRange() {
    // The grey replaced the whole colour, alpha included, so the half transparency of a mineral
    // queued for harvest has to be put back here.
    if (engine::SpriteRenderer* a = Avatar()) a->color = {1, 1, 1, isHarvesting ? 0.5f : 1.f};
}

void Mineral::Bounce() {
    engine::GameObject* target = Avatar() ? &Avatar()->gameObject() : SkeletonGroup() ? &SkeletonGroup()->gameObject() : nullptr;
    if (target) StartCoroutine(objects::Bounce(engine::Ref<engine::GameObject>(target), BOUNCE_SCALE, BOUNCE_SECONDS));
}

// ---- the tap -------------------------------------------------------------------------------------

void Mineral::OnClick() {
    // Once confirmed, the mineral ignores taps until the harvest completes or is reset, so its
    // harvester cannot be swapped under a queued command.
    if (isHarvesting) return;
    auto& links = ObjectsLinks::Get();
    if (!links.CanInteract(id)) return;
    if (links.ArrowFindHide) links.ArrowFindHide();
    PlaySfx(clickClip);
    Bounce();
    // Minerals that greyed their blockers listen for this message to restore the colours. It goes
    // out before OpenBubble(), because ShowBlockers() may subscribe this very mineral to it later
    // in the same tap.
    Send(frame::Message(QenMessageType::OnClickMineral));

    if (IsAdsMineral()) {
        const std::string adsName = AdsName();
        // No video to show is told as such; the wait between videos only when one could play.
        if (!links.IsRewardVideoAdsReady()) return Toast("ad_not_downloaded");
        if (!links.CanShowAds(adsName)) return Toast("ad_cooldown");
    }
    // A mineral without a resource row passes this test and goes on to OpenBubble(), which logs
    // the missing row.
    if (Data && !Data->unlockQuest.empty() && !data::DataWrapperQuest::IsQuestCompleted(Data->unlockQuest))
        return Toast("complete_previous_task");
    if (world::BuildingManager* builds = world::BuildingManager::Instance(); builds && builds->IsMovingState())
        if (links.MoveObjectUINo) links.MoveObjectUINo();
    // A tap while the bubble is open goes to the bubble and returns here, so the harvester chosen
    // by the earlier tap stays.
    if (links.BubbleOpen(gameObject())) {
        if (links.HarvestMineralUIOnClick) links.HarvestMineralUIOnClick(gameObject());
        if (Data && Data->cost.id == ADS_COST && links.LogAdsClick) links.LogAdsClick(AdsName());
        return;
    }
    if (links.SetLatestClickedObject) links.SetLatestClickedObject(gameObject());
    SetOutline(true);

    Character* main = Controller(MainCharacter());
    Character* first = Controller(CharacterName::Amelia);
    Character* chosen = main;
    // Amelia takes over when the main character's queue is longer than hers by at least one: 3
    // against 2 gives her the job, 2 against 2 does not. Digging stays with the main character
    // whatever the queues. If Amelia is the main character, the difference is 0 and nothing
    // changes.
    if (main && first && main->HarvestQueueCount() - first->HarvestQueueCount() >= 1 && harvestAnimation != PlayerAnimation::Dig)
        chosen = first;
    // This may be null when the main character is absent; OnClickHarvest() then looks for one
    // again.
    harvestor = chosen;
    OpenBubble();
}

bool Mineral::FindRingPath(Character& character, std::vector<Cell>& path) const {
    return objects::FindRingPath(character, *area, path);
}

void Mineral::OpenBubble() {
    auto& links = ObjectsLinks::Get();
    auto show = [&] {
        if (!Data) {
            engine::Log::Error(CLS, "no resource row for " + id + "; its bubble stays closed");
            return;
        }
        // The second argument tells the bubble whether the player's level has reached the unlock
        // level. The bubble is requested either way, and the level needed is passed along with the
        // cost.
        if (links.HarvestMineralUIShow)
            links.HarvestMineralUIShow(gameObject(), data::DataWrapperInfo::Level() >= Data->unlockLevel, Data->cost,
                                       Data->unlockLevel);
        Send(frame::Message(QenMessageType::OnDataChange));
        if (Data->cost.id == ADS_COST && links.LogAdsShow) links.LogAdsShow(AdsName());
    };
    // The bubble is offered only when someone can get to the mineral; otherwise the player is
    // shown what stands in the way.
    if (ReachThroughAmelia()) return show();
    ShowBlockers();
}

bool Mineral::ReachThroughAmelia() {
    std::vector<Cell> path;
    Character* h = harvestor.get();
    if (h && FindRingPath(*h, path)) return true;
    // When the main character is Amelia, there is no one else to try.
    if (MainCharacter() == CharacterName::Amelia) return false;
    Character* amelia = Controller(CharacterName::Amelia);
    if (!amelia || !FindRingPath(*amelia, path)) return false;
    world::MapManager* m = world::MapManager::Instance();
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    // The path's last cell is Amelia's goal beside the mineral, so the chosen harvester is put at
    // the anchor nearest to it. Without a harvester, map or grid nothing is moved, yet the result
    // is still true because Amelia can reach the mineral.
    if (h && m && grid) h->transform().SetPosition(grid->CellToWorld(m->GetNearestAnchorPos(path.back())));
    return true;
}

void Mineral::ShowBlockers() {
    Toast("Can not find path yet");
    Character* main = Controller(MainCharacter());
    world::IsometricPathFinding* finder = world::IsometricPathFinding::Instance();
    if (!main || !finder) return;
    const Cell own = CurrentCellPos(), from = main->CellPos();
    // Beyond 20 the player gets the message alone, with no path search and no highlight.
    if (world::IsometricPathFinding::GetDistance(own, from) > BLOCKER_RADIUS) return;
    // This search may pass through obstacles, so it finds a way even where walking fails. The
    // minerals lying on it are the ones to clear.
    const std::vector<Cell> path = finder->FindIsometricPathThroughObstacle(own, from);
    highLightMinerals.clear();
    auto& links = ObjectsLinks::Get();
    for (Cell c : path) {
        const world::OccupantSet* set = nullptr;
        if (!finder->TryGetObjectsAtTile(c, set) || !set) continue;
        for (world::GridOccupant* o : set->Objects()) {
            // With position 0 given, rfind tests just the first letter, which sorts out other
            // occupants before the component lookup. The load pass names a mineral's object after
            // its id, so the test relies on ids that start with r.
            Mineral* blocker = o->name.rfind('r', 0) == 0 ? o->GetComponent<Mineral>() : nullptr;
            if (!blocker) continue;
            // The list is still empty at the first blocker found, so a single arrow is shown
            // however many are greyed.
            if (highLightMinerals.empty() && links.ArrowFindShow) links.ArrowFindShow(*o, ARROW_OFFSET);
            blocker->MarkAsExplode();
            highLightMinerals.emplace_back(blocker);
            Subscribe(QenMessageType::OnClickMineral, this);
            // The list and the counter grow together. A mineral covering two tiles of the path can
            // be entered twice, which makes two subscriptions to give back.
            ++highlightSubscriptions_;
        }
    }
}

void Mineral::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnDoneLoadMap) {
        // The load pass runs once per subscription, so it is given up before the work starts.
        Unsubscribe(QenMessageType::OnDoneLoadMap, this);
        subscribedToLoad_ = false;
        CheckRespawnAfterMapLoaded();
        return;
    }
    // Whatever is not the load message is taken as a tap on some mineral, the other type this
    // class subscribes to, and ends the highlight.
    if (world::GridBuildSystem* grid = world::GridBuildSystem::Instance()) {
        if (engine::TileLayer* temp = grid->tempTileMap.get()) temp->CompressBounds();
        grid->ClearArea();
    }
    // The list stays until the next highlight; only the colours and the subscriptions go.
    for (const engine::Ref<Mineral>& ref : highLightMinerals) {
        if (Mineral* m = ref.get()) m->OnGetOutOfExplodeRange();
        // Several subscriptions can bring the same tap here more than once, and the list is still
        // filled on the later calls. The counter stops them from unsubscribing more often than
        // ShowBlockers() subscribed.
        if (highlightSubscriptions_ > 0) {
            --highlightSubscriptions_;
            Unsubscribe(QenMessageType::OnClickMineral, this);
        }
    }
}

// ---- confirmation, refusal, activation, arrival --------------------------------------------------

void Mineral::OnClickHarvest() {
    // A second confirmation would queue a second command for the same mineral.
    if (isHarvesting) return;
    if (!Data) {
        engine::Log::Error(CLS, "no resource row for " + id + "; nothing is harvested");
        return;
    }
    std::vector<Cell> path;
    Character* h = harvestor.get();
    // The harvester from the tap may be missing by now, so the main character is tried, and after
    // that Amelia. If neither has a path, the method returns with no command queued and no cells
    // freed.
    if (!h) harvestor = h = Controller(MainCharacter());
    if (!h || !FindRingPath(*h, path)) {
        Character* amelia = Controller(CharacterName::Amelia);
        if (!amelia || !FindRingPath(*amelia, path)) return;
        harvestor = amelia;
    }
    QueueHarvest();
}

void Mineral::QueueHarvest() {
    SetTransparent(true);
    // The command's first callback reads this flag through IsMineralHarvestCompleted(). It must be
    // set before the command is handed over, or the command would look finished from the start.
    isHarvesting = true;
    SetOutline(false);
    UnsubscribeObstacleOnMap();
    engine::Ref<Mineral> self(this);
    // The callbacks hold a Ref because the command can outlast the mineral. A mineral that is gone
    // counts as completed, so the character is not kept waiting for it.
    harvestor->SubscribeHarvestCommand(
        Data->cost, [self] { Mineral* m = self.get(); return !m || m->IsMineralHarvestCompleted(); },
        [self] { if (Mineral* m = self.get()) m->OnActivateHarvestCommand(); },
        [self] { if (Mineral* m = self.get()) m->OnFailValidateHarvestCommand(); },
        // Its character left: the harvest is taken back unless another character holds it by now.
        [self, by = harvestor] {
            if (Mineral* m = self.get(); m && m->isHarvesting && m->harvestor == by) m->ResetHarvest();
        });
}

void Mineral::UnsubscribeObstacleOnMap() {
    // Cells are freed only for a placed mineral that leaves nothing behind. One with a successor
    // keeps them, since the next mineral will stand on the same spot.
    if (!Data || !Data->spawn.empty() || !placed_) return;
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
    // Remembered so that ResetHarvest() takes back exactly what was freed here.
    cellsFreed_ = true;
}

void Mineral::ResetHarvest() {
    isHarvesting = false;
    SetTransparent(false);
    // A harvest that did not happen gives the mineral its cells back.
    if (cellsFreed_ && placed_ && gameObject().activeInHierarchy()) {
        SubscribeOccupiedTiles();
        SubscribeObstacle();
    }
    cellsFreed_ = false;
}

void Mineral::OnFailValidateHarvestCommand() {
    auto& links = ObjectsLinks::Get();
    const data::CountObject& cost = Data->cost;
    engine::Ref<Mineral> self(this);
    if (cost.id == GEM) {
        if (links.UIPlayOnClickAddGem) links.UIPlayOnClickAddGem();
    } else if (cost.id == ENERGY) {
        // The flash sale is looked up when the delayed call runs, not now, so a sale opened in the
        // meantime keeps the energy dialog from appearing on top of it.
        frame::ManagerExtension::DelayInvoke(self, [] {
            auto& l = ObjectsLinks::Get();
            if (l.FlashSaleIsActive && l.FlashSaleIsActive()) return;
            if (l.UIPlayOnClickAddEnergy) l.UIPlayOnClickAddEnergy();
        }, 0);
    } else if (cost.id.size() > 1 && cost.id[1] == '_') {
        // Item ids such as m_01 have an underscore as second letter; ss_002 does not, so a failed
        // ad cost is just reset. The dialog is given the shortfall: a cost of 5 with 2 held asks
        // for 3.
        if (links.ResourceMissingSingleShow)
            links.ResourceMissingSingleShow(cost.id, cost.countValue - data::DataWrapperItem::GetItem(cost.id), [self] {
                // OnClickHarvest() returns at once while isHarvesting is set. The delay lets the
                // ResetHarvest() below run first, even if the dialog were to call back
                // immediately.
                frame::ManagerExtension::DelayInvoke(self, [self] { if (Mineral* m = self.get()) m->OnClickHarvest(); }, 0);
            });
    }
    ResetHarvest();
}

void Mineral::OnActivateHarvestCommand() {
    if (!gameObject().activeInHierarchy()) {
        isHarvesting = false;
        SetTransparent(false);
        return;
    }
    // This lambda is used only within this call, so it may hold the bare pointer; the arrival
    // callback further down outlives the call and needs a Ref.
    auto fail = [this](const std::string& why) {
        ResetHarvest();
        if (auto& log = ObjectsLinks::Get().LogRandom) log("mineral_harvest_" + id, why);
        engine::Log::Warn(CLS, "mineral_harvest_" + id + ": " + why);
    };
    Character* h = harvestor.get();
    std::vector<Cell> path;
    if (!h) return fail("the harvester is gone");
    // The path is searched again because time has passed in the queue: the character may stand
    // elsewhere and the way may have changed since the confirmation.
    if (!FindRingPath(*h, path)) return fail("no reachable cell next to the mineral");
    engine::Ref<Mineral> self(this);
    if (!h->Move(path, [self] { if (Mineral* m = self.get()) m->StartHarvestResource(); }, true, false, harvestAnimation,
                 transform().position().x))
        fail("the move could not start");
}

void Mineral::StartHarvestResource() {
    if (!gameObject().activeInHierarchy()) return;
    Character* h = harvestor.get();
    if (!h) return;
    h->ChangePose(transform().position() - h->transform().position());
    engine::Ref<Mineral> self(this);
    // The animation's event may fire more than once; only the first completes this harvest.
    auto onComplete = [self] {
        Mineral* m = self.get();
        // The flag also turns away an animation event that arrives after the harvest was reset.
        if (!m || !m->isHarvesting || !m->gameObject().activeInHierarchy()) return;
        PlaySfx(m->startHarvestClip);
        m->CompleteHarvestResource(false);
    };
    if (!IsAdsMineral()) return h->StartHarvest(harvestAnimation, onComplete);

    auto& links = ObjectsLinks::Get();
    const std::string adsName = AdsName();
    // The tap checked this already, but the video may have been used up or put on cooldown during
    // the wait and the walk. The mineral is then released and its bubble closed.
    if (!links.CanShowAds(adsName) || !links.IsRewardVideoAdsReady()) {
        ResetHarvest();
        if (links.HarvestMineralUIDeactivate) links.HarvestMineralUIDeactivate(gameObject());
        return;
    }
    // Started before the video is requested, so that either callback already has a task id to
    // stop. If neither comes within the two seconds, the mineral is reset.
    handleAdsNotShow = StartCoroutine(HandleAdsNotShow([self] { if (Mineral* m = self.get()) m->ResetHarvest(); }));
    // Both callbacks outlive this function and must see the same flag, so it lives in shared
    // memory.
    auto earned = std::make_shared<bool>(false);
    auto onUserEarnedReward = [self, earned, adsName, onComplete] {
        Mineral* m = self.get();
        if (!m) return;
        *earned = true;
        m->StopCoroutine(m->handleAdsNotShow);
        auto& l = ObjectsLinks::Get();
        if (l.LogAdsView) l.LogAdsView(adsName, "");
        if (l.LogAdViewed) l.LogAdViewed(adsName, "");
        if (l.AdsControllerOnWatchAdsCompleted) l.AdsControllerOnWatchAdsCompleted(adsName);
        if (Character* c = m->harvestor.get()) c->StartHarvest(m->harvestAnimation, onComplete);
    };
    // The hub closes the video after paying it: only a close without the reward resets the mineral.
    auto onAdClosed = [self, earned] {
        Mineral* m = self.get();
        if (!m) return;
        m->StopCoroutine(m->handleAdsNotShow);
        if (!*earned) m->ResetHarvest();
    };
    if (links.AdsControllerShowVideoReward) links.AdsControllerShowVideoReward(onUserEarnedReward, onAdClosed);
}

// The callback is taken by value so that the coroutine keeps its own copy; a reference would
// dangle once the caller's temporary is gone.
engine::Task Mineral::HandleAdsNotShow(std::function<void()> onAdsNotShow) {
    co_await engine::WaitSeconds{ADS_WATCHDOG_SECONDS};
    if (onAdsNotShow) onAdsNotShow();
}

// ---- completion ----------------------------------------------------------------------------------

const std::vector<data::CountObject>* Mineral::RewardSetFor(const data::ResourceData& row, int roll) {
    if (row.randomRewards.empty()) return &row.rewards;
    // The rates are rising upper bounds, each exclusive. With rates 30 and 100, a roll of 29 picks
    // the first set and 30 the second. With fewer rates than sets, a roll past the last rate takes
    // the next set: rates of just 50 and two sets give the second for 70. Null means the index ran
    // past the sets.
    size_t j = 0;
    while (j < row.randomRates.size() && row.randomRates[j] <= roll) ++j;
    return j < row.randomRewards.size() ? &row.randomRewards[j].array : nullptr;
}

// An explosion skips the cost, the spending logs, the finishing sound and the cloud check. It
// still pays the rewards and leaves a successor or a stamp as a normal harvest does.
void Mineral::CompleteHarvestResource(bool isExplode) {
    // If the player has changed maps meanwhile, nothing is charged or paid here.
    if (mapId != frame::PlayerPrefController::CurrentMap()) return;
    if (!Data) {
        engine::Log::Error(CLS, "no resource row for " + id + "; the harvest pays nothing");
        DeactivateMineral();
        return;
    }
    auto& links = ObjectsLinks::Get();
    const data::ResourceData& row = *Data;
    const data::CountObject& cost = row.cost;
    const bool ads = IsAdsMineral();
    const std::string adsName = AdsName();
    const engine::Ref<engine::GameObject> self(&gameObject());

    if (!isExplode) data::DataWrapperItem::RemoveItem(cost.id, cost.countValue);
    if (cost.id == ENERGY) Send(frame::Message(QenMessageType::OnEarnScoreRanking, "energyScore", std::to_string(cost.countValue), self));
    if (!isExplode) {
        if (cost.id == ENERGY) {
            if (links.LogSpendEnergy) links.LogSpendEnergy(cost.countValue, data::DataWrapperItem::Energy());
            if (links.LogFarmAnItem) links.LogFarmAnItem(row.id, cost.countValue);
        }
        if (id != "r_012") frame::GameUtils::LogCurrencySpend(cost.id, id, cost.countValue, "Mineral");
    }

    const std::vector<data::CountObject>* set = &row.rewards;
    if (!row.randomRewards.empty()) {
        const int roll = engine::Runtime::Current().random().Range(0, 100);
        set = RewardSetFor(row, roll);
        if (!set) {
            engine::Log::Error(CLS, "the reward sets of " + row.id + " have none for the roll " + std::to_string(roll) +
                                        "; the fixed rewards are paid");
            set = &row.rewards;
        }
    }
    std::vector<data::CountObject> flyouts;
    for (const data::CountObject& item : *set) {
        // For an ad mineral the row decides which items are given, while the amount comes from the
        // ad's reward and is the same for each item in the set.
        const int amount = ads ? links.AdsReward(adsName) : item.countValue;
        frame::GameUtils::LogCurrencyEarn(item.id, id, amount, ads ? "Mineral_Ads" : "Harvest_Mineral");
        if (item.id == ENERGY)
            if (auto& refill = data::DataLinks::Get().logRefillEnergy) refill("Harvest_Mineral");
        if (data::ConfigWrapperDecoration::IsStorageObject(item.id))
            data::DataWrapperStorage::AddObjectToStorage(item.id, item.id, amount);
        else
            data::DataWrapperItem::AddItem(item.id, amount, false);
        flyouts.emplace_back(item.id, amount);
        data::DataWrapperInfo::CheckAndUpdateStoryProgress(item.id);
    }
    if (links.ItemPropSpawn) links.ItemPropSpawn(flyouts, gameObject(), false);
    SpawnPooledEffect(fxHarvest, transform().position() + engine::Vec3{0, FX_HEIGHT, 0});

    // Read before the deactivation, since the stamp, the clouds and the mining message below all
    // need the cell.
    const Cell cell = CurrentCellPos();
    DeactivateMineral();
    if (!row.spawn.empty()) {
        // The saved state now names the successor, so the next load pass creates that one instead
        // of this mineral.
        if (resourceState) resourceState->id = row.spawn;
        world::BuildingManager* builds = world::BuildingManager::Instance();
        engine::GameObject* parent = builds ? builds->GetGridObjectParent<world::Mineral>() : nullptr;
        const engine::Vec3 at = transform().position();
        // Creation finishes later, when this mineral may be gone, so the position and the key are
        // copied into the callback.
        engine::Runtime::Current().scenes().InstantiateAsync(row.spawn, parent, [at, key = row.spawn](engine::GameObject* go) {
            if (!go) return engine::Log::Error(CLS, "the successor " + key + " could not be created");
            go->transform().SetPosition(at);
            go->transform().SetRotationZ(0);
        });
    } else {
        // Without a successor the cell is marked as harvested; ShouldRespawn() compares this stamp
        // with the current day on later loads.
        data::DataWrapperResource::SetResourceHarvestTimestamp({cell.x, cell.y});
    }
    if (!isExplode) {
        PlaySfx(finishHarvestClip);
        if (world::CloudManager* clouds = world::CloudManager::Instance()) clouds->CheckCloudActive(cell, CLOUD_RANGE);
    }
    if (auto achievement = data::DataWrapperQuest::GetAchievement(data::AchievementType::MiningResource, id)) ++achievement->count;
    Send(frame::Message(QenMessageType::OnMiningResource, id, engine::Vec2Int{cell.x, cell.y}));
    // Saving comes last so that the items, the cell's state and the achievement count are all
    // changed by then.
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

void Mineral::DeactivateMineral() {
    world::Mineral::DeactivateMineral();
    // Clearing both flags keeps late animation events from paying again and a late ResetHarvest()
    // from taking back cells for a mineral that is gone.
    isHarvesting = false;
    cellsFreed_ = false;
}

}  // namespace isle::objects
