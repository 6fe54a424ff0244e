// The crop plot: binding to its saved record, the growth task, planting, harvest, early finishes, the
// tap and the placement of a new plot.
#include "objects/crop/farm.h"

#include <cmath>

#include "data/config/config_wrapper_plant.h"
#include "data/data_links.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_plant.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/sprite_catalog.h"
#include "engine/sprite_renderer.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "frame/player_pref_controller.h"
#include "frame/sprites/sprite_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "objects/bus.h"
#include "objects/character_controller.h"
#include "objects/harvest_helpers.h"
#include "objects/mineral.h"
#include "objects/objects_links.h"
#include "ui/hud/hud_seams.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"

namespace isle::objects {
namespace {
// Takes one crop plot from an empty record to a harvested reward, with the saved FarmState as the
// source of truth and PlantId as a copy of its plant. InitFarm and TryPlanting both lead to
// StartGrowth, whose task compares the wall clock with the record's stamp about once a second and
// raises CanHarvest when the crop is ripe. The early finishes do not signal that task:
// ForceComplete rewrites the stamp and raises CanHarvest itself. TryHarvest needs that flag, then
// pays the reward, clears the record and stops the task. Panels, shops and bubbles are reached
// through hooks that may be unset.
constexpr const char* CLS = "Farm";
using frame::QenMessageType;
}  // namespace

// ---- fields and parts ----------------------------------------------------------------------------

void Farm::ReadFields(const nlohmann::json& fields) {
    // The base class reads its own fields first. A path or clip string added to this class needs
    // an entry in the list below, or the template's value is not read.
    world::Farm::ReadFields(fields);
    for (auto [key, field] : {std::pair{"plantSpriteRenderer", &plantSpriteRenderer}, {"plantDetailPanel", &plantDetailPanel},
                              {"harvestIcon", &harvestIcon}, {"textTimePlant", &textTimePlant},
                              {"textGemComplete", &textGemComplete}, {"textAmountFertilizer", &textAmountFertilizer},
                              {"textNamePlant", &textNamePlant}, {"iconGem", &iconGem}, {"textNoti", &textNoti},
                              {"growUpEffect", &growUpEffect}, {"passiveTutTemplate", &passiveTutTemplate},
                              {"finishGemClip", &finishGemClip}, {"harvestClip", &harvestClip}, {"plantClip", &plantClip},
                              {"clickClip", &clickClip}})
        engine::ReadField(fields, key, *field);
    engine::ReadField(fields, "timeDelay", timeDelay);
}

// Looks the child up by path on each call, so nothing here caches a child pointer. An empty path
// or an unknown child gives null, which callers have to test.
engine::GameObject* Farm::Part(const std::string& path) const { return path.empty() ? nullptr : gameObject().Find(path); }

engine::Text* Farm::Label(const std::string& path) const {
    engine::GameObject* o = Part(path);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void Farm::ShowPart(const std::string& path, bool on) const {
    if (engine::GameObject* o = Part(path)) o->SetActive(on);
}

// Returns null for an empty plot without logging, since that is a normal state; only an id that
// has no row in the plant table is reported.
const data::PlantData* Farm::Plant() const {
    if (PlantId.empty()) return nullptr;
    const data::PlantData* plant = data::ConfigWrapperPlant::GetPlantData(PlantId);
    if (!plant) engine::Log::Error(CLS, "no plant row " + PlantId + " for plot " + std::to_string(index));
    return plant;
}

// Copies the plant id out of the record, or clears it when no record is bound. Call it after the
// record changes and before anything that reads PlantId, such as Grow.
void Farm::Sync() { PlantId = state ? state->plantId : std::string(); }

void Farm::Save() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

// harvestTime is in minutes: a value of 10 gives 600 seconds once the quest is done, and
// EARLY_GROWTH, 1800, before that. Grow asks once at its start, so completing the quest does not
// change the length of a growth task already running.
int Farm::GrowthSeconds(const data::PlantData& plant) {
    return data::DataWrapperQuest::IsQuestCompleted(QUEST_REAL_TIME) ? plant.harvestTime * 60 : EARLY_GROWTH;
}

engine::Vec3 Farm::GetRenderPosition() const {
    engine::GameObject* holder = Part("avatarHolder");
    engine::Vec3 p = holder ? holder->transform().position() : transform().position();
    p.y += RENDER_RAISE;
    return p;
}

// True as soon as one cell of the plot's area is also in the list; an empty list gives false.
bool Farm::IsInAreaSize(const std::vector<world::Cell>& posObject) const {
    for (world::Cell c : area->AllPositionsWithin())
        for (world::Cell o : posObject)
            if (c == o) return true;
    return false;
}

// ---- binding and grid ----------------------------------------------------------------------------

void Farm::OnEnable() {
    // Hides the crop parts until the plot is bound; InitFarm then shows the plant again if the
    // record holds one.
    world::Farm::OnEnable();
    ShowPart(plantSpriteRenderer, false);
    ShowPart(plantDetailPanel, false);
    ShowPart(growUpEffect, false);
}

void Farm::InitFarm(int plotIndex, world::Cell cell) {
    world::Farm::InitFarm(plotIndex, cell);
    // Remembers where the cost label stands, because TryPlanting puts it back there each time it
    // shows the label.
    if (engine::GameObject* noti = Part(textNoti)) currentPos = noti->transform().position();
    engine::Ref<Farm> self(this);
    // Clears minerals under the plot from a delayed call. The plot may be gone by the time it
    // runs, hence the reference that is tested first.
    frame::ManagerExtension::DelayInvoke(self, [self] {
        Farm* f = self.get();
        world::MapManager* map = world::MapManager::Instance();
        if (!f || !map) return;
        for (world::Cell c : f->area->AllPositionsWithin())
            if (auto* m = dynamic_cast<Mineral*>(map->GetMineral(c))) m->DeactivateMineral();
    }, 0);
    // Ripeness is not taken from the record here. A crop that ripened while the game was closed
    // gets CanHarvest from the first pass of Grow, once its sprites have answered.
    CanHarvest = false;
    ShowPart(plantSpriteRenderer, HasPlant());
    if (auto& off = ObjectsLinks::Get().HarvestMineralUIDeactivate) off(gameObject());
    if (HasPlant()) StartGrowth();
}

void Farm::SubscribeObstacle() {
    if (auto* f = world::IsometricPathFinding::Instance())
        f->SubscribeObstacle(world::GridBuildSystem::GetCenterCells(area->AllPositionsWithin()), &gameObject());
}

void Farm::UnsubscribeObstacle() {
    // The cells are worked out from the area at the time of the call, so unsubscribe before the
    // area moves; afterwards this would name other cells than SubscribeObstacle registered.
    if (auto* f = world::IsometricPathFinding::Instance())
        f->UnsubscribeObstacle(world::GridBuildSystem::GetCenterCells(area->AllPositionsWithin()), &gameObject());
}

void Farm::CreateGridObject() {
    const world::Cell cell = CurrentCellPos();
    // The record has to exist before InitFarm binds to it. The new record is the last one, so its
    // index is the size less one: with three plots saved, the fourth gets index 3.
    data::DataWrapperPlant::CreateFarm({cell.x, cell.y});
    auto* farms = data::DataWrapperPlant::GetFarms();
    const int newIndex = farms ? int(farms->size()) - 1 : 0;
    InitFarm(newIndex, cell);
    world::MapManager* map = world::MapManager::Instance();
    // Registering comes before counting so that the count includes this plot.
    if (map) map->SubscribeFarm(this);
    const int count = map ? map->GetFarmCount() : 1;
    // The achievement is set to the number of plots on the map rather than raised by one, unlike
    // the planting count in TryPlanting.
    if (auto a = data::DataWrapperQuest::GetAchievement(data::AchievementType::BuildHouse, PLOT_ID)) a->count = count;
    Send(frame::Message(QenMessageType::OnBuildHouse, std::string(PLOT_ID), count, engine::Ref<world::Farm>(this)));
    Save();
    if (index == 1) CheckSpawnPassiveTutorial();
}

void Farm::SetOverlay(bool isOverlay) {
    // The sprite may sit on the holder itself or on one of its children, so both are tried.
    if (engine::GameObject* holder = avatarHolder.get()) {
        auto* sprite = holder->GetComponent<engine::SpriteRenderer>();
        if (!sprite) sprite = holder->GetComponentInChildren<engine::SpriteRenderer>(true);
        if (sprite) {
            sprite->sortingLayerName = isOverlay ? "Foreground" : "Midground";
            sprite->sortingOrder = isOverlay ? OVERLAY_ORDER : 0;
        }
        holder->transform().localPosition.z = isOverlay ? OVERLAY_Z : 0;
    }
    // The crop is sorted one step above the soil while lifted, so that it stays visible on top of
    // it.
    if (engine::GameObject* plant = Part(plantSpriteRenderer))
        if (auto* group = plant->GetComponent<engine::SortingGroup>()) group->sortingOrder = isOverlay ? OVERLAY_ORDER + 1 : 0;
}

void Farm::CheckSpawnPassiveTutorial() {
    // Does nothing once the hint is completed, while one already exists, or when the template
    // names none, so repeated calls do not stack hints.
    if (data::DataWrapperTutorialDialog::IsPassiveTutorialCompleted(TAP_HINT) || passiveTutObject || passiveTutTemplate.empty())
        return;
    engine::GameObject* hint = engine::Runtime::Current().scenes().Instantiate(passiveTutTemplate, &gameObject());
    if (!hint) {
        engine::Log::Error(CLS, "no tap hint template " + passiveTutTemplate);
        return;
    }
    hint->transform().localPosition = {0, 0.75f, 0};
    hint->transform().localScale = {1, 1, 1};
    passiveTutObject = engine::Ref<engine::GameObject>(hint);
}

// ---- growth --------------------------------------------------------------------------------------

void Farm::StartGrowth() {
    // Stops the earlier task first, so that two loops do not drive the same plot's stage and
    // labels.
    if (growth_) StopCoroutine(growth_);
    growth_ = StartCoroutine(Grow());
}

void Farm::SetStage(int s) {
    // The stage is recorded even if its sprite is missing; in that case the picture shown before
    // stays.
    stage = s;
    if (s >= 0 && s < int(stageSprites_.size()) && stageSprites_[s])
        if (engine::GameObject* o = Part(plantSpriteRenderer))
            if (auto* r = o->GetComponent<engine::SpriteRenderer>()) r->sprite = stageSprites_[s];
}

// Waits for three sprite answers, then loops on the wall clock until the crop is ripe, and ends.
// It also ends when the plot has no plant or no record. It copies the duration and the reward id
// before the first wait, so it does not hold the config row across frames.
engine::Task Farm::Grow() {
    const data::PlantData* plant = Plant();
    if (!plant) co_return;
    const int ht = GrowthSeconds(*plant);
    const std::string reward = plant->reward.id;
    // The sprites arrive on later frames; a slot is filled (maybe with nothing) once its answer came.
    auto arrived = std::make_shared<int>(0);
    stageSprites_.assign(3, std::nullopt);
    engine::Ref<Farm> self(this);
    for (int s = 0; s < 3; ++s)
        engine::SpriteCatalog::Current().LoadAssetAsync("Plant.png[" + PlantId + "_" + std::to_string(s) + "]",
                                                        [self, arrived, s](std::optional<engine::Sprite> sprite) {
                                                            // Counted before the plot is tested and even when no
                                                            // sprite came, since the wait below needs three
                                                            // answers, not three sprites.
                                                            ++*arrived;
                                                            if (Farm* f = self.get(); f && s < int(f->stageSprites_.size()))
                                                                f->stageSprites_[s] = sprite;
                                                        });
    UpdateTextAmountFertilizer();
    while (*arrived < 3) co_await engine::NextFrame{};
    for (;;) {
        if (PlantId.empty() || !state) co_return;
        // The stamp is read anew on each pass, which is how a stamp rewritten by ForceComplete
        // ends the growth at the next tick. Time spent with the game closed counts too, as both
        // values are wall-clock seconds.
        const int64_t elapsed = frame::TimeManager::UnixTimeNow() - state->timeStampPlant;
        const int64_t remaining = ht - elapsed;
        ShowCountdown(Part(textTimePlant), Part(textGemComplete), Part(iconGem), remaining);
        if (elapsed < ht) {
            // Growth of 1800 seconds shows stage 0 up to an age of 899, stage 1 from 900, and is
            // ripe at exactly 1800.
            if (elapsed >= ht / 2) {
                SetStage(1);
            } else {
                SetStage(0);
                ShowPart(growUpEffect, false);
            }
            // Real time, so that the countdown goes on while the game's time scale is zero.
            co_await engine::WaitRealtime{1};
            continue;
        }
        SetStage(2);
        ShowPart(growUpEffect, true);
        ShowPart(plantDetailPanel, false);
        CanHarvest = true;
        if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>()) {
            engine::Ref<Farm> me(this);
            // The icon may come after the plot is gone; the reference is tested before any member
            // is touched.
            sprites->GetIconSprite(reward, [me, this](std::optional<engine::Sprite> icon) {
                if (!me.get() || !icon) return;
                if (engine::GameObject* o = Part(harvestIcon))
                    if (auto* r = o->GetComponent<engine::SpriteRenderer>()) r->sprite = icon;
            });
        }
        co_return;
    }
}

// ---- planting and harvest ------------------------------------------------------------------------

void Farm::TryPlanting() {
    // Every guard stands before the payment, so dragging the seed back over a planted plot costs
    // nothing. A row missing from the plant table is logged and also leaves the plot empty.
    auto& links = ObjectsLinks::Get();
    if (!links.PlantingIsPlanting() || HasPlant() || !state) return;
    const std::string seed = links.PlantingUICurrentPlantId ? links.PlantingUICurrentPlantId() : std::string();
    if (seed.empty()) return;
    const data::PlantData* plant = data::ConfigWrapperPlant::GetPlantData(seed);
    if (!plant) {
        engine::Log::Error(CLS, "no plant row " + seed);
        return;
    }
    // Having exactly the cost is enough. With less, the planting panel closes and the coin shop
    // opens, and neither the coins nor the plot change.
    if (data::DataWrapperItem::Coin() < plant->cost) {
        if (links.PlantingUIOnClickClose) links.PlantingUIOnClickClose();
        if (auto& shop = ui::PanelLinks::Get().ShopCoinPanelShow) shop();
        Toast("Not enough coin");
        return;
    }
    data::DataWrapperItem::RemoveItem("ss_003", plant->cost);
    data::DataWrapperTutorialDialog::CompletePassiveTutorial(PLANT_HINT);
    PlaySfx(plantClip);
    if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>()) {
        engine::Ref<Farm> self(this);
        // Shows the seedling as soon as its sprite request is answered, while Grow is still
        // waiting for its own three. The plant object is switched on even if no sprite came.
        sprites->GetGameplaySprite(seed + "_0", [self, this](std::optional<engine::Sprite> sprite) {
            if (!self.get()) return;
            if (engine::GameObject* o = Part(plantSpriteRenderer)) {
                if (auto* r = o->GetComponent<engine::SpriteRenderer>(); r && sprite) r->sprite = sprite;
                o->SetActive(true);
            }
        });
    }
    if (auto a = data::DataWrapperQuest::GetAchievement(data::AchievementType::StartCrafting, seed)) ++a->count;
    Send(frame::Message(QenMessageType::OnStartCrafting, seed, 1));
    // The order matters: CreatePlant writes the record, Sync takes the plant id from it, and Grow
    // needs that id to find its row.
    data::DataWrapperPlant::CreatePlant(seed, index);
    Sync();
    Save();
    StartGrowth();
    if (engine::GameObject* noti = Part(textNoti)) {
        // A plant that costs 5 shows "-5" for one second.
        if (auto* t = noti->GetComponent<engine::Text>()) t->SetText("-" + std::to_string(plant->cost));
        noti->transform().SetPosition(currentPos);
        noti->SetActive(true);
        engine::Ref<engine::GameObject> label(noti);
        frame::ManagerExtension::DelayInvoke(engine::Ref<Farm>(this), [label] {
            if (engine::GameObject* l = label.get()) l->SetActive(false);
        }, 1);
    }
}

