// The building base.
//
// Index: fields · set-up, footprint and flip · moving and pressing · persistence · level-up
//        · upgrade check and refusals · tap · the kinds' shared steps
#include "world/map_objects/building_object.h"

#include <algorithm>

#include "data/config/config_wrapper_building.h"
#include "data/data_links.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/skeleton_graphic.h"
#include "engine/ui_widgets.h"
#include "frame/animation/corner_arrows_controller.h"
#include "frame/animation/mecanim_animation_controller.h"
#include "frame/audio_manager.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "world/building_manager.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/isometric_path_finding.h"
#include "world/map/cloud.h"
#include "world/map/map_manager.h"
#include "world/map_objects/map_object_links.h"

namespace isle::world {
namespace {
constexpr const char* CLS = "BuildingObject";
constexpr const char* COMPLETE_UPGRADE = "CompleteUpgrade";

// A mirrored building covers its footprint turned by a quarter: 3 wide by 2 deep becomes 2 by 3.
// Swapping twice gives the first size back.
engine::Vec2Int Swapped(engine::Vec2Int s) { return {s.y, s.x}; }

// With no NotifyShow hook set, the text goes to the log instead of the screen.
void Toast(const std::string& text) {
    if (auto& notify = data::DataLinks::Get().NotifyShow)
        notify(text);
    else
        engine::Log::Info(CLS, "toast: " + text);
}

// An empty clip name means no sound, so a building may leave its clips unset in the template.
void PlaySfx(const std::string& clip) {
    if (clip.empty()) return;
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(clip);
}

void Save() {
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
}

// Builds the callback that MoveTo receives. Without a size it is an empty function, so no zoom
// follows. The size is captured by value because the callback outlives this call, and the camera
// is looked up again when it runs.
std::function<void()> ZoomAfterMove(std::optional<float> zoomSize) {
    if (!zoomSize) return {};
    return [size = *zoomSize] {
        if (CameraController* c = CameraController::Instance()) c->Zoom(size, BuildingObject::FOCUS_SECONDS);
    };
}

// An inactive canvas counts as no canvas here. Init hides the canvas in visitor mode, so the flip
// code then leaves its anchor as it is.
engine::RectTransform* CanvasRect(const engine::Ref<engine::GameObject>& canvas) {
    engine::GameObject* go = canvas.get();
    return go && go->activeInHierarchy() ? go->GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

// ---- fields --------------------------------------------------------------------------------------

void BuildingObject::ReadFields(const nlohmann::json& fields) {
    // The child names are just stored at this point. Awake turns them into references, so changing
    // a name after Awake has no effect.
    MoveableObject::ReadFields(fields);
    engine::ReadField(fields, "id", id);
    engine::ReadField(fields, "hasFunctionPanel", hasFunctionPanel);
    engine::ReadField(fields, "needPathExist", needPathExist);
    engine::ReadField(fields, "upgradeClip", upgradeClip);
    engine::ReadField(fields, "buildingClip", buildingClip);
    engine::ReadField(fields, "specialQuestIds", specialQuestIds);
    engine::ReadField(fields, "spines", spineNames_);
    engine::ReadField(fields, "fxUpgrade", fxUpgradeName_);
    engine::ReadField(fields, "animUpgrade", animUpgradeName_);
    engine::ReadField(fields, "buildingCanvas", buildingCanvasName_);
}

void BuildingObject::Awake() {
    MoveableObject::Awake();
    // The unflipped size must be taken here, before Init can swap area->size. Every later
    // footprint is derived from it, so a wrong value would stay wrong through each flip.
    originSize = area->size;
    engine::GameObject& go = gameObject();
    // A reference that is already set is kept; the lookup by name fills just the empty ones.
    if (!fxUpgrade)
        if (engine::GameObject* fx = go.Find(fxUpgradeName_)) fxUpgrade = fx->GetComponent<engine::ParticleSystem>();
    if (!animUpgrade)
        if (engine::GameObject* a = go.Find(animUpgradeName_)) animUpgrade = a->GetComponent<engine::SkeletonAnimation>();
    if (!buildingCanvas) buildingCanvas = go.Find(buildingCanvasName_);
    // The list is indexed by level, so a skin that is not found still adds an empty entry.
    // Skipping it would shift each higher level to the wrong skin.
    if (spines.empty())
        for (const std::string& name : spineNames_) {
            engine::GameObject* skin = go.Find(name);
            auto* c = skin ? skin->GetComponentInChildren<frame::MecanimAnimationController>(true) : nullptr;
            if (!c) engine::Log::Error(CLS, id + ": no skin " + name + " under " + go.Path());
            spines.emplace_back(c);
        }
}

// Reads the mirror from the avatar's x scale and not from isFlip. Without an avatar holder the
// answer is false.
bool BuildingObject::IsFlipOnStart() const {
    const engine::GameObject* holder = avatarHolder.get();
    return holder && holder->transform().localScale.x == -1;
}

// ---- set-up, footprint and flip ------------------------------------------------------------------

void BuildingObject::Init(Cell cell) {
    isFlip = data::DataWrapperBuilding::GetBuildingFlip(id);
    // The saved flip shapes the footprint before its cells are taken, so that a lift releases the
    // cells taken here.
    area->size = isFlip ? Swapped(originSize) : originSize;
    // On a repeated set-up the earlier registrations are dropped before the base receives the new
    // cell. UnsubscribeObstacle works from the recorded originalAreaSize, so the size assigned
    // just above does not change which centre cells it releases.
    if (placed_ && isObstacle) {
        UnsubscribeOccupiedTiles();
        UnsubscribeObstacle();
    }
    GridObject::Init(cell);
    placed_ = true;

    // The authored anchors are read once: a later set-up would read them already mirrored.
    if (engine::GameObject* canvas = buildingCanvas.get()) {
        // Visitors do not see the canvas. Its anchor is still read below, because that read takes
        // the component directly and not through CanvasRect, which ignores inactive canvases.
        canvas->SetActive(!data::FollowControllerHook::IsVisitorMode());
        if (!authoredTaken_)
            if (auto* rect = canvas->GetComponent<engine::RectTransform>()) canvasPositionX = rect->anchoredPosition().x;
    }
    if (!authoredTaken_)
        if (engine::GameObject* holder = arrowFindHolder.get()) arrowFindHolderPositionX = holder->transform().localPosition.x;
    authoredTaken_ = true;
    // Has to follow the reading of the anchors, since it computes the mirrored positions from
    // those stored values.
    ApplyFlipState();

    // A building clears the minerals from under itself.
    if (GridBuildSystem* grid = GridBuildSystem::Instance())
        for (const Cell& c : area->AllPositionsWithin())
            for (GridOccupant* o : grid->GetAllObjectAtTile(c).Objects())
                if (Mineral* m = o->GetComponent<Mineral>())
                    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(m), [r = engine::Ref<Mineral>(m)] {
                        // The call is deferred, so the mineral is looked up through its reference
                        // again and skipped if it no longer exists.
                        if (Mineral* mineral = r.get()) mineral->DeactivateMineral();
                    }, 0);

    ActivateSkin(data::DataWrapperBuilding::GetBuildingLevel(id));
    // An active construction animation is what OnClick takes as "under construction", so it must
    // start hidden or taps would be refused.
    if (engine::SkeletonAnimation* anim = animUpgrade.get()) anim->gameObject().SetActive(false);
    // Needs ActivateSkin to have run first, because that is what sets CurrentSpine.
    if (frame::MecanimAnimationController* skin = CurrentSpine.get()) skin->PlayAnimation(IDLE);
}

// Hides each skin, then shows the one for the level. The level is clamped to the list: with 3
// skins, level 1 shows index 1 and level 5 shows index 2. With no skins, or an empty entry at that
// index, nothing is shown and CurrentSpine yields null, which callers have to check.
void BuildingObject::ActivateSkin(int level) {
    for (const auto& s : spines)
        if (frame::MecanimAnimationController* skin = s.get()) skin->gameObject().SetActive(false);
    CurrentSpine = nullptr;
    if (spines.empty()) return;
    const int index = std::clamp(level, 0, int(spines.size()) - 1);
    CurrentSpine = spines[size_t(index)];
    if (frame::MecanimAnimationController* skin = CurrentSpine.get()) skin->gameObject().SetActive(true);
}

// The footprint at the current position but with a size of the caller's choice, so that cells can
// be computed for a size other than area->size.
GridBound BuildingObject::CentreArea(engine::Vec2Int size) const { return GridBound{area->position, size}; }

void BuildingObject::SubscribeObstacle() {
    // What is blocked now is what a lift releases.
    originalAreaSize = area->size;
    if (IsometricPathFinding* f = IsometricPathFinding::Instance())
        f->SubscribeObstacle(GridBuildSystem::GetCenterCells(area->AllPositionsWithin()), &gameObject());
}

// Releases the cells for the size recorded when they were blocked, since a flip during a move
// changes area->size. If 3 by 2 was blocked and the building is now 2 by 3, the 3 by 2 cells are
// released. A recorded size of {0, 0} means none was recorded yet, and the current one is used.
// The position is read now, so area->position must still be where the cells were taken.
void BuildingObject::UnsubscribeObstacle() {
    const engine::Vec2Int size = originalAreaSize == engine::Vec2Int{0, 0} ? area->size : originalAreaSize;
    if (IsometricPathFinding* f = IsometricPathFinding::Instance())
        f->UnsubscribeObstacle(GridBuildSystem::GetCenterCells(CentreArea(size).AllPositionsWithin()), &gameObject());
}

void BuildingObject::SetCanvasAnchorX(float x) {
    if (engine::RectTransform* rect = CanvasRect(buildingCanvas)) {
        engine::Vec2 p = rect->anchoredPosition();
        p.x = x;
        rect->SetAnchoredPosition(p);
    }
}

// Sets the whole look from isFlip and the stored authored values, so repeated calls give the same
// result. An authored anchor of 120 becomes -120 when flipped and 120 when not, whatever was there
// before. Flip, in contrast, negates the current values.
void BuildingObject::ApplyFlipState() {
    area->size = isFlip ? Swapped(originSize) : originSize;
    if (engine::GameObject* holder = avatarHolder.get()) holder->transform().localScale = {isFlip ? -1.f : 1.f, 1, 1};
    // Zero means that the anchor was not read or is centred; either way there is nothing to
    // mirror.
    if (canvasPositionX != 0) SetCanvasAnchorX(isFlip ? -canvasPositionX : canvasPositionX);
    if (engine::GameObject* holder = arrowFindHolder.get())
        holder->transform().localPosition.x = isFlip ? -arrowFindHolderPositionX : arrowFindHolderPositionX;
}

// Toggles the mirror while the building is being moved. Nothing is stored here: the bar's yes
// callback saves isFlip, and its no callback reads the saved value back. The corner arrows and the
// move tiles are redrawn because the footprint has swapped its sides.
void BuildingObject::Flip() {
    isFlip = !isFlip;
    area->size = isFlip ? Swapped(originSize) : originSize;
    if (auto* arrows = frame::CornerArrowsController::Instance())
        arrows->Show(gameObject(), {float(area->size.x), float(area->size.y)});
    if (engine::GameObject* holder = avatarHolder.get()) holder->transform().localScale.x = isFlip ? -1.f : 1.f;
    if (engine::GameObject* holder = arrowFindHolder.get()) holder->transform().localPosition.x *= -1;
    // Negates the current anchor, so it relies on the anchor already matching the previous flip
    // state.
    if (engine::RectTransform* rect = CanvasRect(buildingCanvas)) SetCanvasAnchorX(-rect->anchoredPosition().x);
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) {
        const MapManager* map = MapManager::Instance();
        // The flag is true when the zone at the building's position is locked, and also when there
        // is no map to ask.
        grid->DrawMoveTiles(*area, !(map && map->IsZoneUnlock(area->position)));
    }
}

// Updates the building's data without calling Save; UpdatePosition is the step that saves.
void BuildingObject::SaveFlipState() { data::DataWrapperBuilding::UpdateBuildingFlip(id, isFlip); }

// Undoes flips that were not confirmed. An even or odd number of them makes no difference, since
// the state is read from the data and not toggled back.
void BuildingObject::RestoreSavedFlip() {
    isFlip = data::DataWrapperBuilding::GetBuildingFlip(id);
    ApplyFlipState();
}

// One shared cell is enough for true. An empty list gives false.
bool BuildingObject::IsInAreaSize(const std::vector<Cell>& cells) const {
    for (const Cell& c : area->AllPositionsWithin())
        if (std::find(cells.begin(), cells.end(), c) != cells.end()) return true;
    return false;
}

// ---- moving and pressing -------------------------------------------------------------------------

void BuildingObject::OnStartMoving() {
    // Records the size before any flip of this move, so that UnsubscribeObstacle can still work
    // out the blocked cells after the sides are swapped.
    originalAreaSize = area->size;
    // Before the base's own callbacks: a cancel restores the saved flip before the put-down takes the
    // cells back, and a confirm stores the flip before the position's save.
    MoveObjectUI& bar = *MapObjectLinks::Get().moveObjectUI;
    // The bar keeps these callbacks, so they hold a reference and not a bare this. If the building
    // is gone when a button is pressed, they do nothing.
    const engine::Ref<BuildingObject> self(this);
    bar.SubscribeYesCallBack([self] {
        if (BuildingObject* b = self.get()) b->SaveFlipState();
    });
    bar.SubscribeNoCallBack([self] {
        if (BuildingObject* b = self.get()) b->RestoreSavedFlip();
    });
    MoveableObject::OnStartMoving();
    // Resets the root's scale. The mirror is kept on the avatar holder, so a flipped building
    // stays flipped.
    transform().localScale = {1, 1, 1};
    bar.SubscribeFlipCallBack([self] {
        if (BuildingObject* b = self.get()) b->Flip();
    });
}

// Without a CanMoveTo hook each building counts as reachable. The cells passed are those next to
// the footprint, so the result depends on the current flip.
bool BuildingObject::CanReach() const {
    const auto& canMoveTo = MapObjectLinks::Get().CanMoveTo;
    return !canMoveTo || canMoveTo(FIRST_CHARACTER, area->AllPositionNextTo());
}

// A building that the first character cannot reach does not respond to a press, and so cannot be
// picked up this way.
void BuildingObject::OnMouseDown() {
    if (!canMove || !CanReach()) return;
    MoveableObject::OnMouseDown();
}

void BuildingObject::OnMouseUp() {
    // Reachability is not checked again on release. If it changed during the press, the base must
    // still get the release that belongs to the press it was given.
    if (!canMove) return;
    MoveableObject::OnMouseUp();
}

// ---- persistence ---------------------------------------------------------------------------------

void BuildingObject::UpdatePosition() {
    // Takes the cell the building stands on now, so it has to be called after the building was put
    // down.
    const Cell c = CurrentCellPos();
    data::DataWrapperBuilding::UpdateBuildingPosition(id, data::Vector2IntSerializable(c.x, c.y));
    Save();
}

void BuildingObject::CreateGridObject() {
    if (MapManager* map = MapManager::Instance()) map->SubscribeBuilding(this);
    const Cell c = CurrentCellPos();
    // Init takes the cells and sets the look before the building's record is created below.
    Init(c);
    data::DataWrapperBuilding::CreateBuilding(id, data::Vector2IntSerializable(c.x, c.y));
    // The build count for this id restarts at 0 before the message goes out, so receivers of
    // OnBuildHouse find the record created and the count reset.
    data::DataWrapperQuest::GetAchievement(data::AchievementType::BuildHouse, id)->count = 0;
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnBuildHouse, id, 0, engine::Ref<BuildingObject>(this)));
    // Comes last so that the new record and the reset count are both part of the save.
    Save();
}

