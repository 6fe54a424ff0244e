// The HUD during a visit to another player's island: the visited name, like, follow and unfollow with
// their toasts, the random-visit button and the way home. The buttons follow the visited profile once the
// follow manager has it, and grey out for a player without the social features.
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "frame/game_utils.h"
#include "ui/hud/hud_seams.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/notify.h"

namespace isle::ui {
namespace {
constexpr const char* CLS = "UIPlay";
using frame::GameUtils;

bool Visiting() { return data::FollowControllerHook::IsVisitorMode(); }

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// Does nothing for a missing object or one without an Image, so callers need not check which of
// the buttons exist.
void SetMaterial(const engine::Ref<engine::GameObject>& go, const std::string& material) {
    if (!go) return;
    if (auto* img = go->GetComponent<engine::Image>()) img->materialKey = material;
}

// Gives nothing when the link is unset or when it has no profile yet. The two cases look the same
// to the callers, which then wait and retry.
std::optional<UserProfileData> Profile() {
    auto& f = FollowLinks::Get().GetVisitedFriendProfile;
    return f ? f() : std::nullopt;
}
}  // namespace

// Turns the HUD into its visiting form. The own-island controls are gathered in
// visitorModeDisabledUI and hidden, then the social ones are shown.
void UIPlay::SetVisitorLayout() {
    for (auto* go : {&btnMap, &buildIcon, &bombIcon, &eventPassIcon, &bag, &btnAds, &expIcon, &friendIcon,
                     &followButton, &unfollowButton})
        if (*go) visitorModeDisabledUI.push_back(*go);
    // The sliders are components, so their objects are added separately from the list above.
    if (sliderExp) visitorModeDisabledUI.emplace_back(&sliderExp->gameObject());
    if (sliderEnergy) visitorModeDisabledUI.emplace_back(&sliderEnergy->gameObject());
    for (auto& go : visitorModeDisabledUI) SetActive(go, false);
    for (auto* go : {&likeIcon, &whaleButton, &socialButton, &friendInfo}) SetActive(*go, true);
    auto& f = FollowLinks::Get();
    if (textNameFriend && f.GetDisplayName) textNameFriend->SetText(f.GetDisplayName());
    // Has to come after the hiding loop, whose list contains both follow buttons. Follow is the
    // state shown until the profile says otherwise.
    SetActive(followButton, true);
    SetActive(unfollowButton, false);
    StartCoroutine(AfterFrames(1, [this] {
        UpdateLikeUI();
        UpdateFollowUI();
    }));
}

// The common entry check of the like, follow and unfollow clicks. The pair is user id and name.
// Outside a visit it gives nothing silently, during a visit without an id it also logs a warning.
std::optional<std::pair<std::string, std::string>> UIPlay::VisitedUser() {
    if (!Visiting()) return std::nullopt;
    auto& f = FollowLinks::Get().GetVisitedUserInfo;
    auto info = f ? f() : std::pair<std::string, std::string>{};
    if (info.first.empty()) {
        engine::Log::Warn(CLS, "UIPlay: No visited user info available");
        return std::nullopt;
    }
    return info;
}

void UIPlay::OnClickLikeButton() {
    auto user = VisitedUser();
    if (!user) return;
    auto& f = FollowLinks::Get();
    // Asked before the call, so a second tap on a liked farm gives a toast and does not count
    // another like. Without the IsLikingFarm link the like goes ahead.
    if (f.IsLikingFarm && f.IsLikingFarm(user->first)) {
        Notify::ShowText(GameUtils::GetTranslateText("already_liked_farm"));
        return;
    }
    if (!f.LikeFarm) return;
    // The answer may come after the HUD has been destroyed. The reference then reads as null, and
    // the lambda skips the HUD part.
    engine::Ref<UIPlay> self(this);
    f.LikeFarm(
        user->first,
        [self](const std::string&) {
            // The player's like count and the toast below do not need the HUD, so they run even
            // when it is gone.
            if (auto& up = FollowLinks::Get().UpdateCurrentUserLikes) up(1);
            // The icon is refreshed two frames later. The HUD is tested a second time inside,
            // since it can go away during the wait.
            if (self) self->StartCoroutine(self->AfterFrames(2, [self] {
                if (self) self->UpdateLikeUI();
            }));
            Notify::ShowText(GameUtils::GetTranslateText("liked_farm_success"));
        },
        [](const std::string& key) { Notify::ShowText(GameUtils::GetTranslateText(key)); });
}

void UIPlay::OnClickFollowButton() {
    auto user = VisitedUser();
    if (!user) return;
    auto& f = FollowLinks::Get();
    if (f.IsFollowingUser && f.IsFollowingUser(user->first)) {
        Notify::ShowText(GameUtils::GetTranslateText("already_following_user"));
        return;
    }
    if (!f.FollowUser) return;
    engine::Ref<UIPlay> self(this);
    // Copied, because user is a local that no longer exists when a later answer needs the name for
    // its toast.
    std::string name = user->second;
    f.FollowUser(
        user->first,
        [self, name](const std::string& message) {
            engine::Log::Info(CLS, "Follow user success: " + message);
            if (self) self->StartCoroutine(self->AfterFrames(2, [self] {
                if (self) self->UpdateFollowUI();
            }));
            Notify::ShowText(GameUtils::GetTranslateText("followed_user_success") + ": " + name + "!");
        },
        [](const std::string& key) {
            engine::Log::Error(CLS, "Follow user failed: " + key);
            // One error code is mapped to its translation key. Other codes are passed to the
            // translation as they came.
            Notify::ShowText(GameUtils::GetTranslateText(key == "FOLLOWING_LIMIT_REACHED" ? "following_limit_reached" : key));
        });
}

void UIPlay::OnClickUnfollowButton() {
    auto user = VisitedUser();
    if (!user) return;
    auto& f = FollowLinks::Get();
    // A missing IsFollowingUser link counts as not following and refuses the action, while in the
    // follow handler a missing link lets the action go on.
    if (!f.IsFollowingUser || !f.IsFollowingUser(user->first)) {
        Notify::ShowText(GameUtils::GetTranslateText("not_following_user"));
        return;
    }
    if (!f.UnfollowUser) return;
    engine::Ref<UIPlay> self(this);
    std::string name = user->second;
    f.UnfollowUser(
        user->first,
        [self, name](const std::string& message) {
            engine::Log::Info(CLS, "Unfollow user success: " + message);
            // Refreshed at once, unlike after a follow, which waits two frames.
            if (self) self->UpdateFollowUI();
            Notify::ShowText(GameUtils::GetTranslateText("unfollowed_user_success") + ": " + name + "!");
        },
        [](const std::string& key) {
            engine::Log::Error(CLS, "Unfollow user failed: " + key);
            Notify::ShowText(GameUtils::GetTranslateText("error") + ": " + key);
        });
}

void UIPlay::OnClickWhaleButton() {
    if (!Visiting()) return;
    if (auto& f = PanelLinks::Get().VisitRandomFriendUIShow) f();
}

// Tells whether the loaded profile belongs to the island being visited. With u_42 visited and the
// profile of u_7 still loaded it returns false and starts a retry. The caller must then stop,
// because the retry calls the same update again.
bool UIPlay::ProfileReady(bool follow) {
    const char* op = follow ? "UpdateFollowUI" : "UpdateLikeUI";
    auto profile = Profile();
    auto& info = FollowLinks::Get().GetVisitedUserInfo;
    std::string id = info ? info().first : std::string();
    if (!profile || profile->userId.empty()) {
        engine::Log::Warn(CLS, std::string("UIPlay: ") + op +
                                   " - visitedFriendProfile is null or userId is empty. Retrying after delay...");
    } else if (id.empty() || id != profile->userId) {
        engine::Log::Warn(CLS, std::string("UIPlay: ") + op + " - userId mismatch. Current: " + id +
                                   ", Profile: " + profile->userId + ". Retrying after delay...");
    } else {
        return true;
    }
    // The retry waits at least one frame before it updates, so this circle of update, check and
    // retry does not recurse within a frame. It ends when the profile matches, the visit is over
    // or the hook is no longer registered.
    StartCoroutine(RetryUpdate(follow));
    return false;
}

void UIPlay::UpdateLikeUI() {
    if (!Visiting() || !ProfileReady(false)) return;
    // Read again without a null check: ProfileReady has just found a profile with a matching id in
    // this same call.
    auto profile = Profile();
    SetMaterial(likeIcon, profile->hasUnlockedSocial ? std::string() : grayMaterial);
    auto& f = FollowLinks::Get();
    SetActive(likeIcon, !(f.IsLikingFarm && f.IsLikingFarm(profile->userId)));
}

void UIPlay::UpdateFollowUI() {
    if (!Visiting() || !ProfileReady(true)) return;
    auto profile = Profile();
    auto& f = FollowLinks::Get();
    // The default friend can be neither followed nor unfollowed, so both buttons go before any
    // following state is asked.
    if (!f.defaultFriendAccountId.empty() && profile->userId == f.defaultFriendAccountId) {
        SetActive(followButton, false);
        SetActive(unfollowButton, false);
        return;
    }
    std::string material = profile->hasUnlockedSocial ? std::string() : grayMaterial;
    SetMaterial(followButton, material);
    SetMaterial(unfollowButton, material);
    // Exactly one of the two buttons is shown from here on. Both got their material above, so a
    // later switch between them keeps the right look.
    bool following = f.IsFollowingUser && f.IsFollowingUser(profile->userId);
    SetActive(followButton, !following);
    SetActive(unfollowButton, following);
}

// Waits frame by frame for the profile of the user who was being visited when the retry began,
// then runs the update that asked for it.
engine::Task UIPlay::RetryUpdate(bool follow) {
    if (!data::FollowControllerHook::IsRegistered()) co_return;
    auto& info = FollowLinks::Get().GetVisitedUserInfo;
    std::string target = info ? info().first : std::string();
    for (int frames = 1;; ++frames) {
        co_await engine::NextFrame{};
        auto profile = Profile();
        bool ready = profile && !profile->userId.empty() && profile->userId == target;
        if (ready)
            engine::Log::Info(CLS, std::string("UIPlay: ") + (follow ? "RetryUpdateFollowUI" : "RetryUpdateLikeUI") +
                                       " - visitedFriendProfile ready after " + std::to_string(frames) + " frames");
        // Leaves the loop on success and also after LIKE_RETRY_FRAMES frames. In the second case
        // the update below finds the profile not ready and starts the next round, which reads the
        // visited id afresh.
        if (ready || frames >= LIKE_RETRY_FRAMES) break;
    }
    if (follow)
        UpdateFollowUI();
    else
        UpdateLikeUI();
}

// The id in the message is not used. The coroutine reads the visited user from the follow links.
void UIPlay::OnVisitUserChanged(const std::string&) {
    if (!Visiting()) return;
    StartCoroutine(UpdateAfterVisitFriend());
}

// Waits like RetryUpdate, but for at most VISIT_CHANGE_FRAMES frames, and then refreshes like,
// follow and the name together. If the profile is still late, the two updates start their own
// retries.
engine::Task UIPlay::UpdateAfterVisitFriend() {
    if (!data::FollowControllerHook::IsRegistered()) co_return;
    auto& info = FollowLinks::Get().GetVisitedUserInfo;
    std::string target = info ? info().first : std::string();
    for (int frames = 1; frames <= VISIT_CHANGE_FRAMES; ++frames) {
        co_await engine::NextFrame{};
        auto profile = Profile();
        if (profile && !profile->userId.empty() && profile->userId == target) {
            engine::Log::Info(CLS, "UIPlay: UpdateUIAfterVisitFriend - visitedFriendProfile ready after " +
                                       std::to_string(frames) + " frames");
            break;
        }
    }
    // The buttons may still show the state of the previous island, for instance both hidden after
    // the default friend. They go back to the default first, unless the visit ended during the
    // wait.
    if (Visiting()) {
        SetActive(followButton, true);
        SetActive(unfollowButton, false);
    }
    UpdateLikeUI();
    UpdateFollowUI();
    auto& f = FollowLinks::Get();
    if (textNameFriend && f.GetDisplayName) textNameFriend->SetText(f.GetDisplayName());
}

}  // namespace isle::ui
