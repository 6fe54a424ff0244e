// The animal's production cycle: feeding, the production task, collection, early finishes, retirement,
// the counted placement, and the strolls around the home cell.
#include "objects/animal/animal.h"

#include "data/config/config_wrapper_animal.h"
#include "data/data_links.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "engine/scene.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "objects/bus.h"
#include "objects/harvest_helpers.h"
#include "objects/objects_links.h"
#include "ui/hud/hud_seams.h"
#include "world/building_manager.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"
#include "world/map_objects/moveable_object.h"

namespace isle::objects {
namespace {
// Runs one animal from two saved values, the stamp of its last feeding and its count of harvests.
// A tap picks the step: pay out and remove a retired animal, feed a hungry one, collect finished
// products, or show the countdown. The Produce task turns the feed stamp into that countdown and
// raises canHarvest at its end, and ForceComplete reaches the same end early. Walking is a second
// task beside it: Wander picks targets, Move follows a path, and Update steps it. The two share
// the cell area, which has to be released from the grid before its position changes and taken
// again afterwards.
constexpr const char* CLS = "Animal";
using frame::QenMessageType;
}  // namespace

// The loop covers the fields that hold a plain string, through pointers to the members; the list
// of holders and the flag have other types and are read on their own.
void Animal::ReadFields(const nlohmann::json& fields) {
    world::Animal::ReadFields(fields);
    for (auto [key, field] : {std::pair{"panelHungry", &panelHungry}, {"panelGrow", &panelGrow}, {"panelHarvest", &panelHarvest},
                              {"panelReward", &panelReward}, {"textTimeHarvest", &textTimeHarvest},
                              {"textGemComplete", &textGemComplete}, {"iconGem", &iconGem}, {"touchClip", &touchClip},
                              {"harvestClip", &harvestClip}, {"finishGemClip", &finishGemClip},
                              {"textAmountFood", &textAmountFood}, {"canvas", &canvas}})
        engine::ReadField(fields, key, *field);
    engine::ReadField(fields, "animHolders", animHolders);
    engine::ReadField(fields, "canWandering", canWandering);
}

// An empty path yields null, so a template can drop a part by leaving its field blank.
engine::GameObject* Animal::Part(const std::string& path) const { return path.empty() ? nullptr : gameObject().Find(path); }

// A missing child is passed over in silence, so templates without some of the panels still run the
// whole cycle.
void Animal::ShowPart(const std::string& path, bool on) const {
    if (engine::GameObject* o = Part(path)) o->SetActive(on);
}

// Logs an unknown id and returns null, which callers have to check. IsDead and
// UpdateTextAmountFood look the row up directly instead, so they stay quiet about it.
const data::AnimalData* Animal::Data() const {
    const data::AnimalData* row = data::ConfigWrapperAnimal::GetAnimalData(id);
    if (!row) engine::Log::Error(CLS, "no animal row " + id);
    return row;
}

// The two harvestTime fields differ: the one in the state counts collections, the one in the row
// is a duration in minutes. With a limit of 3 the animal is alive at counts 0, 1 and 2 and retired
// from 3 on. Without a state or a row it counts as alive.
bool Animal::IsDead() const {
    const data::AnimalData* row = data::ConfigWrapperAnimal::GetAnimalData(id);
    return state && row && state->harvestTime >= row->limitHarvestTime;
}

void Animal::Save() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

// ---- binding -------------------------------------------------------------------------------------

void Animal::Init(std::shared_ptr<data::AnimalState> animalState) {
    world::Animal::Init(std::move(animalState));
    Start(CurrentCellPos());
}

// Brings panels and tasks in line with the bound state, both after a load and right after
// placement. A retired animal shows its reward panel in place of the hungry one and starts neither
// production nor strolls.
void Animal::Start(world::Cell) {
    const data::AnimalData* row = Data();
    canHarvest = false;
    ShowPart(panelGrow, false);
    ShowPart(panelHarvest, false);
    const bool dead = IsDead();
    ShowPart(panelHungry, state && state->IsHungry() && !dead);
    ShowPart(panelReward, dead);
    world::MapManager* map = world::MapManager::Instance();
    if (map) map->SubscribeAnimal(this);
    // The counter only catches up with the island's count: counted kinds add the message's count, so a
    // message at every load would inflate them.
    if (id.rfind("a_", 0) == 0 && map) {
        // Example: a counter of 1 with two of the kind on the island is raised to 2 and announced
        // once; at 2 or more nothing is sent.
        auto counter = data::DataWrapperQuest::GetAchievement(data::AchievementType::BuildHouse, id);
        const int onIsland = int(map->GetAllAnimalById(id).size());
        if (counter && counter->count < onIsland) {
            counter->count = onIsland;
            Send(frame::Message(QenMessageType::OnBuildHouse, id, counter->count, engine::Ref<world::Animal>(this)));
        }
    }
    UpdateTextAmountFood();
    if (dead || !row) return;
    RestartProduction();
    if (canWandering) {
        // Stopping the old loop first keeps a second Start from leaving two stroll loops running.
        StopWander();
        wander_ = StartCoroutine(Wander());
    }
    SubscribeObstacle();
}

// Turns a freshly placed object into a saved animal: the state is created at the current cell, the
// kind's counter goes up, then Init binds the state as a load would. If no state can be created it
// stops before the map, the counter or the save is touched.
void Animal::CreateGridObject() {
    PlaySound();
    const world::Cell cell = CurrentCellPos();
    auto created = data::DataWrapperAnimal::CreateAnimal(id, {cell.x, cell.y});
    if (!created) {
        engine::Log::Error(CLS, "no island open for a new " + id);
        return;
    }
    world::MapManager* map = world::MapManager::Instance();
    state = created;
    if (map) map->SubscribeAnimal(this);
    if (auto counter = data::DataWrapperQuest::GetAchievement(data::AchievementType::BuildHouse, id)) {
        // The counter rises before Init because Start compares it with the island's count. With
        // one animal already there it goes from 1 to 2 here, Start then finds 2 on the island, and
        // no second message is sent.
        ++counter->count;
        Send(frame::Message(QenMessageType::OnBuildHouse, id, counter->count, engine::Ref<world::Animal>(this)));
    }
    Init(created);
    Save();
}

// ---- production ----------------------------------------------------------------------------------

void Animal::RestartProduction() {
    if (production_) StopCoroutine(production_);
    production_ = StartCoroutine(Produce());
}

// Measures progress from the saved feed stamp rather than from frames, so time spent away counts
// too. An animal fed 700 seconds ago with a harvest time of 10 minutes skips the loop and is ready
// at once. A hungry animal has nothing to produce and the task ends.
engine::Task Animal::Produce() {
    const data::AnimalData* row = Data();
    if (!row || !state || state->IsHungry()) co_return;
    canHarvest = false;
    ShowPart(panelHarvest, false);
    // Minutes become seconds in 64 bits, so the product can't overflow an int; 10 gives 600.
    const int64_t ht = int64_t(row->harvestTime) * 60;
    int64_t elapsed = frame::TimeManager::UnixTimeNow() - state->timeStampFeed;
    while (elapsed < ht) {
        elapsed = frame::TimeManager::UnixTimeNow() - state->timeStampFeed;
        ShowCountdown(Part(textTimeHarvest), Part(textGemComplete), Part(iconGem), ht - elapsed);
        // The clock is read again inside the loop, and this check leaves at once when time is up
        // instead of sitting through another second.
        if (elapsed >= ht) break;
        co_await engine::WaitRealtime{1};
    }
    canHarvest = true;
    ShowPart(panelGrow, false);
    ShowPart(panelHarvest, true);
}

// ---- the tap -------------------------------------------------------------------------------------

void Animal::OnClick() {
    world::BuildingManager* builds = world::BuildingManager::Instance();
    if ((builds && builds->IsMovingState()) || !ObjectsLinks::Get().CanInteract(id) || !state) return;
    engine::GameObject* body = Part("avatarHolder");
    // The bounce falls back to the whole object when the template has no avatar holder. It takes a
    // Ref because the coroutine runs on after this call, and the same tap may retire the animal.
    StartCoroutine(Bounce(engine::Ref<engine::GameObject>(body ? body : &gameObject()), BOUNCE_SCALE, BOUNCE_SECONDS));
    PlayAnimation(TOUCH);
    StopWalk();
    const data::AnimalData* row = Data();
    if (!row) return;
    // Retirement is tested before hunger because collecting leaves the animal hungry again; in the
    // other order a retired one would be fed instead of paying its farewell.
    if (IsDead()) {
        Dead();
        return;
    }
    if (state->IsHungry()) {
        Feed();
        PlaySfx(touchClip);
        return;
    }
    if (canHarvest) {
        ShowPart(panelHungry, true);
        UpdateTextAmountFood();
        ShowPart(panelHarvest, false);
        auto& links = ObjectsLinks::Get();
        if (links.ItemPropSpawn) links.ItemPropSpawn(row->rewards, gameObject(), true);
        PlaySfx(harvestClip);
        data::DataWrapperAnimal::HarvestAnimal(id, state->index);
        Save();
        // Cleared so the next tap can't collect the same products again; Produce raises it once
        // more after the next feeding.
        canHarvest = false;
        ++state->harvestTime;
        if (state->harvestTime >= row->limitHarvestTime) {
            ShowPart(panelHungry, false);
            ShowPart(panelReward, true);
            // Retired: it waits for its farewell tap where it stands, as it does after a load.
            StopWander();
        }
        return;
    }
    PlaySfx(touchClip);
    // While it is producing, a tap just opens the panel; Produce refreshes the labels in it once a
    // second.
    ShowPart(panelGrow, true);
}

// Feeds at once when enough food is owned. Otherwise it leaves the state alone and opens the coin
// shop if the food is coins, or the popup for missing resources, whose callback does the feeding
// later.
void Animal::Feed() {
    const data::AnimalData* row = Data();
    if (!row || !state) return;
    const data::CountObject& food = row->requirement;
    const int owned = data::DataWrapperItem::GetItem(food.id);
    if (owned < food.countValue) {
        if (food.id == COIN) {
            if (auto& shop = ui::PanelLinks::Get().ShopCoinPanelShow) shop();
        } else if (auto& missing = ObjectsLinks::Get().ResourceMissingMultipleInit) {
            engine::Ref<Animal> self(this);
            // The popup is asked for the shortfall, not the full requirement: with 5 needed and 2
            // owned it gets 3.
            missing({data::CountObject(food.id, food.countValue - owned)}, [self] {
                Animal* a = self.get();
                const data::AnimalData* r = a ? a->Data() : nullptr;
                // The callback can run long after the tap, so the animal, its row and its state
                // are all checked again before use.
                if (!a || !r || !a->state) return;
                data::DataWrapperAnimal::FeedAnimal(a->id, a->state->index);
                if (auto c = data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, r->requirement.id))
                    c->count += r->requirement.countValue;
                a->PlayAnimation(EAT);
                a->ShowPart(a->panelHungry, false);
                a->RestartProduction();
                PlaySfx(a->finishGemClip);
            });
        }
        return;
    }
    // Feeding comes before the restart because Produce gives up on a hungry animal and counts from
    // the stamp of this feeding.
    data::DataWrapperAnimal::FeedAnimal(id, state->index);
    PlayAnimation(EAT);
    ShowPart(panelHungry, false);
    RestartProduction();
    Save();
}