// ---- level-up ------------------------------------------------------------------------------------

void BuildingObject::LevelUp() {
    if (engine::SkeletonAnimation* anim = animUpgrade.get()) {
        PlaySfx(buildingClip);
        anim->gameObject().SetActive(true);
        // The animation loops until CompleteUpgrade hides it. Meanwhile its active object makes
        // OnClick answer with the under-construction toast.
        anim->SetAnimation(0, "start", true);
        Invoke(COMPLETE_UPGRADE, CONSTRUCTION_SECONDS, [this] { CompleteUpgrade(); });
        return;
    }
    Squash();
    FinishLevelUp();
}

void BuildingObject::CompleteUpgrade() {
    PlaySfx(upgradeClip);
    Squash();
    // Hiding the animation also ends the refusal of taps, since OnClick tests whether this object
    // is active.
    if (engine::SkeletonAnimation* anim = animUpgrade.get()) anim->gameObject().SetActive(false);
    FinishLevelUp();
}

// Presses the avatar to 0.9 of its height and lets it spring back, 0.25 s each way. Just the y
// scale is changed, so the sign of x, which holds the mirror, is kept.
void BuildingObject::Squash() {
    engine::GameObject* holder = avatarHolder.get();
    if (!holder) return;
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::ScaleY(*holder, SQUASH_Y, SQUASH_SECONDS).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::ScaleY(*holder, 1, SQUASH_SECONDS).SetEase(engine::Ease::OutBack))
        .SetTarget(holder);
}

