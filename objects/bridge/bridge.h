// Bridge: the crossing into a zone. Locked, a tap says what is missing or opens the bridge popup; when
// that popup reports it built, the bridge plays its effects and its path cells become walkable,
// buildable cells of its zone. An unlocked bridge lays its path again at every load.
#pragma once
#include <memory>
#include <string>

#include "data/config/config_map_object_data.h"
#include "data/save/map_object_states.h"
#include "engine/ref.h"
#include "frame/message.h"
#include "world/map_objects/bridge.h"
#include "world/map_objects/building_object.h"

namespace isle::frame {
class MecanimAnimationController;
}
namespace isle::engine {
class ParticleSystem;
}

namespace isle::objects {

class Bridge : public world::Bridge, public frame::IMessageHandle, public world::ITouchableGridObject {
public:
    static constexpr float BOUNCE_SCALE = 1.15f, BOUNCE_SECONDS = 0.2f;
    static constexpr float SQUASH_DELAY = 0.5f, SQUASH_Y = 0.8f, SQUASH_SECONDS = 0.25f;
    static constexpr int CLOUD_RANGE = 10;
    static constexpr float RENDER_BEHIND = 1000;  // behind every other object in the tap order

    engine::Ref<engine::GameObject> unlockedSprite, lockedSprite, pathFinderAnchorHolder, pathWay;
    engine::Ref<engine::ParticleSystem> upgradeFx;
    engine::Ref<frame::MecanimAnimationController> anim;
    bool needScale = true;
    const data::BridgeData* data = nullptr;
    std::shared_ptr<data::BridgeState> bridgeState;
    engine::Vec3 originScale{1, 1, 1};

    const std::string& ID() const { return id; }
    // The zone this bridge opens: the third part of its id.
    int ZoneId() const;

    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;
    void OnClick() override;
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override;

private:
    void ShowState();
    void OpenPath();
    std::string unlocked_ = "unlockedSprite", locked_ = "lockedSprite", anchors_ = "pathFinderAnchorHolder",
                path_ = "pathWay", fx_ = "upgradeFx";
    bool subscribed_ = false;
};

}  // namespace isle::objects
