// The guide arrow: where it stands for each kind of target and where the camera goes.
#include "objects/widgets/arrow_find.h"

#include <algorithm>
#include <cmath>

#include "engine/sprite_renderer.h"
#include "engine/ui_widgets.h"
#include "frame/manager_extension.h"
#include "objects/character_controller.h"
#include "objects/objects_links.h"
#include "world/camera_controller.h"
#include "world/grid_build_system.h"
#include "world/map_objects/animal.h"
#include "world/map_objects/bridge.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/decoration.h"
#include "world/map_objects/farm.h"
#include "world/map_objects/mineral.h"
#include "world/map_objects/tree.h"

namespace isle::objects {
namespace {
using engine::Vec3;

Vec3 PositionOf(const engine::Component* c) { return c->transform().position(); }
Vec3 Raised(Vec3 p, float y) { return {p.x, p.y + y, p.z}; }

world::CameraController* Camera() { return world::CameraController::Instance(); }

// The glide time of the distance-scaled moves: distance / 5, at most 1 s.
float GlideSeconds(Vec3 target) {
    // Depth is left out because only the flat distance matters: a target 3 units away takes 3 / 5
    // = 0.6 s, while one 12 units away would take 2.4 s and is cut to 1 s. With no camera the full
    // second is returned.
    world::CameraController* cc = Camera();
    if (!cc || !cc->MainCamera()) return ArrowFind::CAMERA_SECONDS;
    const Vec3 cam = cc->MainCamera()->position();
    const float d = std::hypot(target.x - cam.x, target.y - cam.y);
    return std::min(d / ArrowFind::CAMERA_UNITS_PER_SECOND, ArrowFind::CAMERA_SECONDS);
}

// Without a camera there is nothing to wait for: the arrival happens at once.
void MoveCamera(engine::GameObject* target, Vec3 offset, float seconds, std::function<void()> onArrive = {}) {
    if (world::CameraController* cc = Camera(); cc && cc->MainCamera()) cc->MoveTo(target, offset, seconds, std::move(onArrive));
    else if (onArrive) onArrive();
}

void MoveCamera(Vec3 point, float seconds, std::function<void()> onArrive = {}) {
    if (world::CameraController* cc = Camera(); cc && cc->MainCamera()) cc->MoveTo(point, seconds, std::move(onArrive));
    else if (onArrive) onArrive();
}

// The seam the island map calls, forwarded to the scene's arrow (none: nothing happens).
struct ArrowFindSeam : world::ArrowFind {
    // One forwarder serves all the overrides below: overload resolution on the forwarded arguments
    // picks the matching Show. The arrow is looked up on each call, so the seam holds no pointer
    // to a scene object.
    template <class... A>
    static void On(A&&... a) {
        // The objects:: qualifier is needed, since inside this struct the bare name ArrowFind
        // means the base class, world::ArrowFind.
        if (auto* arrow = objects::ArrowFind::Instance()) arrow->Show(std::forward<A>(a)...);
    }
    void Show(world::Mineral* m) override { On(m); }
    void Show(world::Decoration* d) override { On(d); }
    void Show(world::BuildingObject* b, const std::string& idItem, bool open) override { On(b, idItem, open); }
    void Show(world::Animal* a) override { On(a); }
    void Show(world::Tree* t) override { On(t); }
    void Show(world::Farm* f, bool active, const std::string& idItem, bool open) override { On(f, active, idItem, open); }
    void Show(world::Bridge* b) override { On(b); }
    void Show(engine::GameObject* o, float y) override { On(o, y); }
};
}  // namespace

void ArrowFind::Install() {
    world::ArrowFind::Set(std::make_shared<ArrowFindSeam>());
    auto& links = ObjectsLinks::Get();
    // The hook takes a whole-number offset; the cast to float leads to the Show for plain objects,
    // which also follows the target.
    links.ArrowFindShow = [](engine::GameObject& target, int offset) {
        if (auto* arrow = Instance()) arrow->Show(&target, float(offset));
    };
    links.ArrowFindHide = [] {
        if (auto* arrow = Instance()) arrow->Hide();
    };
}

void ArrowFind::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "offsetY", offsetY);
    engine::ReadField(fields, "arrow", arrowName_);
}

