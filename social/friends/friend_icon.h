// The HUD's friends button: grey until the social features are open to the player, a red dot while
// follow notices are unread, and the way into the friends window.
#pragma once
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/ui_widgets.h"

namespace isle::social {

class FriendIcon : public engine::Component {
public:
    static constexpr const char* SOCIAL_QUEST = "q_0_whalevist";

    engine::Ref<engine::GameObject> notiFriend;
    std::string grayMat = "gray";
    engine::Ref<engine::Image> icon;
    engine::Event<bool> OnNotificationStateChanged;

    void EnableFriendIcon();
    void OnClickFriendUI();
    void UpdateFriendButtonIndicator();
    void OnFriendButtonIndicatorChanged(bool hasUnreadChanges);
    void ForceUpdateIndicator() { UpdateFriendButtonIndicator(); }
    // Asking makes the window's one instance.
    bool IsFriendUIOpen();
    bool HasNotification() const;
    void MarkNotificationsAsRead();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    void Decide(bool unread);
    void Raise(bool unread);
    std::optional<engine::EventToken> indicator_;
};

}  // namespace isle::social