// ---- early finishes ------------------------------------------------------------------------------

void Animal::OnClickComplete() {
    const data::AnimalData* row = Data();
    if (!row || !state || state->IsHungry()) return;
    // Fed at 1000 with 10 minutes to go, at 1569 it has 1000 + 600 - 1569 = 31 seconds left, which
    // costs one gem; a second later, at 30, it is free.
    const int64_t remaining = int64_t(state->timeStampFeed) + int64_t(row->harvestTime) * 60 - frame::TimeManager::UnixTimeNow();
    if (const int price = SkipPrice(remaining); price > 0) {
        // Too few gems leads to the shop with production untouched. Nothing is deducted before
        // this check has passed.
        if (data::DataWrapperItem::Gem() < price) {
            frame::PlayerPrefController::SetDemandIAP("finish_time");
            if (auto& shop = ObjectsLinks::Get().UIPlayOnClickAddGem) shop();
            return;
        }
        frame::GameUtils::LogCurrencySpend(GEM, "reduce_time_animal", price, "Animal");
        data::DataWrapperItem::RemoveItem(GEM, price);
        // Sent for paid finishes; a free one goes straight to ForceComplete without the message.
        Send(frame::Message(QenMessageType::OnFinishTime, std::string("feed")));
    }
    ForceComplete();
}

