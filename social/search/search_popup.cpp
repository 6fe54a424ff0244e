/*
 * Drives a popup that looks up a player by a typed id and lets the user follow, unfollow or visit
 * the one found. A search trims the text, asks the lookup and keeps the profile it gets as the
 * current one, on which the follow, unfollow and visit handlers then act. Requests lock the
 * controls until an answer or a failure unlocks them, and callbacks test that the popup still
 * exists before touching it. The popup stands in for the friends window: Show hides that window
 * and Close brings it back.
 */
#include "social/search/search_popup.h"

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "engine/tween.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "social/follow_controller.h"
#include "social/follow_rules.h"
#include "social/friends/friend_ui.h"
#include "social/friends/friends_common.h"
#include "social/player_lookup.h"
#include "social/visitor_mode.h"
#include "ui/settings/avatar_panel.h"
#include "ui/settings/panel_motion.h"

namespace isle::social {

namespace {
constexpr const char* CLS = "SearchPopup";
std::string Trimmed(const std::string& s) {
    // The character is taken as unsigned because isspace is undefined for negative values, which
    // bytes outside ASCII can have as plain char.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto b = std::find_if_not(s.begin(), s.end(), space);
    // The base of the reverse iterator lies one past the last character that is not a space, so "
    // ab12 " gives "ab12". For text of spaces only, b is the end and e the beginning, and the
    // result is empty.
    auto e = std::find_if_not(s.rbegin(), s.rend(), space).base();
    return b < e ? std::string(b, e) : std::string();
}
void ShowButton(const engine::Ref<engine::Button>& b, bool on) {
    if (auto* p = b.get()) p->gameObject().SetActive(on);
}
std::string Tr(const std::string& key) { return frame::GameUtils::GetTranslateText(key); }
}  // namespace

// Call once per popup, since each call adds a further set of listeners. The tokens are kept with
// their buttons so that OnDestroy can remove exactly these listeners.
void SearchPopup::SetupButtons() {
    engine::Ref<SearchPopup> self(this);
    auto bind = [&](const engine::Ref<engine::Button>& b, void (SearchPopup::*fn)()) {
        if (auto* btn = b.get())
            bound_.emplace_back(b, btn->onClick.AddListener([self, fn] {
                if (auto* p = self.get()) (p->*fn)();
            }));
    };
    bind(searchButton, &SearchPopup::OnSearchButtonClick);
    bind(followButton, &SearchPopup::OnFollowButtonClick);
    bind(unfollowButton, &SearchPopup::OnUnfollowButtonClick);
    bind(visitButton, &SearchPopup::OnVisitButtonClick);
    // Shares the handler of the visit button, which answers a press for the player already being
    // visited with a message.
    bind(visitingButton, &SearchPopup::OnVisitButtonClick);
    if (auto* field = searchInputField.get())
        submitted_ = field->onSubmit.AddListener([self](const std::string& v) {
            if (auto* p = self.get()) p->OnSearchInputSubmit(v);
        });
}

void SearchPopup::OnDestroy() {
    StopListening();
    for (auto& [button, token] : bound_)
        if (auto* b = button.get()) b->onClick.RemoveListener(token);
    bound_.clear();
    if (auto* field = searchInputField.get(); field && submitted_) field->onSubmit.RemoveListener(*submitted_);
}

// May be called at any time and repeatedly: the token is cleared even when the controller is gone,
// so a second call finds nothing to remove.
void SearchPopup::StopListening() {
    if (auto* f = FollowController::Registered(); f && visitFailed_) f->OnVisitFailed.Unsubscribe(*visitFailed_);
    visitFailed_.reset();
}

void SearchPopup::SetBodySize(engine::Vec2 size) {
    if (auto* p = popup.get())
        if (auto* rect = p->GetComponent<engine::RectTransform>()) rect->SetSize(size);
}

void SearchPopup::Show() {
    if (auto* window = gameObject().GetComponentInParent<FriendUI>(true)) window->Hide();
    if (auto* body = popup.get()) {
        // Stops a closing animation that may still be shrinking the same body, so that it does not
        // compete with the growth started below.
        engine::TweenManager::Current().Kill(body);
        body->transform().localScale = {0.6f, 0.6f, 1};
        gameObject().SetActive(true);
        engine::Tweens::Scale(*body, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    } else {
        gameObject().SetActive(true);
    }
    // The card of an earlier search stays hidden until a new result fills it.
    if (auto* card = infoFriend.get()) card->SetActive(false);
    ui::PlayAppear(appearClip);
    // Drops an earlier subscription first. Showing twice without closing would otherwise lose its
    // token and leave two callbacks active.
    StopListening();
    if (auto* f = FollowController::Registered()) {
        engine::Ref<SearchPopup> self(this);
        visitFailed_ = f->OnVisitFailed.Subscribe([self](const std::string& e) {
            if (auto* p = self.get()) p->OnVisitFailed(e);
        });
    }
}

void SearchPopup::SearchUser() {
    const std::string searchText = searchInputField ? Trimmed(searchInputField->text()) : std::string();
    if (searchText.empty()) return ShowMessage(Tr("please_enter_user_id"));
    // The length is counted in bytes after trimming, so " ab " is refused and "abc" goes on to the
    // lookup.
    if (searchText.size() <= 2) return ShowMessage(Tr("user_id_too_short"));
    SetLoadingState(true);
    engine::Ref<SearchPopup> self(this);
    PlayerLookup::GetUserById(
        searchText,
        [self](const ui::UserProfileData& found) {
            auto* p = self.get();
            if (!p) return;
            p->SetBodySize(RESULT_SIZE);
            // The profile is copied because the reference belongs to the callback. The popup, the
            // controller's cache call and the later follow callbacks are all handed this one
            // shared copy.
            auto profile = std::make_shared<ui::UserProfileData>(found);
            p->currentSearchedUser = profile;
            const std::string social = profile->hasUnlockedSocial ? "True" : "False";
            engine::Log::Info(CLS, "SearchPopup: GetUserById success - userId: " + profile->userId +
                                       ", hasUnlockedSocial: " + social);
            if (auto* f = FollowController::Registered()) {
                f->CacheUserProfileInGeneralCache(profile);
                engine::Log::Info(CLS, "SearchPopup: User profile cached - userId: " + profile->userId +
                                           ", hasUnlockedSocial: " + social);
            }
            p->DisplaySearchResult(profile);
            p->SetLoadingState(false);
        },
        [self, searchText](const std::string&) {
            auto* p = self.get();
            if (!p) return;
            p->SetBodySize(EMPTY_SIZE);
            // The message uses the captured text, so it names the id that was asked for whatever
            // the field holds by now.
            p->ShowMessage(Tr("cant_find_user") + ": " + searchText);
            p->SetLoadingState(false);
        });
}

void SearchPopup::DisplaySearchResult(const SearchedProfile& userProfile) {
    if (!userProfile) return;
    if (auto* img = avatarImage.get()) ui::AvatarIcon::Load(*img, ui::AvatarIcon::KeyOf(userProfile->avatarId));
    if (auto* l = textName.get()) l->SetText(friends::NameOrPlayer(userProfile->username, userProfile->userId));
    if (auto* l = textLevel.get()) l->SetText(std::to_string(userProfile->level));
    if (auto* card = infoFriend.get()) card->SetActive(true);
    // Emptied for the next id. The handlers do not need the text, as they work from
    // currentSearchedUser.
    if (auto* field = searchInputField.get()) field->SetText("");
    CheckFollowStatus(userProfile);
}

void SearchPopup::CheckFollowStatus(const SearchedProfile& userProfile) {
    auto* f = FollowController::Registered();
    if (!userProfile || !f) return;
    isFollowing = f->IsFollowingUser(userProfile->userId);
    UpdateFollowButtons(userProfile);
}

void SearchPopup::UpdateFollowButtons(const SearchedProfile& userProfile) {
    if (!userProfile) return;
    // While a controller is registered its answer replaces isFollowing, including the value the
    // success callbacks have just set. Their value counts only when there is no controller to ask.
    if (auto* f = FollowController::Registered()) isFollowing = f->IsFollowingUser(userProfile->userId);
    UpdateButtonVisibility(userProfile);
}

void SearchPopup::UpdateButtonVisibility(const SearchedProfile& userProfile) {
    if (!userProfile) return;
    // The default friend can be neither followed nor unfollowed, so both buttons stay hidden for
    // that id and only the visit choice remains.
    const bool d = userProfile->userId == frame::Constants::SpecialID::FRIEND_ID;
    const bool s = userProfile->hasUnlockedSocial;
    auto* f = FollowController::Registered();
    const bool v = f && friends::IsVisiting(*f, userProfile->userId);
    ShowButton(followButton, !isFollowing && !d);
    // A player who has not unlocked social gets a gray follow button that can still be pressed, so
    // that OnFollowButtonClick can explain why it is refused.
    if (auto* b = followButton.get(); b && !isFollowing && !d)
        if (auto* img = b->gameObject().GetComponent<engine::Image>()) img->materialKey = s ? std::string() : grayMaterial;
    ShowButton(unfollowButton, isFollowing && !d);
    // Exactly one of these two shows. Without a controller nobody counts as visited, and the plain
    // visit button is used.
    ShowButton(visitingButton, v);
    ShowButton(visitButton, !v);
}

void SearchPopup::OnFollowButtonClick() {
    // Holds its own share of the profile, so the request and the success message name the player
    // who was pressed even if the search is cleared or replaced before the answer.
    const SearchedProfile user = currentSearchedUser;
    if (!user) return;
    if (!user->hasUnlockedSocial) return ShowMessage(Tr("user_has_not_unlocked_social"));
    auto* f = FollowController::Registered();
    if (!f) return;
    SetLoadingState(true);
    engine::Ref<SearchPopup> self(this);
    FollowRules::FollowUser(
        *f, user->userId,
        [self, user](const std::string&) {
            auto* p = self.get();
            if (!p) return;
            p->isFollowing = true;
            // Refreshes for whichever player is current now. After a close that is null, and the
            // call returns without showing any button.
            p->UpdateFollowButtons(p->currentSearchedUser);
            p->SetLoadingState(false);
            p->ShowMessage(Tr("followed_user_success") + " " + user->username + "!");
        },
        [self](const std::string& error) {
            auto* p = self.get();
            if (!p) return;
            p->SetLoadingState(false);
            p->ShowMessage(friends::FollowFailure("follow_failed", error));
        });
}

void SearchPopup::OnUnfollowButtonClick() {
    const SearchedProfile user = currentSearchedUser;
    if (!user) return;
    // Backs up the hidden button, so the default friend is refused here whatever the buttons show.
    if (user->userId == frame::Constants::SpecialID::FRIEND_ID) return ShowMessage(Tr("cant_unfollow_default_friend"));
    auto* f = FollowController::Registered();
    if (!f) return;
    SetLoadingState(true);
    engine::Ref<SearchPopup> self(this);
    FollowRules::UnfollowUser(
        *f, user->userId,
        [self, user](const std::string&) {
            auto* p = self.get();
            if (!p) return;
            p->isFollowing = false;
            p->UpdateFollowButtons(p->currentSearchedUser);
            p->SetLoadingState(false);
            p->ShowMessage(Tr("unfollowed_user_success") + " " + user->username);
        },
        [self](const std::string& error) {
            auto* p = self.get();
            if (!p) return;
            // On failure isFollowing is left alone and the buttons keep showing the state from
            // before the press.
            p->SetLoadingState(false);
            p->ShowMessage(Tr("unfollow_failed") + ": " + error);
        });
}

void SearchPopup::OnVisitButtonClick() {
    const SearchedProfile user = currentSearchedUser;
    if (!user) return;
    auto* f = FollowController::Registered();
    if (!f) return;
    // Refused before the controls are locked, because no visit starts and nothing would follow to
    // unlock them.
    if (friends::IsVisiting(*f, user->userId)) return ShowMessage(Tr("already_visiting_this_friend"));
    // Locked before the visit begins, so that a failure reported during the call still ends with
    // the controls unlocked by OnVisitFailed.
    SetLoadingState(true);
    VisitorMode::EnterVisitorMode(*f, user->userId, user->username);
}

void SearchPopup::OnVisitFailed(const std::string&) { SetLoadingState(false); }

void SearchPopup::SetLoadingState(bool loading) {
    // Changes only whether the buttons react. Which of them are visible is decided in
    // UpdateButtonVisibility and ClearSearch.
    for (auto* b : {&searchButton, &followButton, &unfollowButton, &visitButton})
        if (auto* btn = b->get()) btn->SetInteractable(!loading);
    if (auto* field = searchInputField.get()) field->SetInteractable(!loading);
    if (auto* l = loadingIndicator.get()) l->SetActive(loading);
}

void SearchPopup::ShowMessage(const std::string& message) { friends::ToastText(message); }

void SearchPopup::ClearSearch() {
    if (auto* field = searchInputField.get()) field->SetText("");
    // With no current profile the follow, unfollow and visit handlers return at once, so they
    // cannot act on the previous result.
    currentSearchedUser.reset();
    isFollowing = false;
    SetBodySize(EMPTY_SIZE);
    for (auto* b : {&followButton, &visitButton, &unfollowButton}) ShowButton(*b, false);
    if (auto* card = infoFriend.get()) card->SetActive(false);
}

void SearchPopup::Close() {
    StopListening();
    ClearSearch();
    auto* body = popup.get();
    engine::Ref<engine::GameObject> self(&gameObject());
    // Used for both the immediate and the animated close. It holds the object by ref, as the popup
    // may be destroyed during the animation, and brings the friends window back only once the
    // popup is inactive.
    auto done = [self] {
        auto* go = self.get();
        if (!go) return;
        go->SetActive(false);
        if (auto* window = go->GetComponentInParent<FriendUI>(true)) window->ShowPopup();
    };
    if (!body) return done();
    engine::TweenManager::Current().Kill(body);
    // Shrinks to 0.4 of full size, not to nothing; switching the object off at the end is what
    // makes it disappear.
    engine::Tweens::Scale(*body, engine::Vec3{0.4f, 0.4f, 1}, 0.4f).SetEase(engine::Ease::InBack).OnComplete(done);
}

}  // namespace isle::social