void Farm::OnMouseEnter() {
    // Both are tried and their own guards decide. A crop planted by the first call cannot be cut
    // by the second, because CanHarvest is still false.
    TryPlanting();
    TryHarvest(false);
}

// A click passes without the sickle; otherwise the harvest panel must be in cutting mode. Both
// ways need a stamp other than 0 and CanHarvest, which is cleared below, so a second pass over the
// plot gives nothing.
void Farm::TryHarvest(bool isClicking) {
    auto& links = ObjectsLinks::Get();
    const bool harvesting = links.HarvestCropUIIsHarvesting && links.HarvestCropUIIsHarvesting();
    if (!harvesting && !isClicking) return;
    if (!state || state->timeStampPlant == 0 || !CanHarvest) return;
    const data::PlantData* plant = Plant();
    // Without a plant row no reward is given, but the plot is still emptied below, so it does not
    // stay blocked.
    if (plant) {
        data::DataWrapperItem::AddItem(plant->reward.id, plant->reward.countValue);
        if (links.ItemPropSpawn) links.ItemPropSpawn({plant->reward}, gameObject(), true);
    }
    if (links.HarvestMineralUIDeactivate) links.HarvestMineralUIDeactivate(gameObject());
    ShowPart(plantSpriteRenderer, false);
    ShowPart(growUpEffect, false);
    PlaySfx(harvestClip);
    // Sent before Sync, which empties PlantId.
    Send(frame::Message(QenMessageType::OnHarvestCrop, PlantId, 1));
    data::DataWrapperPlant::HarvestPlant(index);
    // The record is fetched again after the harvest, and Sync then clears PlantId from it.
    state = data::DataWrapperPlant::GetFarmStateByIndex(index);
    Sync();
    // Stops the growth loop along with any other coroutine of this plot, so its stored id is reset
    // too.
    StopAllCoroutines();
    growth_ = 0;
    stage = -1;
    CanHarvest = false;
    Save();
}

