// Lifting, dragging and putting down a map object.
//
// Index: fields and hooks · press, hold and release · drag · start and end of moving · placement
//        · put-down, overlay and cell moves
#include "world/map_objects/moveable_object.h"

#include <cmath>
#include <cstdlib>

#include "data/wrappers/follow_controller_hook.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/touch_input_gate.h"
#include "frame/animation/corner_arrows_controller.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "world/building_manager.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/map/map_manager.h"
#include "world/map_objects/arrow_move_object.h"
#include "world/map_objects/map_object_links.h"

namespace isle::world {
namespace {
// Turns pointer events into a hold, a lift, a drag and a put-down. OnMouseDown schedules
// ActivateArrow, which in turn schedules OnStartMoving; a release or a wandering pointer before
// the lift ends in CheckCancelHoldFingerAction. Once lifted, the object is BuildingManager's
// current object and DragStep moves it. During a move area->position holds the tentative cell and
// OriginPos the confirmed one; Yes copies the first to the second, No does not, and OnStopMoving
// then goes to OriginPos either way. Bought objects take OnStartBuilding and OnStopBuilding
// instead, on the same bar.
constexpr const char* CLS = "MoveableObject";

// The camera controller's camera wins over the engine's main one. The result can be null, so
// callers test it.
engine::Camera* MapCamera() {
    if (CameraController* c = CameraController::Instance())
        if (engine::Camera* cam = c->MainCamera()) return cam;
    return engine::Camera::main();
}

engine::Vec3 PointerScreen() {
    const engine::Vec2 p = engine::TouchInputGate::Current().PointerPosition();
    return {p.x, p.y, 0};
}

engine::SortingGroup* SortingGroupOf(const engine::GameObject& go) {
    if (auto* g = go.GetComponent<engine::SortingGroup>()) return g;
    return go.GetComponentInChildren<engine::SortingGroup>(true);
}

// Dereferences without a test: moveObjectUI must be set before a hold or placement reaches the
// bar.
MoveObjectUI& Bar() { return *MapObjectLinks::Get().moveObjectUI; }

float Distance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
}  // namespace

// ---- fields and hooks ----------------------------------------------------------------------------

void MoveableObject::ReadFields(const nlohmann::json& fields) {
    GridObject::ReadFields(fields);
    engine::ReadField(fields, "canMove", canMove);
    engine::ReadField(fields, "offsetYMoving", offsetYMoving);
    engine::ReadField(fields, "avatarHolder", avatarHolderName_);
    engine::ReadField(fields, "arrowFindHolder", arrowFindHolderName_);
    engine::ReadField(fields, "fxPutDown", fxPutDownName_);
}

void MoveableObject::Awake() {
    engine::GameObject& go = gameObject();
    // A reference that is already set is kept; only an empty one is looked up by child name.
    if (!avatarHolder) avatarHolder = go.Find(avatarHolderName_);
    if (!arrowFindHolder) arrowFindHolder = go.Find(arrowFindHolderName_);
    if (!fxPutDown)
        if (engine::GameObject* fx = go.Find(fxPutDownName_)) fxPutDown = fx->GetComponent<engine::ParticleSystem>();
}

void MoveableObject::OnEnable() {
    // Remembered because SetOverlay overwrites the group's order with OVERLAY_ORDER and needs this
    // value to restore it.
    if (engine::SortingGroup* g = SortingGroupOf(gameObject())) sortingOrder = g->sortingOrder;
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) {
        // Removing first keeps a repeated enable from leaving the object subscribed twice.
        bus->RemoveSubscriber(frame::QenMessageType::OnEnterMovingState, this);
        bus->AddSubscriber(frame::QenMessageType::OnEnterMovingState, this);
    }
}

void MoveableObject::OnDisable() {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->RemoveSubscriber(frame::QenMessageType::OnEnterMovingState, this);
}