void BuildingObject::FinishLevelUp() {
    if (engine::ParticleSystem* fx = fxUpgrade.get()) fx->Play();
    // The skin changes while the squash started by the caller is still running, so the new look
    // appears within the movement.
    ActivateSkin(data::DataWrapperBuilding::GetBuildingLevel(id));
    if (CloudManager* clouds = CloudManager::Instance()) clouds->CheckCloudActive(CurrentCellPos(), CLOUD_RANGE);
}

// ---- upgrade check and refusals ------------------------------------------------------------------

bool BuildingObject::CanUpgrade(int& rejectId) const {
    const int level = data::DataWrapperBuilding::GetBuildingLevel(id);
    // The next level is capped at the maximum: with a maximum of 3, level 2 gives 3, while level 3
    // gives 3 again, which the next test reads as "at the maximum". The inner max keeps the upper
    // bound at 0 or more, because std::clamp needs a low bound that is not above the high one.
    const int next = std::clamp(level + 1, 0, std::max(0, data::ConfigWrapperBuilding::GetBuildingMaxLevel(id)));
    if (next == level) {
        // Map 0 gets the "Coming Soon" toast through id 0. Id 3 has no case in
        // OnNotOpenFunctionPanel, so other maps show nothing unless a kind overrides it.
        rejectId = MapManager::CurrentMapId() == 0 ? 0 : 3;
        return false;
    }
    const data::BuildingData* row = data::ConfigWrapperBuilding::GetBuildingData(id, next);
    if (!row) {
        engine::Log::Error(CLS, "CanUpgrade: no design row for " + id + " level " + std::to_string(next));
        // A missing row also gives -1, the same value as success. Callers must go by the returned
        // bool and not by rejectId alone.
        rejectId = -1;
        return false;
    }
    if (data::DataWrapperInfo::Level() < row->unlockLevel) {
        rejectId = 1;
        return false;
    }
    // All quests of the row must be completed; an empty list passes.
    for (const std::string& quest : row->unlockQuest)
        if (!data::DataWrapperQuest::IsQuestCompleted(quest)) {
            rejectId = 2;
            return false;
        }
    rejectId = -1;
    return true;
}