// ---- early finishes ------------------------------------------------------------------------------

void Farm::OnClickComplete() {
    if (!state || PlantId.empty()) return;
    const data::PlantData* plant = Plant();
    if (!plant) return;
    // Priced on the plant's own duration, also while the early rule grows it in EARLY_GROWTH.
    const int64_t remaining = int64_t(state->timeStampPlant) + plant->harvestTime * 60 - frame::TimeManager::UnixTimeNow();
    // At 30 seconds or less the price is 0, and the crop is finished without a payment or an
    // OnFinishTime message; at 31 seconds it costs one gem. With too few gems the gem shop hook is
    // called and the record stays as it was.
    if (const int price = SkipPrice(remaining); price > 0) {
        if (data::DataWrapperItem::Gem() < price) {
            frame::PlayerPrefController::SetDemandIAP("finish_time");
            if (auto& shop = ObjectsLinks::Get().UIPlayOnClickAddGem) shop();
            return;
        }
        frame::GameUtils::LogCurrencySpend(GEM, "reduce_time_farm", price, "Farm");
        data::DataWrapperItem::RemoveItem(GEM, price);
        Send(frame::Message(QenMessageType::OnFinishTime, std::string("farm")));
    }
    ForceComplete();
}

void Farm::OnUseFertilizer() {
    if (data::DataWrapperItem::GetItem(FERTILIZER) <= 0 || !state || PlantId.empty()) return;
    data::DataWrapperItem::RemoveItem(FERTILIZER, 1);
    Send(frame::Message(QenMessageType::OnFinishTime, std::string("farm")));
    ForceComplete();
    // Runs after the item is removed, so the label shows what is left.
    UpdateTextAmountFertilizer();
    world::MapManager* map = world::MapManager::Instance();
    if (!map) return;
    if (ObjectsLinks::Get().ActiveTutorial() == FERTILIZER_TUTORIAL) {
        // In the tutorial the next plot is tapped for the player up to index 3: plot 2 leads to
        // plot 3, and plot 3 leads nowhere.
        if (index + 1 <= LAST_TUTORIAL_PLOT)
            if (world::Farm* next = map->GetFarmByIndex(index + 1)) next->OnClick();
    } else {
        map->FindNextFarm(this);
    }
}

