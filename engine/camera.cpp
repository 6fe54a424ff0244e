// Orthographic camera conversions and its tweens.
#include "engine/camera.h"

#include <cmath>

#include "engine/runtime.h"
#include "engine/scene.h"

namespace isle::engine {

Screen& Screen::Current() { return Runtime::Current().Get<Screen>(); }

namespace {
// The enabled cameras of a runtime, so finding the main one never walks the scenes.
struct CameraList {
    // Kept in the order of enabling. An entry's camera may be gone, so readers check each
    // reference before using it.
    std::vector<Ref<Camera>> cameras;
};
}  // namespace

// A tagged camera wins wherever it stands in the list. An untagged one is only remembered while
// the search goes on, and is returned when no tagged one turns up.
Camera* Camera::main() {
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return nullptr;
    auto* list = rt->Find<CameraList>();
    if (!list) return nullptr;
    Camera* first = nullptr;
    for (auto& ref : list->cameras) {
        Camera* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->gameObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Runtime* rt = Runtime::TryCurrent();
    if (auto* list = rt ? rt->Find<CameraList>() : nullptr)
        for (auto& ref : list->cameras)
            if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

void Camera::OnEnable() {
    auto& list = Runtime::Current().Get<CameraList>().cameras;
    // Removing the camera's own entry first keeps it listed once and moves a re-enabled camera to
    // the end. The same sweep drops references to cameras that are gone.
    std::erase_if(list, [this](const Ref<Camera>& r) { return !r || r.get() == this; });
    list.push_back(Ref<Camera>(this));
}

void Camera::OnDisable() {
    auto& list = Runtime::Current().Get<CameraList>().cameras;
    std::erase_if(list, [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

int Camera::pixelWidth() const {
    // Width and height are overridden separately, so setting just one mixes it with the runtime's
    // screen and changes the aspect.
    if (overrideWidth > 0) return overrideWidth;
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->Get<Screen>().width : 0;
}
int Camera::pixelHeight() const {
    if (overrideHeight > 0) return overrideHeight;
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->Get<Screen>().height : 0;
}
float Camera::aspect() const {
    int h = pixelHeight();
    // With no height, as when there is no runtime, the ratio falls back to 1 rather than dividing
    // by zero.
    return h > 0 ? float(pixelWidth()) / float(h) : 1.0f;
}
// A camera that has not awakened may have no object to ask, so it counts as standing at the
// origin.
Vec3 Camera::position() const { return awakened() ? gameObject().transform().position() : Vec3{}; }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 c = position();
    double w = pixelWidth(), h = pixelHeight();
    double halfH = orthographicSize, halfW = orthographicSize * aspect();
    // A size of zero or less has no scale to divide by, so every point maps to the screen's
    // centre.
    if (halfH <= 0) return {float(w / 2), float(h / 2), world.z - c.z};
    // On a 1080x1920 screen with size 5, halfW is 2.8125. A point 2.8125 to the right of the
    // camera gives 1 * 540 + 540 = 1080, the right edge.
    return {float((double(world.x) - c.x) / halfW * (w / 2) + w / 2),
            float((double(world.y) - c.y) / halfH * (h / 2) + h / 2), world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 c = position();
    double w = pixelWidth(), h = pixelHeight();
    // The formula below divides by half the screen size, so an empty screen returns the camera's
    // own x and y.
    if (w <= 0 || h <= 0) return {c.x, c.y, c.z + screen.z};
    double halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {float(c.x + (double(screen.x) - w / 2) / (w / 2) * halfW),
            float(c.y + (double(screen.y) - h / 2) / (h / 2) * halfH), c.z + screen.z};
}

Vec3Int Camera::ScreenToCell(Vec2 screen, const GridLayout& grid) const {
    Vec3 world = ScreenToWorldPoint({screen.x, screen.y, 0});
    // Cells are looked up in the layout's own plane.
    Vec3 origin = grid.CellToWorld({0, 0, 0});
    // The camera usually stands off the grid's plane, and its z would otherwise go into the cell
    // lookup.
    world.z = origin.z;
    return grid.WorldToCell(world);
}

Rect Camera::ViewRect() const {
    Vec3 c = position();
    float halfW = orthographicSize * aspect();
    // The first two numbers are the lower-left corner, the others full extents: size 5 on a
    // 1080x1920 screen gives 5.625 by 10.
    return {c.x - halfW, c.y - orthographicSize, 2 * halfW, 2 * orthographicSize};
}

Tween Camera::MoveTo(Vec3 world, float duration, Ease ease) {
    return Tweens::Move(gameObject(), world, duration).SetEase(ease);
}

Tween Camera::ZoomTo(float size, float duration, Ease ease) {
    // Both lambdas hold a plain pointer to this camera, so the tween must not run after the camera
    // is destroyed.
    return Tweens::To(this, [this] { return orthographicSize; }, [this](float v) { orthographicSize = v; }, size,
                      duration)
        .SetEase(ease);
}

void Camera::ReadFields(const nlohmann::json& fields) { ReadField(fields, "orthographicSize", orthographicSize); }

}  // namespace isle::engine
