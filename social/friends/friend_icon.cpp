/*
 * Runs the friends button: its material, its unread dot and its click. The unread state comes in
 * two ways, pulled from FollowController when the icon is enabled and pushed by the controller's
 * event, and both meet in Decide, which sets the dot and passes the state on through Raise. Stored
 * callbacks hold a Ref and not a bare pointer, so one that fires after the icon is gone does
 * nothing.
 */
#include "social/friends/friend_icon.h"

#include "data/wrappers/data_wrapper_quest.h"
#include "social/follow_controller.h"
#include "social/follow_listener.h"
#include "social/friends/friend_ui.h"
#include "social/friends/friends_common.h"
#include "ui/settings/settings_services.h"

namespace isle::social {

void FriendIcon::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "grayMat", grayMat); }

// Only the configured material is copied. The object refs and the event token belong to one
// instance, and the copy gets its own in Awake and OnEnable.
std::unique_ptr<engine::Component> FriendIcon::Clone() const {
    auto copy = std::make_unique<FriendIcon>();
    copy->grayMat = grayMat;
    return copy;
}

void FriendIcon::Awake() {
    auto& go = gameObject();
    if (!notiFriend) notiFriend = engine::Ref<engine::GameObject>(go.Find("notiFriend"));
    if (!icon) icon = engine::Ref<engine::Image>(go.GetComponent<engine::Image>());
    if (auto* button = go.GetComponent<engine::Button>()) {
        engine::Ref<FriendIcon> self(this);
        button->onClick.AddListener([self] {
            if (auto* i = self.get()) i->OnClickFriendUI();
        });
    }
}

// Changes made while the icon was disabled were not heard, so the current state is pulled once
// after subscribing.
void FriendIcon::OnEnable() {
    if (auto* f = FollowController::Registered()) {
        engine::Ref<FriendIcon> self(this);
        indicator_ = f->OnFriendButtonIndicatorChanged.Subscribe([self](bool unread) {
            if (auto* i = self.get()) i->OnFriendButtonIndicatorChanged(unread);
        });
    }
    UpdateFriendButtonIndicator();
}

void FriendIcon::OnDisable() {
    if (auto* f = FollowController::Registered(); f && indicator_) f->OnFriendButtonIndicatorChanged.Unsubscribe(*indicator_);
    indicator_.reset();
}

void FriendIcon::Start() {
    auto* img = icon.get();
    auto* f = FollowController::Registered();
    if (!img || !f) return;
    if (!f->IsEnableSocial()) {
        img->materialKey = grayMat;
        return;
    }
    // During a visit the quest is not consulted and the material stays as it was.
    if (f->isVisitorMode) return;
    img->materialKey = data::DataWrapperQuest::IsQuestCompleted(SOCIAL_QUEST) ? std::string() : grayMat;
}

void FriendIcon::EnableFriendIcon() {
    auto* f = FollowController::Registered();
    if (f && f->IsEnableSocial())
        if (auto* img = icon.get()) img->materialKey.clear();
}

void FriendIcon::OnClickFriendUI() {
    auto* f = FollowController::Registered();
    if (!f || !f->IsEnableSocial()) return friends::Toast("social_feature_unavailable");
    // The quest is waived while visiting, so the window can still be opened from another player's
    // island.
    if (!data::DataWrapperQuest::IsQuestCompleted(SOCIAL_QUEST) && !f->isVisitorMode)
        return friends::Toast("complete_quest_to_enable_social");
    if (auto* window = FriendUI::Instance()) window->Show();
}

void FriendIcon::UpdateFriendButtonIndicator() {
    auto* f = FollowController::Registered();
    if (!f || !notiFriend) return;
    Decide(f->hasUnreadFollowChanges);
}

void FriendIcon::OnFriendButtonIndicatorChanged(bool hasUnreadChanges) {
    // With no dot to set, a pushed change is still passed on to listeners, while the pulled update
    // above stops without raising anything.
    if (!notiFriend) {
        Raise(hasUnreadChanges);
        return;
    }
    Decide(hasUnreadChanges);
}

void FriendIcon::Decide(bool unread) {
    engine::Ref<FriendIcon> self(this);
    if (unread && IsFriendUIOpen()) {
        // Read at once: the manager's own event comes back here with false.
        MarkNotificationsAsRead();
        // Marking as read runs other handlers, which may destroy this icon, so the Ref is checked
        // before a member is touched again.
        if (!self) return;
        if (auto* dot = notiFriend.get()) dot->SetActive(false);
    } else if (auto* dot = notiFriend.get()) {
        dot->SetActive(unread);
    }
    Raise(unread);
}

void FriendIcon::Raise(bool unread) {
    engine::Ref<FriendIcon> self(this);
    // The icon's own listeners go first, and one of them may destroy it; the settings event
    // follows only if it is still there.
    OnNotificationStateChanged.Invoke(unread);
    // The settings area's dot re-reads HasNotification on it.
    if (self) ui::SettingsServices::Get().OnNotificationStateChanged.Invoke(unread);
}

bool FriendIcon::IsFriendUIOpen() {
    auto* window = FriendUI::Instance();
    return window && window->gameObject().activeInHierarchy();
}

// A dot that is switched on under a hidden parent counts as no notification.
bool FriendIcon::HasNotification() const {
    auto* dot = notiFriend.get();
    return dot && dot->activeInHierarchy();
}

void FriendIcon::MarkNotificationsAsRead() {
    if (auto* f = FollowController::Registered()) FollowListener::MarkNotificationsAsRead(*f);
}

}  // namespace isle::social