void Farm::ForceComplete() {
    if (!state) return;
    // The stamp 1 is old enough for Grow to find the crop ripe, yet differs from 0, which
    // TryHarvest takes as nothing planted.
    state->timeStampPlant = FORCED_STAMP;
    engine::Ref<Farm> self(this);
    // Asks for the ripe sprite directly, so the picture need not wait for the next pass of Grow.
    engine::SpriteCatalog::Current().LoadAssetAsync("Plant.png[" + PlantId + "_2]", [self, this](std::optional<engine::Sprite> s) {
        if (!self.get() || !s) return;
        if (engine::GameObject* o = Part(plantSpriteRenderer))
            if (auto* r = o->GetComponent<engine::SpriteRenderer>()) r->sprite = s;
    });
    frame::ManagerExtension::DelayInvoke(self, [self] {
        if (Farm* f = self.get()) f->ShowPart(f->plantDetailPanel, false);
    }, 0.1f);
    // Raised at once so that the crop can be cut before the growth task wakes up.
    CanHarvest = true;
    if (ObjectsLinks::Get().ActiveTutorial().empty())
        if (world::MapManager* map = world::MapManager::Instance()) map->FindNextFarm(this);
    Save();
    PlaySfx(finishGemClip);
}

void Farm::UpdateTextAmountFertilizer() {
    if (engine::Text* t = Label(textAmountFertilizer)) t->SetText("x" + std::to_string(data::DataWrapperItem::GetItem(FERTILIZER)));
}