// Repeats the level steps of CanUpgrade without its quest check. If the row needs player level 6,
// a player at 4 gets 6 and a player at 6 gets 0. A missing row also gives 0.
std::pair<bool, int> BuildingObject::GetUpgradeInfo() const {
    const int level = data::DataWrapperBuilding::GetBuildingLevel(id);
    const int next = std::clamp(level + 1, 0, std::max(0, data::ConfigWrapperBuilding::GetBuildingMaxLevel(id)));
    const data::BuildingData* row = data::ConfigWrapperBuilding::GetBuildingData(id, next);
    const int unlock = row ? row->unlockLevel : 0;
    return {next == level, data::DataWrapperInfo::Level() < unlock ? unlock : 0};
}

void BuildingObject::OnNotOpenFunctionPanel(int rejectId) {
    switch (rejectId) {
        case 0: Toast(frame::GameUtils::GetTranslateText(COMING_SOON)); break;
        case 1:
            // The level shown is computed afresh. For id 1 it is the unlock level that CanUpgrade
            // compared against, as both read the row of the same next level.
            Toast(frame::GameUtils::GetTranslateText(UNLOCK_AT_LEVEL, {std::to_string(GetUpgradeInfo().second)}));
            break;
        case 2: Toast(frame::GameUtils::GetTranslateText(NOT_UNLOCKED)); break;
        default: break;
    }
}

