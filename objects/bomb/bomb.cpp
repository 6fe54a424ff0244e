// The placed bomb and the bomb resource: payment, countdown and explosion.
#include "objects/bomb/bomb.h"

#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_resource.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_resource.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "objects/bus.h"
#include "objects/harvest_helpers.h"
#include "objects/objects_links.h"
#include "world/building_manager.h"
#include "world/grid_build_system.h"
#include "world/map/cloud.h"

namespace isle::objects {
namespace {
constexpr const char* CLS = "Bomb";

// The lookup falls back in order: the asked id, then FALLBACK_PACK, then a default pack that
// carries just the asked id. After a fallback pack.id differs from the asked id: with "bomb_9"
// absent and "bomb_1" present, the caller gets the range, price and energy of bomb_1, and whatever
// uses pack.id says bomb_1 too. The result is a copy, so each bomb owns its pack.
data::GemToEnergy PackOf(const std::string& id, const char* cls) {
    if (const data::GemToEnergy* p = data::ConfigWrapperEnergyPack::GetEnergyPackById(id)) return *p;
    if (const data::GemToEnergy* p = data::ConfigWrapperEnergyPack::GetEnergyPackById(MineralBomb::FALLBACK_PACK)) {
        engine::Log::Error(cls, "no energy pack " + id + "; the pack " + MineralBomb::FALLBACK_PACK + " is used");
        return *p;
    }
    engine::Log::Error(cls, "no energy pack " + id + " nor " + MineralBomb::FALLBACK_PACK + "; the bomb clears nothing");
    data::GemToEnergy none;
    none.id = id;
    return none;
}

void LogBomb(const std::string& packId, const std::string& source) {
    if (auto& log = ObjectsLinks::Get().LogBomb) log(packId, source);
}

// The rest of the budget to the energy counter, flown from `from`, and its analytics.
void GiveRest(int rest, engine::GameObject& from) {
    // With nothing left of the budget, neither an item is added nor the flying effect started.
    if (rest > 0) {
        data::DataWrapperItem::AddItem(Mineral::ENERGY, rest, false);
        if (auto& fly = ObjectsLinks::Get().ItemPropSpawn) fly({{Mineral::ENERGY, rest}}, from, true);
    }
}

void LogBudget(const data::GemToEnergy& pack, int amount) {
    frame::GameUtils::LogCurrencyEarn(Mineral::ENERGY, pack.id, amount, Bomb::SUB_SOURCE);
    if (auto& refill = data::DataLinks::Get().logRefillEnergy) refill("BombPack");
}

// The reveal reaches CLOUD_EXTRA further than the blast: a pack with range 1 passes 1 + 4 = 5.
void RevealClouds(world::Cell cell, const data::GemToEnergy& pack) {
    if (world::CloudManager* clouds = world::CloudManager::Instance()) clouds->CheckCloudActive(cell, pack.range + Bomb::CLOUD_EXTRA);
}

void SetCount(const engine::Ref<engine::Text>& text, int n) {
    if (text) text->SetText(std::to_string(n));
}
}  // namespace

// ---- held bombs ----------------------------------------------------------------------------------

HeldBombs& HeldBombs::Get() { return engine::Runtime::Current().Get<HeldBombs>(); }

// An id without an entry counts as no promises, and find avoids adding an empty entry to the map.
// With 2 held and 1 promised the result is 1. It can fall below zero when held bombs are spent
// elsewhere during a placement (0 held, 1 promised gives -1), so compare it with zero by order,
// not by equality.
int HeldBombs::Available(const std::string& id) {
    auto& r = Get().reserved;
    auto it = r.find(id);
    return data::DataWrapperItem::GetItem(id) - (it == r.end() ? 0 : it->second);
}

// ---- placed bomb ---------------------------------------------------------------------------------

void Bomb::ReadFields(const nlohmann::json& fields) {
    world::MoveableObject::ReadFields(fields);
    engine::ReadField(fields, "id", id);
    engine::ReadField(fields, "explodeClip", explodeClip);
    engine::ReadField(fields, "textCountDown", textName_);
    engine::ReadField(fields, "avatar", avatarName_);
}

void Bomb::Awake() {
    world::MoveableObject::Awake();
    // The id must have been read by now, since the pack looked up here sets the price, the range
    // and the energy of this bomb.
    pack = PackOf(id, CLS);
    if (engine::GameObject* t = gameObject().Find(textName_)) textCountDown = t->GetComponent<engine::Text>();
    if (engine::GameObject* a = gameObject().Find(avatarName_)) avatar = a->GetComponent<engine::Animator>();
    if (world::GridBuildSystem* grid = world::GridBuildSystem::Instance()) {
        engine::Ref<Bomb> self(this);
        // The callback keeps a Ref and checks it on every call, because the grid's event may
        // outlive the bomb. The IsExploding test stops redraws after the confirmation, so tiles
        // drawn for another placement leave the range of a counting bomb alone.
        previewToken_ = grid->onDrawMoveTiles.Subscribe([self](bool red) {
            if (Bomb* b = self.get(); b && !b->IsExploding) b->DrawExplodeRange(red);
        });
    }
}

void Bomb::OnEnable() {
    world::MoveableObject::OnEnable();
    // An enabled bomb starts in its preview state, in which the grid's tile event may draw its
    // range.
    IsExploding = false;
}

void Bomb::OnDestroy() {
    // A token of 0 means that Awake found no grid and nothing was subscribed.
    if (previewToken_)
        if (world::GridBuildSystem* grid = world::GridBuildSystem::Instance()) grid->onDrawMoveTiles.Unsubscribe(previewToken_);
    range.Undraw();
    // Gives the promise back when a held bomb goes before it is paid. After a successful Pay the
    // flag is already down and this does nothing.
    ReleaseReservation();
    // A refused bomb goes after its placement has put it down: its cells are freed with it.
    UnsubscribeOccupiedTiles();
    world::MoveableObject::OnDestroy();
}

// Any earlier promise is released first, so calling this twice with false still leaves one promise
// for this bomb, not two. A bought bomb promises nothing, as its gems are checked in Pay.
void Bomb::SetSource(bool bought) {
    ReleaseReservation();
    isBought = bought;
    if (!bought) {
        ++HeldBombs::Get().reserved[id];
        reserved_ = true;
    }
}

// The flag makes repeated calls harmless: Pay, SetSource and OnDestroy may all come here, but one
// promise is returned once. The entry is erased when it reaches zero, so the map lists just the
// ids with open promises (2 becomes 1 and stays, 1 becomes 0 and goes).
void Bomb::ReleaseReservation() {
    if (!reserved_) return;
    reserved_ = false;
    auto& r = HeldBombs::Get().reserved;
    if (--r[id] <= 0) r.erase(id);
}

void Bomb::DrawExplodeRange(bool) {
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    // The cell comes from the transform, so the range follows where the bomb stands now. The bool
    // of the tile event has no influence on the drawing.
    range.Draw(grid ? grid->WorldToCell(transform().position()) : CurrentCellPos(), pack);
}

void Bomb::UndrawExplodeRange() { range.Undraw(); }

void Bomb::OnMouseDown() {
    // canMove is cleared when moving stops and again in Init, so a confirmed bomb ignores further
    // dragging.
    if (canMove) world::MoveableObject::OnMouseDown();
}

void Bomb::OnStopMoving() {
    world::MoveableObject::OnStopMoving();
    canMove = false;
}

// Either takes the full price and returns true, or returns false with gems, held bombs and the
// promise unchanged. Init relies on this to drop a refused bomb without a refund.
bool Bomb::Pay() {
    if (isBought) {
        // Exactly the price is enough: with a price of 8, 7 gems are refused and 8 leave 0.
        if (data::DataWrapperItem::Gem() < pack.gem) return false;
        data::DataWrapperItem::RemoveItem(Mineral::GEM, pack.gem);
        frame::GameUtils::LogCurrencySpend(Mineral::GEM, "Bomb", pack.gem, "Bomb");
        LogBomb(pack.id, "shop");
        return true;
    }
    // The held bomb promised at the spawn; gone meanwhile (spent elsewhere), it is not taken twice.
    if (!reserved_ || data::DataWrapperItem::GetItem(id) < 1) return false;
    // The promise must end along with the item. With 2 held and 1 promised, 1 is available; after
    // both steps 1 is held and none promised, still 1. If the promise stayed, the same bomb would
    // be subtracted twice and the result would be 0.
    ReleaseReservation();
    data::DataWrapperItem::RemoveItem(id, 1);
    LogBomb(pack.id, "free");
    return true;
}

void Bomb::Init(world::Cell cell) {
    world::GridObject::Init(cell);
    canMove = false;
    // Payment comes before the countdown, the animation and the sound, so a refused bomb shows
    // none of them. Destroying it leads to OnDestroy, which returns an unused promise and frees
    // the cells.
    if (!Pay()) {
        engine::Log::Warn(CLS, isBought ? "too few gems for the bomb " + id : "no held bomb " + id + " is left to use");
        Toast("Not enough item");
        // The shop can help just a purchase; a missing held bomb gets the message alone.
        if (isBought)
            if (auto& shop = ObjectsLinks::Get().UIPlayOnClickAddGem) shop();
        range.Undraw();
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    if (textCountDown) textCountDown->gameObject().SetActive(true);
    StartCoroutine(CountDownExplode());
    if (avatar) avatar->PlayFromStart("Activate_" + id);
    PlaySfx(explodeClip);
    // From here on the tile event no longer redraws the range that the countdown is going to
    // explode.
    IsExploding = true;
}

// Shows 3, 2 and 1 for one real second each, then explodes. The wait is in real time, so a changed
// game speed does not alter the count. The payment is already done in Init, and nothing here can
// refuse any more.
engine::Task Bomb::CountDownExplode() {
    for (int n = COUNT_FROM; n > 0; --n) {
        SetCount(textCountDown, n);
        co_await engine::WaitRealtime{1};
    }
    if (textCountDown) textCountDown->gameObject().SetActive(false);
    if (avatar) avatar->SetTrigger("Explode");
    // Explode spends the pack's energy on the marked resources and returns what is left, which
    // GiveRest hands to the player.
    const int rest = range.Explode(pack);
    GiveRest(rest, gameObject());
    // The cell is read before the bomb leaves its tiles and kept for the cloud reveal below.
    const world::Cell cell = CurrentCellPos();
    UnsubscribeOccupiedTiles();
    LogBudget(pack, rest);
    RevealClouds(cell, pack);
    Send(frame::Message(frame::QenMessageType::OnActivateBomb));
    // The object stays for REMOVE_DELAY after the Explode trigger so that the animation can be
    // seen; its tiles are free already.
    co_await engine::WaitSeconds{REMOVE_DELAY};
    engine::GameObject::Destroy(&gameObject());
}

// ---- bomb resource -------------------------------------------------------------------------------

void MineralBomb::ReadFields(const nlohmann::json& fields) {
    Mineral::ReadFields(fields);
    engine::ReadField(fields, "packId", packId);
    engine::ReadField(fields, "textCountDown", textName_);
    engine::ReadField(fields, "textGemOrigin", originName_);
    engine::ReadField(fields, "textGemReal", realName_);
}

void MineralBomb::Init(world::Cell cell) {
    Mineral::Init(cell);
    hasActivate = false;
    pack = PackOf(packId, TYPE_NAME);
    // A missing child or one without a Text gives an empty Ref. The template may therefore lack
    // any of the three labels, and each use tests for it.
    auto text = [this](const std::string& name) {
        engine::GameObject* t = gameObject().Find(name);
        return engine::Ref<engine::Text>(t ? t->GetComponent<engine::Text>() : nullptr);
    };
    textCountDown = text(textName_);
    textGemOrigin = text(originName_);
    textGemReal = text(realName_);
    if (textGemOrigin) textGemOrigin->SetText(std::to_string(pack.gem));
    // Two prices are shown: the pack's gem price above, and here the cost of the resource row,
    // which is the one really charged. Without a row the label reads 0.
    const data::ResourceData* row = data::ConfigWrapperResource::GetResourceData(id);
    if (textGemReal) textGemReal->SetText(std::to_string(row ? row->cost.countValue : 0));
}

// The first tap draws the range and opens the bubble; a tap while the bubble is open is passed on
// to it. Nothing is paid here.
void MineralBomb::OnClick() {
    if (hasActivate || isHarvesting) return;
    auto& links = ObjectsLinks::Get();
    if (!links.CanInteract(id)) return;
    Bounce();
    std::vector<world::Cell> path;
    Character* main = Controller(MainCharacter());
    // The character must be able to reach the bomb's surroundings, otherwise the bubble does not
    // open.
    if (!main || !FindRingPath(*main, path)) return Toast("Can not find path yet");
    // A placement still in progress is answered with No before this bomb takes the focus.
    if (world::BuildingManager* builds = world::BuildingManager::Instance(); builds && builds->IsMovingState())
        if (links.MoveObjectUINo) links.MoveObjectUINo();
    if (links.BubbleOpen(gameObject())) {
        if (links.HarvestMineralUIOnClick) links.HarvestMineralUIOnClick(gameObject());
        return;
    }
    if (!Data) return engine::Log::Error(TYPE_NAME, "no resource row for " + id + "; its bubble stays closed");
    // Besides showing the range, this prepares the `range` object whose minerals the countdown
    // later fades and explodes.
    DrawMineralRange();
    if (links.HarvestMineralUIShow)
        links.HarvestMineralUIShow(gameObject(), data::DataWrapperInfo::Level() >= Data->unlockLevel, Data->cost, Data->unlockLevel);
    if (links.SetLatestClickedObject) links.SetLatestClickedObject(gameObject());
    SetOutline(true);
}

void MineralBomb::DrawMineralRange() { range.Draw(CurrentCellPos(), pack, this); }

void MineralBomb::HideExplodeRange() { range.Undraw(); }

void MineralBomb::OnClickHarvest() {
    if (hasActivate || isHarvesting || !Data) return;
    // Affordable means at least the price; the payment itself is left to CompleteHarvestResource.
    // A shortage keeps the bomb unactivated, so the player can try again after the shop.
    if (data::DataWrapperItem::GetItem(Data->cost.id) >= Data->cost.countValue) return CompleteHarvestResource(false);
    Toast("Not enough item");
    if (auto& shop = ObjectsLinks::Get().UIPlayOnClickAddGem) shop();
}

// Repeats the activation and price checks because it can be called without OnClickHarvest. The
// bool is not used.
void MineralBomb::CompleteHarvestResource(bool) {
    if (hasActivate || !Data) return;
    // Paid at the confirmation: gems spent during the countdown cannot leave the bomb unpaid.
    const data::CountObject& cost = Data->cost;
    if (data::DataWrapperItem::GetItem(cost.id) < cost.countValue) return;
    // Raised before the payment and the countdown: a second call returns at the top, so the price
    // is taken once and one countdown runs.
    hasActivate = true;
    data::DataWrapperItem::RemoveItem(cost.id, cost.countValue);
    frame::GameUtils::LogCurrencySpend(cost.id, id, cost.countValue, "MineralBomb");
    StartCoroutine(CountDownExplode());
    PlaySfx(finishHarvestClip);
    engine::Ref<MineralBomb> self(this);
    // The bubble is hidden in a first deferred call and the animation starts in a second one
    // nested in it. Each checks the Ref again, as the bomb may be gone by the time it runs.
    frame::ManagerExtension::DelayInvoke(self, [self] {
        MineralBomb* b = self.get();
        if (!b) return;
        if (auto& hide = ObjectsLinks::Get().HarvestMineralUIDeactivate) hide(b->gameObject());
        frame::ManagerExtension::DelayInvoke(self, [self] {
            MineralBomb* b = self.get();
            if (!b) return;
            // The animation is named after the pack, not after the resource's own id, so a bomb on
            // the fallback pack plays "Activate_bomb_1".
            if (engine::ChildStateMachine* s = b->SkeletonGroup(); s && s->Current())
                if (auto* anim = s->Current()->GetComponentInChildren<engine::Animator>(true)) anim->Play("Activate_" + b->pack.id);
        }, 0);
    }, 0);
}

engine::Task MineralBomb::CountDownExplode() {
    if (textCountDown) textCountDown->gameObject().SetActive(true);
    // Fades the resources about to be cleared. They are held as Refs, so one that has vanished
    // since the range was drawn is skipped.
    for (const engine::Ref<Mineral>& ref : range.mineralsToExplode)
        if (Mineral* m = ref.get()) m->SetTransparent(true);
    for (int n = Bomb::COUNT_FROM; n > 0; --n) {
        SetCount(textCountDown, n);
        co_await engine::WaitRealtime{1};
    }
    if (textCountDown) textCountDown->gameObject().SetActive(false);
    if (engine::ChildStateMachine* s = SkeletonGroup(); s && s->Current())
        if (auto* anim = s->Current()->GetComponentInChildren<engine::Animator>(true)) anim->SetTrigger("Explode");
    const int rest = range.Explode(pack);
    GiveRest(rest, gameObject());
    const world::Cell cell = CurrentCellPos();
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
    // CompleteHarvestResource does not call Mineral's version, so the achievement count, the
    // mining message and the harvest time of the cell are recorded here.
    if (auto achievement = data::DataWrapperQuest::GetAchievement(data::AchievementType::MiningResource, id)) ++achievement->count;
    Send(frame::Message(frame::QenMessageType::OnMiningResource, id));
    data::DataWrapperResource::SetResourceHarvestTimestamp({cell.x, cell.y});
    const int price = Data ? Data->cost.countValue : 0;
    RevealClouds(cell, pack);
    Send(frame::Message(frame::QenMessageType::OnActivateBomb));
    // A price of 0, or no resource row, is logged as "free"; any other price as "map".
    LogBomb(pack.id, price != 0 ? "map" : "free");
    LogBudget(pack, pack.energy);
    co_await engine::WaitSeconds{Bomb::REMOVE_DELAY};
    // Unlike the placed bomb, which destroys its object, the resource ends through Mineral's
    // deactivation.
    DeactivateMineral();
}

}  // namespace isle::objects