// Pays with one item instead of gems. The checks come before the removal, so a hungry or unbound
// animal costs the player nothing.
void Animal::OnUseProtein() {
    if (data::DataWrapperItem::GetItem(PROTEIN) <= 0 || !state || state->IsHungry()) return;
    data::DataWrapperItem::RemoveItem(PROTEIN, 1);
    Send(frame::Message(QenMessageType::OnFinishTime, std::string("feed")));
    ForceComplete();
}

// Makes the products ready now. It doesn't test for hunger or take payment; both callers do that
// beforehand.
void Animal::ForceComplete() {
    if (!state) return;
    if (production_) StopCoroutine(production_);
    // Zero marks that no countdown is running, so RestartProduction won't try to stop this one
    // again.
    production_ = 0;
    // A stamp this old makes the elapsed time practically the whole Unix time, so after a reload
    // Produce finds the products ready instead of counting down again.
    state->timeStampFeed = 1;
    ShowPart(panelHarvest, true);
    ShowPart(panelGrow, false);
    ShowPart(panelHungry, false);
    canHarvest = true;
    Save();
    PlaySfx(finishGemClip);
}

// ---- retirement ----------------------------------------------------------------------------------

void Animal::Dead() {
    const data::AnimalData* row = Data();
    if (!row || !state) return;
    gameObject().SetActive(false);
    auto& links = ObjectsLinks::Get();
    if (links.ItemPropSpawn) links.ItemPropSpawn(row->deathRewards, gameObject(), true);
    if (world::MapManager* map = world::MapManager::Instance()) map->UnsubscribeAnimal(this);
    // The index picks this animal out among others of its kind, so the state is still needed here.
    data::DataWrapperAnimal::RemoveAnimal(id, state->index);
    for (const data::CountObject& r : row->deathRewards) {
        // Experience is counted by AddExp alone; stocking it as an item too would count it twice.
        if (r.id == EXP) data::DataWrapperInfo::AddExp(r.countValue);
        else data::DataWrapperItem::AddItem(r.id, r.countValue);
    }
    RemoveFromGrid();
    // Saving last puts the removal and the rewards into the same save.
    Save();
}

