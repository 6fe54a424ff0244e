// The character's movement: the path query (locked zones, unsticking, zones that do not touch), the
// path animation (walk, run-and-jump on long harvest trips, the fade after a jump), facing, strolls,
// the start-up placement and the reactions to a touch and to a building put down over it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/wrappers/data_wrapper_character.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite_renderer.h"
#include "engine/touch_input_gate.h"
#include "frame/audio_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/utils.h"
#include "objects/bus.h"
#include "objects/character.h"
#include "objects/objects_links.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/grid_object.h"
#include "world/isometric_path_finding.h"
#include "world/map/map_manager.h"
#include "world/map_objects/moveable_object.h"

namespace isle::objects {
namespace {
using world::GridBuildSystem;
using world::IsometricPathFinding;
using world::MapManager;
using frame::QenMessageType;

// The finder is handed the destination first, so the arguments are swapped here and callers can
// keep to start, then end. Without a finder the list is empty, which callers read as "no way".
std::vector<Cell> PathFrom(Cell from, Cell to) {
    IsometricPathFinding* finder = IsometricPathFinding::Instance();
    if (!finder) return {};
    return finder->FindIsometricPath(to, from);  // copied: the finder's list is shared
}

// With no map manager each cell gets the same NO_ZONE, so comparing two zones then finds them
// equal.
int ZoneOf(Cell cell) {
    MapManager* m = MapManager::Instance();
    return m ? m->GetZone(cell) : MapManager::NO_ZONE;
}

// Without a grid the cell numbers themselves serve as the position: cell {3, 2} gives {3, 2, 0}.
engine::Vec3 World(Cell cell) {
    GridBuildSystem* grid = GridBuildSystem::Instance();
    return grid ? grid->CellToWorld(cell) : engine::Vec3{float(cell.x), float(cell.y), 0};
}
}  // namespace

// Seconds to wait before a stroll. WanderTask takes one off per idle round and strolls only below
// zero, so a delay of 4.5 lasts five rounds: 3.5, 2.5, 1.5, 0.5, -0.5.
float Character::RandomWanderDelay() { return engine::Runtime::Current().random().Range(4.f, 6.f); }

Cell Character::CellPos() const {
    GridBuildSystem* grid = GridBuildSystem::Instance();
    return grid ? grid->WorldToCell(transform().position()) : Cell{};
}

// Lift, facing and hiding act on this object, while paths move the character's own transform, so
// the two never overwrite each other. It is null while no animation controller is set, and callers
// have to check.
engine::GameObject* Character::AnimObject() const {
    frame::MecanimAnimationController* a = anim.get();
    return a ? &a->gameObject() : nullptr;
}

void Character::SetAnimFloat(const std::string& name, float value) {
    frame::MecanimAnimationController* a = anim.get();
    if (engine::Animator* animator = a ? a->animator.get() : nullptr) animator->SetFloat(name, value);
}

// ---- path query ----------------------------------------------------------------------------------

bool Character::CanMoveTo(Cell cell, std::vector<Cell>& path) {
    // Cleared first so that a refusal leaves no cells from an earlier query; WanderTask passes the
    // same vector for one candidate after another.
    path.clear();
    MapManager* m = MapManager::Instance();
    IsometricPathFinding* finder = IsometricPathFinding::Instance();
    // Both refusals come before the unsticking below, so asking for a locked zone leaves the
    // character where it stands.
    if (!finder || (m && !m->IsZoneUnlock(cell))) return false;

    Cell own = CellPos();
    // This query can move the character: when its own cell is blocked, for instance by a building,
    // it is put on a free cell nearby, and it stays there even if no path is found afterwards. The
    // cell is then read again because the path must start from the new place.
    if (!finder->IsTileMoveable(own)) {
        Cell free = own;
        finder->FindEmptyPosition(own, {1, 1}, UNSTICK_RANGE, free);
        SetPosition(free);
        own = CellPos();
    }
    if (m) {
        const Cell ownAnchor = m->GetNearestAnchorPos(own), targetAnchor = m->GetNearestAnchorPos(cell);
        // For zones that do not touch, the path is searched from the anchor nearest the target
        // rather than from the character. BeginPath makes the matching jump to that anchor when
        // the move starts.
        if (ownAnchor != targetAnchor && !m->AreZonesAdjancent(m->GetZone(own), m->GetZone(cell))) {
            path = PathFrom(targetAnchor, cell);
            if (!path.empty()) return true;
            Cell free;
            // The anchor itself may be blocked or cut off, so a free cell near it is tried next.
            // It must lie in the target's zone and be unlocked, or the path would begin in a place
            // the character may not enter.
            if (finder->FindEmptyPosition(targetAnchor, {1, 1}, ANCHOR_RANGE, free) && m->GetZone(free) == m->GetZone(cell) &&
                m->IsZoneUnlock(free)) {
                path = PathFrom(free, cell);
                if (!path.empty()) return true;
            }
        }
    }
    // Reached for near targets, and also as a last attempt when both searches from the anchor came
    // back empty.
    path = PathFrom(own, cell);
    return !path.empty();
}

bool Character::CanMoveTo(const std::vector<Cell>& cells) {
    std::vector<Cell> path;
    // Stops at the first reachable cell and drops its path. An empty list gives false, and the
    // unsticking of the single-cell query can happen here too.
    return std::any_of(cells.begin(), cells.end(), [&](Cell c) { return CanMoveTo(c, path); });
}

// ---- path animation ------------------------------------------------------------------------------

bool Character::Move(const std::vector<Cell>& path, std::function<void()> onReachDestination, bool isMining,
                     bool forceWalk, PlayerAnimation, float) {
    // Nothing has been changed yet at this point, so a failed call leaves a walk under way
    // untouched. BeginPath relies on this check when it reads the last cell.
    if (path.empty()) return false;
    const Cell last = path.back();
    TargetPos = last;
    MoveInfo = {onReachDestination, isMining, forceWalk};
    // Drawing a new delay with each move keeps a stroll from starting right after an arrival.
    wanderTimer = RandomWanderDelay();

    std::vector<engine::Vec3> points = BeginPath(path);

    float speed = isMining ? runSpeed : walkSpeed;
    // Started before the one-cell return, so that an arrival callback which plays Idle, as
    // MoveTo's does, has the last word.
    PlayLoopAnimation(PlayerAnimation::Walk);
    const int n = int(points.size());
    engine::GameObject* body = AnimObject();
    if (n == 1) {
        // Already on the destination: nothing to walk, nothing to jump to.
        SetAnimFloat("Speed", speed);
        if (onReachDestination) onReachDestination();
        return true;
    }
    bool jump;
    // By the cases in the movement test, a mining run of 11 cells jumps, one of 10 does so only
    // with more than two queued commands, and forceWalk rules it out at any length.
    if (isMining && !forceWalk && (n > RUN_JUMP_CELLS || HarvestQueueCount() > RUN_JUMP_QUEUE)) {
        if (body) body->transform().localPosition = {0, LIFT_Y, 0};
        // Clearing the lift stops any lowering in progress; otherwise Update would pull the body
        // down again during the run.
        lift_ = {};
        speed = runSpeed;
        jump = true;
    } else {
        // An ordinary move lowers the body from whatever height an earlier run left it at, while
        // the character already walks.
        lift_ = {body != nullptr, body ? body->transform().localPosition.y : 0.f, 0};
        jump = !forceWalk && n > FULL_WALK_CELLS;
    }
    SetAnimFloat("Speed", speed);
    if (jump) {
        // At least two points remain here, so the range is valid. With a tail of 4, a path of 20
        // lands on index 16; a path of 4 would give 0 and is raised to 1, so the jump always skips
        // something.
        const int index = std::clamp(n - JUMP_TAIL, 1, n - 1);
        transform().SetPosition(points[size_t(index)]);
        FadeIn();
        // The skipped points go, so the walk starts from the very point the character was just put
        // on.
        points.erase(points.begin(), points.begin() + index);
    }
    FollowPoints(std::move(points), speed, std::move(onReachDestination));
    return true;
}

std::vector<engine::Vec3> Character::BeginPath(const std::vector<Cell>& path) {
    const Cell last = path.back();
    MapManager* m = MapManager::Instance();
    if (m && !m->AreZonesAdjancent(ZoneOf(CellPos()), ZoneOf(last))) transform().SetPosition(World(m->GetNearestAnchorPos(last)));
    std::vector<engine::Vec3> points;
    points.reserve(path.size());
    for (Cell c : path) points.push_back(World(c));
    // The walk starts from the exact position, not from the first cell's own point, which avoids a
    // snap when a new move interrupts another between two cells. It must follow the anchor jump
    // above to pick up the new position.
    points[0] = transform().position();
    StopMove();
    return points;
}

void Character::FollowPoints(std::vector<engine::Vec3> points, float speed, std::function<void()> onReach) {
    path_.Start(std::move(points), speed, std::move(onReach));
}

void Character::Update() {
    const float dt = engine::Runtime::Current().time().deltaTime;
    if (lift_.active) {
        lift_.elapsed += dt;
        // The lowering takes half a second: after 0.25 s the body is at half its starting height.
        // The height is written before the flag is cleared, so the last frame leaves it at exactly
        // 0.
        const float t = std::min(1.f, lift_.elapsed / 0.5f);
        if (engine::GameObject* body = AnimObject()) body->transform().localPosition = {0, lift_.from * (1 - t), 0};
        lift_.active = t < 1;
    }
    // A negative start time means that no fade is running. The final frame still writes full
    // opacity before the time is reset.
    if (fadeStartedAt_ >= 0) {
        const float alpha = BodyAlpha();
        for (engine::SpriteRenderer* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) r->color.a = alpha;
        if (alpha >= 1) fadeStartedAt_ = -1;
    }
    path_.Step(transform(), dt, [this](engine::Vec3 d) { ChangePose(d); });
}

void Character::FadeIn() {
    if (!AnimObject()) return;
    fadeStartedAt_ = engine::Runtime::Current().time().time;
    // Made transparent at once, not on the next Update, so the character isn't shown solid for a
    // frame at the place it jumped to.
    for (engine::SpriteRenderer* r : gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true)) r->color = {1, 1, 1, 0};
}