void MoveableObject::OnDestroy() {
    // DragStep registers this object as a blocker. Destroyed in mid-drag, it gets no OnMouseUp to
    // take the blocker away, so it is done here.
    engine::TouchInputGate::Current().RemoveBlocker(&gameObject());
}

// The base subscribes in OnEnable but does nothing with the message; a derived class overrides
// this to react.
void MoveableObject::Handle(const frame::Message&) {}

void MoveableObject::SendBus(frame::Message message) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(std::move(message));
    else
        engine::Log::Warn(CLS, "no message bus: " + gameObject().name + " sent nothing");
}

bool MoveableObject::IsCurrentObject() const {
    const BuildingManager* m = BuildingManager::Instance();
    return m && m->CurrentObject() == this;
}

engine::Vec3 MoveableObject::PointerWorld() const {
    engine::Camera* cam = MapCamera();
    if (!cam) return {};
    engine::Vec3 w = cam->ScreenToWorldPoint(PointerScreen());
    // Flattened to the map plane, so that the slop distance in DragStep measures x and y only.
    w.z = 0;
    return w;
}

engine::Vec3 MoveableObject::OriginScreen() const {
    engine::Camera* cam = MapCamera();
    return cam ? cam->WorldToScreenPoint(WorldPos()) : engine::Vec3{};
}

// Keeps the gap in screen pixels between pointer and object origin. DragStep subtracts it, so the
// object does not jump under the finger: pressed at x 510 with the origin at 500, the gap is 10,
// and a pointer at 610 puts the origin at 600.
void MoveableObject::TakeMouseOffset() {
    const engine::Vec3 p = PointerScreen(), o = OriginScreen();
    mouseOffset = {p.x - o.x, p.y - o.y, p.z - o.z};
}

// ---- press, hold and release ---------------------------------------------------------------------

void MoveableObject::OnMouseDown() {
    if (engine::TouchInputGate::Current().IsPointerOverUI() || data::FollowControllerHook::IsVisitorMode()) return;
    // Set only after the gate above, so OnMouseDrag ignores the drag of a refused press.
    pressed_ = true;
    TakeMouseOffset();
    touchWorldPosition = PointerWorld();
    const BuildingManager* m = BuildingManager::Instance();
    // An object already lifted or being placed is dragged again without a new hold, and needs just
    // the offset taken above. While something is being placed, no other object can start a hold.
    if (IsCurrentObject() || (m && m->State == BuildState::Building)) return;
    frame::ManagerExtension::InvokeUnique(this, ACTIVATE_ARROW, ARROW_DELAY, [this] { ActivateArrow(); });
}

// Runs ARROW_DELAY after the press and schedules the lift LIFT_DELAY later, so a full hold takes
// 0.5 + 0.5 = 1 second.
void MoveableObject::ActivateArrow() {
    // Ends whatever else is being placed or moved.
    Bar().No();
    SendBus(frame::Message(frame::QenMessageType::OnStartHoldingBuilding, engine::Ref<engine::GameObject>(&gameObject())));
    if (ArrowMoveObject* arrow = ArrowMoveObject::Instance()) {
        const engine::Vec3 own = transform().position();
        // Without a holder the arrow starts one unit above the object: at y 2 it rises from 3 to
        // 3.5.
        engine::Vec3 from{own.x, own.y + 1, own.z}, to{from.x, from.y + ARROW_RISE, from.z};
        if (const engine::GameObject* holder = arrowFindHolder.get()) {
            const engine::Vec3 h = holder->transform().position();
            // With a holder it climbs from the object's own height to just above the holder:
            // object at y 2 and holder at y 4 give a rise from 2 to 4.5.
            from = {h.x, own.y, h.z};
            to = {h.x, h.y + ARROW_RISE, h.z};
        }
        arrow->Show(from);
        engine::Tweens::Move(arrow->gameObject(), to, ARROW_RISE_SECONDS).SetEase(engine::Ease::Linear);
    }
    // Both calls share one delay, so the arrow goes away as the lift begins.
    // CheckCancelHoldFingerAction has to cancel both.
    frame::ManagerExtension::InvokeUnique(this, SET_ARROW_INACTIVE, LIFT_DELAY, [this] { SetArrowInactive(); });
    frame::ManagerExtension::InvokeUnique(this, ON_START_MOVING, LIFT_DELAY, [this] { OnStartMoving(); });
}