// ---- tap -----------------------------------------------------------------------------------------

engine::GameObject* BuildingObject::GetGameObject() { return &gameObject(); }

// Uses the avatar's position when there is one, so an avatar offset from the root is ordered by
// where it is drawn.
engine::Vec3 BuildingObject::GetRenderPosition() {
    const engine::GameObject* holder = avatarHolder.get();
    return holder ? holder->transform().position() : transform().position();
}

void BuildingObject::Bounce() {
    engine::GameObject* holder = avatarHolder.get();
    if (!holder) return;
    // The mirror sign has to go into both steps. A flipped avatar runs from -1 to -1.15 and back
    // to -1; with plain positive targets it would turn over and stay unmirrored.
    const float sx = isFlip ? -1.f : 1.f;
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(*holder, engine::Vec3{sx * BOUNCE_SCALE, BOUNCE_SCALE, 1}, BOUNCE_SECONDS))
        .Append(engine::Tweens::Scale(*holder, engine::Vec3{sx, 1, 1}, BOUNCE_SECONDS))
        .SetTarget(holder);
}

// Runs through the refusals in order and opens the kind's panel if none applies. The first two end
// without any feedback; the later ones show a toast.
void BuildingObject::OnClick() {
    const auto& canInteract = MapObjectLinks::Get().CanInteractWithObject;
    // When the hook is set it decides alone. Visitor mode is tested here just as the fallback for
    // a missing hook.
    if (canInteract ? !canInteract(id, true) : data::FollowControllerHook::IsVisitorMode()) return;
    if (const BuildingManager* m = BuildingManager::Instance(); m && m->IsMovingState()) return;

    // Comes before the path, quest and construction checks, so a tap they refuse still bounces. On
    // map 0 a building bounces even at its maximum level; elsewhere it must be below it.
    if (MapManager::CurrentMapId() == 0 ||
        data::DataWrapperBuilding::GetBuildingLevel(id) < data::ConfigWrapperBuilding::GetBuildingMaxLevel(id))
        Bounce();

    // The quest condition sits inside this block, so specialQuestIds has no effect on a building
    // that does not need a path.
    if (needPathExist) {
        if (!CanReach()) {
            Toast(frame::GameUtils::GetTranslateText(NO_PATH));
            return;
        }
        // One quest with a state is enough, whatever that state is. An empty list means no
        // condition, hence the separate test below.
        const bool anyActive = std::any_of(specialQuestIds.begin(), specialQuestIds.end(),
                                           [](const std::string& q) { return data::DataWrapperQuest::GetQuestState(q) != nullptr; });
        if (!specialQuestIds.empty() && !anyActive) {
            Toast(frame::GameUtils::GetTranslateText(NOT_UNLOCKED));
            return;
        }
    }
    const engine::SkeletonAnimation* anim = animUpgrade.get();
    if (anim && anim->gameObject().activeInHierarchy()) {
        Toast(frame::GameUtils::GetTranslateText(UNDER_CONSTRUCTION));
        return;
    }
    // A tap names no item, so the kind gets nullopt.
    OpenFunctionPanel(std::nullopt);
}

