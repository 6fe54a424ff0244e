// The whale off the home island: hidden until the third island's last quest, stranded until the player
// spends one "t_91" on it, then the way to random visits, asleep once the owner's visits of the day are
// spent. FocusZone tells it whether the camera is near, so that its spray is heard only then.
#pragma once
#include <optional>
#include <string>

#include "engine/collider.h"
#include "engine/ref.h"
#include "engine/skeleton_graphic.h"
#include "engine/sprite_renderer.h"
#include "engine/task.h"
#include "frame/message.h"
#include "world/map_objects/building_object.h"

namespace isle::social {

class WhaleController : public engine::Component, public frame::IMessageHandle, public world::ITouchableGridObject {
public:
    static constexpr const char* TYPE_NAME = "WhaleController";
    static constexpr int SECONDS_PER_DAY = 86400;
    static constexpr const char* RESCUE_ITEM = "t_91";
    static constexpr const char* UNLOCK_QUEST = "q_3_02";
    static constexpr const char* SAVE_ACHIEVEMENT = "whale_save";
    static constexpr float FX_SCALE = 3;
    static constexpr float FX_HEIGHT = 0.55f;
    static constexpr float HIDE_SECONDS = 0.3f;
    static constexpr float CAMERA_SECONDS = 1;
    static constexpr float CAMERA_SIZE = 4.5f;

    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    engine::Ref<engine::GameObject> saveUI;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::string spriteBubbleBlue = "whale_bubble_blue", spriteBubbleRed = "whale_bubble_red";
    std::string idleAnimation = "idle", ranAgroudAnimation = "idle_ranAgroud", waterSprayAnimation = "water_spray",
                toSleepAnimation = "to_sleep", sleepAnimation = "sleep", wakeUpAnimation = "wake_up";
    std::string clickClip, injuredClip, waterSprayClip, sleepClip;
    std::string fxHarvest = "fx_harvest";
    engine::Ref<engine::GameObject> ranAgroudPos;
    bool isFocusZone = false;
    bool isInitialized = false;
    bool isSleeping = false;

    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Handle(const frame::Message& message) override;

    // ITouchableGridObject: a tap on the body.
    void OnClick() override { OnWhaleClicked(); }
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override { return transform().position(); }

    bool CanUnlock() const;
    void InitializeWhale();
    void CheckAndResetDaily();
    static int GetCurrentDay();
    void CheckSleepStateAndSetupAnimation();
    void CheckSleepState();
    void SetSleepState(bool sleep);
    void OnWhaleClicked();
    void SaveWhale();
    void ShowVisitRandomPopup();
    void WakeUpWhale();
    void SetupWaterSprayAnimation() { StopAllCoroutines(); }

    // The first whale of the loaded scenes, or null.
    static WhaleController* Find();

private:
    engine::Task PlayWakeUpAnimationAfterZoom();
    engine::Task SaveAfterPurchase();
    engine::GameObject* Body() const;
    void Play(const std::string& animation, bool loop, const std::string& then = {});
    void PlaySfx(const std::string& clip) const;
    std::string bodyPath_ = "body", saveUIPath_ = "saveUI", bubblePath_ = "saveUI/bubble", ranAgroudPath_;
    bool subscribed_ = false;
};

// A trigger area around the whale: the camera's collider inside it means the whale is in view.
class FocusZone : public engine::Component, public engine::ITriggerHandler2D {
public:
    static constexpr const char* TYPE_NAME = "FocusZone";
    static constexpr const char* CAMERA_TAG = "MainCamera";
    engine::Ref<WhaleController> whaleController;

    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    void OnTriggerEnter2D(const engine::TriggerContact2D& contact) override;
    void OnTriggerExit2D(const engine::TriggerContact2D& contact) override;

private:
    std::string whalePath_;
};

// Registers the two components and fills the tutorial's and the quest list's whale hooks.
void InstallWhale();

}  // namespace isle::social