void MoveableObject::SetArrowInactive() {
    if (ArrowMoveObject* arrow = ArrowMoveObject::Instance()) arrow->Hide();
}

// Cancels whichever stage of the hold is still pending. After the lift neither call is pending and
// this does nothing, which is why OnMouseUp can call it at the end of every drag.
void MoveableObject::CheckCancelHoldFingerAction() {
    if (IsInvoking(ACTIVATE_ARROW)) {
        CancelInvoke(ACTIVATE_ARROW);
        SetArrowInactive();
    }
    // The arrow has already appeared and OnStartHoldingBuilding has been sent, so the hold is
    // closed like a real move: OnStopMoving sends OnExitMovingState, returns the object to
    // OriginPos and plays the put-down.
    if (IsInvoking(ON_START_MOVING)) {
        if (BuildingManager* m = BuildingManager::Instance()) m->StopMoving();
        CancelInvoke(ON_START_MOVING);
        CancelInvoke(SET_ARROW_INACTIVE);
        SetArrowInactive();
        OnStopMoving();
    }
}

void MoveableObject::OnMouseUp() {
    pressed_ = false;
    if (IsCurrentObject()) {
        engine::TouchInputGate::Current().RemoveBlocker(&gameObject());
        // Snaps the freely dragged object to its tentative cell. Nothing is saved yet and the
        // object stays current until the bar is answered.
        MoveToCell(area->position);
    }
    CheckCancelHoldFingerAction();
}

// ---- drag ----------------------------------------------------------------------------------------

void MoveableObject::OnMouseDrag() {
    if (pressed_) DragStep();
}

void MoveableObject::DragStep() {
    if (!IsCurrentObject()) {
        // Still waiting for the lift: the object stays put, and a pointer more than HOLD_SLOP from
        // the press point ends the hold.
        if (Distance(PointerWorld(), touchWorldPosition) > HOLD_SLOP) CheckCancelHoldFingerAction();
        return;
    }
    GridBuildSystem* grid = GridBuildSystem::Instance();
    engine::Camera* cam = MapCamera();
    if (!grid || !cam) return;
    prevPosition = area->position;
    // The cell comes from the position the previous step left; the object then follows the pointer
    // freely and meets the grid again only on release.
    area->position = grid->WorldToCell(transform().position());
    const engine::Vec3 p = PointerScreen();
    const engine::Vec3 w = cam->ScreenToWorldPoint({p.x - mouseOffset.x, p.y - mouseOffset.y, p.z - mouseOffset.z});
    transform().SetPosition({w.x, w.y, transform().position().z});
    // Repainting is needed only when the footprint enters another cell.
    if (area->position != prevPosition) DrawPreview();
    // Stays registered while the drag lasts; OnMouseUp and OnDestroy remove it.
    engine::TouchInputGate::Current().AddBlocker(&gameObject());

    const engine::Screen& screen = engine::Screen::Current();
    const int halfW = screen.width / 2, halfH = screen.height / 2;
    const float dx = p.x - float(halfW), dy = p.y - float(halfH);
    // Measures the distance to the nearest edge on each axis; one axis is enough to scroll. On a
    // screen 1920 wide, halfW is 960: x 99 gives dx -861 and a distance of 99, which scrolls,
    // while x 100 gives 100, which does not. The direction passed on points from the screen centre
    // to the pointer.
    if (float(halfW) - std::abs(dx) < EDGE_SCROLL_PIXELS || float(halfH) - std::abs(dy) < EDGE_SCROLL_PIXELS)
        if (CameraController* c = CameraController::Instance()) c->MoveByDirection({dx, dy});
}

