// The loot pile: drop, tap, the zero-cost command, the 1-s collection.
#include "objects/loot.h"

#include <algorithm>

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_loot.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/sprite_renderer.h"
#include "frame/manager_extension.h"
#include "objects/bus.h"
#include "objects/character_controller.h"
#include "objects/harvest_helpers.h"
#include "objects/mineral.h"
#include "objects/objects_links.h"
#include "objects/pooled_effect.h"
#include "world/building_manager.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/cloud.h"
#include "world/map/map_manager.h"

namespace isle::objects {
namespace {
// Drives a pile from its drop to its payout through a chain of callbacks: a tap shows the bubble,
// the confirmation queues a command with Amelia, its activation moves her, her arrival starts the
// animation, and the animation's end pays out. isHarvesting ties the steps together: it blocks
// further taps, and its negation tells the command that the pile is done. The callbacks hold an
// engine::Ref and look the pile up again, as it may be gone by then. A pile lives both as an
// object and as a saved record found by cell, so changes have to reach both.
constexpr const char* CLS = "Loot";

// Adds counts by id and appends unknown ids: {a 2} merged with {a 3, b 1} gives {a 5, b 1}. An id
// repeated within items adds up too, since each search sees the entries added before it.
void Merge(std::vector<data::CountObject>& into, const std::vector<data::CountObject>& items) {
    for (const data::CountObject& item : items) {
        auto it = std::find_if(into.begin(), into.end(), [&](const data::CountObject& c) { return c.id == item.id; });
        if (it == into.end()) into.emplace_back(item.id, item.countValue);
        else *it = data::CountObject(it->id, it->countValue + item.countValue);
    }
}
}  // namespace

void Loot::ReadFields(const nlohmann::json& fields) {
    world::Loot::ReadFields(fields);
    harvestAnimation = ReadPlayerAnimation(fields, "harvestAnimation", harvestAnimation);
    engine::ReadField(fields, "outlineMaterial", outlineMaterial);
    engine::ReadField(fields, "defaultMaterial", defaultMaterial);
    engine::ReadField(fields, "fxHarvest", fxHarvest);
    engine::ReadField(fields, "startHarvestClip", startHarvestClip);
    engine::ReadField(fields, "finishHarvestClip", finishHarvestClip);
}

// Null without a controller or without her, so callers check before use.
Character* Loot::Amelia() const {
    CharacterController* c = CharacterController::Instance();
    return c ? c->GetCharacter(CharacterName::Amelia) : nullptr;
}

// Writes the whole colour, so a tint on the sprite is replaced by white.
void Loot::SetAlpha(float alpha) {
    if (engine::SpriteRenderer* a = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)) a->color = {1, 1, 1, alpha};
}

// ---- drop and init -------------------------------------------------------------------------------

bool Loot::Drop(Cell targetCell, std::vector<data::CountObject> lootItems) {
    Cell target = targetCell;
    // The saved records decide whether the cell is taken, not the objects in the scene.
    if (auto existing = data::DataWrapperLoot::GetLootAtPos({targetCell.x, targetCell.y})) {
        world::IsometricPathFinding* finder = world::IsometricPathFinding::Instance();
        Cell free;
        if (finder && finder->FindEmptyPosition(targetCell, {1, 1}, FREE_CELL_RANGE, free)) {
            target = free;
        } else {
            // A cell holds one pile: with no room nearby the drop joins the pile already there.
            Merge(existing->items, lootItems);
            // The record was merged above, but the live pile holds its own list and pays out from
            // that one; without this loop the added items would be missing when it is collected.
            for (Loot* pile : engine::Runtime::Current().FindAll<Loot>())
                if (pile != this && pile->CurrentCellPos() == targetCell) Merge(pile->items, lootItems);
            engine::Log::Warn(CLS, "no free cell within 5 of " + std::to_string(targetCell.x) + "," +
                                       std::to_string(targetCell.y) + "; the drop joins the pile there");
            engine::GameObject::Destroy(&gameObject());
            return false;
        }
    }
    // Has to come before Init below, which moves lootItems away and would leave nothing to record.
    data::DataWrapperLoot::AddLoot(id, lootItems, {target.x, target.y});
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    // Without a grid the cell's numbers serve as the world position.
    const engine::Vec3 at = grid ? grid->CellToWorld(target) : engine::Vec3{float(target.x), float(target.y), 0};
    transform().SetPosition(at + engine::Vec3{0, DROP_HEIGHT, 0});
    // Settle is given the raised start height: for a cell at y 2 the pile starts at 2.5 and falls
    // back to 2.
    StartCoroutine(Settle(at.y + DROP_HEIGHT));
    if (engine::Animator* animator = gameObject().GetComponentInChildren<engine::Animator>(true)) {
        animator->SetEnabled(true);
        animator->PlayFromStart("Appear");
    }
    Init(target, std::move(lootItems));
    return true;
}

