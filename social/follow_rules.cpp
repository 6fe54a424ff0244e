// The follow, unfollow and like checks in their fixed order.
#include "social/follow_rules.h"

#include <algorithm>
#include <stdexcept>

#include "data/save/data_controller.h"
#include "engine/bounded_json.h"
#include "engine/log.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "social/follow_cloud.h"

namespace isle::social {
namespace {

// Decides whether a follow, unfollow or like may go to the cloud, and answers questions about
// relations and likes from the controller's caches. Each action runs its checks in order, hands
// the first refusal to the fail callback and returns; only when none refuses does it call
// FollowCloud. The success handlers then fetch the registered controller anew, bring its records
// up to date or ask for a write, and pass the text on to the caller. The caches, the like records
// and the visitor state all live in FollowController; this code keeps none of its own.
constexpr const char* CLS = "FollowController";

bool IsFriend(const std::string& id) { return id == frame::Constants::SpecialID::FRIEND_ID; }

template <class F, class... A>
void Call(const F& f, A&&... args) {
    // An empty std::function throws when called, so callers may leave out either callback. The
    // void result lets the checks report and leave in one return statement.
    if (f) f(std::forward<A>(args)...);
}

bool InCache(const std::vector<ProfilePtr>& cache, const std::string& id) {
    // Cache entries may be null and are skipped.
    return std::any_of(cache.begin(), cache.end(), [&](const ProfilePtr& p) { return p && p->userId == id; });
}

// Returns a pointer into the vector itself, valid only until the cache is changed; null when the
// id is not there.
const ProfilePtr* FirstIn(const std::vector<ProfilePtr>& cache, const std::string& id) {
    for (const auto& p : cache)
        if (p && p->userId == id) return &p;
    return nullptr;
}

// This refusal is already translated, whereas the other refusals made here are bare keys.
std::string PleaseLogIn() { return frame::GameUtils::GetTranslateText("please_login_to_interact"); }

}  // namespace

std::string FollowRules::CheckCurrentUserSocialUnlock(const FollowController& f) {
    auto* dc = data::DataController::Self();
    // Without a data controller nothing proves the unlock, so the player counts as locked.
    if (!dc) return "your_need_unlock_social_first";
    bool unlocked = false;
    // During a visit the save in memory is the friend's; the player's own waits in the backup.
    if (f.isVisitorMode && !dc->gameDataBackUp.empty()) {
        try {
            const auto own = engine::ParseBoundedJson<nlohmann::json>(dc->gameDataBackUp);
            // find is used only on an object; a backup holding an array or a plain value ends up
            // as locked.
            const auto flag = own.is_object() ? own.find("hasUnlockedSocial") : own.end();
            // The type is tested before get<bool>, which would throw on anything else. A flag
            // stored as the text "true" therefore counts as locked.
            unlocked = own.is_object() && flag != own.end() && flag->is_boolean() && flag->get<bool>();
        } catch (const std::exception& e) {
            engine::Log::Warn(CLS, std::string("FollowController: CheckCurrentUserSocialUnlock - failed to parse backup data: ") +
                                       e.what());
            unlocked = false;
        }
    } else {
        // Also taken during a visit when the backup is empty; the save in memory then decides.
        auto save = dc->CurrentGameData();
        unlocked = save && save->hasUnlockedSocial;
    }
    if (unlocked) return {};
    // The wording follows the mode, not the source: during a visit the player's own lock is
    // reported with the same key that FollowUser uses for a locked target.
    return f.isVisitorMode ? "user_has_not_unlocked_social" : "your_need_unlock_social_first";
}

bool FollowRules::HasUserUnlockedSocial(const FollowController& f, const std::string& targetUserId) {
    if (IsFriend(targetUserId)) return true;
    // The first source that knows the player decides, even with a no: a locked entry in the
    // general cache hides an unlocked one among the followed users. The visited profile comes
    // first of all.
    if (f.isVisitorMode && targetUserId == f.visitedUserId && f.visitedFriendProfile)
        return f.visitedFriendProfile->hasUnlockedSocial;
    if (auto it = f.generalUserCache.find(targetUserId); it != f.generalUserCache.end() && it->second)
        return it->second->hasUnlockedSocial;
    if (auto* p = FirstIn(f.cachedFollowingUsers, targetUserId)) return (*p)->hasUnlockedSocial;
    if (auto* p = FirstIn(f.cachedFollowerUsers, targetUserId)) return (*p)->hasUnlockedSocial;
    engine::Log::Warn(CLS, "FollowController: HasUserUnlockedSocial - user NOT found in any cache for userId: " +
                               targetUserId + ", returning false");
    return false;
}

void FollowRules::FollowUser(FollowController& f, const std::string& target, Text successCallback, Text failCallback) {
    const auto me = FollowCloud::SignedInUserId();
    if (!me) return Call(failCallback, PleaseLogIn());
    // An empty text means unlocked; any other text is the key to report.
    if (auto locked = CheckCurrentUserSocialUnlock(f); !locked.empty()) return Call(failCallback, locked);
    if (target.empty()) return Call(failCallback, std::string("invalid_target_user_id"));
    if (target == *me) return Call(failCallback, std::string("cannot_follow_yourself"));
    // Has to be refused by name here, because HasUserUnlockedSocial says yes for the default
    // friend.
    if (IsFriend(target)) return Call(failCallback, std::string("cannot_follow_default_friend"));
    if (!HasUserUnlockedSocial(f, target)) return Call(failCallback, std::string("user_has_not_unlocked_social"));
    try {
        // Asked before the limit, so a player with a full list who picks someone already followed
        // hears that, and not that the list is full.
        if (InCache(f.cachedFollowingUsers, target)) return Call(failCallback, std::string("already_following_user"));
        if (f.CurrentFollowingCount() >= FollowController::FOLLOWING_LIMIT)
            return Call(failCallback, std::string("following_limit_reached"));
        FollowCloud::Get().FollowUser(
            target,
            [target, successCallback](const std::string& text) {
                // The handler holds its own copies of the target and the callback and no reference
                // to f, so it does not depend on f still being there when the answer comes. With
                // no controller registered the update is skipped, yet the caller still hears of
                // the success.
                if (auto* follow = FollowController::Registered()) {
                    // The cache takes in the new target before the write is asked for.
                    follow->UpdateCacheAfterFollow(target, true);
                    follow->WriteFollowDataToCloudWhenNeeded();
                }
                engine::Log::Info(CLS, "FollowController: FollowUser success - targetUserId: " + target + ", cache updated");
                Call(successCallback, text);
            },
            failCallback);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("FollowController: FollowUser: ") + e.what());
        Call(failCallback, std::string("error_following_user"));
    }
}

