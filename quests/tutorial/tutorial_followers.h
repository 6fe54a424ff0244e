// Small scene pieces that keep tutorial pointers in place (on the camera, on an object, on a world
// point) and the markers whose values the tutorial actions read.
#pragma once
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace isle::quests {

class FollowCameraTut : public engine::Component {
public:
    engine::Vec3 offset;
    void LateUpdate() override;
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FollowCameraTut>(*this); }
};

// ReadFields takes just the offset, so target has to be assigned separately; until then the object
// stays where it is.
class FollowObjectTut : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;
    engine::Vec3 offset;
    void LateUpdate() override;
    void ReadFields(const nlohmann::json& fields) override;
    // The copy constructor carries target along with offset.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FollowObjectTut>(*this); }
};

class FollowPositionTut : public engine::Component {
public:
    // Holds x and y alone; depth comes from the object being moved.
    engine::Vec2 position;
    // True passes the point through the camera controller's WorldToOverlay; false, or no
    // controller, uses it as a plain position.
    bool isCanvasOverlay = true;
    void LateUpdate() override;
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FollowPositionTut>(*this); }
};

class Vector3Holder : public engine::Component {
public:
    engine::Vec3 vector;
    // Moves this object once per call; with no LateUpdate here, later moves by other code stand.
    void SetPosition() { gameObject().transform().SetPosition(vector); }
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Vector3Holder>(*this); }
};

// Whole-number cell for actions such as TutorialHelper::ClickMineral; its fields are read as
// floats and rounded.
class Vector2IntHolder : public engine::Component {
public:
    engine::Vec2Int vector;
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Vector2IntHolder>(*this); }
};

}  // namespace isle::quests
