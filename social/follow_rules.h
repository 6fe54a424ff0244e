// What the player may do to other players before it reaches the cloud: the follow, unfollow and like
// checks, first failing check deciding, each refusal a translation key; and the relation and like
// questions the friends panels, the search and the island HUD ask.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "social/follow_controller.h"

namespace isle::social {

struct FollowRules {
    using Text = std::function<void(const std::string&)>;

    static void FollowUser(FollowController& f, const std::string& targetUserId, Text successCallback, Text failCallback);
    static void UnfollowUser(FollowController& f, const std::string& targetUserId, Text successCallback,
                             Text failCallback);
    static void LikeFarm(FollowController& f, const std::string& targetUserId, Text successCallback, Text failCallback);

    // Empty when the player has unlocked social (during a visit: the player's own backup says so).
    static std::string CheckCurrentUserSocialUnlock(const FollowController& f);
    // From the profiles met on this device; a player never met counts as locked.
    static bool HasUserUnlockedSocial(const FollowController& f, const std::string& targetUserId);
    static bool IsFollowedByUser(const FollowController& f, const std::string& targetUserId);
    static bool IsMutualFollow(FollowController& f, const std::string& targetUserId);
    static bool IsLikingFarm(const FollowController& f, const std::string& targetUserId);
    static int GetCurrentFarmLikes(const FollowController& f) { return f.currentUserLikes; }
    // Newest first; equal times keep their stored order.
    static std::vector<RecentLikeData> GetRecentLikes(const FollowController& f);
};

}  // namespace isle::social