// ---- moved by the player -------------------------------------------------------------------------

void Animal::OnStartMoving() {
    world::Animal::OnStartMoving();
    StopWalk();
    ShowPart(canvas, false);
    StopWander();
    PlayAnimation(IDLE);
}

void Animal::OnStopMoving() {
    world::Animal::OnStopMoving();
    ShowPart(canvas, true);
    if (canWandering && !IsDead()) {
        // The loop starts afresh with a full wait, so the animal doesn't set off the moment it is
        // put down. A retired one stays where it was placed.
        StopWander();
        wander_ = StartCoroutine(Wander());
    }
    SubscribeObstacle();
}

void Animal::PlaySound() { PlaySfx(touchClip); }

// ---- the bus -------------------------------------------------------------------------------------

void Animal::OnEnable() {
    world::Animal::OnEnable();
    for (auto t : {QenMessageType::OnExitMovingState, QenMessageType::OnReceiveItem, QenMessageType::OnConsumeItem})
        Subscribe(t, this);
    if (!data::DataWrapperTutorialDialog::IsCompleteTutorial(TUTORIAL_IDLE_UNTIL)) Subscribe(QenMessageType::OnOpenTutorial, this);
    const bool visitor = ObjectsLinks::Get().VisitorMode();
    ShowPart(canvas, !visitor);
    for (const std::string* panel : {&panelHarvest, &panelGrow, &panelHungry, &panelReward}) ShowPart(*panel, false);
    if (engine::GameObject* back = Holder(1)) back->SetActive(false);
}

// Covers the tutorial message as well, although OnEnable subscribes to it just while that tutorial
// is incomplete.
void Animal::OnDisable() {
    for (auto t : {QenMessageType::OnExitMovingState, QenMessageType::OnOpenTutorial, QenMessageType::OnReceiveItem,
                   QenMessageType::OnConsumeItem})
        Unsubscribe(t, this);
    world::Animal::OnDisable();
}

