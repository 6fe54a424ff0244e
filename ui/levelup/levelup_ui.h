// The level-up popup: the new level, its rewards and what it unlocks; a tap after two seconds closes it
// and grants the rewards. Its two element widgets also serve other reward rows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

// What the popup calls of the dialog player above the UI layer. Unset: no dialog is on screen.
struct LevelupLinks {
    // The dialog controller's popup while a character dialog is on screen, else null.
    std::function<engine::GameObject*()> DialogControllerPopup;
    static LevelupLinks& Get() { return engine::Runtime::Current().Get<LevelupLinks>(); }
};

// One reward: its amount and icon, scaling in after a delay once the icon has arrived.
class RewardItemElement : public engine::Clonable<RewardItemElement> {
public:
    static constexpr float APPEAR_SECONDS = 0.25f;
    void Init(const std::string& id, int amount, float timeDelay);
};

// One unlocked thing: its translated name and icon; a building entry "b_..xN" is named by its building.
class UnlockItemElement : public engine::Clonable<UnlockItemElement> {
public:
    void Init(const std::string& id, float timeDelay);
    static std::string NameKey(const std::string& id);
};

class LevelupUI : public frame::BasePopup<LevelupUI>, public frame::IMessageHandle {
public:
    static constexpr float CLOSABLE_AFTER = 2.0f;
    static constexpr float FIRST_DELAY = 1.0f;
    static constexpr float STEP_DELAY = 0.08f;
    static constexpr float CLOSE_SECONDS = 0.5f;
    static constexpr float QUEUE_DELAY = 0.2f;
    static constexpr size_t MAX_UNLOCKS = 6;
    static constexpr const char* TEMPLATE_KEY = "LevelupUI";

    std::string appearClip = "sfx_levelup";

    void Initialize() override;
    void Handle(const frame::Message& message) override;
    void Init(int level);
    void SubscribeOnClose(std::function<void()> action) { onClose_ = std::move(action); }
    void CheckAndShowPopupsAfterLevelUp();
    bool canClose() const { return canClose_; }
    // Whether the popup is up (the HUD and its queue wait for it).
    static bool IsActive();

    // The unlock list of a level in its shown order: buildings, tools and materials, decorations,
    // animals, trees, plants, islands.
    static std::vector<std::string> UnlocksOf(int level);

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override;

    // The popup with its parts and its three element templates.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    engine::GameObject* Part(const char* path);
    void Fill(engine::GameObject* panel, engine::GameObject* tpl, size_t count,
              const std::function<void(engine::GameObject&, size_t)>& init);
    // Grants every shown level not yet granted, each once; fly-outs only when `fly`.
    void GrantPending(bool fly);
    void Close();

    std::function<void()> onClose_;
    bool canClose_ = false;
    std::vector<int> pendingLevels_;  // levels shown whose rewards are not granted yet
};

}  // namespace isle::ui
