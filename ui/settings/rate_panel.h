// Asking for a store rating: the rating panel (high rating to the store, low rating to the feedback
// panel, a contact mail), its lighter variant, the feedback panel, and the prompt after listed quests.
#pragma once
#include <string>
#include <vector>

#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

// Preferences of the rating flow, and the rule of the automatic prompt.
struct RatePrefs {
    static bool Get(const char* key);
    static void Set(const char* key, bool on);
    // The prompt is suppressed once the player rated or chose the low rating.
    static bool MayPrompt();
};

class RatePanel : public frame::BasePopup<RatePanel> {
public:
    engine::Ref<engine::GameObject> popup;
    std::string appearClip = "sfx_popup";

    void Show();
    void OnClickClose();
    void OnClickRate();
    void OnClickFeedback();
    void OnClickContact();
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

class GoodRatePanel : public frame::BasePopup<GoodRatePanel> {
public:
    engine::Ref<engine::GameObject> popup;

    void Show();
    void OnClickClose();
    void OnClickRate();
    void OnClickContact();
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

class FeedbackPanel : public frame::BasePopup<FeedbackPanel> {
public:
    static constexpr const char* SUBJECT = "Lumbrook Feedback";  // encoded into the link
    static constexpr const char* CLOSING = "Your feedback here:";
    engine::Ref<engine::GameObject> popup;
    std::string appearClip = "sfx_popup";

    void Show();
    void OnClickClose();
    void OnClickContact();
    void AutoClose();
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

// On the island scene: completing a quest of "rate_configs" asks for a rating.
class RateUsController : public engine::Clonable<RateUsController>, public frame::IMessageHandle {
public:
    std::vector<std::string> data;
    void OnEnable() override;
    void OnDisable() override;
    void Handle(const frame::Message& message) override;
};

}  // namespace isle::ui