void Animal::Handle(const frame::Message& message) {
    switch (message.type) {
        case QenMessageType::OnReceiveItem:
        case QenMessageType::OnConsumeItem:
            if (world::BuildingManager* b = world::BuildingManager::Instance(); !b || !b->IsMovingState()) UpdateTextAmountFood();
            return;
        case QenMessageType::OnOpenTutorial:
            // The stroll loop keeps running through a tutorial, but Wander skips its turn as long
            // as one is active.
            StopWalk();
            PlayAnimation(IDLE);
            return;
        case QenMessageType::OnExitMovingState: {
            const world::GridObject* placed = world::PutDownObject(message);
            // The animal's own placement is ignored here, since OnStopMoving deals with that.
            if (!placed || placed == this) return;
            const world::Cell own = CellPos();
            // The whole footprint is checked, not just its origin: an object at 6,3 of size 1 by 2
            // also covers 6,4 and sends an animal standing there home.
            for (world::Cell c : placed->area->AllPositionsWithin())
                if (c == own) return ReturnHome();
            return;
        }
        default:
            return;
    }
}

void Animal::UpdateTextAmountFood() {
    engine::GameObject* label = Part(textAmountFood);
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    const data::AnimalData* row = text ? data::ConfigWrapperAnimal::GetAnimalData(id) : nullptr;
    if (!row) return;
    // Most kinds show how much food is owned, which is why Handle calls this whenever items come
    // or go. With 7 owned and 2 needed they show 7, while the excepted kind shows 2.
    const int shown = id == FOOD_NEEDED_SHOWN ? row->requirement.countValue : data::DataWrapperItem::GetItem(row->requirement.id);
    text->SetText(std::to_string(shown));
}

// ---- tiles ---------------------------------------------------------------------------------------

void Animal::SubscribeObstacle() {
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    if (!grid) return;
    for (world::Cell c : area->AllPositionsWithin()) grid->SubscribeOccupiedTiles(world::GridBound{c, {1, 1}}, &gameObject());
}

void Animal::UnsubscribeObstacle() {
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    if (!grid) return;
    for (world::Cell c : area->AllPositionsWithin()) grid->UnsubscribeOccupiedTiles(world::GridBound{c, {1, 1}}, &gameObject());
}

// ---- strolls -------------------------------------------------------------------------------------

world::Cell Animal::CellPos() const { return world::CellUnder(*this); }

// Loops until StopWander ends it: wait, then try one stroll. A turn is skipped, not queued, while
// objects are being moved, a tutorial is active or there is no path finder.
engine::Task Animal::Wander() {
    engine::Random& random = engine::Runtime::Current().random();
    for (;;) {
        co_await engine::WaitRealtime{random.Range(WANDER_MIN, WANDER_MAX)};
        world::BuildingManager* builds = world::BuildingManager::Instance();
        world::IsometricPathFinding* finder = world::IsometricPathFinding::Instance();
        if ((builds && builds->IsMovingState()) || !ObjectsLinks::Get().ActiveTutorial().empty() || !finder) continue;
        // If the ground under it can't be walked on any more, it goes home first, so the path
        // below starts from there.
        if (!finder->IsTileMoveable(CellPos())) ReturnHome();
        // Targets are drawn around the home cell rather than the present one, so strolls don't
        // drift away. The upper bound is exclusive, hence the + 1: a home at 5,4 gives x from 1 to
        // 9 and y from 0 to 8.
        const world::Cell target{OriginPos.x + random.Range(-WANDER_RANGE, WANDER_RANGE + 1),
                                 OriginPos.y + random.Range(-WANDER_RANGE, WANDER_RANGE + 1)};
        const size_t cells = finder->FindIsometricPath(target, CellPos()).size();
        engine::Ref<Animal> self(this);
        // A target without a path is dropped here because Move would answer it with a toast. The
        // start cell counts, so five cells mean at most four steps.
        if (cells >= 1 && cells <= WANDER_MAX_PATH)
            Move(target, WALK_SPEED, [self] {
                if (Animal* a = self.get()) a->EndMove();
            });
    }
}