float Character::BodyAlpha() const {
    if (fadeStartedAt_ < 0) return 1;
    const float t = std::clamp(float(engine::Runtime::Current().time().time - fadeStartedAt_) / FADE_SECONDS, 0.f, 1.f);
    // A cosine ease, slow at both ends: a quarter of the way through, alpha is about 0.15, halfway
    // it is 0.5, and at the end 1, the value that lets Update finish the fade.
    return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
}

void Character::MoveTo(Cell cell, std::function<void()> MoveDone, bool forceWalk) {
    std::vector<Cell> path;
    // Without a path the call ends silently and MoveDone never runs, so callers can't count on it.
    if (!CanMoveTo(cell, path)) return;
    engine::Ref<Character> self(this);
    // The character is looked up only after MoveDone, since it may be gone by arrival or be
    // removed by MoveDone itself.
    Move(path, [self, MoveDone] {
        if (MoveDone) MoveDone();
        if (Character* c = self.get()) c->PlayLoopAnimation(PlayerAnimation::Idle);
    }, false, forceWalk);
}

void Character::SetPosition(Cell cell) { transform().SetPosition(World(cell)); }

void Character::ChangePose(engine::Vec3 direction) {
    // The large factor turns nearly every slope into a full step: 0.3 becomes 1, -0.3 becomes -1,
    // and only a level direction stays at 0.
    SetAnimFloat("DirectionY", std::clamp(direction.y * 100000.f, -1.f, 1.f));
    if (engine::GameObject* body = AnimObject()) body->transform().localScale = {direction.x > 0 ? -1.f : 1.f, 1, 1};
}

