/*
 * Runs the friends window: it opens and closes the plate with scale tweens, switches between the
 * tabs and fills the player lists. Show() makes the window active and selects the first tab.
 * Switching a player tab on wires its list's callbacks, subscribes to the follow manager and loads
 * the profiles, and switching it off drops the subscriptions. Row events come back from the list
 * to the tab, which starts a visit or updates its rows. Callbacks that may run late hold a Ref and
 * check it, because the window or tab can be gone by then.
 */
#include "social/friends/friend_ui.h"

#include "cloud/firebase_service_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/link_opener.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "social/follow_controller.h"
#include "social/follow_listener.h"
#include "social/friends/friend_icon.h"
#include "social/friends/friends_common.h"
#include "social/player_lookup.h"
#include "social/search/search_popup.h"
#include "social/visitor_mode.h"
#include "ui/settings/panel_motion.h"

namespace isle::social {

namespace {
// False also when there is no cloud controller yet, so callers treat "not ready" and "signed out"
// alike.
bool SignedIn() {
    auto* cloud = cloud::FirebaseServiceController::Instance();
    return cloud && cloud->firebaseUser.has_value();
}
// Kills any tween still running on the body first, so that a shrink in progress doesn't pull
// against this one. The body then goes from 0.6 to 1 in 0.3 seconds, and OutBack carries it
// slightly past full size before it settles.
void Grow(engine::GameObject& body) {
    engine::TweenManager::Current().Kill(&body);
    body.transform().localScale = {0.6f, 0.6f, 1};
    engine::Tweens::Scale(body, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
}
// Starts from whatever scale the body has now and stops at 0.4, not at zero, so the body is still
// visible at the end. The tween is returned so that Close() can switch the window off when it
// completes.
engine::Tween Shrink(engine::GameObject& body) {
    engine::TweenManager::Current().Kill(&body);
    return engine::Tweens::Scale(body, engine::Vec3{0.4f, 0.4f, 1}, 0.4f).SetEase(engine::Ease::InBack);
}
}  // namespace

// ---- FriendUI -----------------------------------------------------------------------------------

void FriendUI::Show() {
    auto* body = popup.get();
    if (body) {
        // The body is made small before the window is switched on, so it isn't at full size when
        // the window becomes active.
        engine::TweenManager::Current().Kill(body);
        body->transform().localScale = {0.6f, 0.6f, 1};
    }
    gameObject().SetActive(true);
    if (body) Grow(*body);
    // Tab() returns early for a tab that is already showing. With all of them off first, Tab(0)
    // really switches the first one on, and its OnEnable reloads the list.
    for (auto& g : friendUIGroups)
        if (auto* tab = g.tab.get()) tab->SetActive(false);
    Tab(0);
    // OnEnable makes the same call, but it runs only on a switch-on. This one also serves a Show()
    // on a window that is already active.
    if (auto* f = FollowController::Registered()) FollowListener::OnFriendUIOpened(*f);
    ui::PlayAppear(appearClip);
    ui::SetHudShown(false);
    UpdateFriendIconNotification();
}

void FriendUI::OnEnable() {
    if (auto* f = FollowController::Registered()) FollowListener::OnFriendUIOpened(*f);
    UpdateFriendIconNotification();
}

// The HUD comes back and the window goes off only once the shrink has completed. The icon is
// refreshed last, after the window is off.
void FriendUI::Close() {
    auto* body = popup.get();
    engine::Ref<FriendUI> self(this);
    auto done = [self] {
        auto* w = self.get();
        if (!w) return;
        ui::SetHudShown(true);
        w->gameObject().SetActive(false);
        w->UpdateFriendIconNotification();
    };
    // Without a body there is no tween to wait for, so the closing steps run at once.
    if (!body) return done();
    Shrink(*body).OnComplete(done);
}

// Shrinks the body only: the window stays active and the HUD is left as it is. ShowPopup() grows
// the body back.
void FriendUI::Hide() {
    if (auto* body = popup.get()) Shrink(*body);
}

void FriendUI::ShowPopup() {
    if (auto* body = popup.get()) Grow(*body);
}

// An index outside the groups is ignored. With three groups, Tab(1) turns on group 1's tab and
// mark and turns off those of 0 and 2. The loop goes in index order, so moving from tab 1 to tab 0
// enables the new tab before the old one is disabled; tab code must not count on the other order.
void FriendUI::Tab(int index) {
    if (index < 0 || index >= static_cast<int>(friendUIGroups.size())) return;
    if (auto* tab = friendUIGroups[static_cast<size_t>(index)].tab.get(); tab && tab->activeInHierarchy()) return;
    for (size_t i = 0; i < friendUIGroups.size(); ++i) {
        const bool on = static_cast<int>(i) == index;
        if (auto* tab = friendUIGroups[i].tab.get()) tab->SetActive(on);
        if (auto* btn = friendUIGroups[i].btnActive.get()) btn->SetActive(on);
    }
}

void FriendUI::ShowLoading(bool show) {
    if (auto* l = globalLoadingIndicator.get()) l->SetActive(show);
}

// Passing true takes in inactive children, which matters because the template leaves its tabs
// switched off.
void FriendUI::Initialize() {
    for (ITabFriend* tab : gameObject().GetComponentsInChildren<ITabFriend>(true)) tab->SpawnItems();
}

void FriendUI::UpdateFriendIconNotification() {
    if (auto* icon = engine::Runtime::Current().FindObjectOfType<FriendIcon>()) icon->UpdateFriendButtonIndicator();
}

// ---- the player tabs ----------------------------------------------------------------------------

void TabPlayers::OnEnable() {
    // The order matters: InitializeScrollView() must have found the list before LoadData() can
    // fill it. The load on each switch-on also catches up with changes made while the tab was off
    // and unsubscribed.
    if (auto* l = textTitile.get()) l->SetText(frame::GameUtils::GetTranslateText(TitleKey()));
    InitializeScrollView();
    if (auto* f = FollowController::Registered()) {
        engine::Ref<TabPlayers> self(this);
        updated_ = f->OnFollowDataUpdated.Subscribe([self] {
            if (auto* t = self.get()) t->OnFollowDataUpdated();
        });
        failed_ = f->OnVisitFailed.Subscribe([self](const std::string& e) {
            if (auto* t = self.get()) t->OnVisitFailed(e);
        });
    }
    LoadData();
    AfterEnable();
}

void TabPlayers::OnDisable() {
    if (auto* f = FollowController::Registered()) {
        if (updated_) f->OnFollowDataUpdated.Unsubscribe(*updated_);
        if (failed_) f->OnVisitFailed.Unsubscribe(*failed_);
    }
    // The tokens are cleared even when no manager is registered, so a later switch-off can't use
    // an old one.
    updated_.reset();
    failed_.reset();
}

void TabPlayers::InitializeScrollView() {
    // Searches only when the list isn't assigned yet; the callbacks below are set again on each
    // switch-on.
    if (!friendScrollView) friendScrollView = engine::Ref<FriendScrollView>(gameObject().GetComponentInChildren<FriendScrollView>(true));
    auto* list = friendScrollView.get();
    if (!list) return;
    engine::Ref<TabPlayers> self(this);
    list->OnUserItemClick = [self](const ProfilePtr& p) {
        if (auto* t = self.get()) t->OnFriendItemClick(p);
    };
    list->OnFollowStateChanged = [self](const std::string& id, bool following) {
        if (auto* t = self.get()) t->OnFollowStateChanged(id, following);
    };
}

void TabPlayers::LoadData() {
    if (auto* list = friendScrollView.get()) list->UpdateData(Profiles());
}

// A follow reloads the whole list, as only an id arrives here and a row needs a profile. An
// unfollow just takes the one row out.
void TabPlayers::OnFollowStateChanged(const std::string& userId, bool isFollowing) {
    if (isFollowing) return LoadData();
    if (auto* list = friendScrollView.get()) list->RemoveItem(userId);
}

void TabPlayers::RefreshItems() {
    if (auto* list = friendScrollView.get()) list->RefreshAllItems();
}

void TabPlayers::UpdateUserItem(const std::string& userId) {
    if (auto* list = friendScrollView.get()) list->UpdateItem(userId);
}

// Does nothing for a player already listed. The new row holds its own copy of the looked-up
// profile, not the follow manager's object, until the next LoadData() replaces the entries.
void TabPlayers::AddNewUser(const std::string& userId) {
    auto* list = friendScrollView.get();
    if (!list || list->GetItem(userId)) return;
    engine::Ref<FriendScrollView> view(list);
    // Taken as a string now, so the error callback needs nothing from the tab, which may be gone
    // when the answer arrives.
    const std::string who = LogName();
    PlayerLookup::GetUserById(
        userId,
        [view](const ui::UserProfileData& found) {
            if (auto* v = view.get()) v->AddItem(std::make_shared<ui::UserProfileData>(found));
        },
        [who, userId](const std::string& error) {
            engine::Log::Error(who, who + ": Failed to get user profile for " + userId + ": " + error);
        });
}

void TabPlayers::OnFriendItemClick(const ProfilePtr& profile) {
    auto* f = FollowController::Registered();
    if (!profile || !f) return;
    engine::Ref<TabPlayers> self(this);
    VisitorMode::EnterVisitorMode(*f, profile->userId, profile->username);
    // The tab is reached through the Ref again, so nothing here relies on it outliving the call
    // above. The loading cover goes off again in OnVisitFailed() if the visit fails.
    if (auto* t = self.get())
        if (auto* window = t->gameObject().GetComponentInParent<FriendUI>(true)) window->ShowLoading(true);
}

void TabPlayers::OnVisitFailed(const std::string&) {
    if (auto* window = gameObject().GetComponentInParent<FriendUI>(true)) window->ShowLoading(false);
}

// With no manager registered the result is empty, and LoadData() then empties the list.
std::vector<ProfilePtr> TabFollowing::Profiles() const {
    auto* f = FollowController::Registered();
    return f ? f->GetFollowingUserProfiles() : std::vector<ProfilePtr>{};
}

std::vector<ProfilePtr> TabFollower::Profiles() const {
    auto* f = FollowController::Registered();
    return f ? f->GetFollowerUserProfiles() : std::vector<ProfilePtr>{};
}

// Following 12 players with a limit of 50 reads "12/50".
void TabFollowing::UpdateFollowingCountDisplay() {
    auto* label = followingCountText.get();
    auto* f = FollowController::Registered();
    if (label && f) label->SetText(std::to_string(f->CurrentFollowingCount()) + "/" + std::to_string(f->FollowingLimit()));
}

void TabFollowing::SetEditMode(bool editMode) {
    isEditMode = editMode;
    if (auto* list = friendScrollView.get()) list->SetEditMode(editMode);
}

// ---- the social tab -----------------------------------------------------------------------------

void TabInviteFriend::OnEnable() {
    // A search popup left open is put away whenever this tab is switched on.
    if (auto* search = searchPopup.get()) search->gameObject().SetActive(false);
    if (auto* label = accountId.get())
        label->SetText(SignedIn() ? data::DataWrapperInfo::GetOriginalUserAccountId()
                                  : frame::GameUtils::GetTranslateText("log_in_to_get_ID"));
    if (auto* l = textTitile.get()) l->SetText(frame::GameUtils::GetTranslateText("social"));
}

void TabInviteFriend::OnClickAddFriend() {
    if (!SignedIn()) return friends::Toast("please_login_to_interact");
    if (auto* search = searchPopup.get()) search->Show();
}

void TabInviteFriend::OnClickCopyAccountId() {
    const std::string id = SignedIn() ? data::DataWrapperInfo::GetOriginalUserAccountId() : std::string();
    // Covers both a signed-out player and an account without an id; the clipboard is left
    // untouched in either case.
    if (id.empty()) return friends::Toast("log_in_to_get_ID");
    engine::LinkOpener::Get().SetClipboard(id);
    friends::Toast("account_id_copied");
}

}  // namespace isle::social