void FollowRules::UnfollowUser(FollowController& f, const std::string& target, Text successCallback, Text failCallback) {
    // Only the sign-in matters here; the id itself is not needed, as there is no check against
    // unfollowing oneself. An empty target has no check of its own either and normally ends as not
    // followed.
    if (!FollowCloud::SignedInUserId()) return Call(failCallback, PleaseLogIn());
    if (auto locked = CheckCurrentUserSocialUnlock(f); !locked.empty()) return Call(failCallback, locked);
    if (IsFriend(target)) return Call(failCallback, std::string("cannot_unfollow_default_friend"));
    try {
        if (f.isVisitorMode) {
            // During a visit the save in memory belongs to the visited player, so its list of ids
            // would answer for the wrong person; the cache is asked instead.
            if (!InCache(f.cachedFollowingUsers, target)) return Call(failCallback, std::string("not_following_user_yet"));
        } else {
            auto* dc = data::DataController::Self();
            auto save = dc ? dc->CurrentGameData() : nullptr;
            // Without a save there is no list to look in, which is reported apart from not
            // following.
            if (!save) return Call(failCallback, std::string("game_data_not_found"));
            const auto& ids = save->followingIds;
            if (std::find(ids.begin(), ids.end(), target) == ids.end())
                return Call(failCallback, std::string("not_following_user_yet"));
        }
        FollowCloud::Get().UnfollowUser(
            target,
            [successCallback](const std::string& text) {
                if (auto* follow = FollowController::Registered()) follow->WriteFollowDataToCloudWhenNeeded();
                Call(successCallback, text);
            },
            failCallback);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("FollowController: UnfollowUser: ") + e.what());
        Call(failCallback, std::string("error_unfollowing_user"));
    }
}

