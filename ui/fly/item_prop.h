// Reward fly-outs: pooled icons that fly from where an item was earned to the HUD counter that holds it,
// and floating texts. The grant has happened already; while the UI is faded out nothing is spawned.
//
// Index: spawn family · counted fly-out · floating texts · targets
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::ui {

class ItemProp : public engine::Component {
public:
    static constexpr int MAX_ICONS = 30;
    static constexpr float STAGGER = 0.08f;
    static constexpr float FLIGHT_SECONDS = 0.7f;
    static constexpr float SCATTER_SECONDS = 0.5f;
    static constexpr const char* ICON_TEMPLATE = "ItemProp";
    static constexpr const char* TEXT_TEMPLATE = "TextNotiProp";
    static constexpr const char* ICON_STATE = "PropItemAnim";

    engine::Ref<engine::Image> icon;
    std::string expClip, energyClip, gemClip;
    engine::Ref<engine::Text> textComponent;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::function<void()> onItemComplete;
    engine::Ref<engine::Text> textComponentForCallback;

    // What this instance is flying now (read by tests and the HUD).
    std::string itemId;
    engine::Ref<engine::GameObject> target;
    float delay = 0;

    // ---- spawn family (icon i of a target waits i × STAGGER) ----
    static void Spawn(const std::vector<data::CountObject>& items, engine::GameObject& spawn, bool isOverlay);
    static void Spawn(const std::vector<data::CountObject>& items, engine::Vec2 spawnPos, bool isOverlay);
    static void Spawn(const std::string& itemId, int amount, engine::Vec2 spawnPos, bool isOverlay);
    static void Spawn(const std::string& itemId, int amount, engine::GameObject& spawn, bool isOverlay);
    static void Spawn(const std::string& itemId, int amount, engine::GameObject& spawn, engine::GameObject* target,
                      bool isOverlay);
    static void Spawn(const std::string& itemId, int amount, engine::Vec2 spawnPos, engine::GameObject* target,
                      bool isOverlay, float duration);
    // ---- counted fly-out: the label counts down as icons land, then `onComplete` runs once ----
    static void Spawn(const std::string& itemId, int amount, engine::GameObject& spawn, engine::GameObject* target,
                      bool isOverlay, engine::Text* textComponent, std::function<void()> onComplete);

    // ---- floating texts ----
    static void SpawnText(const std::string& text, engine::Vec2 spawnPos, bool isOverlay, float duration,
                          float moveDistance, float delay);
    static void SpawnText(const std::string& text, engine::GameObject& spawn, bool isOverlay, float duration,
                          float moveDistance, float delay);
    static void SpawnDecorScoreText(int score, bool isAdd, engine::Vec2 spawnPos, bool isOverlay, float delay);
    static void SpawnDecorScoreText(int score, bool isAdd, engine::GameObject& spawn, bool isOverlay, float delay);

    // ---- targets ----
    // The HUD part an item flies to; null without a HUD.
    static engine::GameObject* TargetOf(const std::string& itemId);
    static std::string DecorScoreText(int score, bool isAdd) { return (isAdd ? "+" : "-") + std::to_string(score); }

    // Templates built in code: an icon with its animation, and a label with its fade group.
    static engine::GameObject* BuildIconTemplate();
    static engine::GameObject* BuildTextTemplate();

    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override { ResolveSceneFields(); }
    // A copy finds its own parts: the original's would point into the template.
    std::unique_ptr<engine::Component> Clone() const override;

private:
    void ResolveSceneFields();
    static ItemProp* TakeIcon(const std::string& itemId, engine::GameObject* target, bool isOverlay,
                              const engine::Vec3* worldStart);
    static bool SpawnFromTransform(const std::string& itemId, engine::GameObject& spawn, engine::GameObject* target,
                                   float delay, bool isOverlay, std::function<void()> onLand);
    static bool SpawnFromPoint(const std::string& itemId, engine::Vec2 spawnPos, engine::GameObject* target,
                               float delay, bool isOverlay, float duration);
    void FlyFrom(engine::Ref<engine::GameObject> spawn);
    void Land();
    std::string iconPath_ = "icon", textPath_ = "text";
};

}  // namespace isle::ui