// ---- the tap -------------------------------------------------------------------------------------

void Farm::MoveCamera() {
    if (world::CameraController* cam = world::CameraController::Instance()) cam->MoveTo(&gameObject(), engine::Vec3{1, 1, 0}, 1);
}

void Farm::OnClick() {
    auto& links = ObjectsLinks::Get();
    if (!links.CanInteract(PLOT_ID)) return;
    CharacterController* controller = CharacterController::Instance();
    Character* amelia = controller ? controller->GetCharacter(CharacterName::Amelia) : nullptr;
    std::vector<world::Cell> path;
    // The tap counts only if Amelia can reach a cell around the plot. The path is used as a test
    // here; she is not sent along it.
    if (!amelia || !FindRingPath(*amelia, *area, path)) {
        Toast("Can not find path yet");
        return;
    }
    data::DataWrapperTutorialDialog::CompletePassiveTutorial(TAP_HINT);
    engine::GameObject* body = Part("avatarHolder");
    StartCoroutine(Bounce(engine::Ref<engine::GameObject>(body ? body : &gameObject()), BOUNCE_SCALE, BOUNCE_SECONDS));
    PlaySfx(clickClip);
    if (!HasPlant()) {
        // The preselected seed is handed over once and then cleared, so the next tap opens the
        // panel without one.
        if (links.PlantingUIShow) links.PlantingUIShow(*this, idItem);
        idItem.clear();
        return;
    }
    // A tap on a ripe crop does not harvest it; it brings up the sickle and the bubble. A bubble
    // that is already open gets the click instead of being shown again.
    if (CanHarvest) {
        if (links.BubbleOpen(gameObject())) {
            MoveCamera();
            if (links.HarvestCropUIShow) links.HarvestCropUIShow();
            if (links.HarvestMineralUIOnClick) links.HarvestMineralUIOnClick(gameObject());
        } else {
            MoveCamera();
            if (links.HarvestCropUIShow) links.HarvestCropUIShow();
            if (links.HarvestMineralUIShow) links.HarvestMineralUIShow(gameObject(), true, data::CountObject{}, 0);
        }
        return;
    }
    engine::GameObject* panel = Part(plantDetailPanel);
    // Only the name and the fertilizer count are filled in here, because Grow refreshes the
    // countdown labels on each pass, whether the panel is open or not.
    if (panel && !panel->activeSelf()) {
        if (engine::Text* t = Label(textNamePlant)) t->SetText(frame::GameUtils::GetTranslateText("name_" + PlantId));
        UpdateTextAmountFertilizer();
        panel->SetActive(true);
    }
    // During the fertilizer tutorial the panel stays open; otherwise it is hidden after four
    // seconds.
    if (links.ActiveTutorial() == FERTILIZER_TUTORIAL) return;
    engine::Ref<Farm> self(this);
    Invoke("HideDetail", DETAIL_HIDE_SECONDS, [self] {
        if (Farm* f = self.get()) f->ShowPart(f->plantDetailPanel, false);
    });
}

}  // namespace isle::objects
