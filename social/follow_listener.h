// The live listener on the player's own Follows document and the notices it raises: each snapshot
// replaces the follow caches and like data, rewrites the saved copies, and turns a new or lost follower
// and a new like into a toast, a pending notice and the friends button's unread mark. The listener
// belongs to the signed-in user: it stops when the user signs out or changes, and the next user's
// listener runs on that user's own document.
#pragma once
#include <string>
#include <vector>

#include "hosted/cloud/document_store.h"
#include "social/follow_controller.h"

namespace isle::social {

struct FollowListener {
    // Rebuilds the caches from the save and registers the listener for the signed-in user.
    static void StartRealTimeFollowListenerInternal(FollowController& f);
    static void UpdateCacheFromRealTimeData(FollowController& f, const hosted::DocumentSnapshot& snapshot);

    static void CreateLikeNotification(FollowController& f, int newLikeCount);
    static void ShowLikeNotification(const LikeNotificationData& notification);
    // Compares only the follower lists: at most one new and one lost follower are announced.
    static void CreateNotificationsForChanges(FollowController& f, const std::vector<ProfilePtr>& newFollowingUsers,
                                              const std::vector<ProfilePtr>& newFollowerUsers);
    static void AddNotification(FollowController& f, const FollowNotificationData& notification);
    static void ShowFollowNotification(const FollowNotificationData& notification);
    static std::vector<FollowNotificationData> GetPendingNotifications(const FollowController& f);
    static void MarkNotificationsAsRead(FollowController& f);
    static void OnFriendUIOpened(FollowController& f) { MarkNotificationsAsRead(f); }

    // Ties the listener to the sign-in state of the runtime's isle-cloud connection.
    static void FollowSignIn();
};

}  // namespace isle::social
