// The quest-unlocked extra character.
#include "objects/character_grayson.h"

#include <algorithm>

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_character.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/runtime.h"
#include "engine/touch_input_gate.h"
#include "frame/manager_extension.h"
#include "frame/utils.h"
#include "objects/bus.h"
#include "objects/character_controller.h"
#include "objects/objects_links.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/map/map_manager.h"

namespace isle::objects {
namespace {
using frame::QenMessageType;

int CurrentMapId() {
    const auto map = data::DataWrapperInfo::CurrentMap();
    return map ? map->id : -1;
}
}  // namespace

// The level must be strictly above 6, so level 6 with the quest done is not enough and level 7 is.
bool CharacterGrayson::UnlockDue() {
    return data::DataWrapperInfo::Level() > UNLOCK_ABOVE_LEVEL && data::DataWrapperQuest::IsQuestCompleted(UNLOCK_QUEST);
}

// The condition may already hold when the island loads, and then no subscription is made.
// Otherwise it is looked at again only when some quest completes; a level gained in between has no
// effect until then. `listening_` keeps a second call from subscribing twice.
void CharacterGrayson::AddUnlockListener() {
    if (CurrentMapId() != 1) return;
    if (UnlockDue()) return UnlockCharacter();
    if (listening_) return;
    listening_ = true;
    Subscribe(QenMessageType::OnCompleteQuest, this);
    if (world::MapManager* m = world::MapManager::Instance()) {
        engine::Ref<CharacterGrayson> self(this);
        // The map may outlive this character or go first. The Ref covers the one case and
        // `listening_` the other, so the subscription is dropped once whichever ends first.
        m->SubscribeOnDestroy([self] {
            if (CharacterGrayson* g = self.get(); g && g->listening_) {
                g->listening_ = false;
                Unsubscribe(QenMessageType::OnCompleteQuest, g);
            }
        });
    }
}

void CharacterGrayson::OnDestroy() {
    Character::OnDestroy();
    if (listening_) Unsubscribe(QenMessageType::OnCompleteQuest, this);
    listening_ = false;
}

void CharacterGrayson::Handle(const frame::Message& message) {
    Character::Handle(message);
    // Any completed quest triggers the check, not just the unlocking one, because the level may
    // have been reached after that quest. Unsubscribing before the unlock keeps later quests from
    // starting a second SpawnGrayson.
    if (message.type != QenMessageType::OnCompleteQuest || !listening_ || !UnlockDue()) return;
    listening_ = false;
    Unsubscribe(QenMessageType::OnCompleteQuest, this);
    UnlockCharacter();
}

void CharacterGrayson::UnlockCharacter() {
    gameObject().SetActive(true);
    StartCoroutine(SpawnGrayson());
}

// Polls once a second until the building "b_0_2" exists, and only then places, unlocks and
// presents the character. The unlock comes before the save so that the saved data includes it.
engine::Task CharacterGrayson::SpawnGrayson() {
    for (;;) {
        world::MapManager* m = world::MapManager::Instance();
        if (m && m->GetBuildingById("b_0_2")) break;
        co_await engine::WaitRealtime{1};
    }
    CharacterController* controller = CharacterController::Instance();
    if (Character* amelia = controller ? controller->GetCharacter(CharacterName::Amelia) : nullptr)
        transform().SetPosition(amelia->transform().position() + engine::Vec3{1, 1, 0});
    data::DataWrapperCharacter::UnlockCharacter(int(CharacterName::Frank));
    engine::Ref<CharacterGrayson> self(this);
    if (auto& force = ObjectsLinks::Get().DialogControllerForceShow)
        force(DIALOG, [self] {
            if (CharacterGrayson* g = self.get()) g->gameObject().SetActive(false);
        });
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
    if (world::CameraController* cam = world::CameraController::Instance()) {
        cam->Zoom(5, 2);
        cam->MoveTo(transform().position() + engine::Vec3{0, 1, 0}, 2);
    }
    // Touches stay blocked by this game object until the delayed call removes the same object. The
    // delay is the 2 that is also passed to the camera calls above.
    engine::TouchInputGate::Current().AddBlocker(&gameObject());
    engine::Ref<engine::GameObject> blocker(&gameObject());
    frame::ManagerExtension::DelayInvoke(nullptr, [blocker] {
        engine::TouchInputGate::Current().RemoveBlocker(blocker.get());
    }, 2);
}

void CharacterGrayson::Wandering() {
    if (wandering_) return;
    wandering_ = true;
    wanderTask_ = StartCoroutine(GraysonWanderTask());
}

engine::Task CharacterGrayson::GraysonWanderTask() {
    for (;;) {
        co_await engine::WaitSeconds{1};
        if (!IsFreeToWander(false)) continue;
        // Only seconds in which the character is free count down. From 5 the timer passes 4, 3, 2,
        // 1 and 0, and the stroll starts on the sixth free second, at -1. If no cell can be
        // reached it stays negative, so the next free second tries again.
        wanderTimer -= 1;
        if (wanderTimer >= 0) continue;
        Cell centre = CellPos();
        if (CurrentMapId() == 0) {
            if (world::GridBuildSystem* grid = world::GridBuildSystem::Instance()) centre = grid->WorldToCell(originPos);
        } else if (CharacterController* controller = CharacterController::Instance()) {
            std::vector<Character*> others = controller->GetUnlockCharacters();
            std::erase(others, static_cast<Character*>(this));
            // The extra index stands for strolling around its own cell. With two others, 0 and 1
            // choose one of them and 2 leaves `centre` as it was.
            const int pick = engine::Runtime::Current().random().Range(0, int(others.size()) + 1);
            if (pick < int(others.size())) centre = others[size_t(pick)]->CellPos();
        }
        // For a centre of (20, 20) the square has its corner at (15, 15) and a size of 10 by 10.
        // Shuffling makes the first reachable cell a random one.
        std::vector<Cell> square = world::GridBound{{centre.x - 5, centre.y - 5}, {10, 10}}.AllPositionsWithin();
        frame::Utils::Shuffle(square);
        std::vector<Cell> path;
        for (Cell c : square) {
            if (!CanMoveTo(c, path)) continue;
            engine::Ref<Character> self(this);
            Move(path, [self] { if (Character* ch = self.get()) ch->EndMove(); }, false, true);
            break;
        }
    }
}

bool CharacterGrayson::Move(const std::vector<Cell>& path, std::function<void()> onReachDestination, bool, bool,
                            PlayerAnimation, float) {
    // On island 0 the call reports success but moves nothing, leaves the timer alone and does not
    // run the callback.
    if (CurrentMapId() == 0) return true;
    wanderTimer = RandomWanderDelay();
    if (path.empty()) return false;
    std::vector<engine::Vec3> points = BeginPath(path);
    // A path of 30 cells is walked; one of 31 skips to the last point and runs the callback before
    // returning. BeginPath has already stopped any running move in both cases.
    if (int(path.size()) <= WALK_CELLS) {
        PlayLoopAnimation(PlayerAnimation::Walk);
        SetAnimFloat("Speed", walkSpeed);
        FollowPoints(std::move(points), walkSpeed, std::move(onReachDestination));
        return true;
    }
    if (engine::GameObject* body = AnimObject()) body->transform().localPosition = {0, LIFT_Y, 0};
    transform().SetPosition(points.back());
    // The final facing comes from the last step of the path, so at least two points are needed.
    if (points.size() >= 2) ChangePose(points.back() - points[points.size() - 2]);
    if (onReachDestination) onReachDestination();
    return true;
}

void CharacterGrayson::ChangePose(engine::Vec3 direction) {
    // The large factor turns nearly any slope into a full -1 or 1: 0.02 becomes 2000 and is
    // clamped to 1, while exactly 0 stays 0.
    const float dirY = std::clamp(direction.y * 100000.f, -1.f, 1.f);
    SetAnimFloat("DirectionY", dirY);
    // The body is unmirrored when x and y point the same way: (1, 0.5) and (-1, -0.5) keep scale
    // 1, while (1, -0.5) and (-1, 0.5) flip to -1.
    const bool plain = (direction.x > 0 && dirY > 0) || (direction.x <= 0 && dirY <= 0);
    if (engine::GameObject* body = AnimObject()) body->transform().localScale = {plain ? 1.f : -1.f, 1, 1};
}

}  // namespace isle::objects