void FollowRules::LikeFarm(FollowController& f, const std::string& target, Text successCallback, Text failCallback) {
    const auto me = FollowCloud::SignedInUserId();
    if (!me) return Call(failCallback, PleaseLogIn());
    if (auto locked = CheckCurrentUserSocialUnlock(f); !locked.empty()) return Call(failCallback, locked);
    if (target.empty()) return Call(failCallback, std::string("invalid_target_user_id"));
    if (target == *me) return Call(failCallback, std::string("cannot_like_own_farm"));
    // The default friend passes this check and has no refusal of its own, so unlike a follow, a
    // like for the friend goes on to the cloud.
    if (!HasUserUnlockedSocial(f, target)) return Call(failCallback, std::string("user_has_not_unlocked_social"));
    try {
        // Only userLikeStatus can refuse. A target found in likedUsers alone is still sent to the
        // cloud, although IsLikingFarm already says yes for it.
        if (auto it = f.userLikeStatus.find(target); it != f.userLikeStatus.end() && it->second)
            return Call(failCallback, std::string("already_liked_farm"));
        FollowCloud::Get().LikeFarm(
            target,
            [target, successCallback](const std::string& text) {
                if (auto* follow = FollowController::Registered()) {
                    // Both records are updated, since the check above reads one and IsLikingFarm
                    // reads both. The search keeps the target from being listed twice.
                    follow->userLikeStatus[target] = true;
                    auto& liked = follow->likedUsers;
                    if (std::find(liked.begin(), liked.end(), target) == liked.end()) liked.push_back(target);
                }
                Call(successCallback, text);
            },
            failCallback);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("FollowController: LikeFarm: ") + e.what());
        Call(failCallback, std::string("error_liking_farm"));
    }
}

bool FollowRules::IsFollowedByUser(const FollowController& f, const std::string& targetUserId) {
    // The friend counts as a follower without any cache entry, so this holds even before the
    // caches are filled.
    return IsFriend(targetUserId) || InCache(f.cachedFollowerUsers, targetUserId);
}

bool FollowRules::IsMutualFollow(FollowController& f, const std::string& targetUserId) {
    return IsFriend(targetUserId) || (f.IsFollowingUser(targetUserId) && IsFollowedByUser(f, targetUserId));
}

bool FollowRules::IsLikingFarm(const FollowController& f, const std::string& targetUserId) {
    // Either record is enough. A status entry of false does not overrule a listed id.
    if (std::find(f.likedUsers.begin(), f.likedUsers.end(), targetUserId) != f.likedUsers.end()) return true;
    auto it = f.userLikeStatus.find(targetUserId);
    return it != f.userLikeStatus.end() && it->second;
}

std::vector<RecentLikeData> FollowRules::GetRecentLikes(const FollowController& f) {
    // Works on a copy, so the controller keeps its stored order.
    std::vector<RecentLikeData> out = f.recentLikes;
    // For a, b, c, d with times 10, 30, 10, 30 the result is b, d, a, c: the later times come
    // first, and each equal pair stays as it was stored.
    std::stable_sort(out.begin(), out.end(),
                     [](const RecentLikeData& a, const RecentLikeData& b) { return a.timestamp > b.timestamp; });
    return out;
}

}  // namespace isle::social