engine::Task Loot::Settle(float fromY) {
    float t = 0;
    while (t < DROP_SECONDS) {
        co_await engine::NextFrame{};
        // The clamp makes the last step land on exactly DROP_SECONDS, where u is 0 and k is 1, so
        // the pile ends at the cell's height whatever the frame rate.
        t = std::min(DROP_SECONDS, t + engine::Runtime::Current().time().deltaTime);
        // back-out ease, overshooting a little below the cell before settling on it
        const float s = 1.70158f, u = t / DROP_SECONDS - 1;
        // k is 0 at the start, about 1.09 halfway and 1 at the end. With a drop of 0.5 from 2.5,
        // the pile is at about 1.96 halfway, just below its cell at 2, then rises to it.
        const float k = 1 + (s + 1) * u * u * u + s * u * u;
        engine::Vec3 p = transform().position();
        p.y = fromY - DROP_HEIGHT * k;
        transform().SetPosition(p);
    }
}

void Loot::Init(Cell targetCell, std::vector<data::CountObject> lootItems) {
    Place(targetCell);
    items = std::move(lootItems);
    isHarvesting = false;
    engine::Ref<Loot> self(this);
    // Deferred, so the cell is read from the pile when the call runs and not from targetCell. A
    // mineral found on that cell is deactivated.
    frame::ManagerExtension::DelayInvoke(self, [self] {
        Loot* l = self.get();
        world::MapManager* m = world::MapManager::Instance();
        if (!l || !m) return;
        if (world::Mineral* mineral = m->GetMineral(l->CurrentCellPos())) mineral->DeactivateMineral();
    }, 0);
    // The animator is needed just for the appearance; 0.5 s outlasts the 0.25 s fall. Drop
    // switches it on again for a new pile.
    frame::ManagerExtension::DelayInvoke(self, [self] {
        Loot* l = self.get();
        if (engine::Animator* animator = l ? l->gameObject().GetComponentInChildren<engine::Animator>(true) : nullptr)
            animator->SetEnabled(false);
    }, ANIMATOR_SECONDS);
}

// ---- tap and harvest -----------------------------------------------------------------------------

void Loot::OnClick() {
    world::BuildingManager* builds = world::BuildingManager::Instance();
    // Taps do nothing while buildings are being moved or once this pile has been promised to
    // Amelia.
    if ((builds && builds->IsMovingState()) || isHarvesting) return;
    auto& links = ObjectsLinks::Get();
    if (!links.CanInteract(id)) return;
    StartCoroutine(Bounce(engine::Ref<engine::GameObject>(&gameObject()), BOUNCE_SCALE, BOUNCE_SECONDS));
    // With the bubble already open, the tap goes to the bubble and is not treated as a new
    // selection.
    if (links.BubbleOpen(gameObject())) {
        if (links.HarvestMineralUIOnClick) links.HarvestMineralUIOnClick(gameObject());
        return;
    }
    if (links.SetLatestClickedObject) links.SetLatestClickedObject(gameObject());
    SetOutline(true);
    std::vector<Cell> path;
    Character* amelia = Amelia();
    // The path serves here as a yes or no; the route she walks is worked out when the command is
    // activated.
    if (!amelia || !FindRingPath(*amelia, *area, path)) return Toast("Notis_cannotmove");
    if (links.HarvestMineralUIShow) links.HarvestMineralUIShow(gameObject(), true, data::CountObject::Zero(), 0);
}