void Animal::Move(world::Cell posEnd, float speed, std::function<void()> onReachDestination) {
    world::IsometricPathFinding* finder = world::IsometricPathFinding::Instance();
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    const std::vector<world::Cell> path = finder ? finder->FindIsometricPath(posEnd, CellPos()) : std::vector<world::Cell>{};
    // Refused before any cell is released, so an animal that can't go keeps its place on the grid.
    if (path.empty() || !grid) {
        Toast("Notis_cannotmove");
        return;
    }
    UnsubscribeObstacle();
    std::vector<engine::Vec3> points;
    for (world::Cell c : path) points.push_back(grid->CellToWorld(c));
    // The path starts at the animal's true position instead of its cell's point, so it doesn't
    // jump when it sets off.
    points[0] = transform().position();
    StopWalk();
    // A path of one cell has no direction to face.
    if (points.size() > 1) ChangePose(points[1] - points[0]);
    engine::Ref<Animal> self(this);
    walk_.Start(std::move(points), speed, [self, done = std::move(onReachDestination)] {
        Animal* a = self.get();
        if (!a) return;
        // On arrival the area moves to the new cell before it is taken; while walking the animal
        // holds no cells. The home cell in OriginPos is left as it was.
        a->area->position = a->CellPos();
        a->SubscribeObstacle();
        if (done) done();
        if (engine::GameObject* body = a->Part("avatarHolder")) body->transform().localPosition = {0, -0.001f, 0};
    });
}

void Animal::Update() {
    // The walk reports its direction through the callback, which turns the view to match.
    walk_.Step(transform(), engine::Runtime::Current().time().deltaTime, [this](engine::Vec3 d) { ChangePose(d); });
}

// Does nothing for an animal standing still, whose cells are already taken. The pose is left as it
// is, so callers play the next animation themselves.
void Animal::StopWalk() {
    if (!walk_.active) return;
    walk_.Stop();
    // A walk stopped half-way left its cells free: they are taken again where it stopped.
    area->position = CellPos();
    SubscribeObstacle();
}

void Animal::ReturnHome() {
    StopWalk();
    // StopWalk may just have taken the cells where the walk broke off; they are released here
    // while the area still points at them, and then the area moves home.
    UnsubscribeObstacle();
    area->position = OriginPos;
    if (world::GridBuildSystem* grid = world::GridBuildSystem::Instance()) transform().SetPosition(grid->CellToWorld(OriginPos));
    SubscribeObstacle();
    PlayAnimation(IDLE);
}

void Animal::StopWander() {
    if (wander_) StopCoroutine(wander_);
    // Zero means no loop, which makes a repeated call harmless.
    wander_ = 0;
}

void Animal::EndMove() { PlayAnimation(IDLE); }

// ---- views ---------------------------------------------------------------------------------------

engine::GameObject* Animal::Holder(size_t i) const { return i < animHolders.size() ? Part(animHolders[i]) : nullptr; }

frame::MecanimAnimationController* Animal::View(size_t i) const {
    engine::GameObject* h = Holder(i);
    return h ? h->GetComponentInChildren<frame::MecanimAnimationController>(true) : nullptr;
}

void Animal::ChangePose(engine::Vec3 direction) {
    engine::GameObject *front = Holder(0), *back = Holder(1);
    // Upward movement shows the back view if the template has one; level or downward movement, or
    // a missing back view, uses the front.
    if (direction.y > 0 && back) {
        if (front) front->SetActive(false);
        back->transform().localScale = {direction.x < 0 ? -1.f : 1.f, 1, 1};
        back->SetActive(true);
    } else if (front) {
        // The views mirror opposite ways because the front faces left unscaled and the back faces
        // right: going down and left keeps the front at 1, going up and left flips the back to -1.
        front->transform().localScale = {direction.x < 0 ? 1.f : -1.f, 1, 1};
        front->SetActive(true);
        if (back) back->SetActive(false);
    }
    PlayAnimation(WALK);
}

void Animal::PlayAnimation(const std::string& name) {
    // Walking plays on both views and leaves the choice of the visible one to ChangePose. The
    // other animations force the front view.
    if (name == WALK) {
        for (size_t i = 0; i < 2; ++i)
            if (frame::MecanimAnimationController* v = View(i)) v->PlayAnimation(name);
        return;
    }
    if (engine::GameObject* front = Holder(0)) front->SetActive(true);
    if (engine::GameObject* back = Holder(1)) back->SetActive(false);
    if (frame::MecanimAnimationController* v = View(0)) v->PlayDuplicatableAnimation(name);
}

}  // namespace isle::objects