void MoveableObject::DrawPreview() {
    GridBuildSystem* grid = GridBuildSystem::Instance();
    if (!grid) return;
    const MapManager* map = MapManager::Instance();
    // Without a map manager the zone counts as closed and the preview is all red, which keeps Yes
    // unusable.
    const bool open = map && map->IsZoneUnlock(area->position) && map->IsZoneBuildable(area->position);
    grid->DrawMoveTiles(*area, !open);
}

// ---- start and end of moving ---------------------------------------------------------------------

void MoveableObject::Rise(float localY, std::function<void()> onComplete) {
    engine::GameObject* holder = avatarHolder.get();
    if (!holder) {
        // With nothing to animate the completion still runs at once; otherwise a lift would never
        // get its overlay, corner arrows and first preview.
        if (onComplete) onComplete();
        return;
    }
    // A put-down can come while the lift is still rising, and two tweens would pull the same
    // height in opposite directions.
    engine::Tweens::Kill(holder);
    engine::Tween t = engine::Tweens::LocalMoveY(*holder, localY, RISE_SECONDS);
    if (onComplete) t.OnComplete(std::move(onComplete));
}

void MoveableObject::OnStartMoving() {
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) area->position = grid->WorldToCell(transform().position());
    // The pointer may have drifted within the slop since the press. Taking the offset again lets
    // the drag begin where the pointer is now.
    TakeMouseOffset();

    MoveObjectUI& bar = Bar();
    bar.Show(false);
    // The bar holds the callbacks and may outlive the object, so they capture a reference that is
    // tested on use instead of a bare this.
    const engine::Ref<MoveableObject> self(this);
    bar.SubscribeYesCallBack([self] {
        if (MoveableObject* o = self.get()) {
            // The order matters: OnStopMoving sends the object to OriginPos, so the new cell must
            // be stored there first. Lifted from {2, 2} and dropped at {2, 4}, it would otherwise
            // jump back to {2, 2} although {2, 4} was saved.
            o->UpdatePosition();
            o->OriginPos = o->area->position;
            o->OnStopMoving();
        }
    });
    bar.SubscribeNoCallBack([self] {
        // OriginPos still holds the old cell, so stopping alone undoes the drag.
        if (MoveableObject* o = self.get()) o->OnStopMoving();
    });

    if (GridBuildSystem* grid = GridBuildSystem::Instance()) grid->ClearArea();
    // From here IsCurrentObject is true, and drag and release act on the object instead of on the
    // hold.
    if (BuildingManager* m = BuildingManager::Instance()) m->OnEnterMovingState(this);

    // The corner arrows and the overlay wait until the rise is complete. The object may be gone by
    // then, hence the test.
    Rise(offsetYMoving, [self] {
        MoveableObject* o = self.get();
        if (!o) return;
        if (auto* arrows = frame::CornerArrowsController::Instance())
            arrows->Show(o->gameObject(), {float(o->area->size.x), float(o->area->size.y)});
        o->SetOverlay(true);
        o->DrawPreview();
    });

    // A lifted object gives up its path obstacle and its occupied cells; PutDown registers them
    // again.
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
}

// Common end of Yes, No and a hold cancelled after the arrow. MoveToCell must come before PutDown,
// so that the cells are occupied at the final position and not at the tentative one.
void MoveableObject::OnStopMoving() {
    if (auto* arrows = frame::CornerArrowsController::Instance()) arrows->Hide();
    Rise(0);
    SendBus(frame::Message(frame::QenMessageType::OnExitMovingState, engine::Ref<MoveableObject>(this)));
    MoveToCell(OriginPos);
    PutDown();
    SetOverlay(false);
}

// ---- placement of a bought object ----------------------------------------------------------------