void ArrowFind::OnRegistration() {
    // The name comes from ReadFields, so the fields have to be read before registration. If no
    // such child is found, arrow_ stays empty and Arrow() falls back to this component's own
    // object.
    if (engine::GameObject* a = gameObject().Find(arrowName_)) arrow_ = a;
    Arrow().SetActive(false);
}

engine::GameObject& ArrowFind::Arrow() const { return arrow_ ? *arrow_.get() : gameObject(); }
bool ArrowFind::IsShown() const { return Arrow().activeSelf(); }
Vec3 ArrowFind::ArrowPosition() const { return Arrow().transform().position(); }

void ArrowFind::Hide() { Arrow().SetActive(false); }

// The arrow is moved before it is activated, so it does not appear at its previous spot. With show
// false its active state is left as it was: a hidden arrow stays hidden, and one still up from an
// earlier Show stays up.
void ArrowFind::Place(Vec3 at, bool show) {
    Arrow().transform().SetPosition(at);
    if (show) Arrow().SetActive(true);
}

// The HIDE key is what makes a new request replace the pending one: finds at 0 s and 2 s give a
// single hide at 5 s. OnBuildingReached cancels by the same key.
void ArrowFind::ScheduleHide() { frame::ManagerExtension::InvokeUnique(this, HIDE, LIFE_SECONDS, [this] { Hide(); }); }

void ArrowFind::SetPosition(Vec3 point) {
    Place(point);
    ScheduleHide();
}

void ArrowFind::Update() {
    // objMove is set by the Show for plain objects and cleared by the other Shows that place the
    // arrow. Hide does not clear it, so the position keeps being updated while the arrow is
    // hidden.
    if (engine::GameObject* o = objMove.get()) {
        const Vec3 p = o->transform().position();
        Arrow().transform().SetPosition({p.x, p.y + offsetY, 0});
    }
}

// ---- one Show per kind of target ------------------------------------------------------------------

void ArrowFind::Show(world::Mineral* mineral) {
    if (!mineral) return;
    objMove = {};
    // Without a sprite the arrow starts from the mineral's own position and the camera aims 1
    // above it.
    Vec3 top = Raised(PositionOf(mineral), 0);
    float k = 1;
    if (auto* sprite = mineral->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)) {
        const engine::Rect b = sprite->bounds();
        // Takes the middle of the sprite's top edge. For bounds at (2, 1), 2 wide and 3 high, that
        // is (3, 4), so the arrow stands at y 4.3 and the camera offset k is 3 / 2 / 1.5 = 1.
        // Taller sprites raise the camera in proportion.
        top = {b.x + b.width / 2, b.y + b.height, 0};
        k = b.height / 2 / 1.5f;
    }
    Place(Raised(top, 0.3f));
    MoveCamera(&mineral->gameObject(), {0, k, 0}, CAMERA_SECONDS);
    ScheduleHide();
}

// Decorations, buildings and bridges: at their holder when they have one, else 2.5 above them.
void ArrowFind::ShowAtHolder(engine::GameObject* holder, engine::GameObject& target, float holderDrop, float raise,
                             bool glide, std::function<void()> onArrive) {
    // Dropping the followed object comes first; otherwise Update would pull the arrow back to the
    // previous target.
    objMove = {};
    if (holder) {
        const Vec3 h = holder->transform().position();
        // The arrow stands on the holder itself while the camera aims holderDrop below it: for a
        // building whose holder is at y 6, the camera goes to y 4.5.
        const Vec3 goal{h.x, h.y - holderDrop, h.z};
        Place(h);
        MoveCamera(goal, glide ? GlideSeconds(goal) : CAMERA_SECONDS, std::move(onArrive));
    } else {
        const Vec3 p = target.transform().position();
        Place(Raised(p, 2.5f));
        // The glide is timed to the raised point the camera really heads for. A building at (5, 5)
        // with raise 1.5 gives (5, 6.5); from a camera at (5, 3.5) that is 3 units, or 0.6 s.
        MoveCamera(&target, {0, raise, 0}, glide ? GlideSeconds(Raised(p, raise)) : CAMERA_SECONDS, std::move(onArrive));
    }
    ScheduleHide();
}

void ArrowFind::Show(world::Decoration* decoration) {
    if (!decoration) return;
    // A decoration's holder is its child "arrowFindHolder" when its template has one.
    ShowAtHolder(decoration->gameObject().Find("arrowFindHolder"), decoration->gameObject(), 1, 1, false);
}

