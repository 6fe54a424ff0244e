// Scene pieces the tutorials use: a temporary obstacle on the grid, and a hint that goes away once its
// passive tutorial is done.
#pragma once
#include "engine/game_object.h"
#include "engine/math.h"
#include "frame/message.h"
#include "world/map_objects/building_object.h"

namespace isle::quests {

// While enabled, `size` cells from the cell under the object are taken on the build grid and blocked
// for walkers.
class TutorialObstacle : public engine::Component {
public:
    engine::Vec2Int size{1, 1};

    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<TutorialObstacle>(*this); }
    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
    engine::Vec2Int origin_;
};

// An invisible tap absorber over a hidden area: it sorts in front of every map object it overlaps, and
// a tap on it does nothing.
class CloudBlockTouch : public engine::Component, public world::ITouchableGridObject {
public:
    void OnClick() override {}
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override { return {0, -1000, 0}; }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<CloudBlockTouch>(); }
};

class PassiveTutorialObject : public engine::Component, public frame::IMessageHandle {
public:
    int id = 0;

    void Handle(const frame::Message& message) override;
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<PassiveTutorialObject>(*this); }
    void Start() override;
    void OnDisable() override;

private:
    bool subscribed_ = false;
};

}  // namespace isle::quests
