// The follow manager: the player's social state on the device. The following and follower caches with
// their copies in the save and in the preference store, the general profile cache of every player met,
// the like data, the follow notices not yet seen and the state of a visit. Every social screen and
// every cloud operation of the social layer reads and changes that state through it.
//
// Index: constants · fields · life cycle · profile caches · rebuilds and the save's copy · preference
// copy · likes · clearing · cloud sync triggers
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/event.h"
#include "engine/task.h"
#include "frame/game_manager.h"
#include "hosted/cloud/document_store.h"
#include "ui/user_profile_data.h"

namespace isle::social {

using ui::UserProfileData;
using ui::UserProfileDataList;
// One profile object may stand in both caches and in the general cache.
using ProfilePtr = std::shared_ptr<UserProfileData>;

struct RecentLikeData {
    std::string userId;
    std::string username;
    std::string accountId;  // empty for likes read from a snapshot
    int64_t timestamp = 0;  // Unix seconds
};

struct FollowNotificationData {
    std::string userId;
    std::string username;
    bool isFollowing = false;  // true for a new follower, false for a lost one
};

struct LikeNotificationData {
    std::string userId;
    std::string username;
    int newLikeCount = 0;  // the farm's like count after the change
};

class FollowController : public frame::GameManager {
public:
    // ---- constants ------------------------------------------------------------------------------
    static constexpr const char* VISITOR_MODE_KEY = "visitor_mode";
    static constexpr const char* VISITED_USER_ID_KEY = "visited_user_id";
    static constexpr const char* VISITED_USER_NAME_KEY = "visited_user_name";
    static constexpr const char* FOLLOWING_CACHE_KEY = "following_cache";
    static constexpr const char* FOLLOWER_CACHE_KEY = "follower_cache";
    static constexpr int FOLLOWING_LIMIT = 20;
    static constexpr int MAX_FIREBASE_RETRY_COUNT = 30;
    static constexpr int LOG_INTERVAL = 5;

    // ---- fields ---------------------------------------------------------------------------------
    bool isVisitorMode = false;
    bool isEnableSocial = true;
    std::string visitedUserId, visitedUserName;
    engine::Event<bool, std::string> OnVisitorModeChanged;  // visiting, the visited user id
    engine::Event<std::string> OnVisitUserChanged;          // the visited name, "" when a visit ends
    engine::Event<std::string> OnVisitFailed;               // the error
    std::vector<ProfilePtr> cachedFollowingUsers;
    std::vector<ProfilePtr> cachedFollowerUsers;
    bool isDataLoaded = false;
    bool isMapLoaded = false;
    bool isFirstTimeLoad = true;
    std::unordered_map<std::string, ProfilePtr> generalUserCache;
    ProfilePtr visitedFriendProfile;
    std::vector<ProfilePtr> visitedFriendFollowers;
    int currentUserLikes = 0;
    std::vector<std::string> likedUsers;
    std::unordered_map<std::string, bool> userLikeStatus;
    std::vector<RecentLikeData> recentLikes;
    hosted::ListenerRegistration followListener;
    int firebaseRetryCount = 0;
    engine::Event<std::string, bool> OnFollowStateChanged;  // user id, following
    engine::Event<> OnFollowDataUpdated;
    bool hasUnreadFollowChanges = false;
    std::vector<FollowNotificationData> pendingNotifications;
    engine::Event<bool> OnFriendButtonIndicatorChanged;
    engine::Event<FollowNotificationData> OnFollowNotificationReceived;
    engine::Event<LikeNotificationData> OnLikeNotificationReceived;

    FollowController() = default;
    ~FollowController() override;

    // ---- life cycle -----------------------------------------------------------------------------
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(FollowController); }
    // The registered follow manager, or null.
    static FollowController* Registered();

    bool IsEnableSocial() const { return isEnableSocial; }
    int FollowingLimit() const { return FOLLOWING_LIMIT; }
    int CurrentFollowingCount() const { return static_cast<int>(cachedFollowingUsers.size()); }
    void SetMapLoaded() { isMapLoaded = true; }
    void InitializeFromLocalData() { InitializeFollowCache(); }
    void InitializeFollowDataOnSocialUnlock();
    void StartRealTimeFollowListener();
    void ForceRestartRealTimeListener();
    // The remote switch "enable_social", taken at Initialize and again when remote configuration activates.
    void TakeEnableSocialFromRemote();