void Character::PlayLoopAnimation(PlayerAnimation animation) {
    if (frame::MecanimAnimationController* a = anim.get()) a->PlayAnimation(PlayerAnimationName(animation));
}

engine::Task Character::PlayAnimation(PlayerAnimation animation, float completeTime, std::function<void()> onComplete) {
    if (frame::MecanimAnimationController* a = anim.get()) {
        a->gameObject().SetActive(true);
        a->PlayDuplicatableAnimation(PlayerAnimationName(animation));
    }
    // With a time of 0 there is no wait and onComplete runs straight away; it also runs when there
    // is no controller to play anything.
    if (completeTime > 0) co_await engine::WaitSeconds{completeTime};
    if (onComplete) onComplete();
}

void Character::SetFlip() {
    if (engine::GameObject* body = AnimObject()) body->transform().localScale = {-1, 1, 1};
}

void Character::Fishing(Cell spot) {
    // The walk is stopped before the placement, or the next Update would carry the character away
    // from the spot.
    StopMove();
    PlayLoopAnimation(PlayerAnimation::Idle);
    SetPosition(spot);
    // Puts strolls off practically for good. A later Move, or a round in which the character isn't
    // free to wander, draws a normal delay again.
    wanderTimer = 999999;
}

void Character::OnTouch() {
    if (!harvestCommands.empty() || !IsIdle()) return;
    StartCoroutine(PlayAnimation(PlayerAnimation::Touch, 0, {}));
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>(); audio && !touchClip.empty())
        audio->PlaySfx(touchClip);
}