void ArrowFind::Show(world::BuildingObject* house, const std::string& idItem, bool isOpenFunctionPanel) {
    if (!house) return;
    // The house can disappear during the glide, so the callback carries a Ref and
    // OnBuildingReached checks it again instead of trusting the raw pointer.
    engine::Ref<world::BuildingObject> ref(house);
    ShowAtHolder(house->arrowFindHolder.get(), house->gameObject(), 1.5f, 1.5f, true,
                 [this, ref, idItem, isOpenFunctionPanel] { OnBuildingReached(ref, idItem, isOpenFunctionPanel); });
}

void ArrowFind::OnBuildingReached(engine::Ref<world::BuildingObject> ref, const std::string& idItem, bool isOpenFunctionPanel) {
    world::BuildingObject* house = ref.get();
    if (house && isOpenFunctionPanel) {
        CharacterController* controller = CharacterController::Instance();
        Character* amelia = controller ? controller->GetCharacter(CharacterName::Amelia) : nullptr;
        // The panel needs more than the request: Amelia must exist and be able to walk to a
        // position next to the building's area. If not, the arrow is still hidden below, but
        // nothing opens.
        if (amelia && amelia->CanMoveTo(house->area->AllPositionNextTo())) house->OpenFunctionPanel(idItem);
    }
    Hide();
    // Hide alone leaves the timer of ScheduleHide pending, so it is cancelled once the arrow is
    // down.
    CancelInvoke(HIDE);
}

// Animals and trees: 2 above them, the camera a little above.
void ArrowFind::ShowAbove(engine::GameObject& target) {
    objMove = {};
    Place(Raised(target.transform().position(), 2));
    MoveCamera(&target, {0, 1, 0}, CAMERA_SECONDS);
    ScheduleHide();
}

void ArrowFind::Show(world::Animal* animal) {
    if (animal) ShowAbove(animal->gameObject());
}

void ArrowFind::Show(world::Tree* tree) {
    if (tree) ShowAbove(tree->gameObject());
}

void ArrowFind::Show(world::Farm* farm, bool activeArrow, const std::string& idItem, bool isOpenFunctionPanel) {
    if (!farm) return;
    objMove = {};
    Place(Raised(PositionOf(farm), 2), activeArrow);
    engine::Ref<world::Farm> ref(farm);
    // The time is measured to the plot itself, not to the offset point: from a camera at (0, 0), a
    // plot at (3, 4) is 5 units away and takes 1 s, and the camera ends at (4, 5). Unlike a
    // building, the plot's arrival does not hide the arrow; the timer does.
    MoveCamera(&farm->gameObject(), {1, 1, 0}, GlideSeconds(PositionOf(farm)), [ref, idItem, isOpenFunctionPanel] {
        world::Farm* f = ref.get();
        if (!f || !isOpenFunctionPanel) return;
        // The item has to be stored before the tap, because OnClick takes no argument and finds it
        // in the field.
        f->idItem = idItem;
        f->OnClick();
    });
    ScheduleHide();
}

void ArrowFind::Show(world::Bridge* bridge) {
    if (bridge) ShowAtHolder(bridge->arrowFindHolder.get(), bridge->gameObject(), 0.5f, 1.5f, false);
}

void ArrowFind::Show(engine::GameObject* object, float y) {
    if (!object) return;
    // Both fields are kept for Update, which reapplies them as the object moves. This overwrites
    // an offsetY read from the scene.
    offsetY = y;
    objMove = object;
    Place(Raised(object->transform().position(), y));
    // A HUD target is already on screen.
    if (!object->GetComponentInParent<engine::Canvas>(true)) MoveCamera(object, {0, 1, 0}, CAMERA_SECONDS);
    ScheduleHide();
}

void ArrowFind::Show(world::Cell cell) {
    world::GridBuildSystem* grid = world::GridBuildSystem::Instance();
    // Without a grid the cell has no world position, so an arrow already showing keeps its place,
    // its followed object and its timer.
    if (!grid) return;
    objMove = {};
    const Vec3 at = grid->CellToWorld(cell);
    Place(at);
    MoveCamera(at, CAMERA_SECONDS);
    ScheduleHide();
}

}  // namespace isle::objects
