/*
 * Keeps path finding, the tile grid and an upgrade badge in step with the obstacle's stored level.
 * Init decides from that level whether the footprint blocks, and LevelUp frees it once the
 * threshold is reached. Messages about quests, levels and tutorials refresh or hide the badge
 * between those two points. Taps go through CanUpgrade, which also decides whether the badge may
 * show.
 */
#include "world/buildings/obstacle.h"

#include "data/wrappers/data_wrapper_building.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "world/buildings/building_kind_steps.h"
#include "world/isometric_path_finding.h"

namespace isle::world {
namespace {
constexpr std::initializer_list<frame::QenMessageType> BADGE_MESSAGES = {
    frame::QenMessageType::OnCompleteQuest, frame::QenMessageType::OnLevelUp, frame::QenMessageType::OnCompleteTutorial,
    frame::QenMessageType::OnOpenTutorial};
}

void Obstacle::ReadFields(const nlohmann::json& fields) {
    BuildingObject::ReadFields(fields);
    engine::ReadField(fields, "isBuildingVariant", isBuildingVariant);
    engine::ReadField(fields, "buildingBaseId", buildingBaseId);
    engine::ReadField(fields, "levelToNotBeObstacle", levelToNotBeObstacle);
    engine::ReadField(fields, "minLevelToShowUpgradeNoti", minLevelToShowUpgradeNoti);
    engine::ReadField(fields, "upgradeableNoti", badgeName_);
}

void Obstacle::Awake() {
    BuildingObject::Awake();
    if (engine::GameObject* go = NamedChild(gameObject(), badgeName_)) upgradeableNoti = go;
}

void Obstacle::Init(Cell cell) {
    BuildingObject::Init(cell);
    UpdateBadge();
    // Decided from the stored level at each set-up: with the default threshold of 1, level 0
    // blocks and level 1 clears.
    if (data::DataWrapperBuilding::GetBuildingLevel(id) < levelToNotBeObstacle) SubscribeObstacle();
    else UnsubscribeObstacle();
}

// Unlike other buildings, the whole footprint blocks, not only its centre.
void Obstacle::SubscribeObstacle() {
    if (IsometricPathFinding* f = IsometricPathFinding::Instance()) f->SubscribeObstacle(area->AllPositionsWithin(), &gameObject());
}

void Obstacle::UnsubscribeObstacle() {
    if (IsometricPathFinding* f = IsometricPathFinding::Instance())
        f->UnsubscribeObstacle(area->AllPositionsWithin(), &gameObject());
    // Releases the building tiles as well, and does so even when no path finder exists.
    UnsubscribeOccupiedTiles();
}

void Obstacle::UpdateBadge() {
    engine::GameObject* badge = upgradeableNoti.get();
    if (!badge) return;
    int rejectId = -1;
    // Both conditions must hold, and the reject id is dropped because a badge refresh must not
    // show a refusal.
    badge->SetActive(CanUpgrade(rejectId) && data::DataWrapperBuilding::GetBuildingLevel(id) >= minLevelToShowUpgradeNoti);
}

void Obstacle::OnEnable() {
    BuildingObject::OnEnable();
    // Relies on Awake having resolved the badge. Without one there is nothing to refresh, so no
    // subscription is made.
    if (upgradeableNoti) Listen(this, BADGE_MESSAGES, true);
}

void Obstacle::OnDisable() {
    BuildingObject::OnDisable();
    Listen(this, BADGE_MESSAGES, false);
}

void Obstacle::Handle(const frame::Message& message) {
    using T = frame::QenMessageType;
    switch (message.type) {
        case T::OnCompleteQuest:
        case T::OnLevelUp:
        case T::OnCompleteTutorial: UpdateBadge(); break;
        case T::OnOpenTutorial:
            if (engine::GameObject* badge = upgradeableNoti.get()) badge->SetActive(false);
            break;
        default: BuildingObject::Handle(message); break;
    }
}

void Obstacle::OpenFunctionPanel(std::optional<std::string>) {
    int rejectId = -1;
    if (!CanUpgrade(rejectId)) {
        OnNotOpenFunctionPanel(rejectId);
        return;
    }
    if (!IsUpgradeHouseUIOpen()) OpenUpgradeHouseUI(id);
}

// Its own refusal: a toast only for a level or quest lock; otherwise the tap's bounce is cut short.
void Obstacle::OnNotOpenFunctionPanel(int rejectId) {
    if (rejectId == 1 || rejectId == 2) {
        BuildingObject::OnNotOpenFunctionPanel(rejectId);
        return;
    }
    if (engine::GameObject* holder = avatarHolder.get()) {
        // The tween goes first, since a running one would write over the scale set on the next
        // line.
        engine::Tweens::Kill(holder);
        holder->transform().localScale = {1, 1, 1};
    }
}

void Obstacle::LevelUp() {
    BuildingObject::LevelUp();
    // The level is read back from the stored state, so it must already be raised when this runs;
    // otherwise the obstacle keeps blocking.
    if (data::DataWrapperBuilding::GetBuildingLevel(id) >= levelToNotBeObstacle) UnsubscribeObstacle();
    SendMiningResource(CountedId());
    RaiseMiningResource(CountedId());
    UpdateBadge();
    SaveWithIsland();
}

}  // namespace isle::world
