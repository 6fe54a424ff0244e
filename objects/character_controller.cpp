// The island's characters: lookups, the island-wide reserve and the walk to a tapped cell.
#include "objects/character_controller.h"

#include "engine/collider.h"

#include "data/wrappers/data_wrapper_character.h"
#include "data/wrappers/data_wrapper_info.h"
#include "objects/pooled_effect.h"
#include "engine/log.h"
#include "engine/camera.h"
#include "engine/runtime.h"
#include "engine/touch_input_gate.h"
#include "engine/scene.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "objects/objects_links.h"
#include "world/building_manager.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"

namespace isle::objects {
namespace {
constexpr const char* CLS = "CharacterController";

bool Unlocked(const Character& c) { return data::DataWrapperCharacter::IsCharacterUnlocked(c.characterName); }
// A hidden character (Frank on island 0) runs no queue and walks nowhere: it is never handed work.
bool Usable(const Character& c) { return Unlocked(c) && c.gameObject().activeInHierarchy(); }
}  // namespace

void CharacterController::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "characters", characterNames_);
    engine::ReadField(fields, "fxTap", fxTap);
    engine::ReadField(fields, "clickGroundClip", clickGroundClip);
}

// A name that matches nothing is logged and left out, so later characters move up one place in the
// list. A list that is already filled is kept, and only the wiring and hiding below run.
void CharacterController::OnRegistration() {
    // Named characters are looked up in the scene; without names, those under this object in order.
    if (characters.empty()) {
        if (characterNames_.empty()) {
            for (Character* c : gameObject().GetComponentsInChildren<Character>(true)) characters.emplace_back(c);
        } else {
            for (const std::string& name : characterNames_) {
                engine::GameObject* go = engine::Runtime::Current().FindGameObject(name);
                Character* c = go ? go->GetComponent<Character>() : nullptr;
                if (!c) engine::Log::Error(CLS, "no character named " + name + " in the scene");
                else characters.emplace_back(c);
            }
        }
    }
    const auto map = data::DataWrapperInfo::CurrentMap();
    // With no current map the id is -1, which never matches the island 0 rule for Frank below.
    const int mapId = map ? map->id : -1;
    engine::Ref<CharacterController> self(this);
    for (const engine::Ref<Character>& ref : characters) {
        Character* c = ref.get();
        if (!c) continue;
        // Every character gets the same island-wide total, so a harvest check on one counts what
        // the others have queued. The lambda holds a Ref and answers 0 once the controller is
        // gone.
        c->getHarvestQueueCost = [self](const std::string& id) {
            CharacterController* controller = self.get();
            return controller ? controller->GetAllHarvestQueueCost(id) : 0;
        };
        // The object is hidden before AddUnlockListener runs, because an override may show it
        // again at once when its unlock is already due. In the other order this SetActive(false)
        // would undo that.
        if (!Unlocked(*c) || (c->characterName == CharacterName::Frank && mapId == 0)) {
            c->gameObject().SetActive(false);
            c->AddUnlockListener();
        }
    }
}

void CharacterController::Start() {}

// The cheap refusals come first: no released click, a building being moved, or a visit to another
// island. The position is stored before the collider and UI checks, so worldTouchPos also changes
// for taps that start no walk.
void CharacterController::Update() {
    engine::TouchInputGate& gate = engine::TouchInputGate::Current();
    if (!gate.IsPointerUp() || !gate.IsClick()) return;
    world::BuildingManager* builds = world::BuildingManager::Instance();
    if ((builds && builds->IsMovingState()) || ObjectsLinks::Get().VisitorMode()) return;
    world::CameraController* cameras = world::CameraController::Instance();
    engine::Camera* cam = cameras && cameras->MainCamera() ? cameras->MainCamera() : engine::Camera::main();
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    if (!cam || !grid) return;
    const engine::Vec2 screen = gate.PointerPosition();
    engine::Vec3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    worldTouchPos = {world.x, world.y, 0};
    // A map object owns the tap; a trigger area (a quest zone, the whale's focus zone, the camera's own
    // collider) is no object a finger meets.
    for (engine::Collider2D* hit : gate.GetAll2DHits())
        if (hit && !hit->isTrigger) return;
    if (gate.IsPointerOverUI()) return;
    MoveCharacterToPosition(grid->WorldToCell(worldTouchPos), worldTouchPos);
}

// The index into NAMES is cast straight to CharacterName, so the order here must follow the enum's
// values, and the loop bound must follow the array's length. "Frank" is found at index 2 and
// becomes CharacterName(2).
Character* CharacterController::GetCharacter(const std::string& name) const {
    static constexpr const char* NAMES[] = {"Amelia", "Reze", "Frank", "Robert", "Cupid"};
    for (int i = 0; i < 5; ++i)
        if (name == NAMES[i]) return GetCharacter(CharacterName(i));
    return nullptr;
}