void Character::OnMouseUpAsButton() {
    if (!engine::TouchInputGate::Current().IsPointerOverUI()) OnTouch();
}

// ---- strolls -------------------------------------------------------------------------------------

bool Character::IsFreeToWander(bool lookAtQueue) const {
    const auto& links = ObjectsLinks::Get();
    return (!lookAtQueue || harvestCommands.empty()) && IsIdle() && links.ActiveTutorial().empty() &&
           links.CurrentDialogId().empty();
}

void Character::Wandering() {
    // Both StartUp and Handle can ask for strolls; a second loop would count the same timer down
    // twice as fast.
    if (wandering_) return;
    wandering_ = true;
    wanderTask_ = StartCoroutine(WanderTask());
}

engine::Task Character::WanderTask() {
    for (;;) {
        co_await engine::WaitSeconds{1};
        if (!IsFreeToWander(true)) {
            // Any busy round draws the delay anew, so a full wait has to pass once the character
            // is idle again.
            wanderTimer = RandomWanderDelay();
            co_await engine::WaitSeconds{1};
            continue;
        }
        wanderTimer -= 1;
        if (wanderTimer >= 0) continue;
        const Cell own = CellPos();
        // From {7, 7} the square covers 2 to 11 on both axes, and the candidates are the cells
        // just outside it, at 1 and 12. Shuffling them makes the direction random.
        std::vector<Cell> ring = world::GridBound{{own.x - 5, own.y - 5}, {10, 10}}.AllPositionNextTo();
        frame::Utils::Shuffle(ring);
        const int zone = ZoneOf(own);
        std::vector<Cell> path;
        for (Cell c : ring) {
            if (ZoneOf(c) != zone || !CanMoveTo(c, path)) continue;
            engine::Ref<Character> self(this);
            // forceWalk keeps a long way round from turning into a jump. Move also resets the
            // timer; if no candidate is reachable it stays below zero and the search repeats a
            // second later.
            Move(path, [self] { if (Character* ch = self.get()) ch->EndMove(); }, false, true);
            break;
        }
    }
}