void MoveableObject::OnStartBuilding() {
    SetOverlay(true);
    // A bought object appears at the lifted height without a tween. This also replaces the z that
    // SetOverlay has just set.
    if (engine::GameObject* holder = avatarHolder.get()) holder->transform().localPosition = {0, offsetYMoving, -1};
    if (BuildingManager* m = BuildingManager::Instance()) m->OnEnterBuildingState(this);

    MoveObjectUI& bar = Bar();
    bar.Show(true);
    if (auto* arrows = frame::CornerArrowsController::Instance())
        arrows->Show(gameObject(), {float(area->size.x), float(area->size.y)});
    DrawPreview();

    const engine::Ref<MoveableObject> self(this);
    bar.SubscribeYesCallBack([self] {
        if (MoveableObject* o = self.get()) {
            // The record is created first, so that UpdatePosition has something to write the cell
            // to.
            o->CreateGridObject();
            o->OriginPos = o->area->position;
            o->OnStopBuilding();
            o->UpdatePosition();
        }
    });
    bar.SubscribeNoCallBack([self] {
        // Hidden before the object is tested, so the arrows go even when the object no longer
        // exists.
        if (auto* arrows = frame::CornerArrowsController::Instance()) arrows->Hide();
        // Refusing a placement discards the object; CreateGridObject has not run, so no record was
        // made.
        if (MoveableObject* o = self.get()) engine::GameObject::Destroy(&o->gameObject());
    });
}

// Unlike OnStopMoving, this sends no OnExitMovingState and does not move the object, which stays
// on the cell where it was dropped.
void MoveableObject::OnStopBuilding() {
    if (auto* arrows = frame::CornerArrowsController::Instance()) arrows->Hide();
    if (BuildingManager* m = BuildingManager::Instance()) m->StopMoving();
    Rise(0);
    SetOverlay(false);
    PutDown();
}

// ---- put-down, overlay and cell moves ------------------------------------------------------------

void MoveableObject::PutDown() {
    if (engine::ParticleSystem* fx = fxPutDown.get()) fx->Play();
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(Bar().placeClip);
    if (isObstacle) {
        SubscribeObstacle();
        SubscribeOccupiedTiles();
    }
}

void MoveableObject::SetOverlay(bool isOverlay) {
    engine::SortingGroup* g = SortingGroupOf(gameObject());
    // Without a sorting group the depth of the drawn part is left alone too.
    if (!g) return;
    g->sortingOrder = isOverlay ? OVERLAY_ORDER : sortingOrder;
    if (engine::GameObject* holder = avatarHolder.get()) holder->transform().localPosition.z = isOverlay ? OVERLAY_Z : 0;
}

// Without a grid only the logical cell changes and the transform stays where it is.
void MoveableObject::MoveToCell(Cell cell) {
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) transform().SetPosition(grid->CellToWorld(cell));
    area->position = cell;
}

void MoveableObject::MoveToWorld(engine::Vec3 worldPos) {
    // Going through the cell snaps the object to the grid, wherever in the cell the point lies.
    if (GridBuildSystem* grid = GridBuildSystem::Instance()) MoveToCell(grid->WorldToCell(worldPos));
}

void MoveableObject::MoveToScreen(engine::Vec3 screenPos) {
    engine::Camera* cam = MapCamera();
    if (!cam) {
        engine::Log::Error(CLS, "MoveToScreen: no map camera");
        return;
    }
    engine::Vec3 w = cam->ScreenToWorldPoint(screenPos);
    w.z = 0;
    MoveToWorld(w);
}

void MoveableObject::PickUp() {
    UnsubscribeObstacle();
    UnsubscribeOccupiedTiles();
}

// The payload may be held under three types, tried in turn; OnStopMoving sends the first. A
// reference whose object is gone also yields null, so null does not prove that the message was
// empty.
const GridObject* PutDownObject(const frame::Message& message) {
    if (auto* moved = message.Get<engine::Ref<MoveableObject>>(0)) return moved->get();
    if (auto* ref = message.Get<engine::Ref<GridObject>>(0)) return ref->get();
    if (auto* raw = message.Get<GridObject*>(0)) return *raw;
    return nullptr;
}

}  // namespace isle::world