void Loot::OnClickHarvest() {
    if (isHarvesting) return;
    std::vector<Cell> path;
    Character* amelia = Amelia();
    // Checked again because she or the obstacles may have moved since the bubble opened.
    if (!amelia || !FindRingPath(*amelia, *area, path)) return;
    SetAlpha(0.5f);
    // Must be set before the command is subscribed: the completion test is its negation, so a
    // false flag would read as already collected.
    isHarvesting = true;
    SetOutline(false);
    engine::Ref<Loot> self(this);
    // A destroyed pile counts as completed, so the command does not wait for it. The last callback
    // acts only while the pile is still marked, so a late call cannot touch one that has been paid
    // out.
    amelia->SubscribeHarvestCommand(
        data::CountObject::Zero(), [self] { Loot* l = self.get(); return !l || l->IsMineralHarvesCompleted(); },
        [self] { if (Loot* l = self.get()) l->OnActivateHarvestCommand(); },
        [self] { if (Loot* l = self.get()) l->OnFailValidateHarvestCommand(); },
        [self] { if (Loot* l = self.get(); l && l->isHarvesting) l->OnFailValidateHarvestCommand(); });
}

// Takes back the mark made by OnClickHarvest, after which the pile can be tapped again.
void Loot::OnFailValidateHarvestCommand() {
    SetAlpha(1);
    isHarvesting = false;
}

void Loot::OnActivateHarvestCommand() {
    std::vector<Cell> path;
    Character* amelia = Amelia();
    // Time may have passed in the queue, so the path is searched anew from where she stands now.
    // Clearing the flag on failure also makes the completion test true.
    if (!gameObject().activeInHierarchy() || !amelia || !FindRingPath(*amelia, *area, path)) {
        isHarvesting = false;
        SetAlpha(1);
        return;
    }
    isHarvesting = true;
    engine::Ref<Loot> self(this);
    // The arrival callback carries the harvest on; a refused move releases the pile at once.
    if (!amelia->Move(path, [self] { if (Loot* l = self.get()) l->StartHarvestResource(); }, true, false,
                      PlayerAnimation::Walk, 0)) {
        isHarvesting = false;
        SetAlpha(1);
        if (auto& log = ObjectsLinks::Get().LogRandom) log("loot_harvest", "the move could not start");
    }
}

void Loot::StartHarvestResource() {
    Character* amelia = Amelia();
    if (!amelia || !gameObject().activeInHierarchy()) return;
    // The difference points from her to the pile, which turns her towards it.
    amelia->ChangePose(transform().position() - amelia->transform().position());
    PlaySfx(startHarvestClip);
    engine::Ref<Loot> self(this);
    // The coroutine is hers, not the pile's, so the pile may be gone or released when the
    // animation ends; hence the three checks before paying out.
    amelia->StartCoroutine(amelia->PlayAnimation(harvestAnimation, COLLECT_SECONDS, [self] {
        Loot* l = self.get();
        if (l && l->isHarvesting && l->gameObject().activeInHierarchy()) l->CompleteHarvestResource();
    }));
}

void Loot::CompleteHarvestResource() {
    for (const data::CountObject& item : items) data::DataWrapperItem::AddItem(item.id, item.countValue, false);
    auto& links = ObjectsLinks::Get();
    if (links.ItemPropSpawn) links.ItemPropSpawn(items, gameObject(), true);
    SpawnPooledEffect(fxHarvest, transform().position() + engine::Vec3{0, FX_HEIGHT, 0});
    // Kept in a local because the cloud check and the record's removal still need the cell after
    // the pile has given it up.
    const Cell cell = CurrentCellPos();
    UnsubscribeOccupiedTiles();
    placed_ = false;
    PlaySfx(finishHarvestClip);
    if (world::CloudManager* clouds = world::CloudManager::Instance()) clouds->CheckCloudActive(cell, CLOUD_RANGE);
    // Both the grant above and this removal precede the save, so the saved game has the items and
    // no longer the pile. A save between the two would let the pile be collected again after a
    // reload.
    data::DataWrapperLoot::RemoveLoot({cell.x, cell.y});
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
    Send(frame::Message(frame::QenMessageType::OnMiningResource, id));
    // Counts one per pile, however many items it held, and does nothing when no achievement
    // matches the id.
    if (auto achievement = data::DataWrapperQuest::GetAchievement(data::AchievementType::MiningResource, id)) ++achievement->count;
    gameObject().SetActive(false);
    // Cleared at the very end, so the command sees the pile as completed once the payout is
    // through.
    isHarvesting = false;
}

}  // namespace isle::objects