// ---- start-up and the bus ------------------------------------------------------------------------

engine::Task Character::StartUp() {
    // Subscribed before the wait for the house below, so a tutorial completed in the meantime
    // isn't missed.
    Subscribe(QenMessageType::OnExitMovingState, this);
    Subscribe(QenMessageType::OnCompleteTutorial, this);
    StartCoroutine(PlayAnimation(PlayerAnimation::Idle, 0, {}));

    MapManager* m = MapManager::Instance();
    if (frame::PlayerPrefController::CurrentMap() != 0 || !data::DataWrapperTutorialDialog::HasTutorialPlayed("tt0_1")) {
        IsometricPathFinding* finder = IsometricPathFinding::Instance();
        if (finder && m && !m->pathFinderAnchors.empty() && !finder->IsTileMoveable(CellPos())) {
            GridBuildSystem* grid = GridBuildSystem::Instance();
            Cell anchor = grid ? grid->WorldToCell(m->pathFinderAnchors[0]) : Cell{};
            // The character's number shifts the start of the search, so several stuck characters
            // don't all look from the same cell: from {4, 4}, number 1 searches around {5, 5}.
            anchor = {anchor.x + int(characterName), anchor.y + int(characterName)};
            Cell free;
            if (finder->FindEmptyPosition(anchor, {1, 1}, UNSTICK_RANGE, free)) SetPosition(free);
        }
    } else {
        if (engine::GameObject* body = AnimObject()) body->SetActive(false);
        world::BuildingObject* house = nullptr;
        while (!(house = (m = MapManager::Instance()) ? m->GetBuildingById("b_0_2") : nullptr)) co_await engine::NextFrame{};
        const int unlocked = data::DataWrapperCharacter::GetUnlockCharacterCount();
        const Cell at = house->CurrentCellPos();
        // Spreads the characters over eight cells beside the house in whole steps: number 1 of 4
        // unlocked stands 1 * 8 / 4 = 2 cells along. The check for zero prevents a division by
        // zero.
        SetPositionOnLoadMap({at.x + (unlocked > 0 ? int(characterName) * 8 / unlocked : 0), at.y});
        if (engine::GameObject* body = AnimObject()) body->SetActive(true);
    }
    // Runs after the placement, so the camera centres on the final position; it keeps its own
    // depth.
    if (characterName == CharacterName::Amelia)
        if (world::CameraController* cam = world::CameraController::Instance()) {
            const engine::Vec3 p = transform().position(), c = cam->transform().position();
            cam->transform().SetPosition({p.x, p.y, c.z});
        }
    TargetPos = CellPos();
    if (data::DataWrapperTutorialDialog::HasTutorialPlayed("tt0_1_6")) {
        wanderTimer = RandomWanderDelay();
        Wandering();
    }
    // Started last, so queued commands can't send the character off before it has been placed.
    loopTask_ = StartCoroutine(LoopCommandTask());
}

void Character::OnDestroy() {
    AbandonHarvestCommands();
    Unsubscribe(QenMessageType::OnExitMovingState, this);
    Unsubscribe(QenMessageType::OnCompleteTutorial, this);
}

void Character::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnCompleteTutorial) {
        // Strolls begin once the tutorial that introduces them is done, without waiting for a restart.
        if (message.GetOr<std::string>(0, "") == "tt0_1_6") {
            wanderTimer = RandomWanderDelay();
            Wandering();
        }
        return;
    }
    if (message.type != QenMessageType::OnExitMovingState) return;
    const world::GridObject* placed = world::PutDownObject(message);
    if (!placed) return;
    const Cell own = CellPos();
    for (Cell c : placed->area->AllPositionsWithin())
        if (c == own) {
            // The building's own cell may be blocked as well; the next path query then moves the
            // character to a free one.
            transform().SetPosition(placed->transform().position());
            return;
        }
}

}  // namespace isle::objects
