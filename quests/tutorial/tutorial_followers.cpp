/*
 * Keeps pointer objects placed by rewriting their position in LateUpdate, from the camera, a
 * target object or a fixed point. The holders read their values from the step's fields and do no
 * work per frame.
 */
#include "quests/tutorial/tutorial_followers.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/scene.h"
#include "world/camera_controller.h"

namespace isle::quests {

void FollowCameraTut::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "offset", offset); }

void FollowCameraTut::LateUpdate() {
    auto* controller = world::CameraController::Instance();
    auto* cam = controller ? controller->MainCamera() : nullptr;
    if (cam) gameObject().transform().SetPosition(cam->gameObject().transform().position() + offset);
}

void FollowObjectTut::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "offset", offset); }

// Without a target the object keeps its last position.
void FollowObjectTut::LateUpdate() {
    if (target) gameObject().transform().SetPosition(target->transform().position() + offset);
}

void FollowPositionTut::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "position", position);
    engine::ReadField(fields, "isCanvasOverlay", isCanvasOverlay);
}

void FollowPositionTut::LateUpdate() {
    // The object's own z is kept: position (3, 4) at depth 7 gives (3, 4, 7).
    const engine::Vec3 point{position.x, position.y, gameObject().transform().position().z};
    auto* controller = world::CameraController::Instance();
    gameObject().transform().SetPosition(isCanvasOverlay && controller ? controller->WorldToOverlay(point) : point);
}

void Vector3Holder::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "vector", vector); }

void Vector2IntHolder::ReadFields(const nlohmann::json& fields) {
    // Starting from the current vector lets an untouched v round back to the same cell.
    engine::Vec2 v{static_cast<float>(vector.x), static_cast<float>(vector.y)};
    engine::ReadField(fields, "vector", v);
    // Rounds instead of truncating, so 2.9999 becomes 3, not 2.
    vector = {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))};
}

}  // namespace isle::quests
