// The bridge: its look by state, the tap's checks and the path it lays once built.
#include "objects/bridge/bridge.h"

#include "data/config/config_wrapper_bridge.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/touch_input_gate.h"
#include "engine/tween.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/game_utils.h"
#include "frame/utils.h"
#include "objects/bus.h"
#include "objects/character_controller.h"
#include "objects/harvest_helpers.h"
#include "objects/objects_links.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/cloud.h"
#include "world/map/map_manager.h"
#include "world/tile_map_extension.h"

namespace isle::objects {
namespace {
constexpr const char* CLS = "Bridge";
using frame::QenMessageType;
}  // namespace

// For "br_0_1" the second underscore is at index 4 and the rest, "1", gives zone 1. An id with
// fewer than two underscores, or with a last part that is not a number, gives -1, which OpenPath
// takes as no zone.
int Bridge::ZoneId() const {
    // "br_<island>_<zone>"
    const size_t second = id.find('_', id.find('_') + 1);
    if (second == std::string::npos) return -1;
    return frame::Utils::TryParseInt(id.substr(second + 1)).value_or(-1);
}

// The string fields are names of child objects. Awake looks the children up by them, so they have
// to be read before it runs.
void Bridge::ReadFields(const nlohmann::json& fields) {
    world::Bridge::ReadFields(fields);
    engine::ReadField(fields, "needScale", needScale);
    engine::ReadField(fields, "unlockedSprite", unlocked_);
    engine::ReadField(fields, "lockedSprite", locked_);
    engine::ReadField(fields, "pathFinderAnchorHolder", anchors_);
    engine::ReadField(fields, "pathWay", path_);
    engine::ReadField(fields, "upgradeFx", fx_);
}

void Bridge::Awake() {
    world::Bridge::Awake();
    engine::GameObject& go = gameObject();
    // A reference that is already set wins over the lookup by name. Those still empty after Awake
    // are tolerated, as their users test them first.
    if (!unlockedSprite) unlockedSprite = go.Find(unlocked_);
    if (!lockedSprite) lockedSprite = go.Find(locked_);
    if (!pathFinderAnchorHolder) pathFinderAnchorHolder = go.Find(anchors_);
    if (!pathWay) pathWay = go.Find(path_);
    if (!upgradeFx)
        if (engine::GameObject* fx = go.Find(fx_)) upgradeFx = fx->GetComponent<engine::ParticleSystem>();
    if (!anim) anim = go.GetComponentInChildren<frame::MecanimAnimationController>(true);
}

void Bridge::Start() {
    originScale = transform().localScale;
    data = data::ConfigWrapperBridge::GetBridgeData(id);
    // A bridge met for the first time has no saved state, so one is created and then fetched again
    // below.
    if (!data::DataWrapperBridge::GetBridgeState(id)) data::DataWrapperBridge::SubscribeBridgeState(id);
    // This shared state is kept for the bridge's lifetime and not fetched again. Handle and
    // OnClick see a later unlock only because it is changed in this same object.
    bridgeState = data::DataWrapperBridge::GetBridgeState(id);
    ShowState();
    world::Bridge::Start();  // registers with the island map
    // Only a bridge that is still locked has a build to wait for. An unlocked one goes straight to
    // laying its path.
    if (!bridgeState || !bridgeState->isUnlocked) {
        Subscribe(QenMessageType::OnBuildHouse, this);
        subscribed_ = true;
        return;
    }
    OpenPath();
    if (anim) anim->PlayAnimation("Unlock");
}

void Bridge::OnDestroy() {
    // The bus was given a plain pointer to this object, so it must be withdrawn before the object
    // goes.
    if (subscribed_) Unsubscribe(QenMessageType::OnBuildHouse, this);
    subscribed_ = false;
    world::Bridge::OnDestroy();
}

// A missing state counts as locked, so one of the two looks is shown in either case.
void Bridge::ShowState() {
    const bool unlocked = bridgeState && bridgeState->isUnlocked;
    if (unlockedSprite) unlockedSprite->SetActive(unlocked);
    if (lockedSprite) lockedSprite->SetActive(!unlocked);
}

void Bridge::Handle(const frame::Message& message) {
    if (message.type != QenMessageType::OnBuildHouse) return;
    // The message type is shared by all buildings, so the id in the first argument decides whether
    // this build concerns the bridge. A message without a string there is ignored.
    const std::string* built = message.Get<std::string>(0);
    if (!built || *built != id) return;
    if (upgradeFx) upgradeFx->Play();
    // Reads the saved state, not the message: the unlock must be stored before OnBuildHouse is
    // sent, or the locked look stays.
    ShowState();
    if (anim) anim->PlayAnimation("Working");
    if (needScale && unlockedSprite) {
        engine::GameObject& sprite = *unlockedSprite;
        // Waits 0.5 s, shrinks to 0.8 in 0.25 s and springs back in another 0.25 s, 1 s in all.
        // The path below opens without waiting for it.
        auto squash = engine::Tweens::NewSequence();
        squash.AppendInterval(SQUASH_DELAY)
            .Append(engine::Tweens::ScaleY(sprite, SQUASH_Y, SQUASH_SECONDS).SetEase(engine::Ease::Linear))
            .Append(engine::Tweens::ScaleY(sprite, 1, SQUASH_SECONDS).SetEase(engine::Ease::OutBack));
    }
    OpenPath();
}

// Turns the cell under each child of pathWay into a buildable, walkable cell of the bridge's zone.
// Without a grid or a pathWay it does nothing, and the clouds are not checked either.
void Bridge::OpenPath() {
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    if (!grid || !pathWay) return;
    world::IsometricPathFinding* paths = world::IsometricPathFinding::Instance();
    world::MapManager* map = world::MapManager::Instance();
    const int zone = ZoneId();
    for (const auto& step : pathWay->children()) {
        const world::Cell cell = grid->WorldToCell(step->transform().position());
        if (grid->buildableTileMap) world::TileMapExtension::SetTile(*grid->buildableTileMap, cell, grid->buildableTileBase);
        if (paths) paths->SubscribeMovableTiles(cell);
        // Zone 0 is a valid zone; only the -1 of an unreadable id is kept out.
        if (map && zone >= 0) map->AddPosToZone(cell, zone);
    }
    if (world::CloudManager* clouds = world::CloudManager::Instance())
        clouds->CheckCloudActive(grid->WorldToCell(transform().position()), CLOUD_RANGE);
}

// Checks level, quest and reachability in that order, and the first that fails is the one the
// player is told about.
void Bridge::OnClick() {
    if (!engine::TouchInputGate::Current().IsClick() || !bridgeState || bridgeState->isUnlocked) return;
    if (!data) {
        engine::Log::Warn(CLS, "no design row for bridge " + id + "; the tap does nothing");
        return;
    }
    // Comes before the checks, so a refused tap gets a visible answer too.
    StartCoroutine(Bounce(engine::Ref<engine::GameObject>(&gameObject()), BOUNCE_SCALE, BOUNCE_SECONDS));
    // Reaching the level is enough: with unlockLevel 4, level 3 is refused and level 4 passes.
    if (data::DataWrapperInfo::Level() < data->unlockLevel) {
        const std::string text = frame::GameUtils::GetTranslateText("unlock_at_level", {std::to_string(data->unlockLevel)});
        if (auto& show = data::DataLinks::Get().NotifyShow) show(text);
        else engine::Log::Info("Notify", text);
        return;
    }
    if (!data->unlockQuest.empty() && !data::DataWrapperQuest::IsQuestCompleted(data->unlockQuest)) {
        Toast("Not unlocked");
        return;
    }
    CharacterController* controller = CharacterController::Instance();
    Character* amelia = controller ? controller->GetCharacter(CharacterName::Amelia) : nullptr;
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    // One reachable anchor suffices, and the remaining ones are not tried.
    if (amelia && grid && pathFinderAnchorHolder)
        for (const auto& anchor : pathFinderAnchorHolder->children())
            if (amelia->CanMoveTo({grid->WorldToCell(anchor->transform().position())})) {
                if (auto& open = ObjectsLinks::Get().UpgradeBridgeUIInit) open(id, true);
                return;
            }
    // Reached when no anchor can be walked to, and equally when the controller, Amelia, the grid
    // or the anchor holder is absent.
    Toast("Notis_cannotmove");
}

// Shifts only the reported position: a sprite at y 3 answers 1003 and stays where it is drawn.
engine::Vec3 Bridge::GetRenderPosition() {
    const engine::Vec3 p = unlockedSprite ? unlockedSprite->transform().position() : transform().position();
    return {p.x, p.y + RENDER_BEHIND, p.z};
}

}  // namespace isle::objects