// ---- the kinds' shared steps ---------------------------------------------------------------------

void BuildingObject::ShowAdGate() {
    MapObjectLinks& links = MapObjectLinks::Get();
    // A missing hook counts as no full-screen ad, and the whole step is skipped.
    if (!links.IsAdFullActive || !links.IsAdFullActive()) return;
    if (links.IsPopupFirst && links.IsPopupFirst()) {
        if (links.RemoveAdPanelShowPanel)
            links.RemoveAdPanelShowPanel(true, [] {
                if (auto& alpha = MapObjectLinks::Get().SetUIHolderAlpha) alpha(1);
            });
        // Hides the UI holder while the offer is up. The callback passed above sets its alpha back
        // to 1.
        if (links.SetUIHolderAlpha) links.SetUIHolderAlpha(0);
        if (links.ShowBtn) links.ShowBtn();
        return;
    }
    if (links.ShowInterstitial)
        links.ShowInterstitial([] {
            if (auto& log = MapObjectLinks::Get().LogAdsFullShow) log("building");
        }, {});
}

// The refusal goes through the virtual OnNotOpenFunctionPanel, so a kind can answer in its own
// way.
void BuildingObject::UpgradeStep() {
    int rejectId = -1;
    if (!CanUpgrade(rejectId)) {
        OnNotOpenFunctionPanel(rejectId);
        return;
    }
    if (auto& open = MapObjectLinks::Get().UpgradeHouseUIInit)
        open(id, true);
    else
        engine::Log::Warn(CLS, "no build and upgrade panel: " + id + " not opened");
}

// Without a camera the call does nothing. The zoom is handed over as the move's callback and not
// started beside it, so with a size the two take 1 s + 1 s = 2 s.
void BuildingObject::FocusCamera(engine::GameObject& target, std::optional<engine::Vec3> offset, std::optional<float> zoomSize) {
    if (CameraController* cam = CameraController::Instance()) cam->MoveTo(&target, offset, FOCUS_SECONDS, ZoomAfterMove(zoomSize));
}

// The same for a fixed point, where there is no target object and no offset.
void BuildingObject::FocusCamera(engine::Vec3 point, std::optional<float> zoomSize) {
    if (CameraController* cam = CameraController::Instance()) cam->MoveTo(point, FOCUS_SECONDS, ZoomAfterMove(zoomSize));
}

}  // namespace isle::world
