// The fruit tree: its look, the timer of growth and fruit, the harvest, early finishes and placement.
#include "objects/tree/tree.h"

#include <algorithm>

#include "data/config/config_wrapper_tree.h"
#include "data/data_links.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tree.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "frame/audio_manager.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "frame/player_pref_controller.h"
#include "frame/time_manager.h"
#include "objects/bus.h"
#include "objects/harvest_helpers.h"
#include "objects/mineral.h"
#include "objects/objects_links.h"
#include "world/building_manager.h"
#include "world/map/map_manager.h"

namespace isle::objects {
namespace {
// Tag for this class's log lines.
constexpr const char* CLS = "Tree";
using frame::QenMessageType;

// False when no building manager exists, so a tap also works on a scene without one.
bool Moving() {
    world::BuildingManager* b = world::BuildingManager::Instance();
    return b && b->IsMovingState();
}
}  // namespace

// ---- fields and parts ----------------------------------------------------------------------------

void Tree::ReadFields(const nlohmann::json& fields) {
    // The base class reads its own fields first; the ones below belong to this class and hold
    // child paths and clip names, not objects.
    world::Tree::ReadFields(fields);
    for (auto [key, field] : {std::pair{"energyCountDownPanel", &energyCountDownPanel}, {"harvestUI", &harvestUI},
                              {"textName", &textName}, {"textCountDown", &textCountDown}, {"textGem", &textGem},
                              {"textAmountFertilizer", &textAmountFertilizer}, {"iconGem", &iconGem}, {"canvas", &canvas},
                              {"waitingClip", &waitingClip}, {"collectClip", &collectClip},
                              {"finishGemClip", &finishGemClip}, {"clickClip", &clickClip}})
        engine::ReadField(fields, key, *field);
    engine::ReadField(fields, "skins", skins);
    engine::ReadField(fields, "countDownPanelYOffsetGrowing", countDownPanelYOffsetGrowing);
}

// An empty path means the template has no such part and gives null, so callers must check the
// result.
engine::GameObject* Tree::Part(const std::string& path) const { return path.empty() ? nullptr : gameObject().Find(path); }

// A missing part is passed over silently, so a template may leave out parts it does not need.
void Tree::ShowPart(const std::string& path, bool on) const {
    if (engine::GameObject* o = Part(path)) o->SetActive(on);
}

// Looks the row up by id on each call. Null, with an error logged, when the table lacks the id;
// callers then give up or show 0.
const data::TreeData* Tree::Data() const {
    const data::TreeData* row = data::ConfigWrapperTree::GetTreeData(id);
    if (!row) engine::Log::Error(CLS, "no tree row " + id);
    return row;
}

// The save hook is optional, and without it nothing is written.
void Tree::Save() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

// Takes the position of avatarHolder, or the tree's own when that child is missing, and raises y
// by RENDER_RAISE.
engine::Vec3 Tree::GetRenderPosition() const {
    engine::GameObject* holder = Part("avatarHolder");
    engine::Vec3 p = holder ? holder->transform().position() : transform().position();
    p.y += RENDER_RAISE;
    return p;
}

// True as soon as one given cell lies in the tree's area; it does not ask for all of them. An
// empty list gives false.
bool Tree::IsInAreaSize(const std::vector<world::Cell>& posObject) const {
    for (world::Cell c : area->AllPositionsWithin())
        for (world::Cell o : posObject)
            if (c == o) return true;
    return false;
}

// ---- look ----------------------------------------------------------------------------------------

void Tree::ActivateSkin(int level) {
    // With no skins currentSkin stays as it was, -1 on a new tree.
    if (skins.empty()) return;
    // A level past the end shows the last skin: with two skins, RIPE (2) becomes index 1.
    const int shown = std::clamp(level, 0, int(skins.size()) - 1);
    for (int i = 0; i < int(skins.size()); ++i) ShowPart(skins[size_t(i)], i == shown);
    currentSkin = shown;
}

// Picks the ripe or the grown skin, and never the sapling. It turns the harvest marker on but not
// off; InitTree and OnClickHarvest hide it.
void Tree::UpdateTreeAppearance(bool canHarvest) {
    ActivateSkin(canHarvest ? RIPE : GROWN);
    if (canHarvest) ShowPart(harvestUI, true);
}

void Tree::SaplingLook() { ActivateSkin(SAPLING); }

// Writes the count owned over the count needed, such as "1/2", with 0 needed when the row is
// missing.
void Tree::UpdateTextAmountFertilizer() {
    const data::TreeData* row = Data();
    if (engine::GameObject* o = Part(textAmountFertilizer))
        if (auto* t = o->GetComponent<engine::Text>())
            t->SetText(std::to_string(data::DataWrapperItem::GetItem(FERTILIZER)) + "/" +
                       std::to_string(row ? row->requiredFertilizer : 0));
}

// ---- binding and timer ---------------------------------------------------------------------------

void Tree::InitTree(int treeIndex, world::Cell cell) {
    // The base call comes first, because the rest relies on the id, area and state of the bound
    // tree.
    world::Tree::InitTree(treeIndex, cell);
    engine::Ref<Tree> self(this);
    // Minerals under the tree are cleared in a deferred call. By then the tree or the map may be
    // gone, so both are looked up again inside it.
    frame::ManagerExtension::DelayInvoke(self, [self] {
        Tree* t = self.get();
        world::MapManager* map = world::MapManager::Instance();
        if (!t || !map) return;
        for (world::Cell c : t->area->AllPositionsWithin())
            if (auto* m = dynamic_cast<Mineral*>(map->GetMineral(c))) m->DeactivateMineral();
    }, 0);
    ShowPart(canvas, !ObjectsLinks::Get().VisitorMode());
    const data::TreeData* row = Data();
    CanHarvest = false;
    if (engine::GameObject* o = Part(textName))
        if (auto* t = o->GetComponent<engine::Text>()) t->SetText(frame::GameUtils::GetTranslateText("name_" + id));
    ShowPart(harvestUI, false);
    ShowPart(energyCountDownPanel, false);
    // Without a saved state or a config row the tree stays as it stands, with no timer and no
    // fruit.
    if (!state || !row) return;
    // The flag is not saved. After a reload an early finish is recognised by its stamp, which
    // ForceComplete sets back.
    forceCompleted = false;
    // A stamp of 0 marks a tree whose growth has not begun; it shows the sapling here and gets its
    // stamp in Timer.
    if (state->timeStampHarvest != 0) {
        const int64_t elapsed = frame::TimeManager::UnixTimeNow() - state->timeStampHarvest;
        if (!state->isGrowing) {
            CanHarvest = elapsed >= int64_t(row->harvestTime) * 60;
            UpdateTreeAppearance(CanHarvest);
        } else if (elapsed >= int64_t(row->growingTime) * 60) {
            state->isGrowing = false;
            CanHarvest = true;
            UpdateTreeAppearance(true);
        } else if (elapsed >= row->growingTime * 60 / 2) {
            // From half the growing time on, the grown skin is shown although the tree bears no
            // fruit yet: with 10 minutes of growing, from 300 s.
            ActivateSkin(GROWN);
        } else {
            SaplingLook();
        }
    } else {
        state->isGrowing = true;
        SaplingLook();
    }
    RestartTimer();
}

// The old timer must be stopped first, or two loops would update the same state. This stops every
// coroutine of the tree, not just the timer.
void Tree::RestartTimer() {
    StopAllCoroutines();
    StartCoroutine(Timer());
}

// Runs once a second and compares the clock with the saved stamp, so time spent away counts as
// well. It ends once fruit is ripe by the clock, and OnClickHarvest starts it again. After a
// forced finish it keeps running without looking at the clock.
engine::Task Tree::Timer() {
    const data::TreeData* row = Data();
    if (!row || !state) co_return;
    UpdateTextAmountFertilizer();
    // Growth starts here for a fresh tree, and the stamp is saved at once so that a reload does
    // not start it over.
    if (state->timeStampHarvest == 0) {
        state->timeStampHarvest = int(frame::TimeManager::UnixTimeNow());
        state->isGrowing = true;
        CanHarvest = false;
        SaplingLook();
        data::DataWrapperTree::InitNewTreeTimestamp(id, index);
        Save();
    }
    for (;;) {
        if (!forceCompleted) {
            const int64_t now = frame::TimeManager::UnixTimeNow();
            const int64_t elapsed = now - state->timeStampHarvest;
            // Times in the row are minutes and stamps are seconds. The same stamp serves both
            // phases, so isGrowing decides which wait applies.
            const int64_t wait = int64_t(state->isGrowing ? row->growingTime : row->harvestTime) * 60;
            ShowCountdown(Part(textCountDown), Part(textGem), Part(iconGem), wait - elapsed);
            if (state->isGrowing) {
                if (elapsed >= wait) {
                    // A tree that has just grown up carries ripe fruit at once.
                    state->isGrowing = false;
                    // The stamp moves from the start of growth to the moment of growing up, since
                    // from here on it is measured against the harvest time.
                    state->timeStampHarvest = int(now);
                    data::DataWrapperTree::HarvestTree(id, index);
                    CanHarvest = true;
                    UpdateTreeAppearance(true);
                    Save();
                    co_return;
                }
                // Checked on each pass, so the sapling changes its look at half time without a
                // reload.
                if (elapsed >= wait / 2) ActivateSkin(GROWN);
                else SaplingLook();
            } else if (wait - elapsed <= 0) {
                CanHarvest = true;
                UpdateTreeAppearance(true);
                co_return;
            } else {
                CanHarvest = false;
                UpdateTreeAppearance(false);
            }
        } else {
            // A forced finish holds the fruit ripe whatever the clock says, until a harvest clears
            // forceCompleted.
            CanHarvest = true;
        }
        co_await engine::WaitRealtime{1};
    }
}

// ---- tap and harvest -----------------------------------------------------------------------------

void Tree::OnClick() {
    // Taps are dropped while a building is being moved or when the links refuse this id.
    if (Moving() || !ObjectsLinks::Get().CanInteract(id)) return;
    engine::GameObject* body = Part("avatarHolder");
    StartCoroutine(Bounce(engine::Ref<engine::GameObject>(body ? body : &gameObject()), BOUNCE_SCALE, BOUNCE_SECONDS));
    PlaySfx(clickClip);
    // Ripe fruit is taken straight away; the countdown panel is only for a tree that still has to
    // wait.
    if (CanHarvest) {
        OnClickHarvest();
        return;
    }
    engine::GameObject* panel = Part(energyCountDownPanel);
    // A tap while the panel is open does nothing, so it does not prolong the showing either.
    if (!panel || panel->activeSelf()) return;
    UpdateTextAmountFertilizer();
    if (auto* rect = panel->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition({rect->anchoredPosition().x, state && state->isGrowing && !CanHarvest ? countDownPanelYOffsetGrowing : 0});
    panel->SetActive(true);
    engine::Ref<Tree> self(this);
    // The panel hides itself after PANEL_HIDE_SECONDS. The Ref covers a tree destroyed in the
    // meantime.
    Invoke("HideCountDown", PANEL_HIDE_SECONDS, [self] {
        Tree* t = self.get();
        if (!t) return;
        t->ShowPart(t->energyCountDownPanel, false);
        if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>(); audio && !t->waitingClip.empty())
            audio->StopSfx(t->waitingClip);
    });
}

// Gives the reward and starts the next wait. It does not test CanHarvest itself, so a caller has
// to do that first, as OnClick does.
void Tree::OnClickHarvest() {
    auto& links = ObjectsLinks::Get();
    if (!links.CanInteract(id) || !state) return;
    const data::TreeData* row = Data();
    if (!row) return;
    // Set before RestartTimer below; with the old stamp the new timer would find the fruit ripe
    // again at once.
    state->timeStampHarvest = int(frame::TimeManager::UnixTimeNow());
    state->isGrowing = false;
    data::DataWrapperTree::HarvestTree(id, index);
    frame::GameUtils::LogCurrencyEarn(row->reward.id, id, row->reward.countValue, "Harvest_Tree");
    engine::GameObject* marker = Part(harvestUI);
    if (links.ItemPropSpawn) links.ItemPropSpawn({row->reward}, marker ? *marker : gameObject(), true);
    data::DataWrapperItem::AddItem(row->reward.id, row->reward.countValue);
    // Counted before the message goes out, so that a receiver reading the achievement sees this
    // harvest included.
    if (auto a = data::DataWrapperQuest::GetAchievement(data::AchievementType::MiningResource, id)) ++a->count;
    Send(frame::Message(QenMessageType::OnMiningResource, id));
    Save();
    PlaySfx(collectClip);
    // Must be cleared before the timer restarts, or its loop would set CanHarvest again without
    // any wait.
    forceCompleted = false;
    CanHarvest = false;
    engine::Ref<Tree> self(this);
    frame::ManagerExtension::DelayInvoke(self, [self] {
        if (Tree* t = self.get()) t->ShowPart(t->harvestUI, false);
    }, 0.1f);
    UpdateTreeAppearance(false);
    RestartTimer();
}

// ---- early finishes ------------------------------------------------------------------------------

void Tree::OnClickComplete() {
    const data::TreeData* row = Data();
    if (!row || !state) return;
    // The price depends on the phase the tree is in. A 5 minute fruit wait stamped 10 s ago leaves
    // 290 s, which costs 1 gem.
    const int minutes = state->isGrowing ? row->growingTime : row->harvestTime;
    const int64_t remaining = int64_t(state->timeStampHarvest) + int64_t(minutes) * 60 - frame::TimeManager::UnixTimeNow();
    // When the price comes to 0 nothing is taken and the tree is finished for free.
    if (const int price = SkipPrice(remaining); price > 0) {
        // Too few gems leave the tree untouched; the reason is recorded first, then the shop
        // opens.
        if (data::DataWrapperItem::Gem() < price) {
            frame::PlayerPrefController::SetDemandIAP("finish_time");
            if (auto& shop = ObjectsLinks::Get().UIPlayOnClickAddGem) shop();
            return;
        }
        frame::GameUtils::LogCurrencySpend(GEM, "reduce_time_tree_" + id, price, "Tree");
        data::DataWrapperItem::RemoveItem(GEM, price);
    }
    ForceComplete();
}

void Tree::OnUseFertilizer() {
    const data::TreeData* row = Data();
    if (!row || !state) return;
    // With too little fertilizer the player is led to its source and nothing is used up.
    if (data::DataWrapperItem::GetItem(FERTILIZER) < row->requiredFertilizer) {
        if (world::MapManager* map = world::MapManager::Instance()) map->FindSource(FERTILIZER, false);
        return;
    }
    data::DataWrapperItem::RemoveItem(FERTILIZER, row->requiredFertilizer);
    // Only fertilizer sends this message; finishing with gems does not.
    Send(frame::Message(QenMessageType::OnFinishTime, std::string("tree")));
    ForceComplete();
    UpdateTextAmountFertilizer();
}

// Common end of both early finishes, called after payment. A growing tree skips the rest of its
// growth and the first fruit wait together.
void Tree::ForceComplete() {
    const data::TreeData* row = Data();
    if (!row || !state) return;
    engine::Ref<Tree> self(this);
    frame::ManagerExtension::DelayInvoke(self, [self] {
        if (Tree* t = self.get()) t->ShowPart(t->energyCountDownPanel, false);
    }, 0.1f);
    // Stops the running timer before the state changes; a new one is started at the end, with
    // forceCompleted already set.
    StopAllCoroutines();
    PlaySfx(finishGemClip);
    // Stamped a whole fruit wait back, so that a reload finds it ripe.
    state->timeStampHarvest = int(frame::TimeManager::UnixTimeNow()) - row->harvestTime * 60;
    state->isGrowing = false;
    CanHarvest = true;
    forceCompleted = true;
    UpdateTreeAppearance(true);
    // Writes the stamp set back above, now less 300 s for a 5 minute harvest time, to the tree's
    // record before saving.
    data::DataWrapperTree::SetTreeTimestamp(id, index, state->timeStampHarvest, false);
    Save();
    StartCoroutine(Timer());
}

// ---- placement -----------------------------------------------------------------------------------

void Tree::CreateGridObject() {
    // The tree takes the cell it currently stands on, so it must have been positioned before this
    // call.
    const world::Cell cell = CurrentCellPos();
    auto created = data::DataWrapperTree::CreateTree(id, {cell.x, cell.y});
    if (!created) {
        engine::Log::Error(CLS, "no island open for a new " + id);
        return;
    }
    // A zero stamp makes InitTree show the sapling and lets Timer stamp and save the start of
    // growth.
    created->timeStampHarvest = 0;
    created->isGrowing = true;
    world::MapManager* map = world::MapManager::Instance();
    // Subscribed before GetAllTreeById is asked below for the number of trees with this id;
    // without a map that number is taken as 1.
    if (map) map->SubscribeTree(this);
    InitTree(created->index, cell);
    if (auto a = data::DataWrapperQuest::GetAchievement(data::AchievementType::OnPlantTree, id)) ++a->count;
    const int count = map ? int(map->GetAllTreeById(id).size()) : 1;
    Send(frame::Message(QenMessageType::OnPlantTree, id, count, engine::Ref<world::Tree>(this)));
    Save();
}

}  // namespace isle::objects
