// The harvest bubble over a tapped map object: the cost with its affordability colour, or the level the
// harvest needs. A tap on the open bubble confirms (raises onClick once, closes next frame). One bubble
// is open at a time; a touch elsewhere fades it, and it closes 10 s after it was last made active,
// except while a tutorial runs.
#pragma once
#include <optional>
#include <string>

#include "data/save/count_object.h"
#include "engine/collider.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/sprite_renderer.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"
#include "world/touch/touchable_grid_object.h"

namespace isle::ui {

// The router knows it by its marker base, and gives it the tap before what it floats over.
class HarvestMineralUI : public world::HarvestMineralUI, public frame::IMessageHandle, public engine::IMouseHandler {
public:
    static constexpr float OPEN_SCALE = 1.25f;
    static constexpr float OPEN_SECONDS = 0.35f;
    static constexpr float CLOSE_SCALE = 0.5f;
    static constexpr float CLOSE_SECONDS = 0.3f;
    static constexpr float AUTO_CLOSE_SECONDS = 10;
    static constexpr float FADED_ALPHA = 0.5f;
    static constexpr const char* NO_AUTO_CLOSE_TUTORIAL = "tt0_1_11";

    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Sprite spriteBubbleBlue, spriteBubbleRed;
    engine::Ref<engine::Text> textAmount, textLevelUnlock;
    engine::Ref<engine::GameObject> panelLock, panelUnlock;
    engine::UiEvent<> onHide;
    engine::UiEvent<> onClick;
    engine::Ref<engine::Collider2D> sourceCollider;

    bool IsActive() const { return isActive_; }
    const std::optional<data::CountObject>& cost() const { return cost_; }
    bool HasAutoClose() const;

    void Show(bool isUnlock, const data::CountObject& cost, int unlockLevel);
    void OnClick();
    void Activate();
    void SetCollider(engine::Collider2D* collider) { sourceCollider = collider; }
    void Close();

    void Handle(const frame::Message& message) override;
    // The tap's second path: a release on the bubble's own collider.
    void OnMouseUpAsButton() override { OnClick(); }
    void Awake() override { ResolveSceneFields(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ReadFields(const nlohmann::json& fields) override;
    // A copy finds its own parts and owner collider: the original's would point into the template.
    std::unique_ptr<engine::Component> Clone() const override;

    // A bubble built in code under `owner`: its collider, background, both panels and their labels.
    static HarvestMineralUI* Build(engine::GameObject& owner);

private:
    void ResolveSceneFields();
    engine::Task DelayClose();
    void RestartAutoClose();
    void StopAutoClose();
    void Fade();
    void SetAlpha(float alpha);
    void UpdateBackground();
    bool HitsOwn(engine::Collider2D* c) const;

    std::optional<data::CountObject> cost_;
    engine::TaskId delayCloseTask_ = 0;
    bool isActive_ = false;
    int64_t blockedFrame_ = -1;  // the frame of the last tap: a second tap in it counts for nothing
    std::string rendererPath_ = "bg", lockPath_ = "lock", unlockPath_ = "unlock", amountPath_ = "unlock/amount",
                levelPath_ = "lock/level";
};

}  // namespace isle::ui
