// The character's harvest command queue: acceptance against the island-wide reserve, the refusal's
// toasts and energy help, the per-frame loop that activates one command at a time, and the hand-over
// to the harvest animation.
#include "objects/character.h"

#include <utility>

#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "objects/objects_links.h"

namespace isle::objects {
namespace {
constexpr const char* CLS = "Character";
constexpr const char* ENERGY = "ss_000";

// Indexed by the value of PlayerAnimation, so order and length must follow that enum. The same
// strings are matched when fields are read, so renaming one also changes which data is accepted.
constexpr const char* ANIMATION_NAMES[] = {"Idle",         "Walk",           "Dig",        "Mine",
                                           "Chop",         "Pick",           "Touch",      "Collect",
                                           "FishingStart", "FishingStruggle", "FishingLoop", "FishingEndWithFish",
                                           "FishingEndWithoutFish"};
}  // namespace

const char* PlayerAnimationName(PlayerAnimation animation) {
    const int i = int(animation);
    return i >= 0 && i < int(std::size(ANIMATION_NAMES)) ? ANIMATION_NAMES[i] : "Idle";
}

// Accepts an index or a name. A missing key gives the fallback, while a present but unusable
// value, such as an index out of range, an unknown name or a fraction, falls through to the throw.
PlayerAnimation ReadPlayerAnimation(const nlohmann::json& fields, const char* key, PlayerAnimation fallback) {
    auto it = fields.find(key);
    if (it == fields.end()) return fallback;
    if (it->is_number_integer()) {
        const int v = it->get<int>();
        if (v >= 0 && v < int(std::size(ANIMATION_NAMES))) return PlayerAnimation(v);
    } else if (it->is_string()) {
        for (int i = 0; i < int(std::size(ANIMATION_NAMES)); ++i)
            if (it->get<std::string>() == ANIMATION_NAMES[i]) return PlayerAnimation(i);
    }
    throw engine::FieldError(std::string("'") + key + "' is not an animation: " + it->dump());
}

// ---- life cycle ----------------------------------------------------------------------------------

void Character::Awake() {
    if (!anim) anim = gameObject().GetComponentInChildren<frame::MecanimAnimationController>(true);
}

void Character::Start() { StartCoroutine(StartUp()); }

void Character::ReadFields(const nlohmann::json& fields) {
    // Read as a plain integer so that the range can be checked before the cast; Cupid is the
    // highest value accepted.
    int name = int(characterName);
    engine::ReadField(fields, "characterName", name);
    if (name < 0 || name > int(CharacterName::Cupid)) throw engine::FieldError("unknown characterName " + std::to_string(name));
    characterName = CharacterName(name);
    engine::ReadField(fields, "walkSpeed", walkSpeed);
    engine::ReadField(fields, "runSpeed", runSpeed);
    engine::ReadField(fields, "touchClip", touchClip);
}

// ---- command queue -------------------------------------------------------------------------------

void Character::SubscribeHarvestCommand(const data::CountObject& cost, IsCommandCompleted isCommandCompleted,
                                        std::function<void()> onActivate, std::function<void()> onFailValidate,
                                        std::function<void()> onAbandon) {
    if (!getHarvestQueueCost)
        engine::Log::Error(CLS, gameObject().Path() + " is not listed by the island's character controller; its reserve counts alone");
    // The island-wide sum covers what other characters have promised as well. Counting only this
    // queue would let two characters promise the same items.
    const int reserved = getHarvestQueueCost ? getHarvestQueueCost(cost.id) : GetHarvestQueueCost(cost.id);
    // Nothing is deducted here; the command merely reserves its cost. With 10 owned and 8
    // reserved, a cost of 2 is accepted and a cost of 3 refused. The sum is widened to 64 bits so
    // that it cannot overflow.
    if (int64_t(reserved) + cost.countValue <= data::DataWrapperItem::GetItem(cost.id)) {
        harvestCommands.push_back({cost, std::move(onActivate), std::move(isCommandCompleted), std::move(onAbandon)});
        return;
    }
    // Runs for any refused item, before the toast, so the caller can undo its own preparations.
    if (onFailValidate) onFailValidate();
    if (cost.id != ENERGY) {
        Toast("Not enough item");
        return;
    }
    Toast("Not enough energy");
    auto& links = ObjectsLinks::Get();
    // Once the energy dialog has been played, a refusal checks for a flash sale instead of showing
    // the dialog again.
    if (data::DataWrapperTutorialDialog::HasDialogPlayed("d_energy")) {
        if (links.FlashSaleCheckSpawn) links.FlashSaleCheckSpawn();
    } else if (links.DialogControllerShow) {
        links.DialogControllerShow("d_energy", [] {
            if (auto& show = ObjectsLinks::Get().TutorialControllerShow) show("tt_energy");
        });
    }
}

void Character::AbandonHarvestCommands() {
    // Cleared first, so that an animation still running cannot complete a harvest that is being
    // given up.
    if (frame::MecanimAnimationController* a = anim.get()) a->onCallBack = nullptr;
    // Both are moved out before any callback runs. A callback that queues a command or asks for
    // the reserve then meets an empty queue, and the loop below does not walk a container that is
    // changing.
    std::optional<MineralHarvestCommand> active = std::exchange(activeCommand, std::nullopt);
    std::deque<MineralHarvestCommand> queued = std::exchange(harvestCommands, {});
    // No completion test here: at a teardown what it reads may be gone; taking back a finished harvest
    // changes nothing.
    if (active && active->onAbandon) active->onAbandon();
    for (MineralHarvestCommand& c : queued)
        if (c.onAbandon) c.onAbandon();
}

// A finished command stays in activeCommand until the next one replaces it, hence the completion
// test. With an unfinished active cost of 5 and a queued 3 the reserve is 8; once the active one
// completes it is 3.
int Character::GetHarvestQueueCost(const std::string& id) const {
    int sum = 0;
    if (activeCommand && activeCommand->cost.id == id && !activeCommand->Completed()) sum += activeCommand->cost.countValue;
    for (const MineralHarvestCommand& c : harvestCommands)
        if (c.cost.id == id) sum += c.cost.countValue;
    return sum;
}

bool Character::IsHarvesting() const { return !harvestCommands.empty() || (activeCommand && !activeCommand->Completed()); }

// Looks at the queue once a frame and starts at most one command each time. The next is taken only
// after the active one reports completion, so commands run in the order they were accepted.
engine::Task Character::LoopCommandTask() {
    co_await engine::NextFrame{};
    for (;;) {
        if (!activeCommand || activeCommand->Completed()) {
            if (!harvestCommands.empty()) {
                activeCommand = std::move(harvestCommands.front());
                harvestCommands.pop_front();
                // A copy: the activation may queue or replace commands.
                if (auto activate = activeCommand->onActivate) activate();
            }
        } else if (IsIdle()) {
            // An unfinished command with the character idle is activated again, for example after
            // its animation was cut short. It may happen on several frames in a row, so onActivate
            // has to bear repeated calls.
            if (auto activate = activeCommand->onActivate) activate();
        }
        co_await engine::NextFrame{};
    }
}

void Character::StartHarvest(PlayerAnimation animation, std::function<void()> onComplete) {
    frame::MecanimAnimationController* a = anim.get();
    if (!a) {
        // Completing at once keeps a character without an animation from blocking its queue on a
        // callback that would never come.
        engine::Log::Error(CLS, gameObject().Path() + " has no animation; the harvest completes at once");
        if (onComplete) onComplete();
        return;
    }
    // Set before the animation starts, and replaces the callback of any harvest before it.
    a->onCallBack = std::move(onComplete);
    a->gameObject().SetActive(true);
    a->PlayDuplicatableAnimation(PlayerAnimationName(animation));
}

// Without an animation the answer is false, so LoopCommandTask does not activate an unfinished
// command again.
bool Character::IsIdle() const {
    frame::MecanimAnimationController* a = anim.get();
    return a && a->IsPlayingAnimation("Idle");
}

}  // namespace isle::objects