    // ---- profile caches ---------------------------------------------------------------------------
    // Following cache, then follower cache, then the general cache, else a new placeholder that is not
    // stored; null only for an empty id.
    ProfilePtr GetUserProfileFromCache(const std::string& userId) const;
    ProfilePtr GetUserProfileFromGeneralCache(const std::string& userId) const;
    // The same three caches without the placeholder: null when the id is in none of them.
    ProfilePtr FindCachedUserProfile(const std::string& userId) const;
    void UpdateUserProfileInCache(const ProfilePtr& profile);
    void CacheUserProfileInGeneralCache(const ProfilePtr& profile);
    void ClearUserFromGeneralCache(const std::string& userId);
    void CacheUserProfileFromInvite(const ProfilePtr& profile);
    void UpdateUserProfilesInCache(const std::vector<ProfilePtr>& profiles);
    // Asks the player lookup for the id's profile; on an answer the caches, the save and the screens follow.
    void UpdateUserProfileFromFirebase(const std::string& userId);

    // ---- rebuilds and the save's copy -----------------------------------------------------------
    bool IsCacheValid() const { return isDataLoaded; }
    void SyncFollowDataIfNeeded(std::function<void()> success, std::function<void(const std::string&)> fail);
    void InitializeFollowCache();
    void UpdateCacheFromLocalData();
    void OnFollowDataSynced() { UpdateCacheFromLocalData(); }
    void UpdateLocalGameDataFromCache();
    void UpdateCacheAfterFollow(const std::string& targetUserId, bool isFollowing);
    void TriggerFollowStateChanged(const std::string& userId, bool isFollowing);
    std::vector<std::string> GetFollowingUserIds() const;
    std::vector<std::string> GetFollowerUserIds() const;
    // The default friend's built-in profile first (a new copy), then the cache without it.
    std::vector<ProfilePtr> GetFollowingUserProfiles() const;
    std::vector<ProfilePtr> GetFollowerUserProfiles() const;
    std::vector<ProfilePtr> GetFollowingFromCache();
    std::vector<ProfilePtr> GetFollowerFromCache();
    bool IsFollowingUser(const std::string& targetUserId);
    // The visited player's display name.
    std::string GetDisplayName() const;
    void UpdateFriendFollowerCache(const std::string& friendUserId, const std::vector<ProfilePtr>& followerUsers);

    // ---- preference copy ------------------------------------------------------------------------
    void LoadFollowCacheFromPlayerPrefs();
    void SaveFollowCacheToPlayerPrefs();

    // ---- likes ----------------------------------------------------------------------------------
    void UpdateUserLikeStatus(const std::string& targetUserId, bool isLiked);
    void UpdateUserLikesOnly(const std::string& userId, int newLikes);
    void UpdateLikeData(int likes) { currentUserLikes = likes; }
    void UpdateCurrentUserLikes(int likesToAdd);
    // Whether the player likes that farm, as far as this device knows.
    bool IsLikingFarm(const std::string& targetUserId) const;

    // ---- clearing -------------------------------------------------------------------------------
    void ClearCache();
    void ForceRefreshCache(std::function<void()> success, std::function<void(const std::string&)> fail);
    void ClearLikeData();
    void ForceClearLikeCache() { ClearLikeData(); }
    void ClearFollowDataInGameData();
    void UpdateCacheAfterClear();

    // ---- cloud sync triggers ----------------------------------------------------------------------
    bool HasFollowChangesToSync() const;
    void WriteFollowDataToCloudWhenNeeded();
    void SyncUpdatedFollowDataToFirestore(bool force);

    // One wait of the listener start's retry chain.
    engine::Task RetryStartWhenFirebaseReady();

private:
    // Both caches from the save's lists; false when there is no save.
    bool RebuildCaches();
};

}  // namespace isle::social
