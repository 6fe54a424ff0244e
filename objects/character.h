// Character: one of the island's player characters. It carries out harvest commands one at a time from
// a first-in-first-out queue (accepting one only when the owned amount covers it on top of what every
// character's commands already hold in reserve), walks the island's grid (runs and jumps on long
// harvest trips), strolls while idle, and is placed when the island starts.
//
// Index: command queue (character.cpp) · movement, strolls and start-up (character_movement.cpp)
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "data/wrappers/data_wrapper_character.h"
#include "engine/input.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/message.h"
#include "world/grid_bound.h"
#include "objects/path_walk.h"

namespace isle::engine {
class SpriteRenderer;
}

namespace isle::objects {

using world::Cell;
using data::CharacterName;

// The character's animation states; a state's name is the value's name.
enum class PlayerAnimation : int32_t {
    Idle = 0,
    Walk = 1,
    Dig = 2,
    Mine = 3,
    Chop = 4,
    Pick = 5,
    Touch = 6,
    Collect = 7,
    FishingStart = 8,
    FishingStruggle = 9,
    FishingLoop = 10,
    FishingEndWithFish = 11,
    FishingEndWithoutFish = 12,
};
const char* PlayerAnimationName(PlayerAnimation animation);
// A template's value: the name or the number; anything else is a field error.
PlayerAnimation ReadPlayerAnimation(const nlohmann::json& fields, const char* key, PlayerAnimation fallback);

class Character : public engine::Component, public frame::IMessageHandle, public engine::IMouseHandler {
public:
    static constexpr const char* TYPE_NAME = "Character";
    static constexpr int JUMP_TAIL = 4;           // points walked after a jump
    static constexpr int FULL_WALK_CELLS = 8;     // at most this many cells are walked whole
    static constexpr int RUN_JUMP_CELLS = 10;     // a harvest trip longer than this runs and jumps
    static constexpr int RUN_JUMP_QUEUE = 2;      // ...and so does one with more commands waiting
    static constexpr float LIFT_Y = 0.24f;
    static constexpr float FADE_SECONDS = 0.7f;
    static constexpr int UNSTICK_RANGE = 10;
    static constexpr int ANCHOR_RANGE = 30;

    using IsCommandCompleted = std::function<bool()>;
    using GetHarvestQueueCostDelegate = std::function<int(const std::string& id)>;

    struct MineralHarvestCommand {
        data::CountObject cost;
        std::function<void()> onActivate;
        IsCommandCompleted isCommandCompleted;
        std::function<void()> onAbandon;  // the object takes its harvest back (its character left)
        MineralHarvestCommand& Activate() {
            if (onActivate) onActivate();
            return *this;
        }
        bool Completed() const { return !isCommandCompleted || isCommandCompleted(); }
    };
    struct MoveArgs {
        std::function<void()> onReachDestination;
        bool isMining = false;
        bool forceWalk = false;
    };

    // ---- fields ----
    CharacterName characterName = CharacterName::Amelia;
    engine::Ref<frame::MecanimAnimationController> anim;
    float walkSpeed = 2;
    float runSpeed = 4;
    std::string touchClip;
    float wanderTimer = 5;
    Cell TargetPos;
    MoveArgs MoveInfo;
    std::deque<MineralHarvestCommand> harvestCommands;
    std::optional<MineralHarvestCommand> activeCommand;
    GetHarvestQueueCostDelegate getHarvestQueueCost;

    // ---- life cycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override { AbandonHarvestCommands(); }
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;

    // ---- command queue ----
    void SubscribeHarvestCommand(const data::CountObject& cost, IsCommandCompleted isCommandCompleted,
                                 std::function<void()> onActivate, std::function<void()> onFailValidate,
                                 std::function<void()> onAbandon = {});
    // The character is disabled or destroyed: every unfinished command is handed back to its object,
    // which releases the reserve, and a running harvest animation no longer completes anything.
    void AbandonHarvestCommands();
    int GetHarvestQueueCost(const std::string& id) const;
    bool IsHarvesting() const;
    int HarvestQueueCount() const { return int(harvestCommands.size()); }
    engine::Task LoopCommandTask();
    void StartHarvest(PlayerAnimation animation, std::function<void()> onComplete);

    // ---- movement ----
    Cell CellPos() const;
    bool CanMoveTo(Cell cell, std::vector<Cell>& path);
    bool CanMoveTo(const std::vector<Cell>& cells);
    // False, with nothing changed, for an empty path (the caller reports it).
    virtual bool Move(const std::vector<Cell>& path, std::function<void()> onReachDestination, bool isMining,
                      bool forceWalk, PlayerAnimation playerAnimation = PlayerAnimation::Walk, float targetX = 0);
    void MoveTo(Cell cell, std::function<void()> MoveDone, bool forceWalk);
    void SetPosition(Cell cell);
    virtual void SetPositionOnLoadMap(Cell cell) { SetPosition(cell); }
    virtual void ChangePose(engine::Vec3 direction);
    void PlayLoopAnimation(PlayerAnimation animation);
    engine::Task PlayAnimation(PlayerAnimation animation, float completeTime, std::function<void()> onComplete);
    void EndMove() { PlayLoopAnimation(PlayerAnimation::Idle); }
    void SetFlip();
    void Fishing(Cell spot);
    void OnTouch();
    // A tap on the character's collider with no UI over it is its touch.
    void OnMouseUpAsButton() override;
    virtual void Wandering();
    virtual void AddUnlockListener() {}
    void Handle(const frame::Message& message) override;

    // What a path animation and a fade are doing now (the game's views and tests read them).
    bool IsMoving() const { return path_.active; }
    float BodyAlpha() const;
    bool IsIdle() const;

protected:
    virtual engine::Task StartUp();
    engine::Task WanderTask();
    // Is the character free to stroll (queue empty, idle, no tutorial, no dialog)?
    bool IsFreeToWander(bool lookAtQueue) const;
    engine::GameObject* AnimObject() const;
    void SetAnimFloat(const std::string& name, float value);
    void StopMove() { path_.Stop(); }
    // The start of every move: the jump onto the destination zone's anchor when the zones do not touch,
    // then the world points of the path from where the character stands; the running move stops.
    std::vector<engine::Vec3> BeginPath(const std::vector<Cell>& path);
    // Walks the points at `speed`, turning at each waypoint; `onReach` runs at the end.
    void FollowPoints(std::vector<engine::Vec3> points, float speed, std::function<void()> onReach);
    void FadeIn();
    int RandomZoneOf(Cell cell) const;
    static float RandomWanderDelay();

    engine::TaskId wanderTask_ = 0;
    bool wandering_ = false;

private:
    PathWalk path_;
    struct Lift {
        bool active = false;
        float from = 0;
        float elapsed = 0;
    } lift_;
    double fadeStartedAt_ = -1;
    engine::TaskId loopTask_ = 0;
};

}  // namespace isle::objects