// The first pass wants the named character, unlocked and shown. The second returns the first live
// one whatever its name or state, so a non-null result need not be the character asked for. Null
// means no live character is left.
Character* CharacterController::GetCharacter(CharacterName name) const {
    for (const auto& ref : characters)
        if (Character* c = ref.get(); c && c->characterName == name && Usable(*c)) return c;
    for (const auto& ref : characters)
        if (Character* c = ref.get()) return c;
    return nullptr;
}

std::vector<Character*> CharacterController::GetUnlockCharacters() const {
    std::vector<Character*> out;
    for (const auto& ref : characters)
        if (Character* c = ref.get(); c && Unlocked(*c)) out.push_back(c);
    return out;
}

// The test on `best` lets the first candidate in whatever its distance, so the initial 0 is never
// compared. The strict comparison keeps the earlier character on a tie: distances 4, 4 and 6
// choose the first.
Character* CharacterController::GetNearestIdleCharacter(Cell cell) const {
    Character* best = nullptr;
    int bestDistance = 0;
    for (const auto& ref : characters) {
        Character* c = ref.get();
        if (!c || c->IsHarvesting() || !Usable(*c)) continue;
        const int d = world::IsometricPathFinding::GetDistance(c->CellPos(), cell);
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// Hidden and locked characters are summed too, without a filter. Reserves of 3 and 2 for one id
// give 5.
int CharacterController::GetAllHarvestQueueCost(const std::string& id) const {
    int sum = 0;
    for (const auto& ref : characters)
        if (Character* c = ref.get()) sum += c->GetHarvestQueueCost(id);
    return sum;
}

// The zone check comes first, so a locked cell shows the notice even in visitor mode, while the
// two states after it return silently. They are tested again here because the pavement walk does
// not pass through Update. Without a map manager no cell counts as locked.
void CharacterController::MoveCharacterToPosition(Cell cell, engine::Vec3 worldPosition) {
    world::MapManager* m = world::MapManager::Instance();
    if (m && !m->IsZoneUnlock(cell)) {
        Toast("Notis_cannotmove");
        return;
    }
    world::BuildingManager* builds = world::BuildingManager::Instance();
    if (ObjectsLinks::Get().VisitorMode() || (builds && builds->IsMovingState())) return;
    WalkNearestIdle(cell, worldPosition);
}

// When no character is idle nothing happens, not even the tap effect. Once one is found, the
// effect plays for a reachable and an unreachable cell alike.
void CharacterController::WalkNearestIdle(Cell cell, engine::Vec3 worldPosition) {
    Character* c = GetNearestIdleCharacter(cell);
    if (!c) return;
    std::vector<Cell> path;
    if (c->CanMoveTo(cell, path)) {
        // The character may be destroyed before the walk ends, so the callback keeps a Ref and
        // checks it instead of holding the raw pointer.
        engine::Ref<Character> walker(c);
        c->Move(path, [walker] { if (Character* w = walker.get()) w->EndMove(); }, false, false);
    } else {
        Toast("Notis_cannotmove");
    }
    TapEffect(worldPosition);
}

void CharacterController::TapEffect(engine::Vec3 worldPosition) {
    SpawnPooledEffect(fxTap, worldPosition);
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>(); audio && !clickGroundClip.empty())
        audio->PlaySfx(clickGroundClip);
}

// A null or empty area gives no cell, and neither does a missing path finder, since `usable` then
// fails for every cell. The centre uses integer division: position (4, 6) with size (3, 2) gives
// (4 + 1, 6 + 1) = (5, 7).
std::optional<Cell> CharacterController::FindBestWalkablePositionInArea(const world::GridBound* area) {
    if (!area || area->size.x <= 0 || area->size.y <= 0) return std::nullopt;
    world::IsometricPathFinding* finder = world::IsometricPathFinding::Instance();
    world::MapManager* m = world::MapManager::Instance();
    auto usable = [&](Cell c) { return finder && finder->IsTileMoveable(c) && (!m || m->IsZoneUnlock(c)); };
    const Cell centre{area->position.x + area->size.x / 2, area->position.y + area->size.y / 2};
    if (usable(centre)) return centre;
    for (Cell c : area->AllPositionsWithin())
        if (usable(c)) return c;
    return std::nullopt;
}

// When no cell of the area is usable the centre is still passed on, so that
// MoveCharacterToPosition refuses it with its usual notice instead of the request vanishing
// silently.
void CharacterController::MoveCharacterToPavementArea(const world::GridBound* area) {
    if (!area) return;
    const Cell centre{area->position.x + area->size.x / 2, area->position.y + area->size.y / 2};
    const Cell target = FindBestWalkablePositionInArea(area).value_or(centre);
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    // Without a grid the cell's own coordinates stand in for the world position, which only places
    // the tap effect.
    MoveCharacterToPosition(target, grid ? grid->CellToWorld(target) : engine::Vec3{float(target.x), float(target.y), 0});
}

}  // namespace isle::objects
